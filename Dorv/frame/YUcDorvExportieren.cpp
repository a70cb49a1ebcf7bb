/*
 * Answers requests from sibling modules about production orders, their documents and positions,
 * and collects the ids to be exported. FillExchangeContainer picks a routine by service name; the
 * routine leases a local workspace, loads the records named in the request, lets a creator or a
 * query fill the reply item, and gives the workspace back on return. One idle workspace is kept
 * for the next lease and handed over under a mutex. The batch query about documents and orders
 * reads partly in such a lease and partly in the export workspace. The export selections and
 * object lists read in the export workspace; a selection run first empties the id sets and then
 * fills them order by order.
 */
#include "Dorv/frame/YUcDorvExportieren.h"

#include "Dorv/model/YAtDorvAuftragDruckStatus.h"
#include "Dorv/model/YAtDorvBelegStatus.h"
#include "Dorv/model/YAtFAuftragArt.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvSqlCommandFactory.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "Dorv/services/YDorvProduktionsInfoDatenErsteller.h"
#include "Dorv/services/YFertigungsAuftragsInfoDatenErsteller.h"
#include "Dorv/services/YFertigungsAuftragsPosListDatenErsteller.h"

namespace {

// The parameters are taken by value so that they can be moved into the error; a call with the key
// alone sends a message without parameters.
void Report(const Y_LStringW& key, std::vector<Y_LStringW> params = {})
{
    Y_Error error;
    error.AddTailErrKey(key, std::move(params));
    YGetActiveErrorHandler()->ReportError(error);
}

// A creator's failure: the key, with what the creator found as detail.
void ReportCreationFailure(const Y_DorvServiceDatenErstellerBasis& creator)
{
    Y_Error error;
    error.AddTailErrKey(Y_Uc_DorvExportieren::KeyCreationFailed);
    // A creator that failed without recording an error is reported with the key alone instead of
    // with an empty detail.
    if (!creator.GetError().IsEmpty()) error.AddTailDetailError(creator.GetError().ToText());
    YGetActiveErrorHandler()->ReportError(error);
}

}  // namespace

// The instance owns its export workspace, separate from the workspace passed in.
// InitLokalWorkSpace points it at the database of this use case.
Y_Uc_DorvExportieren::Y_Uc_DorvExportieren(IWorkSpace* workSpace)
    : Y_Uc_DorvBasis(workSpace), m_exportWorkSpace(std::make_unique<Y_WorkSpace>())
{
    InitLokalWorkSpace(*m_exportWorkSpace);
    // Called from a constructor, this runs the Init of this class even while an object of a
    // derived class is being built.
    Init();
}

// The copy takes over the selected ids but gets an export workspace of its own, so no loaded
// object is shared between the two instances. The ids in m_gesehenBelegIds have to travel with the
// document selection, since they say which sales documents it already covers. Init is not run
// again, and the spare workspace stays with the source.
Y_Uc_DorvExportieren::Y_Uc_DorvExportieren(const Y_Uc_DorvExportieren& other)
    : Y_Uc_DorvBasis(other),
      m_fAuftragExportSelection(other.m_fAuftragExportSelection),
      m_fBelegExportSelection(other.m_fBelegExportSelection),
      m_fPositionExportSelection(other.m_fPositionExportSelection),
      m_gesehenBelegIds(other.m_gesehenBelegIds),
      m_exportWorkSpace(std::make_unique<Y_WorkSpace>())
{
    InitLokalWorkSpace(*m_exportWorkSpace);
}

Y_Uc_DorvExportieren::~Y_Uc_DorvExportieren() { Destroy(); }

bool Y_Uc_DorvExportieren::Init()
{
    // The database's answer does not matter here: the root use case registers the tables as well.
    RegisterTables({Y_DorvFertigungsAuftrag::GetStaticDataContainerDef()});
    return true;
}

