#include "ydi/YDataBase.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "ydi/YFlushCounter.h"
#include "ydi/YTableRebuild.h"
#include "yrl/YDate.h"

namespace {

std::atomic<Y_DataBase*> g_default{nullptr};
std::atomic<std::int64_t> g_openings{0};

void Report(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail)
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    if (!detail.IsEmpty()) e.AddTailDetailError(detail);
    YGetActiveErrorHandler()->ReportError(e);
}

bool Digits(const char* p, int count, int& v)
{
    v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (p[i] - '0');
    }
    return true;
}

// Dates are stored as YYYY-MM-DD, timestamps as YYYY-MM-DDTHH:MM:SS; the fast paths read and write
// exactly these forms (rows are read and written by the hundred thousand), anything else goes through
// the runtime's parser.
bool ParseIsoDate(const char* p, int n, Y_Date& out)
{
    int y = 0, m = 0, d = 0;
    if (n == 10 && p[4] == '-' && p[7] == '-' && Digits(p, 4, y) && Digits(p + 5, 2, m) && Digits(p + 8, 2, d)) {
        out = Y_Date(y, m, d);
        return out.IsValid();
    }
    return Y_Date::Parse(Y_LStringW(std::string(p, static_cast<std::size_t>(n))), out);
}

bool ParseIsoDateTime(const char* p, int n, Y_DateTime& out)
{
    int h = 0, mi = 0, se = 0;
    Y_Date d;
    if (n == 19 && p[10] == 'T' && p[13] == ':' && p[16] == ':' && ParseIsoDate(p, 10, d) && Digits(p + 11, 2, h) &&
        Digits(p + 14, 2, mi) && Digits(p + 17, 2, se) && h < 24 && mi < 60 && se < 60) {
        out = Y_DateTime(d, h, mi, se);
        return out.IsValid();
    }
    return Y_DateTime::Parse(Y_LStringW(std::string(p, static_cast<std::size_t>(n))), out);
}

void Put(char* at, int v, int width)
{
    for (int i = width - 1; i >= 0; --i, v /= 10) at[i] = static_cast<char>('0' + v % 10);
}

// Writes YYYY-MM-DD (10 characters) for a valid date of the years 0..9999, else falls back; with
// the time: YYYY-MM-DDTHH:MM:SS.
void IsoInto(const Y_Date& d, const Y_DateTime* t, std::string& out)
{
    if (d.GetYear() < 0 || d.GetYear() > 9999) {
        out = t ? t->ToISO().str() : d.ToISO().str();
        return;
    }
    char buf[19];
    Put(buf, d.GetYear(), 4);
    buf[4] = '-';
    Put(buf + 5, d.GetMonth(), 2);
    buf[7] = '-';
    Put(buf + 8, d.GetDay(), 2);
    if (!t) {
        out.assign(buf, 10);
        return;
    }
    buf[10] = 'T';
    Put(buf + 11, t->GetHour(), 2);
    buf[13] = ':';
    Put(buf + 14, t->GetMinute(), 2);
    buf[16] = ':';
    Put(buf + 17, t->GetSecond(), 2);
    out.assign(buf, 19);
}

}  // namespace

// ---- Y_DbStatement

Y_DbStatement::Y_DbStatement(Y_DataBase* db, sqlite3_stmt* stmt, bool cached)
    : m_db(db), m_stmt(stmt), m_cached(cached), m_lock(db->GetMutex())
{
}

Y_DbStatement& Y_DbStatement::operator=(Y_DbStatement&& o) noexcept
{
    if (this != &o) {
        Release();
        m_db = o.m_db;
        m_stmt = o.m_stmt;
        m_cached = o.m_cached;
        m_lock = std::move(o.m_lock);
        m_scratch = std::move(o.m_scratch);
        o.m_stmt = nullptr;
        o.m_db = nullptr;
    }
    return *this;
}

