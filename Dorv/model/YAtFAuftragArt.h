/*
 * Represents the kind of a production order as a key, set from the key text or the stored number.
 * The tests come in pairs: one form checks the object's own key, the other a key supplied by the
 * caller.
 */
#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtFAuftragArt.
class DORV_EXPORT Y_AtFAuftragArtData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtFAuftragArtData)
public:
    Y_AtFAuftragArtData();
};

// Kind of a production order. Stored as 0, 1, 2 although the key texts carry 00, 10 and 90.
class DORV_EXPORT Y_AtFAuftragArt : public Y_DorvEnum<Y_AtFAuftragArt, IPicturedEnum> {
    Y_DECLARE_CLASSNAME(Y_AtFAuftragArt)
public:
    static constexpr const char* KeyAVFertigung = "FAUFTRAGART_00_AV";
    static constexpr const char* KeyGlasFertigung = "FAUFTRAGART_10_GLAS";
    static constexpr const char* KeySonstigeFertigung = "FAUFTRAGART_90_SONSTIGE";

    Y_AtFAuftragArt() = default;
    Y_AtFAuftragArt(const Y_LStringW& key) { Set(key); }
    // Pass the stored number, not the digits of the key text: KeyGlasFertigung is 1 here, although
    // its text contains 10.
    Y_AtFAuftragArt(const int& dbKey) { SetByDBKey(X_Int32(dbKey)); }

    // Each factory returns a new value built from its key, so changing the result affects no other
    // object.
    static Y_AtFAuftragArt AVFertigung() { return Y_AtFAuftragArt(Y_LStringW(KeyAVFertigung)); }
    static Y_AtFAuftragArt GlasFertigung() { return Y_AtFAuftragArt(Y_LStringW(KeyGlasFertigung)); }
    static Y_AtFAuftragArt SonstigeFertigung() { return Y_AtFAuftragArt(Y_LStringW(KeySonstigeFertigung)); }

    bool IstAVFertigung() const { return IstAVFertigung(Get()); }
    // Lets a caller classify a bare key without first setting it on an object.
    bool IstAVFertigung(const Y_LStringW& key) const { return IsKey(key, KeyAVFertigung); }
    bool IstGlasFertigung() const { return IstGlasFertigung(Get()); }
    bool IstGlasFertigung(const Y_LStringW& key) const { return IsKey(key, KeyGlasFertigung); }
    bool IstSonstigeFertigung() const { return IstSonstigeFertigung(Get()); }
    bool IstSonstigeFertigung(const Y_LStringW& key) const { return IsKey(key, KeySonstigeFertigung); }

    // A filter list: a row for all values, then one row per value.
    bool GetFAuftragArtListeForQuery(Y_ListItemList& list) const;

    Y_EnumData* GetEnumData() const override;
};
