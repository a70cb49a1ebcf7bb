#pragma once
#include <memory>
#include <vector>

#include "Dorv/DorvExport.h"
#include "YCS32U.h"

class Y_DorvFertigungsAuftrag;
class Y_DorvFertigungsBeleg;
class Y_DorvServiceCallProcessor;

// Base of the component's use cases. It gives them one way to lock the objects they are about to
// change, with a fixed policy for a lock somebody else holds, one way to store a unit of work in a
// workspace transaction, a local workspace for service handlers, loaders of orders and documents,
// the calls to the sales-document and capacity-planning modules and the reply items of the
// services the component answers.
//
// Changing stored objects always runs: StartDataAccess, load for change, register the changes in a
// Y_DataStore, SaveDataObjects, EndDataAccess whatever the outcome. One instance holds the locks of
// one operation at a time; a use case destroyed while it holds locks releases them.
class DORV_EXPORT Y_Uc_DorvBasis : public Y_Uc_Basis {
public:
    // What happens when a lock is refused. Any value other than these behaves like RetryAsk.
    enum At_Retry : int {
        RetryReport = 0,   // tell the user who holds the lock, then fail
        RetrySilent = 1,   // up to 6 further attempts after pauses of 50 to 1049 ms, then fail quietly
        RetryAsk = 2,      // ask the user whether to retry, as often as the user wants to
    };
    static constexpr int SilentRetries = 6;
    static constexpr int RetryPauseMinMs = 50;
    static constexpr int RetryPauseSpreadMs = 1000;

    static constexpr const char* KeyYpmServiceCall = "DORV_ERR_YPM_SERVICECALL";
    static constexpr const char* KeyPositionNotFound = "UXE_ERR_LOV_POSENTRY_NOT_FOUND_KEY";
    static constexpr const char* KeyObjectLocked = "YAF_ERR_OBJECTLOCKED";
    // A lock nobody holds that could not be taken all the same.
    static constexpr const char* KeyLockFailed = "DORV_ERR_LOCK_FAILED";
    static constexpr const char* KeyLockCaption = "CAPTION_QTEL_MSG";
    static constexpr const char* ServiceNeedsNotify = "$needs_fertigung_notify";

    explicit Y_Uc_DorvBasis(IWorkSpace* workSpace);
    Y_Uc_DorvBasis(const Y_Uc_DorvBasis& other);
    Y_Uc_DorvBasis& operator=(const Y_Uc_DorvBasis& other);
    ~Y_Uc_DorvBasis() override;

    static Y_LStringW StaticClassName() { return "Y_Uc_DorvBasis"; }
    static Y_LStringW GetClassNameW() { return StaticClassName(); }
    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }

    const Y_LStringW& GetModulKey() const { return m_modulKey; }
    bool IsInValid() const override { return Y_Uc_Basis::IsInValid(); }

    // Loaders: the order of an id or number (main production kind), the document of a number and
    // kind. With lookup true an object already loaded is taken as it is, otherwise it is read anew.
    // Null when there is none.
    Y_DorvFertigungsAuftrag* GetFertigungsAuftragByID(const Y_ID& id, bool lookup) const;
    Y_DorvFertigungsAuftrag* GetFertigungsAuftragByKey(const Y_LStringW& fAuftragNr, bool lookup) const;
    Y_DorvFertigungsBeleg* GetFertigungsBeleg(const Y_LStringW& belegNr, const Y_AtVKBelegArt& belegArt,
                                              bool lookup) const;
    Y_DorvFertigungsBeleg* GetFertigungsBeleg(IWorkSpace* workSpace, const Y_LStringW& belegNr,
                                              const Y_AtVKBelegArt& belegArt, bool lookup) const;
    // GetFertigungsBeleg's read, ahead (see IWorkSpace::ReadAhead).
    void ReadFertigungsBelegAhead(const Y_LStringW& belegNr, const Y_AtVKBelegArt& belegArt) const;

    // Module activation: the do-not-care flag of the module settings.
    bool ActivateModul();
    bool HasToActivateModule();

    // Whether the capacity-planning module wants to hear about production orders; asked once per
    // use case instance (a failed question counts as no).
    bool IsFAuftragNotifyEnabled() const;
    bool IsNupaAvailable() const;

    // The locks taken by the last StartDataAccess (empty when nothing is held).
    const Y_LockList& GetCurrentLockList() const { return m_lockList; }

