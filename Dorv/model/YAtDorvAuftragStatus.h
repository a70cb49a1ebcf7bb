/*
 * Gives a production order's status as a small value object that holds one of two text keys. The
 * named creators and both converting constructors set that key, and the Ist tests compare it. The
 * rows that link keys to numbers sit in a separate table class, which the value object reaches
 * through GetEnumData.
 */
#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtDorvAuftragStatus.
class DORV_EXPORT Y_AtDorvAuftragStatusData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtDorvAuftragStatusData)
public:
    Y_AtDorvAuftragStatusData();
};

// Status of a production order.
class DORV_EXPORT Y_AtDorvAuftragStatus : public Y_DorvEnum<Y_AtDorvAuftragStatus, IPicturedEnum> {
    Y_DECLARE_CLASSNAME(Y_AtDorvAuftragStatus)
public:
    static constexpr const char* KeyErfasst = "FAUFTRAGSTATUS_0_ERFASST";
    static constexpr const char* KeyFertig = "FAUFTRAGSTATUS_9_FERTIG";

    Y_AtDorvAuftragStatus() = default;
    Y_AtDorvAuftragStatus(const Y_LStringW& key) { Set(key); }
    Y_AtDorvAuftragStatus(const int& dbKey) { SetByDBKey(X_Int32(dbKey)); }

    static Y_AtDorvAuftragStatus Erfasst() { return Y_AtDorvAuftragStatus(Y_LStringW(KeyErfasst)); }
    static Y_AtDorvAuftragStatus Fertig() { return Y_AtDorvAuftragStatus(Y_LStringW(KeyFertig)); }

    bool IstErfasst() const { return IstErfasst(Get()); }
    // Tests the key passed in and ignores the object's own value; the overload without a parameter
    // passes Get() to it.
    bool IstErfasst(const Y_LStringW& key) const { return IsKey(key, KeyErfasst); }
    bool IstFertig() const { return IstFertig(Get()); }
    bool IstFertig(const Y_LStringW& key) const { return IsKey(key, KeyFertig); }

    friend bool operator!=(const Y_AtDorvAuftragStatus& a, const Y_AtDorvAuftragStatus& b) { return !(a == b); }

    // A filter list: a row for all values, then one row per value.
    bool GetFAuftragStatusListeForQuery(Y_ListItemList& list) const;

    Y_EnumData* GetEnumData() const override;
};
