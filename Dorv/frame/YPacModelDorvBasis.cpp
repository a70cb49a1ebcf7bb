#include "Dorv/frame/YPacModelDorvBasis.h"

#include "Dorv/frame/YUcDorvBasis.h"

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
