/*
 * Saves, deletes, closes, reactivates and marks as printed a production order (FAuftrag), together
 * with its positions and documents. Most changes take a data lock on the order, run their writes
 * as one unit of work and release the lock. If the unit does not commit, the objects in memory are
 * put back from a copy or reloaded, and modules already told of the change are told the old state.
 * The service entry points look orders up by number and wrap these operations. m_fAuftrag is the
 * order open for editing; the model shows it, and reload and save work against it.
 */
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YFAuftragStatusControler.h"
#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvBelegAuswaehlen.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "Dorv/services/YFertigungsRueckMeldungDatenErsteller.h"
#include "YUI32U.h"

Y_Uc_DorvFAuftragBearbeiten::Y_Uc_DorvFAuftragBearbeiten(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace)
{
    Init();
}

Y_Uc_DorvFAuftragBearbeiten::~Y_Uc_DorvFAuftragBearbeiten() { Destroy(); }

Y_Uc_Basis* Y_Uc_DorvFAuftragBearbeiten::Create(IWorkSpace* workSpace)
{
    return new Y_Uc_DorvFAuftragBearbeiten(workSpace);
}

// The clone shares the workspace but starts afresh: it gets its own model through Init and does
// not take over the open order or the save lock.
std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvFAuftragBearbeiten::Clone() const
{
    return std::make_unique<Y_Uc_DorvFAuftragBearbeiten>(GetWorkSpace());
}

bool Y_Uc_DorvFAuftragBearbeiten::Init()
{
    // IsInValid treats a missing model as an invalid use case, so Start and BearbeiteFAuftrag
    // refuse to work until this has run and again after Destroy.
    m_model = std::make_unique<Y_Pac_Model_DorvFAuftragBearbeiten>(nullptr, this);
    RegisterTables({Y_DorvFertigungsAuftrag::GetStaticDataContainerDef()});
    return true;
}

void Y_Uc_DorvFAuftragBearbeiten::Destroy()
{
    // Given back first, because the flag lives in this object and a lock still held would
    // otherwise outlast the use case that took it.
    if (m_holdsSaveLock) ResetLockOnSaveFAuftrag();
    m_model.reset();
}

bool Y_Uc_DorvFAuftragBearbeiten::IsInValid() const { return Y_Uc_DorvBasis::IsInValid() || !m_model; }

bool Y_Uc_DorvFAuftragBearbeiten::Start() { return !IsInValid() && ReloadData(); }

