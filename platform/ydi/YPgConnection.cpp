#include "ydi/YPgConnection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "ydi/YIsoText.h"

namespace {

// Type oids of the server's built-in types (pg_type.h).
constexpr Oid BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, Float4Oid = 700,
              Float8Oid = 701, NumericOid = 1700;

bool IsIntegerType(Oid t) { return t == Int8Oid || t == Int4Oid || t == Int2Oid || t == OidOid || t == BoolOid || t == NumericOid; }

std::int64_t ToInt64(const char* p, int n, Oid type)
{
    if (type == BoolOid) return n > 0 && p[0] == 't' ? 1 : 0;
    std::int64_t v = 0;
    const auto r = std::from_chars(p, p + n, v);
    if (r.ec != std::errc() && n > 0) v = static_cast<std::int64_t>(std::strtod(p, nullptr));
    return v;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A bytea in the server's text form ("\x" and two hex digits a byte).
std::vector<std::uint8_t> Bytes(const char* p, int n)
{
    std::vector<std::uint8_t> out;
    if (n >= 2 && p[0] == '\\' && p[1] == 'x') {
        out.reserve(static_cast<std::size_t>(n - 2) / 2);
        for (int i = 2; i + 1 < n; i += 2) {
            const int hi = HexValue(p[i]), lo = HexValue(p[i + 1]);
            if (hi < 0 || lo < 0) break;
            out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
        return out;
    }
    std::size_t len = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &len);
    if (raw) {
        out.assign(raw, raw + len);
        PQfreemem(raw);
    }
    return out;
}

// Column names the server folded to lower case are given back as the library writes them.
Y_LStringW FoldedName(const char* n)
{
    std::string s = n ? n : "";
    for (char c : s)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_')) return Y_LStringW(s);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Y_LStringW(s);
}

std::string FirstLine(const char* message)
{
    std::string m = message ? message : "";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return m;
}

std::atomic<std::uint64_t> g_roundTrips{0};

// The parameters as libpq takes them: null for SQL NULL. (A blob's length is set when it is bound.)
std::vector<const char*> ValuePointers(const std::vector<std::string>& values, const std::vector<char>& null)
{
    std::vector<const char*> out(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) out[k] = null[k] ? nullptr : values[k].c_str();
    return out;
}

// In a pipeline: the first result of the next command (its others, and the null that ends them, read).
pg_result* CommandResult(pg_conn* conn)
{
    pg_result* first = PQgetResult(conn);
    for (pg_result* more = first ? PQgetResult(conn) : nullptr; more; more = PQgetResult(conn)) PQclear(more);
    return first;
}

// Reads up to the pipeline's sync and leaves pipeline mode.
void EndPipeline(pg_conn* conn, bool sent)
{
    while (sent && PQstatus(conn) == CONNECTION_OK) {
        pg_result* sync = PQgetResult(conn);
        if (!sync) break;
        const bool done = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        PQclear(sync);
        if (done) break;
    }
    PQexitPipelineMode(conn);
}

}  // namespace

std::uint64_t Y_PgConnection::RoundTripCount() { return g_roundTrips.load(); }

// ---- Y_PgStatement

Y_PgStatement::Y_PgStatement(Y_PgConnection* conn, ydi::PgText text, std::string name)
    : m_conn(conn), m_text(std::move(text)), m_name(std::move(name))
{
    const auto n = static_cast<std::size_t>(m_text.params);
    m_values.resize(n);
    m_null.assign(n, 1);
    m_binary.assign(n, 0);
    m_lengths.assign(n, 0);
}

Y_PgStatement::~Y_PgStatement()
{
    Drop();
    if (m_described) PQclear(m_described);
    if (m_conn) m_conn->Release(this);
}

void Y_PgStatement::Drop()
{
    if (m_result) PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
}

bool Y_PgStatement::Slot(int i)
{
    if (i < 0 || i >= m_text.params) return false;
    Drop();
    return true;
}

void Y_PgStatement::BindNull(int i)
{
    if (!Slot(i)) return;
    m_null[static_cast<std::size_t>(i)] = 1;
}

void Y_PgStatement::BindInt64(int i, std::int64_t v)
{
    if (!Slot(i)) return;
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    m_values[static_cast<std::size_t>(i)].assign(buf, r.ptr);
    m_null[static_cast<std::size_t>(i)] = 0;
    m_binary[static_cast<std::size_t>(i)] = 0;
}

void Y_PgStatement::BindText(int i, const std::string& s)
{
    if (!Slot(i)) return;
    // The server's texts end at a NUL, as SQLite's functions see them.
    m_values[static_cast<std::size_t>(i)].assign(s.data(), std::min(s.size(), std::strlen(s.c_str())));
    m_null[static_cast<std::size_t>(i)] = 0;
    m_binary[static_cast<std::size_t>(i)] = 0;
}

void Y_PgStatement::BindBlob(int i, const std::vector<std::uint8_t>& bytes)
{
    if (!Slot(i)) return;
    m_values[static_cast<std::size_t>(i)].assign(bytes.begin(), bytes.end());
    m_null[static_cast<std::size_t>(i)] = 0;
    m_binary[static_cast<std::size_t>(i)] = 1;
    m_lengths[static_cast<std::size_t>(i)] = static_cast<int>(bytes.size());
}

void Y_PgStatement::BindValue(int i, const X_DataType& v, Y_ColumnType type)
{
    if (v.IsNull()) {
        BindNull(i);
        return;
    }
    switch (v.GetKind()) {
    case X_TypeKind::Int32: BindInt64(i, static_cast<const X_Int32&>(v).Get()); return;
    case X_TypeKind::Int64: BindInt64(i, static_cast<const X_Int64&>(v).Get()); return;
    case X_TypeKind::Id: BindInt64(i, static_cast<const X_Id&>(v).Get().GetValue()); return;
    case X_TypeKind::Bool: BindInt64(i, static_cast<const X_Bool&>(v).Get() ? 1 : 0); return;
    case X_TypeKind::Double: {
        if (!Slot(i)) return;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", static_cast<const X_Double&>(v).Get());
        m_values[static_cast<std::size_t>(i)] = buf;
        m_null[static_cast<std::size_t>(i)] = 0;
        m_binary[static_cast<std::size_t>(i)] = 0;
        return;
    }
    case X_TypeKind::String: BindText(i, static_cast<const X_String&>(v).Get().str()); return;
    case X_TypeKind::Blob: BindBlob(i, static_cast<const X_Blob&>(v).GetBytes()); return;
    case X_TypeKind::Date:
    case X_TypeKind::DateTime: {
        if (!Slot(i)) return;
        const bool isDate = v.GetKind() == X_TypeKind::Date;
        const Y_DateTime t = isDate ? Y_DateTime(static_cast<const X_Date&>(v).Get()) : static_cast<const X_DateTime&>(v).Get();
        const bool withTime = isDate ? type == Y_ColumnType::Timestamp : type != Y_ColumnType::Date;
        ydi::IsoInto(t.GetDate(), withTime ? &t : nullptr, m_values[static_cast<std::size_t>(i)]);
        m_null[static_cast<std::size_t>(i)] = 0;
        m_binary[static_cast<std::size_t>(i)] = 0;
        return;
    }
    }
}

bool Y_PgStatement::Run()
{
    Drop();
    // A begin asked to go with the next statement is the statement run now, or none.
    const bool beginNext = m_conn && std::exchange(m_conn->m_beginNext, false);
    if (!m_conn || !m_conn->Usable()) return false;
    const bool keeps = m_text.kind == ydi::PgText::Query ? m_text.readOnly
                                                        : m_text.sql.rfind("SAVEPOINT ", 0) == 0 || m_text.sql.rfind("RELEASE ", 0) == 0;
    if (!keeps) m_conn->ForgetKept();
    if (m_text.kind != ydi::PgText::Query) {
        if (m_conn->Defer(m_text.sql)) {
            m_row = 0;
            return true;
        }
        const bool beginWrite = m_text.kind == ydi::PgText::BeginWrite;
        if (beginWrite && beginNext && m_conn->m_pending.empty() && m_conn->TxStatus() == PQTRANS_IDLE) {
            // The begin and the write lock go with the next statement.
            m_conn->PutOff(m_text.sql);
            m_conn->PutOffWriteLock();
            m_conn->m_beginEnd = m_conn->m_serial;
            m_conn->m_beginPending = m_conn->m_inTransaction = true;
            m_row = 0;
            return true;
        }
        std::string sql = m_text.sql;
        if (beginWrite) sql += "; " + ydi::PgWriteLockSql();
        // The server answers COMMIT of a transaction that a failed statement aborted by rolling it
        // back, without an error: that is a failed commit.
        const bool aborted = m_conn->TxStatus() == PQTRANS_INERROR;
        if (!m_conn->Simple(sql)) {
            // A begin whose wait for the write lock ran out has opened a transaction all the same:
            // it is undone, as SQLite leaves none after a refused BEGIN IMMEDIATE.
            if (m_text.kind == ydi::PgText::BeginWrite && m_conn->m_conn && m_conn->TxStatus() != PQTRANS_IDLE) {
                const std::string message = m_conn->m_message;
                m_conn->Simple("ROLLBACK");
                m_conn->m_message = message;
            }
            return false;
        }
        if (aborted && (sql.rfind("COMMIT", 0) == 0 || sql.rfind("END", 0) == 0)) {
            m_conn->m_message = "the transaction was rolled back: a statement in it failed";
            return false;
        }
        m_row = 0;
        return true;
    }
    if (m_generation != m_conn->Generation()) {
        // Prepared on the server at the first run (and again after the connection was opened anew).
        if (!m_conn->PrepareOnServer(*this)) return false;
    }
    const std::vector<const char*> values = ValuePointers(m_values, m_null);
    pg_result* r = m_conn->RunPrepared(m_name, m_text.params, values.data(), m_lengths.data(), m_binary.data());
    if (!m_conn->Outcome(r)) return false;
    m_result = r;
    m_row = 0;
    return true;
}

bool Y_PgStatement::Queue(std::function<void(const YdiQueuedResult&)> onFailure)
{
    if (!m_conn || m_text.kind != ydi::PgText::Query || m_text.readOnly || !m_conn->m_conn) return false;
    return PutOff(false, std::move(onFailure));
}

bool Y_PgStatement::ReadAhead()
{
    if (!m_conn || m_text.kind != ydi::PgText::Query || !m_text.readOnly || !m_conn->m_conn) return false;
    return PutOff(true, {});
}

// The run with the values bound now, into what waits for the next command.
bool Y_PgStatement::PutOff(bool keep, std::function<void(const YdiQueuedResult&)> onFailure)
{
    if (m_generation != m_conn->Generation() && (!m_conn->Usable() || !m_conn->PrepareOnServer(*this))) return false;
    Drop();
    if (!keep) m_conn->ForgetKept();
    // The same reading asked for twice is read once.
    if (keep && m_conn->IsReadAhead(m_name, m_values, m_null)) return true;
    Y_PgConnection::Pending run;
    run.keep = keep;
    run.name = m_name;
    run.values = m_values;
    run.null = m_null;
    run.lengths = m_lengths;
    run.binary = m_binary;
    run.onFailure = std::move(onFailure);
    run.serial = m_conn->m_serial++;
    m_conn->m_pending.push_back(std::move(run));
    return true;
}

int Y_PgStatement::Step()
{
    if (m_row < 0) {
        // Outside a transaction a statement that only reads, or begins one, is run once more when the
        // connection turned out lost: on a connection opened anew (nothing of it was done before).
        const bool repeatable = m_text.readOnly || m_text.kind == ydi::PgText::BeginWrite || m_text.sql == "BEGIN";
        if (!Run() && !(repeatable && m_conn && m_conn->LostOutsideTransaction() && Run())) {
            m_row = -1;
            return -1;
        }
        return m_result && PQntuples(m_result) > 0 ? 1 : 0;
    }
    if (!m_result) return 0;
    if (m_row < PQntuples(m_result)) ++m_row;
    return m_row < PQntuples(m_result) ? 1 : 0;
}

void Y_PgStatement::Reset() { Drop(); }

void Y_PgStatement::Clear()
{
    Drop();
    std::fill(m_null.begin(), m_null.end(), 1);
    for (auto& v : m_values) v.clear();
}

// Column names and types before the first run: asked of the server once.
const pg_result* Y_PgStatement::Described() const
{
    if (m_result) return m_result;
    if (m_text.kind != ydi::PgText::Query || !m_conn || !m_conn->m_conn) return nullptr;
    if (!m_described) {
        auto* self = const_cast<Y_PgStatement*>(this);
        if (m_generation != m_conn->Generation()) {
            if (!m_conn->Usable() || !m_conn->PrepareOnServer(*self)) return nullptr;
        }
        m_conn->Settle();
        m_conn->RoundTrip();
        pg_result* d = PQdescribePrepared(m_conn->m_conn, m_name.c_str());
        if (!d || PQresultStatus(d) != PGRES_COMMAND_OK) {
            if (d) PQclear(d);
            return nullptr;
        }
        m_described = d;
    }
    return m_described;
}

int Y_PgStatement::ColumnCount() const
{
    const pg_result* r = Described();
    return r ? PQnfields(r) : 0;
}

Y_LStringW Y_PgStatement::ColumnName(int i) const
{
    const pg_result* r = Described();
    return r && i >= 0 && i < PQnfields(r) ? FoldedName(PQfname(r, i)) : Y_LStringW();
}

const char* Y_PgStatement::Value(int i) const
{
    if (!m_result || m_row < 0 || m_row >= PQntuples(m_result) || i < 0 || i >= PQnfields(m_result)) return nullptr;
    if (PQgetisnull(m_result, m_row, i)) return nullptr;
    return PQgetvalue(m_result, m_row, i);
}

bool Y_PgStatement::ColumnIsNull(int i) const { return Value(i) == nullptr; }

std::int64_t Y_PgStatement::ColumnInt64(int i) const
{
    const char* p = Value(i);
    return p ? ToInt64(p, PQgetlength(m_result, m_row, i), PQftype(m_result, i)) : 0;
}

std::string Y_PgStatement::ColumnText(int i) const
{
    const char* p = Value(i);
    if (!p) return {};
    const int n = PQgetlength(m_result, m_row, i);
    if (PQftype(m_result, i) == ByteaOid) {
        const auto b = Bytes(p, n);
        return std::string(b.begin(), b.end());
    }
    if (PQftype(m_result, i) == BoolOid) return n > 0 && p[0] == 't' ? "1" : "0";
    return std::string(p, static_cast<std::size_t>(n));
}

void Y_PgStatement::ReadValue(int i, Y_ColumnType type, X_DataType& target) const
{
    (void)type;
    const char* p = Value(i);
    if (!p) {
        target.SetNull();
        return;
    }
    const int n = PQgetlength(m_result, m_row, i);
    const Oid t = PQftype(m_result, i);
    switch (target.GetKind()) {
    case X_TypeKind::String: static_cast<X_String&>(target).Assign(p, static_cast<std::size_t>(n)); return;
    case X_TypeKind::Date: {
        Y_Date d;
        if (ydi::ParseIsoDate(p, n, d)) static_cast<X_Date&>(target).Set(d);
        else target.SetNull();
        return;
    }
    case X_TypeKind::DateTime: {
        Y_DateTime d;
        if (ydi::ParseIsoDateTime(p, n, d)) static_cast<X_DateTime&>(target).Set(d);
        else target.SetNull();
        return;
    }
    case X_TypeKind::Id:
    case X_TypeKind::Int32:
    case X_TypeKind::Int64:
    case X_TypeKind::Bool:
        if (!IsIntegerType(t)) {
            // A whole number read from a column of another type (a query past the definitions).
            YdiReport("YDI_ERR_STORAGE_CLASS", {Y_LStringW(), ColumnName(i), Y_LStringW(t == ByteaOid ? "blob" : "text")}, {});
            target.SetNull();
            return;
        }
        break;
    default: break;
    }
    const std::int64_t v = target.GetKind() == X_TypeKind::Double || target.GetKind() == X_TypeKind::Blob ? 0 : ToInt64(p, n, t);
    switch (target.GetKind()) {
    case X_TypeKind::Id: static_cast<X_Id&>(target).Set(Y_ID(v)); return;
    case X_TypeKind::Int32: static_cast<X_Int32&>(target).Set(static_cast<std::int32_t>(v)); return;
    case X_TypeKind::Int64: static_cast<X_Int64&>(target).Set(v); return;
    case X_TypeKind::Bool: static_cast<X_Bool&>(target).Set(v != 0); return;
    case X_TypeKind::Double: static_cast<X_Double&>(target).Set(std::strtod(p, nullptr)); return;
    case X_TypeKind::Blob:
        static_cast<X_Blob&>(target).SetArchive(std::make_shared<Y_Archive>(t == ByteaOid ? Bytes(p, n)
                                                                                        : std::vector<std::uint8_t>(p, p + n)));
        return;
    default: return;
    }
}

std::unique_ptr<X_DataType> Y_PgStatement::ReadDynamic(int i) const
{
    const pg_result* r = Described();
    const Oid t = r && i >= 0 && i < PQnfields(r) ? PQftype(r, i) : 0;
    const char* p = Value(i);
    const int n = p ? PQgetlength(m_result, m_row, i) : 0;
    if (t == Int8Oid || t == Int4Oid || t == Int2Oid || t == OidOid || t == BoolOid)
        return p ? std::make_unique<X_Int64>(ToInt64(p, n, t)) : std::make_unique<X_Int64>();
    if (t == NumericOid) {
        // Sums of whole numbers come as numeric: whole they stay.
        if (!p) return std::make_unique<X_Int64>();
        if (!std::strpbrk(p, ".eE")) return std::make_unique<X_Int64>(ToInt64(p, n, t));
        return std::make_unique<X_Double>(std::strtod(p, nullptr));
    }
    if (t == Float4Oid || t == Float8Oid) return p ? std::make_unique<X_Double>(std::strtod(p, nullptr)) : std::make_unique<X_Double>();
    if (t == ByteaOid) {
        auto v = std::make_unique<X_Blob>();
        ReadValue(i, Y_ColumnType::Blob, *v);
        return v;
    }
    return p ? std::make_unique<X_String>(Y_LStringW(std::string(p, static_cast<std::size_t>(n)))) : std::make_unique<X_String>();
}

// ---- Y_PgConnection

bool Y_PgConnection::Open(const std::string& name, bool readOnly, int busyTimeoutMs, Y_LStringW& message)
{
    Close();
    m_conninfo = name;
    m_readOnly = readOnly;
    m_busyTimeoutMs = busyTimeoutMs;
    if (!Connect(message)) {
        Close();
        return false;
    }
    return true;
}

bool Y_PgConnection::Connect(Y_LStringW& message)
{
    if (m_conn) PQfinish(m_conn);
    m_conn = PQconnectdb(m_conninfo.c_str());
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        // libpq's message names the server and the reason, never the password.
        message = Y_LStringW(FirstLine(m_conn ? PQerrorMessage(m_conn) : "out of memory"));
        if (m_conn) PQfinish(m_conn);
        m_conn = nullptr;
        return false;
    }
    ++m_generation;
    m_pipeline = false;
    m_inTransaction = false;
    m_lostInTransaction = false;
    m_unused.clear();
    m_pending.clear();
    ForgetKept();
    m_sent = m_serial;
    m_beginNext = m_beginPending = m_beginFailed = false;
    for (Y_PgStatement* s : m_live) s->Forget();
    return Setup(message);
}

