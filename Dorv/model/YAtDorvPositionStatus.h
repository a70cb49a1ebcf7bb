/*
 * Represents the status of a position as a key, which can be set from the key text or from the
 * stored number. The factories build a value from a fixed key, and the tests compare keys, so
 * neither depends on the numbers in the table.
 */
#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtDorvPositionStatus.
class DORV_EXPORT Y_AtDorvPositionStatusData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtDorvPositionStatusData)
public:
    Y_AtDorvPositionStatusData();
};

// Status of a position. The pictures are 0, 4, 1: production elsewhere shares its picture with the
// order lists.
class DORV_EXPORT Y_AtDorvPositionStatus : public Y_DorvEnum<Y_AtDorvPositionStatus, IPicturedEnum> {
    Y_DECLARE_CLASSNAME(Y_AtDorvPositionStatus)
public:
    // The digit inside each key text equals the stored number, 0, 4 or 9, and not the picture.
    static constexpr const char* KeyVerfuegbar = "DORV_0_VERFUEGBAR";
    static constexpr const char* KeyInFremdProduktion = "DORV_4_INFREMDPRODUKTION";
    static constexpr const char* KeyFertig = "DORV_9_FERTIG";

    Y_AtDorvPositionStatus() = default;
    Y_AtDorvPositionStatus(const Y_LStringW& key) { Set(key); }
    // Takes the stored number, not the picture: 9 stands for KeyFertig, while 1 is only its
    // picture.
    Y_AtDorvPositionStatus(const int& dbKey) { SetByDBKey(X_Int32(dbKey)); }

    static Y_AtDorvPositionStatus Verfuegbar() { return Y_AtDorvPositionStatus(Y_LStringW(KeyVerfuegbar)); }
    static Y_AtDorvPositionStatus InFremdProduktion() { return Y_AtDorvPositionStatus(Y_LStringW(KeyInFremdProduktion)); }
    static Y_AtDorvPositionStatus Fertig() { return Y_AtDorvPositionStatus(Y_LStringW(KeyFertig)); }

    bool IstVerfuegbar() const { return IstVerfuegbar(Get()); }
    // Tests the key passed in and ignores the object's own value; the overload without a parameter
    // hands its own key to this one.
    bool IstVerfuegbar(const Y_LStringW& key) const { return IsKey(key, KeyVerfuegbar); }
    bool IstInFremdProduktion() const { return IstInFremdProduktion(Get()); }
    bool IstInFremdProduktion(const Y_LStringW& key) const { return IsKey(key, KeyInFremdProduktion); }
    bool IstFertig() const { return IstFertig(Get()); }
    bool IstFertig(const Y_LStringW& key) const { return IsKey(key, KeyFertig); }

    // Derived from operator==, so the two cannot contradict each other.
    friend bool operator!=(const Y_AtDorvPositionStatus& a, const Y_AtDorvPositionStatus& b) { return !(a == b); }

    // A filter list: a row for all values, then one row per value.
    bool GetFPositionStatusListeForQuery(Y_ListItemList& list) const;

    Y_EnumData* GetEnumData() const override;
};
