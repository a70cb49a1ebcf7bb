/*
 * Gives the component's use cases their common services: locking, saving, loading records,
 * triggering workflow events, calling sibling modules and building replies. An operation usually
 * takes its locks with StartDataAccess, changes and saves its objects, and gives the locks back
 * with EndDataAccess; m_lockList carries them in between, and the destructor releases what is
 * left. Loaders search the workspace with a prototype that holds just the key. Calls to siblings
 * wrap their request in one envelope and turn a failed call into a reported error. The save lock
 * of orders is separate from m_lockList and is tracked by a flag the caller keeps.
 */
#include "Dorv/frame/YUcDorvBasis.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "Dorv/frame/IDorvModulAktivierung.h"
#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/frame/YDorvWorkFlowManager.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvSqlCommandFactory.h"

namespace {

// Must equal the name under which the root registers the settings use case. It is reached by name
// and interface, so this base does not depend on the settings class.
constexpr const char* kEinstellungenUseCase = "Y_Uc_DorvEinstellungen";

// Every request and reply travels in this envelope.
std::unique_ptr<Y_ExchangeItemClass> NewServiceData() { return std::make_unique<Y_ExchangeItemClass>("service_data"); }

// The process-info reply: what the info (or map) writes of itself, then the return data.
template <class Infos>
std::unique_ptr<Y_ExchangeItemClass> ProzessInfoReply(const Infos& infos, bool returnValue)
{
    auto reply = NewServiceData();
    auto data = std::make_unique<Y_ExchangeItemClass>("process_data");
    // Both the single info and the map offer ToExchangeItem, which is why one template serves both
    // replies. The item is filled before it is moved into the reply, since the local pointer is
    // empty afterwards.
    infos.ToExchangeItem(data.get());
    reply->AddItem(std::move(data));
    Y_YCSModulHelper::AppendResultDataForReturn(*reply, returnValue);
    return reply;
}

// A pause spread per thread: std::rand shares one state between threads and is not safe to call
// from several at once.
int RandomPauseSpread()
{
    // Each thread seeds its own generator once, on its first call. Both bounds are inclusive, so a
    // spread of 100 would give 0 to 99.
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, Y_Uc_DorvBasis::RetryPauseSpreadMs - 1)(generator);
}

// Null when the settings use case is not registered or does not implement the interface; both
// callers handle that.
IDorvModulAktivierung* FindModulAktivierung()
{
    return dynamic_cast<IDorvModulAktivierung*>(YGetUcServer()->GetUseCase(kEinstellungenUseCase));
}

}  // namespace

Y_Uc_DorvBasis::Y_Uc_DorvBasis(IWorkSpace* workSpace) : Y_Uc_Basis(workSpace), m_modulKey("Dorv") {}

// Locks belong to the one operation of the instance that took them: a copy starts without any, so
// that neither of the two releases what the other still relies on.
Y_Uc_DorvBasis::Y_Uc_DorvBasis(const Y_Uc_DorvBasis& other)
    : Y_Uc_Basis(other), m_modulKey(other.m_modulKey), m_notifyEnabled(other.m_notifyEnabled)
{
}

// The target's own locks stay untouched: it still holds them and still has to release them.
Y_Uc_DorvBasis& Y_Uc_DorvBasis::operator=(const Y_Uc_DorvBasis& other)
{
    if (this == &other) return *this;
    Y_Uc_Basis::operator=(other);
    m_modulKey = other.m_modulKey;
    m_notifyEnabled = other.m_notifyEnabled;
    return *this;
}

Y_Uc_DorvBasis::~Y_Uc_DorvBasis()
{
    // Locks outlive the process in the lock table: a use case that goes away must not leave its own.
    if (!m_lockList.IsEmpty()) EndDataAccess();
}

// ---- locks ----

