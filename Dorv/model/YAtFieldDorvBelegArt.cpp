/*
 * Limits the sales document kinds to two entries by supplying a separate table that reuses the
 * keys of Y_AtVKBelegArt.
 */
#include "Dorv/model/YAtFieldDorvBelegArt.h"

DORV_DEFINE_ENUM_TABLE(Y_AtFieldDorvBelegArtData)

Y_AtFieldDorvBelegArtData::Y_AtFieldDorvBelegArtData()
{
    BeginInitEnumData();
    AddValue(20, Y_AtVKBelegArt::KeyAuftrag, 1);
    AddValue(30, Y_AtVKBelegArt::KeyBetriebsAuftrag, 2);
    FinishInitEnumData();
}

Y_EnumData* Y_AtFieldDorvBelegArt::GetEnumData() const { return s_table.Get(); }
