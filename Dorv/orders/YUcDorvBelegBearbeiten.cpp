/*
 * Keeps production documents in step with their positions, the sales-document module and capacity
 * planning: it creates, refreshes, rates, re-dates, re-tours and deletes them and answers service
 * calls of both modules. The usual path finds and reloads a document, changes the loaded object,
 * puts it into a Y_DataStore and saves that; after a failed save the change is discarded or the
 * object read again, so that the workspace does not go on with values the database lacks. Where
 * positions and document are taken over together, the positions come first, because the status is
 * rated from them. Service calls lie outside the database transaction, so the status run remembers
 * the notices it sent and sends the opposite ones if its save fails. Failures end up in a
 * Y_ErrorLog, at the active error handler or in the reply of a service call.
 */
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvSqlCommandFactory.h"
#include "Dorv/model/YFBelegStatusControler.h"
#include "Dorv/orders/YDorvYPMSynchronisierenWorkerThread.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "YUI32U.h"

Y_Uc_DorvBelegBearbeiten::Y_Uc_DorvBelegBearbeiten(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace)
{
    // Runs here so that Create and Clone, which both go through this constructor, give an instance
    // whose table is registered.
    Init();
}

Y_Uc_Basis* Y_Uc_DorvBelegBearbeiten::Create(IWorkSpace* workSpace)
{
    return new Y_Uc_DorvBelegBearbeiten(workSpace);
}

// The clone shares the workspace and nothing else; it is built by the constructor, not copied.
std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvBelegBearbeiten::Clone() const
{
    return std::make_unique<Y_Uc_DorvBelegBearbeiten>(GetWorkSpace());
}

bool Y_Uc_DorvBelegBearbeiten::Init()
{
    RegisterTables({Y_DorvFertigungsBeleg::GetStaticDataContainerDef()});
    return true;
}

namespace {

// Whether the record holds the values of the row.
bool SameRow(const IStorable& object, const Y_DataContainer& row)
{
    Y_DataContainer now;
    object.ToDataContainer(&now);
    // Rows with a different number of fields, or with a missing value on either side, count as
    // different. In doubt the caller therefore writes once too often rather than dropping a
    // change.
    if (now.GetCount() != row.GetCount()) return false;
    for (int i = 0; i < now.GetCount(); ++i) {
        const X_DataType* a = now.GetAt(i);
        const X_DataType* b = row.GetAt(i);
        if (!a || !b || !a->Equals(*b)) return false;
    }
    return true;
}

// Whether the stored document already holds what the sales data say (its status aside); the
// document is read again first (a list keeps what it loaded once). Data the refresh would refuse
// count as new: the refresh reports them.
bool HoldsSalesData(IWorkSpace& workSpace, Y_DorvFertigungsBeleg& beleg, const Y_ExchangeItemClass* item)
{
    // The flag false makes this a search by the document's own id; LoadByBelegId passes true for
    // the sales-side id.
    const Y_DorvFertigungsBeleg byId(beleg.GetYid().Get(), false);
    // The reload has to give back the very object that was passed in, since the trial below runs
    // on it in place. A null or another pointer means that the comparison would say nothing about
    // beleg, so the answer is "not up to date".
    if (!item || workSpace.FindAndReload(&byId) != &beleg) return false;
    // Copy of the stored values, needed because UpdateFromExchangeData overwrites the object it is
    // compared with.
    Y_DataContainer loaded;
    beleg.ToDataContainer(&loaded);
    Y_Error quiet;
    // The trial's messages are collected in a local object that is not read, because the real
    // refresh applies the same data again and reports what is wrong with them.
    quiet.MitSammelModus();
    Y_ErrorHandlerCookie cookie(quiet);
    // On true nothing has to be taken back: the values just applied equal the stored ones.
    if (beleg.UpdateFromExchangeData(item, quiet) && SameRow(beleg, loaded)) return true;
    // The refresh applies the data itself, to the document read again under its lock.
    loaded.ResetReadPosition();
    beleg.FromDataContainer(&loaded);
    return false;
}

}  // namespace

// ---- helpers ----

Y_DorvFertigungsBeleg* Y_Uc_DorvBelegBearbeiten::LoadByBelegId(const Y_ID& belegId) const
{
    if (!GetWorkSpace()) return nullptr;
    // The flag true says that the id is the sales-side one, not the document's own. The result is
    // null when there is no such document, so callers have to test it before rating.
    const Y_DorvFertigungsBeleg prototype(belegId, true);
    return dynamic_cast<Y_DorvFertigungsBeleg*>(GetWorkSpace()->FindAndReload(&prototype));
}

// For calls where success is all that matters: the processor is local, so a reply is dropped with
// it. Callers that need the data keep their own processor and take the reply from it.
bool Y_Uc_DorvBelegBearbeiten::SendToYpm(const Y_LStringW& service, const Y_LStringW& belegNr,
                                         const Y_LStringW& belegArt)
{
    Y_DorvServiceCallProcessor processor(GetWorkSpace());
    return GetServiceDataFromYPM(processor, service, belegNr, belegArt);
}

// ---- status ----

bool Y_Uc_DorvBelegBearbeiten::RateInto(const Y_ID& belegId, Y_DataStore& store, Y_ErrorLog& log, bool notify,
                                        std::vector<Notice>& sent, bool onlyMoved, Y_DorvFertigungsBeleg* asRead)
{
    // Short cut of the synchronisation: the object already loaded is rated first, and if the count
    // worked and the key stayed, the document is neither read again, stored nor reported. If 3 of
    // 500 documents move and the rest are counted, 3 are reloaded here.
    if (asRead) {
        const X_String status = asRead->GetFBelegStatusKey();
        bool counted = false;
        Y_FBelegStatusControler::CheckFBelegStatusChange(asRead, GetWorkSpace(), counted);
        if (counted && asRead->GetFBelegStatusKey() == status) return true;
        // Moved (or not counted): rated again below on the document as it is stored now.
    }
    Y_DorvFertigungsBeleg* beleg = LoadByBelegId(belegId);
    if (!beleg) {
        log.AddError(KeyBelegIsNull);
        return false;
    }
    // Taken before the rating, because the controller writes the new status into this same object.
    const X_String statusBefore = beleg->GetFBelegStatusKey();
    bool counted = false;
    const bool changed = Y_FBelegStatusControler::CheckFBelegStatusChange(beleg, GetWorkSpace(), counted);
    if (!counted) {
        // Not rated is not "unchanged": the caller must not store or report success.
        log.AddError(KeyStoringStatus);
        return false;
    }
    // Without onlyMoved the document goes into the store even if its status stayed; with it a
    // moved key is required. This merely collects: the write happens when the owner of the store
    // saves it.
    if (!onlyMoved || !(beleg->GetFBelegStatusKey() == statusBefore)) store.Update(beleg);
    // Leaves after the store was filled, so switching the notices off has no influence on what is
    // saved.
    if (!notify || !changed) return true;
    const Y_AtDorvBelegStatus status = beleg->GetFBelegStatus();
    Y_LStringW service;
    // Two outcomes are told: finished, and available again. A document going from available to
    // partly finished sends nothing; going on from there to finished sends the finish notice.
    if (status.IstFertig())
        service = ServiceFinishBeleg;
    else if (status.IstVerfuegbar())
        service = ServiceReactivateBeleg;
    else
        return true;   // partly finished or in production: the module is not told
    // Sent before the store is saved, so that a refusal by the module still keeps the new status
    // out of the database.
    if (!SendToYpm(service, beleg->GetBelegNr().Get(), beleg->GetBelegArt().Get())) {
        log.AddError(KeyYpmStatus);
        return false;
    }
    // Recorded after the module accepted it, so that TakeBackNotices does not revoke a notice that
    // was refused.
    sent.push_back({service, beleg->GetBelegNr().Get(), beleg->GetBelegArt().Get()});
    return true;
}