bool Y_PgConnection::Setup(Y_LStringW& message)
{
    // A backslash in a literal is a character (the quoting of the SQL builder relies on it); notices
    // ("relation already exists, skipping") are not shown.
    std::string sql = "SET standard_conforming_strings = on; SET client_encoding = 'UTF8'; SET client_min_messages = warning; "
                      "SET lock_timeout = " + std::to_string(std::max(0, m_busyTimeoutMs)) + "; SET idle_in_transaction_session_timeout = 0";
    if (m_readOnly) sql += "; SET default_transaction_read_only = on";
    if (!Simple(sql)) {
        message = Y_LStringW(m_message);
        return false;
    }
    RoundTrip();
    pg_result* r = PQexec(m_conn,
                          "SELECT pg_backend_pid(), (extract(epoch FROM backend_start) * 1000000)::bigint,"
                          " EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'ynocase' AND collnamespace = "
                          "(SELECT oid FROM pg_namespace WHERE nspname = current_schema())),"
                          " pg_is_in_recovery() OR current_setting('transaction_read_only') = 'on', current_schema() IS NULL"
                          " FROM pg_stat_activity WHERE pid = pg_backend_pid()");
    if (!Outcome(r)) {
        message = Y_LStringW(m_message);
        return false;
    }
    const bool known = PQntuples(r) == 1;
    m_sessionPid = known ? std::atoll(PQgetvalue(r, 0, 0)) : 0;
    m_sessionStart = known ? std::atoll(PQgetvalue(r, 0, 1)) : 0;
    const bool haveCollation = known && PQgetvalue(r, 0, 2)[0] == 't';
    if (known && PQgetvalue(r, 0, 3)[0] == 't') m_readOnly = true;
    const bool noSchema = known && PQgetvalue(r, 0, 4)[0] == 't';
    PQclear(r);
    if (noSchema) {
        message = Y_LStringW("no schema to create tables in (search_path)");
        return false;
    }
    if (!haveCollation && !m_readOnly) {
        // Texts compared without letter case: ICU's comparison at the second level (accents count,
        // case does not). Two workstations creating it at once: the second finds it made.
        if (!Simple("CREATE COLLATION IF NOT EXISTS ynocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false)") &&
            m_message.find("already exists") == std::string::npos) {
            message = Y_LStringW(m_message);
            return false;
        }
    }
    return true;
}