bool Y_Uc_DorvBasis::StartDataAccess(const Y_ID& id, const Y_LStringW& resourceKey, bool exclusive,
                                     const At_Retry& retry)
{
    Y_Yid_Array ids;
    ids.Add(id);
    return StartDataAccess(ids, resourceKey, exclusive, retry);
}

namespace {

Y_LockList LocksOf(const Y_Yid_Array& ids, const Y_LStringW& resourceKey, bool exclusive)
{
    Y_LockList locks;
    // One lock per id in the given order; an id listed twice gives two locks, and no ids give an
    // empty list.
    for (int i = 0; i < ids.GetSize(); ++i) locks.AddTail(YGetLockFactory()->CreateLock(ids.GetAt(i), resourceKey, exclusive));
    return locks;
}

}  // namespace

bool Y_Uc_DorvBasis::StartDataAccess(const Y_Yid_Array& ids, const Y_LStringW& resourceKey, bool exclusive,
                                     const At_Retry& retry)
{
    // A second start supersedes the first: its locks are given back once the new ones are held, so
    // that an object in both lists is never free in between (locks count their holds).
    Y_LockList previous = std::move(m_lockList);
    m_lockList = LocksOf(ids, resourceKey, exclusive);
    // The resource key serves twice: it is part of each lock and also names the locked kind of
    // object in messages.
    const Y_LStringW lockText = YGetResource()->GetText(resourceKey);
    const bool held = ApplyLockList(m_lockList, lockText, retry);
    // After a refusal the instance must not list locks it does not hold, or EndDataAccess would
    // release them.
    if (!held) m_lockList.RemoveAll();
    // Holding A and B and then starting on B and C gives B two holds for a moment; this release
    // takes one away and B stays locked. It also runs after a refusal, so a false return means the
    // instance holds nothing, not even its earlier locks.
    if (!previous.IsEmpty()) YGetLockCtrl()->ReleaseLockList(previous);
    return held;
}

void Y_Uc_DorvBasis::ReadDataAccessAhead(const Y_Yid_Array& ids, const Y_LStringW& resourceKey, bool exclusive)
{
    // Builds the same locks StartDataAccess would build for these arguments, but takes none and
    // leaves m_lockList alone.
    YGetLockCtrl()->ReadLockListAhead(LocksOf(ids, resourceKey, exclusive));
}

// Tries the whole list until it is held or there is a reason to give up. An open transaction
// allows a single try; otherwise a refusal without a holder ends the loop, and only a refusal with
// a holder is treated as retry demands. On every failure the list comes back empty.
bool Y_Uc_DorvBasis::ApplyLockList(Y_LockList& locks, const Y_LStringW& lockText, const At_Retry& retry) const
{
    if (GetWorkSpace() && GetWorkSpace()->IsInTransaction()) {
        if (YGetLockCtrl()->ApplyLockList(locks)) return true;
        // The open transaction holds every other workstation's writes, the holder's release of the
        // lock included: waiting or asking cannot help while it lasts. The refusal goes to whoever
        // gathers the transaction's errors.
        Y_Error refusal;
        refusal.AddTailErrKey(KeyObjectLocked, {lockText, LockOwnerText(locks)});
        YGetActiveErrorHandler()->ReportError(refusal);
        locks.RemoveAll();
        return false;
    }
    int attempts = 0;
    for (;;) {
        if (YGetLockCtrl()->ApplyLockList(locks)) return true;
        if (LockOwnerText(locks).IsEmpty()) {
            // Nobody holds the lock: it could not be taken at all (the lock table cannot be
            // written). Waiting does not help, and a question would name no holder.
            Y_Error failure = YGetLockCtrl()->GetLastError();
            failure.AddHeadErrKey(KeyLockFailed, {lockText});
            YGetActiveErrorHandler()->ReportError(failure);
            break;
        }
        if (retry == RetryReport) {
            ReportLockingFailure(locks, lockText);
            break;
        }
        if (retry == RetrySilent) {
            // The first try is not counted. With a limit of 3 there would be four tries and three
            // pauses: attempts reaches 3 before the last try, and its refusal ends the loop.
            if (attempts >= SilentRetries) break;
            ++attempts;
            // The random part keeps workstations that were refused at the same moment from all
            // trying again at the same moment.
            PauseBeforeRetry(RetryPauseMinMs + RandomPauseSpread());
            continue;
        }
        // No limit applies here: the question returns after each refusal until the lock is free or
        // the person cancels.
        if (!AskUserForRetryDataAccess(locks, lockText)) break;
    }
    // Reached only by giving up; success returns from inside the loop.
    locks.RemoveAll();
    return false;
}

