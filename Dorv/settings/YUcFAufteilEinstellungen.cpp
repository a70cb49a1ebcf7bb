/*
 * Ties the record handling inherited from the base class to one settings record type. The
 * overrides supply a new record, its start values and the document kind, while the typed methods
 * call the inherited ones and narrow the result with a cast. Construction runs Init, which sets
 * the model.
 */
#include "Dorv/settings/YUcFAufteilEinstellungen.h"

#include "Dorv/settings/YPacModelBelegAufteilEinstellungen.h"

Y_Uc_FAufteilEinstellungen::Y_Uc_FAufteilEinstellungen(IWorkSpace* workSpace) : Y_Uc_BelegAufteilEinstellungen(workSpace)
{
    Init();
}

Y_Uc_FAufteilEinstellungen::~Y_Uc_FAufteilEinstellungen() { Destroy(); }

std::unique_ptr<Y_Uc_Basis> Y_Uc_FAufteilEinstellungen::Clone() const
{
    // Only the workspace is passed on; the new object builds its own model in the constructor.
    return std::make_unique<Y_Uc_FAufteilEinstellungen>(GetWorkSpace());
}

bool Y_Uc_FAufteilEinstellungen::Init()
{
    SetModel(std::make_unique<Y_Pac_Model_FAufteilEinstellungen>(this));
    RegisterSettingsTable();
    return true;
}

Y_Pac_Model_FAufteilEinstellungen* Y_Uc_FAufteilEinstellungen::GetModel() const
{
    return dynamic_cast<Y_Pac_Model_FAufteilEinstellungen*>(GetBaseModel());
}

Y_LStringW Y_Uc_FAufteilEinstellungen::GetBelegArtForAufteilung() const
{
    return Y_AtNummernkreisDokumentArt::FertigungsAufteilung().Get();
}

std::unique_ptr<Y_DorvAufteilEinstellungenBasis> Y_Uc_FAufteilEinstellungen::CreateRecord() const
{
    return std::make_unique<Y_DorvFAufteilEinstellungen>(GetRecordYid(), GetWorkSpace());
}

void Y_Uc_FAufteilEinstellungen::SetzeStartWerte(Y_DorvAufteilEinstellungenBasis& record) const
{
    // A record of another type fails the cast and stays unchanged.
    if (auto* own = dynamic_cast<Y_DorvFAufteilEinstellungen*>(&record)) own->SetzeFAufteilEinstellungenStartWerte();
}

Y_DorvFAufteilEinstellungen* Y_Uc_FAufteilEinstellungen::GibFAufteilEinstellungen(Y_Uc_Basis* caller)
{
    // Null comes back when the inherited call gives none or a record of another type.
    return dynamic_cast<Y_DorvFAufteilEinstellungen*>(GibRecord(caller));
}

std::unique_ptr<Y_DorvFAufteilEinstellungen> Y_Uc_FAufteilEinstellungen::LoadFAufteilEinstellungen() const
{
    return YDorvOwnedAs<Y_DorvFAufteilEinstellungen>(LoadRecord());
}

Y_DorvFAufteilEinstellungen* Y_Uc_FAufteilEinstellungen::CreateDefaultFAufteilEinstellungen()
{
    return dynamic_cast<Y_DorvFAufteilEinstellungen*>(CreateDefaultRecord());
}
