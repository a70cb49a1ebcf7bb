#include "ydi/YWorkSpace.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "yrl/YDate.h"
#include "yrl/YUserContext.h"

namespace {

// What an update or delete of a unit of work that changes no row fails with on a server.
constexpr const char* NoRowChanged = "ydi: no row to change";

// Room for n records. The standard library's reserve makes the table just large enough for n (and
// shrinks a larger one), rehashing every record: it is asked only when the table has to grow, and
// then for twice its size at least, so that a table growing by a few records at a time is rehashed
// as seldom as one growing by itself.
template <class Map>
void MakeRoom(Map& map, std::size_t n)
{
    const auto room = static_cast<std::size_t>(static_cast<double>(map.bucket_count()) * map.max_load_factor());
    if (n > room) map.reserve(std::max(n, 2 * room));
}

void Report(const Y_LStringW& key, std::vector<Y_LStringW> params = {}, const Y_LStringW& detail = Y_LStringW())
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    if (!detail.IsEmpty()) e.AddTailDetailError(detail);
    YGetActiveErrorHandler()->ReportError(e);
}

// An update or delete that changed no row: the record is gone, or (compared by its modification
// time) changed by somebody else.
void ReportUnchanged(bool optimistic, const Y_LStringW& table, const Y_LStringW& key)
{
    Report(optimistic ? "YDI_ERR_MODIFIED" : "YDI_ERR_NOT_FOUND", {table, key});
}

// The update of n records of a table in one statement, for a unit of work on a server: each
// statement costs the server a start of its own (its checks of the table's constraints among it).
// The values of record k are the parameters from k * columns on, in the order of the columns. Fails
// on the server unless every record's row was changed.
std::string UpdateRowsSql(const Y_DataContainerDef& def, std::size_t n)
{
    const int columns = def.GetColumnCount();
    const std::string table = def.GetTableName().str();
    std::string names, values, set;
    for (int i = 0; i < columns; ++i) names += (i ? ", c" : "c") + std::to_string(i);
    for (std::size_t k = 0; k < n; ++k) {
        values += k ? ", (" : "(";
        for (int i = 0; i < columns; ++i) {
            const Y_ColumnType type = def.GetColumn(i)->GetType();
            const char* cast = type == Y_ColumnType::Yid || type == Y_ColumnType::Int ? "INTEGER"
                               : type == Y_ColumnType::Blob                           ? "BLOB"
                                                                                       : "TEXT";
            values += std::string(i ? ", " : "") + "CAST(?" + std::to_string(static_cast<int>(k) * columns + i + 1) + " AS " + cast + ")";
        }
        values += ")";
    }
    for (int i = 0; i < columns; ++i) {
        if (i == def.GetPrimaryKeyIndex()) continue;
        set += (set.empty() ? "" : ", ") + def.GetColumn(i)->GetName().str() + " = ydi_rows.c" + std::to_string(i);
    }
    return "WITH ydi_rows (" + names + ") AS (VALUES " + values + "), ydi_changed AS (UPDATE " + table + " SET " + set +
           " FROM ydi_rows WHERE " + table + "." + def.GetColumn(def.GetPrimaryKeyIndex())->GetName().str() + " = ydi_rows.c" +
           std::to_string(def.GetPrimaryKeyIndex()) + " RETURNING 1) SELECT CAST(CASE WHEN COUNT(*) = " + std::to_string(n) +
           " THEN '1' ELSE '" + NoRowChanged + "' END AS INTEGER) FROM ydi_changed";
}

const char* FailureKey(Y_DataStore::Op op)
{
    return op == Y_DataStore::Op::Insert ? "YDI_ERR_INSERT" : (op == Y_DataStore::Op::Update ? "YDI_ERR_UPDATE" : "YDI_ERR_DELETE");
}

// The report of a change queued in a unit of work that failed on the server; keys: the record's id,
// or those of a run of records changed by one statement.
std::function<void(const YdiQueuedResult&)> QueuedFailure(const char* key, bool optimistic, const Y_LStringW& table,
                                                          const Y_LStringW& keys)
{
    return [key, optimistic, table, keys](const YdiQueuedResult& r) {
        if (r.message.str().find(NoRowChanged) != std::string::npos)
            ReportUnchanged(optimistic, table, keys);
        else
            YdiReport(key, {table, keys}, r.message);
    };
}