void Y_DbStatement::Release()
{
    if (m_stmt) {
        if (m_cached && m_db) m_db->GiveBack(m_stmt);
        else sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_scratch.clear();
    if (m_lock.owns_lock()) m_lock.unlock();
}

void Y_DbStatement::BindStored(int p, const std::string& s)
{
    // A text that SQLite knows to end in a NUL is not copied once more when a check or a function
    // reads it (a length check of every text column of a row would copy each).
    if (s.size() < 0x7fffffffu && s.find('\0') == std::string::npos)
        sqlite3_bind_text(m_stmt, p, s.c_str(), -1, SQLITE_STATIC);
    else
        sqlite3_bind_text64(m_stmt, p, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void Y_DbStatement::BindIso(int i, const Y_Date& d, const Y_DateTime* t)
{
    // Formatted into the statement's own text of the parameter, which lives until the next binding;
    // a store binds the same modification time to every row, formatted once.
    if (m_scratch.empty()) m_scratch.resize(static_cast<std::size_t>(std::max(0, sqlite3_bind_parameter_count(m_stmt))));
    if (i < 0 || static_cast<std::size_t>(i) >= m_scratch.size()) return;
    Scratch& slot = m_scratch[static_cast<std::size_t>(i)];
    const bool plain = d.GetYear() >= 0 && d.GetYear() <= 9999;
    const std::int64_t key =
        !plain ? -1
               : ((d.GetYear() * 100LL + d.GetMonth()) * 100 + d.GetDay()) * 1000000 +
                     (t ? (t->GetHour() * 10000LL + t->GetMinute() * 100 + t->GetSecond()) + (1LL << 61) : 0);
    if (key < 0 || key != slot.key) {
        IsoInto(d, t, slot.text);
        slot.key = key;
    }
    // The text holds no NUL: SQLite is told where it ends, so it never copies it.
    if (plain) sqlite3_bind_text(m_stmt, i + 1, slot.text.c_str(), -1, SQLITE_STATIC);
    else BindStored(i + 1, slot.text);
}

void Y_DbStatement::BindNull(int i) { sqlite3_bind_null(m_stmt, i + 1); }
void Y_DbStatement::BindInt64(int i, std::int64_t v) { sqlite3_bind_int64(m_stmt, i + 1, v); }
void Y_DbStatement::BindText(int i, const std::string& s)
{
    sqlite3_bind_text64(m_stmt, i + 1, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
void Y_DbStatement::BindBlob(int i, const std::vector<std::uint8_t>& b)
{
    sqlite3_bind_blob64(m_stmt, i + 1, b.empty() ? "" : static_cast<const void*>(b.data()), b.size(), SQLITE_TRANSIENT);
}

void Y_DbStatement::BindValue(int i, const X_DataType& v, Y_ColumnType type)
{
    if (v.IsNull()) {
        BindNull(i);
        return;
    }
    const int p = i + 1;
    switch (v.GetKind()) {
    case X_TypeKind::Int32: sqlite3_bind_int64(m_stmt, p, static_cast<const X_Int32&>(v).Get()); return;
    case X_TypeKind::Int64: sqlite3_bind_int64(m_stmt, p, static_cast<const X_Int64&>(v).Get()); return;
    case X_TypeKind::Id: sqlite3_bind_int64(m_stmt, p, static_cast<const X_Id&>(v).Get().GetValue()); return;
    case X_TypeKind::Bool: sqlite3_bind_int64(m_stmt, p, static_cast<const X_Bool&>(v).Get() ? 1 : 0); return;
    case X_TypeKind::Double: sqlite3_bind_double(m_stmt, p, static_cast<const X_Double&>(v).Get()); return;
    // A text outlives the step: the caller keeps its row until the statement is done.
    case X_TypeKind::String: BindStored(p, static_cast<const X_String&>(v).Get().str()); return;
    case X_TypeKind::Blob: BindBlob(i, static_cast<const X_Blob&>(v).GetBytes()); return;
    case X_TypeKind::Date: {
        const Y_Date& d = static_cast<const X_Date&>(v).Get();
        if (type == Y_ColumnType::Timestamp) {
            const Y_DateTime t(d);
            BindIso(i, d, &t);
        } else {
            BindIso(i, d, nullptr);
        }
        return;
    }
    case X_TypeKind::DateTime: {
        const Y_DateTime& t = static_cast<const X_DateTime&>(v).Get();
        BindIso(i, t.GetDate(), type == Y_ColumnType::Date ? nullptr : &t);
        return;
    }
    }
}

Y_DbStatement::StepResult Y_DbStatement::Step()
{
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return Row;
    if (rc == SQLITE_DONE) return Done;
    return Error;
}

void Y_DbStatement::Reset() { sqlite3_reset(m_stmt); }
int Y_DbStatement::ColumnCount() const { return sqlite3_column_count(m_stmt); }
Y_LStringW Y_DbStatement::ColumnName(int i) const
{
    const char* n = sqlite3_column_name(m_stmt, i);
    return Y_LStringW(n ? n : "");
}
bool Y_DbStatement::ColumnIsNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }
std::int64_t Y_DbStatement::ColumnInt64(int i) const { return sqlite3_column_int64(m_stmt, i); }
std::string Y_DbStatement::ColumnText(int i) const
{
    const unsigned char* t = sqlite3_column_text(m_stmt, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i))) : std::string();
}

namespace {

// A date or timestamp from its text; null when there is none or it does not parse.
template <class X, class T>
void ReadParsed(sqlite3_stmt* st, int i, X_DataType& target, bool (*parse)(const char*, int, T&))
{
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    T v;
    if (p && parse(p, sqlite3_column_bytes(st, i), v)) static_cast<X&>(target).Set(v);
    else target.SetNull();
}

}  // namespace

void Y_DbStatement::ReadValue(int i, Y_ColumnType type, X_DataType& target) const
{
    // Texts, dates and timestamps (most columns of every row read): SQLite gives no text exactly for
    // NULL, so the storage class need not be asked.
    const X_TypeKind kind = target.GetKind();
    switch (kind) {
    case X_TypeKind::String: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        if (!t) target.SetNull();
        else static_cast<X_String&>(target).Assign(t, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i)));
        return;
    }
    case X_TypeKind::Date: ReadParsed<X_Date>(m_stmt, i, target, ParseIsoDate); return;
    case X_TypeKind::DateTime: ReadParsed<X_DateTime>(m_stmt, i, target, ParseIsoDateTime); return;
    default:
        break;
    }
    const int storage = sqlite3_column_type(m_stmt, i);
    if (storage == SQLITE_NULL) {
        target.SetNull();
        return;
    }
    switch (kind) {
    case X_TypeKind::Id:
    case X_TypeKind::Int32:
    case X_TypeKind::Int64:
    case X_TypeKind::Bool:
        // A text, a blob or a fraction where a whole number belongs (written past the library) would
        // read as 0 or cut; it is reported and read as empty, as an unreadable blob is.
        if (storage != SQLITE_INTEGER) {
            const char* name = sqlite3_column_name(m_stmt, i);
            const char* table = sqlite3_column_table_name(m_stmt, i);
            Report("YDI_ERR_STORAGE_CLASS",
                   {Y_LStringW(table ? table : ""), Y_LStringW(name ? name : ""),
                    Y_LStringW(storage == SQLITE_TEXT ? "text" : storage == SQLITE_BLOB ? "blob" : "floating-point")},
                   {});
            target.SetNull();
            return;
        }
        break;
    default:
        break;
    }
    switch (kind) {
    case X_TypeKind::Id: static_cast<X_Id&>(target).Set(Y_ID(sqlite3_column_int64(m_stmt, i))); return;
    case X_TypeKind::Int32: static_cast<X_Int32&>(target).Set(static_cast<std::int32_t>(sqlite3_column_int64(m_stmt, i))); return;
    case X_TypeKind::Int64: static_cast<X_Int64&>(target).Set(sqlite3_column_int64(m_stmt, i)); return;
    case X_TypeKind::Bool: static_cast<X_Bool&>(target).Set(sqlite3_column_int64(m_stmt, i) != 0); return;
    case X_TypeKind::Double: static_cast<X_Double&>(target).Set(sqlite3_column_double(m_stmt, i)); return;
    case X_TypeKind::String:
    case X_TypeKind::Date:
    case X_TypeKind::DateTime: return;   // read above
    case X_TypeKind::Blob: {
        const auto* b = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, i));
        const int n = sqlite3_column_bytes(m_stmt, i);
        static_cast<X_Blob&>(target).SetArchive(std::make_shared<Y_Archive>(std::vector<std::uint8_t>(b, b + n)));
        return;
    }
    }
    (void)type;
}