void Y_Uc_DorvBasis::PauseBeforeRetry(int milliseconds) const
{
    // Blocks the calling thread for the whole time.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Y_LStringW Y_Uc_DorvBasis::LockOwnerText(const Y_LockList& locks) const
{
    // The holder the refusal named; read again, the lock may be free by now. Without one, the holder
    // of the first lock that somebody holds: in a refused list of several, the first may be free.
    Y_LStringW owner = Y_LockCtrl::RefusalOwner(YGetLockCtrl()->GetLastError());
    // Runs only while no owner is known and stops at the first lock that has one. An empty result
    // means that nobody holds any of the locks, which ApplyLockList relies on.
    for (int i = 0; i < locks.GetCount() && owner.IsEmpty(); ++i) owner = YGetLockCtrl()->GetLockOwner(*locks.GetAt(i));
    if (const Y_User* user = YGetSettings()->GetUserManager()->GetUserByOwnerText(owner)) {
        // The name is added to the owner text, not put in its place: owner "PC7" with user name
        // "Planner" gives "PC7(Planner)". An owner without a known user stays as it is.
        if (!user->GetName().IsEmpty()) owner = owner + "(" + user->GetName() + ")";
    }
    return owner;
}

Y_LStringW Y_Uc_DorvBasis::LockMessage(const Y_LockList& locks, const Y_LStringW& lockText) const
{
    return YGetResource()->GetText(KeyObjectLocked, {lockText, LockOwnerText(locks)});
}

bool Y_Uc_DorvBasis::AskUserForRetryDataAccess(const Y_LockList& locks, const Y_LStringW& lockText) const
{
    Y_MessageBox box(LockMessage(locks, lockText), YGetResource()->GetText(KeyLockCaption), Y_MessageBox::IconWarning,
                     Y_MessageBox::ButtonsRetryCancel);
    // Any answer other than retry counts as giving up.
    return box.RunModal() == Y_MessageBox::AnswerRetry;
}

bool Y_Uc_DorvBasis::ReportLockingFailure(const Y_LockList& locks, const Y_LStringW& lockText) const
{
    Y_MessageBox box(LockMessage(locks, lockText), YGetResource()->GetText(KeyLockCaption), Y_MessageBox::IconWarning,
                     Y_MessageBox::ButtonsOk);
    box.RunModal();
    return true;
}

bool Y_Uc_DorvBasis::EndDataAccess()
{
    // Released before the list is cleared, since the list says what to release. Once it is empty,
    // the destructor has nothing left to do.
    YGetLockCtrl()->ReleaseLockList(m_lockList);
    m_lockList.RemoveAll();
    return true;
}

// ---- saving ----

bool Y_Uc_DorvBasis::SaveDataObjects(Y_DataStore& store, Y_Error& error)
{
    return SaveDataObjects(GetWorkSpace(), store, error);
}

// Ends only a transaction it began itself. True therefore means committed when it opened one, but
// merely stored when it joined the caller's.
bool Y_Uc_DorvBasis::SaveDataObjects(IWorkSpace* workSpace, Y_DataStore& store, Y_Error& error)
{
    // Returns before the error handler is set, so error stays untouched without a workspace.
    if (!workSpace) return false;
    Y_ErrorHandlerCookie cookie(error);
    // Inside a transaction the caller opened the store joins it: the caller commits or rolls back
    // everything together (the store itself is undone at once when it fails).
    if (workSpace->IsInTransaction()) return workSpace->Store(store);
    // The locks of StartDataAccess are held apart from the transaction.
    if (!workSpace->BeginTransaction(Y_LockList())) return false;
    if (!workSpace->Store(store)) {
        // A failed store must not leave the transaction open: later saves would take it for a
        // caller's transaction and never commit.
        workSpace->RollbackTransaction();
        return false;
    }
    // A commit that fails is rolled back by the workspace: no transaction stays open.
    return workSpace->CommitTransaction();
}

void Y_Uc_DorvBasis::DiscardChanges(Y_DataStore& store) const
{
    IWorkSpace* workSpace = GetWorkSpace();
    if (!workSpace) return;
    for (int i = 0; i < store.GetCount(); ++i) {
        // Demanded by ReloadObject; whether the record really differed does not matter here.
        bool changed = false;
        const Y_DataStore::Entry& entry = store.GetAt(i);
        // A record that was to be inserted has nothing stored to go back to; its owner drops it.
        if (entry.op == Y_DataStore::Op::Insert || !entry.object) continue;
        // Reloads the object in place, so pointers to it that others hold remain valid and show
        // the stored state again.
        workSpace->ReloadObject(entry.object, changed);
    }
}

// Points a second workspace at the same database under the same identifier. Loaded objects are not
// carried over, and without an own workspace the given one stays as it was.
void Y_Uc_DorvBasis::InitLokalWorkSpace(Y_WorkSpace& workSpace) const
{
    IWorkSpace* own = GetWorkSpace();
    if (!own) return;
    workSpace.SetDataBase(own->GetDataBase());
    workSpace.SetIdentifier(own->GetIdentifier());
}

// Registers orders and positions only; the root use case registers its full list of tables through
// the same helper.
bool Y_Uc_DorvBasis::InitDataBase()
{
    return RegisterTables({Y_DorvFertigungsAuftrag::GetStaticDataContainerDef(),
                           Y_DorvFertigungsPosition::GetStaticDataContainerDef()});
}

bool Y_Uc_DorvBasis::RegisterTables(const std::vector<const Y_DataContainerDef*>& definitions)
{
    IWorkSpace* workSpace = GetWorkSpace();
    if (!workSpace || !workSpace->GetDataBase()) return false;
    // Each registration asks for the database anew and stands on its own: one table that cannot be
    // made does not keep the others from being registered.
    for (const Y_DataContainerDef* def : definitions) {
        if (IDataBase* db = workSpace->GetDataBase()) db->RegisterDataContainerDef(def);
    }
    // True says that a database was there to register with, not that each table was accepted.
    return true;
}

// ---- loaders ----

namespace {

IStorable* Lookup(IWorkSpace* workSpace, const IStorable& prototype, bool lookup)
{
    if (!workSpace) return nullptr;
    // With lookup set, an object found by Find is enough; without it the record is also reloaded,
    // for callers that need the stored state. The prototype is used only during the call.
    return lookup ? workSpace->Find(&prototype) : workSpace->FindAndReload(&prototype);
}

}  // namespace

Y_DorvFertigungsAuftrag* Y_Uc_DorvBasis::GetFertigungsAuftragByID(const Y_ID& id, bool lookup) const
{
    Y_DorvFertigungsAuftrag prototype(id);
    // The kind belongs to what is searched for, so it is set before the lookup; the search by
    // order number does the same.
    prototype.SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
    // The cast passes a null on and turns an object of another type into null, so callers have one
    // case to check.
    return dynamic_cast<Y_DorvFertigungsAuftrag*>(Lookup(GetWorkSpace(), prototype, lookup));
}

Y_DorvFertigungsAuftrag* Y_Uc_DorvBasis::GetFertigungsAuftragByKey(const Y_LStringW& fAuftragNr, bool lookup) const
{
    Y_DorvFertigungsAuftrag prototype(fAuftragNr);
    prototype.SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
    return dynamic_cast<Y_DorvFertigungsAuftrag*>(Lookup(GetWorkSpace(), prototype, lookup));
}

Y_DorvFertigungsBeleg* Y_Uc_DorvBasis::GetFertigungsBeleg(const Y_LStringW& belegNr, const Y_AtVKBelegArt& belegArt,
                                                          bool lookup) const
{
    return GetFertigungsBeleg(GetWorkSpace(), belegNr, belegArt, lookup);
}

Y_DorvFertigungsBeleg* Y_Uc_DorvBasis::GetFertigungsBeleg(IWorkSpace* workSpace, const Y_LStringW& belegNr,
                                                          const Y_AtVKBelegArt& belegArt, bool lookup) const
{
    // A document is identified by number and kind together; the number alone would not be enough.
    const Y_DorvFertigungsBeleg prototype(belegNr, belegArt.Get());
    return dynamic_cast<Y_DorvFertigungsBeleg*>(Lookup(workSpace, prototype, lookup));
}

void Y_Uc_DorvBasis::ReadFertigungsBelegAhead(const Y_LStringW& belegNr, const Y_AtVKBelegArt& belegArt) const
{
    // Has to be the same prototype GetFertigungsBeleg builds, so that the record read ahead is the
    // one loaded later.
    const Y_DorvFertigungsBeleg prototype(belegNr, belegArt.Get());
    if (GetWorkSpace()) GetWorkSpace()->ReadAheadOne(&prototype);
}

bool Y_Uc_DorvBasis::GetFAuftraegeForBelegBySql(const Y_ID& belegId, Y_String_Set& fAuftragNummern)
{
    // Emptied first, so a false return leaves no numbers from an earlier call. True with an empty
    // set means the query ran and found no orders.
    fAuftragNummern.RemoveAll();
    IWorkSpace* workSpace = GetWorkSpace();
    if (!workSpace) return false;
    const Y_SqlQuery sql = Y_DorvSqlCommandFactory(workSpace).GetFAuftraegeForBeleg(belegId);
    if (sql.IsEmpty()) return false;
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows = workSpace->DynamicSQLFind(sql, 10);
    if (!rows) return false;
    for (int i = 0; i < rows->GetAnzahl(); ++i) {
        X_String nummer;
        // Rows without a number are passed over. The set joins equal numbers: two positions of
        // order F1 and one of F2 give F1 and F2.
        if (rows->GetElement(i)->GetString(Y_DorvFertigungsPosition::GetColNameFAuftragNR(), nummer))
            fAuftragNummern.Add(nummer.Get());
    }
    return true;
}

// ---- error log, activation ----

bool Y_Uc_DorvBasis::TriggerWorkFlowEvent(Y_DorvFertigungsAuftrag* auftrag, const Y_AtYbsEvents& event,
                                          Y_WorkerThread* thread)
{
    if (!auftrag) return false;
    // Code that already runs in a worker cannot open a further progress dialog: it runs the event itself.
    if (!thread) thread = Y_WorkerThread::GetCurrentWorkerThread();
    Y_DorvWorkFlowManager& manager = YGetDorvWorkFlowManager();
    // Nothing to trigger counts as success, so no dialog opens for events without a task.
    if (!manager.HasToTriggerWorkFlowEvent(event, auftrag)) return true;
    // In collect mode the event is handed straight to the manager as well, even on a thread
    // without a worker.
    if (thread || manager.GetMode() == Y_WorkFlowManager::CollectMode)
        return manager.TriggerWorkFlowEvent(event, auftrag, GetWorkSpace(), thread);

    Y_ActiveErrorHandler* handler = YGetActiveErrorHandler();
    // Errors are gathered while the worker runs and shown together afterwards. This must be paired
    // with the restore below, so no return may come in between.
    const Y_ErrorHandlerState state = handler->SaveStateAndGather();
    const Y_StringParam_List params;
    Y_ThreadProgressDlgSettings settings;
    settings.SetFlag(Y_ThreadProgressDlgSettings::FlagIndeterminate, true);
    // The worker gets plain pointers to the order and to this use case; both must live until the
    // call returns with the exit code.
    const int exitCode = Y_ThreadProgressDlg::RunThread(
        nullptr, "PROCESSING_EVENT", params,
        std::make_unique<Y_DorvWorkFlowEventProcessingWorkerThread>(auftrag, event, this), settings);
    handler->RestoreStateAndFlush(state);
    // Exit code 0 is the worker's success; any other code is passed on as false.
    return exitCode == 0;
}

void Y_Uc_DorvBasis::ReportErrorLog(const Y_LStringW& titleKey, const Y_ErrorLog& log) const
{
    Y_Report report;
    report.AddErrorLog(log);
    Y_ReportViewer::ViewReport(report, YGetResource()->GetText(titleKey), nullptr, Y_ReportViewer::ModeModal);
}

bool Y_Uc_DorvBasis::ActivateModul()
{
    IDorvModulAktivierung* settings = FindModulAktivierung();
    return settings && settings->ResetDoNotCare();
}

// Without the settings use case the answer is true, while ActivateModul gives false: a module
// whose state cannot be read counts as not activated.
bool Y_Uc_DorvBasis::HasToActivateModule()
{
    IDorvModulAktivierung* settings = FindModulAktivierung();
    return !settings || settings->IstModulDoNotCare();
}

// ---- calls to sibling modules ----

bool Y_Uc_DorvBasis::CallYpm(Y_DorvServiceCallProcessor& processor, const Y_LStringW& service,
                             const Y_ExchangeItemClass& request, const Y_LStringW& failureText)
{
    Y_ExchangeContainerInfo info(true);
    // On success the reply stays in the processor, where the caller fetches it; that is why the
    // processor is passed in and not created here.
    if (processor.ProcessYpmServiceCall(service, request, &info)) return true;
    Y_Error error;
    // The headline names what the call was about through failureText, and the processor's own
    // error follows as detail.
    error.AddTailErrKey(KeyYpmServiceCall, {failureText});
    error.AddTailDetailError(processor.m_Error.ToText());
    YGetActiveErrorHandler()->ReportError(error);
    return false;
}

bool Y_Uc_DorvBasis::GetServiceDataFromYPM(Y_DorvServiceCallProcessor& processor, const Y_LStringW& service,
                                           const Y_LStringW& belegNr, const Y_LStringW& belegArt)
{
    auto request = NewServiceData();
    request->AddStringValue("belegnr", belegNr);
    request->AddStringValue("belegart", belegArt);
    // The document number also serves as the failure text, so the message names the document.
    return CallYpm(processor, service, *request, belegNr);
}

bool Y_Uc_DorvBasis::GetPositionsInfoFromYPM(Y_DorvServiceCallProcessor& processor, const Y_LStringW& service,
                                             const Y_LStringW& failureText, const Y_Yid_Array& lovPosIds)
{
    // Expects ids the sales-document module already knows and sends them unchanged;
    // GetPositionsDataFromYPM takes production position ids and translates them first.
    auto request = NewServiceData();
    lovPosIds.ToExchangeItem(request.get());
    return CallYpm(processor, service, *request, failureText);
}

bool Y_Uc_DorvBasis::GetPositionsDataFromYPM(Y_DorvServiceCallProcessor& processor, const Y_LStringW& service,
                                             const Y_LStringW& failureText, const Y_Yid_Array& positionIds)
{
    Y_Yid_Array lovPosIds;
    for (int i = 0; i < positionIds.GetSize(); ++i) {
        const Y_ID id = positionIds.GetAt(i);
        const Y_DorvFertigungsPosition prototype(id);
        // Find is enough here, as only the reference to the sales position is read.
        const auto* position =
            GetWorkSpace() ? dynamic_cast<const Y_DorvFertigungsPosition*>(GetWorkSpace()->Find(&prototype)) : nullptr;
        if (!position) {
            Y_Error error;
            error.AddTailErrKey(KeyPositionNotFound, {id.ToString()});
            YGetActiveErrorHandler()->ReportError(error);
            // One missing position does not stop the rest: of three ids with the second unknown,
            // one error is reported and two ids are sent. The result reflects the call alone.
            continue;
        }
        lovPosIds.Add(position->GetLovPosId().Get());
    }
    auto request = NewServiceData();
    lovPosIds.ToExchangeItem(request.get());
    return CallYpm(processor, service, *request, failureText);
}

// False can mean a failed call, a reply without "return" or an answer of false. The first two are
// reported, so the error handler tells them apart from a plain no.
bool Y_Uc_DorvBasis::ProcessNupaServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request) const
{
    Y_ExchangeContainerInfo info(true);
    Y_DorvServiceCallProcessor processor(GetWorkSpace());
    if (!processor.ProcessTechnikServiceCall(Y_YCSModulHelper::ModuleNupa, service, request, &info)) {
        YGetActiveErrorHandler()->ReportError(processor.m_Error);
        return false;
    }
    // Takes the reply out of the processor; the answer points into it, so it has to live until the
    // value is read.
    const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
    const Y_ExchangeValue* answer = reply ? reply->GetItemValueNotNull("return") : nullptr;
    if (!answer) {
        Y_Error error;
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {"return"});
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    return answer->GetBoolValue();
}