// Outside a transaction what was read ahead is what a read would find until the next command is
// sent: then it may be older than what another workstation has stored since.
void Y_PgConnection::RoundTrip()
{
    ++g_roundTrips;
    if (!m_kept.empty() && !m_beginPending && m_conn && TxStatus() == PQTRANS_IDLE) DropKept();
}

void Y_PgConnection::DropKept()
{
    for (Kept& k : m_kept) PQclear(k.result);
    m_kept.clear();
}

void Y_PgConnection::ForgetKept()
{
    DropKept();
    for (Pending& p : m_pending) p.forgotten = p.forgotten || p.keep;
}

bool Y_PgConnection::IsReadAhead(const std::string& name, const std::vector<std::string>& values,
                                 const std::vector<char>& null) const
{
    const auto same = [&](const std::string& n, const std::vector<std::string>& v, const std::vector<char>& z) {
        if (n != name || z != null || v.size() != values.size()) return false;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!null[i] && v[i] != values[i]) return false;
        return true;
    };
    return std::any_of(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return same(k.name, k.values, k.null); }) ||
           std::any_of(m_pending.begin(), m_pending.end(),
                       [&](const Pending& p) { return p.keep && !p.forgotten && same(p.name, p.values, p.null); });
}

pg_result* Y_PgConnection::TakeKept(const std::string& name, int count, const char* const* values, const int* lengths)
{
    const auto same = [&](const std::vector<std::string>& v, const std::vector<char>& null) {
        if (static_cast<int>(v.size()) != count) return false;
        for (int i = 0; i < count; ++i) {
            if ((values[i] == nullptr) != (null[static_cast<std::size_t>(i)] != 0)) return false;
            if (values[i] && v[static_cast<std::size_t>(i)] != std::string_view(values[i], lengths[i] > 0 ? static_cast<std::size_t>(lengths[i])
                                                                                                           : std::strlen(values[i])))
                return false;
        }
        return true;
    };
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
        if (it->name == name && same(it->values, it->null)) {
            pg_result* r = it->result;
            m_kept.erase(it);
            return r;
        }
    // A read ahead of this very run that waits yet is this run (reads ahead are never sent ahead).
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [&](const Pending& p) { return p.keep && p.name == name && same(p.values, p.null); }),
                    m_pending.end());
    return nullptr;
}