// Messages from other use cases change nothing here: the selections and the loaded objects stay as
// they are.
void Y_Uc_DorvExportieren::Update(Y_Uc_Basis* /*sender*/, const Y_UcMsg& /*message*/) {}

// Unlike the copy constructor, a clone shares only the workspace passed in and starts with empty
// selections.
std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvExportieren::Clone() const
{
    return std::make_unique<Y_Uc_DorvExportieren>(GetWorkSpace());
}

// Takes the spare workspace of the use case if there is one, otherwise creates a new one. The
// lease keeps a reference to the use case, which therefore has to outlive it.
Y_Uc_DorvExportieren::LokalWorkSpace::LokalWorkSpace(const Y_Uc_DorvExportieren& useCase) : m_useCase(useCase)
{
    {
        // The lock covers only the handover. Moving the pointer out leaves the slot empty, so when
        // two threads lease at once the first gets the spare and the second creates its own;
        // neither waits for the other's queries.
        const std::lock_guard<std::mutex> lock(useCase.m_spareMutex);
        m_workSpace = std::move(useCase.m_spareWorkSpace);
    }
    if (!m_workSpace) m_workSpace = std::make_unique<Y_WorkSpace>();
    // The host may have opened another database since the last call.
    useCase.InitLokalWorkSpace(*m_workSpace);
}

// Everything loaded through the lease ends here, so pointers to its records must not leave the
// routine that holds it.
Y_Uc_DorvExportieren::LokalWorkSpace::~LokalWorkSpace()
{
    // When the discard reports failure the workspace is not offered for reuse; it is destroyed
    // together with the lease.
    if (!m_workSpace->DiscardLoadedObjectsKeepingTables()) return;
    const std::lock_guard<std::mutex> lock(m_useCase.m_spareMutex);
    // Only one spare is kept. If a parallel lease has filled the slot first, this workspace stays
    // in the member and is destroyed after the body, when the lock is already released.
    if (!m_useCase.m_spareWorkSpace) m_useCase.m_spareWorkSpace = std::move(m_workSpace);
}

// ---- the services ----

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvExportieren::FillExchangeContainer(const Y_LStringW& service,
                                                                                 const Y_ExchangeItemClass& request,
                                                                                 Y_ExchangeContainerInfo* info)
{
    // Takes up the exceptions caught below; its content is appended to the KeyFillFailed message
    // when there is no reply.
    Y_Error collected;
    collected.MitSammelModus();
    bool remove = false;
    std::unique_ptr<Y_ExchangeItemClass> reply;
    try {
        // Read before the routine is chosen, so that the wish to discard the loaded objects is
        // still honoured when the routine fails or throws. A missing or null value means no.
        const Y_ExchangeValue* flag = request.GetItemValue("remove_obj_from_ws");
        if (flag && !flag->IsNull()) remove = flag->GetBoolValue();
        // The caller may pass no info; the routines then run with a null thread.
        IWorkerThread* thread = info ? info->GetThread() : nullptr;
        // Names are compared without regard to case. The first two services share one routine and
        // differ only in the requester they pass. A name that matches none leaves the reply null
        // and is reported below as a failure.
        if (service.CompareNoCase(ServiceFertigungsInfo2D) == 0)
            reply = GetFAuftragDataForService(request, thread, Y_AtDorvDataRequester::Hub2D());
        else if (service.CompareNoCase(ServiceFertigungsInfoNupa) == 0)
            reply = GetFAuftragDataForService(request, thread, Y_AtDorvDataRequester::Nupa());
        else if (service.CompareNoCase(ServicePosProzessInfo) == 0)
            reply = GetPosProzessInfo(request, thread);
        else if (service.CompareNoCase(ServiceBelegProzessInfo) == 0)
            reply = GetBelegProzessInfo(request, thread);
        else if (service.CompareNoCase(ServiceFertigungsPositionen) == 0)
            reply = GetFAuftragPositionenForService(request, thread);
        else if (service.CompareNoCase(ServiceFAuftraegeVorgang) == 0)
            reply = GetFAuftraegeForVorgang(request, thread);
    } catch (const Y_InfoException& e) {
        // No exception leaves this method: each handler records it and leaves the reply null,
        // which leads to the common failure message below.
        reply.reset();
        YRL_ReportInfoException(collected, e, __FILE__, __LINE__);
    } catch (const std::exception& e) {
        reply.reset();
        YRL_ReportUncaughtException(collected, e.what(), __FILE__, __LINE__);
    } catch (...) {
        reply.reset();
        YRL_ReportUncaughtException(collected, "...", __FILE__, __LINE__);
    }
    // Null stands for an unknown service, a routine that gave up, or an exception. A reply built
    // by CreateResultDataForFail is not null, so it goes to the caller as an ordinary answer and
    // KeyFillFailed is not reported.
    if (!reply) {
        Y_Error error;
        error.AddTailErrKey(KeyFillFailed, {service});
        error.AddTailError(collected);
        YGetActiveErrorHandler()->ReportError(error);
    }
    // Only what this use case loaded goes; the routines' own workspaces are gone already.
    if (remove && m_exportWorkSpace) m_exportWorkSpace->DiscardLoadedObjects();
    return reply;
}