std::string MapKey(const Y_LStringW& table)
{
    // Table names are plain ASCII as a rule; those are upper-cased here without the Unicode tables.
    std::string key = table.str();
    for (char& ch : key) {
        if (static_cast<unsigned char>(ch) >= 0x80) return table.ToUpper().str();
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return key;
}

std::string ColumnList(const Y_DataContainerDef& def)
{
    std::string s;
    for (int i = 0; i < def.GetColumnCount(); ++i) {
        if (i) s += ", ";
        s += def.GetColumn(i)->GetName().str();
    }
    return s;
}

// A store's statement of one record. In a unit of work on a server an update or delete that finds
// no row fails on the server.
std::string WriteSql(const Y_DataContainerDef& def, Y_DataStore::Op op, bool optimistic, int tsIndex, bool unit)
{
    const std::string table = def.GetTableName().str();
    const std::string pk = def.GetColumn(def.GetPrimaryKeyIndex())->GetName().str();
    std::string sql;
    if (op == Y_DataStore::Op::Insert) {
        sql = "INSERT INTO " + table + " (" + ColumnList(def) + ") VALUES (";
        for (int i = 0; i < def.GetColumnCount(); ++i) sql += i ? ", ?" : "?";
        sql += ")";
    } else if (op == Y_DataStore::Op::Update) {
        sql = "UPDATE " + table + " SET ";
        bool first = true;
        for (int i = 0; i < def.GetColumnCount(); ++i) {
            if (i == def.GetPrimaryKeyIndex()) continue;
            sql += (first ? "" : ", ") + def.GetColumn(i)->GetName().str() + " = ?" + std::to_string(i + 1);
            first = false;
        }
        sql += " WHERE " + pk + " = ?" + std::to_string(def.GetPrimaryKeyIndex() + 1);
        if (optimistic) sql += " AND " + def.GetColumn(tsIndex)->GetName().str() + " IS ?" + std::to_string(def.GetColumnCount() + 1);
    } else {
        sql = "DELETE FROM " + table + " WHERE " + pk + " = ?1";
    }
    if (unit && op != Y_DataStore::Op::Insert)
        sql = "WITH ydi_changed AS (" + sql + " RETURNING 1) SELECT CAST(CASE WHEN COUNT(*) > 0 THEN '1' ELSE '" +
              NoRowChanged + "' END AS INTEGER) FROM ydi_changed";
    return sql;
}

std::int64_t IdValue(const X_DataType* v)
{
    if (!v || v->IsNull()) return 0;
    switch (v->GetKind()) {
    case X_TypeKind::Id: return static_cast<const X_Id*>(v)->Get().GetValue();
    case X_TypeKind::Int64: return static_cast<const X_Int64*>(v)->Get();
    case X_TypeKind::Int32: return static_cast<const X_Int32*>(v)->Get();
    default: return 0;
    }
}

// Starts with a keyword, ignoring case and leading blanks.
bool StartsWithWord(const std::string& s, const char* word)
{
    std::size_t i = s.find_first_not_of(" \t\r\n(");
    if (i == std::string::npos) return false;
    std::size_t n = std::char_traits<char>::length(word);
    if (s.size() - i < n) return false;
    for (std::size_t k = 0; k < n; ++k)
        if (std::toupper(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
    return s.size() == i + n || !std::isalnum(static_cast<unsigned char>(s[i + n]));
}

bool IsWholeNumber(X_TypeKind k)
{
    return k == X_TypeKind::Int32 || k == X_TypeKind::Int64 || k == X_TypeKind::Id || k == X_TypeKind::Bool;
}

// The statement's current row as the columns of a definition: which result column holds each one
// (-1: none, the value is null), and what it is stored as.
class StatementRow : public Y_RowSource {
public:
    StatementRow(const Y_DbStatement& stmt, const Y_DataContainerDef& def, std::vector<int> source)
        : m_stmt(stmt), m_source(std::move(source))
    {
        m_columns.reserve(static_cast<std::size_t>(def.GetColumnCount()));
        for (int i = 0; i < def.GetColumnCount(); ++i)
            m_columns.push_back({def.GetColumn(i)->GetType(), def.GetColumn(i)->GetValueKind()});
    }
    bool ReadInto(int index, X_DataType& target) override
    {
        if (index < 0 || index >= static_cast<int>(m_columns.size())) return false;
        const Column& c = m_columns[static_cast<std::size_t>(index)];
        // A field takes what the column's own value would give it: the same kind, or a whole number
        // of another width.
        const X_TypeKind k = target.GetKind();
        if (k != c.kind && !(IsWholeNumber(k) && IsWholeNumber(c.kind))) return false;
        const int at = m_source[static_cast<std::size_t>(index)];
        if (at < 0) target.SetNull();
        else m_stmt.ReadValue(at, c.type, target);
        return true;
    }

private:
    struct Column {
        Y_ColumnType type;
        X_TypeKind kind;
    };
    const Y_DbStatement& m_stmt;
    std::vector<int> m_source;
    std::vector<Column> m_columns;
};

}  // namespace

// ---- rows of free queries

void X_DataTypeKeyList::SetAt(const Y_LStringW& name, std::unique_ptr<X_DataType> value)
{
    for (auto& [n, v] : m_values)
        if (n.EqualsNoCase(name)) {
            v = std::move(value);
            return;
        }
    m_values.emplace_back(name, std::move(value));
}

const X_DataType* X_DataTypeKeyList::GetAt(const Y_LStringW& name) const
{
    for (const auto& [n, v] : m_values)
        if (n.EqualsNoCase(name)) return v.get();
    return nullptr;
}

bool Y_DynamicDataObject::GetInt64(const Y_LStringW& name, X_Int64& out) const
{
    out.SetNull();
    const X_DataType* v = GetAt(name);
    if (!v || v->IsNull()) return false;
    if (v->GetKind() == X_TypeKind::String) {
        long long n = 0;
        if (!v->ToString().ToInt64(n)) return false;
        out = static_cast<std::int64_t>(n);
        return true;
    }
    if (v->GetKind() == X_TypeKind::Double) {
        out = static_cast<std::int64_t>(static_cast<const X_Double*>(v)->Get());
        return true;
    }
    return Y_DataContainer::AssignValue(out, *v);
}

bool Y_DynamicDataObject::GetInt32(const Y_LStringW& name, X_Int32& out) const
{
    X_Int64 v;
    out.SetNull();
    if (!GetInt64(name, v)) return false;
    out = static_cast<std::int32_t>(v.Get());
    return true;
}

bool Y_DynamicDataObject::GetId(const Y_LStringW& name, X_Id& out) const
{
    X_Int64 v;
    out.SetNull();
    if (!GetInt64(name, v)) return false;
    out = Y_ID(v.Get());
    return true;
}

bool Y_DynamicDataObject::GetString(const Y_LStringW& name, X_String& out) const
{
    out.SetNull();
    const X_DataType* v = GetAt(name);
    if (!v || v->IsNull()) return false;
    out = v->ToString();
    return true;
}

bool Y_DynamicDataObject::GetDate(const Y_LStringW& name, X_Date& out) const
{
    out.SetNull();
    const X_DataType* v = GetAt(name);
    Y_Date d;
    if (!v || v->IsNull() || !Y_Date::Parse(v->ToString().Left(10), d)) return false;
    out = d;
    return true;
}

const Y_DynamicDataObject* Y_DynamicDataObjectSequence::GetElement(int index) const
{
    return (index >= 0 && index < GetAnzahl()) ? m_rows[static_cast<std::size_t>(index)].get() : nullptr;
}

bool Y_DataStore::Register(Op op, IStorable* object)
{
    if (!object) return false;
    m_entries.push_back({op, object});
    return true;
}

// ---- Y_WorkSpace

// What an update of a table needs beside its full UPDATE: the read that tells which columns differ
// from the stored row, and the UPDATE texts by the set of columns written.
struct Y_WorkSpace::UpdateSql {
    std::uint64_t madeFor = 0;   // the definition's serial
    std::string compare;
    std::unordered_map<std::string, std::string> bySet;   // by a '1' for each column written
};

struct Y_WorkSpace::TableMap {
    std::unordered_map<std::int64_t, std::unique_ptr<IStorable>> objects;
    std::vector<std::unique_ptr<IStorable>> unkeyed;   // rows of tables without primary key
    // Made once per definition: the table's SELECT of every column, and a row container of its
    // columns that loading fills again and again (taken while in use, so a nested load makes its own).
    std::uint64_t madeFor = 0;   // the definition's serial
    std::string select;
    std::unique_ptr<Y_DataContainer> spareRow;
    UpdateSql update;
    // The texts of a store's statements, by kind of change (see WriteAll), made once per definition.
    std::unordered_map<int, std::string> writes;
    // The row a search's prototype was turned into, refilled in place by the next search.
    std::unique_ptr<Y_DataContainer> prototypeRow;
    void MakeFor(const Y_DataContainerDef& def)
    {
        if (madeFor == def.GetSerial()) return;
        madeFor = def.GetSerial();
        select = "SELECT " + ColumnList(def) + " FROM " + def.GetTableName().str();
        spareRow.reset();
        writes.clear();
    }
};

Y_WorkSpace::Y_WorkSpace() = default;

Y_WorkSpace::Y_WorkSpace(IDataBase* db) : m_db(db) {}

Y_WorkSpace::~Y_WorkSpace()
{
    if (m_inTransaction) RollbackTransaction();
    DiscardLoadedObjects();
}

void Y_WorkSpace::SetDataBase(IDataBase* db)
{
    if (db == m_db) return;
    if (m_inTransaction) RollbackTransaction();
    DiscardLoadedObjects();
    m_db = db;
}

Y_DataBase* Y_WorkSpace::Db() const
{
    auto* db = dynamic_cast<Y_DataBase*>(m_db);
    if (!db || !db->IsOpen()) {
        Report("YDI_ERR_NO_DATABASE");
        return nullptr;
    }
    return db;
}

const Y_DataContainerDef* Y_WorkSpace::DefOf(const Y_LStringW& table) const
{
    const Y_DataContainerDef* def = m_db ? m_db->GetDataContDef(table) : nullptr;
    if (!def) def = GetGlobalDataContainerDefMap().GetDataContDef(table);
    if (!def) Report("YDI_ERR_NO_DEFINITION", {table});
    return def;
}

Y_WorkSpace::TableMap& Y_WorkSpace::MapOf(const Y_LStringW& table)
{
    auto& slot = m_maps[MapKey(table)];
    if (!slot) slot = std::make_unique<TableMap>();
    return *slot;
}

const std::string& Y_WorkSpace::SelectOf(const Y_DataContainerDef& def)
{
    TableMap& map = MapOf(def.GetTableName());
    map.MakeFor(def);
    return map.select;
}

IStorable* Y_WorkSpace::GetLoadedObject(const Y_LStringW& tableName, const Y_ID& id) const
{
    auto it = m_maps.find(MapKey(tableName));
    if (it == m_maps.end()) return nullptr;
    auto o = it->second->objects.find(id.GetValue());
    return o == it->second->objects.end() ? nullptr : o->second.get();
}

int Y_WorkSpace::GetLoadedCount() const
{
    std::size_t n = 0;
    for (const auto& [k, m] : m_maps) n += m->objects.size() + m->unkeyed.size();
    return static_cast<int>(n);
}

void Y_WorkSpace::DiscardLoadedObjects()
{
    m_adoptedInTx.clear();
    m_maps.clear();
    m_deleted.clear();
}

bool Y_WorkSpace::DiscardLoadedObjectsKeepingTables()
{
    if (m_inTransaction) return false;
    for (auto& [key, map] : m_maps) {
        map->objects.clear();
        map->unkeyed.clear();
    }
    m_deleted.clear();
    return true;
}

bool Y_WorkSpace::DiscardLoadedObject(const IStorable* object)
{
    if (!object || m_inTransaction || object->GetYid().IsNull()) return false;
    auto m = m_maps.find(MapKey(object->GetTableName()));
    if (m == m_maps.end()) return false;
    auto it = m->second->objects.find(object->GetYid().Get().GetValue());
    if (it == m->second->objects.end() || it->second.get() != object) return false;
    m->second->objects.erase(it);
    return true;
}

bool Y_WorkSpace::CheckValues(const Y_DataContainerDef& def, const Y_DataContainer& row) const
{
    if (row.GetCount() != def.GetColumnCount()) {
        Report("YDI_ERR_ROW_SHAPE", {def.GetTableName(), Y_LStringW::FromInt(row.GetCount()), Y_LStringW::FromInt(def.GetColumnCount())});
        return false;
    }
    for (int i = 0; i < def.GetColumnCount(); ++i) {
        const Y_ColumnDef* c = def.GetColumn(i);
        const X_DataType* v = row.GetAt(i);
        if (v->IsNull()) {
            if (!c->AllowsNull()) {
                Report("YDI_ERR_NOT_NULL", {def.GetTableName(), c->GetName()});
                return false;
            }
            continue;
        }
        if (c->GetType() == Y_ColumnType::String && c->GetMaxLength() > 0 && v->GetKind() == X_TypeKind::String) {
            const Y_LStringW& s = static_cast<const X_String*>(v)->Get();
            // Bytes are never fewer than code points: only a long text needs counting.
            if (static_cast<int>(s.ByteLength()) > c->GetMaxLength() && s.GetLength() > c->GetMaxLength()) {
                Report("YDI_ERR_TOO_LONG", {def.GetTableName(), c->GetName(), Y_LStringW::FromInt(c->GetMaxLength()),
                                            Y_LStringW::FromInt(s.GetLength())});
                return false;
            }
        }
    }
    return true;
}

// SQLite rewrites the entries of every index on a column that an UPDATE sets, whether its value
// changed or not (and with them their pages in the log): an update sets only the columns whose
// values differ from the stored row, and the modification time. False when the row is not stored
// (the full update then finds nothing and says so); a failed read is reported in ok.
bool Y_WorkSpace::PrepareChangedUpdate(Y_DataBase& db, const Y_DataContainerDef& def, const Y_DataContainer& row,
                                       bool optimistic, int tsIndex, Y_DbStatement& update, std::vector<int>& set,
                                       bool& ok)
{
    ok = true;
    UpdateSql& sql = MapOf(def.GetTableName()).update;
    const int pk = def.GetPrimaryKeyIndex();
    if (sql.madeFor != def.GetSerial()) {
        sql.madeFor = def.GetSerial();
        sql.bySet.clear();
        // Compared byte for byte (BINARY), with the column's affinity as storing would apply it.
        sql.compare = "SELECT ";
        // (A collation only compares texts.)
        for (int i = 0; i < def.GetColumnCount(); ++i)
            sql.compare += (i ? ", " : "") + def.GetColumn(i)->GetName().str() + " IS ?" + std::to_string(i + 1) +
                           (def.GetColumn(i)->GetType() == Y_ColumnType::String ? " COLLATE BINARY" : "");
        sql.compare += " FROM " + def.GetTableName().str() + " WHERE " + def.GetColumn(pk)->GetName().str() + " = ?" +
                       std::to_string(pk + 1);
    }
    Y_DbStatement compare = db.Prepare(sql.compare);
    if (!compare.IsValid()) {
        ok = false;
        return false;
    }
    for (int i = 0; i < def.GetColumnCount(); ++i) compare.BindValue(i, *row.GetAt(i), def.GetColumn(i)->GetType());
    const Y_DbStatement::StepResult r = compare.Step();
    if (r == Y_DbStatement::Error) {
        db.ReportSqlError("YDI_ERR_UPDATE", {def.GetTableName(), row.GetAt(pk)->ToString()});
        ok = false;
        return false;
    }
    if (r != Y_DbStatement::Row) return false;
    std::string key(static_cast<std::size_t>(def.GetColumnCount()) + 1, '0');
    set.clear();
    for (int i = 0; i < def.GetColumnCount(); ++i)
        if (i != pk && (i == tsIndex || compare.ColumnInt64(i) == 0)) {
            set.push_back(i);
            key[static_cast<std::size_t>(i)] = '1';
        }
    compare = Y_DbStatement();
    // Nothing differs and no modification time: one column written with its own value.
    if (set.empty())
        for (int i = 0; i < def.GetColumnCount() && set.empty(); ++i)
            if (i != pk) {
                set.push_back(i);
                key[static_cast<std::size_t>(i)] = '1';
            }
    if (set.empty()) return false;
    key.back() = optimistic ? 'o' : '-';
    std::string& text = sql.bySet[key];
    if (text.empty()) {
        text = "UPDATE " + def.GetTableName().str() + " SET ";
        for (std::size_t k = 0; k < set.size(); ++k)
            text += (k ? ", " : "") + def.GetColumn(set[k])->GetName().str() + " = ?" + std::to_string(set[k] + 1);
        text += " WHERE " + def.GetColumn(pk)->GetName().str() + " = ?" + std::to_string(pk + 1);
        if (optimistic)
            text += " AND " + def.GetColumn(tsIndex)->GetName().str() + " IS ?" + std::to_string(def.GetColumnCount() + 1);
    }
    update = db.Prepare(text);
    ok = update.IsValid();
    return ok;
}

bool Y_WorkSpace::WriteAll(const std::vector<Y_DataStore::Entry>& entries)
{
    Y_DataBase* db = Db();
    if (!db) return false;
    std::lock_guard<std::recursive_mutex> lock(db->GetMutex());
    for (const auto& e : entries)
        if (!e.object) return false;

    struct Saved {
        IStorable* object;
        X_Id user;
        X_DateTime time;
        X_Id id;
    };
    std::vector<Saved> saved;
    saved.reserve(entries.size());
    const Y_DateTime now = Y_RuntimeClock::Now();
    const X_Id user(Y_CurrentUser::Get().id);

    // In a unit of work on a server the store takes no savepoint of its own and its statements go with
    // the next command sent; an update or delete that finds no row fails there (on the server, so that
    // nothing after it runs). A store that fails before anything of it was sent is taken back whole.
    const bool unit = db->IsServer() && db->InUnitOfWork();
    const std::uint64_t mark = unit ? db->QueuedMark() : 0;
    if (!unit && !db->BeginTransaction()) return false;
    // Statements stay prepared for the whole store, one per table and kind of change.
    // Kinds: a single change below 100 (its kind of change, compared by its modification time, in a
    // unit of work), a run of n updates 100 * n.
    std::map<std::pair<const Y_DataContainerDef*, int>, Y_DbStatement> stmts;
    auto prepared = [&](const Y_DataContainerDef& def, int kind, const auto& text) -> Y_DbStatement* {
        const auto key = std::make_pair(&def, kind);
        if (auto it = stmts.find(key); it != stmts.end()) return &it->second;
        TableMap& map = MapOf(def.GetTableName());
        map.MakeFor(def);
        std::string& sql = map.writes[kind];
        if (sql.empty()) sql = text();
        Y_DbStatement st = db->Prepare(sql);
        if (!st.IsValid()) return nullptr;
        return &stmts.emplace(key, std::move(st)).first->second;
    };
    auto statement = [&](const Y_DataContainerDef& def, Y_DataStore::Op op, bool optimistic, int tsIndex) {
        const int kind = static_cast<int>(op) + (optimistic ? 10 : 0) + (unit ? 20 : 0);
        return prepared(def, kind, [&] { return WriteSql(def, op, optimistic, tsIndex, unit); });
    };

    bool ok = true;
    std::vector<int> setColumns;
    // On a server a run of updates goes in one round trip: each is queued, and the queue is run (and
    // each outcome checked as a step's would be) before anything else is written and at the end.
    struct QueuedUpdate {
        Y_LStringW table, key;
        bool optimistic;
    };
    std::vector<QueuedUpdate> queued;
    const auto runQueued = [&] {
        if (queued.empty()) return true;
        std::vector<YdiQueuedResult> results;
        db->RunQueued(results);
        results.resize(queued.size());
        bool fine = true;
        for (std::size_t k = 0; fine && k < queued.size(); ++k) {
            if (!results[k].ok) {
                YdiReport("YDI_ERR_UPDATE", {queued[k].table, queued[k].key}, results[k].message);
                fine = false;
            } else if (results[k].changes == 0) {
                ReportUnchanged(queued[k].optimistic, queued[k].table, queued[k].key);
                fine = false;
            }
        }
        queued.clear();
        return fine;
    };
    // In a unit of work on a server a run of updates of one table goes as one statement (up to
    // BatchedUpdates records; one compared by its modification time goes alone): the run waits here
    // until another kind of change, another table or the end comes.
    constexpr std::size_t BatchedUpdates = 16;
    // The rows wait in containers kept from earlier stores: none is copied, none made anew.
    struct Batched {
        std::unique_ptr<Y_DataContainer> values;
        Y_LStringW id;
    };
    std::vector<Batched> batch;
    batch.reserve(BatchedUpdates);
    const Y_DataContainerDef* batchDef = nullptr;
    const auto spareRow = [this] {
        if (m_spareRows.empty()) return std::make_unique<Y_DataContainer>();
        std::unique_ptr<Y_DataContainer> r = std::move(m_spareRows.back());
        m_spareRows.pop_back();
        return r;
    };
    const auto giveBackBatch = [&] {
        for (Batched& b : batch) m_spareRows.push_back(std::move(b.values));
        batch.clear();
    };
    const auto flushBatch = [&]() -> bool {
        if (batch.empty()) return true;
        const Y_DataContainerDef& bd = *batchDef;
        const int columns = bd.GetColumnCount();
        Y_DbStatement* st =
            batch.size() == 1 ? statement(bd, Y_DataStore::Op::Update, false, -1)
                              : prepared(bd, 100 * static_cast<int>(batch.size()), [&] { return UpdateRowsSql(bd, batch.size()); });
        Y_LStringW ids;
        for (const Batched& b : batch) ids += (ids.IsEmpty() ? "" : ", ") + b.id;
        if (st)
            for (std::size_t k = 0; k < batch.size(); ++k)
                for (int i = 0; i < columns; ++i)
                    st->BindValue(static_cast<int>(k) * columns + i, *batch[k].values->GetAt(i), bd.GetColumn(i)->GetType());
        giveBackBatch();
        if (!st || !st->Queue(QueuedFailure("YDI_ERR_UPDATE", false, bd.GetTableName(), ids))) {
            db->ReportSqlError("YDI_ERR_UPDATE", {bd.GetTableName(), ids});
            return false;
        }
        return true;
    };
    std::unique_ptr<Y_DataContainer> rowHeld = spareRow();
    // A store holds long runs of one table: its definition is looked up once per run.
    Y_LStringW table;
    const Y_DataContainerDef* def = nullptr;
    int tsIndex = -1;
    for (const auto& e : entries) {
        IStorable* o = e.object;
        if (Y_LStringW name = o->GetTableName(); !def || name.str() != table.str()) {
            table = std::move(name);
            def = DefOf(table);
            if (!def) { ok = false; break; }
            tsIndex = -1;
            for (int i = 0; i < def->GetColumnCount() && tsIndex < 0; ++i)
                if (def->GetColumn(i)->GetType() == Y_ColumnType::Timestamp) tsIndex = i;
        }
        if (def->GetPrimaryKeyIndex() < 0) {
            Report("YDI_ERR_NO_PRIMARY_KEY", {def->GetTableName()});
            ok = false;
            break;
        }
        saved.push_back({o, o->GetModUser(), o->GetTimestamp(), o->GetYid()});
        const X_DateTime before = o->GetTimestamp();
        if (e.op == Y_DataStore::Op::Insert && (o->GetYid().IsNull() || o->GetYid().Get().IsEmpty()))
            o->SetYid(Y_YidFactory::GetNewYid());
        if (e.op != Y_DataStore::Op::Delete) {
            o->SetModUser(user);
            o->SetTimestamp(X_DateTime(now));
        }
        Y_DataContainer& row = *rowHeld;
        row.RemoveAll();
        o->ToDataContainer(&row);
        if (!CheckValues(*def, row)) { ok = false; break; }
        const X_DataType* pkValue = row.GetAt(def->GetPrimaryKeyIndex());
        if (!pkValue || pkValue->IsNull()) {
            Report("YDI_ERR_NOT_NULL", {def->GetTableName(), def->GetColumn(def->GetPrimaryKeyIndex())->GetName()});
            ok = false;
            break;
        }
        const bool optimistic = e.op == Y_DataStore::Op::Update && o->UseOptimisticLocking() && tsIndex >= 0;
        if (unit) {
            const bool batched = e.op == Y_DataStore::Op::Update && !optimistic;
            const Y_LStringW id = pkValue->ToString();
            const bool joins = batched && batchDef == def && batch.size() < BatchedUpdates &&
                               std::none_of(batch.begin(), batch.end(), [&](const Batched& b) { return b.id == id; });
            if (!joins && !flushBatch()) { ok = false; break; }
            if (batched) {
                batchDef = def;
                batch.push_back({std::move(rowHeld), id});
                rowHeld = spareRow();
                continue;
            }
        }
        if (e.op != Y_DataStore::Op::Update && !runQueued()) { ok = false; break; }
        if (e.op == Y_DataStore::Op::Delete && !o->DeleteDependencies()) { ok = false; break; }
        Y_DbStatement changedOnly;
        // On a server the read before each update would cost a round trip, and the server leaves the
        // indexes of columns that keep their values alone by itself: it takes the whole row.
        const bool someColumns = e.op == Y_DataStore::Op::Update && !db->IsServer() &&
                                 PrepareChangedUpdate(*db, *def, row, optimistic, tsIndex, changedOnly, setColumns, ok);
        if (!ok) break;
        Y_DbStatement* st = someColumns ? &changedOnly : statement(*def, e.op, optimistic, tsIndex);
        if (!st) { ok = false; break; }
        if (e.op == Y_DataStore::Op::Delete) {
            st->BindValue(0, *pkValue, Y_ColumnType::Yid);
        } else if (someColumns) {
            st->BindValue(def->GetPrimaryKeyIndex(), *pkValue, Y_ColumnType::Yid);
            for (int i : setColumns) st->BindValue(i, *row.GetAt(i), def->GetColumn(i)->GetType());
            if (optimistic) st->BindValue(def->GetColumnCount(), before, Y_ColumnType::Timestamp);
        } else {
            for (int i = 0; i < def->GetColumnCount(); ++i) st->BindValue(i, *row.GetAt(i), def->GetColumn(i)->GetType());
            if (optimistic) st->BindValue(def->GetColumnCount(), before, Y_ColumnType::Timestamp);
        }
        if (unit) {
            const char* key = FailureKey(e.op);
            if (!st->Queue(QueuedFailure(key, optimistic, def->GetTableName(), pkValue->ToString()))) {
                db->ReportSqlError(key, {def->GetTableName(), pkValue->ToString()});
                ok = false;
                break;
            }
            if (e.op == Y_DataStore::Op::Insert && !o->CreateDependencies()) { ok = false; break; }
            continue;
        }
        if (e.op == Y_DataStore::Op::Update && !someColumns && st->Queue()) {
            queued.push_back({def->GetTableName(), pkValue->ToString(), optimistic});
            continue;
        }
        const bool stepped = st->Step() != Y_DbStatement::Error;
        if (!stepped) {
            const char* key = FailureKey(e.op);
            db->ReportSqlError(key, {def->GetTableName(), pkValue->ToString()});
            st->Reset();
            ok = false;
            break;
        }
        st->Reset();
        if (e.op != Y_DataStore::Op::Insert && db->GetChanges() == 0) {
            ReportUnchanged(optimistic, def->GetTableName(), pkValue->ToString());
            ok = false;
            break;
        }
        if (e.op == Y_DataStore::Op::Insert && !o->CreateDependencies()) { ok = false; break; }
    }
    if (ok && !flushBatch()) ok = false;
    giveBackBatch();
    m_spareRows.push_back(std::move(rowHeld));
    if (ok && !runQueued()) ok = false;
    queued.clear();
    stmts.clear();

    if (!ok) {
        if (!unit) db->RollbackTransaction();
        else if (!db->DropQueuedSince(mark)) db->FailTransaction("a store of the unit of work failed after a part of it was sent");
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            it->object->SetModUser(it->user);
            it->object->SetTimestamp(it->time);
            it->object->SetYid(it->id);
        }
        return false;
    }
    if (!unit && !db->CommitTransaction()) {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            it->object->SetModUser(it->user);
            it->object->SetTimestamp(it->time);
            it->object->SetYid(it->id);
        }
        return false;
    }

    // The server takes the unit's changes on while the records are brought in line and the logic goes on.
    if (unit) db->SendQueued();

    // Written: bring the loaded records in line.
    TableMap* mapOfTable = nullptr;
    std::string tableKey;
    // A long run of inserts grows the identity map once instead of step by step.
    std::size_t inserts = 0;
    for (const auto& e : entries) inserts += e.op == Y_DataStore::Op::Insert ? 1 : 0;
    for (const auto& e : entries) {
        IStorable* o = e.object;
        if (Y_LStringW name = o->GetTableName(); !mapOfTable || name.str() != table.str()) {
            table = std::move(name);
            tableKey = MapKey(table);
            mapOfTable = &MapOf(table);
            if (inserts > 64) MakeRoom(mapOfTable->objects, mapOfTable->objects.size() + inserts);
        }
        TableMap& map = *mapOfTable;
        const std::int64_t id = o->GetYid().Get().GetValue();
        auto it = map.objects.find(id);
        switch (e.op) {
        case Y_DataStore::Op::Insert:
            if (it == map.objects.end()) {
                map.objects.emplace(id, std::unique_ptr<IStorable>(o));
                if (m_inTransaction) m_adoptedInTx.emplace_back(tableKey, o);
            }
            break;
        case Y_DataStore::Op::Update:
            if (it != map.objects.end() && it->second.get() != o) {
                Y_DataContainer copy;
                o->ToDataContainer(&copy);
                it->second->FromDataContainer(&copy);
                it->second->SetModUser(o->GetModUser());
                it->second->SetTimestamp(o->GetTimestamp());
            }
            break;
        case Y_DataStore::Op::Delete:
            if (it != map.objects.end()) {
                m_deleted.push_back(std::move(it->second));
                map.objects.erase(it);
            }
            break;
        }
    }
    return true;
}