void Y_PgConnection::Close()
{
    ForgetKept();
    for (Y_PgStatement* s : m_live) s->m_conn = nullptr;
    m_live.clear();
    m_unused.clear();
    if (m_conn) PQfinish(m_conn);
    m_conn = nullptr;
    m_pipeline = false;
    m_pending.clear();
    m_inTransaction = false;
    m_lostInTransaction = false;
}

void Y_PgConnection::Release(Y_PgStatement* stmt)
{
    m_live.erase(std::remove(m_live.begin(), m_live.end(), stmt), m_live.end());
    // Deallocated along with the next command (one round trip fewer for every statement used once).
    if (stmt->m_generation == m_generation && m_conn) m_unused.push_back(stmt->m_name);
}

void Y_PgConnection::Lost()
{
    if (m_inTransaction) m_lostInTransaction = true;
    m_inTransaction = false;
}

// The connection can take a command: a lost one is opened again, except while the transaction that
// was lost with it has not been given up (what follows belongs to it and must fail as well).
bool Y_PgConnection::Usable()
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK && !m_lostInTransaction) {
        if (!m_unused.empty() && TxStatus() == PQTRANS_IDLE) {
            std::string sql;
            for (const std::string& n : m_unused) sql += "DEALLOCATE " + n + ";";
            m_unused.clear();
            RoundTrip();
            pg_result* r = PQexec(m_conn, sql.c_str());
            if (r) PQclear(r);
        }
        return true;
    }
    if (m_conn && PQstatus(m_conn) != CONNECTION_OK) Lost();
    if (m_lostInTransaction) {
        m_message = "the connection to the database server was lost in the transaction";
        return false;
    }
    Y_LStringW message;
    if (!Connect(message)) {
        m_message = "the connection to the database server was lost: " + message.str();
        return false;
    }
    return true;
}

