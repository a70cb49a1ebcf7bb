/*
 * Lets the same tests run on an SQLite file or on a PostgreSQL server, chosen by environment
 * variables read through TestOnServer. On the server TempDir::Database asks ServerSchemas for a
 * schema and returns a service name, which libpq looks up in the file named by PGSERVICEFILE; that
 * variable is therefore set during static initialization, before tests start children.
 * ExecuteTestSql rewrites SQLite scripts for the server, and ExecuteOnOwnConnection goes around
 * the persistence library. The remaining helpers run built programs and read files.
 */
#include "support/TestSupport.h"

#include "YDI32U.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <system_error>

namespace {

std::string Env(const char* name)
{
    // getenv gives null for an unset variable; here unset and empty become the same empty text.
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool ServerBackendAsked() { return Env("DORV_TEST_BACKEND") == "postgresql"; }

// The server tests without a server: every test is skipped, none fails. The line in the skipped
// tests' own form lets CTest count them as skipped too.
class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!ServerBackendAsked() || !Env("DORV_TEST_PG").empty()) return;
        std::printf("[  SKIPPED ] DORV_TEST_PG names no PostgreSQL server\n");
        GTEST_SKIP() << "DORV_TEST_PG names no PostgreSQL server";
    }
};

struct ConnClose { void operator()(PGconn* c) const { PQfinish(c); } };
struct ResultClear { void operator()(PGresult* r) const { PQclear(r); } };

bool ExecuteOnServer(const std::string& conninfo, const std::string& sql, std::string& error)
{
    // A failed connect still gives an object that holds the error text and must be closed, so the
    // deleter covers both outcomes.
    const std::unique_ptr<PGconn, ConnClose> conn(PQconnectdb(conninfo.c_str()));
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        error = PQerrorMessage(conn.get());
        return false;
    }
    // PQexec accepts several statements separated by semicolons and gives the result of the last
    // one run; Drop sends its settings and the DROP that way.
    const std::unique_ptr<PGresult, ResultClear> res(PQexec(conn.get(), sql.c_str()));
    const ExecStatusType status = PQresultStatus(res.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    error = sql + ": " + PQerrorMessage(conn.get());
    return false;
}

bool ExecuteOnFile(const std::string& path, const std::string& sql, std::string& error)
{
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error instead of a new empty database.
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        // Waits up to 5 seconds for a lock held by another connection before reporting the
        // database as busy.
        sqlite3_busy_timeout(db, 5000);
        ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // A failed open usually still gives a handle with the reason; it is null when memory ran out.
    // The text must be read before the close, which accepts null.
    if (!ok) error = sql + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return ok;
}

// The test databases on the server: one schema each, reached through an entry of a service file
// of this process. PGSERVICEFILE names it from the start, so every child process finds the entries.
class ServerSchemas {
public:
    static ServerSchemas& Get()
    {
        static ServerSchemas schemas;
        return schemas;
    }

    // Creates a fresh schema for the name and gives its service name (the schema's own name).
    std::string Create(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // With pid 1234 the first schema, for "Main.db", is t1234_1_main_db. The leading letter
        // and the plain lower-case characters let it stand unquoted in SQL, the counter separates
        // equal names, and the cut at 40 keeps it within PostgreSQL's 63-byte limit for names.
        std::string schema = "t" + std::to_string(getpid()) + "_" + std::to_string(++m_counter) + "_";
        for (char c : name.substr(0, 40))
            schema += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '_';
        // The schema comes first: when this throws, no entry for it has been recorded.
        Execute("CREATE SCHEMA " + schema);
        m_entries[schema] = Entry(schema);
        WriteServiceFile();
        return schema;
    }

    // Drops the schema with everything in it; a failure only leaves it to the throw-away server.
    void Drop(const std::string& schema)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        try {
            // The lock timeout ends a wait for a session that still uses the schema after 5
            // seconds, so a test's cleanup does not hang on it.
            Execute("SET client_min_messages = warning; SET lock_timeout = '5s'; DROP SCHEMA IF EXISTS " + schema + " CASCADE");
        } catch (const std::exception&) {
        }
        m_entries.erase(schema);
        WriteServiceFile();
    }

    void SetServiceFileVariable() const { setenv("PGSERVICEFILE", m_file.c_str(), 1); }

