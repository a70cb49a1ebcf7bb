#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtDorvFAuftragTerminArt.
class DORV_EXPORT Y_AtDorvFAuftragTerminArtData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtDorvFAuftragTerminArtData)
public:
    Y_AtDorvFAuftragTerminArtData();
};

// Which date a date filter of the order and document selections applies to, as a day or as a calendar
// week. Never stored as a number.
class DORV_EXPORT Y_AtDorvFAuftragTerminArt : public Y_DorvEnum<Y_AtDorvFAuftragTerminArt, IEnum> {
    Y_DECLARE_CLASSNAME(Y_AtDorvFAuftragTerminArt)
public:
    static constexpr const char* KeyOhneDatum = "FATERMINART_OHNE";
    static constexpr const char* KeyErfassungsDatum = "FATERMINART_ERFDATUM";
    static constexpr const char* KeyStatusDatum = "FATERMINART_STATUSDATUM";
    static constexpr const char* KeyDruckDatum = "FATERMINART_DRUCKDATUM";
    static constexpr const char* KeyLieferDatum = "FATERMINART_LIEFERDATUM";
    static constexpr const char* KeyLieferWoche = "FATERMINART_LIEFERWOCHE";
    static constexpr const char* KeyGlasLieferDatum = "FATERMINART_GLASLIEFERDATUM";
    static constexpr const char* KeyGlasLieferWoche = "FATERMINART_GLASLIEFERWOCHE";
    static constexpr const char* KeyRolladenLieferDatum = "FATERMINART_ROLLADENLIEFERDATUM";
    static constexpr const char* KeyRolladenLieferWoche = "FATERMINART_ROLLADENLIEFERWOCHE";
    static constexpr const char* KeyFertigungsBeginn = "FATERMINART_FERTIGBEGINN";
    static constexpr const char* KeyFertigungsWoche = "FATERMINART_FERTIGWOCHE";
    static constexpr const char* KeyMontageBeginn = "FATERMINART_MONTAGEBEGINN";
    static constexpr const char* KeyMontageWoche = "FATERMINART_MONTAGEWOCHE";

    Y_AtDorvFAuftragTerminArt() = default;
    Y_AtDorvFAuftragTerminArt(const Y_LStringW& key) { Set(key); }

    Y_LStringW GetOhneDatumKey() const { return KeyOhneDatum; }
    Y_LStringW GetErfassungsDatumKey() const { return KeyErfassungsDatum; }
    Y_LStringW GetStatusDatumKey() const { return KeyStatusDatum; }
    Y_LStringW GetDruckDatumKey() const { return KeyDruckDatum; }
    Y_LStringW GetLieferDatumKey() const { return KeyLieferDatum; }
    Y_LStringW GetLieferWocheKey() const { return KeyLieferWoche; }
    Y_LStringW GetGlasLieferDatumKey() const { return KeyGlasLieferDatum; }
    Y_LStringW GetGlasLieferWocheKey() const { return KeyGlasLieferWoche; }
    Y_LStringW GetRolladenLieferDatumKey() const { return KeyRolladenLieferDatum; }
    Y_LStringW GetRolladenLieferWocheKey() const { return KeyRolladenLieferWoche; }
    Y_LStringW GetFertigungsBeginnKey() const { return KeyFertigungsBeginn; }
    Y_LStringW GetFertigungsWocheKey() const { return KeyFertigungsWoche; }
    Y_LStringW GetMontageBeginnKey() const { return KeyMontageBeginn; }
    Y_LStringW GetMontageWocheKey() const { return KeyMontageWoche; }

    // True for "no date filter".
    bool IstOhneDatum() const;
    // True when the filter applies to a calendar week rather than a day.
    bool IstTerminArtWoche() const;
    // Appends the display texts of the kinds a document carries (all but the entry, status and
    // print dates, which only orders have), in table order. The list is not emptied first.
    bool GetTerminArtenForBelege(Y_String_Array& texts) const;

    Y_EnumData* GetEnumData() const override;
};
