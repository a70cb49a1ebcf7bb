#pragma once
#include "YAF32U.h"

// The value table of the object kinds.
class Y_AtYbsObjectData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtYbsObjectData)
public:
    Y_AtYbsObjectData();
};

// The kind of object a workflow task works on (the first parameter of a configured task).
class Y_AtYbsObject : public IEnum {
    Y_DECLARE_CLASSNAME(Y_AtYbsObject)
public:
    static constexpr const char* KeyFertigungsAuftrag = "FertigungsAuftrag";
    static constexpr const char* KeyVKBeleg = "VKBeleg";

    Y_AtYbsObject() = default;
    explicit Y_AtYbsObject(const Y_LStringW& key) { Set(key); }

    static Y_AtYbsObject FertigungsAuftrag() { return Y_AtYbsObject(Y_LStringW(KeyFertigungsAuftrag)); }
    bool IstFertigungsAuftrag() const { return Get().EqualsNoCase(KeyFertigungsAuftrag); }

    Y_EnumData* GetEnumData() const override;
};