// Rates one document into a store that the caller has to save. The record of a sent notice ends
// with this call; a caller that must be able to take notices back needs the list version.
bool Y_Uc_DorvBelegBearbeiten::UpdateFertigungsBelegStatus(const Y_ID& belegId, Y_DataStore& store, Y_ErrorLog& log,
                                                           bool notify)
{
    std::vector<Notice> sent;
    return RateInto(belegId, store, log, notify, sent);
}

// For callers that do not need to know what was sent. Nothing is left open for them: a failed run
// has tried to take its notices back before it returns.
bool Y_Uc_DorvBelegBearbeiten::UpdateFBelegStatusListe(const Y_Yid_Set& belegIds, Y_ErrorLog& log, bool notify)
{
    std::vector<Notice> sent;
    return UpdateFBelegStatusListe(belegIds, log, notify, sent);
}

// Sends the opposite of each notice, the latest first: after "finish A, reactivate B" it sends
// "finish B, reactivate A". Anything that is not a finish notice is answered with finish, which
// fits because RateInto records just these two services; a reset notice must not get into this
// list. A refused undo is logged and the others still go out.
void Y_Uc_DorvBelegBearbeiten::TakeBackNotices(const std::vector<Notice>& sent, Y_ErrorLog& log)
{
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        const Y_LStringW undo = it->service == ServiceFinishBeleg ? ServiceReactivateBeleg : ServiceFinishBeleg;
        if (!SendToYpm(undo, it->belegNr, it->belegArt)) log.AddError(KeyYpmStatus);
    }
}

// Rates a set of documents as one unit: the ratings are gathered in one store and saved in one
// call after the loop. The first document that is missing, not counted or refused by the module
// ends the loop, and then none of them is stored.
bool Y_Uc_DorvBelegBearbeiten::UpdateFBelegStatusListe(const Y_Yid_Set& belegIds, Y_ErrorLog& log, bool notify,
                                                       std::vector<Notice>& sent, const BelegeAsRead* asRead)
{
    Y_DataStore store;
    // The list is pure output here. Entries left from an earlier run would otherwise be revoked
    // along with this run's notices if it fails.
    sent.clear();
    bool ok = true;
    for (const Y_ID& id : belegIds) {
        Y_DorvFertigungsBeleg* read = nullptr;
        // An id without an entry in the map is rated on the stored document as usual. Passing a
        // map, even an empty one, also switches to storing moved documents only, see the onlyMoved
        // argument below.
        if (asRead)
            if (const auto it = asRead->find(id); it != asRead->end()) read = it->second;
        if (!RateInto(id, store, log, notify, sent, asRead != nullptr, read)) {
            ok = false;
            break;
        }
    }
    // An empty store is a success without a save: no id was given or, with a map, no status moved.
    if (ok && store.GetCount() > 0) {
        // Collects the single messages of the save, so that they can be logged under the one key
        // for a failed status store.
        Y_Error collected;
        collected.MitSammelModus();
        if (!SaveDataObjects(store, collected)) {
            Y_Error error;
            error.AddTailErrKey(KeyStoringStatus);
            error.AddTailError(collected);
            log.AddError(error);
            ok = false;
        }
    }
    if (ok) return true;
    // Nothing is stored: the loaded documents drop their new status, and the module is told the
    // old state of every document it already heard of.
    DiscardChanges(store);
    TakeBackNotices(sent, log);
    // Emptied after the undo, so that the caller does not treat revoked notices as sent or revoke
    // them a second time.
    sent.clear();
    return false;
}

// Rates one document and saves it at once, with a store of its own, so that its failure is logged
// for this document alone. The sales-document module is not told from here, and the document is
// stored even if its status stayed the same.
bool Y_Uc_DorvBelegBearbeiten::UpdateFBelegStatusOfRemovedFAuftrag(const Y_ID& belegId, Y_ErrorLog& log)
{
    Y_DorvFertigungsBeleg* beleg = LoadByBelegId(belegId);
    if (!beleg) {
        log.AddError(KeyBelegIsNull);
        return false;
    }
    bool counted = false;
    Y_FBelegStatusControler::CheckFBelegStatusChange(beleg, GetWorkSpace(), counted);
    // A failed count leaves before the store is filled, so the document is not written with a
    // status that rests on no count.
    if (!counted) {
        log.AddError(KeyStoringStatus);
        return false;
    }
    Y_DataStore store;
    store.Update(beleg);
    Y_Error collected;
    collected.MitSammelModus();
    if (SaveDataObjects(store, collected)) return true;
    DiscardChanges(store);
    Y_Error error;
    error.AddTailErrKey(KeyStoringStatus);
    error.AddTailError(collected);
    log.AddError(error);
    return false;
}

// ---- the document from the sales-document module ----

bool Y_Uc_DorvBelegBearbeiten::ExistsFertigungsBeleg(const Y_LStringW& belegArt, const Y_LStringW& belegNr) const
{
    if (!GetWorkSpace()) return false;
    const Y_DorvFertigungsBeleg prototype(belegNr, belegArt);
    // Find instead of FindAndReload: the question is whether the document exists, and its values
    // are not looked at.
    return GetWorkSpace()->Find(&prototype) != nullptr;
}