std::unique_ptr<X_DataType> Y_DbStatement::ReadDynamic(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return std::make_unique<X_Int64>(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT: return std::make_unique<X_Double>(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT: return std::make_unique<X_String>(Y_LStringW(ColumnText(i)));
    case SQLITE_BLOB: {
        auto v = std::make_unique<X_Blob>();
        ReadValue(i, Y_ColumnType::Blob, *v);
        return v;
    }
    default: {
        // NULL: the kind the column is declared with, where known.
        const char* decl = sqlite3_column_decltype(m_stmt, i);
        if (decl && !std::strcmp(decl, "INTEGER")) return std::make_unique<X_Int64>();
        if (decl && !std::strcmp(decl, "BLOB")) return std::make_unique<X_Blob>();
        return std::make_unique<X_String>();
    }
    }
}

// ---- Y_DataBase

Y_DataBase::Y_DataBase() = default;

Y_DataBase::~Y_DataBase() { Close(); }

Y_DataBase* Y_DataBase::GetDefault() { return g_default.load(); }

std::uint64_t Y_DataBase::GetDiskFlushCount() { return ydi::DiskFlushCount(); }

std::uint64_t Y_DataBase::GetTempFileCount() { return ydi::TempFileCount(); }

int Y_DataBase::CompareTextNoCase(void*, int na, const void* a, int nb, const void* b)
{
    return Y_LStringW::CompareNoCase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(na)),
                                     std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(nb)));
}

bool Y_DataBase::RegisterCollations(sqlite3* db)
{
    return sqlite3_create_collation(db, CollationNoCase, SQLITE_UTF8, nullptr, &CompareTextNoCase) == SQLITE_OK;
}

bool Y_DataBase::Open(const Y_LStringW& path, const Y_DataBaseSettings& settings)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Close();
    m_settings = settings;
    if (m_settings.idBlockSize < 1) m_settings.idBlockSize = 1;
    m_path = path;
    // The name is a path as it stands: SQLite would take "file:..." for a URI (whose parameters can
    // switch file locking off or keep the data in memory) and ":memory:" for no file at all.
    std::string file = path.str();
    if (file.empty()) {
        Report("YDI_ERR_OPEN", {path}, "no file name");
        return false;
    }
    if (file.rfind("file:", 0) == 0 || file == ":memory:") file = "./" + file;
    const int mode = m_settings.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, mode | SQLITE_OPEN_NOMUTEX, ydi::CountingVfsName());
    if (rc != SQLITE_OK) {
        Report("YDI_ERR_OPEN", {path}, db ? Y_LStringW(sqlite3_errmsg(db)) : Y_LStringW(sqlite3_errstr(rc)));
        if (db) sqlite3_close(db);
        return false;
    }
    // The connection is used only under m_mutex, so SQLite's own per-call mutex is not needed.
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, m_settings.busyTimeoutMs);
    RegisterCollations(m_db);
    // SQLite opens a file the user may only read for reading: nothing is switched or created then.
    m_readOnly = sqlite3_db_readonly(m_db, "main") == 1;
    // Temporary storage stays in memory: a store inside a savepoint keeps a copy of every page it
    // changes until the savepoint ends, and on disk that copy went to a temporary file (created,
    // written and deleted again for every order, each of them some hundred kilobytes).
    bool ok = (m_readOnly || UseWal()) && SetDurable(true) && Execute("PRAGMA foreign_keys=ON") &&
              Execute("PRAGMA analysis_limit=400") && Execute("PRAGMA temp_store=MEMORY") &&
              (m_readOnly || CreateOwnTables());
    if (!ok) {
        Close();
        return false;
    }
    m_openSerial = ++g_openings;
    g_default.store(this);
    Y_YidFactory::SetSource([this]() { return GetNewId(); });
    return true;
}

