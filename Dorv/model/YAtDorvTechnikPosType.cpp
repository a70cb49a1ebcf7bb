/*
 * Fills the position type table with six entries, numbered 1 to 6 and without pictures.
 */
#include "Dorv/model/YAtDorvTechnikPosType.h"

DORV_DEFINE_ENUM_TABLE(Y_AtDorvTechnikPosTypeDataClass)

Y_AtDorvTechnikPosTypeDataClass::Y_AtDorvTechnikPosTypeDataClass()
{
    BeginInitEnumData();
    // Numbering starts at 1, so a stored 0 matches no entry here.
    AddValue(1, Y_AtDorvTechnikPosType::KeyKonstruktion);
    AddValue(2, Y_AtDorvTechnikPosType::KeyArtikel);
    AddValue(3, Y_AtDorvTechnikPosType::KeyFreierArtikel);
    AddValue(4, Y_AtDorvTechnikPosType::KeyTechnikArtikel);
    AddValue(5, Y_AtDorvTechnikPosType::KeyVermassungsArtikel);
    AddValue(6, Y_AtDorvTechnikPosType::KeyTechnikVermassungsArtikel);
    FinishInitEnumData();
}

Y_EnumData* Y_AtDorvTechnikPosType::GetEnumData() const { return s_table.Get(); }
