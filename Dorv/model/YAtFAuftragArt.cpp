/*
 * Fills the production order kind table with three entries and derives the filter list from the
 * enum.
 */
#include "Dorv/model/YAtFAuftragArt.h"

DORV_DEFINE_ENUM_TABLE(Y_AtFAuftragArtData)

Y_AtFAuftragArtData::Y_AtFAuftragArtData()
{
    BeginInitEnumData();
    // For these entries the stored number and the picture are the same, 0 to 2.
    AddValue(0, Y_AtFAuftragArt::KeyAVFertigung, 0);
    AddValue(1, Y_AtFAuftragArt::KeyGlasFertigung, 1);
    AddValue(2, Y_AtFAuftragArt::KeySonstigeFertigung, 2);
    FinishInitEnumData();
}

Y_EnumData* Y_AtFAuftragArt::GetEnumData() const { return s_table.Get(); }

bool Y_AtFAuftragArt::GetFAuftragArtListeForQuery(Y_ListItemList& list) const { return DorvFillQueryList(*this, list, "DORV_ALLEFAUFTRAGARTEN"); }