void Y_DataBase::Close()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Y_DataBase* self = this;
    if (g_default.compare_exchange_strong(self, nullptr)) Y_YidFactory::SetSource({});
    if (!m_db) return;
    while (m_depth > 0) RollbackTransaction();
    for (auto& [text, c] : m_cache) sqlite3_finalize(c.stmt);
    m_cache.clear();
    m_cachedText.clear();
    m_keptQueries = 0;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_readOnly = false;
    m_synchronous = -1;
    m_idNext = m_idEnd = 0;
}

Y_LStringW Y_DataBase::GetLastSqlMessage() const { return m_db ? Y_LStringW(sqlite3_errmsg(m_db)) : Y_LStringW("no database"); }

void Y_DataBase::ReportSqlError(const Y_LStringW& key, std::vector<Y_LStringW> params) const
{
    Report(key, std::move(params), GetLastSqlMessage());
}

Y_DbStatement Y_DataBase::Prepare(const std::string& sql, bool cache)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) {
        Report("YDI_ERR_NO_DATABASE", {}, {});
        return {};
    }
    if (cache) {
        auto it = m_cache.find(sql);
        if (it != m_cache.end() && !it->second.inUse) {
            it->second.inUse = true;
            return Y_DbStatement(this, it->second.stmt, true);
        }
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), cache ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    if (rc != SQLITE_OK || !stmt) {
        if (rc != SQLITE_OK) ReportSqlError("YDI_ERR_SQL_PREPARE", {Y_LStringW(sql)});
        else Report("YDI_ERR_SQL_PREPARE", {Y_LStringW(sql)}, "empty statement");
        if (stmt) sqlite3_finalize(stmt);
        return {};
    }
    if (cache && m_cache.find(sql) == m_cache.end()) {
        m_cache[sql] = CachedStmt{stmt, true};
        m_cachedText[stmt] = sql;
        return Y_DbStatement(this, stmt, true);
    }
    return Y_DbStatement(this, stmt, false);
}

Y_DbStatement Y_DataBase::PrepareQuery(const std::string& sql)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) {
        Report("YDI_ERR_NO_DATABASE", {}, {});
        return {};
    }
    // A text found to be one reading statement stays one: it is checked once and kept prepared.
    if (auto it = m_cache.find(sql); it != m_cache.end() && it->second.checkedQuery && !it->second.inUse) {
        it->second.inUse = true;
        return Y_DbStatement(this, it->second.stmt, true);
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), 0, &stmt, &tail);
    if (rc != SQLITE_OK || !stmt) {
        if (rc != SQLITE_OK) ReportSqlError("YDI_ERR_SQL_PREPARE", {Y_LStringW(sql)});
        else Report("YDI_ERR_NOT_A_QUERY", {Y_LStringW(sql)}, "empty statement");
        if (stmt) sqlite3_finalize(stmt);
        return {};
    }
    bool onlyBlanks = true;
    for (const char* p = tail; p && *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != ';') onlyBlanks = false;
    if (!onlyBlanks || !sqlite3_stmt_readonly(stmt) || sqlite3_column_count(stmt) == 0) {
        Report("YDI_ERR_NOT_A_QUERY", {Y_LStringW(sql)}, onlyBlanks ? "the statement would change the database" : "more than one statement");
        sqlite3_finalize(stmt);
        return {};
    }
    // Texts with literals in them are many: only so many are kept.
    constexpr int MaxKeptQueries = 256;
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        it->second.checkedQuery = true;   // the same text as a statement of its own: as readable
    } else if (m_keptQueries < MaxKeptQueries) {
        ++m_keptQueries;
        m_cache[sql] = CachedStmt{stmt, true, true};
        m_cachedText[stmt] = sql;
        return Y_DbStatement(this, stmt, true);
    }
    return Y_DbStatement(this, stmt, false);
}

int Y_DataBase::GetChanges() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_db ? sqlite3_changes(m_db) : 0;
}

