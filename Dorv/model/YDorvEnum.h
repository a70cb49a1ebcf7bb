#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/DorvModul.h"
#include "YAF32U.h"
#include "yrl/YReport.h"

// What every enumerated attribute type of the component shares: building a value from its key
// text or its database key, comparing key texts exactly, the cleared value "UNKNOWN" and the
// conversions between key text and database key that the table mappings use. A type derives
// from Y_DorvEnum<Type, Base> (Base is IEnum, IPicturedEnum or a framework enumeration) and adds
// its factories and predicates.
template <class Derived, class Base>
class Y_DorvEnum : public Base {
public:
    // The type's own constructors set a value from a key text or a database key (the value table
    // is the derived type's, so the base cannot). A key or database key that is not in the table
    // is kept as the framework keeps it: the value then differs from every listed value.
    Y_DorvEnum() = default;
    Y_DorvEnum(const Y_DorvEnum&) = default;
    Y_DorvEnum& operator=(const Y_DorvEnum& other)
    {
        IEnum::operator=(other);
        return *this;
    }

    friend bool operator==(const Derived& a, const Derived& b) { return a.Get().Compare(b.Get()) == 0; }

    static Derived EmptyValue() { return Derived(Y_LStringW(IEnum::UnknownKey)); }

    // Null stays null in both directions.
    static X_String DBKeyToEnumValue(const X_Int32& dbKey)
    {
        if (dbKey.IsNull()) return X_String();
        return X_String(Derived(dbKey.Get()).Get());
    }
    static X_Int32 EnumValueToDBKey(const X_String& key)
    {
        if (key.IsNull()) return X_Int32();
        return Derived(key.Get()).GetDBKey();
    }

protected:
    static bool IsKey(const Y_LStringW& key, const char* wanted) { return key.Compare(wanted) == 0; }
};

// Fills a filter combo box: a first row for all values (the display text of allKey, no picture),
// then one row per value in table order. False, with the list untouched, when the type has no values.
bool DorvFillQueryList(const IEnum& value, Y_ListItemList& list, const char* allKey);

// The module name of GetDorvModulName(), as the singleton slots need it at compile time.
inline constexpr char DorvModulNameText[] = "dorv_bp";

// Defines the one value table of a type in its source file: built on first use, registered with
// the singleton manager under the module name, built again after the manager released it.
// The singleton report lists each table's class name and address.
#define DORV_DEFINE_ENUM_TABLE(Data)                                                             \
    namespace {                                                                                  \
    void Release##Data(bool byManager);                                                          \
    void Report##Data(Y_Report& report);                                                         \
    constinit Y_SingletonSlot<Data> s_table(&Release##Data, DorvModulNameText, &Report##Data);   \
    void Release##Data(bool byManager) { s_table.Release(byManager); }                           \
    void Report##Data(Y_Report& report) { DorvReportEnumTable(report, s_table.Peek()); }         \
    }

// Writes one table's class name ("<empty>" without table) and address as two cells.
void DorvReportEnumTable(Y_Report& report, const Y_EnumData* table);
// The same for any singleton of the component.
DORV_EXPORT void DorvReportSingleton(Y_Report& report, const IObject* object);
