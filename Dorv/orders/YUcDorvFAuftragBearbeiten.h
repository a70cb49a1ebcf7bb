#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"

class Y_DorvFertigungsAuftrag;
class Y_DorvFertigungsPosition;
class Y_DorvFertigungsPositionListe;
class Y_Pac_Model_DorvFAuftragBearbeiten;

// The use case that changes one production order after it was created. Other use cases find it
// at the use-case server under its class name and call its operations directly. It builds the
// order data the capacity-planning module receives and loads the positions of an order.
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
    static constexpr int PositionFetchSize = 100;

    explicit Y_Uc_DorvFAuftragBearbeiten(IWorkSpace* workSpace);
    // A copy shares the workspace only: no held order, no model of its own.
    Y_Uc_DorvFAuftragBearbeiten(const Y_Uc_DorvFAuftragBearbeiten& other);
    Y_Uc_DorvFAuftragBearbeiten& operator=(const Y_Uc_DorvFAuftragBearbeiten& other);
    ~Y_Uc_DorvFAuftragBearbeiten() override;

    static Y_Uc_Basis* Create(IWorkSpace* workSpace);

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    bool ReloadData() override;
    bool RefreshData() override;
    void Update(Y_Uc_Basis* sender, const Y_UcMsg& message) override;
    bool Start() override;
    bool Stop() override { return true; }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

    // Registers the order table with the workspace's database; always true. The edit window's model
    // is not built yet: the use case holds none, and nothing can be opened for editing, so the held
    // order stays null.
    bool Init();
    Y_Pac_Model_DorvFAuftragBearbeiten* GetModel() const { return m_model; }
    Y_DorvFertigungsAuftrag* GetHeldFAuftrag() const { return m_fAuftrag; }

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

private:
    Y_DorvFertigungsAuftrag* m_fAuftrag = nullptr;          // the order being edited; not owned
    Y_Pac_Model_DorvFAuftragBearbeiten* m_model = nullptr;  // owned; not built yet
};