// Brings the open order up to the stored state. With no open order there is nothing to do and the
// result is true, so Start succeeds on an empty use case. The view is refreshed only when the
// workspace says the object changed; a failed reload is reported here and returns false.
bool Y_Uc_DorvFAuftragBearbeiten::ReloadData()
{
    if (!m_fAuftrag) return true;   // nothing is being edited
    bool changed = false;
    if (!GetWorkSpace() || !GetWorkSpace()->ReloadObject(m_fAuftrag, changed)) {
        Y_Error error;
        error.AddTailErrKey(KeyFAuftragNotFound);
        error.AddTailDetailError("Reload FAuftrag failed!");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    if (changed) RefreshData();
    return true;
}

bool Y_Uc_DorvFAuftragBearbeiten::RefreshData()
{
    // The model must take the order again before the message goes out, since views that react to
    // MsgRefresh read from the model.
    if (!m_fAuftrag || !m_model || !m_model->BearbeiteFAuftrag(m_fAuftrag)) return false;
    m_model->SetChanged(IMvcMsg(Y_Pac_Model_DorvFAuftragBearbeiten::MsgRefresh));
    return true;
}

void Y_Uc_DorvFAuftragBearbeiten::Update(Y_Uc_Basis* /*sender*/, const Y_UcMsg& /*message*/) {}

// Fills the item in two steps: the creator writes the order's own data, then the position data
// fetched by a service call is moved in from the reply. The order must not be null, as it is
// dereferenced for the second step; both callers have checked it. Errors go to the active handler,
// so callers that want them in one message install a cookie first.
bool Y_Uc_DorvFAuftragBearbeiten::GetFAuftragDataForNupaService(Y_ExchangeItemClass& item,
                                                                Y_DorvFertigungsAuftrag* fAuftrag)
{
    Y_FertigungsRueckMeldungDatenErsteller ersteller(&item, nullptr);
    if (!ersteller.CreateServiceData(fAuftrag)) {
        Y_Error error;
        error.AddTailErrKey(KeyInsertFailed);
        error.AddTailErrKey(KeyServiceDataCreation);
        if (!ersteller.GetError().IsEmpty()) error.AddTailDetailError(ersteller.GetError().ToText());
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    // A failed call is reported by the base; its reply, if any, goes with the processor.
    Y_DorvServiceCallProcessor processor(GetWorkSpace());
    if (!GetPositionsDataFromYPM(processor, ServiceRueckmeldungPosData, fAuftrag->GetFAuftragNr(),
                                 fAuftrag->GetPositionsSelectionList()))
        return false;
    // A call that succeeds without a reply still counts as success; the item then holds just what
    // the creator wrote.
    const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
    if (reply) item.AdoptChildsFrom(*reply);
    return true;
}

// Looks the position up by a prototype that carries just the id. Returns null both without a
// workspace and when nothing of the right type is found, and has reported the error by then, so
// the caller need not.
Y_DorvFertigungsPosition* Y_Uc_DorvFAuftragBearbeiten::GetFPosition(const Y_ID& positionId)
{
    const Y_DorvFertigungsPosition prototype(positionId);
    auto* position =
        GetWorkSpace() ? dynamic_cast<Y_DorvFertigungsPosition*>(GetWorkSpace()->FindAndReload(&prototype)) : nullptr;
    if (!position) {
        Y_Error error;
        error.AddTailErrKey(KeyPositionNotFound, {positionId.ToString()});
        YGetActiveErrorHandler()->ReportError(error);
    }
    return position;
}

// Finds the stored positions of one order, sorted by their rank in it. The caller owns the list.
// Null means no workspace or no list of the expected type, so callers test the pointer before they
// iterate.
std::unique_ptr<Y_DorvFertigungsPositionListe> Y_Uc_DorvFAuftragBearbeiten::LoadFPositionListe(const Y_ID& fAuftragId)
{
    if (!GetWorkSpace()) return nullptr;
    Y_WaitIndicator wait(0);
    Y_DorvFertigungsPosition prototype(GetWorkSpace());
    prototype.SetFAuftragId(fAuftragId);
    prototype.SetSortByFAuftragRang(true);
    std::unique_ptr<IStorableSequenz> found = GetWorkSpace()->MultiFind(&prototype, PositionFetchSize, true);
    auto* liste = dynamic_cast<Y_DorvFertigungsPositionListe*>(found.get());
    if (!liste) return nullptr;
    // Ownership moves only after the cast has succeeded; if it fails, found still owns the
    // sequence and frees it on return.
    found.release();
    return std::unique_ptr<Y_DorvFertigungsPositionListe>(liste);
}

// ---- units of work ----

bool Y_Uc_DorvFAuftragBearbeiten::StoreInOneTransaction(const Steps& steps, Y_ErrorLog& log)
{
    // Runs the steps between begin and commit and says whether the commit went through. The steps
    // roll back if they return false or if the log holds an error, even one that was there on
    // entry, so callers pass a fresh log. Errors the steps send to the active handler are gathered
    // instead of shown and reach the log afterwards. Objects changed in memory are not restored
    // here; each caller does that itself.
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return false;
    Y_Error reported;
    reported.MitSammelModus();
    bool committed = false;
    {
        // The inner block ends the cookie's life before the gathered errors are read and before
        // the caller reports anything, so later messages go to the normal handler again.
        Y_ErrorHandlerCookie gather(reported);
        if (ws->BeginTransaction(Y_LockList())) {
            if (steps(log) && !log.HasErrors()) {
                // A commit that fails has rolled back.
                committed = ws->CommitTransaction();
            } else {
                ws->RollbackTransaction();
            }
        } else {
            // Nothing is written outside a transaction: the operation stops here.
            reported.AddHeadDetailError("begin transaction failed");
        }
    }
    if (!reported.IsEmpty()) log.AddError(reported);
    // A failure never comes back with a log free of errors: if neither the steps nor the workspace
    // named a cause, the general save error stands in for it.
    if (!committed && !log.HasErrors()) log.AddError(KeySaveFailed, {});
    return committed;
}

// Used after a unit of work that did not commit: finding each position with reload brings the
// workspace's objects back to the stored values. The returned pointers are not needed, and a
// position that is not found is passed over.
void Y_Uc_DorvFAuftragBearbeiten::ReloadPositionen(const Y_Yid_Array& positionIds) const
{
    if (!GetWorkSpace()) return;
    for (int i = 0; i < positionIds.GetSize(); ++i) {
        const Y_DorvFertigungsPosition prototype(positionIds.GetAt(i));
        GetWorkSpace()->FindAndReload(&prototype);
    }
}

void Y_Uc_DorvFAuftragBearbeiten::ReloadBelege(const Y_Yid_Set& belegIds) const
{
    if (!GetWorkSpace()) return;
    for (const Y_ID& belegId : belegIds) {
        // Documents are reloaded like positions, but from the set that the steps filled while
        // running. If the steps failed early the set holds just the ids collected up to then.
        const Y_DorvFertigungsBeleg prototype(belegId, true);
        GetWorkSpace()->FindAndReload(&prototype);
    }
}

// Joins the positions stored for the order with those in its current selection. With 1 and 2
// stored and 2 and 3 selected the result is 1, 2, 3: position 1 is about to leave the order and 3
// to join it, and both need reloading if the save fails. It must therefore run before the unit of
// work changes either side.
Y_Yid_Array Y_Uc_DorvFAuftragBearbeiten::PositionIdsOf(const Y_DorvFertigungsAuftrag& fAuftrag)
{
    Y_Yid_Array ids;
    if (const std::unique_ptr<Y_DorvFertigungsPositionListe> liste = LoadFPositionListe(fAuftrag.GetYid().Get())) {
        for (int i = 0; i < liste->GetAnzahl(); ++i) {
            if (const Y_DorvFertigungsPosition* p = liste->GetElement(i)) ids.Add(p->GetYid().Get());
        }
    }
    const Y_Yid_Array& selection = fAuftrag.GetPositionsSelectionList();
    for (int i = 0; i < selection.GetSize(); ++i) {
        if (!ids.Contains(selection.GetAt(i))) ids.Add(selection.GetAt(i));
    }
    return ids;
}

// Finds an order by its number and reloads it, so callers work on stored values. An empty number
// or missing workspace gives null without a report; each caller decides how to name that error.
Y_DorvFertigungsAuftrag* Y_Uc_DorvFAuftragBearbeiten::LoadFAuftragByNr(IWorkSpace* workSpace,
                                                                       const Y_LStringW& nummer) const
{
    if (!workSpace || nummer.IsEmpty()) return nullptr;
    const Y_DorvFertigungsAuftrag prototype(nummer);
    return dynamic_cast<Y_DorvFertigungsAuftrag*>(workSpace->FindAndReload(&prototype));
}

namespace {

// Reports the error, with the head key in front, when anything was collected.
void ReportCollected(Y_Error& collected, const char* headKey)
{
    if (collected.IsEmpty()) return;
    collected.AddHeadErrKey(headKey);
    YGetActiveErrorHandler()->ReportError(collected);
}

// One error: the keys, then every log entry as one detail.
Y_Error ErrorWithLog(std::initializer_list<std::pair<const char*, std::vector<Y_LStringW>>> keys, const Y_ErrorLog& log)
{
    Y_Error error;
    // Keys are added in the order given, so the first pair heads the message. For a failed save
    // this yields the save key, then the incomplete key with the order number, then the log text
    // as the detail.
    for (const auto& [key, params] : keys) error.AddTailErrKey(key, params);
    if (!log.IsEmpty()) error.AddTailDetailError(log.ToText());
    return error;
}

Y_LStringW CurrentUserName()
{
    const Y_User* user = YGetSettings()->GetUserManager()->GetCurrentUser();
    // Without a logged-in user the name is empty, which StoreDruckStatus takes as a sign to leave
    // the stored user alone.
    return user ? user->GetName() : Y_LStringW();
}

}  // namespace

// ---- editing ----

bool Y_Uc_DorvFAuftragBearbeiten::BearbeiteFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag)
{
    // Makes the order the open one and hands it to the model. The pointer is kept, not a copy, so
    // the order must outlive the editing or be cleared from m_fAuftrag, as deleting does.
    if (IsInValid()) return false;
    if (!fAuftrag) {
        YGetActiveErrorHandler()->ReportText(TextNullFAuftrag);
        return false;
    }
    m_fAuftrag = fAuftrag;
    return m_model->BearbeiteFAuftrag(fAuftrag);
}

// Stores the edits made on a copy. Two objects are in play: edited carries the planner's values,
// held is the order object they are copied into and stored from. Service data is built before the
// lock is taken, so a failure there leaves nothing to undo. Returns true as soon as the unit of
// work has committed, whatever the later notification brings.
bool Y_Uc_DorvFAuftragBearbeiten::SpeichereFAuftrag(Y_DorvFertigungsAuftrag* edited)
{
    IWorkSpace* ws = GetWorkSpace();
    if (!edited || !ws) return false;
    Y_DorvFertigungsAuftrag* held = m_fAuftrag;
    // The ids decide, not the pointers: edited is normally another object than the open order, and
    // the two belong together when their ids match.
    if (!held || held->GetYid().Get() != edited->GetYid().Get()) {
        // A copy whose order is not the one opened: the stored order is found by its id.
        held = GetFertigungsAuftragByID(edited->GetYid().Get(), false);
        if (!held) {
            Y_Error error;
            error.AddTailErrKey(KeySpeichern);
            error.AddTailErrKey(KeyFAuftragNotFound);
            YGetActiveErrorHandler()->ReportError(error);
            return false;
        }
    }
    Y_WaitIndicator wait(0);
    Y_ExchangeItemClass item(ServiceDataItem);
    const bool notify = IsFAuftragNotifyEnabled();
    if (notify) {
        Y_Error collected;
        collected.MitSammelModus();
        bool built = false;
        {
            Y_ErrorHandlerCookie cookie(collected);
            // Built from edited, not held, because held still has the old values at this point.
            // The item is sent only after the commit.
            built = GetFAuftragDataForNupaService(item, edited);
        }
        if (!built) {
            ReportCollected(collected, KeySpeichern);
            return false;
        }
    }
    auto* positionen = FindUseCase<Y_Uc_DorvFPositionBearbeiten>();
    auto* belege = FindUseCase<Y_Uc_DorvBelegBearbeiten>();
    if (!positionen || !belege) return false;

    Y_String_Set modules;
    if (positionen->GetModulNamesForFAuftrag(edited, modules)) edited->SetIncludedModulKeys(modules);

    // Somebody else working on the order (closing, deleting it) keeps this save out.
    if (!StartDataAccess(edited->GetYid().Get(), LockKey, true, RetryReport)) return false;
    // Taken under the lock and before any position is updated, so it still sees the positions that
    // the save is going to remove.
    const Y_Yid_Array positionIds = PositionIdsOf(*edited);
    // The stored values, to go back to when the save does not commit.
    Y_DorvFertigungsAuftrag backup;
    backup.FillFertigungsAuftragKopie(held);

    Y_ErrorLog log;
    Y_Yid_Set belegIds;
    std::vector<Y_Uc_DorvBelegBearbeiten::Notice> sent;
    // The order of the steps matters. The order is stored first, then its positions, and the
    // position update fills belegIds, which the document status update needs. The && chain stops
    // at the first failure, so no document is re-rated on positions that were not updated. The
    // notices sent on the way are kept in sent for the case of a rollback.
    const bool stored = StoreInOneTransaction(
        [&](Y_ErrorLog& steps) {
            held->FillFertigungsAuftragKopie(edited);
            Y_DataStore store;
            store.Update(held);
            if (!ws->Store(store)) return false;
            return positionen->UpdateFPositionenInFAuftrag(edited, belegIds, steps) && !steps.HasErrors() &&
                   belege->UpdateFBelegStatusListe(belegIds, steps, true, sent);
        },
        log);
    // Released on success and failure alike, before the early return below can be reached.
    EndDataAccess();
    if (!stored) {
        // The sales-document module heard of document states that are not stored.
        if (!sent.empty()) belege->TakeBackNotices(sent, log);
        ReloadPositionen(positionIds);
        ReloadBelege(belegIds);
        // The stored order is what the database holds; the edit window keeps the planner's edits.
        bool changed = false;
        // Reloading is preferred because it gives what is stored now; the copy made before the
        // save serves when the reload fails.
        if (!ws->ReloadObject(held, changed)) held->FillFertigungsAuftragKopie(&backup);
        YGetActiveErrorHandler()->ReportError(
            ErrorWithLog({{KeySpeichern, {}}, {KeyNichtVollstaendig, {edited->GetFAuftragNr()}}}, log));
        return false;
    }
    // Reached only after a commit: what was logged on the way is shown to the user, but the result
    // stays true.
    if (!log.IsEmpty()) {
        YGetActiveErrorHandler()->ReportError(
            ErrorWithLog({{KeySpeichern, {}}, {KeyNichtVollstaendig, {edited->GetFAuftragNr()}}}, log));
    }
    if (notify) {
        // Telling the capacity-planning module is not part of storing: the save stays.
        Y_Error collected;
        collected.MitSammelModus();
        bool told = false;
        {
            Y_ErrorHandlerCookie cookie(collected);
            told = ProcessNupaServiceCall(ServiceUpdateFertigung, item);
        }
        if (!told) ReportCollected(collected, KeyNupaUpdateFailed);
    }
    return true;
}

bool Y_Uc_DorvFAuftragBearbeiten::SetLockOnSaveFAuftrag() { return SetSaveLock(m_holdsSaveLock); }

bool Y_Uc_DorvFAuftragBearbeiten::ResetLockOnSaveFAuftrag() { return ResetSaveLock(m_holdsSaveLock); }

// ---- deleting ----

bool Y_Uc_DorvFAuftragBearbeiten::LoescheFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Array& deleted,
                                                  Y_DorvFertigungsAuftragListe* liste)
{
    // Deletes the order with everything that hangs on it. First the capacity-planning module is
    // asked whether it agrees, then one unit of work does the deletion, and only after the commit
    // are the caller's list, the open order and the other modules brought into line. Up to the
    // commit a failure leaves the order and its selection as they were.
    IWorkSpace* ws = GetWorkSpace();
    if (!fAuftrag || !ws) return false;
    // Number and id are copied now because both are needed for messages and list handling after
    // the order has been deleted.
    const Y_LStringW nummer = fAuftrag->GetFAuftragNr();
    const Y_ID fAuftragId = fAuftrag->GetYid().Get();
    Y_WaitIndicator wait(0);
    Y_ExchangeItemClass item(ServiceDataItem);
    const bool notify = IsFAuftragNotifyEnabled();
    if (notify) {
        Y_Error collected;
        collected.MitSammelModus();
        bool may = false;
        {
            Y_ErrorHandlerCookie cookie(collected);
            item.AddStringValue(KeyFertigungsNummer, nummer);
            // The question is put with just the number in the item. If it is granted, the same
            // item is filled with the full data and serves again for the delete call at the end.
            may = ProcessNupaServiceCall(ServiceCanDeleteFertigung, item);
        }
        if (!may) {
            ReportCollected(collected, KeyNupaDeleteFailed);
            return false;
        }
        bool built = false;
        {
            Y_ErrorHandlerCookie cookie(collected);
            built = GetFAuftragDataForNupaService(item, fAuftrag);
        }
        if (!built) {
            ReportCollected(collected, KeyLoeschen);
            return false;
        }
    }
    auto* positionen = FindUseCase<Y_Uc_DorvFPositionBearbeiten>();
    auto* auswahl = FindUseCase<Y_Uc_DorvBelegAuswaehlen>();
    if (!positionen || !auswahl) return false;
    if (!StartDataAccess(fAuftragId, LockKey, true, RetryReport)) return false;

    const Y_Yid_Array positionIds = PositionIdsOf(*fAuftrag);
    // Kept because the first step of the unit of work empties the selection in memory, and a
    // rollback in the database does not bring that back.
    const Y_Yid_Array selection = fAuftrag->GetPositionsSelectionList();
    Y_ErrorLog log;
    Y_Yid_Set belegIds;
    Y_Uc_DorvBelegAuswaehlen::RemovedBelege removed;
    // Freeing the positions, deleting the order and deleting or re-rating its documents are one
    // unit: no position is freed from an order that stays, no order stays without its positions,
    // and no finished document outlives its last order or goes without it.
    const bool stored = StoreInOneTransaction(
        [&](Y_ErrorLog& steps) {
            // With an empty selection the position update finds no position that should stay, so
            // it frees them all and collects their documents in belegIds. This has to come before
            // the order itself is deleted.
            fAuftrag->ResetPositionsSelectionList();
            if (!positionen->UpdateFPositionenInFAuftrag(fAuftrag, belegIds, steps) || steps.HasErrors()) return false;
            Y_DataStore store;
            store.Delete(fAuftrag);
            if (!ws->Store(store)) return false;
            return auswahl->UpdateFBelegeOfRemovedFAuftrag(belegIds, steps, removed);
        },
        log);
    EndDataAccess();
    if (!stored) {
        fAuftrag->SetPositionsSelectionList(selection);
        ReloadPositionen(positionIds);
        ReloadBelege(belegIds);
        YGetActiveErrorHandler()->ReportError(ErrorWithLog({{KeyDeleteFailed, {nummer}}}, log));
        return false;
    }
    // Out of the caller's list only now that it is gone.
    if (liste) liste->RemoveElement(fAuftragId);
    deleted.Add(fAuftragId);
    // Without this the open order would point to a deleted object; with null, ReloadData returns
    // at once instead of looking for it.
    if (m_fAuftrag == fAuftrag) m_fAuftrag = nullptr;
    // The sales-document module hears of the deleted documents only now that they are gone; a
    // refused notice leaves the deletion as it is.
    if (!auswahl->AnnounceRemovedBelege(removed, log)) {
        YGetActiveErrorHandler()->ReportError(ErrorWithLog({{KeyNichtVollstaendig, {nummer}}}, log));
    }
    if (notify) {
        Y_Error collected;
        collected.MitSammelModus();
        bool told = false;
        {
            Y_ErrorHandlerCookie cookie(collected);
            told = ProcessNupaServiceCall(ServiceDeleteFertigung, item);
        }
        if (!told) ReportCollected(collected, KeyNupaDeleteFailed);
    }
    return true;
}

