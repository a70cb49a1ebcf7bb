#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "yrl/XValues.h"
#include "yrl/YLStringW.h"

// A plain flag, as records hand it to a column context.
class Y_Flag {
public:
    Y_Flag() = default;
    explicit Y_Flag(bool on) : m_on(on) {}
    bool IsSet() const { return m_on; }
    void Set(bool on) { m_on = on; }
    operator bool() const { return m_on; }
private:
    bool m_on = false;
};

// The context of one value of a row: whether the column sorts a query by prototype, and in which
// direction (true: ascending).
class Y_Context : public Y_MemBase {
public:
    Y_Context() = default;
    Y_Context(const Y_Flag& sortColumn, bool ascending) : m_sort(sortColumn.IsSet()), m_ascending(ascending) {}
    bool IsSortColumn() const { return m_sort; }
    bool IsAscending() const { return m_ascending; }
private:
    bool m_sort = false;
    bool m_ascending = true;
};

// Which column of its row a record marks as sort column (the record's own numbering), and the direction.
class Y_SortInfo {
public:
    void SetSortColNbr(int number, bool ascending) { m_number = number; m_ascending = ascending; }
    bool IsSortCol(int number) const { return m_number >= 0 && m_number == number; }
    int GetSortColNbr() const { return m_number; }
    bool GetSortOrder() const { return m_ascending; }
    void Reset() { m_number = -1; m_ascending = true; }
    bool HasSortCol() const { return m_number >= 0; }
private:
    int m_number = -1;
    bool m_ascending = true;
};

// The current row of a result, read column by column into values (a query's statement while it stands
// on a row).
class Y_RowSource {
public:
    virtual ~Y_RowSource() = default;
    // Reads the row's value of the column at this index into the target; false, the target untouched,
    // when the target's kind cannot take the column's value.
    virtual bool ReadInto(int index, X_DataType& target) = 0;
};

// One row: nullable values in column order, each with an optional context, and the table it belongs to.
// Reading walks the values in order (Get), or by index (GetAt).
//
// A row that a query fills can stand on its result instead of holding copies (SetSource): a value read in
// order goes from the result straight into the reader's field, and a value asked for by index is read
// into the row first. A copy of the row holds every value.
class Y_DataContainer : public Y_MemBase {
public:
    Y_DataContainer() = default;
    explicit Y_DataContainer(const Y_LStringW& tableName) : m_table(tableName) {}
    Y_DataContainer(const Y_DataContainer& other);
    Y_DataContainer& operator=(const Y_DataContainer& other);

    void SetTableName(const Y_LStringW& name) { m_table = name; }
    const Y_LStringW& GetTableName() const { return m_table; }

    // Appends a copy of the value; the container takes the context over.
    void Add(const X_DataType& value, std::unique_ptr<Y_Context> context = nullptr);
    // Appends a value it takes over.
    void AddOwned(std::unique_ptr<X_DataType> value, std::unique_ptr<Y_Context> context = nullptr);

    int GetCount() const { return m_count; }
    const X_DataType* GetAt(int index) const;
    X_DataType* GetAt(int index);
    const Y_Context* GetContextAt(int index) const;

    // Stands the row on the source's current row: the values the row holds are stale from here on and
    // are read from the source when asked for. Called again for each row of the result; a null source
    // ends it (the values then read as the row last held them).
    void SetSource(Y_RowSource* source);

    // Reads the next value into the target; integer kinds convert into each other. False at the end
    // or for a value of another kind (the target is then left as it was).
    bool Get(X_DataType& target);
    void ResetReadPosition() { m_read = 0; }
    // Removes every value (the container keeps its storage for reuse when it is filled again).
    void RemoveAll();

    // The integer an id, integer or bool value holds; false for other kinds.
    static bool IntegerOf(const X_DataType& value, long long& out);
    // Copies a value into a target of the same or a convertible kind.
    static bool AssignValue(X_DataType& target, const X_DataType& source);

private:
    struct Entry {
        std::unique_ptr<X_DataType> value;
        std::unique_ptr<Y_Context> context;
        std::uint64_t row = 0;   // the source row the value was read from
    };
    // The value at the index, read from the source first when the row stands on one.
    X_DataType* Current(int index) const;