bool Y_PgConnection::Outcome(pg_result* r)
{
    m_lostNow = false;
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        const char* n = PQcmdTuples(r);
        m_changes = n && *n ? std::atoi(n) : 0;
        return true;
    }
    // The server's own words (without "ERROR:" and the lines that point into the text).
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    m_message = FirstLine(primary ? primary : r ? PQresultErrorMessage(r) : PQerrorMessage(m_conn));
    if (m_message.empty()) m_message = FirstLine(PQerrorMessage(m_conn));
    if (r) PQclear(r);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        Lost();
        m_lostNow = true;
        m_message = "the connection to the database server was lost: " + m_message;
    }
    return false;
}

// Statements without parameters, through the simple protocol (transaction control cannot be
// prepared). What waits goes first: savepoints in the same text, queued runs in one pipeline with it.
bool Y_PgConnection::Simple(const std::string& text)
{
    // A commit ends the savepoints with the transaction: their releases right before it are not sent.
    if (text == "COMMIT")
        while (!m_pending.empty() && !m_pending.back().sent && m_pending.back().text.rfind("RELEASE ", 0) == 0) m_pending.pop_back();
    const bool onlyBegin = m_beginPending && std::all_of(m_pending.begin(), m_pending.end(),
                                                          [&](const Pending& p) { return p.serial < m_beginEnd; });
    if (m_beginPending && (text == "ROLLBACK" || (text == "COMMIT" && onlyBegin))) {
        // The begin was never sent: there is nothing to undo, or to store.
        m_pending.clear();
        m_beginPending = m_inTransaction = false;
        return true;
    }
    if (TakeBackBefore(text)) return true;
    const bool afterSentAhead = m_pipeline;
    const bool runs = std::any_of(m_pending.begin(), m_pending.end(), [](const Pending& p) { return p.text.empty() || p.sent; });
    pg_result* r = nullptr;
    if ((runs || m_beginPending) && text.find(';') == std::string::npos) {
        SendPending([&] { return PQsendQueryParams(m_conn, text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1; }, r, nullptr);
    } else {
        if (runs) {
            SendPending({}, r, nullptr);
            if (!Outcome(r)) return false;
            PQclear(r);
        }
        std::string sql;
        for (const Pending& p : m_pending) sql += p.text + "; ";
        m_pending.clear();
        m_sent = m_serial;
        m_beginPending = false;
        sql += text;
        RoundTrip();
        r = PQexec(m_conn, sql.c_str());
    }
    // A multi-statement text answers with its last result; an earlier failure is that result.
    bool ok = Outcome(r);
    if (ok) PQclear(r);
    // A change sent ahead that failed made the server skip the roll-back that followed it: it is
    // sent once more, on its own (the aborted transaction takes it).
    if (!ok && afterSentAhead && (text == "ROLLBACK" || text.rfind("ROLLBACK TO ", 0) == 0) && m_conn &&
        PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        RoundTrip();
        r = PQexec(m_conn, text.c_str());
        ok = Outcome(r);
        if (ok) PQclear(r);
    }
    const int ts = m_conn ? TxStatus() : PQTRANS_UNKNOWN;
    if (ts == PQTRANS_INTRANS || ts == PQTRANS_INERROR) m_inTransaction = true;
    else if (ts == PQTRANS_IDLE) m_inTransaction = false;
    return ok;
}

// What a roll-back undoes is not sent: a whole roll-back drops everything that waits, a roll-back to
// a savepoint what was put off after it. True when that was all the roll-back had to do (the
// savepoint itself waits: nothing after it reached the server).
bool Y_PgConnection::TakeBackBefore(const std::string& sql)
{
    if (m_pending.empty()) return false;
    // What was sent ahead is undone by the roll-back itself, which goes in its pipeline.
    const auto dropUnsent = [&] {
        m_pending.erase(std::find_if(m_pending.begin(), m_pending.end(), [](const Pending& p) { return !p.sent; }),
                        m_pending.end());
    };
    if (sql == "ROLLBACK") {
        dropUnsent();
        return false;
    }
    if (sql.rfind("ROLLBACK TO ", 0) != 0) return false;
    const std::string savepoint = "SAVEPOINT " + sql.substr(std::strlen("ROLLBACK TO "));
    for (auto it = m_pending.rbegin(); it != m_pending.rend() && !it->sent; ++it)
        if (it->text == savepoint) {
            m_pending.erase(it.base(), m_pending.end());
            return true;
        }
    dropUnsent();
    return false;
}

// Inside a transaction a savepoint and its release cannot fail but for a transaction that fails
// anyway: they wait, and go with the next statement that is sent (a nested transaction costs no
// round trip of its own). A savepoint released before anything ran inside it is dropped with it.
bool Y_PgConnection::Defer(const std::string& sql)
{
    if (!m_inTransaction || !m_conn || (!m_beginPending && TxStatus() != PQTRANS_INTRANS)) return false;
    const bool savepoint = sql.rfind("SAVEPOINT ", 0) == 0;
    const bool release = sql.rfind("RELEASE ", 0) == 0;
    if (!savepoint && !release) return false;
    if (release && !m_pending.empty()) {
        const std::string name = sql.substr(sql.rfind(' ') + 1);
        if (!m_pending.back().sent && m_pending.back().text == "SAVEPOINT " + name) {
            m_pending.pop_back();
            return true;
        }
    }
    PutOff(sql);
    return true;
}

void Y_PgConnection::PutOff(const std::string& text)
{
    Pending p;
    p.text = text;
    p.serial = m_serial++;
    m_pending.push_back(std::move(p));
}

// Prepared once per opening of the connection: the server then neither parses nor plans it again
// for every begin. Unprepared when preparing failed (the begin then tells what is wrong).
void Y_PgConnection::PutOffWriteLock()
{
    static const std::string name = "ydi_write_lock";
    const std::string text = ydi::PgWriteLockSql();
    if (m_writeLockFor != m_generation) {
        Settle();
        RoundTrip();
        pg_result* r = PQprepare(m_conn, name.c_str(), text.c_str(), 0, nullptr);
        const bool prepared = r && PQresultStatus(r) == PGRES_COMMAND_OK;
        if (r) PQclear(r);
        if (!prepared) {
            PutOff(text);
            return;
        }
        m_writeLockFor = m_generation;
    }
    Pending p;
    p.name = name;
    p.control = true;
    p.serial = m_serial++;
    m_pending.push_back(std::move(p));
}

// In a transaction the changes queued are sent at once, in the pipeline the next command ends: the
// server works on them while the component goes on. Their answers are read with that command's
// (a failure among them fails what follows, up to the command, as before). Reads ahead and the
// changes whose outcomes RunQueued collects wait for the command, as does a begin not yet sent.
// What was sent can no longer be taken back (DropQueuedSince).
void Y_PgConnection::SendQueued()
{
    if (!m_conn || m_beginPending || !m_inTransaction || PQstatus(m_conn) != CONNECTION_OK) return;
    if (std::none_of(m_pending.begin(), m_pending.end(), [](const Pending& p) { return !p.sent; })) return;
    if (std::any_of(m_pending.begin(), m_pending.end(),
                    [](const Pending& p) { return !p.sent && p.text.empty() && !p.onFailure && !p.keep && !p.control; }))
        return;
    if (!m_pipeline) {
        if (PQtransactionStatus(m_conn) != PQTRANS_INTRANS || PQenterPipelineMode(m_conn) != 1) return;
        m_pipeline = true;
    }
    for (Pending& p : m_pending) {
        if (p.sent) continue;
        // A read ahead may answer with many rows: it waits (and what comes after it) for the command,
        // which reads its answer at once.
        if (p.keep) break;
        // What could not be handed to libpq goes with the command (the pipeline tells of a lost connection).
        if (!SendItem(p)) break;
        p.sent = true;
        m_sent = p.serial + 1;
    }
    PQflush(m_conn);   // a failure shows with the command
}

// One item of what waits, into the pipeline.
bool Y_PgConnection::SendItem(const Pending& p)
{
    if (!p.text.empty()) return PQsendQueryParams(m_conn, p.text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    const std::vector<const char*> values = ValuePointers(p.values, p.null);
    return PQsendQueryPrepared(m_conn, p.name.c_str(), static_cast<int>(values.size()), values.data(), p.lengths.data(),
                               p.binary.data(), 0) == 1;
}

void Y_PgConnection::Settle()
{
    if (!m_pipeline) return;
    pg_result* r = nullptr;
    SendPending({}, r, nullptr);
    if (Outcome(r)) PQclear(r);
}

bool Y_PgConnection::DropQueuedSince(std::uint64_t mark)
{
    if (m_sent > mark) return false;
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), [&](const Pending& p) { return p.serial >= mark; }),
                    m_pending.end());
    return true;
}