bool Y_WorkSpace::InsertObject(IStorable* object) { return object && WriteAll({{Y_DataStore::Op::Insert, object}}); }
bool Y_WorkSpace::UpdateObject(IStorable* object) { return object && WriteAll({{Y_DataStore::Op::Update, object}}); }
bool Y_WorkSpace::DeleteObject(IStorable* object) { return object && WriteAll({{Y_DataStore::Op::Delete, object}}); }

bool Y_WorkSpace::Store(Y_DataStore& store)
{
    std::vector<Y_DataStore::Entry> entries;
    entries.reserve(static_cast<std::size_t>(store.GetCount()));
    for (int i = 0; i < store.GetCount(); ++i) entries.push_back(store.GetAt(i));
    // Nothing registered: nothing to write, and that succeeded.
    return entries.empty() ? Db() != nullptr : WriteAll(entries);
}

bool Y_WorkSpace::Load(const Y_DataContainerDef& def, const IStorable& prototype, Y_DbStatement& stmt, bool refresh,
                       std::vector<IStorable*>& out, int sizeHint, bool ownSelect)
{
    // Which result column fills which column of the definition: the workspace's own SELECTs list
    // them in the definition's order, others are matched by name.
    std::vector<int> source(static_cast<std::size_t>(def.GetColumnCount()), -1);
    if (ownSelect) {
        for (int i = 0; i < def.GetColumnCount(); ++i) source[static_cast<std::size_t>(i)] = i;
    } else {
        for (int c = 0; c < stmt.ColumnCount(); ++c) {
            const Y_LStringW name = stmt.ColumnName(c);
            const Y_ColumnDef* same = def.GetColumn(c);
            int i = same && same->GetName() == name ? c : def.FindColumn(name);
            if (i >= 0 && source[static_cast<std::size_t>(i)] < 0) source[static_cast<std::size_t>(i)] = c;
        }
    }
    const int pk = def.GetPrimaryKeyIndex();
    TableMap& map = MapOf(def.GetTableName());
    if (sizeHint > 0) MakeRoom(map.objects, static_cast<std::size_t>(sizeHint));

    // One row container, filled again for each row (and kept for the next load of the table).
    map.MakeFor(def);
    std::unique_ptr<Y_DataContainer> spare = std::move(map.spareRow);
    if (!spare) {
        spare = std::make_unique<Y_DataContainer>(def.GetTableName());
        for (int i = 0; i < def.GetColumnCount(); ++i) spare->AddOwned(X_CreateValue(def.GetColumn(i)->GetValueKind()));
    }
    Y_DataContainer& row = *spare;
    // The row stands on the statement: a record reads its fields straight from the result.
    StatementRow current(stmt, def, std::move(source));
    struct GiveBack {
        TableMap& map;
        const Y_DataContainerDef& def;
        std::unique_ptr<Y_DataContainer>& row;
        ~GiveBack()
        {
            row->SetSource(nullptr);
            if (map.madeFor == def.GetSerial()) map.spareRow = std::move(row);
        }
    } giveBack{map, def, spare};
    // The records new to the workspace join its identity map together when the load ends (however it
    // ends): the map grows once instead of rehashing again and again while a large result comes in.
    // A record that a result holds twice is the first one built.
    struct Adoption {
        TableMap& map;
        std::vector<IStorable*>& out;
        struct Entry {
            std::int64_t id;
            std::size_t at;   // in out
            std::unique_ptr<IStorable> record;
        };
        std::vector<Entry> records;
        ~Adoption()
        {
            MakeRoom(map.objects, map.objects.size() + records.size());
            for (Entry& e : records) {
                auto [it, added] = map.objects.try_emplace(e.id, std::move(e.record));
                if (!added) out[e.at] = it->second.get();
            }
        }
    } adoption{map, out, {}};

    for (;;) {
        Y_DbStatement::StepResult r = stmt.Step();
        if (r == Y_DbStatement::Done) break;
        if (r == Y_DbStatement::Error) {
            Db()->ReportSqlError("YDI_ERR_QUERY", {def.GetTableName()});
            return false;
        }
        row.SetSource(&current);
        const std::int64_t id = pk >= 0 ? IdValue(row.GetAt(pk)) : 0;
        if (pk >= 0 && id != 0) {
            auto it = map.objects.find(id);
            if (it != map.objects.end()) {
                if (refresh) {
                    it->second->FromDataContainer(&row);
                    it->second->ReloadDependencies();
                }
                out.push_back(it->second.get());
                continue;
            }
        }
        std::unique_ptr<IStorable> o = prototype.CreateObjectForRow(this, row);
        if (!o) {
            Report("YDI_ERR_CREATE_OBJECT", {def.GetTableName()});
            return false;
        }
        o->FromDataContainer(&row);
        IStorable* p = o.get();
        if (pk >= 0 && id != 0) {
            o->SetYid(Y_ID(id));
            adoption.records.push_back({id, out.size(), std::move(o)});
        } else {
            map.unkeyed.push_back(std::move(o));
        }
        out.push_back(p);
    }
    return true;
}