// SQLite's data version counts the commits of other connections; the opening tells two connections
// (whose counts start alike) apart.
std::int64_t Y_DataBase::GetForeignChangeMark()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) return -1;
    Y_DbStatement st = Prepare("PRAGMA data_version");
    if (!st.IsValid() || st.Step() != Y_DbStatement::Row) return -1;
    return (m_openSerial << 32) + (st.ColumnInt64(0) & 0xffffffff);
}

void Y_DataBase::GiveBack(sqlite3_stmt* stmt)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    auto t = m_cachedText.find(stmt);
    if (t == m_cachedText.end()) {
        sqlite3_finalize(stmt);
        return;
    }
    m_cache[t->second].inUse = false;
}

// The transaction statements run several times for every stored record list: prepared once, each
// is only stepped. errorKey: the key a failure is reported under (null: not reported; "YDI_ERR_SQL"
// names the statement, as Execute does).
bool Y_DataBase::Control(const std::string& sql, const char* errorKey)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Y_DbStatement st = Prepare(sql);
    if (!st.IsValid()) return false;
    if (st.Step() != Y_DbStatement::Error) return true;
    if (errorKey && std::string_view(errorKey) == "YDI_ERR_SQL")
        Report("YDI_ERR_SQL", {Y_LStringW(sql)}, GetLastSqlMessage());
    else if (errorKey)
        ReportSqlError(errorKey);
    return false;
}

bool Y_DataBase::Execute(const std::string& sql)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) {
        Report("YDI_ERR_NO_DATABASE", {}, {});
        return false;
    }
    char* msg = nullptr;
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        Report("YDI_ERR_SQL", {Y_LStringW(sql)}, Y_LStringW(msg ? msg : sqlite3_errstr(rc)));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Switching the journal mode takes the database for itself: only a database not in WAL mode yet is
// switched, so that opening one never waits for a writer.
bool Y_DataBase::UseWal()
{
    Y_DbStatement st = Prepare("PRAGMA journal_mode", false);
    if (st.IsValid() && st.Step() == Y_DbStatement::Row && Y_LStringW(st.ColumnText(0)).EqualsNoCase("wal")) return true;
    st = Y_DbStatement();
    return Execute("PRAGMA journal_mode=WAL");
}

bool Y_DataBase::CreateOwnTables()
{
    // Opening writes only when something is missing: a database in use is opened by reading alone.
    const bool haveCounter = TableExists(CounterTable);
    if (haveCounter && TableExists(VersionTable) && TableExists(LockTable)) return true;
    return RunInOwnTransaction([this, haveCounter] {
        return Execute(std::string("CREATE TABLE IF NOT EXISTS ") + VersionTable +
                       " (TABLENAME TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, VERSION INTEGER NOT NULL,"
                       " REGISTERED TEXT NOT NULL)") &&
               Execute(std::string("CREATE TABLE IF NOT EXISTS ") + CounterTable +
                       " (NAME TEXT NOT NULL PRIMARY KEY, NEXTID INTEGER NOT NULL)") &&
               // A counter that was there and lost its row is set up again above the stored ids when
               // ids are drawn next, never here at 1.
               (haveCounter ||
                Execute(std::string("INSERT OR IGNORE INTO ") + CounterTable + " (NAME, NEXTID) VALUES ('YID', 1)")) &&
               Execute(std::string("CREATE TABLE IF NOT EXISTS ") + LockTable +
                       " (RESOURCE TEXT NOT NULL, OBJECT TEXT NOT NULL, LOCKKEY TEXT NOT NULL, KIND TEXT NOT NULL,"
                       " OWNER TEXT NOT NULL, HOST TEXT NOT NULL, PID INTEGER NOT NULL, PSTART INTEGER NOT NULL,"
                       " HOLDCOUNT INTEGER NOT NULL, LOCKTIME TEXT NOT NULL,"
                       " PRIMARY KEY (RESOURCE, OBJECT, LOCKKEY, HOST, PID, PSTART))");
    });
}

// ---- transactions

bool Y_DataBase::BeginTransaction()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) {
        Report("YDI_ERR_NO_DATABASE", {}, {});
        return false;
    }
    if (m_readOnly) {
        Report("YDI_ERR_READ_ONLY", {m_path}, {});
        return false;
    }
    if (m_depth == 0) {
        // The outer savepoint lets a roll-back undo the work and still keep the durable changes
        // (id counter, lock rows) under the same write lock.
        if (!Control("BEGIN IMMEDIATE")) return false;
        if (!Control("SAVEPOINT ydi_work")) {
            Control("ROLLBACK");
            return false;
        }
        m_durable.clear();
        m_durableMarks.clear();
        // The thread that began holds the connection until the transaction ends: another thread's
        // writes must not slip into it (they wait, as a second connection would wait for the write lock).
        m_mutex.lock();
    } else if (!Control("SAVEPOINT ydi_" + std::to_string(m_depth))) {
        return false;
    }
    m_durableMarks.push_back(m_durable.size());
    ++m_depth;
    return true;
}

namespace {
constexpr int CommitsPerStatistics = 100;
}

