/*
 * Names who is asking for order data, as a value object holding one of three text keys. The export
 * use case takes it as a parameter when it gathers the order data for a service. The named
 * creators set the key and the Ist tests compare it, while the table class lists the permitted
 * keys.
 */
#pragma once
#include "Dorv/model/YDorvEnum.h"

// The value table of Y_AtDorvDataRequester.
class DORV_EXPORT Y_AtDorvDataRequesterData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtDorvDataRequesterData)
public:
    Y_AtDorvDataRequesterData();
};

// The sibling module that asks the export services for order data. Never stored as a number.
class DORV_EXPORT Y_AtDorvDataRequester : public Y_DorvEnum<Y_AtDorvDataRequester, IEnum> {
    Y_DECLARE_CLASSNAME(Y_AtDorvDataRequester)
public:
    // The spelling is mixed case here but all capitals in the other two, so use these constants
    // instead of typing the text.
    static constexpr const char* KeyHub2D = "Hub2D";
    static constexpr const char* KeyNupa = "NUPA";
    static constexpr const char* KeyTarx = "TARX";

    Y_AtDorvDataRequester() = default;
    Y_AtDorvDataRequester(const Y_LStringW& key) { Set(key); }

    static Y_AtDorvDataRequester Hub2D() { return Y_AtDorvDataRequester(Y_LStringW(KeyHub2D)); }
    static Y_AtDorvDataRequester Nupa() { return Y_AtDorvDataRequester(Y_LStringW(KeyNupa)); }
    static Y_AtDorvDataRequester Tarx() { return Y_AtDorvDataRequester(Y_LStringW(KeyTarx)); }

    bool IstHub2D() const { return IstHub2D(Get()); }
    bool IstHub2D(const Y_LStringW& key) const { return IsKey(key, KeyHub2D); }
    bool IstNupa() const { return IstNupa(Get()); }
    bool IstNupa(const Y_LStringW& key) const { return IsKey(key, KeyNupa); }
    bool IstTarx() const { return IstTarx(Get()); }
    bool IstTarx(const Y_LStringW& key) const { return IsKey(key, KeyTarx); }

    friend bool operator!=(const Y_AtDorvDataRequester& a, const Y_AtDorvDataRequester& b) { return !(a == b); }

    Y_EnumData* GetEnumData() const override;
};