bool Y_WorkSpace::BuildPrototypeQuery(const Y_DataContainerDef& def, const IStorable& prototype, std::string& sql,
                                      std::vector<std::pair<int, std::unique_ptr<X_DataType>>>& params)
{
    // The prototype's row is taken while in use, so a search made meanwhile makes its own.
    TableMap& map = MapOf(def.GetTableName());
    std::unique_ptr<Y_DataContainer> kept = std::move(map.prototypeRow);
    if (kept) kept->RemoveAll();
    else kept = std::make_unique<Y_DataContainer>();
    struct GiveBack {
        std::unique_ptr<Y_DataContainer>& slot;
        std::unique_ptr<Y_DataContainer>& row;
        ~GiveBack() { slot = std::move(row); }
    } giveBack{map.prototypeRow, kept};
    Y_DataContainer& row = *kept;
    prototype.ToDataContainer(&row);
    if (row.GetCount() != def.GetColumnCount()) {
        Report("YDI_ERR_ROW_SHAPE", {def.GetTableName(), Y_LStringW::FromInt(row.GetCount()), Y_LStringW::FromInt(def.GetColumnCount())});
        return false;
    }
    map.MakeFor(def);
    std::string where, order;
    for (int i = 0; i < def.GetColumnCount(); ++i) {
        const X_DataType* v = row.GetAt(i);
        const Y_ColumnDef* c = def.GetColumn(i);
        if (!v->IsNull() && c->GetType() != Y_ColumnType::Blob) {
            where += where.empty() ? " WHERE " : " AND ";
            // An id names one record, so few rows carry it. The planner statistics may say otherwise:
            // they count every row without a reference (NULL) as one value, and taken while most
            // positions belonged to no order they would have an order's positions searched by a scan.
            if (c->GetType() == Y_ColumnType::Yid && i != def.GetPrimaryKeyIndex())
                where += "likelihood(" + c->GetName().str() + " = ?, 0.001)";
            else
                where += c->GetName().str() + " = ?";
            params.emplace_back(i, v->Clone());
        }
        if (const Y_Context* ctx = row.GetContextAt(i); ctx && ctx->IsSortColumn())
            order += (order.empty() ? " ORDER BY " : ", ") + c->GetName().str() + (ctx->IsAscending() ? " ASC" : " DESC");
    }
    if (def.GetPrimaryKeyIndex() >= 0)
        order += (order.empty() ? " ORDER BY " : ", ") + def.GetColumn(def.GetPrimaryKeyIndex())->GetName().str();
    // The SELECT of every column is long: the text is put together in one piece of storage, with room
    // for a limit.
    sql.reserve(map.select.size() + where.size() + order.size() + 16);
    sql = map.select;
    sql += where;
    sql += order;
    return true;
}

