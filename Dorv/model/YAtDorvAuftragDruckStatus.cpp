/*
 * Fills the two-row value table behind an order's print status between a begin and a finish call,
 * and builds the filter list from it with the text key DORV_ALLESTATI.
 */
#include "Dorv/model/YAtDorvAuftragDruckStatus.h"

DORV_DEFINE_ENUM_TABLE(Y_AtDorvAuftragDruckStatusData)

Y_AtDorvAuftragDruckStatusData::Y_AtDorvAuftragDruckStatusData()
{
    BeginInitEnumData();
    AddValue(0, Y_AtDorvAuftragDruckStatus::KeyOhne, 0);
    AddValue(1, Y_AtDorvAuftragDruckStatus::KeyGedruckt, 1);
    FinishInitEnumData();
}

Y_EnumData* Y_AtDorvAuftragDruckStatus::GetEnumData() const { return s_table.Get(); }

bool Y_AtDorvAuftragDruckStatus::GetDruckStatusListeForQuery(Y_ListItemList& list) const { return DorvFillQueryList(*this, list, "DORV_ALLESTATI"); }