// Gathers the deletions of several orders and the freeing of their positions in one store and
// saves it once, so they succeed or fail together. Numbers with no order are skipped: of three
// numbers with one unknown, two orders are deleted. If none is found the store is empty and the
// result is true. Errors go to the caller's log and are not shown here.
bool Y_Uc_DorvFAuftragBearbeiten::DeleteIncludedFAuftraege(IWorkSpace* workSpace, const Y_String_Set& nummern,
                                                           Y_ErrorLog& log)
{
    if (!workSpace) return false;
    Y_DataStore store;
    std::vector<std::unique_ptr<Y_DorvFertigungsPositionListe>> keep;
    for (const Y_LStringW& nummer : nummern) {
        Y_DorvFertigungsAuftrag* fAuftrag = LoadFAuftragByNr(workSpace, nummer);
        if (!fAuftrag) continue;
        // Positions of other documents in the order are freed with it, so none points at an
        // order that is gone.
        Y_DorvFertigungsPosition prototype(workSpace);
        prototype.SetFAuftragId(fAuftrag->GetYid().Get());
        std::unique_ptr<IStorableSequenz> found = workSpace->MultiFind(&prototype, PositionFetchSize, true);
        if (auto* liste = dynamic_cast<Y_DorvFertigungsPositionListe*>(found.get())) {
            for (int i = 0; i < liste->GetAnzahl(); ++i) {
                Y_DorvFertigungsPosition* position = liste->GetElement(i);
                if (position && position->RemoveRefToFertigungsAuftrag(fAuftrag)) store.Update(position);
            }
        }
        store.Delete(fAuftrag);
    }
    if (store.IsEmpty()) return true;
    Y_Error error;
    error.MitSammelModus();
    if (SaveDataObjects(workSpace, store, error)) return true;
    log.AddError(error);
    return false;
}