std::unique_ptr<IStorableSequenz> Y_WorkSpace::MakeList(const IStorable& prototype, std::vector<IStorable*>& found)
{
    std::unique_ptr<IStorableSequenz> list = prototype.CloneList(this);
    if (!list) {
        list = std::make_unique<IStorableSequenz>(this);
        list->SetPrototype(prototype.Clone(this));
    }
    list->Reserve(static_cast<int>(found.size()));
    for (IStorable* p : found) list->AddElement(p, false);
    list->SetLoadState(static_cast<int>(found.size()), true);
    return list;
}

const Y_DataContainerDef* Y_WorkSpace::Enter(const IStorable* prototype, std::unique_lock<std::recursive_mutex>& lock)
{
    if (!prototype) return nullptr;
    Y_DataBase* db = Db();
    if (!db) return nullptr;
    lock = std::unique_lock<std::recursive_mutex>(db->GetMutex());
    return DefOf(prototype->GetTableName());
}

Y_DbStatement Y_WorkSpace::PrototypeStatement(const Y_DataContainerDef& def, const IStorable& prototype, bool single,
                                              std::vector<std::pair<int, std::unique_ptr<X_DataType>>>& params)
{
    std::string sql;
    if (!BuildPrototypeQuery(def, prototype, sql, params)) return {};
    if (single && params.empty()) return {};   // a prototype without any key names no record
    if (single) sql += " LIMIT 1";
    Y_DbStatement st = Db()->Prepare(sql);
    if (!st.IsValid()) return {};
    for (std::size_t k = 0; k < params.size(); ++k)
        st.BindValue(static_cast<int>(k), *params[k].second, def.GetColumn(params[k].first)->GetType());
    return st;
}

