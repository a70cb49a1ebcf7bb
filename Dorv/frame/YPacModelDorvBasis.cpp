#include "Dorv/frame/YPacModelDorvBasis.h"

#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YDorvFertigungsPosition.h"

Y_Pac_Model_DorvBasis::Y_Pac_Model_DorvBasis(Y_Uc_DorvBasis* useCase) : Y_Model_Basis(useCase), m_useCase(useCase) {}

Y_Pac_Model_DorvBasis::~Y_Pac_Model_DorvBasis() { m_useCase = nullptr; }

bool Y_Pac_Model_DorvBasis::ActivateModul() { return m_useCase && m_useCase->ActivateModul(); }

bool Y_Pac_Model_DorvBasis::HasToActivateModule() { return m_useCase && m_useCase->HasToActivateModule(); }

bool Y_Pac_Model_DorvBasis::GetBelegArtListe(Y_ListItemList& list) const
{
    list.RemoveAll();
    const Y_AtQueryDorvBelegArt kinds;
    Y_String_Array keys;
    if (!kinds.GetEnumValues(keys)) return false;
    return kinds.FillListItems(keys, list, true);
}

bool Y_Pac_Model_DorvBasis::GetLaenderListe(Y_ListItemList& list) const
{
    list.RemoveAll();
    if (!YGetLandServer()->FillListItems(list)) return false;
    for (int i = 0; i < list.GetCount(); ++i) list.GetAt(i)->SwapColumns(0, 1);
    auto all = std::make_unique<Y_ListItem>(YGetResource()->GetText("TAMV_ALLELAENDER"));
    all->SetData(Y_YidFactory::GetYidAlleEintraege());
    list.AddHead(std::move(all));
    return true;
}

const Y_FieldContainerDef* Y_Pac_Model_DorvBasis::GetFieldContainerDefFertPos() const
{
    Y_FieldContainerDefServer* server = YGetFieldContainerDefServer();
    if (const Y_FieldContainerDef* def = server->GetFieldContainerDef(FertPosDefName)) return def;
    std::unique_ptr<Y_FieldContainerDef> def = CreateFieldContainerDefFertPos();
    if (!def) return nullptr;
    // Two models may build it at once; the server keeps the first and both use that one.
    server->RegisterFieldContainerDef(FertPosDefName, std::move(def));
    return server->GetFieldContainerDef(FertPosDefName);
}

std::unique_ptr<Y_FieldContainerDef> Y_Pac_Model_DorvBasis::CreateFieldContainerDefFertPos() const
{
    auto def = std::make_unique<Y_FieldContainerDef>("FERTIGUNGSPOSITION");
    if (!Y_DorvFertigungsPosition::CreateFieldContainerDef(def.get(), nullptr)) return nullptr;
    return def;
}
