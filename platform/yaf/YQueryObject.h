#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "YDI32U.h"
#include "yaf/YFieldContainer.h"
#include "yaf/YListItem.h"

// Query and sort objects evaluated in memory. A query object is a list of conditions over field key
// paths (the keys of print fields, Y_FieldContainerDef); a record matches when it meets every
// condition. A sort object is a list of field keys with a direction. Neither ever becomes SQL:
// conditions and keys come from users, files and other modules, so they are only ever compared
// against the values a record answers for a key.

// Something whose fields can be asked by key path, as print fields are.
class IFieldValueSource {
public:
    virtual ~IFieldValueSource() = default;
    // Answers the value of the field the key path names; false when the object has no such field.
    virtual bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item,
                                    Y_FieldContainerInfo* info) const = 0;
};

// A record whose print fields answer the questions (its FillFieldContainer), seen as a source of
// field values; it only points at the record.
template <class T>
class Y_FieldValueSourceOf : public IFieldValueSource {
public:
    explicit Y_FieldValueSourceOf(T* record) : m_record(record) {}
    bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo* info) const override
    {
        return m_record->FillFieldContainer(key, item, info);
    }
    T* Record() const { return m_record; }

private:
    T* m_record;
};

// The stored numbers are part of the archive form: do not renumber.
enum class Y_QueryOperator : std::uint8_t {
    Equal = 0,
    NotEqual = 1,
    Less = 2,
    LessEqual = 3,
    Greater = 4,
    GreaterEqual = 5,
    Between = 6,     // two values, both bounds included
    InList = 7,      // one or more values
    Like = 8,        // one pattern: '*' any run of characters, '?' one character, case ignored
    IsNull = 9,      // no value
    IsNotNull = 10,  // no value
};

// Name of the operator in the exchange form ("EQ", "NE", ...) and back; false for an unknown name.
const char* Y_QueryOperatorName(Y_QueryOperator op);
bool Y_QueryOperatorFromName(const Y_LStringW& name, Y_QueryOperator& op);

// One condition. Values are kept as texts and read in the kind of the field they are compared with
// (a number field reads "10" as the number 10, a date field "2026-03-01" as that day), so a
// condition written by hand in a file means what it says.
class Y_QueryEntry {
public:
    Y_QueryEntry() = default;
    Y_QueryEntry(Y_LStringW fieldKey, Y_QueryOperator op, std::vector<Y_LStringW> values = {})
        : m_fieldKey(std::move(fieldKey)), m_operator(op), m_values(std::move(values)) {}

    const Y_LStringW& GetFieldKey() const { return m_fieldKey; }
    Y_QueryOperator GetOperator() const { return m_operator; }
    const std::vector<Y_LStringW>& GetValues() const { return m_values; }

    // True when the key is given and the number of values suits the operator.
    bool IsWellFormed() const;

    friend bool operator==(const Y_QueryEntry&, const Y_QueryEntry&) = default;

private:
    Y_LStringW m_fieldKey;
    Y_QueryOperator m_operator = Y_QueryOperator::Equal;
    std::vector<Y_LStringW> m_values;
};

class Y_QueryObject : public IExportable {
    Y_DECLARE_CLASSNAME(Y_QueryObject)
public:
    Y_QueryObject() = default;

    const Y_LStringW& GetName() const { return m_name; }
    void SetName(const Y_LStringW& name) { m_name = name; }

    // Appends a condition; false (and nothing added) when it is not well formed.
    bool AddEntry(const Y_QueryEntry& entry);
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const Y_QueryEntry* GetEntry(int index) const;
    bool RemoveEntry(int index);
    void RemoveAllEntries() { m_entries.clear(); }

    // Takes over name and conditions; the comparator stays this object's own.
    void CopyFrom(const Y_QueryObject& other);
    // The comparator of values (the workspace's); null: the default comparison. Not owned.
    void SetComparator(const Y_DataComparator* comparator) { m_comparator = comparator; }

    // Whether the record meets every condition (an object without conditions matches everything).
    // False when it cannot be decided: the record lacks a field a condition names, or a condition's
    // value cannot be read in the field's kind; the reason goes into err when given.
    bool Matches(const IFieldValueSource& record, bool& match, Y_Error* err = nullptr,
                 Y_FieldContainerInfo* info = nullptr) const;