// A statement that fails with the reason as its message: the server then fails the transaction to
// its end (what waits goes before it).
void Y_PgConnection::FailTransaction(const std::string& why)
{
    if (!m_conn || !InTransaction()) return;
    const char* values[] = {why.c_str()};
    const char* sql = "SELECT CAST($1::text AS integer)";
    pg_result* r = nullptr;
    if (!m_pending.empty()) {
        SendPending([&] { return PQsendQueryParams(m_conn, sql, 1, nullptr, values, nullptr, nullptr, 0) == 1; }, r, nullptr);
    } else {
        RoundTrip();
        r = PQexecParams(m_conn, sql, 1, nullptr, values, nullptr, nullptr, 0);
    }
    if (Outcome(r)) PQclear(r);
    m_message = why;
}

// Sends what waits and then the command (when there is one) in one pipeline, one round trip, and
// reads every answer. The server skips everything after a failure up to the end of the pipeline:
// result is the command's answer, or the first failure, or (without a command) the last answer; null
// when nothing came back. A run collected by RunQueued gets its result in collected; a run queued with
// onFailure that failed is told so once the pipeline has ended. False when not everything was sent.
bool Y_PgConnection::SendPending(const std::function<bool()>& command, pg_result*& result,
                                 std::vector<YdiQueuedResult>* collected)
{
    result = nullptr;
    std::vector<Pending> pending;
    pending.swap(m_pending);
    m_sent = m_serial;
    RoundTrip();
    const std::uint64_t beginEnd = m_beginPending ? m_beginEnd : 0;
    m_beginPending = false;
    bool beginFailed = false;
    bool sent = m_pipeline || PQenterPipelineMode(m_conn) == 1;
    m_pipeline = false;
    for (const Pending& p : pending) {
        if (!sent) break;
        if (!p.sent) sent = SendItem(p);
    }
    if (command) sent = sent && command();
    sent = sent && PQpipelineSync(m_conn) == 1;
    pg_result* failed = nullptr;
    pg_result* last = nullptr;
    std::string firstFailure;
    std::vector<std::pair<const Pending*, YdiQueuedResult>> toldOfFailure;
    const std::size_t items = pending.size() + (command ? 1 : 0);
    for (std::size_t k = 0; sent && k < items; ++k) {
        pg_result* r = CommandResult(m_conn);
        const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        YdiQueuedResult outcome;
        outcome.ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
        const Pending* p = k < pending.size() ? &pending[k] : nullptr;
        if (outcome.ok) {
            const char* n = PQcmdTuples(r);
            outcome.changes = n && *n ? std::atoi(n) : 0;
        } else {
            const bool own = !failed;   // after the first failure the server ran nothing
            if (own) {
                const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
                firstFailure = FirstLine(primary ? primary : r ? PQresultErrorMessage(r) : PQerrorMessage(m_conn));
                beginFailed = p && p->serial < beginEnd;
            }
            outcome.message = Y_LStringW(firstFailure.empty() ? std::string("not run") : firstFailure);
            if (own && p && p->onFailure) toldOfFailure.emplace_back(p, outcome);
        }
        if (p && p->text.empty() && !p->onFailure && !p->keep && !p->control && collected) collected->push_back(outcome);
        if (outcome.ok && p && p->keep && !p->forgotten) {
            m_kept.push_back({p->name, p->values, p->null, r});
            r = nullptr;
        }
        if (!outcome.ok && !failed) {
            failed = r;
        } else if (r) {
            if (last) PQclear(last);
            last = r;
        }
        if (PQstatus(m_conn) != CONNECTION_OK) break;
    }
    EndPipeline(m_conn, sent);
    if (failed) {
        if (last) PQclear(last);
        result = failed;
    } else {
        result = last;
    }
    if ((beginFailed || (!sent && beginEnd > 0)) && PQstatus(m_conn) == CONNECTION_OK) {
        // The begin itself failed (or was never sent): no transaction is open, as after a refused
        // begin. (A connection lost on the way lost the transaction: that is told as such.)
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE) {
            RoundTrip();
            pg_result* undo = PQexec(m_conn, "ROLLBACK");
            if (undo) PQclear(undo);
        }
        m_inTransaction = false;
        m_beginFailed = true;
    }
    for (auto& [p, outcome] : toldOfFailure) p->onFailure(outcome);
    return sent;
}