// Creates the document if the key is not found and refreshes it otherwise, so callers need not
// know which case they have. It takes no lock itself; the synchronisation makes sure of the lock
// before it calls. Failures go to the active error handler under one key, with the document number
// as parameter and the collected details below it.
bool Y_Uc_DorvBelegBearbeiten::UpdateFertigungsBeleg(const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                                     const Y_ExchangeItemClass* item)
{
    if (!GetWorkSpace()) return false;
    auto reportWith = [&belegNr](const char* key, const Y_Error& collected) {
        Y_Error error;
        error.AddTailErrKey(key, {belegNr});
        error.AddTailError(collected);
        YGetActiveErrorHandler()->ReportError(error);
    };
    const Y_DorvFertigungsBeleg prototype(belegNr, belegArt);
    auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(GetWorkSpace()->FindAndReload(&prototype));
    std::unique_ptr<Y_DorvFertigungsBeleg> created;
    Y_DataStore store;
    Y_Error collected;
    collected.MitSammelModus();
    if (!beleg) {
        // Held by the local pointer until the save has succeeded, so a refused init or a failed
        // save destroys the new object on return.
        created = std::make_unique<Y_DorvFertigungsBeleg>(Y_YidFactory::GetNewYid(), GetWorkSpace());
        if (!created->InitFromExchangeData(item, collected)) {
            reportWith(KeyUpdateBeleg, collected);
            return false;
        }
        store.Insert(created.get());
    } else {
        // The values before the sales data and the rating touch the object; the test for "nothing
        // new" further down compares with them.
        Y_DataContainer stored;
        beleg->ToDataContainer(&stored);
        if (!beleg->UpdateFromExchangeData(item, collected)) {
            bool changed = false;
            GetWorkSpace()->ReloadObject(beleg, changed);   // stays as it is stored
            reportWith(KeyUpdateBeleg, collected);
            return false;
        }
        // Rated after the data are applied and before the comparison. A document whose sales data
        // are unchanged but whose status moved therefore differs from its stored row and is
        // written.
        Y_FBelegStatusControler::CheckFBelegStatusChange(beleg, GetWorkSpace());
        // Sales data that bring nothing new leave the stored document as it is: no write.
        if (SameRow(*beleg, stored)) return true;
        store.Update(beleg);
    }
    // A collector of its own, so that messages gathered while the data were applied do not appear
    // under the error for the failed store.
    Y_Error saveErrors;
    saveErrors.MitSammelModus();
    if (!SaveDataObjects(store, saveErrors)) {
        DiscardChanges(store);   // a new document has nothing stored to go back to
        reportWith(KeyStoringBeleg, saveErrors);
        return false;
    }
    created.release();   // the workspace owns what it stored
    return true;
}

// Takes over the positions and the document together. Inside a caller's transaction it does the
// work and returns the result, and rollback and rereading are the caller's task. Otherwise it
// opens a transaction, and on failure brings the loaded objects back to the stored state itself.
bool Y_Uc_DorvBelegBearbeiten::UebernehmeBelegFromYPM(const Y_ExchangeItemClass* item, const Y_LStringW& belegArt,
                                                      const Y_LStringW& belegNr)
{
    IWorkSpace* workSpace = GetWorkSpace();
    auto* positionen =
        dynamic_cast<Y_Uc_DorvFPositionBearbeiten*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFPositionBearbeiten"));
    if (!workSpace || !item || !positionen) return false;
    Y_ID belegId;
    // The && fixes the order and stops early: if the positions are refused, the document is not
    // touched.
    auto takeOver = [&] {
        return positionen->BearbeiteFPositionenFromYPM(item, belegArt, belegNr, belegId) &&
               UpdateFertigungsBeleg(belegArt, belegNr, item);
    };
    // Must be asked before BeginTransaction, because a commit or rollback here would end the work
    // of the caller that opened the transaction.
    if (workSpace->IsInTransaction()) return takeOver();
    if (!workSpace->BeginTransaction(Y_LockList())) return false;
    if (takeOver()) return workSpace->CommitTransaction();
    // Nothing of it is stored: the new positions and document go, the loaded ones are read again.
    std::vector<std::unique_ptr<IStorable>> notStored;
    workSpace->RollbackTransaction(notStored);
    // The vector owns what the rollback handed out, so clearing it destroys these objects before
    // the document's positions are searched for below.
    notStored.clear();
    // Number and kind alone are set, so the search matches on the document the positions belong
    // to.
    Y_DorvFertigungsPosition ofBeleg;
    ofBeleg.SetBelegNr(belegNr);
    ofBeleg.SetBelegArt(belegArt);
    if (const auto liste = workSpace->MultiFind(&ofBeleg, Y_DorvFertigungsPosition::GetStdFetchSize(), true)) {
        for (int i = 0; i < liste->GetAnzahl(); ++i) {
            bool changed = false;
            workSpace->ReloadObject(liste->GetElement(i), changed);
        }
    }
    const Y_DorvFertigungsBeleg prototype(belegNr, belegArt);
    // The result is not needed; the call is made for its reload, which replaces the unsaved values
    // of a document already loaded.
    workSpace->FindAndReload(&prototype);
    return false;
}

// Refreshes the documents belonging to an order, one after the other, with data fetched from the
// sales-document module. It returns true in every case: a document without data is passed over, a
// refused refresh has reported itself, and neither stops the others.
bool Y_Uc_DorvBelegBearbeiten::BelegFertigungsStatusUpdate(Y_DorvFertigungsAuftrag* fAuftrag,
                                                           Y_ErrorLogList* /*logs*/)
{
    if (!fAuftrag || !GetWorkSpace()) return true;
    const Y_DorvSqlCommandFactory factory(GetWorkSpace());
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows =
        GetWorkSpace()->DynamicSQLFind(factory.GetFAuftragsBelege(fAuftrag->GetYid().Get()), 10);
    // A failed query leaves rows null and the loop does not run; this ends like an order without
    // documents.
    for (int i = 0; rows && i < rows->GetAnzahl(); ++i) {
        X_String belegNr;
        X_Int32 artKey;
        const auto* row = rows->GetElement(i);
        if (!row || !row->GetString(Y_DorvFertigungsPosition::GetColNameBelegNr(), belegNr) || belegNr.IsNull())
            continue;
        row->GetInt32(Y_DorvFertigungsPosition::GetColNameBelegArt(), artKey);
        // The row holds the kind as a database key, whereas the service call and the document
        // lookup take its enum value, so it is translated first.
        const Y_LStringW belegArt = Y_AtVKBelegArt::DBKeyToEnumValue(artKey).Get();
        Y_DorvServiceCallProcessor processor(GetWorkSpace());
        if (!GetServiceDataFromYPM(processor, "$fert_get_beleg_info", belegNr.Get(), belegArt)) continue;
        const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
        // A line is reported for a refreshed document; a refused one has already gone to the error
        // handler inside UpdateFertigungsBeleg.
        if (UpdateFertigungsBeleg(belegArt, belegNr.Get(), reply.get())) {
            Y_Error line;
            line.AddTailDetailError(belegNr.Get());
            YGetActiveErrorHandler()->ReportError(line);
        }
    }
    return true;
}

// ---- positions of a document ----