Y_DbStatement Y_WorkSpace::ConditionStatement(const Y_DataContainerDef& def, const Y_SqlQuery& condition)
{
    if (condition.IsEmpty()) return {};
    Y_DbStatement st = Db()->PrepareQuery(SelectOf(def) + " WHERE " + condition.GetText().str());
    if (st.IsValid()) condition.BindTo(st);
    return st;
}

bool Y_WorkSpace::QueryByPrototype(const Y_DataContainerDef& def, const IStorable& prototype, bool single, bool refresh,
                                   std::vector<IStorable*>& found)
{
    std::vector<std::pair<int, std::unique_ptr<X_DataType>>> params;   // bound: they live as long as the statement runs
    Y_DbStatement st = PrototypeStatement(def, prototype, single, params);
    return st.IsValid() && Load(def, prototype, st, refresh, found, 0, true);
}

IStorable* Y_WorkSpace::FindOne(const IStorable* prototype, bool reload)
{
    std::unique_lock<std::recursive_mutex> lock;
    const Y_DataContainerDef* def = Enter(prototype, lock);
    if (!def) return nullptr;
    const X_Id& id = prototype->GetYid();
    if (!reload && !id.IsNull() && !id.Get().IsEmpty())
        if (IStorable* loaded = GetLoadedObject(def->GetTableName(), id.Get())) return loaded;
    std::vector<IStorable*> found;
    if (!QueryByPrototype(*def, *prototype, true, reload, found) || found.empty()) return nullptr;
    return found.front();
}