// ---- close and reactivate ----

bool Y_Uc_DorvFAuftragBearbeiten::SchliesseFAuftragAb(Y_DorvFertigungsAuftrag* fAuftrag, Y_Error& error)
{
    return ChangeFAuftragFunction(fAuftrag, true, error);
}

bool Y_Uc_DorvFAuftragBearbeiten::ReaktiviereFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Error& error)
{
    return ChangeFAuftragFunction(fAuftrag, false, error);
}

// Common path for closing (schliessen true) and reactivating (false). An order already in the
// target state returns true at once, without lock, store or notice. Otherwise positions, documents
// and the order change in one unit of work. On failure the cause is added to error and not
// reported, because the caller may be gathering several orders.
bool Y_Uc_DorvFAuftragBearbeiten::ChangeFAuftragFunction(Y_DorvFertigungsAuftrag* fAuftrag, bool schliessen,
                                                         Y_Error& error)
{
    IWorkSpace* ws = GetWorkSpace();
    if (!fAuftrag || !ws) return false;
    const Y_AtDorvAuftragStatus status = fAuftrag->GetFAuftragStatus();
    if (schliessen ? status.IstFertig() : status.IstErfasst()) return true;
    auto* positionen = FindUseCase<Y_Uc_DorvFPositionBearbeiten>();
    auto* belege = FindUseCase<Y_Uc_DorvBelegBearbeiten>();
    if (!positionen || !belege) return false;
    Y_WaitIndicator wait(0);
    const Y_LStringW nummer = fAuftrag->GetFAuftragNr();
    // Uses the retry mode held in m_retry rather than a fixed one, so a service call can run the
    // same code without a question to the user.
    if (!StartDataAccess(fAuftrag->GetYid().Get(), LockKey, true, m_retry)) return false;

    const Y_AtDorvPositionStatus neu = schliessen ? Y_AtDorvPositionStatus::Fertig() : Y_AtDorvPositionStatus::Verfuegbar();
    // The positions whose status changes, so that the sales-document module can be told the old
    // one again when the unit of work does not commit.
    Y_Yid_Array positionIds;
    Y_Yid_Array changedLovPos;
    if (const std::unique_ptr<Y_DorvFertigungsPositionListe> liste = LoadFPositionListe(fAuftrag->GetYid().Get())) {
        for (int i = 0; i < liste->GetAnzahl(); ++i) {
            const Y_DorvFertigungsPosition* p = liste->GetElement(i);
            if (!p) continue;
            positionIds.Add(p->GetYid().Get());
            // Compared before anything is written. When closing an order with three positions of
            // which one is finished already, positionIds gets three entries and changedLovPos two,
            // so a later take-back does not reopen the one that was finished before.
            if (p->GetFPosStatusKey().Get() != neu.Get()) changedLovPos.Add(p->GetLovPosId().Get());
        }
    }
    Y_DorvFertigungsAuftrag backup;
    backup.FillFertigungsAuftragKopie(fAuftrag);
    const bool notifyYpm = !IsNupaAvailable();
    Y_ErrorLog log;
    Y_Yid_Set belegIds;
    std::vector<Y_Uc_DorvBelegBearbeiten::Notice> sent;
    bool positionsTold = false;
    const bool stored = StoreInOneTransaction(
        [&](Y_ErrorLog& steps) {
            // The position update comes first since it collects the documents whose status is then
            // worked out again. The rules run last, just before the store, so what they change in
            // the order is written in the same transaction.
            if (!positionen->UpdateFStatusListForFAuftrag(fAuftrag, neu, belegIds, steps)) return false;
            // Set only once the position update has succeeded; a failure in that very step leaves
            // it false and no opposite call is made.
            positionsTold = !changedLovPos.IsEmpty();
            if (steps.HasErrors() || !belege->UpdateFBelegStatusListe(belegIds, steps, notifyYpm, sent)) return false;
            const Y_FAuftragStatusControler_ByFunction rules(fAuftrag->GetFAuftragArtKey().Get());
            rules.CheckFAuftragStatusChange(*fAuftrag, schliessen ? Y_BelegStatusTrigger::FS_ABSCHLIESSEN
                                                                  : Y_BelegStatusTrigger::FS_REAKTIVIEREN);
            Y_DataStore store;
            store.Update(fAuftrag);
            return ws->Store(store);
        },
        log);
    EndDataAccess();
    if (stored) return true;
    // Told of what is not stored: the module hears the old states again.
    if (!sent.empty()) belege->TakeBackNotices(sent, log);
    if (positionsTold) {
        Y_DorvServiceCallProcessor processor(ws);
        // The opposite service is called: a closing that failed asks for reactivation, a failed
        // reactivation asks for finishing, in both cases just for the positions that had changed.
        GetPositionsInfoFromYPM(processor,
                                schliessen ? Y_Uc_DorvFPositionBearbeiten::ServiceReactivatePositionen
                                           : Y_Uc_DorvFPositionBearbeiten::ServiceFinishPositionen,
                                nummer, changedLovPos);
    }
    fAuftrag->FillFertigungsAuftragKopie(&backup);
    ReloadPositionen(positionIds);
    ReloadBelege(belegIds);
    // The incomplete key and the log text come first, the key for the attempted action last.
    error.AddTailErrKey(KeyNichtVollstaendig, {nummer});
    if (!log.IsEmpty()) error.AddTailDetailError(log.ToText());
    error.AddTailErrKey(schliessen ? KeySchliessen : KeyReaktivieren, {nummer});
    return false;
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFAuftragBearbeiten::SchliesseFAuftragAbByNupa(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* /*info*/)
{
    return ChangeFunctionByNupa(request, true);
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFAuftragBearbeiten::ReaktiviereFAuftragByNupa(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* /*info*/)
{
    return ChangeFunctionByNupa(request, false);
}

// Works through the order numbers of a service request one by one, each in its own unit of work.
// An unknown number or a failed change is gathered and the loop goes on, and the reply is then
// still OK. An unreadable entry ends the request with a failure reply, while orders handled before
// it stay changed.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFAuftragBearbeiten::ChangeFunctionByNupa(const Y_ExchangeItemClass& request,
                                                                                       bool schliessen)
{
    const Y_ExchangeItemSequence* nummern = request.GetItemSequence(KeyFertigungsBelege);
    if (!nummern) return CreateResultDataForFail();
    Y_Error collected;
    collected.MitSammelModus();
    // A service call asks nobody: a lock held elsewhere is retried silently.
    const ServiceRetry silent(*this);
    for (int i = 0; i < nummern->GetCount(); ++i) {
        const Y_ExchangeValue* value = nummern->GetItemValueByIdx(i);
        X_String nummer;
        if (!value || !value->GetStringValue(nummer) || nummer.IsNull()) {
            // What was gathered so far is shown before the handler ends.
            if (!collected.IsEmpty()) YGetActiveErrorHandler()->ReportError(collected);
            return CreateResultDataForFail();
        }
        Y_DorvFertigungsAuftrag* fAuftrag = LoadFAuftragByNr(GetWorkSpace(), nummer.Get());
        if (!fAuftrag) {
            collected.AddTailErrKey(KeyServiceFAuftragNotFound, {nummer.Get()});
            continue;
        }
        {
            // The same error object is both the cookie's target and the parameter, so errors
            // reported on the way and those handed back end up in one message.
            Y_ErrorHandlerCookie cookie(collected);
            if (schliessen) SchliesseFAuftragAb(fAuftrag, collected);
            else ReaktiviereFAuftrag(fAuftrag, collected);
        }
    }
    if (!collected.IsEmpty()) YGetActiveErrorHandler()->ReportError(collected);
    return CreateResultDataForOK();
}

// Takes over a new start of production from a service request, with an optional remark. The number
// is required; the order is looked up once to get its id for the lock and again once the lock is
// held.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFAuftragBearbeiten::FertigungsBeginnChangedByNupa(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* /*info*/)
{
    const Y_ExchangeValue* nummerValue = request.GetItemValueNotNull(KeyFertigungsNummer);
    X_String nummer;
    if (!nummerValue || !nummerValue->GetStringValue(nummer) || nummer.IsNull()) return CreateResultDataForFail();
    Y_Date beginn;
    Y_LStringW bemerkung;
    // Date and remark are each optional in the request; whichever is absent leaves its variable as
    // constructed.
    if (const Y_ExchangeItemClass* termin = request.GetItemClass(KeyFertigungsBeginn)) {
        if (const Y_ExchangeValue* v = termin->GetItemValueNotNull(KeyStartDatum)) beginn = v->GetDateValue();
        if (const Y_ExchangeValue* v = termin->GetItemValueNotNull(KeyTerminBemerkung)) bemerkung = v->GetStringValue();
    }
    IWorkSpace* ws = GetWorkSpace();
    Y_DorvFertigungsAuftrag* fAuftrag = LoadFAuftragByNr(ws, nummer.Get());
    if (!fAuftrag) {
        Y_Error error;
        error.AddTailErrKey(KeySelFAuftragNotFound);
        YGetActiveErrorHandler()->ReportError(error);
        return CreateResultDataForFail();
    }
    // A planner editing or closing the order meanwhile keeps the module's change out until done.
    if (!StartDataAccess(fAuftrag->GetYid().Get(), LockKey, true, RetrySilent)) return CreateResultDataForFail();
    // Read again under the lock, so a change made meanwhile is not overwritten.
    fAuftrag = LoadFAuftragByNr(ws, nummer.Get());
    bool stored = false;
    // The order may have gone between the first lookup and the lock; stored then stays false, the
    // lock is still released below and the reply is a failure.
    if (fAuftrag) {
        Y_DorvFertigungsAuftrag backup;
        backup.FillFertigungsAuftragKopie(fAuftrag);
        fAuftrag->SetFertigungsBeginn(beginn);
        // The remark fills only an empty text, so a text already entered for the order is never
        // replaced by the module's.
        if (fAuftrag->GetFertigungsText().IsEmpty()) fAuftrag->SetFertigungsText(bemerkung);
        Y_DataStore store;
        store.Update(fAuftrag);
        Y_Error error;
        error.MitSammelModus();
        stored = SaveDataObjects(store, error);
        if (!stored) {
            fAuftrag->FillFertigungsAuftragKopie(&backup);
            YGetActiveErrorHandler()->ReportError(error);
        }
    }
    EndDataAccess();
    return stored ? CreateResultDataForOK() : CreateResultDataForFail();
}

// ---- print status ----

bool Y_Uc_DorvFAuftragBearbeiten::StoreDruckStatus(Y_DorvFertigungsAuftrag* fAuftrag,
                                                   const Y_AtDorvAuftragDruckStatus& neu, bool applyRules,
                                                   Y_Error& error)
{
    // Shared by resetting and setting the print status; fAuftrag must not be null, which both
    // callers check. The old status is read before the change because the event at the end depends
    // on the difference. Failures are added to error for the caller to head with its own key.
    const Y_AtDorvAuftragDruckStatus vorher = fAuftrag->GetDruckStatus();
    if (!StartDataAccess(fAuftrag->GetYid().Get(), LockKey, true, m_retry)) return false;
    Y_DorvFertigungsAuftrag backup;
    backup.FillFertigungsAuftragKopie(fAuftrag);
    fAuftrag->SetDruckStatus(neu);
    fAuftrag->SetDruckStatusDatum(Y_Date::GetCurrentDate());
    const Y_LStringW user = CurrentUserName();
    if (!user.IsEmpty()) fAuftrag->SetDruckStatusUser(user);
    // Only printing passes true: the rules may then move the order on according to its new print
    // status. A reset leaves that step out.
    if (applyRules) {
        const Y_FAuftragStatusControler_ByDruckStatus rules(fAuftrag->GetFAuftragArtKey().Get());
        rules.CheckFAuftragStatusChange(*fAuftrag, fAuftrag->GetDruckStatusKey().Get());
    }
    Y_DataStore store;
    store.Update(fAuftrag);
    Y_Error collected;
    collected.MitSammelModus();
    const bool stored = SaveDataObjects(store, collected);
    EndDataAccess();
    if (!stored) {
        // The order shows what is stored, not what failed to be.
        fAuftrag->FillFertigungsAuftragKopie(&backup);
        error.AddTailError(collected);
        return false;
    }
    // Raised only after the save, so the workflow hears of no status that is not stored. Its
    // result is not used: the stored status counts as success.
    TriggerDruckStatusWechselEvent(fAuftrag, vorher, nullptr);
    return true;
}

// Takes the order object itself and shows errors directly, whereas SetFAuftragGedruckt starts from
// a number and leaves errors in the caller's log.
bool Y_Uc_DorvFAuftragBearbeiten::ResetFAuftragDruckStatus(Y_DorvFertigungsAuftrag* fAuftrag)
{
    if (!fAuftrag) return false;
    Y_Error error;
    if (StoreDruckStatus(fAuftrag, Y_AtDorvAuftragDruckStatus::Ohne(), false, error)) return true;
    error.AddHeadErrKey(KeyResetDruckStatus, {fAuftrag->GetFAuftragNr()});
    YGetActiveErrorHandler()->ReportError(error);
    return false;
}

bool Y_Uc_DorvFAuftragBearbeiten::SetFAuftragGedruckt(const Y_LStringW& fAuftragNr, Y_ErrorLog& log)
{
    Y_DorvFertigungsAuftrag* fAuftrag = LoadFAuftragByNr(GetWorkSpace(), fAuftragNr);
    if (!fAuftrag) {
        log.AddError(KeySelFAuftragNotFound);
        return false;
    }
    Y_Error error;
    if (StoreDruckStatus(fAuftrag, Y_AtDorvAuftragDruckStatus::Gedruckt(), true, error)) return true;
    error.AddHeadErrKey(KeySetGedruckt, {fAuftragNr});
    log.AddError(error);
    return false;
}

// Chooses the workflow event from the new status, and only when it differs from the old one.
// Printing an order again that is already Gedruckt returns true without an event; going from
// Gedruckt to Ohne raises the reset event. A change to another status has no event and returns
// false.
bool Y_Uc_DorvFAuftragBearbeiten::TriggerDruckStatusWechselEvent(Y_DorvFertigungsAuftrag* fAuftrag,
                                                                 const Y_AtDorvAuftragDruckStatus& vorher,
                                                                 Y_WorkerThread* thread)
{
    if (!fAuftrag) return false;
    const Y_AtDorvAuftragDruckStatus jetzt = fAuftrag->GetDruckStatus();
    if (jetzt.Get() == vorher.Get()) return true;
    if (jetzt.IstOhne()) return TriggerWorkFlowEvent(fAuftrag, Y_AtYbsEvents::AVDruckReset(), thread);
    if (jetzt.IstGedruckt()) return TriggerWorkFlowEvent(fAuftrag, Y_AtYbsEvents::AVDruckOriginal(), thread);
    return false;
}
