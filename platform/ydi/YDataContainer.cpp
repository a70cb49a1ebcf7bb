/*
 * Keeps table rows as typed, nullable values and describes the tables they belong to. A row is
 * filled by adding values, or stands on a row source and fetches a value from it when asked;
 * reading in order moves a cursor, and integer kinds convert on the way into the reader's field.
 * Table definitions own their columns and indexes, check names before they accept them and track
 * the primary key by position. A process-wide map hands out one definition per table name under a
 * mutex.
 */
#include "ydi/YDataContainer.h"

#include <atomic>

// ---- Y_DataContainer

Y_DataContainer::Y_DataContainer(const Y_DataContainer& other) : Y_MemBase(other) { *this = other; }

Y_DataContainer& Y_DataContainer::operator=(const Y_DataContainer& other)
{
    // Without this test a self-assignment would clear the entries it is about to clone.
    if (this == &other) return *this;
    m_table = other.m_table;
    m_entries.clear();
    m_count = 0;
    m_read = 0;
    // The copy is detached from any source, since the loop below gives it every value.
    m_source = nullptr;
    for (int i = 0; i < other.m_count; ++i) {
        const Entry& e = other.m_entries[static_cast<std::size_t>(i)];
        // Current fetches a value the other row has not read yet, so copying can advance work on
        // its source and fill its entries even though it is const. Both value and context are
        // cloned, leaving nothing shared.
        AddOwned(other.Current(i)->Clone(), e.context ? std::make_unique<Y_Context>(*e.context) : nullptr);
    }
    return *this;
}

// The row must already hold one value per column: a source changes neither the count nor the
// kinds, it only refills the values. Raising the row number makes every held value stale at once,
// without touching the entries. The source is not owned and must stay alive while it is set.
void Y_DataContainer::SetSource(Y_RowSource* source)
{
    m_source = source;
    ++m_sourceRow;
    m_read = 0;
}

X_DataType* Y_DataContainer::Current(int index) const
{
    Entry& e = m_entries[static_cast<std::size_t>(index)];
    // An entry starts with row 0 and the first SetSource makes the number 1, so a fresh entry is
    // read on first use. A second request on the same source row finds equal numbers and returns
    // the held value.
    if (m_source && e.row != m_sourceRow) {
        // A value the source cannot deliver in this kind becomes null, so nothing of the previous
        // row shows through.
        if (!m_source->ReadInto(index, *e.value)) e.value->SetNull();
        e.row = m_sourceRow;
    }
    return e.value.get();
}

// A null value is dropped without taking a position, and its context is freed with it. Slots
// beyond m_count are left from before RemoveAll and are overwritten before the vector grows: with
// 5 entries and a count of 2, the value goes into entry 2.
void Y_DataContainer::AddOwned(std::unique_ptr<X_DataType> value, std::unique_ptr<Y_Context> context)
{
    if (!value) return;
    if (m_count < static_cast<int>(m_entries.size())) {
        Entry& e = m_entries[static_cast<std::size_t>(m_count)];
        e.value = std::move(value);
        e.context = std::move(context);
    } else {
        m_entries.push_back({std::move(value), std::move(context)});
    }
    ++m_count;
}

void Y_DataContainer::Add(const X_DataType& value, std::unique_ptr<Y_Context> context)
{
    // A slot kept from an earlier use with a value of the same kind is refilled in place.
    if (m_count < static_cast<int>(m_entries.size())) {
        Entry& e = m_entries[static_cast<std::size_t>(m_count)];
        // The kinds must be equal, not just convertible: an Int32 slot given an Int64 is replaced
        // by a clone, so that the row keeps the kind it was given.
        if (e.value && e.value->GetKind() == value.GetKind() && AssignValue(*e.value, value)) {
            e.context = std::move(context);
            ++m_count;
            return;
        }
    }
    AddOwned(value.Clone(), std::move(context));
}

const X_DataType* Y_DataContainer::GetAt(int index) const
{
    return (index >= 0 && index < m_count) ? Current(index) : nullptr;
}

X_DataType* Y_DataContainer::GetAt(int index)
{
    return (index >= 0 && index < m_count) ? Current(index) : nullptr;
}

const Y_Context* Y_DataContainer::GetContextAt(int index) const
{
    return (index >= 0 && index < m_count) ? m_entries[static_cast<std::size_t>(index)].context.get() : nullptr;
}

