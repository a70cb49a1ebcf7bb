/*
 * Describes how far a production document has got, as a value object holding one of four text
 * keys. A status is made from a key, from a stored number or by a named creator, and is then asked
 * through the Ist tests. The numbers belong to the table class, so a new state needs a key here
 * and a row there.
 */
#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtDorvBelegStatus.
class DORV_EXPORT Y_AtDorvBelegStatusData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtDorvBelegStatusData)
public:
    Y_AtDorvBelegStatusData();
};

// Production status of a production document. The key texts carry the status number, so sorting by key
// text sorts by status.
class DORV_EXPORT Y_AtDorvBelegStatus : public Y_DorvEnum<Y_AtDorvBelegStatus, IPicturedEnum> {
    Y_DECLARE_CLASSNAME(Y_AtDorvBelegStatus)
public:
    // Sorting by text works while the number has one digit: a key starting with DORV_10_ would
    // come before DORV_5_INPRODUKTION, because 1 sorts before 5.
    static constexpr const char* KeyVerfuegbar = "DORV_0_VERFUEGBAR";
    static constexpr const char* KeyInProduktion = "DORV_5_INPRODUKTION";
    static constexpr const char* KeyTeilFertig = "DORV_7_TEILFERTIG";
    static constexpr const char* KeyFertig = "DORV_9_FERTIG";

    Y_AtDorvBelegStatus() = default;
    Y_AtDorvBelegStatus(const Y_LStringW& key) { Set(key); }
    Y_AtDorvBelegStatus(const int& dbKey) { SetByDBKey(X_Int32(dbKey)); }

    static Y_AtDorvBelegStatus Verfuegbar() { return Y_AtDorvBelegStatus(Y_LStringW(KeyVerfuegbar)); }
    static Y_AtDorvBelegStatus InProduktion() { return Y_AtDorvBelegStatus(Y_LStringW(KeyInProduktion)); }
    static Y_AtDorvBelegStatus TeilFertig() { return Y_AtDorvBelegStatus(Y_LStringW(KeyTeilFertig)); }
    static Y_AtDorvBelegStatus Fertig() { return Y_AtDorvBelegStatus(Y_LStringW(KeyFertig)); }

    bool IstVerfuegbar() const { return IstVerfuegbar(Get()); }
    bool IstVerfuegbar(const Y_LStringW& key) const { return IsKey(key, KeyVerfuegbar); }
    bool IstInProduktion() const { return IstInProduktion(Get()); }
    bool IstInProduktion(const Y_LStringW& key) const { return IsKey(key, KeyInProduktion); }
    bool IstTeilFertig() const { return IstTeilFertig(Get()); }
    bool IstTeilFertig(const Y_LStringW& key) const { return IsKey(key, KeyTeilFertig); }
    bool IstFertig() const { return IstFertig(Get()); }
    // Compares with DORV_9_FERTIG alone, so a partly finished document, at DORV_7_TEILFERTIG, has
    // to be asked for through IstTeilFertig.
    bool IstFertig(const Y_LStringW& key) const { return IsKey(key, KeyFertig); }

    friend bool operator!=(const Y_AtDorvBelegStatus& a, const Y_AtDorvBelegStatus& b) { return !(a == b); }

    // A filter list: a row for all values, then one row per value.
    bool GetFBelegStatusListeForQuery(Y_ListItemList& list) const;

    Y_EnumData* GetEnumData() const override;
};
