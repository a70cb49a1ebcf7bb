#pragma once
#include <map>
#include <variant>

#include "YAF32U.h"

// A record of named fields for filter and sort tests. A field given as std::monostate is present but
// empty; a field not given at all is one the record does not have.
struct TestFieldRecord : IFieldValueSource {
    using Value = std::variant<std::monostate, const char*, int, double, bool, Y_Date>;

    TestFieldRecord(const char* name, std::map<std::string, Value> fields) : name(name), fields(std::move(fields)) {}

    bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo*) const override
    {
        auto it = fields.find(key.ToUpper().str());
        if (it == fields.end()) return false;
        Y_FieldValue& v = item.GetValue();
        std::visit([&v](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, const char*>) v.SetStringValue(x);
            else if constexpr (std::is_same_v<T, int>) v.SetInt32Value(x);
            else if constexpr (std::is_same_v<T, double>) v.SetDoubleValue(x);
            else if constexpr (std::is_same_v<T, bool>) v.SetBoolValue(x);
            else if constexpr (std::is_same_v<T, Y_Date>) v.SetDateValue(x);
            else v.Empty();
        }, it->second);
        return true;
    }

    std::string name;
    std::map<std::string, Value> fields;
};

// The names of the records, joined: "A,C".
template <class T>
std::string TestRecordNames(const std::vector<T*>& records)
{
    std::string out;
    for (const T* r : records) out += (out.empty() ? "" : ",") + r->name;
    return out;
}