private:
    // The pid in the file name keeps test processes running side by side from sharing a service
    // file.
    ServerSchemas()
        : m_file((std::filesystem::temp_directory_path() / ("dorv-pgservice-" + std::to_string(getpid()) + ".conf")).string())
    {
    }
    ~ServerSchemas()
    {
        std::error_code ec;
        std::filesystem::remove(m_file, ec);
    }

    static void Execute(const std::string& sql)
    {
        std::string error;
        if (!ExecuteOnServer(Env("DORV_TEST_PG"), sql, error)) throw std::runtime_error("test server: " + error);
    }

    // The service entry: every setting of DORV_TEST_PG, the schema first on the search path.
    static std::string Entry(const std::string& schema)
    {
        char* error = nullptr;
        // Parsing accepts both the keyword form and the URI form of DORV_TEST_PG and gives an
        // array that ends at a null keyword.
        PQconninfoOption* options = PQconninfoParse(Env("DORV_TEST_PG").c_str(), &error);
        if (!options) {
            const std::string message = error ? error : "out of memory";
            PQfreemem(error);
            throw std::runtime_error("DORV_TEST_PG: " + message);
        }
        // The options setting is held back in extra and merged into one line at the end. For
        // schema t12_1_a, "host=db options=-cstatement_timeout=5000" gives the lines [t12_1_a],
        // host=db and options=-csearch_path=t12_1_a -cstatement_timeout=5000.
        std::string entry = "[" + schema + "]\n", extra;
        for (const PQconninfoOption* o = options; o->keyword; ++o) {
            if (!o->val || !*o->val) continue;
            if (std::string(o->keyword) == "options")
                extra = std::string(" ") + o->val;
            else
                entry += std::string(o->keyword) + "=" + o->val + "\n";
        }
        PQconninfoFree(options);
        return entry + "options=-csearch_path=" + schema + extra + "\n";
    }

    // Written whole and renamed into place: a child connecting meanwhile reads the old or the new file.
    void WriteServiceFile() const
    {
        const std::string next = m_file + ".new";
        {
            std::ofstream out(next, std::ios::trunc);
            for (const auto& [schema, entry] : m_entries) out << entry;
            if (!out) throw std::runtime_error("cannot write " + next);
        }
        // The inner block has closed the stream by now, so its buffered text is in the file before
        // the rename shows it to others.
        std::filesystem::rename(next, m_file);
    }

    // Guards the counter, the entries and the rewriting of the file. Create and Drop take it;
    // WriteServiceFile expects it to be held, as locking again would deadlock.
    std::mutex m_mutex;
    const std::string m_file;
    int m_counter = 0;
    std::map<std::string, std::string> m_entries;
};

// Before any test starts a child process.
const bool s_serverSetUp = [] {
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment);
    // Without a server PGSERVICEFILE keeps the value it had.
    if (TestOnServer()) ServerSchemas::Get().SetServiceFileVariable();
    return true;
}();

}  // namespace

bool TestOnServer() { return ServerBackendAsked() && !Env("DORV_TEST_PG").empty(); }

TempDir::TempDir()
{
    // mkdtemp replaces the six X in place, so it needs a writable text, which then holds the real
    // path.
    std::string tmpl = (std::filesystem::temp_directory_path() / "dorvtest-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir()
{
    // The order matters: the schemas go first, then the process leaves the folder, and the folder
    // is removed last, so that the process is not left in a deleted working folder.
    for (const auto& [name, schema] : m_schemas) ServerSchemas::Get().Drop(schema);
    std::error_code ec;
    if (!m_previousFolder.empty()) std::filesystem::current_path(m_previousFolder, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::Database(const std::string& name) const
{
    if (!TestOnServer()) return File(name);
    // Asking again for the same name gives the same schema, so a test and its child processes can
    // share one database.
    auto it = m_schemas.find(name);
    if (it == m_schemas.end()) it = m_schemas.emplace(name, ServerSchemas::Get().Create(name)).first;
    // An empty m_previousFolder means the working folder has not been changed yet. The test's
    // first schema changes it, and later ones must not overwrite the folder to return to.
    if (m_previousFolder.empty()) {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
    return "service=" + it->second;
}

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& head)
{
    // The size check must come first, because std::equal reads as many characters of text as head
    // has.
    return text.size() >= head.size() &&
           std::equal(head.begin(), head.end(), text.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b)); });
}

// The statements of a script: split at semicolons outside quotes; a trigger's body ends with END.
std::vector<std::string> SplitStatements(const std::string& script)
{
    std::vector<std::string> statements;
    std::string current;
    bool quoted = false;
    auto flush = [&] {
        const std::size_t first = current.find_first_not_of(" \t\n");
        if (first != std::string::npos) statements.push_back(current.substr(first, current.find_last_not_of(" \t\n") - first + 1));
        current.clear();
    };
    for (char c : script) {
        // A doubled quote inside a literal flips the state twice, so 'it''s; ok' stays quoted at
        // its semicolon.
        if (c == '\'') quoted = !quoted;
        if (c == ';' && !quoted) {
            const std::size_t first = current.find_first_not_of(" \t\n");
            const bool trigger = first != std::string::npos && StartsWithNoCase(current.substr(first), "CREATE TRIGGER");
            static const std::regex endWord("\\bEND\\s*$", std::regex::icase);
            // In "CREATE TRIGGER t ... BEGIN DELETE FROM a; END;" the first semicolon follows "a"
            // and is kept as part of the body; the second follows END and closes the statement.
            if (!trigger || std::regex_search(current, endWord)) {
                flush();
                continue;
            }
        }
        current += c;
    }
    // The last statement may lack its semicolon; flush ignores a rest of blanks.
    flush();
    return statements;
}

// One statement of a test script in the server's dialect: none, itself, or a trigger's function
// and the trigger.
std::vector<std::string> ServerStatements(const std::string& statement)
{
    // The groups are the name, timing, event, optional OF columns, table, optional WHEN condition
    // and body. The last semicolon before END stays outside the body, because the function text
    // below adds its own.
    static const std::regex trigger(
        "CREATE TRIGGER (\\w+) (BEFORE|AFTER) (INSERT|UPDATE|DELETE)((?: OF [\\w, ]+?)?) ON (\\w+)"
        "(?: WHEN ([\\s\\S]+?))? BEGIN ([\\s\\S]*?);?\\s*END",
        std::regex::icase);
    static const std::regex drop("DROP TRIGGER (?:IF EXISTS )?(\\w+)", std::regex::icase);
    static const std::regex raise("SELECT RAISE\\(ABORT, ('[^']*')\\)", std::regex::icase);
    std::smatch m;
    if (StartsWithNoCase(statement, "PRAGMA foreign_keys")) return {};
    // PostgreSQL's DROP TRIGGER needs the table, which the SQLite form does not name. Dropping the
    // trigger's function with CASCADE removes the trigger too.
    if (std::regex_match(statement, m, drop)) return {"DROP FUNCTION IF EXISTS " + m[1].str() + "_fn() CASCADE"};
    // A statement that is not a trigger of this form goes to the server unchanged.
    if (!std::regex_match(statement, m, trigger)) return {statement};
    const std::string name = m[1], timing = m[2], event = m[3], table = m[5], when = m[6];
    const std::string body = std::regex_replace(m[7].str(), raise, "RAISE EXCEPTION $1");
    const bool before = StartsWithNoCase(timing, "BEFORE");
    // A BEFORE row trigger that returns NULL cancels the change, so it must return a row: OLD for
    // DELETE, which has no NEW, and NEW otherwise. The result of an AFTER trigger is ignored.
    const std::string result = !before ? "NULL" : StartsWithNoCase(event, "DELETE") ? "OLD" : "NEW";
    // For example, "CREATE TRIGGER keep BEFORE DELETE ON jobs BEGIN SELECT RAISE(ABORT, 'kept');
    // END" becomes the function keep_fn with the body RAISE EXCEPTION 'kept'; RETURN OLD; and a
    // FOR EACH ROW trigger that executes it. The function comes first because the trigger refers
    // to it.
    return {"CREATE OR REPLACE FUNCTION " + name + "_fn() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN " + body +
                "; RETURN " + result + "; END$$",
            "CREATE TRIGGER " + name + " " + timing + " " + event + m[4].str() + " ON " + table + " FOR EACH ROW" +
                (when.empty() ? "" : " WHEN (" + when + ")") + " EXECUTE FUNCTION " + name + "_fn()"};
}

}  // namespace