bool Y_Uc_DorvBelegBearbeiten::UpdateFStatusListForFBeleg(Y_DorvFertigungsBeleg* beleg,
                                                          const Y_AtDorvPositionStatus& status, Y_ErrorLog& log)
{
    // Gives the document's free positions a status. The first search finds the ids to lock, and
    // the values to change are read under the lock, so a change made between the two is not
    // overwritten.
    if (!beleg || !GetWorkSpace()) return false;
    Y_DorvFertigungsPosition prototype;
    prototype.SetBelegNr(beleg->GetBelegNr().Get());
    prototype.SetBelegArt(beleg->GetBelegArt().Get());
    const std::unique_ptr<IStorableSequenz> found =
        GetWorkSpace()->MultiFind(&prototype, Y_DorvFertigungsPosition::GetStdFetchSize(), true);
    const auto* liste = dynamic_cast<const Y_DorvFertigungsPositionListe*>(found.get());
    // No list is a failed search and an error; an empty list is a document without positions and a
    // success. Mixing the two up would report a failed search as done.
    if (!liste) {
        log.AddError(Y_Uc_DorvFPositionBearbeiten::KeyNoPositionen);
        return false;
    }
    if (liste->GetAnzahl() == 0) return true;
    Y_Yid_Array ids;
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        // Only the ids are carried on from this read, since the values may be outdated by the time
        // the lock is held.
        if (const Y_DorvFertigungsPosition* position = liste->GetElement(i)) ids.Add(position->GetYid().Get());
    }
    // One request for the locks of all the positions. If it is refused nothing has been changed
    // yet, so there is nothing to discard.
    if (!StartDataAccess(ids, Y_Uc_DorvFPositionBearbeiten::LockKey, true, RetryAsk)) return false;
    Y_DataStore store;
    for (int i = 0; i < ids.GetSize(); ++i) {
        // Read again under the lock: a position put into an order meanwhile is left alone.
        const Y_DorvFertigungsPosition lookup(ids.GetAt(i));
        auto* position = dynamic_cast<Y_DorvFertigungsPosition*>(GetWorkSpace()->FindAndReload(&lookup));
        // Positions deleted meanwhile or held by an order are passed over. Of 10 positions with 4
        // in an order, 6 reach the store.
        if (!position || position->HasFertAuftragRef()) continue;
        position->SetFPosStatus(status);
        store.Update(position);
    }
    bool ok = true;
    // If every position was passed over there is nothing to save, and the call still succeeds.
    if (!store.IsEmpty()) {
        Y_Error collected;
        collected.MitSammelModus();
        if (!SaveDataObjects(store, collected)) {
            DiscardChanges(store);
            Y_Error error;
            error.AddTailErrKey(Y_Uc_DorvFPositionBearbeiten::KeyStoring);
            error.AddTailError(collected);
            log.AddError(error);
            ok = false;
        }
    }
    // Reached after a failed save as well, so the locks do not outlast the call.
    EndDataAccess();
    return ok;
}

// ---- dates and tour ----

Y_DorvFertigungsBeleg* Y_Uc_DorvBelegBearbeiten::LoadByOwnId(const Y_ID& ownId) const
{
    // The flag false searches by the document's own id. A missing document is reported here, which
    // is why the callers can return false without a message.
    const Y_DorvFertigungsBeleg prototype(ownId, false);
    auto* beleg = GetWorkSpace() ? dynamic_cast<Y_DorvFertigungsBeleg*>(GetWorkSpace()->FindAndReload(&prototype))
                                 : nullptr;
    if (!beleg) {
        Y_Error error;
        error.AddTailErrKey(KeyBelegIsNull);
        YGetActiveErrorHandler()->ReportError(error);
    }
    return beleg;
}

// Stores the document first and then tells the other side. If telling fails, the stored change
// stays, so false does not mean that nothing was saved; the logged key shows which half failed.
// The caller fills the request with its dates or tour, and the document key is added here.
bool Y_Uc_DorvBelegBearbeiten::StoreAndTell(Y_DorvFertigungsBeleg& beleg, const char* storeFailKey,
                                            const Y_LStringW& service, Y_ExchangeItemClass& request,
                                            const char* tellFailKey, Y_ErrorLog& log)
{
    IWorkSpace* workSpace = GetWorkSpace();
    const Y_LStringW belegNr = beleg.GetBelegNr().Get();
    Y_DataStore store;
    store.Update(&beleg);
    // A transaction that cannot be opened takes the same way as a failed store or commit, only
    // without a rollback: the changes to the loaded document are dropped and the module hears
    // nothing.
    bool stored = workSpace->BeginTransaction(Y_LockList());
    if (stored && !workSpace->Store(store)) {
        workSpace->RollbackTransaction();
        stored = false;
    } else if (stored) {
        stored = workSpace->CommitTransaction();
    }
    if (!stored) {
        // Puts the loaded document back, because the caller has already set the new date or tour
        // in it.
        DiscardChanges(store);
        log.AddError(storeFailKey, {belegNr});
        return false;
    }
    request.AddStringValue("belegnr", belegNr);
    request.AddStringValue("belegart", beleg.GetBelegArt().Get());
    Y_DorvServiceCallProcessor processor(workSpace);
    Y_ExchangeContainerInfo info(true);
    if (processor.ProcessYpmServiceCall(service, request, &info)) return true;
    Y_Error error;
    error.AddTailErrKey(tellFailKey);
    error.AddTailDetailError(processor.m_Error.ToText());
    log.AddError(error);
    return false;
}

// Sets one planning date with its remark in the document and puts the same value into the list
// that is sent, so both sides get the same. The class name picks the date regardless of case:
// "y_liefertermin" sets the delivery date and text and leaves the other four dates out of document
// and message.
bool Y_Uc_DorvBelegBearbeiten::UpdateFBelegTermin(const Y_ID& ownId, const Y_LStringW& terminClass,
                                                  const Y_Termin& termin, Y_LStringW& belegNr, Y_ErrorLog& log)
{
    Y_DorvFertigungsBeleg* beleg = LoadByOwnId(ownId);
    if (!beleg) return false;
    // Set as soon as the document is loaded, so that the caller can name it in a message even if
    // storing or telling fails later.
    belegNr = beleg->GetBelegNr().Get();
    Y_BelegTerminListe termine;
    const Y_Date& datum = termin.GetDatum();
    const Y_LStringW& text = termin.GetBemerkung();
    if (terminClass.EqualsNoCase("Y_LieferTermin")) {
        beleg->SetLieferDatum(datum);
        beleg->SetLieferText(text);
        termine.SetNupaLieferTermin(termin);
    } else if (terminClass.EqualsNoCase("Y_GlasLieferTermin")) {
        beleg->SetGlasLieferDatum(datum);
        beleg->SetGlasLieferText(text);
        termine.SetTarxGlasLieferTermin(termin);
    } else if (terminClass.EqualsNoCase("Y_RolladenLieferTermin")) {
        beleg->SetRolladenLieferDatum(datum);
        beleg->SetRolladenLieferText(text);
        termine.SetTarxRolladenLieferTermin(termin);
    } else if (terminClass.EqualsNoCase("Y_FertigungsBeginn")) {
        beleg->SetFertigungsBeginn(datum);
        beleg->SetFertigungsText(text);
        termine.SetNupaFertigungsBeginn(termin);
    } else if (terminClass.EqualsNoCase("Y_MontageTermin")) {
        beleg->SetMontageBeginn(datum);
        beleg->SetMontageText(text);
        termine.SetZerpaMontageTermin(termin);
    }
    auto request = std::make_unique<Y_ExchangeItemClass>("service_data");
    // The dates travel under the same entry name that LieferterminChangedByNupa reads in the
    // opposite direction.
    Y_ExchangeItemSequence* list = request->AddSequence("techniktermine");
    termine.ToExchangeItem(list);
    return StoreAndTell(*beleg, "DORV_ERR_BELEGTERMIN_UPDATE", ServiceTerminChanged, *request,
                        "ERR_DORV_UPDATE_YPM_TERMIN", log);
}

