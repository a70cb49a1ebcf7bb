/*
 * Fills the table of the two date choices from a list of keys in one call, without numbers.
 */
#include "Dorv/model/YAtDorvDatumsAuswahl.h"

DORV_DEFINE_ENUM_TABLE(Y_AtDorvDatumsAuswahlData)

Y_AtDorvDatumsAuswahlData::Y_AtDorvDatumsAuswahlData()
{
    InitEnumData(std::vector<Y_LStringW>{
        Y_AtDorvDatumsAuswahl::KeyAutomatisch,
        Y_AtDorvDatumsAuswahl::KeyManuell,
    });
}

Y_EnumData* Y_AtDorvDatumsAuswahl::GetEnumData() const { return s_table.Get(); }