IStorable* Y_WorkSpace::Find(const IStorable* prototype) { return FindOne(prototype, false); }
IStorable* Y_WorkSpace::FindAndReload(const IStorable* prototype) { return FindOne(prototype, true); }

std::unique_ptr<IStorableSequenz> Y_WorkSpace::MultiFind(const IStorable* prototype, int fetchSize, bool)
{
    std::unique_lock<std::recursive_mutex> lock;
    const Y_DataContainerDef* def = Enter(prototype, lock);
    if (!def) return nullptr;
    std::vector<IStorable*> found;
    found.reserve(static_cast<std::size_t>(fetchSize > 0 ? fetchSize : 0));
    if (!QueryByPrototype(*def, *prototype, false, false, found)) return nullptr;
    return MakeList(*prototype, found);
}

std::unique_ptr<IStorableSequenz> Y_WorkSpace::MultiFindWhere(const IStorable* prototype, const Y_LStringW& text, int fetchSize, bool)
{
    std::unique_lock<std::recursive_mutex> lock;
    const Y_DataContainerDef* def = Enter(prototype, lock);
    if (!def) return nullptr;
    // A whole SELECT is run as it is; a bare condition is put under the table's own SELECT.
    std::string sql = text.str();
    if (!StartsWithWord(sql, "SELECT") && !StartsWithWord(sql, "WITH")) {
        std::string cond = sql;
        if (StartsWithWord(cond, "WHERE")) cond = cond.substr(cond.find_first_not_of(" \t\r\n") + 5);
        sql = SelectOf(*def);
        std::size_t first = cond.find_first_not_of(" \t\r\n");
        if (first != std::string::npos) sql += " WHERE " + cond;
    }
    Y_DbStatement st = Db()->PrepareQuery(sql);
    if (!st.IsValid()) return nullptr;
    std::vector<IStorable*> found;
    found.reserve(static_cast<std::size_t>(fetchSize > 0 ? fetchSize : 0));
    if (!Load(*def, *prototype, st, false, found, 0)) return nullptr;
    return MakeList(*prototype, found);
}

std::unique_ptr<IStorableSequenz> Y_WorkSpace::MultiFindAndReload(const IStorable* prototype, const Y_SqlQuery& condition,
                                                                int fetchSize)
{
    std::unique_lock<std::recursive_mutex> lock;
    const Y_DataContainerDef* def = Enter(prototype, lock);
    if (!def) return nullptr;
    Y_DbStatement st = ConditionStatement(*def, condition);
    if (!st.IsValid()) return nullptr;
    std::vector<IStorable*> found;
    found.reserve(static_cast<std::size_t>(fetchSize > 0 ? fetchSize : 0));
    if (!Load(*def, *prototype, st, true, found, 0, true)) return nullptr;
    return MakeList(*prototype, found);
}

void Y_WorkSpace::ReadAhead(const IStorable* prototype, const Y_SqlQuery* condition) { ReadAhead(prototype, condition, false); }
void Y_WorkSpace::ReadAheadOne(const IStorable* prototype) { ReadAhead(prototype, nullptr, true); }

void Y_WorkSpace::ReadAhead(const IStorable* prototype, const Y_SqlQuery* condition, bool single)
{
    Y_DataBase* db = Db();
    if (!db || !db->IsServer()) return;
    std::unique_lock<std::recursive_mutex> lock;
    const Y_DataContainerDef* def = Enter(prototype, lock);
    if (!def) return;
    std::vector<std::pair<int, std::unique_ptr<X_DataType>>> params;
    Y_DbStatement st = condition ? ConditionStatement(*def, *condition) : PrototypeStatement(*def, *prototype, single, params);
    st.ReadAhead();
}

void Y_WorkSpace::ReadAhead(const Y_SqlQuery& query)
{
    Y_DataBase* db = Db();
    if (!db || !db->IsServer()) return;
    std::lock_guard<std::recursive_mutex> lock(db->GetMutex());
    Y_DbStatement st = db->PrepareQuery(query.GetText().str());
    if (!st.IsValid()) return;
    query.BindTo(st);
    st.ReadAhead();
}