// A prepared statement, with what waits before it, in one round trip.
pg_result* Y_PgConnection::RunPrepared(const std::string& name, int count, const char* const* values, const int* lengths,
                                       const int* binary)
{
    if (pg_result* kept = m_kept.empty() && m_pending.empty() ? nullptr : TakeKept(name, count, values, lengths)) return kept;
    if (m_pending.empty()) {
        RoundTrip();
        return PQexecPrepared(m_conn, name.c_str(), count, values, lengths, binary, 0);
    }
    pg_result* r = nullptr;
    SendPending([&] { return PQsendQueryPrepared(m_conn, name.c_str(), count, values, lengths, binary, 0) == 1; }, r, nullptr);
    return r;
}

// The queued runs, with the savepoints put off among them, go in one pipeline; a run after a failed
// one is not done (the server aborts the transaction at the first failure) and reported with its
// message. Without a run waiting the savepoints wait on.
bool Y_PgConnection::RunQueued(std::vector<YdiQueuedResult>& results)
{
    results.clear();
    const auto collect = static_cast<std::size_t>(std::count_if(
        m_pending.begin(), m_pending.end(), [](const Pending& p) { return p.text.empty() && !p.onFailure && !p.keep && !p.control; }));
    if (std::none_of(m_pending.begin(), m_pending.end(), [](const Pending& p) { return (p.text.empty() && !p.control) || p.sent; }))
        return true;
    if (!Usable()) {
        m_pending.clear();
        results.assign(collect, {false, 0, Y_LStringW(m_message)});
        return false;
    }
    pg_result* r = nullptr;
    const bool sent = SendPending({}, r, &results);
    if (Outcome(r)) PQclear(r);
    results.resize(collect, {false, 0, Y_LStringW(m_message)});
    if (!results.empty()) m_changes = results.back().changes;
    return sent;
}

