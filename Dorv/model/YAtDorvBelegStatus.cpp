/*
 * Fills the table of the four document states and builds the filter list from it.
 */
#include "Dorv/model/YAtDorvBelegStatus.h"

DORV_DEFINE_ENUM_TABLE(Y_AtDorvBelegStatusData)

Y_AtDorvBelegStatusData::Y_AtDorvBelegStatusData()
{
    BeginInitEnumData();
    AddValue(0, Y_AtDorvBelegStatus::KeyVerfuegbar, 0);
    // The first numbers leave gaps (0, 5, 7, 9) as the key texts do; the last run 0 to 3.
    AddValue(5, Y_AtDorvBelegStatus::KeyInProduktion, 1);
    AddValue(7, Y_AtDorvBelegStatus::KeyTeilFertig, 2);
    AddValue(9, Y_AtDorvBelegStatus::KeyFertig, 3);
    FinishInitEnumData();
}

Y_EnumData* Y_AtDorvBelegStatus::GetEnumData() const { return s_table.Get(); }

bool Y_AtDorvBelegStatus::GetFBelegStatusListeForQuery(Y_ListItemList& list) const { return DorvFillQueryList(*this, list, "DORV_ALLESTATI"); }