std::unique_ptr<Y_DynamicDataObjectSequence> Y_WorkSpace::DynamicSQLFind(const Y_LStringW& sql, int sizeHint)
{
    return DynamicSQLFind(Y_SqlQuery(sql), sizeHint);
}

std::unique_ptr<Y_DynamicDataObjectSequence> Y_WorkSpace::DynamicSQLFind(const Y_SqlQuery& query, int sizeHint)
{
    Y_DataBase* db = Db();
    if (!db) return nullptr;
    const Y_LStringW& sql = query.GetText();
    std::lock_guard<std::recursive_mutex> lock(db->GetMutex());
    Y_DbStatement st = db->PrepareQuery(sql.str());
    if (!st.IsValid()) return nullptr;
    query.BindTo(st);
    auto result = std::make_unique<Y_DynamicDataObjectSequence>();
    result->Reserve(sizeHint);
    const int n = st.ColumnCount();
    std::vector<Y_LStringW> names;
    for (int c = 0; c < n; ++c) names.push_back(st.ColumnName(c));
    for (;;) {
        Y_DbStatement::StepResult r = st.Step();
        if (r == Y_DbStatement::Done) break;
        if (r == Y_DbStatement::Error) {
            db->ReportSqlError("YDI_ERR_QUERY", {sql});
            return nullptr;
        }
        auto row = std::make_unique<Y_DynamicDataObject>();
        for (int c = 0; c < n; ++c) row->GetValues().SetAt(names[static_cast<std::size_t>(c)], st.ReadDynamic(c));
        result->Add(std::move(row));
    }
    return result;
}

bool Y_WorkSpace::ReloadObject(IStorable* object, bool& changed)
{
    changed = false;
    if (!object || object->GetYid().IsNull()) return false;
    Y_DataBase* db = Db();
    if (!db) return false;
    std::lock_guard<std::recursive_mutex> lock(db->GetMutex());
    const Y_DataContainerDef* def = DefOf(object->GetTableName());
    if (!def || def->GetPrimaryKeyIndex() < 0) return false;
    Y_DbStatement st = db->Prepare(SelectOf(*def) + " WHERE " + def->GetColumn(def->GetPrimaryKeyIndex())->GetName().str() + " = ?");
    if (!st.IsValid()) return false;
    st.BindInt64(0, object->GetYid().Get().GetValue());
    Y_DbStatement::StepResult r = st.Step();
    if (r == Y_DbStatement::Error) db->ReportSqlError("YDI_ERR_QUERY", {def->GetTableName()});
    if (r != Y_DbStatement::Row) return false;
    Y_DataContainer stored(def->GetTableName()), before;
    for (int i = 0; i < def->GetColumnCount(); ++i) {
        auto v = X_CreateValue(def->GetColumn(i)->GetValueKind());
        st.ReadValue(i, def->GetColumn(i)->GetType(), *v);
        stored.AddOwned(std::move(v));
    }
    object->ToDataContainer(&before);
    for (int i = 0; i < stored.GetCount() && !changed; ++i) {
        const X_DataType* b = before.GetAt(i);
        const X_DataType* s = stored.GetAt(i);
        if (!b) { changed = true; break; }
        // Compare in the column's kind, so that an integer field read back as another integer kind is equal.
        auto same = X_CreateValue(s->GetKind());
        if (!Y_DataContainer::AssignValue(*same, *b) || !same->Equals(*s)) changed = true;
    }
    object->FromDataContainer(&stored);
    return object->ReloadDependencies();
}

bool Y_WorkSpace::BeginTransaction(const Y_LockList& locks) { return Begin(locks, {}); }

bool Y_WorkSpace::Begin(const Y_LockList& locks, const std::function<void()>& readFirst)
{
    Y_DataBase* db = Db();
    if (!db) return false;
    std::lock_guard<std::recursive_mutex> lock(db->GetMutex());
    if (m_inTransaction) {
        Report("YDI_ERR_TRANSACTION_OPEN");
        return false;
    }
    // The begin goes with the check of the locks.
    if (!db->BeginTransaction(!locks.IsEmpty())) return false;
    if (readFirst) readFirst();
    // Taken inside the transaction, the locks are checked against every other process and need no
    // writes of their own; they are released before the commit.
    if (!locks.IsEmpty()) {
        Y_Error refusal;
        if (!db->ApplyLocks(locks, refusal)) {
            db->RollbackTransaction();
            YGetActiveErrorHandler()->ReportError(refusal);
            return false;
        }
    }
    m_inTransaction = true;
    m_txLocks = locks;
    m_adoptedInTx.clear();
    return true;
}

bool Y_WorkSpace::BeginUnitOfWork(const Y_LockList& locks, const std::function<void()>& readFirst)
{
    if (!Begin(locks, readFirst)) return false;
    Db()->SetUnitOfWork();
    return true;
}

void Y_WorkSpace::EndTransaction(bool committed, std::vector<std::unique_ptr<IStorable>>* givenBack)
{
    if (!committed) {
        // The records inserted in the transaction are not stored: the caller has them back.
        for (auto& [table, p] : m_adoptedInTx) {
            auto m = m_maps.find(table);
            if (m == m_maps.end()) continue;
            auto it = m->second->objects.find(p->GetYid().Get().GetValue());
            if (it != m->second->objects.end() && it->second.get() == p) {
                IStorable* back = it->second.release();
                if (givenBack) givenBack->emplace_back(back);
                m->second->objects.erase(it);
            }
        }
    }
    m_adoptedInTx.clear();
    m_txLocks.RemoveAll();
    m_inTransaction = false;
}

void Y_WorkSpace::ReleaseTransactionLocks(Y_DataBase& db)
{
    if (!m_txLocks.IsEmpty()) db.ReleaseLocks(m_txLocks);
    m_txLocks.RemoveAll();
}

bool Y_WorkSpace::RollbackTransaction()
{
    std::vector<std::unique_ptr<IStorable>> givenBack;
    const bool ok = RollbackTransaction(givenBack);
    for (auto& record : givenBack) (void)record.release();   // the callers that inserted them hold them
    return ok;
}

bool Y_WorkSpace::RollbackTransaction(std::vector<std::unique_ptr<IStorable>>& givenBack)
{
    if (!m_inTransaction) return false;
    auto* db = dynamic_cast<Y_DataBase*>(m_db);
    if (!db) {
        EndTransaction(false, &givenBack);
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(db->GetMutex());
    ReleaseTransactionLocks(*db);
    const bool ok = db->RollbackTransaction();
    EndTransaction(false, &givenBack);
    return ok;
}

bool Y_WorkSpace::CommitTransaction()
{
    if (!m_inTransaction) {
        Report("YDI_ERR_NO_TRANSACTION");
        return false;
    }
    auto* db = dynamic_cast<Y_DataBase*>(m_db);
    if (!db) {
        EndTransaction(false);
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(db->GetMutex());
    ReleaseTransactionLocks(*db);
    const bool ok = db->CommitTransaction();   // a failed commit has rolled back already
    EndTransaction(ok);
    return ok;
}