    Y_LStringW m_table;
    mutable std::vector<Entry> m_entries;   // the first m_count are in use
    int m_count = 0;
    int m_read = 0;
    Y_RowSource* m_source = nullptr;
    std::uint64_t m_sourceRow = 0;   // counts the rows the source stood on
};

enum class Y_ColumnType { Yid, Timestamp, Int, String, Date, Blob };

// The data-type codes under which upgrade steps name the kind of a column they add.
enum AT_DataType { AT_DATATYPE_STRING = 1, AT_DATATYPE_INTEGER = 3, AT_DATATYPE_DATE = 7, AT_DATATYPE_BLOB = 9 };

const char* Y_ColumnTypeName(Y_ColumnType type);

// One column of a table definition. NOT NULL unless SetAllowsNull(true).
class Y_ColumnDef : public Y_MemBase {
public:
    Y_ColumnDef(const Y_LStringW& name, Y_ColumnType type, int maxLength = 0, bool primaryKey = false)
        : m_name(name), m_type(type), m_maxLength(maxLength), m_primaryKey(primaryKey) {}
    // A column of a data-type code (an unknown code gives a text column); the width counts for texts only.
    Y_ColumnDef(const Y_LStringW& name, AT_DataType type, int width);

    const Y_LStringW& GetName() const { return m_name; }
    void SetName(const Y_LStringW& name) { m_name = name; }
    void SetMaxLength(int maxLength) { m_maxLength = maxLength; }
    Y_ColumnType GetType() const { return m_type; }
    int GetMaxLength() const { return m_maxLength; }   // code points; 0: no limit
    bool IsPrimaryKey() const { return m_primaryKey; }
    bool AllowsNull() const { return m_allowsNull && !m_primaryKey; }
    void SetAllowsNull(bool allows) { m_allowsNull = allows; }
    // The nullable value kind a row of this column carries.
    X_TypeKind GetValueKind() const;

private:
    Y_LStringW m_name;
    Y_ColumnType m_type;
    int m_maxLength = 0;
    bool m_primaryKey = false;
    bool m_allowsNull = false;
};

// An index over one column. The flags: unique, ascending.
class Y_IndexDef : public Y_MemBase {
public:
    Y_IndexDef(const Y_LStringW& name, const Y_LStringW& column, bool unique, bool ascending)
        : m_name(name), m_column(column), m_unique(unique), m_ascending(ascending) {}
    const Y_LStringW& GetName() const { return m_name; }
    const Y_LStringW& GetColumn() const { return m_column; }
    bool IsUnique() const { return m_unique; }
    bool IsAscending() const { return m_ascending; }
private:
    Y_LStringW m_name, m_column;
    bool m_unique, m_ascending;
};

// A table definition: name, version, columns in order, indexes. Names must be plain identifiers
// (letters, digits, underscore; not starting with a digit) because they go into SQL text as they are.
class Y_DataContainerDef : public Y_MemBase {
public:
    explicit Y_DataContainerDef(const Y_LStringW& tableName, const Y_LStringW& secondText = Y_LStringW());
    Y_DataContainerDef(const Y_DataContainerDef& other);
    Y_DataContainerDef& operator=(const Y_DataContainerDef&) = delete;

    const Y_LStringW& GetTableName() const { return m_table; }
    const Y_LStringW& GetSecondText() const { return m_second; }
    void SetVersionNumber(int version) { m_version = version; }
    int GetVersionNumber() const { return m_version; }