    // Appends the matching records of the pool to result, in pool order. False (result as far as it
    // got) when a record could not be decided.
    template <class T>
    bool Find(const std::vector<T*>& pool, std::vector<T*>& result, Y_Error* err = nullptr,
              Y_FieldContainerInfo* info = nullptr) const
    {
        for (T* record : pool) {
            bool match = false;
            if (!record || !Matches(*record, match, err, info)) return false;
            if (match) result.push_back(record);
        }
        return true;
    }

    // The columns of a filter editor ("FELD", "OPERATOR", "WERT") and one row per condition: the
    // field key, the operator's name and the values joined by ";".
    void GetDisplayables(Y_ListViewColumnDefArray& columns) const;
    bool GetListItemList(Y_ListItemList& list, Y_FieldContainerInfo* info = nullptr) const;

    // Archive form: [UByte version 1][name][Int32 count] then per condition [key][UByte operator]
    // [Int32 value count][values]. A load that fails leaves the object unchanged.
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override;
    int ArchiveSize(Y_ArchiveInfo* info = nullptr) const override;
    int GetArchiveSize() const override { return ArchiveSize(nullptr); }
    // Exchange form, into the given class item: "query_name" and a sequence "query_entries" of
    // "query_entry" items ("field", "operator", a sequence "values" of "value" texts).
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) const override;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) override;

    // Same name and conditions (the comparator is not part of the value).
    friend bool operator==(const Y_QueryObject& a, const Y_QueryObject& b)
    {
        return a.m_name == b.m_name && a.m_entries == b.m_entries;
    }

private:
    Y_LStringW m_name;
    std::vector<Y_QueryEntry> m_entries;
    const Y_DataComparator* m_comparator = nullptr;
};

struct Y_SortEntry {
    Y_LStringW fieldKey;
    bool ascending = true;
    friend bool operator==(const Y_SortEntry&, const Y_SortEntry&) = default;
};

class Y_SortObject;

// Compares two records by the keys of a sort object, key after key. A field a record does not
// answer counts as null (null sorts first), so a sort never fails halfway through a list.
class Y_SortObjectComparator : public IExportableComparator {
public:
    Y_SortObjectComparator(std::vector<Y_SortEntry> entries, const Y_DataComparator* comparator,
                           Y_FieldContainerInfo* info);
    AT_Ordnung CompareRecords(const IFieldValueSource& a, const IFieldValueSource& b) const;
    // For lists of exportables: objects that cannot answer fields compare equal.
    AT_Ordnung Compare(const IExportable* a, const IExportable* b) const override;

private:
    std::vector<Y_SortEntry> m_entries;
    const Y_DataComparator* m_comparator;
    Y_FieldContainerInfo* m_info;
};

class Y_SortObject : public IExportable {
    Y_DECLARE_CLASSNAME(Y_SortObject)
public:
    Y_SortObject() = default;

    // Appends a key; false for an empty key.
    bool AddEntry(const Y_LStringW& fieldKey, bool ascending = true);
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const Y_SortEntry* GetEntry(int index) const;
    const std::vector<Y_SortEntry>& GetEntries() const { return m_entries; }
    void RemoveAllEntries() { m_entries.clear(); }

    void CopyFrom(const Y_SortObject& other) { m_entries = other.m_entries; }
    void SetComparator(const Y_DataComparator* comparator) { m_comparator = comparator; }
    // A comparator over the present keys; the info travels with every field question.
    std::unique_ptr<Y_SortObjectComparator> CreateComparator(Y_FieldContainerInfo* info = nullptr) const;

    // Sorts records by the keys, keeping the order of records that compare equal.
    template <class T>
    void Sort(std::vector<T*>& records, Y_FieldContainerInfo* info = nullptr) const
    {
        auto cmp = CreateComparator(info);
        std::stable_sort(records.begin(), records.end(), [&](const T* a, const T* b) {
            return cmp->CompareRecords(*a, *b) == AT_ORDNUNG_KLEINER;
        });
    }

    // Archive form: [UByte version 1][Int32 count] then per key [key][bool ascending].
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override;
    int ArchiveSize(Y_ArchiveInfo* info = nullptr) const override;
    int GetArchiveSize() const override { return ArchiveSize(nullptr); }
    // Exchange form, into the given class item: a sequence "sort_entries" of "sort_entry" items
    // ("field", "ascending").
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) const override;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) override;

    friend bool operator==(const Y_SortObject& a, const Y_SortObject& b) { return a.m_entries == b.m_entries; }

private:
    std::vector<Y_SortEntry> m_entries;
    const Y_DataComparator* m_comparator = nullptr;
};