bool Y_Uc_DorvBelegBearbeiten::UpdateFBelegTour(const Y_ID& ownId, const Y_LStringW& tourName, Y_LStringW& belegNr,
                                                Y_ErrorLog& log)
{
    Y_DorvFertigungsBeleg* beleg = LoadByOwnId(ownId);
    if (!beleg) return false;
    belegNr = beleg->GetBelegNr().Get();
    beleg->SetTour(tourName);
    // The document keeps just the tour's name; this object exists to give the request its exchange
    // form.
    Y_Tour tour;
    tour.SetTourName(tourName);
    auto request = std::make_unique<Y_ExchangeItemClass>("service_data");
    tour.ToExchangeItem(request->AddClass("tour"));
    return StoreAndTell(*beleg, "DORV_ERR_BELEGTOUR_UPDATE", ServiceTourChanged, *request, "ERR_DORV_UPDATE_YPM_TOUR",
                        log);
}

// ---- deleting ----

bool Y_Uc_DorvBelegBearbeiten::IsBelegLoeschbar(Y_DorvFertigungsBeleg* beleg)
{
    if (!beleg || !GetWorkSpace()) return false;
    // A position in an order blocks the delete whatever its pieces: deleting the document deletes
    // its positions, and an order would lose one it holds.
    const Y_DorvSqlCommandFactory factory(GetWorkSpace());
    const Y_SqlQuery sql = factory.GetFPositionenInFAuftraegen(beleg->GetBelegNr().Get(), beleg->GetBelegArt().Get());
    // An empty statement is not run and ends as null, just like a failed query, so both lead to
    // the refusal below.
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows = sql.IsEmpty() ? nullptr : GetWorkSpace()->DynamicSQLFind(sql, 1);
    if (!rows) {
        // A question the database could not answer is no leave to delete.
        Y_Error error;
        error.AddTailErrKey(KeyNichtLoeschbar, {beleg->GetBelegArtT(), beleg->GetBelegNr().Get()});
        error.AddTailErrKey("YDI_ERR_QUERY", {Y_DorvFertigungsPosition::GetLockTableName()});
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    // No row means that no position of the document is in an order, the one result that allows the
    // delete. Otherwise the refusal is reported with kind and number, and the reason is attached
    // as detail.
    if (rows->GetAnzahl() == 0) return true;
    const std::vector<Y_LStringW> params = {beleg->GetBelegArtT(), beleg->GetBelegNr().Get()};
    Y_Error detail;
    detail.AddTailErrKey(KeyInProduktion, params);
    Y_Error error;
    error.AddTailErrKey(KeyNichtLoeschbar, params);
    error.AddTailError(detail);
    YGetActiveErrorHandler()->ReportError(error);
    return false;
}

// Deletes a document with its positions: lock, read again, collect the deletions, save them
// together, unlock. The workspace is a parameter because some service calls work in a local one.
// Whether the document may go is not asked of IsBelegLoeschbar here; that is a separate question
// for the caller.
bool Y_Uc_DorvBelegBearbeiten::LoescheFBeleg(IWorkSpace* workSpace, Y_DorvFertigungsBeleg* beleg, Y_ErrorLog& log,
                                             const At_Retry& retry)
{
    if (!workSpace || !beleg) return false;
    auto* positionen =
        dynamic_cast<Y_Uc_DorvFPositionBearbeiten*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFPositionBearbeiten"));
    if (!positionen) return false;
    const Y_ID ownId = beleg->GetYid().Get();
    if (!StartDataAccess(ownId, LockKey, true, retry)) return false;
    Y_WaitIndicator wait(0);
    // Read again under the lock; a document deleted meanwhile is gone already.
    const Y_DorvFertigungsBeleg lookup(ownId, false);
    auto* current = dynamic_cast<Y_DorvFertigungsBeleg*>(workSpace->FindAndReload(&lookup));
    if (!current) {
        log.AddError(KeyBelegIsNull);
        EndDataAccess();
        return false;
    }
    Y_DataStore store;
    // The positions put their deletions into the same store as the document, so one save covers
    // both and a failure does not remove just one of them.
    if (!positionen->FPositionenLoeschenOfBeleg(workSpace, current->GetBelegArt().Get(), current->GetBelegNr().Get(),
                                                store, log)) {
        EndDataAccess();
        return false;
    }
    store.Delete(current);
    // In a transaction of the caller's the deletion joins it and is stored with it.
    Y_Error collected;
    collected.MitSammelModus();
    const bool ok = SaveDataObjects(workSpace, store, collected);
    if (!ok && !collected.IsEmpty()) log.AddError(collected);
    EndDataAccess();
    return ok;
}

// Deletes the document and deals with the reset notice for the sales-document module. With pending
// the notice is handed to the caller, whose transaction may still be rolled back, and the module
// should not hear of a deletion that did not happen. An id in deleted means the document was
// deleted, even if false is returned because the notice was refused.
bool Y_Uc_DorvBelegBearbeiten::BelegLoeschen(Y_DorvFertigungsBeleg* beleg, Y_Yid_Array& deleted, Y_ErrorLog& log,
                                             std::vector<Notice>* pending)
{
    if (!beleg) return false;
    // Number, kind and id are copied before the delete, because the object must not be read once
    // LoescheFBeleg has deleted it.
    const Notice reset{ServiceResetBeleg, beleg->GetBelegNr().Get(), beleg->GetBelegArt().Get()};
    const Y_ID ownId = beleg->GetYid().Get();
    if (!LoescheFBeleg(GetWorkSpace(), beleg, log)) return false;
    deleted.Add(ownId);
    if (pending) {
        pending->push_back(reset);
        return true;
    }
    // Gone here, whatever the module answers: a refused notice is a notice failure, not a
    // document that could not be deleted.
    return SendNotices({reset}, log);
}

// A refused notice is logged and does not stop the rest: with the second of three refused, the
// first and third still go out and the result is false.
bool Y_Uc_DorvBelegBearbeiten::SendNotices(const std::vector<Notice>& notices, Y_ErrorLog& log)
{
    bool ok = true;
    for (const Notice& n : notices) {
        if (SendToYpm(n.service, n.belegNr, n.belegArt)) continue;
        log.AddError(KeyYpmStatus);
        ok = false;
    }
    return ok;
}

// ---- calls of the sales-document module ----

bool Y_Uc_DorvBelegBearbeiten::ReadBelegKey(const Y_ExchangeItemClass& request, Y_LStringW& belegNr,
                                            Y_LStringW& belegArt)
{
    const Y_ExchangeValue* nr = request.GetItemValueNotNull("belegnr");
    const Y_ExchangeValue* art = request.GetItemValueNotNull("belegart");
    X_String nrText, artText;
    // Both values must be present, not null and readable as text. On false the output strings may
    // already be filled, so callers may use them only after true.
    if (!nr || !art || !nr->GetStringValue(nrText) || !art->GetStringValue(artText)) return false;
    belegNr = nrText.Get();
    belegArt = artText.Get();
    // Only a listed document kind names documents; a number is what a document number can be.
    if (!Y_AtVKBelegArt(belegArt).IsListed()) return false;
    constexpr int BelegNrLength = 20;   // what FAB_BELEGNR holds
    Y_LStringW detail;
    if (Y_KeyValidator(BelegNrLength).Check(belegNr, detail) != 2) return false;
    // Quotes of either kind refuse the number in addition to the check above: 4711 passes this
    // loop, 47'11 does not.
    for (char c : belegNr.str()) {
        if (c == '\'' || c == '"') return false;
    }
    return true;
}

// Reads the document into the workspace the caller names. The calls that delete in a local
// workspace pass theirs, so the object they change is not the one held by the use case's
// workspace.
Y_DorvFertigungsBeleg* Y_Uc_DorvBelegBearbeiten::FindBeleg(IWorkSpace* workSpace, const Y_LStringW& belegNr,
                                                           const Y_LStringW& belegArt) const
{
    if (!workSpace) return nullptr;
    const Y_DorvFertigungsBeleg prototype(belegNr, belegArt);
    return dynamic_cast<Y_DorvFertigungsBeleg*>(workSpace->FindAndReload(&prototype));
}

// Refreshes the document alone, without its positions. The request carries just the key; the data
// are then fetched from the module with a call back.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBelegBearbeiten::BearbeiteBelegInfoFromYPM(
    const Y_LStringW& /*service*/, const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* /*info*/)
{
    Y_LStringW belegNr, belegArt;
    if (!ReadBelegKey(request, belegNr, belegArt)) return CreateResultDataForFail();
    // A document production does not hold is not taken over here.
    if (!ExistsFertigungsBeleg(belegArt, belegNr)) return CreateResultDataForOK();
    Y_DorvServiceCallProcessor processor(GetWorkSpace());
    if (!GetServiceDataFromYPM(processor, ServiceGetBelegInfo, belegNr, belegArt)) return CreateResultDataForFail();
    const std::unique_ptr<Y_ExchangeItemClass> data = processor.TakeReply();
    return data && UpdateFertigungsBeleg(belegArt, belegNr, data.get()) ? CreateResultDataForOK()
                                                                        : CreateResultDataForFail();
}

