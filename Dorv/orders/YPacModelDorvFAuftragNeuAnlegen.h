#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "YCS32U.h"

class Y_Uc_DorvFAuftragNeuAnlegen;

// The model of the order creation dialog. Its commands forward to the use case that owns it; it
// keeps no data of its own and sends no view notices.
class DORV_EXPORT Y_Pac_Model_DorvFAuftragNeuAnlegen : public Y_Model_Basis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_DorvFAuftragNeuAnlegen)
public:
    explicit Y_Pac_Model_DorvFAuftragNeuAnlegen(Y_Uc_DorvFAuftragNeuAnlegen* useCase);
    Y_Pac_Model_DorvFAuftragNeuAnlegen(const Y_Pac_Model_DorvFAuftragNeuAnlegen& other) = default;
    Y_Pac_Model_DorvFAuftragNeuAnlegen& operator=(const Y_Pac_Model_DorvFAuftragNeuAnlegen& other) = default;
    ~Y_Pac_Model_DorvFAuftragNeuAnlegen() override;

    Y_Uc_DorvFAuftragNeuAnlegen* GetFAuftragUseCase() const { return m_useCase; }

    // Each is false without a use case.
    bool ErzeugeFertigungsAuftrag();
    // An order from an external file is created from the selection as it stands, which is then
    // reset; otherwise from the free positions of the current document.
    bool ErzeugeFertigungsAuftragExtern();
    bool AktualisiereFertigungsBeginn();
    bool SetLockOnSaveFAuftrag();
    bool ResetLockOnSaveFAuftrag();
    std::unique_ptr<Y_Validator> GetNkValidator();
    bool GetSelectionReport(Y_Report& report);
    // The texts of all date choices; the list is emptied first.
    bool GetDatumsAuswahlListe(Y_String_List& list) const;

    Y_LStringW GetFAuftragNr() const;
    void SetFAuftragNr(const Y_LStringW& number);
    Y_LStringW GetBezeichnung() const;
    void SetBezeichnung(const Y_LStringW& text);
    Y_Date GetFertigungsBeginn() const;
    void SetFertigungsBeginn(const Y_Date& date);
    Y_LStringW GetFertigungsText() const;
    void SetFertigungsText(const Y_LStringW& text);
    // The date choice as its display text; a text that names no choice is ignored.
    Y_LStringW GetDatumsAuswahl() const;
    void SetDatumsAuswahl(const Y_LStringW& text);
    Y_LStringW GetFAufteilKennung() const;
    void SetFAufteilKennung(const Y_LStringW& text);
    Y_LStringW GetFAufteilKey() const;
    void SetFAufteilKey(const Y_LStringW& text);

private:
    Y_Uc_DorvFAuftragNeuAnlegen* m_useCase;   // not owned: the use case owns the model
};