    // Each appends a column and returns it; null for a duplicate or malformed name (or a second
    // primary key). The definition keeps the column.
    Y_ColumnDef* AddYidColumnPrimaryKey(const Y_LStringW& name);
    Y_ColumnDef* AddYidColumn(const Y_LStringW& name);
    Y_ColumnDef* AddTimestampColumn(const Y_LStringW& name);
    Y_ColumnDef* AddIntColumn(const Y_LStringW& name);
    Y_ColumnDef* AddStringColumn(const Y_LStringW& name, int maxLength);
    Y_ColumnDef* AddDateColumn(const Y_LStringW& name);
    Y_ColumnDef* AddBlobColumn(const Y_LStringW& name);
    // Takes the index over; false (and the index is deleted) for an unknown column or a duplicate name.
    bool AddIndex(Y_IndexDef* index);

    // Puts a copy of the column after the first column of that name (case-insensitive), or at the
    // end when there is none. False for a duplicate or malformed name or a second primary key.
    bool InsertColumnAfter(const Y_ColumnDef& column, const Y_LStringW& after);
    // Removes the column (its indexes stay until they are removed); false when there is none.
    bool RemoveColumn(const Y_LStringW& name);
    bool RemoveIndex(const Y_LStringW& name);
    Y_ColumnDef* GetColumnByName(const Y_LStringW& name);

    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const Y_ColumnDef* GetColumn(int index) const;
    int FindColumn(const Y_LStringW& name) const;   // case-insensitive; -1 when absent
    int GetPrimaryKeyIndex() const { return m_primaryKey; }
    // Unique to this definition and its columns as they are (a copy or a new column gets another),
    // so that what is made from a definition can be kept for it.
    std::uint64_t GetSerial() const { return m_serial; }
    int GetIndexCount() const { return static_cast<int>(m_indexes.size()); }
    const Y_IndexDef* GetIndex(int index) const;

    // Plain SQL identifier: letters, digits and underscore, not starting with a digit.
    static bool IsValidName(const Y_LStringW& name);

private:
    Y_ColumnDef* AddColumn(const Y_LStringW& name, Y_ColumnType type, int maxLength, bool primaryKey);

    Y_LStringW m_table, m_second;
    int m_version = 0;
    std::vector<std::unique_ptr<Y_ColumnDef>> m_columns;
    std::vector<std::unique_ptr<Y_IndexDef>> m_indexes;
    int m_primaryKey = -1;
    std::uint64_t m_serial = 0;
};

// A list of table definitions (a use case names the tables it owns). Definitions added as pointers
// are not owned; those handed over as unique_ptr are.
class Y_DataContainerDefList {
public:
    void Add(const Y_DataContainerDef* def) { if (def) m_defs.push_back(def); }
    void Add(std::unique_ptr<Y_DataContainerDef> def)
    {
        if (!def) return;
        m_defs.push_back(def.get());
        m_owned.push_back(std::move(def));
    }
    int GetCount() const { return static_cast<int>(m_defs.size()); }
    const Y_DataContainerDef* GetAt(int i) const { return (i >= 0 && i < GetCount()) ? m_defs[static_cast<std::size_t>(i)] : nullptr; }
    void RemoveAll() { m_defs.clear(); m_owned.clear(); }
private:
    std::vector<const Y_DataContainerDef*> m_defs;
    std::vector<std::unique_ptr<Y_DataContainerDef>> m_owned;
};

// The process-wide map of table definitions by table name (case-insensitive). Thread-safe; the
// definitions it keeps live until RemoveAll or the end of the process.
class Y_DataContainerDefMap {
public:
    Y_DataContainerDef* GetDataContDef(const Y_LStringW& tableName) const;
    // Keeps the definition and returns it; when the table has one already, that one is kept and returned.
    Y_DataContainerDef* AddDataContDef(std::unique_ptr<Y_DataContainerDef> def);
    // True when a kept definition has a column of this name.
    bool HasColumn(const Y_LStringW& column) const;
    void RemoveAll();
private:
    mutable std::mutex m_mutex;
    std::map<Y_LStringW, std::unique_ptr<Y_DataContainerDef>, Y_LessNoCase> m_defs;
};

Y_DataContainerDefMap& GetGlobalDataContainerDefMap();
