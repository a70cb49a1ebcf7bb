/*
 * Fills the table of the three requesting modules; its rows are added with a key alone, without
 * any numbers.
 */
#include "Dorv/model/YAtDorvDataRequester.h"

DORV_DEFINE_ENUM_TABLE(Y_AtDorvDataRequesterData)

Y_AtDorvDataRequesterData::Y_AtDorvDataRequesterData()
{
    BeginInitEnumData();
    AddValue(Y_AtDorvDataRequester::KeyHub2D);
    AddValue(Y_AtDorvDataRequester::KeyNupa);
    AddValue(Y_AtDorvDataRequester::KeyTarx);
    FinishInitEnumData();
}

Y_EnumData* Y_AtDorvDataRequester::GetEnumData() const { return s_table.Get(); }