// Takes over the document with its positions. Other than the info call above it does not stop at
// an unknown document, because UpdateFertigungsBeleg creates one that is not found.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBelegBearbeiten::BearbeiteComlpeteBelegFromYPM(
    const Y_LStringW& /*service*/, const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* /*info*/)
{
    Y_LStringW belegNr, belegArt;
    auto* positionen = FindUseCase<Y_Uc_DorvFPositionBearbeiten>();
    if (!ReadBelegKey(request, belegNr, belegArt) || !positionen) return CreateResultDataForFail();
    Y_DorvServiceCallProcessor processor(GetWorkSpace());
    if (!GetServiceDataFromYPM(processor, ServiceGetCompleteBelegData, belegNr, belegArt))
        return CreateResultDataForFail();
    const std::unique_ptr<Y_ExchangeItemClass> data = processor.TakeReply();
    Y_ID belegId;
    // The positions first, so that the document is rated on its new positions.
    if (!data || !positionen->BearbeiteFPositionenFromYPM(data.get(), belegArt, belegNr, belegId))
        return CreateResultDataForFail();
    return UpdateFertigungsBeleg(belegArt, belegNr, data.get()) ? CreateResultDataForOK() : CreateResultDataForFail();
}

// Answers whether a document could be cancelled and changes nothing. A document that is unknown or
// still available gives OK. Otherwise the reply is a failure with a hint for each production order
// that holds it: a document in two orders gives two hints.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBelegBearbeiten::CanStornoBelegFromYPM(
    const Y_LStringW& /*service*/, const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* /*info*/)
{
    Y_LStringW belegNr, belegArt;
    auto* positionen = FindUseCase<Y_Uc_DorvFPositionBearbeiten>();
    if (!ReadBelegKey(request, belegNr, belegArt) || !positionen) return CreateResultDataForFail();
    const Y_DorvFertigungsBeleg* beleg = FindBeleg(GetWorkSpace(), belegNr, belegArt);
    if (!beleg || beleg->GetFBelegStatus().IstVerfuegbar()) return CreateResultDataForOK();
    Y_ErrorLog log;
    Y_String_Set nummern;
    if (positionen->GetIncludedFAuftraegeInBeleg(belegArt, belegNr, nummern, log)) {
        for (const Y_LStringW& nummer : nummern) log.AddHint(KeyHintInFAuftrag, {beleg->GetBelegArtT(), belegNr, nummer});
    }
    return CreateResultDataForFailWithLog(log);
}

// Cancels a document by deleting it. An unknown document gives OK, so a repeated call does no
// harm. One that is no longer available is refused without an attempt to delete it, and the reply
// then carries an empty log.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBelegBearbeiten::StornoBelegFromYPM(
    const Y_LStringW& /*service*/, const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* /*info*/)
{
    Y_LStringW belegNr, belegArt;
    if (!ReadBelegKey(request, belegNr, belegArt)) return CreateResultDataForFail();
    Y_DorvFertigungsBeleg* beleg = FindBeleg(GetWorkSpace(), belegNr, belegArt);
    if (!beleg) return CreateResultDataForOK();
    Y_ErrorLog log;
    if (beleg->GetFBelegStatus().IstVerfuegbar() && LoescheFBeleg(GetWorkSpace(), beleg, log, RetrySilent))
        return CreateResultDataForOK();
    return CreateResultDataForFailWithLog(log);
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBelegBearbeiten::DeleteCompleteBelegFromYPM(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info)
{
    Y_LStringW belegNr, belegArt;
    auto* positionen = FindUseCase<Y_Uc_DorvFPositionBearbeiten>();
    if (!ReadBelegKey(request, belegNr, belegArt) || !positionen) return CreateResultDataForFail();
    // Document and positions are loaded into a workspace that lives as long as this call; the
    // objects of the use case's own workspace are not changed by it.
    Y_WorkSpace lokal;
    InitLokalWorkSpace(lokal);
    Y_DorvFertigungsBeleg* beleg = FindBeleg(&lokal, belegNr, belegArt);
    if (!beleg) return CreateResultDataForOK();
    Y_Yid_Array ids;
    // The position ids come with the request. If they cannot be read, the call ends before
    // anything is locked or deleted.
    if (!ids.FromExchangeItem(&request, info)) return CreateResultDataForFail();
    Y_ErrorLog log;
    bool locked = false;
    // The document goes only with its positions, and only when none is in a production order.
    positionen->ChangeFreePositionenFromYPM(&lokal, ids, Y_Uc_DorvFPositionBearbeiten::FreeChange::Loeschen,
                                            [beleg](Y_DataStore& store) { store.Delete(beleg); }, log, locked);
    // Two ways to fail are kept apart: without the locks there is a plain failure, and once they
    // were held the log decides what is answered.
    if (!locked) return CreateResultDataForFail();
    return CreateResultDataForErrorLog(log);
}

// Deletes the document first and then the production orders it was part of, whereas the call above
// leaves a document alone if one of its positions is in an order.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBelegBearbeiten::UnbindBelegFromYPM(const Y_LStringW& /*service*/,
                                                                                  const Y_ExchangeItemClass& request,
                                                                                  Y_ExchangeContainerInfo* /*info*/)
{
    auto* bearbeiten = FindUseCase<Y_Uc_DorvFAuftragBearbeiten>();
    Y_LStringW belegNr, belegArt;
    if (!bearbeiten || !ReadBelegKey(request, belegNr, belegArt)) return CreateResultDataForFail();
    Y_WorkSpace lokal;
    InitLokalWorkSpace(lokal);
    Y_DorvFertigungsBeleg* beleg = FindBeleg(&lokal, belegNr, belegArt);
    if (!beleg) return CreateResultDataForOK();
    Y_String_Set nummern;
    // The order numbers have to be gathered while the document still exists: its deletion takes
    // the positions along, and the numbers are what the orders are deleted by afterwards.
    GetFAuftraegeForBelegBySql(beleg->GetBelegId().Get(), nummern);
    Y_ErrorLog log;
    if (!LoescheFBeleg(&lokal, beleg, log, RetrySilent)) return CreateResultDataForFailWithLog(log);
    // The document is gone; an order that could not go with it is told back.
    if (!bearbeiten->DeleteIncludedFAuftraege(&lokal, nummern, log)) return CreateResultDataForFailWithLog(log);
    return CreateResultDataForOK();
}