bool Y_DataContainer::Get(X_DataType& target)
{
    if (m_read < 0 || m_read >= m_count) return false;
    // The cursor moves before the value is read, so a value that fails to convert is still
    // consumed and the next call goes on with the one after it.
    const int index = m_read++;
    // Straight from the source into the field, unless the row holds the value already (it was asked
    // for by index) or the field is of another kind, which the row's own value converts from.
    if (m_source && m_entries[static_cast<std::size_t>(index)].row != m_sourceRow && m_source->ReadInto(index, target))
        return true;
    // Reached without a source, when the entry is already current, or when the source refused the
    // target's kind. A direct read above leaves the entry stale, so asking for that index later
    // reads the source again.
    return AssignValue(target, *Current(index));
}

void Y_DataContainer::RemoveAll()
{
    // The values stay allocated so that the next fill of the same table reuses them.
    for (int i = 0; i < m_count; ++i) m_entries[static_cast<std::size_t>(i)].context.reset();
    m_count = 0;
    m_read = 0;
    m_source = nullptr;
}

// Decides by kind alone: a null integer also gives true, so callers must test IsNull before they
// use the number. A bool gives 1 or 0.
bool Y_DataContainer::IntegerOf(const X_DataType& v, long long& out)
{
    switch (v.GetKind()) {
    case X_TypeKind::Int32: out = static_cast<const X_Int32&>(v).Get(); return true;
    case X_TypeKind::Int64: out = static_cast<const X_Int64&>(v).Get(); return true;
    case X_TypeKind::Id: out = static_cast<const X_Id&>(v).Get().GetValue(); return true;
    case X_TypeKind::Bool: out = static_cast<const X_Bool&>(v).Get() ? 1 : 0; return true;
    default: return false;
    }
}

bool Y_DataContainer::AssignValue(X_DataType& target, const X_DataType& source)
{
    // Equal kinds are copied by the type's own assignment. Otherwise both sides must be integer
    // kinds, and the refusals come before any write, which leaves the target unchanged on false.
    const X_TypeKind tk = target.GetKind(), sk = source.GetKind();
    if (tk == sk) {
        switch (tk) {
        case X_TypeKind::String: static_cast<X_String&>(target) = static_cast<const X_String&>(source); break;
        case X_TypeKind::Int32: static_cast<X_Int32&>(target) = static_cast<const X_Int32&>(source); break;
        case X_TypeKind::Int64: static_cast<X_Int64&>(target) = static_cast<const X_Int64&>(source); break;
        case X_TypeKind::Id: static_cast<X_Id&>(target) = static_cast<const X_Id&>(source); break;
        case X_TypeKind::Date: static_cast<X_Date&>(target) = static_cast<const X_Date&>(source); break;
        case X_TypeKind::DateTime: static_cast<X_DateTime&>(target) = static_cast<const X_DateTime&>(source); break;
        case X_TypeKind::Bool: static_cast<X_Bool&>(target) = static_cast<const X_Bool&>(source); break;
        case X_TypeKind::Blob: static_cast<X_Blob&>(target) = static_cast<const X_Blob&>(source); break;
        case X_TypeKind::Double: static_cast<X_Double&>(target) = static_cast<const X_Double&>(source); break;
        }
        return true;
    }
    long long n = 0;
    if (!IntegerOf(source, n)) return false;
    if (tk != X_TypeKind::Int32 && tk != X_TypeKind::Int64 && tk != X_TypeKind::Id && tk != X_TypeKind::Bool) return false;
    // Null has to be carried over before the number is used, or it would arrive as an ordinary
    // value.
    if (source.IsNull()) {
        target.SetNull();
        return true;
    }
    switch (tk) {
    case X_TypeKind::Int32: static_cast<X_Int32&>(target).Set(static_cast<std::int32_t>(n)); break;
    case X_TypeKind::Int64: static_cast<X_Int64&>(target).Set(n); break;
    case X_TypeKind::Id: static_cast<X_Id&>(target).Set(Y_ID(n)); break;
    // Any non-zero number counts as true, so 7 becomes true and reads back as 1.
    case X_TypeKind::Bool: static_cast<X_Bool&>(target).Set(n != 0); break;
    default: break;
    }
    return true;
}

// ---- columns and definitions