// The order returned lives in the given workspace, so the caller has to keep its lease while using
// it. Null means that the reason has been reported already: KeyMissingValue when the request has
// no number, otherwise the caller's own key with the number.
Y_DorvFertigungsAuftrag* Y_Uc_DorvExportieren::LoadRequestedFAuftrag(const Y_ExchangeItemClass& request,
                                                                     Y_WorkSpace& local, const char* keyNotFound) const
{
    const Y_ExchangeValue* nummer = request.GetItemValue("fertigungsnummer");
    if (!nummer || nummer->IsNull()) {
        Report(KeyMissingValue, {"fertigungsnummer"});
        return nullptr;
    }
    const Y_LStringW fAuftragNr = nummer->GetStringValue();
    const Y_DorvFertigungsAuftrag prototype(fAuftragNr);
    // A cast of null gives null, so an order that does not exist and a record of another type both
    // end in the not-found message.
    auto* fAuftrag = dynamic_cast<Y_DorvFertigungsAuftrag*>(local.FindAndReload(&prototype));
    if (!fAuftrag) Report(keyNotFound, {fAuftragNr});
    return fAuftrag;
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvExportieren::GetFAuftragDataForService(
    const Y_ExchangeItemClass& request, IWorkerThread* thread, const Y_AtDorvDataRequester& requester)
{
    // Declared before the reply and the creator, so it is destroyed after them and the order stays
    // loaded for as long as the creator may refer to it.
    LokalWorkSpace lease(*this);
    Y_WorkSpace& local = lease.Get();
    const Y_DorvFertigungsAuftrag* fAuftrag = LoadRequestedFAuftrag(request, local, KeyInfoNotFound);
    if (!fAuftrag) return nullptr;
    // The requester affects the result only through this option; any requester other than Nupa
    // passes 0.
    const int options = requester.IstNupa() ? static_cast<int>(Y_DorvServiceDatenErstellerBasis::OptionNupaRequester) : 0;
    auto reply = std::make_unique<Y_ExchangeItemClass>(Y_DorvServiceDatenErstellerBasis::TargetName);
    // The creator writes through a plain pointer and the reply stays owned here. If creation
    // fails, the partly filled item is dropped with the return of null.
    Y_FertigungsAuftragsInfoDatenErsteller creator(options, reply.get(), thread);
    if (!creator.CreateServiceData(fAuftrag)) {
        ReportCreationFailure(creator);
        return nullptr;
    }
    return reply;
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvExportieren::GetFAuftragPositionenForService(
    const Y_ExchangeItemClass& request, IWorkerThread* thread)
{
    const Y_ExchangeValue* byFPlanung = request.GetItemValueNotNull("byfplanung");
    // A request without this value counts as false.
    const bool followRows = byFPlanung && byFPlanung->GetBoolValue();
    LokalWorkSpace lease(*this);
    Y_WorkSpace& local = lease.Get();
    const Y_DorvFertigungsAuftrag* fAuftrag = LoadRequestedFAuftrag(request, local, KeyPositionenNotFound);
    if (!fAuftrag) return nullptr;
    auto reply = std::make_unique<Y_ExchangeItemClass>(Y_DorvServiceDatenErstellerBasis::TargetName);
    Y_FertigungsAuftragsPosListDatenErsteller creator(reply.get(), thread);
    // Has to be set before CreateServiceData, the call that does the work.
    creator.SetByFPlanung(followRows);
    if (!creator.CreateServiceData(fAuftrag)) {
        ReportCreationFailure(creator);
        return nullptr;
    }
    return reply;
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvExportieren::GetPosProzessInfo(const Y_ExchangeItemClass& request,
                                                                             IWorkerThread* thread)
{
    Y_Yid_Array ids;
    // Without readable ids there is no reply at all, and FillExchangeContainer reports the
    // failure.
    if (!ids.FromExchangeItem(&request)) return nullptr;
    LokalWorkSpace lease(*this);
    Y_WorkSpace& local = lease.Get();
    // Holds plain pointers to records of the leased workspace; they are valid only until this
    // routine returns.
    Y_FertigungsPositionsListe positionen;
    for (const Y_ID& id : ids) {
        // The sales-document module names its positions by its own ids.
        Y_DorvFertigungsPosition prototype(&local);
        prototype.SetLovPosId(id);
        const auto* position = dynamic_cast<const Y_DorvFertigungsPosition*>(local.Find(&prototype));
        // All or nothing: with the ids 5, 7 and 9 and no position for 7, the message names 7, 9 is
        // not looked up, and the whole request gets the fail reply.
        if (!position) {
            Report(KeyPositionNull, {id.ToString()});
            return CreateResultDataForFail();
        }
        positionen.push_back(position);
    }
    Y_YpmPosProzessInfoMap infos;
    // The creator reads the counts and orders in the same fresh workspace as the positions.
    Y_DorvProduktionsInfoDatenErsteller creator(&local, thread);
    const bool result = creator.CreatePosProzessInfo(positionen, infos);
    // A creator that fails does not suppress the reply: its error is reported, and the caller
    // still gets the infos gathered so far with "return" set to false.
    if (!result && !creator.GetError().IsEmpty()) YGetActiveErrorHandler()->ReportError(creator.GetError());
    return CreateResultDataForProzessInfo(infos, result);
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvExportieren::GetBelegProzessInfo(const Y_ExchangeItemClass& request,
                                                                               IWorkerThread* thread)
{
    if (!Y_YAFModulHelper::CheckXKeyPresence(&request, "belegid")) return nullptr;
    const Y_ExchangeValue* value = request.GetItemValue("belegid");
    // A missing value becomes an empty id, and the lookup below then decides.
    const Y_ID belegId = value ? value->GetYidValue() : Y_ID();
    LokalWorkSpace lease(*this);
    Y_WorkSpace& local = lease.Get();
    // With true as second argument the id is taken as that of the sales document, not as the
    // production document's own id; GetFBelegByBelegID searches the same way.
    const Y_DorvFertigungsBeleg prototype(belegId, true);
    const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(local.Find(&prototype));
    if (!beleg) {
        Report(KeyBelegNull, {belegId.ToString()});
        return CreateResultDataForFail();
    }
    Y_YpmPosProzessInfo info(false);
    Y_DorvProduktionsInfoDatenErsteller creator(&local, thread);
    // As in GetPosProzessInfo, a failure here still yields a reply, with the flag false.
    const bool result = creator.CreateBelegProzessInfo(beleg, info);
    if (!result && !creator.GetError().IsEmpty()) YGetActiveErrorHandler()->ReportError(creator.GetError());
    return CreateResultDataForProzessInfo(info, result);
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvExportieren::GetFAuftraegeForVorgang(const Y_ExchangeItemClass& request,
                                                                                   IWorkerThread* /*thread*/)
{
    if (!Y_YAFModulHelper::CheckXKeyPresence(&request, "key")) return nullptr;
    const Y_ExchangeValue* key = request.GetItemValue("key");
    const Y_LStringW vorgangNr = key ? key->GetStringValue() : Y_LStringW();
    Y_WaitIndicator wait(0);
    LokalWorkSpace lease(*this);
    Y_WorkSpace& local = lease.Get();
    Y_VeltoObjInfoListe infos;
    // The process number from the request is bound to the statement, never part of its text.
    // No process has an empty number: a null or empty key names none (rather than every document
    // stored without one).
    const Y_SqlQuery sql =
        vorgangNr.IsEmpty() ? Y_SqlQuery() : Y_DorvSqlCommandFactory(&local).GetFAuftraegeForVorgang(vorgangNr);
    if (!sql.IsEmpty()) {
        const std::unique_ptr<Y_DynamicDataObjectSequence> rows = local.DynamicSQLFind(sql, 10);
        Y_Yid_Set seen;
        const Y_LStringW typ = Y_AtFAuftragArt::AVFertigung().GetT();
        // A query that could not be run gives null rows, which the loop condition treats like an
        // empty result.
        for (int i = 0; rows && i < rows->GetAnzahl(); ++i) {
            const Y_DynamicDataObject* row = rows->GetElement(i);
            X_Int64 id;
            X_String nummer;
            row->GetInt64(Y_DorvFertigungsPosition::GetColNameFAuftragID(), id);
            row->GetString(Y_DorvFertigungsPosition::GetColNameFAuftragNR(), nummer);
            const Y_ID fAuftragId = id.IsNull() ? Y_ID() : Y_ID(id.Get());
            // Several rows can name the same order, yet each order is listed once: ids 4, 4, 9
            // give two entries. Rows without an id all map to the empty id and so give at most one
            // entry.
            if (!seen.Add(fAuftragId)) continue;
            Y_VeltoObjInfo info;
            info.SetObjId(fAuftragId);
            info.SetNr(nummer.IsNull() ? Y_LStringW() : nummer.Get());
            info.SetTyp(typ);
            infos.Add(info);
        }
    }
    // The reply is built even when nothing was found, so an unknown or empty process number is
    // answered with an empty "objinfos" sequence and not with a failure.
    auto reply = std::make_unique<Y_ExchangeItemClass>(Y_DorvServiceDatenErstellerBasis::TargetName);
    infos.ToExchangeItem(reply->AddSequence("objinfos"));
    return reply;
}

// ---- the batch query of the process-management module ----

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvExportieren::GetBelegStapelInfoForTamv(const Y_ExchangeItemClass& request,
                                                                                     Y_ExchangeContainerInfo* /*info*/)
{
    auto belegListe = std::make_unique<Y_ExchangeItemSequence>("belegliste");
    // A missing value and a null value both read as empty text; IsFBelegVerfuegbar then turns down
    // an empty number or kind.
    auto text = [](const Y_ExchangeItemClass& item, const char* name) {
        const Y_ExchangeValue* value = item.GetItemValue(name);
        return value && !value->IsNull() ? value->GetStringValue() : Y_LStringW();
    };
    if (const Y_ExchangeItem* item = request.GetItem("belegliste")) {
        const Y_ExchangeItemSequence* belege = item->GetExchangeItemSequence();
        for (int i = 0; belege && i < belege->GetCount(); ++i) {
            const Y_ExchangeItem* child = belege->GetItemByIdx(i);
            const Y_ExchangeItemClass* beleg = child ? child->GetExchangeItemClass() : nullptr;
            // One entry that is not a class item ends the whole query; the answers already
            // gathered for earlier documents are dropped.
            if (!beleg) {
                YGetActiveErrorHandler()->ReportText(TextStapelBelegInvalid);
                return nullptr;
            }
            const Y_LStringW belegNr = text(*beleg, "belegnr");
            const Y_LStringW belegArt = text(*beleg, "belegart");
            // The start value has two meanings, told apart by the result of IsFBelegVerfuegbar.
            // False: no such document, and the code stays NichtVorhanden. True with the code
            // unchanged: the document exists but is not available as a whole, so its positions
            // decide between TeilweiseVerfuegbar and NichtVerfuegbar.
            int code = NichtVorhanden;
            if (IsFBelegVerfuegbar(belegNr, belegArt, code) && code == NichtVorhanden)
                code = HasFPositionenVerfuegbar(belegNr, belegArt, false) ? TeilweiseVerfuegbar : NichtVerfuegbar;
            // Number and code travel in one text, so document 4711 is answered as "4711|" followed
            // by the numeric code.
            belegListe->AddItem(std::make_unique<Y_ExchangeValue>("belegnr", belegNr + "|" + Y_LStringW::FromInt(code)));
        }
    }

    int found = 0;
    bool unprinted = false;
    if (const Y_ExchangeItem* item = request.GetItem("fauftragliste")) {
        const Y_ExchangeItemSequence* auftraege = item->GetExchangeItemSequence();
        IWorkSpace* ws = GetExportWorkSpace();
        for (int i = 0; auftraege && ws && i < auftraege->GetCount(); ++i) {
            const Y_ExchangeValue* nummer = auftraege->GetItemValueByIdx(i);
            if (!nummer || nummer->IsNull()) continue;
            const Y_DorvFertigungsAuftrag prototype(nummer->GetStringValue());
            // Read anew: another workstation may have printed the order since it was loaded.
            const auto* fAuftrag = dynamic_cast<const Y_DorvFertigungsAuftrag*>(ws->FindAndReload(&prototype));
            // Numbers without an order are passed over and do not count as found.
            if (!fAuftrag) continue;
            ++found;
            if (fAuftrag->GetDruckStatus().IstOhne()) unprinted = true;
        }
    }

    auto reply = std::make_unique<Y_ExchangeItemClass>(Y_DorvServiceDatenErstellerBasis::TargetName);
    reply->AddItem(std::move(belegListe));
    // False only when at least one order was found and none of those found is still without a
    // print. Three found with one unprinted give true, two found and both printed give false, and
    // none found gives true.
    reply->AddBoolValue("fauftrag_druckbar", !(found > 0 && !unprinted));
    return reply;
}

// The result says whether the document exists, not whether it is available. The code is written
// only for an available document; otherwise the caller's value stays, so it has to be set
// beforehand.
bool Y_Uc_DorvExportieren::IsFBelegVerfuegbar(const Y_LStringW& belegNr, const Y_LStringW& belegArt, int& code)
{
    // A kind that names no document kind would drop out of the lookup and find the number under
    // any kind.
    if (belegNr.IsEmpty() || Y_AtVKBelegArt::EnumValueToDBKey(X_String(belegArt)).IsNull()) return false;
    Y_WaitIndicator wait(0);
    LokalWorkSpace lease(*this);
    Y_WorkSpace& local = lease.Get();
    const Y_DorvFertigungsBeleg prototype(belegNr, belegArt);
    const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(local.Find(&prototype));
    if (!beleg) return false;
    if (beleg->GetFBelegStatus().IstVerfuegbar()) code = Verfuegbar;
    return true;
}

// No workspace, no statement and no rows all count as false, so the caller cannot tell a query
// that was not run from one that counted nothing.
bool Y_Uc_DorvExportieren::HasFPositionenVerfuegbar(const Y_LStringW& nummer, const Y_LStringW& belegArt,
                                                    bool byUrAuftrag)
{
    IWorkSpace* ws = GetExportWorkSpace();
    if (!ws) return false;
    const Y_DorvSqlCommandFactory factory(ws);
    // When asked by byUrAuftrag the number alone selects the positions and belegArt is ignored.
    const Y_SqlQuery sql = byUrAuftrag ? factory.GetVerfuegbarForUrAuftrag(nummer) : factory.GetVerfuegbarForBeleg(nummer, belegArt);
    if (sql.IsEmpty()) return false;
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows = ws->DynamicSQLFind(sql, 10);
    if (!rows || rows->GetEstimatedAnzahl() == 0 || rows->GetAnzahl() < 1) return false;
    const Y_DynamicDataObject* row = rows->GetElement(0);
    if (!row || row->GetValues().GetCount() == 0) return false;
    X_Int64 stueck;
    // The answer is in the count column of the first row: a count of 0 gives false, 1 or more
    // gives true.
    return row->GetInt64(Y_DorvSqlCommandFactory::GetCountAlias(), stueck) && stueck.Get() > 0;
}

// ---- export selections and object lists ----

Y_DorvFertigungsAuftrag* Y_Uc_DorvExportieren::GetFAuftragByID(const Y_ID& id)
{
    // A missing workspace and a missing order both give null, so CreateFAuftragExportSelection
    // reports either as KeyFAuftragNull.
    IWorkSpace* ws = GetExportWorkSpace();
    if (!ws) return nullptr;
    const Y_DorvFertigungsAuftrag prototype(id);
    return dynamic_cast<Y_DorvFertigungsAuftrag*>(ws->FindAndReload(&prototype));
}

Y_DorvFertigungsBeleg* Y_Uc_DorvExportieren::GetFBelegByBelegID(const Y_ID& belegId)
{
    // Reports nothing itself; a null result makes the selection leave the document out.
    IWorkSpace* ws = GetExportWorkSpace();
    if (!ws) return nullptr;
    const Y_DorvFertigungsBeleg prototype(belegId, true);
    return dynamic_cast<Y_DorvFertigungsBeleg*>(ws->FindAndReload(&prototype));
}

bool Y_Uc_DorvExportieren::CreateFAuftragExportSelection(const Y_Yid_Array& fAuftragIds)
{
    // All four sets are emptied together and before the check for an empty list, so a rejected
    // call leaves no old selection behind. If m_gesehenBelegIds kept its ids, documents seen in an
    // earlier run would be skipped and be absent from the new selection.
    m_fAuftragExportSelection.RemoveAll();
    m_fBelegExportSelection.RemoveAll();
    m_fPositionExportSelection.RemoveAll();
    m_gesehenBelegIds.RemoveAll();
    if (fAuftragIds.IsEmpty()) {
        Report(KeyNoneSelected);
        return false;
    }
    for (const Y_ID& id : fAuftragIds) {
        const Y_DorvFertigungsAuftrag* fAuftrag = GetFAuftragByID(id);
        // The first order that cannot be loaded stops the run. The ids added for the orders before
        // it remain in the sets, so the selections are complete only when the result is true.
        if (!fAuftrag) {
            Report(KeyFAuftragNull);
            return false;
        }
        m_fAuftragExportSelection.Add(fAuftrag->GetYid().Get());
        if (!AddBelegeUndPositionenToExportSelection(fAuftrag->GetYid().Get())) return false;
    }
    return true;
}

bool Y_Uc_DorvExportieren::AddBelegeUndPositionenToExportSelection(const Y_ID& fAuftragId)
{
    Y_WaitIndicator wait(0);
    IWorkSpace* ws = GetExportWorkSpace();
    if (!ws) return false;
    Y_DorvFertigungsPosition prototype(ws);
    // The order id is the one search value set here; it limits the search to the positions of this
    // order.
    prototype.SetFAuftragId(fAuftragId);
    prototype.SetSortByFAuftragRang(true);
    const std::unique_ptr<IStorableSequenz> found = ws->MultiFind(&prototype, Y_DorvFertigungsPosition::GetStdFetchSize(), false);
    const auto* liste = dynamic_cast<const Y_DorvFertigungsPositionListe*>(found.get());
    // Only a missing or wrongly typed list is a failure. An order without positions gives an empty
    // list and succeeds.
    if (!liste) return false;
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        const Y_DorvFertigungsPosition* position = liste->GetElement(i);
        if (!position) continue;
        m_fPositionExportSelection.Add(position->GetYid().Get());
        // The document selection holds the production documents' own ids; which sales documents
        // were looked up already is kept apart.
        if (position->GetBelegId().IsNull() || !m_gesehenBelegIds.Add(position->GetBelegId().Get())) continue;
        // Positions with the sales documents 12, 12 and 15 cause two lookups, also when they are
        // spread over several orders of one run. A document that is not found is left out without
        // a message and not looked up again, because its id is already marked.
        if (const Y_DorvFertigungsBeleg* beleg = GetFBelegByBelegID(position->GetBelegId().Get()))
            m_fBelegExportSelection.Add(beleg->GetYid().Get());
    }
    return true;
}

// Shared body of the CreateObjectListe overloads. No field of the prototype is set here, so this
// method adds no search condition of its own.
template <class Liste, class Record>
bool Y_Uc_DorvExportieren::CreateListeOf(std::unique_ptr<Liste>& liste, int fetchSize)
{
    // Emptied first, so that after a failure the caller holds null and not the list of an earlier
    // call.
    liste.reset();
    IWorkSpace* ws = GetExportWorkSpace();
    if (!ws) return false;
    Y_WaitIndicator wait(0);
    const Record prototype(ws);
    std::unique_ptr<IStorableSequenz> found = ws->MultiFind(&prototype, fetchSize, false);
    // The cast comes before the release: a result of another type stays owned by found and is
    // deleted there, while a matching one changes owner and is deleted only once.
    if (auto* typed = dynamic_cast<Liste*>(found.get())) {
        found.release();
        liste.reset(typed);
    }
    return liste != nullptr;
}

// The overloads pair a list type with its record type and that record's fetch size. A wrong pair
// would show only at run time, as a failed cast in CreateListeOf.
bool Y_Uc_DorvExportieren::CreateObjectListe(std::unique_ptr<Y_DorvFertigungsAuftragListe>& liste)
{
    return CreateListeOf<Y_DorvFertigungsAuftragListe, Y_DorvFertigungsAuftrag>(liste,
                                                                                Y_DorvFertigungsAuftrag::GetStdFetchSize());
}

bool Y_Uc_DorvExportieren::CreateObjectListe(std::unique_ptr<Y_DorvFertigungsBelegListe>& liste)
{
    return CreateListeOf<Y_DorvFertigungsBelegListe, Y_DorvFertigungsBeleg>(liste, Y_DorvFertigungsBeleg::GetStdFetchSize());
}

bool Y_Uc_DorvExportieren::CreateObjectListe(std::unique_ptr<Y_DorvFertigungsPositionListe>& liste)
{
    return CreateListeOf<Y_DorvFertigungsPositionListe, Y_DorvFertigungsPosition>(
        liste, Y_DorvFertigungsPosition::GetStdFetchSize());
}

bool Y_Uc_DorvExportieren::CreateFAuftragExportSelection()
{
    auto* auswahl = FindUseCase<Y_Uc_DorvFAuftragAuswaehlen>();
    // When the selecting use case is not registered the method returns false without a message,
    // and the present selections stay untouched.
    if (!auswahl) return false;
    Y_Yid_Array ids;
    auswahl->GetSelectedFAuftragID(ids);
    // An empty choice is passed on as well; the overload then clears the selections and reports
    // KeyNoneSelected.
    return CreateFAuftragExportSelection(ids);
}