bool Y_DataBase::CommitTransaction()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_depth == 0) {
        Report("YDI_ERR_NO_TRANSACTION", {}, {});
        return false;
    }
    if (sqlite3_get_autocommit(m_db)) {
        if (m_depth == 1) Report("YDI_ERR_TRANSACTION_LOST", {m_path}, {});
        EndLostLevel();
        return false;
    }
    if (m_depth > 1) {
        if (!Control("RELEASE ydi_" + std::to_string(m_depth - 1))) return false;
        --m_depth;
        m_durableMarks.pop_back();
        return true;
    }
    // The locks taken in the transaction and still held get their rows with it.
    bool ok = WriteHeldInTransaction(m_heldInTx) && Control("RELEASE ydi_work") && Control("COMMIT", "YDI_ERR_COMMIT");
    if (!ok) {
        // Never leave the transaction open: undo it, then make the durable changes once more.
        if (!sqlite3_get_autocommit(m_db)) Control("ROLLBACK", nullptr);
        EndLostLevel();
        return false;
    }
    EndOuterTransaction();
    if (++m_commitsSinceStatistics >= CommitsPerStatistics) RefreshPlannerStatistics();
    return true;
}

// Without statistics SQLite cannot tell a column that names one record (a document number) from one
// that most records share (a document kind, a status) and may search by the latter's index, which
// costs time in proportion to the table. "PRAGMA optimize" gathers statistics (sampled, see
// analysis_limit) only for the tables whose queries would profit and that have grown much since.
// It never waits for another writer: when the database is busy, the next round does it.
void Y_DataBase::RefreshPlannerStatistics()
{
    m_commitsSinceStatistics = 0;
    sqlite3_busy_timeout(m_db, 0);
    sqlite3_exec(m_db, "PRAGMA optimize", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, m_settings.busyTimeoutMs);
}

void Y_DataBase::EndOuterTransaction()
{
    m_depth = 0;
    m_durable.clear();
    m_durableMarks.clear();
    m_heldInTx.clear();
    m_mutex.unlock();   // the hold taken by BeginTransaction
}

// Ends one level of a transaction that is undone already (SQLite's savepoints are gone); the
// outermost makes the changes that outlive a roll-back again, in a transaction of their own.
void Y_DataBase::EndLostLevel()
{
    if (m_depth > 1) {
        --m_depth;
        m_durableMarks.pop_back();
        return;
    }
    std::vector<std::function<bool()>> replay;
    replay.swap(m_durable);
    std::vector<HeldLock> held;
    held.swap(m_heldInTx);
    EndOuterTransaction();
    if (!replay.empty() || !held.empty())
        RunInOwnTransaction(
            [&] {
                for (auto& r : replay) r();
                return WriteHeldInTransaction(held);
            },
            false);
}

bool Y_DataBase::RollbackTransaction()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_depth == 0) return false;
    if (sqlite3_get_autocommit(m_db)) {
        // SQLite undid the whole transaction by itself (a full disk, a read or write error).
        if (m_depth == 1) Report("YDI_ERR_TRANSACTION_LOST", {m_path}, {});
        EndLostLevel();
        return true;   // undone, as asked
    }
    const std::size_t mark = m_durableMarks.back();
    std::vector<std::function<bool()>> replay(m_durable.begin() + static_cast<std::ptrdiff_t>(mark), m_durable.end());
    bool ok;
    if (m_depth > 1) {
        const std::string sp = "ydi_" + std::to_string(m_depth - 1);
        ok = Control("ROLLBACK TO " + sp) && Control("RELEASE " + sp);
        --m_depth;
        m_durableMarks.pop_back();
        for (auto& r : replay) r();   // stays recorded for an outer roll-back
        return ok;
    }
    ok = Control("ROLLBACK TO ydi_work");
    if (ok) {
        for (auto& r : replay) r();
        WriteHeldInTransaction(m_heldInTx);
        // SQLite keeps the synchronous setting for the whole transaction: what is left (lock rows, the
        // id counter) goes with the durable commit; a roll-back without them writes nothing.
        ok = Control("RELEASE ydi_work") && Control("COMMIT", nullptr);
    }
    if (!sqlite3_get_autocommit(m_db)) Control("ROLLBACK", nullptr);
    EndOuterTransaction();
    return ok;
}

bool Y_DataBase::RunInOwnTransaction(const std::function<bool()>& change, bool durable)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) return false;
    if (m_readOnly) {
        Report("YDI_ERR_READ_ONLY", {m_path}, {});
        return false;
    }
    if (!durable && !SetDurable(false)) return false;
    bool ok = Control("BEGIN IMMEDIATE");
    if (ok && !change()) {
        Control("ROLLBACK", nullptr);
        ok = false;
    } else if (ok && !Control("COMMIT", "YDI_ERR_COMMIT")) {
        if (!sqlite3_get_autocommit(m_db)) Control("ROLLBACK", nullptr);
        ok = false;
    }
    if (!durable) SetDurable(true);
    return ok;
}

// A commit in WAL mode with synchronous NORMAL is atomic and consistent but not flushed: a power cut
// may lose it, never half of it, and never anything before it, while every later durable commit
// flushes it along. That is what lock rows and the changes kept through a roll-back need.
bool Y_DataBase::SetDurable(bool durable)
{
    const bool full = durable && m_settings.synchronousFull;
    if (m_synchronous == (full ? 2 : 1)) return true;
    const char* sql = full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (!Control(sql, nullptr)) {
        m_synchronous = -1;
        ReportSqlError("YDI_ERR_SQL", {Y_LStringW(sql)});
        return false;
    }
    m_synchronous = full ? 2 : 1;
    return true;
}

