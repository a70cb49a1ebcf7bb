// What the benchmarks on a PostgreSQL server share: the server named by the environment, a fresh
// database of the run's own for each side (dropped at the end), and the raw side's rows read and
// written through libpq with prepared statements and bound parameters.
#pragma once
#include <libpq-fe.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchDocuments.h"

namespace bench {

// The server's connection text: DORV_BENCH_PG, else the tests' DORV_TEST_PG; empty when neither is set.
inline std::string BenchServer()
{
    for (const char* name : {"DORV_BENCH_PG", "DORV_TEST_PG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return {};
}

// The connection text with its database replaced: every other setting of the text (host, port,
// user, password, options) kept, as a keyword string.
inline std::string WithDatabase(const std::string& conninfo, const std::string& dbname)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    // libpq's reason may quote a piece of the text, which may hold the password: not told.
    PQfreemem(error);
    Check(options != nullptr, "reading the server's connection text");
    const auto quoted = [](const std::string& value) {
        std::string q = "'";
        for (char c : value) {
            if (c == '\'' || c == '\\') q += '\\';
            q += c;
        }
        return q + "'";
    };
    std::string text = "dbname=" + quoted(dbname);
    for (const PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val && *o->val && std::string(o->keyword) != "dbname") text += std::string(" ") + o->keyword + "=" + quoted(o->val);
    PQconninfoFree(options);
    return text;
}

// libpq's message without its line breaks, to fit the one line a failure is told in.
inline std::string OneLine(const char* message)
{
    std::string s = message ? message : "";
    for (char& c : s)
        if (c == '\n') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

inline void CheckResult(PGconn* c, PGresult* r, ExecStatusType expected, const std::string& what)
{
    const bool ok = PQresultStatus(r) == expected;
    const std::string why = ok ? "" : OneLine(r ? PQresultErrorMessage(r) : PQerrorMessage(c));
    PQclear(r);
    Check(ok, what + (why.empty() ? "" : ": " + why));
}

// One connection of the raw side.
class PgConnection {
public:
    explicit PgConnection(const std::string& conninfo) : m_conn(PQconnectdb(conninfo.c_str()))
    {
        // The message names the server and user, never the password.
        Check(PQstatus(m_conn) == CONNECTION_OK, std::string("connecting to the server: ") + OneLine(PQerrorMessage(m_conn)));
    }
    ~PgConnection() { PQfinish(m_conn); }
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PGconn* Get() const { return m_conn; }

    void Exec(const std::string& sql) { CheckResult(m_conn, PQexec(m_conn, sql.c_str()), PGRES_COMMAND_OK, sql); }

    std::string Text(const std::string& sql)
    {
        PGresult* r = PQexec(m_conn, sql.c_str());
        Check(PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1, sql + ": " + OneLine(PQerrorMessage(m_conn)));
        std::string v = PQgetvalue(r, 0, 0);
        PQclear(r);
        return v;
    }
    std::int64_t Scalar(const std::string& sql) { return std::strtoll(Text(sql).c_str(), nullptr, 10); }

    // The rows of a table whose column holds the key, with their values in the kind they are
    // stored as: integers, texts, blobs.
    std::vector<Row> Rows(const std::string& table, const std::string& column, std::int64_t key)
    {
        const std::string sql = "SELECT * FROM " + table + " WHERE " + column + " = $1";
        const std::string keyText = std::to_string(key);
        const char* values[] = {keyText.c_str()};
        PGresult* r = PQexecParams(m_conn, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) CheckResult(m_conn, r, PGRES_TUPLES_OK, sql);
        std::vector<Row> rows;
        for (int i = 0; i < PQntuples(r); ++i) {
            Row row{table, {}, {}};
            for (int c = 0; c < PQnfields(r); ++c) {
                row.columns.emplace_back(PQfname(r, c));
                row.values.push_back(ReadValue(r, i, c));
            }
            rows.push_back(std::move(row));
        }
        PQclear(r);
        return rows;
    }

private:
    static Value ReadValue(PGresult* r, int i, int c)
    {
        constexpr Oid kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23;
        Value v;
        if (PQgetisnull(r, i, c)) return v;
        const char* text = PQgetvalue(r, i, c);
        const Oid type = PQftype(r, c);
        if (type == kInt8 || type == kInt4 || type == kInt2) {
            v.type = SQLITE_INTEGER;
            v.integer = std::strtoll(text, nullptr, 10);
        } else if (type == kBytea) {
            std::size_t n = 0;
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
            Check(bytes != nullptr, "reading a blob");
            v.type = SQLITE_BLOB;
            v.bytes.assign(reinterpret_cast<const char*>(bytes), n);
            PQfreemem(bytes);
        } else {
            v.type = SQLITE_TEXT;
            v.bytes = text;
        }
        return v;
    }

    PGconn* m_conn;
};

inline std::string PgMark(int n) { return "$" + std::to_string(n); }

// The raw side's writer: each statement text prepared once on the server, then run with its
// parameters bound (numbers and texts as text, blobs as bytes), one round trip a statement.
class PgWriter {
public:
    explicit PgWriter(PgConnection& conn) : m_conn(conn) {}
    void Begin() { m_conn.Exec("BEGIN"); }
    void Commit() { m_conn.Exec("COMMIT"); }
    void Insert(const Row& row) { Run(InsertSql(row, PgMark), row.values, 0, "raw insert into " + row.table); }
    // The key, bound first in the row, is the statement's last parameter.
    void Update(const Row& row) { Run(UpdateSql(row, PgMark), row.values, 1, "raw update of " + row.table); }
    void Counter(std::int64_t value, std::int64_t rangeId)
    {
        Value counter, date, range;
        counter.type = range.type = SQLITE_INTEGER;
        counter.integer = value;
        range.integer = rangeId;
        date.type = SQLITE_TEXT;
        date.bytes = kCounterModDate;
        Run(CounterSql(PgMark), {counter, date, range}, 0, "raw counter");
    }

private:
    // Runs the statement with the values from `first` on, then those before it.
    void Run(const std::string& sql, const std::vector<Value>& values, std::size_t first, const std::string& what)
    {
        const std::string& name = Prepared(sql, static_cast<int>(values.size()));
        const std::size_t n = values.size();
        m_texts.assign(n, std::string());
        m_values.assign(n, nullptr);
        m_lengths.assign(n, 0);
        m_formats.assign(n, 0);
        for (std::size_t p = 0; p < n; ++p) {
            const Value& v = values[(first + p) % n];
            if (v.type == SQLITE_NULL) continue;
            if (v.type == SQLITE_INTEGER) m_texts[p] = std::to_string(v.integer);
            const std::string& bytes = v.type == SQLITE_INTEGER ? m_texts[p] : v.bytes;
            m_values[p] = bytes.c_str();
            m_lengths[p] = static_cast<int>(bytes.size());
            m_formats[p] = v.type == SQLITE_BLOB ? 1 : 0;
        }
        PGresult* r = PQexecPrepared(m_conn.Get(), name.c_str(), static_cast<int>(n), m_values.data(), m_lengths.data(),
                                     m_formats.data(), 0);
        CheckResult(m_conn.Get(), r, PGRES_COMMAND_OK, what);
    }

    const std::string& Prepared(const std::string& sql, int params)
    {
        for (const auto& [text, name] : m_prepared)
            if (text == sql) return name;
        const std::string name = "raw" + std::to_string(m_prepared.size() + 1);
        CheckResult(m_conn.Get(), PQprepare(m_conn.Get(), name.c_str(), sql.c_str(), params, nullptr), PGRES_COMMAND_OK,
                    "preparing " + sql);
        m_prepared.emplace_back(sql, name);
        return m_prepared.back().second;
    }

    PgConnection& m_conn;
    std::vector<std::pair<std::string, std::string>> m_prepared;   // statement text, its name on the server
    std::vector<std::string> m_texts;
    std::vector<const char*> m_values;
    std::vector<int> m_lengths, m_formats;
};

// The run's databases on the server, named after the process: the component's, and the raw side's
// made later as a copy of it. Both are dropped when the run ends, also when a check fails it.
class PgDatabases {
public:
    explicit PgDatabases(const std::string& server)
        : m_server(server),
          m_admin(server),
          m_ours("dorv_bench_ours_" + std::to_string(::getpid())),
          m_raw("dorv_bench_raw_" + std::to_string(::getpid()))
    {
        Check(s_current == nullptr, "one set of databases a run");
        s_current = this;
        static const bool registered = std::atexit([] {
            if (s_current) s_current->Drop();
        }) == 0;
        (void)registered;
        m_admin.Exec("CREATE DATABASE " + Quoted(m_ours));
    }
    ~PgDatabases() { Drop(); }
    PgDatabases(const PgDatabases&) = delete;
    PgDatabases& operator=(const PgDatabases&) = delete;

    std::string Ours() const { return WithDatabase(m_server, m_ours); }
    std::string Raw() const { return WithDatabase(m_server, m_raw); }

    // The raw side's database as a copy of the component's as it is now (nobody may be connected
    // to it). Vacuumed and analysed first, as the server's autovacuum would do it soon: neither side
    // then finds the set-up's dead rows, nor autovacuum busy with them while its clock runs.
    void CopyForRaw()
    {
        {
            PgConnection ours(Ours());
            ours.Exec("VACUUM (ANALYZE)");
        }
        m_admin.Exec("CREATE DATABASE " + Quoted(m_raw) + " TEMPLATE " + Quoted(m_ours));
        m_rawMade = true;
    }

    // The server's settings that decide what a commit costs; both sides run under them.
    std::string Durability()
    {
        return "fsync " + m_admin.Text("SHOW fsync") + ", synchronous_commit " + m_admin.Text("SHOW synchronous_commit");
    }

private:
    void Drop()
    {
        s_current = nullptr;
        for (const std::string* db : {&m_raw, &m_ours}) {
            if (db == &m_raw && !m_rawMade) continue;
            const std::string sql = "DROP DATABASE IF EXISTS " + Quoted(*db) + " WITH (FORCE)";
            PGresult* r = PQexec(m_admin.Get(), sql.c_str());
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, OneLine(PQerrorMessage(m_admin.Get())).c_str());
            PQclear(r);
        }
    }

    std::string Quoted(const std::string& name) const
    {
        char* q = PQescapeIdentifier(m_admin.Get(), name.c_str(), name.size());
        Check(q != nullptr, "quoting a database name");
        std::string s = q;
        PQfreemem(q);
        return s;
    }

    static inline PgDatabases* s_current = nullptr;
    std::string m_server;
    PgConnection m_admin;
    std::string m_ours, m_raw;
    bool m_rawMade = false;
};

}  // namespace bench
