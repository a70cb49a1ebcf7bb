/*
 * Fills the status table with three entries and derives the filter list from the enum through
 * DorvFillQueryList.
 */
#include "Dorv/model/YAtDorvPositionStatus.h"

DORV_DEFINE_ENUM_TABLE(Y_AtDorvPositionStatusData)

Y_AtDorvPositionStatusData::Y_AtDorvPositionStatusData()
{
    BeginInitEnumData();
    AddValue(0, Y_AtDorvPositionStatus::KeyVerfuegbar, 0);
    AddValue(4, Y_AtDorvPositionStatus::KeyInFremdProduktion, 4);
    // The stored number and the picture differ here: 9 is stored, picture 1 is shown.
    AddValue(9, Y_AtDorvPositionStatus::KeyFertig, 1);
    FinishInitEnumData();
}

Y_EnumData* Y_AtDorvPositionStatus::GetEnumData() const { return s_table.Get(); }

bool Y_AtDorvPositionStatus::GetFPositionStatusListeForQuery(Y_ListItemList& list) const { return DorvFillQueryList(*this, list, "DORV_ALLESTATI"); }