bool Y_Uc_DorvBasis::IsFAuftragNotifyEnabled() const
{
    // A null value means not asked yet. The first answer is kept for the life of the instance, and
    // copies take it over, so the module is called at most once.
    if (!m_notifyEnabled.IsNull()) return m_notifyEnabled.Get();
    if (!IsNupaAvailable()) {
        // Kept without a call: there is nobody to ask, and later calls return at once.
        m_notifyEnabled = false;
        return false;
    }
    m_notifyEnabled = ProcessNupaServiceCall(ServiceNeedsNotify, *NewServiceData());
    return m_notifyEnabled.Get();
}

bool Y_Uc_DorvBasis::IsNupaAvailable() const { return Y_YCSModulHelper::IsNupaAvailable(); }

bool Y_Uc_DorvBasis::GetAnschriftFromXClass(Y_Anschrift& anschrift, const Y_ExchangeItemClass* item) const
{
    // No address data is no failure: the address keeps what it had.
    if (!item) return true;
    using Setter = void (Y_Anschrift::*)(const X_String&);
    // The keys are those of the exchange item. There are two postal codes: "plz" belongs to the
    // street and "plzpostfach" to the post-office box.
    static const std::pair<const char*, Setter> kFields[] = {
        {"anrede", &Y_Anschrift::SetAnrede},       {"vorname", &Y_Anschrift::SetVorname},
        {"name", &Y_Anschrift::SetName},           {"zusatz", &Y_Anschrift::SetZusatz},
        {"zusatz2", &Y_Anschrift::SetZusatz2},     {"strasse", &Y_Anschrift::SetStrasse},
        {"postfach", &Y_Anschrift::SetPostfach},   {"plz", &Y_Anschrift::SetPlzStrasse},
        {"plzpostfach", &Y_Anschrift::SetPlzPostfach}, {"ort", &Y_Anschrift::SetOrt},
        {"briefanrede", &Y_Anschrift::SetBriefanrede},
    };
    for (const auto& [key, set] : kFields) {
        // Only values present in the item are written. An item with just "ort" changes the town
        // and leaves the other fields alone.
        if (const Y_ExchangeValue* value = item->GetItemValue(key)) (anschrift.*set)(X_String(value->GetStringValue()));
    }
    return true;
}