// ---- calls of the capacity-planning module ----

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBelegBearbeiten::StoreNupaChange(Y_DorvFertigungsBeleg& beleg)
{
    // Common end of the three planning calls. After a failed save the new dates or tour are taken
    // out of the loaded document again, so that a later save does not write them by accident.
    // Other than StoreAndTell it sends no notice.
    Y_DataStore store;
    store.Update(&beleg);
    Y_Error error;
    error.MitSammelModus();
    if (SaveDataObjects(store, error)) return CreateResultDataForOK();
    DiscardChanges(store);
    return CreateResultDataForFail();
}

namespace {

// A missing document is an error for the planning calls, reported here and answered with a
// failure, whereas the cancel and delete calls of the sales-document module answer OK for it.
void ReportBelegNotFound()
{
    Y_Error error;
    error.AddTailErrKey(Y_Uc_DorvBelegBearbeiten::KeySelBelegNotFound);
    YGetActiveErrorHandler()->ReportError(error);
}

// The five planning dates of the list that it holds; the others stay.
void SetNupaTermine(Y_DorvFertigungsBeleg& beleg, const Y_BelegTerminListe& termine)
{
    // Each date is tested by itself, because copying an absent one would overwrite the stored
    // value. A list with just the delivery and assembly dates changes these two dates and their
    // texts; the other six fields stay as they are.
    if (termine.ContainsNupaLieferTermin()) {
        beleg.SetLieferDatum(termine.GetNupaLieferTermin().GetDatum());
        beleg.SetLieferText(termine.GetNupaLieferTermin().GetBemerkung());
    }
    if (termine.ContainsTarxGlasLieferTermin()) {
        beleg.SetGlasLieferDatum(termine.GetTarxGlasLieferTermin().GetDatum());
        beleg.SetGlasLieferText(termine.GetTarxGlasLieferTermin().GetBemerkung());
    }
    if (termine.ContainsTarxRolladenLieferTermin()) {
        beleg.SetRolladenLieferDatum(termine.GetTarxRolladenLieferTermin().GetDatum());
        beleg.SetRolladenLieferText(termine.GetTarxRolladenLieferTermin().GetBemerkung());
    }
    if (termine.ContainsNupaFertigungsBeginn()) {
        beleg.SetFertigungsBeginn(termine.GetNupaFertigungsBeginn().GetDatum());
        beleg.SetFertigungsText(termine.GetNupaFertigungsBeginn().GetBemerkung());
    }
    if (termine.ContainsZerpaMontageTermin()) {
        beleg.SetMontageBeginn(termine.GetZerpaMontageTermin().GetDatum());
        beleg.SetMontageText(termine.GetZerpaMontageTermin().GetBemerkung());
    }
}

}  // namespace

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBelegBearbeiten::LieferterminChangedByNupa(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* /*info*/)
{
    Y_LStringW belegNr, belegArt;
    const Y_ExchangeItem* item = request.GetItem("techniktermine");
    Y_BelegTerminListe termine;
    // The dates are read completely before the document is loaded, so a message that cannot be
    // read does not leave a half-changed object in the workspace.
    if (!ReadBelegKey(request, belegNr, belegArt) || !item || !termine.FromExchangeItem(item))
        return CreateResultDataForFail();
    Y_DorvFertigungsBeleg* beleg = FindBeleg(GetWorkSpace(), belegNr, belegArt);
    if (!beleg) {
        ReportBelegNotFound();
        return CreateResultDataForFail();
    }
    SetNupaTermine(*beleg, termine);
    return StoreNupaChange(*beleg);
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBelegBearbeiten::TourChangedByNupa(const Y_ExchangeItemClass& request,
                                                                                 Y_ExchangeContainerInfo* /*info*/)
{
    Y_LStringW belegNr, belegArt;
    const Y_ExchangeItem* item = request.GetItem("tour");
    Y_Tour tour;
    // Same order as for the dates: key and tour must be readable before the document is looked up
    // and changed.
    if (!ReadBelegKey(request, belegNr, belegArt) || !item || !tour.FromExchangeItem(item))
        return CreateResultDataForFail();
    Y_DorvFertigungsBeleg* beleg = FindBeleg(GetWorkSpace(), belegNr, belegArt);
    if (!beleg) {
        ReportBelegNotFound();
        return CreateResultDataForFail();
    }
    beleg->SetTour(tour.GetTourName());
    return StoreNupaChange(*beleg);
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBelegBearbeiten::PlanungsdataChangedByNupa(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* /*info*/)
{
    Y_LStringW belegNr, belegArt;
    // All four entries have to be present, since the results of GetItem are passed on below
    // without a further test.
    if (!Y_YAFModulHelper::CheckXKeyPresence(&request, Y_String_Array{"belegnr", "belegart", "techniktermine", "tour"}) ||
        !ReadBelegKey(request, belegNr, belegArt))
        return CreateResultDataForFail();
    Y_Tour tour;
    Y_BelegTerminListe termine;
    if (!tour.FromExchangeItem(request.GetItem("tour")) || !termine.FromExchangeItem(request.GetItem("techniktermine")))
        return CreateResultDataForFail();
    Y_DorvFertigungsBeleg* beleg = FindBeleg(GetWorkSpace(), belegNr, Y_AtVKBelegArt(belegArt).Get());
    if (!beleg) {
        ReportBelegNotFound();
        return CreateResultDataForFail();
    }
    // Tour and dates are set in the object before a single save, so they are stored together or
    // not at all.
    beleg->SetTour(tour.GetTourName());
    beleg->UpdateBelegTermine(termine);
    return StoreNupaChange(*beleg);
}

// ---- synchronisation ----

bool Y_Uc_DorvBelegBearbeiten::SynchronisierenAuftraegeMitYPM(Y_Pac_Basis* parent)
{
    if (!GetWorkSpace()) return false;
    // No key is set in the prototype, so the search is not limited to particular documents.
    const Y_DorvFertigungsBeleg prototype;
    std::unique_ptr<IStorableSequenz> belege =
        GetWorkSpace()->MultiFind(&prototype, Y_DorvFertigungsBeleg::GetStdFetchSize(), false);
    if (!belege) {
        Y_Error error;
        error.AddTailErrKey(KeyBelegListeNull);
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    // Without documents there is nothing to run, so the progress dialog is not opened and the call
    // succeeds.
    if (belege->GetAnzahl() == 0) return true;
    return AuftraegeSynchronisieren(belege.get(), parent);
}

// Runs the worker behind a progress dialog and returns once it has ended; the log list and the
// thread object live on this stack frame and are used until then. The collected logs are shown
// whatever the exit code is, and the result depends on the exit code alone.
bool Y_Uc_DorvBelegBearbeiten::AuftraegeSynchronisieren(IStorableSequenz* belege, Y_Pac_Basis* parent)
{
    Y_ErrorLogList logs;
    Y_DorvYPMSynchronisierenWorkerThread thread(belege, &logs, this);
    const Y_ThreadProgressDlgSettings settings(Y_ThreadProgressDlgSettings::FlagIndeterminate |
                                               Y_ThreadProgressDlgSettings::FlagShowDetailLines);
    const int exitCode = Y_ThreadProgressDlg::RunThread(parent, CaptionSynchronisieren, {}, thread, settings);
    // What went wrong per document is shown together at the end.
    if (!logs.IsEmpty()) Y_ErrorLogListViewer::ViewErrorLogList(logs, YGetResource()->GetText(TitleProtokollSync));
    return exitCode == 0;
}

bool Y_Uc_DorvBelegBearbeiten::RefreshIfFree(const Y_ID& ownId, const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                             const Y_ExchangeItemClass& data, bool& free)
{
    // Set first, so that the early exits also report "not free". The caller reads false together
    // with free: if free is false, it tries to get the lock itself; if free is true, the refresh
    // or the commit failed and a second attempt is not made.
    free = false;
    IWorkSpace* workSpace = GetWorkSpace();
    // Needs a transaction of its own, because it commits or rolls back itself; inside a caller's
    // transaction it declines.
    if (!workSpace || workSpace->IsInTransaction() || !workSpace->BeginTransaction(Y_LockList())) return false;
    // While the transaction is open no other workstation can take the document's lock: one that is
    // free now stays free until the refresh is stored, as if it were held.
    const std::unique_ptr<Y_Lock> lock = YGetLockFactory()->CreateLock(ownId, LockKey, true);
    // The lock object serves to ask for the owner and is not acquired, so there is no lock to
    // release on the way out.
    free = lock && YGetLockCtrl()->GetLockOwner(*lock).IsEmpty();
    if (!free || !UpdateFertigungsBeleg(belegArt, belegNr, &data)) {
        workSpace->RollbackTransaction();
        return false;
    }
    if (workSpace->CommitTransaction()) return true;
    // Rolled back: the document is read again as it is stored.
    const Y_DorvFertigungsBeleg prototype(belegNr, belegArt);
    workSpace->FindAndReload(&prototype);
    Y_Error error;
    error.AddTailErrKey(KeyStoringBeleg, {belegNr});
    YGetActiveErrorHandler()->ReportError(error);
    return false;
}

// Works in two passes: first each document is compared with the sales data and refreshed if
// needed, then the documents gathered on the way are rated together. A refused or locked document
// goes to the logs and does not change the result. An abort returns false before the second pass,
// while refreshes already stored stay.
bool Y_Uc_DorvBelegBearbeiten::AuftragListeSynchronisieren(IStorableSequenz* belege, Y_ErrorLogList* logs,
                                                           IWorkerThread* thread)
{
    if (!belege) return false;
    Y_Yid_Set belegIds;
    BelegeAsRead asRead;   // rated on these first: one whose status stays is not read again
    const int anzahl = belege->GetAnzahl();
    for (int i = 0; i < anzahl; ++i) {
        if (thread && thread->HasToAbort()) return false;
        // Whole percent of the documents already done: the third of 8 has i = 2 and shows 25. The
        // full 100 is set after the loop.
        if (thread) thread->SetProgress(anzahl ? i * 100 / anzahl : 100);
        auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(belege->GetElement(i));
        if (!beleg) continue;
        // Number, kind and ids are copied, because the comparison and the refresh read the same
        // object again and change it.
        const Y_LStringW belegNr = beleg->GetBelegNr().Get();
        const Y_LStringW belegArt = beleg->GetBelegArt().Get();
        const Y_ID ownId = beleg->GetYid().Get();
        const Y_ID belegId = beleg->GetBelegId().Get();
        // Every fetched document is rated at the end, also when its refresh failed.
        const auto rateLater = [&] {
            belegIds.Add(belegId);
            // The map keeps plain pointers to the fetched documents, which therefore have to stay
            // alive until the rating after the loop is done.
            asRead[belegId] = beleg;
        };
        Y_Error problems;
        problems.MitSammelModus();
        bool refreshed = false;
        {
            // Messages reported while this block runs are collected for the one document and
            // become its log entry. The block has to end before the step message below, which is
            // meant for the handler that was active before.
            Y_ErrorHandlerCookie cookie(problems);
            Y_DorvServiceCallProcessor processor(GetWorkSpace());
            if (GetServiceDataFromYPM(processor, ServiceGetBelegInfo, belegNr, belegArt)) {
                const std::unique_ptr<Y_ExchangeItemClass> data = processor.TakeReply();
                if (!data || HoldsSalesData(*GetWorkSpace(), *beleg, data.get())) {
                    // Nothing to refresh: no lock, no write; the status is rated with the others.
                    rateLater();
                    // A reply without data and data that bring nothing new share this branch; the
                    // second counts as refreshed and gets its step message.
                    refreshed = data != nullptr;
                } else {
                    bool free = false;
                    refreshed = RefreshIfFree(ownId, belegArt, belegNr, *data, free);
                    // Free means that RefreshIfFree has already made the attempt, successful or
                    // not, so the locked way below is left to documents that it could not treat as
                    // free.
                    if (free) {
                        rateLater();
                    } else if (StartDataAccess(ownId, LockKey, true, RetrySilent)) {
                        // Held by someone: waited for as by any other change.
                        rateLater();
                        // Done while the lock is held, which is released right after, so it is not
                        // kept during the rating at the end.
                        refreshed = UpdateFertigungsBeleg(belegArt, belegNr, data.get());
                        EndDataAccess();
                    } else {
                        // A document somebody is changing is left for the next run, not overwritten.
                        problems.AddTailErrKey(KeySyncLocked, {belegNr});
                    }
                }
            }
        }
        if (refreshed) YGetActiveErrorHandler()->StepMessage(belegNr);
        if (!problems.IsEmpty() && logs) {
            Y_ErrorLog log;
            log.AddError(problems);
            logs->Add(belegNr, log);
        }
    }
    if (thread) thread->SetProgress(100);
    // Only the documents whose status moves are written.
    Y_ErrorLog log;
    std::vector<Notice> sent;
    // The return value is not needed, because a failure shows in the log. The rating is one unit
    // for the whole run: if one document cannot be rated or told, none of the new statuses is
    // stored and the notices sent are revoked, while the refreshes from the first pass stay.
    UpdateFBelegStatusListe(belegIds, log, true, sent, &asRead);
    if (!log.IsEmpty()) {
        Y_Error error;
        log.ToError(error);
        YGetActiveErrorHandler()->ReportError(error);
    }
    return true;
}