// A parameter number the text skips (an update of some columns keeps the numbers of all) has no type
// the server could infer: it is declared a text, and what is bound to it is never read.
bool Y_PgConnection::PrepareOnServer(Y_PgStatement& stmt)
{
    Settle();
    std::vector<Oid> types(stmt.m_text.unused.size(), 0);
    for (std::size_t i = 0; i < types.size(); ++i)
        if (stmt.m_text.unused[i] == 'x') types[i] = 25;   // text
    RoundTrip();
    pg_result* r = PQprepare(m_conn, stmt.m_name.c_str(), stmt.m_text.sql.c_str(), static_cast<int>(types.size()),
                             types.empty() ? nullptr : types.data());
    if (!Outcome(r)) return false;
    PQclear(r);
    stmt.m_generation = m_generation;
    return true;
}

std::unique_ptr<IDbStatement> Y_PgConnection::Prepare(const std::string& sql, bool keep, bool& failed, bool* single)
{
    (void)keep;
    failed = false;
    ydi::PgText text = ydi::PgTranslate(sql);
    if (single) *single = text.single;
    if (text.empty) return nullptr;
    if (!m_conn && !Usable()) {
        failed = true;
        return nullptr;
    }
    auto stmt = std::make_unique<Y_PgStatement>(this, std::move(text), "ydi_" + std::to_string(++m_statements));
    if (stmt->m_text.kind == ydi::PgText::Query) {
        // Prepared now, so that a fault of the text shows where it is prepared.
        // Preparing changes nothing: on a connection found lost it is tried once more on a new one.
        const auto prepared = [&] { return Usable() && PrepareOnServer(*stmt); };
        if (!prepared() && !(LostOutsideTransaction() && prepared())) {
            stmt->m_conn = nullptr;
            failed = true;
            return nullptr;
        }
    }
    m_live.push_back(stmt.get());
    return stmt;
}

bool Y_PgConnection::Execute(const std::string& sql, Y_LStringW& message)
{
    ForgetKept();
    if (!Usable()) {
        message = Y_LStringW(m_message);
        return false;
    }
    if (!Simple(ydi::PgTranslateAll(sql))) {
        message = Y_LStringW(m_message);
        return false;
    }
    return true;
}

bool Y_PgConnection::InTransaction() const
{
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) return false;
    if (m_beginPending) return true;
    const int ts = TxStatus();
    return ts == PQTRANS_INTRANS || ts == PQTRANS_INERROR;
}

int Y_PgConnection::TxStatus() const
{
    return m_pipeline ? PQTRANS_INTRANS : PQtransactionStatus(m_conn);
}

void Y_PgConnection::SetBusyTimeout(int ms)
{
    m_busyTimeoutMs = ms;
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK) Simple("SET lock_timeout = " + std::to_string(std::max(0, ms)));
}
