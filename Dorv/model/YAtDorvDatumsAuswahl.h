#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtDorvDatumsAuswahl.
class DORV_EXPORT Y_AtDorvDatumsAuswahlData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtDorvDatumsAuswahlData)
public:
    Y_AtDorvDatumsAuswahlData();
};

// Whether the dates of a new order are taken automatically or entered by hand. Never stored as a
// number.
class DORV_EXPORT Y_AtDorvDatumsAuswahl : public Y_DorvEnum<Y_AtDorvDatumsAuswahl, IEnum> {
    Y_DECLARE_CLASSNAME(Y_AtDorvDatumsAuswahl)
public:
    static constexpr const char* KeyAutomatisch = "DATUMSAUSWAHL_AUTOMATISCH";
    static constexpr const char* KeyManuell = "DATUMSAUSWAHL_MANUELL";

    Y_AtDorvDatumsAuswahl() = default;
    Y_AtDorvDatumsAuswahl(const Y_LStringW& key) { Set(key); }

    static Y_AtDorvDatumsAuswahl Automatisch() { return Y_AtDorvDatumsAuswahl(Y_LStringW(KeyAutomatisch)); }
    static Y_AtDorvDatumsAuswahl Manuell() { return Y_AtDorvDatumsAuswahl(Y_LStringW(KeyManuell)); }

    bool IstAutomatisch() const { return IsKey(Get(), KeyAutomatisch); }
    bool IstManuell() const { return IsKey(Get(), KeyManuell); }

    Y_EnumData* GetEnumData() const override;
};