bool Y_DataBase::RunDurable(const std::function<bool()>& change, const std::function<bool()>& replay, bool durable)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_depth == 0) return RunInOwnTransaction(change, durable);
    if (!change()) return false;
    m_durable.push_back(replay);
    return true;
}

// ---- tables

bool Y_DataBase::CreateTable(const Y_DataContainerDef& def)
{
    if (!Execute(YdiCreateTableSql(def))) return false;
    for (int i = 0; i < def.GetIndexCount(); ++i)
        if (!Execute(YdiCreateIndexSql(def, *def.GetIndex(i)))) return false;
    return true;
}

bool Y_DataBase::RegisterDataContainerDef(const Y_DataContainerDef* def)
{
    if (!def) return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) {
        Report("YDI_ERR_NO_DATABASE", {}, {});
        return false;
    }
    if (!Y_DataContainerDef::IsValidName(def->GetTableName()) || def->GetColumnCount() == 0) {
        Report("YDI_ERR_BAD_DEFINITION", {def->GetTableName()}, {});
        return false;
    }
    if (IsCreated(*def)) {
        m_defs[def->GetTableName()] = std::make_unique<Y_DataContainerDef>(*def);
        return true;
    }
    auto change = [&] {
        // A table of an older version is left as it is: bringing it to the definition is the
        // upgrade's business, and its indexes may name columns the table does not have yet.
        int recorded = 0;
        if (GetTableVersion(def->GetTableName(), recorded) && recorded < def->GetVersionNumber() &&
            TableExists(def->GetTableName()))
            return true;
        if (!CreateTable(*def)) return false;
        Y_DbStatement st = Prepare(std::string("INSERT OR IGNORE INTO ") + VersionTable + " (TABLENAME, VERSION, REGISTERED) VALUES (?, ?, ?)");
        if (!st.IsValid()) return false;
        st.BindText(0, def->GetTableName().str());
        st.BindInt64(1, def->GetVersionNumber());
        st.BindText(2, Y_RuntimeClock::Now().ToISO().str());
        if (st.Step() == Y_DbStatement::Error) {
            ReportSqlError("YDI_ERR_REGISTER", {def->GetTableName()});
            return false;
        }
        return true;
    };
    const bool ok = m_depth > 0 ? change() : RunInOwnTransaction(change);
    if (ok) m_defs[def->GetTableName()] = std::make_unique<Y_DataContainerDef>(*def);
    return ok;
}

// The table, each of its indexes and its recorded version are there: registering needs no write.
bool Y_DataBase::IsCreated(const Y_DataContainerDef& def)
{
    int version = 0;
    if (!TableExists(def.GetTableName()) || !GetTableVersion(def.GetTableName(), version)) return false;
    for (int i = 0; i < def.GetIndexCount(); ++i) {
        Y_DbStatement st = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE");
        if (!st.IsValid()) return false;
        st.BindText(0, def.GetIndex(i)->GetName().str());
        if (st.Step() != Y_DbStatement::Row) return false;
    }
    return true;
}

const Y_DataContainerDef* Y_DataBase::GetDataContDef(const Y_LStringW& tableName) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_defs.find(tableName);
    return it == m_defs.end() ? nullptr : it->second.get();
}

bool Y_DataBase::HasColumn(const Y_LStringW& column) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& [name, def] : m_defs)
        if (def->FindColumn(column) >= 0) return true;
    return false;
}

bool Y_DataBase::TableExists(const Y_LStringW& tableName)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Y_DbStatement st = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    if (!st.IsValid()) return false;
    st.BindText(0, tableName.str());
    return st.Step() == Y_DbStatement::Row;
}

bool Y_DataBase::GetTableVersion(const Y_LStringW& tableName, int& version)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Y_DbStatement st = Prepare(std::string("SELECT VERSION FROM ") + VersionTable + " WHERE TABLENAME = ?");
    if (!st.IsValid()) return false;
    st.BindText(0, tableName.str());
    if (st.Step() != Y_DbStatement::Row) return false;
    version = static_cast<int>(st.ColumnInt64(0));
    return true;
}

bool Y_DataBase::SetTableVersion(const Y_LStringW& tableName, int version)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto change = [&] {
        Y_DbStatement st = Prepare(std::string("INSERT INTO ") + VersionTable +
                                   " (TABLENAME, VERSION, REGISTERED) VALUES (?, ?, ?)"
                                   " ON CONFLICT (TABLENAME) DO UPDATE SET VERSION = excluded.VERSION");
        if (!st.IsValid()) return false;
        st.BindText(0, tableName.str());
        st.BindInt64(1, version);
        st.BindText(2, Y_RuntimeClock::Now().ToISO().str());
        if (st.Step() == Y_DbStatement::Error) {
            ReportSqlError("YDI_ERR_SQL", {tableName});
            return false;
        }
        return true;
    };
    return m_depth > 0 ? change() : RunInOwnTransaction(change);
}

