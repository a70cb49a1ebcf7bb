#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtDorvAuftragDruckStatus.
class DORV_EXPORT Y_AtDorvAuftragDruckStatusData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtDorvAuftragDruckStatusData)
public:
    Y_AtDorvAuftragDruckStatusData();
};

// Print status of a production order. The printed value is stored as 1 although its key text carries a
// 5.
class DORV_EXPORT Y_AtDorvAuftragDruckStatus : public Y_DorvEnum<Y_AtDorvAuftragDruckStatus, IPicturedEnum> {
    Y_DECLARE_CLASSNAME(Y_AtDorvAuftragDruckStatus)
public:
    static constexpr const char* KeyOhne = "FAUFTRAGDRUCK_0_OHNE";
    static constexpr const char* KeyGedruckt = "FAUFTRAGDRUCK_5_GEDRUCKT";

    Y_AtDorvAuftragDruckStatus() = default;
    Y_AtDorvAuftragDruckStatus(const Y_LStringW& key) { Set(key); }
    Y_AtDorvAuftragDruckStatus(const int& dbKey) { SetByDBKey(X_Int32(dbKey)); }

    static Y_AtDorvAuftragDruckStatus Ohne() { return Y_AtDorvAuftragDruckStatus(Y_LStringW(KeyOhne)); }
    static Y_AtDorvAuftragDruckStatus Gedruckt() { return Y_AtDorvAuftragDruckStatus(Y_LStringW(KeyGedruckt)); }

    bool IstOhne() const { return IstOhne(Get()); }
    bool IstOhne(const Y_LStringW& key) const { return IsKey(key, KeyOhne); }
    bool IstGedruckt() const { return IstGedruckt(Get()); }
    bool IstGedruckt(const Y_LStringW& key) const { return IsKey(key, KeyGedruckt); }

    friend bool operator!=(const Y_AtDorvAuftragDruckStatus& a, const Y_AtDorvAuftragDruckStatus& b) { return !(a == b); }

    // A filter list: a row for all values, then one row per value.
    bool GetDruckStatusListeForQuery(Y_ListItemList& list) const;

    Y_EnumData* GetEnumData() const override;
};