const char* Y_ColumnTypeName(Y_ColumnType type)
{
    switch (type) {
    case Y_ColumnType::Yid: return "id";
    case Y_ColumnType::Timestamp: return "timestamp";
    case Y_ColumnType::Int: return "int";
    case Y_ColumnType::String: return "string";
    case Y_ColumnType::Date: return "date";
    case Y_ColumnType::Blob: return "blob";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

namespace {

Y_ColumnType ColumnTypeOf(AT_DataType type)
{
    switch (type) {
    case AT_DATATYPE_INTEGER: return Y_ColumnType::Int;
    case AT_DATATYPE_DATE: return Y_ColumnType::Date;
    case AT_DATATYPE_BLOB: return Y_ColumnType::Blob;
    default: return Y_ColumnType::String;
    }
}

}  // namespace

// The new column is no primary key and does not allow null. A width of 40 is kept for a text
// column but becomes 0 for an integer, date or blob.
Y_ColumnDef::Y_ColumnDef(const Y_LStringW& name, AT_DataType type, int width)
    : m_name(name), m_type(ColumnTypeOf(type)), m_maxLength(ColumnTypeOf(type) == Y_ColumnType::String ? width : 0)
{
}

// Rows must be built with these kinds to match the definition; Int maps to the 32-bit kind, while
// ids have a kind of their own.
X_TypeKind Y_ColumnDef::GetValueKind() const
{
    switch (m_type) {
    case Y_ColumnType::Yid: return X_TypeKind::Id;
    case Y_ColumnType::Timestamp: return X_TypeKind::DateTime;
    case Y_ColumnType::Int: return X_TypeKind::Int32;
    case Y_ColumnType::String: return X_TypeKind::String;
    case Y_ColumnType::Date: return X_TypeKind::Date;
    case Y_ColumnType::Blob: return X_TypeKind::Blob;
    }
    return X_TypeKind::String;
}

namespace {
// The atomic counter lets threads create definitions at the same time without sharing a number. It
// starts at 1, so 0 is not handed out as a serial.
std::uint64_t NextDefSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Y_DataContainerDef::Y_DataContainerDef(const Y_LStringW& tableName, const Y_LStringW& secondText)
    : m_table(tableName), m_second(secondText), m_serial(NextDefSerial())
{
}

// Columns and indexes are cloned, so changing the copy leaves the original alone. The primary key
// position carries over because the columns keep their order.
Y_DataContainerDef::Y_DataContainerDef(const Y_DataContainerDef& other)
    : Y_MemBase(other), m_table(other.m_table), m_second(other.m_second), m_version(other.m_version),
      m_primaryKey(other.m_primaryKey), m_serial(NextDefSerial())
{
    for (const auto& c : other.m_columns) m_columns.push_back(std::make_unique<Y_ColumnDef>(*c));
    for (const auto& i : other.m_indexes) m_indexes.push_back(std::make_unique<Y_IndexDef>(*i));
}

// Tests explicit ASCII ranges, independent of the locale, so any byte of a non-ASCII character
// fails. "_a1" passes; "1a", an empty name and one of 129 bytes do not.
bool Y_DataContainerDef::IsValidName(const Y_LStringW& name)
{
    const std::string& s = name.str();
    if (s.empty() || s.size() > 128) return false;
    if (s[0] >= '0' && s[0] <= '9') return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// All checks come before the first change, so a refused column leaves the definition as it was.
// The returned pointer stays valid as more columns are added, since the vector holds pointers, but
// ends when the column is removed.
Y_ColumnDef* Y_DataContainerDef::AddColumn(const Y_LStringW& name, Y_ColumnType type, int maxLength, bool primaryKey)
{
    if (!IsValidName(name) || FindColumn(name) >= 0) return nullptr;
    if (primaryKey && m_primaryKey >= 0) return nullptr;
    if (type == Y_ColumnType::String && maxLength < 0) return nullptr;
    // The count before the append is the position the new column gets: with 3 columns present, the
    // key is at 3.
    if (primaryKey) m_primaryKey = GetColumnCount();
    m_serial = NextDefSerial();
    m_columns.push_back(std::make_unique<Y_ColumnDef>(name, type, maxLength, primaryKey));
    return m_columns.back().get();
}

Y_ColumnDef* Y_DataContainerDef::AddYidColumnPrimaryKey(const Y_LStringW& name) { return AddColumn(name, Y_ColumnType::Yid, 0, true); }
Y_ColumnDef* Y_DataContainerDef::AddYidColumn(const Y_LStringW& name) { return AddColumn(name, Y_ColumnType::Yid, 0, false); }
Y_ColumnDef* Y_DataContainerDef::AddTimestampColumn(const Y_LStringW& name) { return AddColumn(name, Y_ColumnType::Timestamp, 0, false); }
Y_ColumnDef* Y_DataContainerDef::AddIntColumn(const Y_LStringW& name) { return AddColumn(name, Y_ColumnType::Int, 0, false); }
Y_ColumnDef* Y_DataContainerDef::AddStringColumn(const Y_LStringW& name, int maxLength) { return AddColumn(name, Y_ColumnType::String, maxLength, false); }
Y_ColumnDef* Y_DataContainerDef::AddDateColumn(const Y_LStringW& name) { return AddColumn(name, Y_ColumnType::Date, 0, false); }
Y_ColumnDef* Y_DataContainerDef::AddBlobColumn(const Y_LStringW& name) { return AddColumn(name, Y_ColumnType::Blob, 0, false); }

bool Y_DataContainerDef::AddIndex(Y_IndexDef* index)
{
    // Ownership is taken first so that every return below frees a refused index. The index must
    // therefore come from new, and the caller must not use it after a false. Its column has to be
    // added beforehand.
    std::unique_ptr<Y_IndexDef> owned(index);
    if (!owned || !IsValidName(owned->GetName()) || FindColumn(owned->GetColumn()) < 0) return false;
    for (const auto& i : m_indexes)
        if (i->GetName().EqualsNoCase(owned->GetName())) return false;
    m_indexes.push_back(std::move(owned));
    return true;
}

bool Y_DataContainerDef::InsertColumnAfter(const Y_ColumnDef& column, const Y_LStringW& after)
{
    if (!IsValidName(column.GetName()) || FindColumn(column.GetName()) >= 0) return false;
    if (column.IsPrimaryKey() && m_primaryKey >= 0) return false;
    const int found = FindColumn(after);
    const int at = found >= 0 ? found + 1 : GetColumnCount();
    m_columns.insert(m_columns.begin() + at, std::make_unique<Y_ColumnDef>(column));
    if (column.IsPrimaryKey()) m_primaryKey = at;
    else if (m_primaryKey >= at) ++m_primaryKey;
    return true;
}

bool Y_DataContainerDef::RemoveColumn(const Y_LStringW& name)
{
    const int at = FindColumn(name);
    if (at < 0) return false;
    m_columns.erase(m_columns.begin() + at);
    if (m_primaryKey == at) m_primaryKey = -1;
    else if (m_primaryKey > at) --m_primaryKey;
    return true;
}

bool Y_DataContainerDef::RemoveIndex(const Y_LStringW& name)
{
    for (auto it = m_indexes.begin(); it != m_indexes.end(); ++it) {
        if (!(*it)->GetName().EqualsNoCase(name)) continue;
        m_indexes.erase(it);
        // Returns at once because erase invalidates the iterator; AddIndex refuses duplicate
        // names, so no second match is left behind.
        return true;
    }
    return false;
}

Y_ColumnDef* Y_DataContainerDef::GetColumnByName(const Y_LStringW& name)
{
    const int at = FindColumn(name);
    return at >= 0 ? m_columns[static_cast<std::size_t>(at)].get() : nullptr;
}

const Y_ColumnDef* Y_DataContainerDef::GetColumn(int index) const
{
    return (index >= 0 && index < GetColumnCount()) ? m_columns[static_cast<std::size_t>(index)].get() : nullptr;
}

// The exact pass covers all columns before case is ignored, so an exact match wins over an earlier
// column that differs only in case.
int Y_DataContainerDef::FindColumn(const Y_LStringW& name) const
{
    // Names mostly come spelt as defined: those are found without folding case.
    for (int i = 0; i < GetColumnCount(); ++i)
        if (m_columns[static_cast<std::size_t>(i)]->GetName().str() == name.str()) return i;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (m_columns[static_cast<std::size_t>(i)]->GetName().EqualsNoCase(name)) return i;
    return -1;
}

const Y_IndexDef* Y_DataContainerDef::GetIndex(int index) const
{
    return (index >= 0 && index < GetIndexCount()) ? m_indexes[static_cast<std::size_t>(index)].get() : nullptr;
}

// ---- the global map

Y_DataContainerDef* Y_DataContainerDefMap::GetDataContDef(const Y_LStringW& tableName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_defs.find(tableName);
    return it == m_defs.end() ? nullptr : it->second.get();
}

Y_DataContainerDef* Y_DataContainerDefMap::AddDataContDef(std::unique_ptr<Y_DataContainerDef> def)
{
    if (!def) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_defs.find(def->GetTableName());
    // The definition passed in is destroyed on return here, so callers must go on with the
    // returned pointer, not one they kept from before.
    if (it != m_defs.end()) return it->second.get();
    // Taken before the move empties def; the object itself does not move, so this pointer remains
    // good in the map.
    Y_DataContainerDef* kept = def.get();
    m_defs.emplace(def->GetTableName(), std::move(def));
    return kept;
}

bool Y_DataContainerDefMap::HasColumn(const Y_LStringW& column) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [name, def] : m_defs)
        if (def->FindColumn(column) >= 0) return true;
    return false;
}

// Destroys the definitions, so every pointer handed out by this map is invalid afterwards.
void Y_DataContainerDefMap::RemoveAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_defs.clear();
}

Y_DataContainerDefMap& GetGlobalDataContainerDefMap()
{
    // Built on the first call, which C++ makes safe across threads, and so usable from other
    // static initialisers.
    static Y_DataContainerDefMap map;
    return map;
}
