#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YPacModelDorvFAuftragNeuAnlegen.h"

namespace {

template <class UseCase>
UseCase* FindUseCase()
{
    return dynamic_cast<UseCase*>(YGetUcServer()->GetUseCase(UseCase::StaticClassName()));
}

}  // namespace

Y_Uc_DorvFAuftragNeuAnlegen::Y_Uc_DorvFAuftragNeuAnlegen(IWorkSpace* workSpace)
    : Y_Uc_DorvBasis(workSpace),
      m_model(new Y_Pac_Model_DorvFAuftragNeuAnlegen(this)),
      m_fAuftragArt(Y_AtFAuftragArt::AVFertigung()),
      m_fertigungsBeginn(Y_Date::GetCurrentDate()),
      m_datumsAuswahl(Y_AtDorvDatumsAuswahl::Automatisch())
{
    Init();
}

Y_Uc_DorvFAuftragNeuAnlegen::Y_Uc_DorvFAuftragNeuAnlegen(const Y_Uc_DorvFAuftragNeuAnlegen& other)
    : Y_Uc_DorvBasis(other)
{
    *this = other;
}

Y_Uc_DorvFAuftragNeuAnlegen& Y_Uc_DorvFAuftragNeuAnlegen::operator=(const Y_Uc_DorvFAuftragNeuAnlegen& other)
{
    if (this == &other) return *this;
    Y_Uc_DorvBasis::operator=(other);
    // A copy has a model of its own; everything else is copied as it stands.
    if (!m_model) m_model = new Y_Pac_Model_DorvFAuftragNeuAnlegen(this);
    m_usingPac = other.m_usingPac;
    m_initialData = other.m_initialData;
    m_nupaRequest = other.m_nupaRequest;
    m_fAuftragArt = other.m_fAuftragArt;
    m_fAuftragNr = other.m_fAuftragNr;
    m_lastFAuftragId = other.m_lastFAuftragId;
    m_bezeichnung = other.m_bezeichnung;
    m_fertigungsBeginn = other.m_fertigungsBeginn;
    m_fertigungsText = other.m_fertigungsText;
    m_posSelection = other.m_posSelection;
    m_belegArt = other.m_belegArt;
    m_belegNr = other.m_belegNr;
    m_belegIds = other.m_belegIds;
    m_isBelegSelectionSet = other.m_isBelegSelectionSet;
    m_mitBelegStapelSortierung = other.m_mitBelegStapelSortierung;
    m_isExterneFertigung = other.m_isExterneFertigung;
    m_fAuftragNrListe = other.m_fAuftragNrListe;
    m_fAufteilKennung = other.m_fAufteilKennung;
    m_fAufteilKey = other.m_fAufteilKey;
    m_datumsAuswahl = other.m_datumsAuswahl;
    m_holdsSaveLock = false;   // the lock stays with the one that took it
    return *this;
}

Y_Uc_DorvFAuftragNeuAnlegen::~Y_Uc_DorvFAuftragNeuAnlegen()
{
    Destroy();
}

Y_Uc_Basis* Y_Uc_DorvFAuftragNeuAnlegen::Create(IWorkSpace* workSpace)
{
    return new Y_Uc_DorvFAuftragNeuAnlegen(workSpace);
}

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvFAuftragNeuAnlegen::Clone() const
{
    return std::make_unique<Y_Uc_DorvFAuftragNeuAnlegen>(GetWorkSpace());
}

bool Y_Uc_DorvFAuftragNeuAnlegen::IsInValid() const
{
    return Y_Uc_DorvBasis::IsInValid() || m_model == nullptr;
}

void Y_Uc_DorvFAuftragNeuAnlegen::Update(Y_Uc_Basis* sender, const Y_UcMsg& message)
{
    Y_Uc_DorvBasis::Update(sender, message);
}

bool Y_Uc_DorvFAuftragNeuAnlegen::Init()
{
    m_datumsAuswahl = Y_AtDorvDatumsAuswahl::Automatisch();
    m_lastFAuftragId = X_Id();
    if (m_isBelegSelectionSet) return true;
    m_fAuftragNr.Empty();
    m_bezeichnung.Empty();
    m_fertigungsText.Empty();
    m_fertigungsBeginn = Y_Date::GetCurrentDate();
    m_posSelection.RemoveAll();
    m_belegIds.RemoveAll();
    m_initialData.reset();
    return true;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::InitFertigungsAuftragAusBeleg()
{
    m_fertigungsBeginn = Y_Date::GetCurrentDate();
    m_fertigungsText.Empty();
    m_datumsAuswahl = Y_AtDorvDatumsAuswahl::Automatisch();
    m_lastFAuftragId = X_Id();
    m_posSelection.RemoveAll();
    m_initialData.reset();
    return true;
}

void Y_Uc_DorvFAuftragNeuAnlegen::Destroy()
{
    if (m_holdsSaveLock) ResetLockOnSaveFAuftrag();
    m_initialData.reset();
    delete m_model;
    m_model = nullptr;
    m_nupaRequest = nullptr;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::ErzeugeFertigungsAuftrag(const Y_ID&) { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::InsertFertigungsAuftrag(Y_DorvFertigungsAuftrag*, const Y_ID&) { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::GetInitialFertigungsAuftragsData() { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::GetAnschriftenFromInitialData(Y_DorvFertigungsAuftrag*) { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::GetFertigungsbeginnFromBeleg() { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::CheckFAuftragNummer() { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::GetIncludedBelegInFAuftrag(Y_String_Array&) { return true; }

void Y_Uc_DorvFAuftragNeuAnlegen::SetBelegForAuftragAusBeleg(const Y_LStringW& belegArt, const Y_LStringW& belegNr)
{
    m_belegArt = belegArt;
    m_belegNr = belegNr;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::ErzeugeFertigungsAuftragAusBeleg() { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::GetPosSelectionListByBelegNr() { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::AddSelectedPositionen(const Y_Yid_Array&) { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::SetSelectedBelegListe(const IStorableListe*) { return false; }

void Y_Uc_DorvFAuftragNeuAnlegen::ResetBelegSelection()
{
    m_belegIds.RemoveAll();
    m_isBelegSelectionSet = false;
    m_isExterneFertigung = false;
    m_posSelection.RemoveAll();
}

void Y_Uc_DorvFAuftragNeuAnlegen::ResetPosSelectionList()
{
    m_posSelection.RemoveAll();
}

bool Y_Uc_DorvFAuftragNeuAnlegen::AktualisiereFertigungsBeginn() { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::GetSelectionReport(Y_Report&) { return false; }
Y_DorvFertigungsPosition* Y_Uc_DorvFAuftragNeuAnlegen::GetFPosition(const Y_ID&) const { return nullptr; }
bool Y_Uc_DorvFAuftragNeuAnlegen::SetLockOnSaveFAuftrag() { return false; }
bool Y_Uc_DorvFAuftragNeuAnlegen::ResetLockOnSaveFAuftrag() { return false; }
std::unique_ptr<Y_Validator> Y_Uc_DorvFAuftragNeuAnlegen::GetNkValidator() { return nullptr; }