bool Y_DataBase::GetTableInfos(std::vector<Y_TableInfo>& infos)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    infos.clear();
    {
        Y_DbStatement st = Prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name", false);
        if (!st.IsValid()) return false;
        while (st.Step() == Y_DbStatement::Row) infos.push_back({Y_LStringW(st.ColumnText(0)), false, 0, 0});
    }
    for (Y_TableInfo& t : infos) {
        t.hasVersion = GetTableVersion(t.name, t.version);
        // The name comes from the catalogue; quote it as an identifier all the same.
        std::string q = t.name.str();
        std::string ident = "\"";
        for (char c : q) ident += (c == '"') ? std::string("\"\"") : std::string(1, c);
        ident += "\"";
        Y_DbStatement c = Prepare("SELECT COUNT(*) FROM " + ident, false);
        if (c.IsValid() && c.Step() == Y_DbStatement::Row) t.rows = c.ColumnInt64(0);
    }
    return true;
}

// ---- ids

bool Y_DataBase::DrawIdBlock(std::int64_t count, std::int64_t& first)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db || count < 1) return false;
    std::int64_t got = 0;
    // The counter only moves while the whole block fits below the largest id: past it SQLite would
    // turn the sum into a floating-point value and hand the same block out again.
    auto advance = [&](bool& moved) {
        moved = false;
        Y_DbStatement st = Prepare(std::string("UPDATE ") + CounterTable + " SET NEXTID = NEXTID + ?1 WHERE NAME = 'YID'"
                                   " AND typeof(NEXTID) = 'integer' AND NEXTID <= 9223372036854775807 - ?1 RETURNING NEXTID");
        if (!st.IsValid()) return false;
        st.BindInt64(0, count);
        const Y_DbStatement::StepResult r = st.Step();
        if (r == Y_DbStatement::Error) {
            ReportSqlError("YDI_ERR_ID_COUNTER");
            return false;
        }
        if (r == Y_DbStatement::Row) {
            moved = true;
            got = st.ColumnInt64(0) - count;
            while (st.Step() == Y_DbStatement::Row) {}
        }
        return true;
    };
    auto draw = [&] {
        bool moved = false;
        if (!advance(moved)) return false;
        if (moved) return true;
        {
            Y_DbStatement st = Prepare(std::string("SELECT NEXTID FROM ") + CounterTable + " WHERE NAME = 'YID'");
            if (!st.IsValid()) return false;
            if (st.Step() == Y_DbStatement::Row) {
                Report("YDI_ERR_ID_EXHAUSTED", {Y_LStringW(st.ColumnText(0))}, {});
                return false;
            }
        }
        // The row is gone: it starts again above the highest id of every registered table.
        std::int64_t highest = 0;
        for (const auto& [name, def] : m_defs) {
            if (def->GetPrimaryKeyIndex() < 0) continue;
            Y_DbStatement st = Prepare("SELECT max(" + def->GetColumn(def->GetPrimaryKeyIndex())->GetName().str() + ") FROM " +
                                       def->GetTableName().str(), false);
            if (!st.IsValid() || st.Step() != Y_DbStatement::Row) return false;
            highest = std::max(highest, st.ColumnInt64(0));
        }
        Y_DbStatement st = Prepare(std::string("INSERT INTO ") + CounterTable + " (NAME, NEXTID) VALUES ('YID', ?)");
        if (!st.IsValid()) return false;
        st.BindInt64(0, highest + 1);
        if (st.Step() == Y_DbStatement::Error) {
            ReportSqlError("YDI_ERR_ID_COUNTER");
            return false;
        }
        st = Y_DbStatement();
        if (!advance(moved)) return false;
        if (!moved) Report("YDI_ERR_ID_EXHAUSTED", {Y_LStringW::FromInt(highest + 1)}, {});
        return moved;
    };
    if (m_depth == 0) {
        // Not flushed: an id reaches the database only with a later durable commit, which flushes
        // this one along (the journal is written in order), so a power cut cannot lose the block
        // while keeping a record that uses it.
        if (!RunInOwnTransaction(draw, false)) return false;
    } else {
        if (!draw()) return false;
        // A roll-back of the surrounding transaction must not hand this block out a second time.
        const std::int64_t end = got + count;
        m_durable.push_back([this, end]() {
            Y_DbStatement st = Prepare(std::string("INSERT INTO ") + CounterTable + " (NAME, NEXTID) VALUES ('YID', ?)"
                                       " ON CONFLICT (NAME) DO UPDATE SET NEXTID = max(NEXTID, excluded.NEXTID)");
            if (!st.IsValid()) return false;
            st.BindInt64(0, end);
            return st.Step() != Y_DbStatement::Error;
        });
    }
    first = got;
    return true;
}

std::int64_t Y_DataBase::GetNewId()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_idNext >= m_idEnd) {
        std::int64_t first = 0;
        if (!DrawIdBlock(m_settings.idBlockSize, first)) return 0;
        m_idNext = first;
        m_idEnd = first + m_settings.idBlockSize;
    }
    return m_idNext++;
}
