/*
 * Stands between the order creation dialog and its use case and guards the calls with a test of
 * m_useCase. Without a use case, commands return false, getters return an empty value and setters
 * do nothing. The list of date choices is the exception, as it comes from the enum type itself.
 * The date choice is also the one field converted on the way: the dialog sees its text, the use
 * case its enum value.
 */
#include "Dorv/orders/YPacModelDorvFAuftragNeuAnlegen.h"

#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"

Y_Pac_Model_DorvFAuftragNeuAnlegen::Y_Pac_Model_DorvFAuftragNeuAnlegen(Y_Uc_DorvFAuftragNeuAnlegen* useCase)
    : Y_Model_Basis(useCase), m_useCase(useCase)
{
}

Y_Pac_Model_DorvFAuftragNeuAnlegen::~Y_Pac_Model_DorvFAuftragNeuAnlegen()
{
    // Clears the pointer without deleting, since the use case outlives this call as the owner.
    m_useCase = nullptr;
}

bool Y_Pac_Model_DorvFAuftragNeuAnlegen::ErzeugeFertigungsAuftrag()
{
    return m_useCase && m_useCase->ErzeugeFertigungsAuftrag(Y_ID(0));
}

bool Y_Pac_Model_DorvFAuftragNeuAnlegen::ErzeugeFertigungsAuftragExtern()
{
    if (!m_useCase) return false;
    // Without an external file the work ends here, and the selection is not reset by this method.
    if (!m_useCase->IsExterneFertigung()) return m_useCase->ErzeugeFertigungsAuftragAusBeleg();
    // The result is kept in ok so that the selection is reset after a failed creation as well, not
    // just after a successful one.
    const bool ok = m_useCase->ErzeugeFertigungsAuftrag(Y_ID(0));
    m_useCase->ResetBelegSelection();
    return ok;
}

bool Y_Pac_Model_DorvFAuftragNeuAnlegen::AktualisiereFertigungsBeginn()
{
    return m_useCase && m_useCase->AktualisiereFertigungsBeginn();
}

bool Y_Pac_Model_DorvFAuftragNeuAnlegen::SetLockOnSaveFAuftrag()
{
    return m_useCase && m_useCase->SetLockOnSaveFAuftrag();
}

bool Y_Pac_Model_DorvFAuftragNeuAnlegen::ResetLockOnSaveFAuftrag()
{
    return m_useCase && m_useCase->ResetLockOnSaveFAuftrag();
}

std::unique_ptr<Y_Validator> Y_Pac_Model_DorvFAuftragNeuAnlegen::GetNkValidator()
{
    // The caller owns the validator and has to expect null, which is what it gets without a use
    // case.
    return m_useCase ? m_useCase->GetNkValidator() : nullptr;
}

bool Y_Pac_Model_DorvFAuftragNeuAnlegen::GetSelectionReport(Y_Report& report)
{
    return m_useCase && m_useCase->GetSelectionReport(report);
}

bool Y_Pac_Model_DorvFAuftragNeuAnlegen::GetDatumsAuswahlListe(Y_String_List& list) const
{
    // Asks a temporary enum object for its texts, so the dialog can fill its list even when
    // m_useCase is null.
    return Y_AtDorvDatumsAuswahl().GetTEnumValues(list);
}

Y_LStringW Y_Pac_Model_DorvFAuftragNeuAnlegen::GetFAuftragNr() const
{
    return m_useCase ? m_useCase->GetFAuftragNr() : Y_LStringW();
}

void Y_Pac_Model_DorvFAuftragNeuAnlegen::SetFAuftragNr(const Y_LStringW& number)
{
    if (m_useCase) m_useCase->SetFAuftragNr(number);
}

Y_LStringW Y_Pac_Model_DorvFAuftragNeuAnlegen::GetBezeichnung() const
{
    return m_useCase ? m_useCase->GetBezeichnung() : Y_LStringW();
}

void Y_Pac_Model_DorvFAuftragNeuAnlegen::SetBezeichnung(const Y_LStringW& text)
{
    if (m_useCase) m_useCase->SetBezeichnung(text);
}

Y_Date Y_Pac_Model_DorvFAuftragNeuAnlegen::GetFertigungsBeginn() const
{
    // Without a use case the caller gets a default-made date, not an error.
    return m_useCase ? m_useCase->GetFertigungsBeginn() : Y_Date();
}

void Y_Pac_Model_DorvFAuftragNeuAnlegen::SetFertigungsBeginn(const Y_Date& date)
{
    if (m_useCase) m_useCase->SetFertigungsBeginn(date);
}

Y_LStringW Y_Pac_Model_DorvFAuftragNeuAnlegen::GetFertigungsText() const
{
    return m_useCase ? m_useCase->GetFertigungsText() : Y_LStringW();
}

void Y_Pac_Model_DorvFAuftragNeuAnlegen::SetFertigungsText(const Y_LStringW& text)
{
    if (m_useCase) m_useCase->SetFertigungsText(text);
}

Y_LStringW Y_Pac_Model_DorvFAuftragNeuAnlegen::GetDatumsAuswahl() const
{
    return m_useCase ? m_useCase->GetDatumsAuswahl().GetT() : Y_LStringW();
}

void Y_Pac_Model_DorvFAuftragNeuAnlegen::SetDatumsAuswahl(const Y_LStringW& text)
{
    if (!m_useCase) return;
    Y_AtDorvDatumsAuswahl auswahl;
    // SetT tells whether the text names a choice. Without this test an unknown text would hand the
    // use case the default-made value and overwrite the choice it holds.
    if (auswahl.SetT(text)) m_useCase->SetDatumsAuswahl(auswahl);
}

Y_LStringW Y_Pac_Model_DorvFAuftragNeuAnlegen::GetFAufteilKennung() const
{
    return m_useCase ? m_useCase->GetFAufteilKennung() : Y_LStringW();
}

void Y_Pac_Model_DorvFAuftragNeuAnlegen::SetFAufteilKennung(const Y_LStringW& text)
{
    if (m_useCase) m_useCase->SetFAufteilKennung(text);
}

Y_LStringW Y_Pac_Model_DorvFAuftragNeuAnlegen::GetFAufteilKey() const
{
    return m_useCase ? m_useCase->GetFAufteilKey() : Y_LStringW();
}

void Y_Pac_Model_DorvFAuftragNeuAnlegen::SetFAufteilKey(const Y_LStringW& text)
{
    if (m_useCase) m_useCase->SetFAufteilKey(text);
}
