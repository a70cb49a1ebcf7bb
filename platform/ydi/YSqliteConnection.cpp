#include "ydi/YSqliteConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "ydi/YDataBase.h"
#include "ydi/YFlushCounter.h"
#include "ydi/YIsoText.h"
#include "yrl/YDate.h"

using ydi::IsoInto;
using ydi::ParseIsoDate;
using ydi::ParseIsoDateTime;


// ---- Y_SqliteStatement

Y_SqliteStatement::~Y_SqliteStatement() { sqlite3_finalize(m_stmt); }

void Y_SqliteStatement::BindStored(int p, const std::string& s)
{
    // A text that SQLite knows to end in a NUL is not copied once more when a check or a function
    // reads it (a length check of every text column of a row would copy each).
    if (s.size() < 0x7fffffffu && s.find('\0') == std::string::npos)
        sqlite3_bind_text(m_stmt, p, s.c_str(), -1, SQLITE_STATIC);
    else
        sqlite3_bind_text64(m_stmt, p, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void Y_SqliteStatement::BindIso(int i, const Y_Date& d, const Y_DateTime* t)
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

void Y_SqliteStatement::BindNull(int i) { sqlite3_bind_null(m_stmt, i + 1); }
void Y_SqliteStatement::BindInt64(int i, std::int64_t v) { sqlite3_bind_int64(m_stmt, i + 1, v); }
void Y_SqliteStatement::BindText(int i, const std::string& s)
{
    sqlite3_bind_text64(m_stmt, i + 1, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
void Y_SqliteStatement::BindBlob(int i, const std::vector<std::uint8_t>& b)
{
    sqlite3_bind_blob64(m_stmt, i + 1, b.empty() ? "" : static_cast<const void*>(b.data()), b.size(), SQLITE_TRANSIENT);
}

void Y_SqliteStatement::BindValue(int i, const X_DataType& v, Y_ColumnType type)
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

int Y_SqliteStatement::Step()
{
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return 1;
    if (rc == SQLITE_DONE) return 0;
    return -1;
}

void Y_SqliteStatement::Reset() { sqlite3_reset(m_stmt); }
void Y_SqliteStatement::Clear()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_scratch.clear();
}
bool Y_SqliteStatement::IsReadOnly() const { return sqlite3_stmt_readonly(m_stmt) != 0; }
int Y_SqliteStatement::ColumnCount() const { return sqlite3_column_count(m_stmt); }
Y_LStringW Y_SqliteStatement::ColumnName(int i) const
{
    const char* n = sqlite3_column_name(m_stmt, i);
    return Y_LStringW(n ? n : "");
}
bool Y_SqliteStatement::ColumnIsNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }
std::int64_t Y_SqliteStatement::ColumnInt64(int i) const { return sqlite3_column_int64(m_stmt, i); }
std::string Y_SqliteStatement::ColumnText(int i) const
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

void Y_SqliteStatement::ReadValue(int i, Y_ColumnType type, X_DataType& target) const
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
            YdiReport("YDI_ERR_STORAGE_CLASS",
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

std::unique_ptr<X_DataType> Y_SqliteStatement::ReadDynamic(int i) const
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


// ---- Y_SqliteConnection

int Y_SqliteConnection::CompareTextNoCase(void*, int na, const void* a, int nb, const void* b)
{
    return Y_LStringW::CompareNoCase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(na)),
                                     std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(nb)));
}

bool Y_SqliteConnection::RegisterCollations(sqlite3* db)
{
    return sqlite3_create_collation(db, Y_DataBase::CollationNoCase, SQLITE_UTF8, nullptr, &CompareTextNoCase) == SQLITE_OK;
}

bool Y_SqliteConnection::Open(const std::string& name, bool readOnly, int busyTimeoutMs, Y_LStringW& message)
{
    Close();
    // The name is a path as it stands: SQLite would take "file:..." for a URI (whose parameters can
    // switch file locking off or keep the data in memory) and ":memory:" for no file at all.
    std::string file = name;
    if (file.rfind("file:", 0) == 0 || file == ":memory:") file = "./" + file;
    const int mode = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, mode | SQLITE_OPEN_NOMUTEX, ydi::CountingVfsName());
    if (rc != SQLITE_OK) {
        message = db ? Y_LStringW(sqlite3_errmsg(db)) : Y_LStringW(sqlite3_errstr(rc));
        if (db) sqlite3_close(db);
        return false;
    }
    // The connection is used only under the database's mutex, so SQLite's own per-call mutex is not needed.
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    RegisterCollations(m_db);
    // SQLite opens a file the user may only read for reading.
    m_readOnly = sqlite3_db_readonly(m_db, "main") == 1;
    return true;
}

void Y_SqliteConnection::Close()
{
    if (!m_db) return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_readOnly = false;
}

std::unique_ptr<IDbStatement> Y_SqliteConnection::Prepare(const std::string& sql, bool keep, bool& failed, bool* single)
{
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    failed = rc != SQLITE_OK;
    if (failed || !stmt) {
        if (stmt) sqlite3_finalize(stmt);
        return nullptr;
    }
    if (single) {
        *single = true;
        for (const char* p = tail; p && *p; ++p)
            if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != ';') *single = false;
    }
    return std::make_unique<Y_SqliteStatement>(stmt);
}

bool Y_SqliteConnection::Execute(const std::string& sql, Y_LStringW& message)
{
    char* msg = nullptr;
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        message = Y_LStringW(msg ? msg : sqlite3_errstr(rc));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

int Y_SqliteConnection::Changes() const { return m_db ? sqlite3_changes(m_db) : 0; }
Y_LStringW Y_SqliteConnection::LastMessage() const { return m_db ? Y_LStringW(sqlite3_errmsg(m_db)) : Y_LStringW("no database"); }
bool Y_SqliteConnection::InTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }
void Y_SqliteConnection::SetBusyTimeout(int ms) { sqlite3_busy_timeout(m_db, ms); }