// ---- replies ----

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBasis::CreateResultDataForOK() const
{
    return Y_YCSModulHelper::CreateResultDataForOK();
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBasis::CreateResultDataForAbbruch() const
{
    return Y_YCSModulHelper::CreateResultDataForAbbruch();
}

// Both flags are false: the call itself failed, and so there is no positive result either.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBasis::CreateResultDataForFail() const
{
    auto reply = NewServiceData();
    reply->AddBoolValue("call_return", false);
    reply->AddBoolValue("return", false);
    return reply;
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBasis::CreateResultDataForFailWithLog(const Y_ErrorLog& log) const
{
    // Starts from the plain failure reply, so readers that look only at the two flags need not
    // know about the log.
    auto reply = CreateResultDataForFail();
    auto sequence = std::make_unique<Y_ExchangeItemSequence>("error_log");
    log.ToExchangeItem(sequence.get());
    reply->AddItem(std::move(sequence));
    return reply;
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBasis::CreateResultDataForErrorLog(const Y_ErrorLog& log) const
{
    // An empty log means success, so callers can pass their log without checking it first.
    if (log.IsEmpty()) return Y_YCSModulHelper::CreateResultDataForOK();
    auto reply = NewServiceData();
    auto sequence = std::make_unique<Y_ExchangeItemSequence>("error_log");
    log.ToExchangeItem(sequence.get());
    reply->AddItem(std::move(sequence));
    Y_YCSModulHelper::AppendResultDataForReturn(*reply, false);
    return reply;
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBasis::CreateResultDataForProzessInfo(const Y_YpmPosProzessInfo& info,
                                                                                    bool returnValue) const
{
    return ProzessInfoReply(info, returnValue);
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvBasis::CreateResultDataForProzessInfo(
    const Y_YpmPosProzessInfoMap& infos, bool returnValue) const
{
    return ProzessInfoReply(infos, returnValue);
}

// ---- the save lock of orders ----

Y_LockList Y_Uc_DorvBasis::SaveLockList()
{
    // One fixed name for all orders, so saving one order also keeps out the saving of another. The
    // list is built anew for setting and for releasing, so the name must stay the same in both.
    Y_LockList locks;
    locks.AddTail(YGetLockFactory()->CreateLock(Y_LStringW("aSaveFAuftrag"), true));
    return locks;
}

void Y_Uc_DorvBasis::ReportSaveLocked(const Y_LockList& locks, const Y_Error& refusal) const
{
    // The refusal names the holder as of the failed try. Only when it names none is the lock
    // itself asked, and by then it may be free.
    Y_LStringW who = Y_LockCtrl::RefusalOwner(refusal);
    if (const Y_Lock* first = locks.GetHead(); first && who.IsEmpty()) who = YGetLockCtrl()->GetLockOwner(*first);
    const Y_User* user = YGetSettings()->GetUserManager()->GetUserByOwnerText(who);
    if (user && !user->GetName().IsEmpty()) who = "(" + user->GetName() + ")";
    Y_Error error;
    error.AddTailErrKey("DORV_FAUFTRAG_SAVE_LOCKED", {who});
    error.AddTailDetailError(refusal.ToText());
    GetErrorHandler()->ReportError(error);
}

// The caller's flag makes repeated calls harmless: with holds already true no second hold is
// taken, so a single ResetSaveLock is enough.
bool Y_Uc_DorvBasis::SetSaveLock(bool& holds) const
{
    if (holds) return true;
    const Y_LockList locks = SaveLockList();
    if (!YGetLockCtrl()->ApplyLockList(locks)) {
        // The last error is read right after the refusal, before another lock call can replace it.
        ReportSaveLocked(locks, YGetLockCtrl()->GetLastError());
        return false;
    }
    holds = true;
    return true;
}

bool Y_Uc_DorvBasis::ResetSaveLock(bool& holds) const
{
    if (!holds) return true;
    // Cleared before the release, so a second call does nothing even when the release fails; the
    // result then tells of the failure once.
    holds = false;
    return YGetLockCtrl()->ReleaseLockList(SaveLockList());
}