bool ExecuteTestSql(Y_DataBase& db, const std::string& script)
{
    if (!TestOnServer()) return db.Execute(script);
    // Stops at the first failure; on the server the statements before it have been sent already.
    for (const std::string& statement : SplitStatements(script))
        for (const std::string& sql : ServerStatements(statement))
            if (!db.Execute(sql)) return false;
    return true;
}

std::string LiveHolderValues()
{
    if (!TestOnServer()) return "'ws2', 4242, 0";
    // A session kept open for the whole test run: the server sees it alive from every connection.
    static const std::string values = [] {
        // Being static, the session outlives the lambda and stays open until the process exits,
        // while the query runs once. The start time is in microseconds since 1970: together with
        // the pid it tells this session from a later one that got the same pid.
        static const std::unique_ptr<PGconn, ConnClose> session(PQconnectdb(Env("DORV_TEST_PG").c_str()));
        const std::unique_ptr<PGresult, ResultClear> res(
            PQexec(session.get(), "SELECT pid, (extract(epoch FROM backend_start) * 1000000)::bigint FROM pg_stat_activity"
                                  " WHERE pid = pg_backend_pid()"));
        if (PQresultStatus(res.get()) != PGRES_TUPLES_OK || PQntuples(res.get()) != 1)
            throw std::runtime_error("test server: " + std::string(PQerrorMessage(session.get())));
        return "'ws2', " + std::string(PQgetvalue(res.get(), 0, 0)) + ", " + PQgetvalue(res.get(), 0, 1);
    }();
    return values;
}

bool ExecuteOnOwnConnection(const std::string& database, const std::string& sql, std::string* error)
{
    std::string reason;
    // On the server the text from TempDir::Database is itself the connection text, and its service
    // entry sets the search path to the test's schema.
    const bool ok = TestOnServer() ? ExecuteOnServer(database, sql, reason) : ExecuteOnFile(database, sql, reason);
    // On success the caller's text is set to empty, so an older reason does not remain.
    if (error) *error = reason;
    return ok;
}

std::string BuiltProgram(const std::string& name) { return std::string(DORV_BIN_DIR) + "/" + name; }

std::string RunBuiltProgram(const std::string& name, const std::string& args, int& exitCode)
{
    std::string out;
    exitCode = -1;
    FILE* p = popen((BuiltProgram(name) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    // A program ended by a signal, or a failed pclose, leaves the -1 set at the start.
    if (status != -1 && WIFEXITED(status)) exitCode = WEXITSTATUS(status);
    return out;
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> FixtureFiles(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(DORV_TEST_FIXTURES) / folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}
