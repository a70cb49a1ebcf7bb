#pragma once
#include <functional>
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"

class Y_AtDorvAuftragDruckStatus;
class Y_AtDorvPositionStatus;
class Y_DorvFertigungsAuftrag;
class Y_DorvFertigungsAuftragListe;
class Y_DorvFertigungsPosition;
class Y_DorvFertigungsPositionListe;
class Y_Pac_Model_DorvFAuftragBearbeiten;
class Y_Uc_DorvBelegBearbeiten;
class Y_WorkerThread;

// The use case that changes one production order after it was created: it hands an order to the
// edit window's model and saves the edited copy back, deletes, closes and reactivates orders,
// resets and sets their print status, answers the capacity-planning module's close, reactivate and
// production-start calls, and builds the order data that module receives. Other use cases find it
// at the use-case server under its class name and call its operations directly.
//
// Every change of an order is one unit of work: the order, its positions and its documents are
// stored in one transaction or not at all, and the sibling modules hear only of what was stored
// (a notice sent inside the transaction is taken back when it does not commit).
class DORV_EXPORT Y_Uc_DorvFAuftragBearbeiten : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(Y_Uc_DorvFAuftragBearbeiten)
public:
    static constexpr const char* LockKey = "FERTIGUNGSAUFTRAG";
    static constexpr const char* SaveLockName = "aSaveFAuftrag";
    static constexpr const char* ServiceDataItem = "service_data";
    static constexpr const char* KeyFertigungsNummer = "fertigungsnummer";
    static constexpr const char* KeyFertigungsBeginn = "fertigungsbeginn";
    static constexpr const char* KeyStartDatum = "start_datum";
    static constexpr const char* KeyTerminBemerkung = "termin_bemerkung";
    static constexpr const char* KeyFertigungsBelege = "fertigungsbelege";
    static constexpr const char* ServiceUpdateFertigung = "$update_fertigung";
    static constexpr const char* ServiceCanDeleteFertigung = "$can_delete_fertigung";
    static constexpr const char* ServiceDeleteFertigung = "$delete_fertigung";
    static constexpr const char* ServiceRueckmeldungPosData = "$rueckmeldung_get_posdata";

    static constexpr const char* KeyInsertFailed = "USER_HINT_PPS_INSERT_BELEG_FAILED";
    static constexpr const char* KeyServiceDataCreation = "DORV_ERR_SERVICEDATA_CREATION";
    static constexpr const char* KeyFAuftragNotFound = "DORV_FAUFTRAG_NOT_FOUND";
    static constexpr const char* KeySpeichern = "DORV_FAUFTRAG_SPEICHERN";
    static constexpr const char* KeyNichtVollstaendig = "DORV_FAUFTRAG_AKTION_NICHT_VOLLSTAENDIG";
    static constexpr const char* KeySaveLocked = "DORV_FAUFTRAG_SAVE_LOCKED";
    static constexpr const char* KeySaveFailed = "DORV_FAUFTRAG_SAVE_FAILED";
    static constexpr const char* KeyNupaUpdateFailed = "USER_HINT_NUPA_UPDATE_BELEG_FAILED";
    static constexpr const char* KeyNupaDeleteFailed = "USER_HINT_PPS_DELETE_BELEG_FAILED";
    static constexpr const char* KeyLoeschen = "DORV_FAUFTRAG_LOESCHEN";
    static constexpr const char* KeyDeleteFailed = "DORV_FAUFTRAG_DELETE_FAILED";
    static constexpr const char* KeySchliessen = "ERR_DORV_SCHLIESSEFAUFTRAGAB";
    static constexpr const char* KeyReaktivieren = "ERR_DORV_REAKTIVIEREFAUFTRAG";
    static constexpr const char* KeyServiceFAuftragNotFound = "ERR_DORVSERVICE_FAUFTRAG_NOT_FOUND";
    static constexpr const char* KeySelFAuftragNotFound = "ERR_DORV_SELFAUFTRAG_NOT_FOUND";
    static constexpr const char* KeyResetDruckStatus = "ERR_DORV_RESETDRUCKSTATUS";
    static constexpr const char* KeySetGedruckt = "ERR_DORV_SETGEDRUCKT";
    static constexpr const char* TextNullFAuftrag = "Y_DorvFertigungsAuftrag is NULL";
    static constexpr int PositionFetchSize = 100;

    explicit Y_Uc_DorvFAuftragBearbeiten(IWorkSpace* workSpace);
    // The use case owns its model: it cannot be copied (Clone makes a fresh one).
    Y_Uc_DorvFAuftragBearbeiten(const Y_Uc_DorvFAuftragBearbeiten&) = delete;
    Y_Uc_DorvFAuftragBearbeiten& operator=(const Y_Uc_DorvFAuftragBearbeiten&) = delete;
    ~Y_Uc_DorvFAuftragBearbeiten() override;

    static Y_Uc_Basis* Create(IWorkSpace* workSpace);

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    bool ReloadData() override;
    bool RefreshData() override;
    void Update(Y_Uc_Basis* sender, const Y_UcMsg& message) override;
    bool Start() override;
    bool Stop() override { return true; }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

    // Creates the edit model and registers the order table with the workspace's database; true.
    bool Init();
    Y_Pac_Model_DorvFAuftragBearbeiten* GetModel() const { return m_model.get(); }
    Y_DorvFertigungsAuftrag* GetHeldFAuftrag() const { return m_fAuftrag; }

    // ---- editing ----
    // Opens the stored order (an object of the workspace, not owned) in the edit model, which
    // works on a copy of it.
    bool BearbeiteFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag);
    // Saves the model's edited copy: the stored order takes its values, the positions follow its
    // selection (in its order: their ranks), the documents are re-rated, all in one transaction
    // under the order's lock; then the capacity-planning module hears of it when it wants to.
    bool SpeichereFAuftrag(Y_DorvFertigungsAuftrag* edited);
    // The named lock that serialises the saving of orders; refused at once with its holder.
    bool SetLockOnSaveFAuftrag();
    bool ResetLockOnSaveFAuftrag();

    // ---- life cycle ----
    // Deletes the order (the caller asked the person): its positions are freed, the order deleted
    // and its documents re-rated in one transaction under the order's lock. Its id goes to deleted,
    // and it leaves the list (may be null), only once that is stored.
    bool LoescheFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Array& deleted, Y_DorvFertigungsAuftragListe* liste);
    // Deletes the orders of the numbers inside the given workspace (the caller's transaction, when
    // it has one, takes the deletion in); positions and documents are the caller's. A number no
    // order holds is skipped. Nothing is locked or sent.
    bool DeleteIncludedFAuftraege(IWorkSpace* workSpace, const Y_String_Set& nummern, Y_ErrorLog& log);
    // Close and reactivate: the positions get their new status, the documents are re-rated and the
    // order is stored, together or not at all. Problems go into the error.
    bool SchliesseFAuftragAb(Y_DorvFertigungsAuftrag* fAuftrag, Y_Error& error);
    bool ReaktiviereFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Error& error);

    // ---- print status; the workflow event follows a change that was stored ----
    bool ResetFAuftragDruckStatus(Y_DorvFertigungsAuftrag* fAuftrag);
    bool SetFAuftragGedruckt(const Y_LStringW& fAuftragNr, Y_ErrorLog& log);

    // ---- handlers of the capacity-planning module's calls; the reply belongs to the caller ----
    std::unique_ptr<Y_ExchangeItemClass> SchliesseFAuftragAbByNupa(const Y_ExchangeItemClass& request,
                                                                  Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> ReaktiviereFAuftragByNupa(const Y_ExchangeItemClass& request,
                                                                  Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> FertigungsBeginnChangedByNupa(const Y_ExchangeItemClass& request,
                                                                      Y_ExchangeContainerInfo* info);

    // Fills the item with the order's data for the capacity-planning module: the order's head data,
    // then the position data the sales-document module gives for the order's selected positions.
    // A failure is reported; the item may then hold the head data already.
    bool GetFAuftragDataForNupaService(Y_ExchangeItemClass& item, Y_DorvFertigungsAuftrag* fAuftrag);

    // The stored position of the own id; null (reported) when there is none.
    Y_DorvFertigungsPosition* GetFPosition(const Y_ID& positionId);
    // The order's positions by rank; the caller owns the list. Null when the query cannot be run.
    std::unique_ptr<Y_DorvFertigungsPositionListe> LoadFPositionListe(const Y_ID& fAuftragId);

protected:
    bool IsInValid() const override;
    void Destroy();
    // Raises the workflow event of a print-status change (none when the status did not change).
    bool TriggerDruckStatusWechselEvent(Y_DorvFertigungsAuftrag* fAuftrag, const Y_AtDorvAuftragDruckStatus& vorher,
                                        Y_WorkerThread* thread);

private:
    // The steps of one unit of work, run inside one transaction.
    using Steps = std::function<bool(Y_ErrorLog& log)>;
    // Begins a transaction (false, reported into the log, when it cannot begin), runs the steps and
    // commits when they succeeded and logged no error, else rolls back. What the steps report goes
    // into the log. True when committed.
    bool StoreInOneTransaction(const Steps& steps, Y_ErrorLog& log);
    // After a unit of work that did not commit: the records read again, so nothing in memory holds
    // what is not stored.
    void ReloadPositionen(const Y_Yid_Array& positionIds) const;
    void ReloadBelege(const Y_Yid_Set& belegIds) const;
    // The own ids of the order's stored positions and of its selection, each once.
    Y_Yid_Array PositionIdsOf(const Y_DorvFertigungsAuftrag& fAuftrag);
    // Shared steps of close and reactivate.
    bool ChangeFAuftragFunction(Y_DorvFertigungsAuftrag* fAuftrag, bool schliessen, Y_Error& error);
    std::unique_ptr<Y_ExchangeItemClass> ChangeFunctionByNupa(const Y_ExchangeItemClass& request, bool schliessen);
    // Sets a new print status with date and user, stores the order under its lock and raises the
    // event; a failed store gives the order its old values back.
    bool StoreDruckStatus(Y_DorvFertigungsAuftrag* fAuftrag, const Y_AtDorvAuftragDruckStatus& neu, bool applyRules,
                          Y_Error& error);
    // The order of a number in the use case's workspace, read anew; null when there is none.
    Y_DorvFertigungsAuftrag* LoadFAuftragByNr(IWorkSpace* workSpace, const Y_LStringW& nummer) const;

    Y_DorvFertigungsAuftrag* m_fAuftrag = nullptr;                   // the order being edited; not owned
    std::unique_ptr<Y_Pac_Model_DorvFAuftragBearbeiten> m_model;     // the edit window's model
    bool m_holdsSaveLock = false;
    // How the order's lock is taken: the planner is told who holds it; a service handler, which
    // nobody watches, retries silently instead.
    At_Retry m_retry = RetryReport;
    struct ServiceRetry {
        explicit ServiceRetry(Y_Uc_DorvFAuftragBearbeiten& uc) : uc(uc), before(uc.m_retry) { uc.m_retry = RetrySilent; }
        ~ServiceRetry() { uc.m_retry = before; }
        ServiceRetry(const ServiceRetry&) = delete;
        ServiceRetry& operator=(const ServiceRetry&) = delete;
        Y_Uc_DorvFAuftragBearbeiten& uc;
        At_Retry before;
    };
};
