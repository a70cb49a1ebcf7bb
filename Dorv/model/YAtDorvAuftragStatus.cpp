/*
 * Fills the table of the two order states and builds the filter list from it.
 */
#include "Dorv/model/YAtDorvAuftragStatus.h"

DORV_DEFINE_ENUM_TABLE(Y_AtDorvAuftragStatusData)

Y_AtDorvAuftragStatusData::Y_AtDorvAuftragStatusData()
{
    BeginInitEnumData();
    AddValue(0, Y_AtDorvAuftragStatus::KeyErfasst, 0);
    // The first number repeats the 9 in the key text; the last counts rows from 0.
    AddValue(9, Y_AtDorvAuftragStatus::KeyFertig, 1);
    FinishInitEnumData();
}

Y_EnumData* Y_AtDorvAuftragStatus::GetEnumData() const { return s_table.Get(); }

bool Y_AtDorvAuftragStatus::GetFAuftragStatusListeForQuery(Y_ListItemList& list) const { return DorvFillQueryList(*this, list, "DORV_ALLESTATI"); }