protected:
    // Another use case of the component, found at the use-case server by its class name; null when
    // it is not registered.
    template <class UseCase>
    static UseCase* FindUseCase()
    {
        return dynamic_cast<UseCase*>(YGetUcServer()->GetUseCase(UseCase::StaticClassName()));
    }

    // Locks the objects (all or nothing) under the resource key naming their kind; the flag goes to
    // the lock factory unchanged. On failure nothing is held. While the workspace is in a transaction
    // the lock is tried once whatever the policy, and a refusal is reported to the active handler
    // instead of asked or shown: the transaction keeps the holder from releasing it. The locks of an
    // earlier start that was not ended are released.
    bool StartDataAccess(const Y_ID& id, const Y_LStringW& resourceKey, bool exclusive, const At_Retry& retry);
    bool StartDataAccess(const Y_Yid_Array& ids, const Y_LStringW& resourceKey, bool exclusive,
                         const At_Retry& retry);
    bool ApplyLockList(Y_LockList& locks, const Y_LStringW& lockText, const At_Retry& retry) const;
    // The check of StartDataAccess for the objects, read ahead inside the workspace's transaction
    // (see Y_LockCtrl::ReadLockListAhead).
    static void ReadDataAccessAhead(const Y_Yid_Array& ids, const Y_LStringW& resourceKey, bool exclusive);
    bool AskUserForRetryDataAccess(const Y_LockList& locks, const Y_LStringW& lockText) const;
    bool ReportLockingFailure(const Y_LockList& locks, const Y_LStringW& lockText) const;
    // Releases what StartDataAccess took; also when nothing is held.
    bool EndDataAccess();
    // The named lock "aSaveFAuftrag" that storing orders holds, taken and released once per use case
    // (holds says whether this one has it). A refusal is reported with its holder and not retried:
    // the caller decides (a batch stops, the dialog tells the planner).
    bool SetSaveLock(bool& holds) const;
    bool ResetSaveLock(bool& holds) const;
    static Y_LockList SaveLockList();
    void ReportSaveLocked(const Y_LockList& locks, const Y_Error& refusal) const;
    // The pause before a silent retry; the base sleeps.
    virtual void PauseBeforeRetry(int milliseconds) const;

    // Stores the data store in one transaction of the workspace; a failing store is rolled back, a
    // failing commit rolls itself back. What the workspace reports goes into the error. When the
    // workspace is already in a transaction, the store joins it and the opener commits.
    bool SaveDataObjects(Y_DataStore& store, Y_Error& error);
    bool SaveDataObjects(IWorkSpace* workSpace, Y_DataStore& store, Y_Error& error);

    // Reads the records registered in the store again, so that after a unit of work that was not
    // stored nothing loaded holds its changes.
    void DiscardChanges(Y_DataStore& store) const;

    // Points a local workspace at this use case's database (service handlers read in one).
    void InitLokalWorkSpace(Y_WorkSpace& workSpace) const;
    // Registers the order and position tables.
    bool InitDataBase();
    // Hands the definitions to the workspace's database in their order; false without a database.
    bool RegisterTables(const std::vector<const Y_DataContainerDef*>& definitions);

    // The numbers of the orders that positions of the document (its sales document id) are in, each
    // once; false when the query cannot be run.
    bool GetFAuftraegeForBelegBySql(const Y_ID& belegId, Y_String_Set& fAuftragNummern);

    // Raises a workflow event for the order. Nothing to do (no configured work) is success. With a
    // worker thread given, or when the workflow manager collects (mode 3), the event runs on the
    // calling thread; otherwise on a worker thread under the progress dialog, and the result is
    // whether that thread ended with 0. False without an order.
    bool TriggerWorkFlowEvent(Y_DorvFertigungsAuftrag* auftrag, const Y_AtYbsEvents& event, Y_WorkerThread* thread);

    // Shows the log as a report under the title's resource text.
    void ReportErrorLog(const Y_LStringW& titleKey, const Y_ErrorLog& log) const;

    // Calls to the sales-document module. The reply stays in the processor; a failed call is
    // reported at once with "DORV_ERR_YPM_SERVICECALL" (the number or text, the call's error as
    // detail).
    bool GetServiceDataFromYPM(Y_DorvServiceCallProcessor& processor, const Y_LStringW& service,
                               const Y_LStringW& belegNr, const Y_LStringW& belegArt);
    bool GetPositionsInfoFromYPM(Y_DorvServiceCallProcessor& processor, const Y_LStringW& service,
                                 const Y_LStringW& failureText, const Y_Yid_Array& lovPosIds);
    // Takes the ids of own positions and sends their sales position ids; a position that is not
    // stored is reported and left out.
    bool GetPositionsDataFromYPM(Y_DorvServiceCallProcessor& processor, const Y_LStringW& service,
                                 const Y_LStringW& failureText, const Y_Yid_Array& positionIds);
    // A service of the capacity-planning module; its answer "return".
    bool ProcessNupaServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request) const;

    // Sets the fields of the address from the values of the item that it holds; others stay.
    bool GetAnschriftFromXClass(Y_Anschrift& anschrift, const Y_ExchangeItemClass* item) const;

    // Replies to sibling modules; each new item belongs to the caller.
    std::unique_ptr<Y_ExchangeItemClass> CreateResultDataForOK() const;
    std::unique_ptr<Y_ExchangeItemClass> CreateResultDataForAbbruch() const;
    // "call_return" false, then "return" false.
    std::unique_ptr<Y_ExchangeItemClass> CreateResultDataForFail() const;
    // The fail reply with the log as its sequence "error_log".
    std::unique_ptr<Y_ExchangeItemClass> CreateResultDataForFailWithLog(const Y_ErrorLog& log) const;
    // The OK reply for an empty log; otherwise "error_log" with the log, then "call_return" true and
    // "return" false.
    std::unique_ptr<Y_ExchangeItemClass> CreateResultDataForErrorLog(const Y_ErrorLog& log) const;
    // "process_data" holding the info (or the infos by position), then "call_return" true and
    // "return" with the flag.
    std::unique_ptr<Y_ExchangeItemClass> CreateResultDataForProzessInfo(const Y_YpmPosProzessInfo& info,
                                                                        bool returnValue) const;
    std::unique_ptr<Y_ExchangeItemClass> CreateResultDataForProzessInfo(const Y_YpmPosProzessInfoMap& infos,
                                                                        bool returnValue) const;

private:
    bool CallYpm(Y_DorvServiceCallProcessor& processor, const Y_LStringW& service, const Y_ExchangeItemClass& request,
                 const Y_LStringW& failureText);
    // The holder of the first lock somebody holds, with the user's name in parentheses when the user
    // manager knows it.
    Y_LStringW LockOwnerText(const Y_LockList& locks) const;
    Y_LStringW LockMessage(const Y_LockList& locks, const Y_LStringW& lockText) const;

    Y_LStringW m_modulKey;
    mutable X_Bool m_notifyEnabled;   // the capacity-planning module's answer, once asked
    Y_LockList m_lockList;
};
