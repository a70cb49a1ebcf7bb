#include "ydi/YDataBase.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "ydi/YConnectString.h"
#include "ydi/YFlushCounter.h"
#include "ydi/YPgConnection.h"
#include "ydi/YSqliteConnection.h"
#include "ydi/YTableRebuild.h"
#include "yrl/YDate.h"

namespace {

std::atomic<Y_DataBase*> g_default{nullptr};
std::atomic<std::int64_t> g_openings{0};

}  // namespace

void YdiReport(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail)
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    if (!detail.IsEmpty()) e.AddTailDetailError(detail);
    YGetActiveErrorHandler()->ReportError(e);
}

// ---- Y_DbStatement

Y_DbStatement::Y_DbStatement(Y_DataBase* db, IDbStatement* stmt, bool cached)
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
        o.m_stmt = nullptr;
        o.m_db = nullptr;
    }
    return *this;
}

void Y_DbStatement::Release()
{
    if (m_stmt) {
        if (m_cached && m_db) m_db->GiveBack(m_stmt);
        else delete m_stmt;
        m_stmt = nullptr;
    }
    if (m_lock.owns_lock()) m_lock.unlock();
}

sqlite3_stmt* Y_DbStatement::Handle() const
{
    const auto* s = dynamic_cast<const Y_SqliteStatement*>(m_stmt);
    return s ? s->Handle() : nullptr;
}

// ---- Y_DataBase

Y_DataBase::Y_DataBase() = default;

Y_DataBase::~Y_DataBase() { Close(); }

Y_DataBase* Y_DataBase::GetDefault() { return g_default.load(); }

std::uint64_t Y_DataBase::GetDiskFlushCount() { return ydi::DiskFlushCount(); }

std::uint64_t Y_DataBase::GetTempFileCount() { return ydi::TempFileCount(); }

std::uint64_t Y_DataBase::GetServerRoundTripCount() { return Y_PgConnection::RoundTripCount(); }

bool Y_DataBase::RegisterCollations(sqlite3* db)
{
    return Y_SqliteConnection::RegisterCollations(db);
}

bool Y_DataBase::Open(const Y_LStringW& path, const Y_DataBaseSettings& settings)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Close();
    m_settings = settings;
    if (m_settings.idBlockSize < 1) m_settings.idBlockSize = 1;
    const std::string file = path.str();
    m_server = Y_ConnectString::IsServer(file);
    // What is shown of a connection never holds its password.
    m_path = m_server ? Y_LStringW(Y_ConnectString::Masked(file)) : path;
    if (file.empty()) {
        YdiReport("YDI_ERR_OPEN", {path}, "no file name");
        return false;
    }
    std::unique_ptr<IDbConnection> conn;
    if (m_server) conn = std::make_unique<Y_PgConnection>();
    else conn = std::make_unique<Y_SqliteConnection>();
    Y_LStringW message;
    if (!conn->Open(file, m_settings.readOnly, m_settings.busyTimeoutMs, message)) {
        YdiReport("YDI_ERR_OPEN", {m_path}, m_server ? Y_LStringW(Y_ConnectString::MaskedIn(message.str(), file)) : message);
        m_server = false;
        return false;
    }
    m_db = std::move(conn);
    // A file the user may only read is opened for reading: nothing is switched or created then.
    m_readOnly = m_db->IsReadOnly();
    // Temporary storage stays in memory: a store inside a savepoint keeps a copy of every page it
    // changes until the savepoint ends, and on disk that copy went to a temporary file (created,
    // written and deleted again for every order, each of them some hundred kilobytes).
    bool ok = m_server ? SetDurable(true) && (m_readOnly || CreateOwnTables())
                       : (m_readOnly || UseWal()) && SetDurable(true) && Execute("PRAGMA foreign_keys=ON") &&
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
    for (auto& [text, c] : m_cache) delete c.stmt;
    m_cache.clear();
    m_cachedText.clear();
    m_keptQueries = 0;
    m_db->Close();
    m_db.reset();
    m_readOnly = false;
    m_server = false;
    m_synchronous = -1;
    m_idNext = m_idEnd = 0;
}

Y_LStringW Y_DataBase::GetLastSqlMessage() const { return m_db ? m_db->LastMessage() : Y_LStringW("no database"); }

void Y_DataBase::ReportSqlError(const Y_LStringW& key, std::vector<Y_LStringW> params) const
{
    YdiReport(key, std::move(params), GetLastSqlMessage());
}

Y_DbStatement Y_DataBase::Prepare(const std::string& sql, bool cache)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) {
        YdiReport("YDI_ERR_NO_DATABASE", {}, {});
        return {};
    }
    if (cache) {
        auto it = m_cache.find(sql);
        if (it != m_cache.end() && !it->second.inUse) {
            it->second.inUse = true;
            return Y_DbStatement(this, it->second.stmt, true);
        }
    }
    bool failed = false;
    IDbStatement* stmt = m_db->Prepare(sql, cache, failed, nullptr).release();
    if (!stmt) {
        if (failed) ReportSqlError("YDI_ERR_SQL_PREPARE", {Y_LStringW(sql)});
        else YdiReport("YDI_ERR_SQL_PREPARE", {Y_LStringW(sql)}, "empty statement");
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
        YdiReport("YDI_ERR_NO_DATABASE", {}, {});
        return {};
    }
    // A text found to be one reading statement stays one: it is checked once and kept prepared.
    if (auto it = m_cache.find(sql); it != m_cache.end() && it->second.checkedQuery && !it->second.inUse) {
        it->second.inUse = true;
        return Y_DbStatement(this, it->second.stmt, true);
    }
    bool failed = false, onlyBlanks = true;
    std::unique_ptr<IDbStatement> prepared = m_db->Prepare(sql, false, failed, &onlyBlanks);
    if (!prepared) {
        if (failed) ReportSqlError("YDI_ERR_SQL_PREPARE", {Y_LStringW(sql)});
        else YdiReport("YDI_ERR_NOT_A_QUERY", {Y_LStringW(sql)}, "empty statement");
        return {};
    }
    if (!onlyBlanks || !prepared->IsReadOnly() || prepared->ColumnCount() == 0) {
        YdiReport("YDI_ERR_NOT_A_QUERY", {Y_LStringW(sql)}, onlyBlanks ? "the statement would change the database" : "more than one statement");
        return {};
    }
    IDbStatement* stmt = prepared.release();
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

bool Y_DataBase::RunQueued(std::vector<YdiQueuedResult>& results)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    results.clear();
    return m_db && m_db->RunQueued(results);
}

int Y_DataBase::GetChanges() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_db ? m_db->Changes() : 0;
}

// SQLite's data version counts the commits of other connections; the opening tells two connections
// (whose counts start alike) apart.
std::int64_t Y_DataBase::GetForeignChangeMark()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) return -1;
    // A server tells no count of foreign commits: every mark is new, so nothing is taken as unchanged.
    if (m_server) return (m_openSerial << 32) + (++m_marks & 0xffffffff);
    Y_DbStatement st = Prepare("PRAGMA data_version");
    if (!st.IsValid() || st.Step() != Y_DbStatement::Row) return -1;
    return (m_openSerial << 32) + (st.ColumnInt64(0) & 0xffffffff);
}

void Y_DataBase::GiveBack(IDbStatement* stmt)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    stmt->Clear();
    auto t = m_cachedText.find(stmt);
    if (t == m_cachedText.end()) {
        delete stmt;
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
        YdiReport("YDI_ERR_SQL", {Y_LStringW(sql)}, GetLastSqlMessage());
    else if (errorKey)
        ReportSqlError(errorKey);
    return false;
}

bool Y_DataBase::Execute(const std::string& sql)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) {
        YdiReport("YDI_ERR_NO_DATABASE", {}, {});
        return false;
    }
    Y_LStringW message;
    if (!m_db->Execute(sql, message)) {
        YdiReport("YDI_ERR_SQL", {Y_LStringW(sql)}, message);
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

bool Y_DataBase::BeginTransaction(bool withNextStatement)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) {
        YdiReport("YDI_ERR_NO_DATABASE", {}, {});
        return false;
    }
    if (m_readOnly) {
        YdiReport("YDI_ERR_READ_ONLY", {m_path}, {});
        return false;
    }
    if (m_depth == 0) {
        // The outer savepoint lets a roll-back undo the work and still keep the durable changes
        // (id counter, lock rows) under the same write lock.
        if (withNextStatement) m_db->BeginWithNextStatement();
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
        YdiReport("YDI_ERR_NO_TRANSACTION", {}, {});
        return false;
    }
    if (!m_db->InTransaction()) {
        if (m_depth == 1) YdiReport("YDI_ERR_TRANSACTION_LOST", {m_path}, {});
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
        if (m_db->InTransaction()) Control("ROLLBACK", nullptr);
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
// A server gathers statistics by itself (autovacuum), but a minute or so after a table changed: a
// table that grew fast from a few rows (a database just set up) is searched meanwhile by a plan
// made for the small table it was, which the session keeps. The tables of the schema that the role
// owns and whose number of rows doubled or halved since their statistics are analyzed here: a plan
// goes wrong when its table is many times larger than it was told, and an analysis costs the more
// the larger the table (changed rows alone leave the plans as good as they were).
void Y_DataBase::RefreshPlannerStatistics()
{
    m_commitsSinceStatistics = 0;
    if (m_server) {
        std::string tables;
        {
            Y_DbStatement st = Prepare("SELECT quote_ident(s.relname) FROM pg_stat_user_tables s JOIN pg_class c ON c.oid = s.relid"
                                       " WHERE s.schemaname = current_schema() AND pg_has_role(c.relowner, 'USAGE')"
                                       " AND abs(s.n_live_tup - greatest(c.reltuples, 0)) > 50 + greatest(c.reltuples, 0)");
            while (st.Step() == Y_DbStatement::Row) tables += (tables.empty() ? "" : ", ") + st.ColumnText(0);
        }
        Y_LStringW ignored;
        if (!tables.empty()) m_db->Execute("ANALYZE " + tables, ignored);
        return;
    }
    m_db->SetBusyTimeout(0);
    Y_LStringW ignored;
    m_db->Execute("PRAGMA optimize", ignored);
    m_db->SetBusyTimeout(m_settings.busyTimeoutMs);
}

void Y_DataBase::EndOuterTransaction()
{
    m_depth = 0;
    m_unit = false;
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
    m_db->EndLostTransaction();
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
    if (!m_db->InTransaction()) {
        // SQLite undid the whole transaction by itself (a full disk, a read or write error), or the
        // begin that went with the first statement failed (and was told with it).
        if (m_depth == 1 && !m_db->BeginFailed()) YdiReport("YDI_ERR_TRANSACTION_LOST", {m_path}, {});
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
    if (m_db->InTransaction()) Control("ROLLBACK", nullptr);
    EndOuterTransaction();
    return ok;
}

bool Y_DataBase::RunInOwnTransaction(const std::function<bool()>& change, bool durable)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_db) return false;
    if (m_readOnly) {
        YdiReport("YDI_ERR_READ_ONLY", {m_path}, {});
        return false;
    }
    if (!durable && !SetDurable(false)) return false;
    bool ok = Control("BEGIN IMMEDIATE");
    if (ok && !change()) {
        Control("ROLLBACK", nullptr);
        ok = false;
    } else if (ok && !Control("COMMIT", "YDI_ERR_COMMIT")) {
        if (m_db->InTransaction()) Control("ROLLBACK", nullptr);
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
    // On a server: a commit without waiting for its flush may be lost in a crash of the server, never
    // half of it (the commits after it wait for theirs, and for it).
    const char* sql = m_server ? (full ? "SET synchronous_commit = on" : "SET synchronous_commit = off")
                               : (full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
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

namespace {

// A table or index of the schema tables are created in, by name in any case (unquoted names are
// folded to lower case on the server).
std::string ServerRelationSql(const char* kinds)
{
    return std::string("SELECT 1 FROM pg_class WHERE relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) AND relname = lower(?)"
                       " AND relkind IN (") + kinds + ")";
}

}  // namespace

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
        YdiReport("YDI_ERR_NO_DATABASE", {}, {});
        return false;
    }
    if (!Y_DataContainerDef::IsValidName(def->GetTableName()) || def->GetColumnCount() == 0) {
        YdiReport("YDI_ERR_BAD_DEFINITION", {def->GetTableName()}, {});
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
        Y_DbStatement st = Prepare(m_server ? ServerRelationSql("'i'") : "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE");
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
    Y_DbStatement st = Prepare(m_server ? ServerRelationSql("'r', 'p'") : "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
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
    std::vector<std::string> catalogueNames;
    {
        Y_DbStatement st = Prepare(m_server ? "SELECT relname FROM pg_class WHERE relnamespace = (SELECT oid FROM pg_namespace WHERE"
                                              " nspname = current_schema()) AND relkind IN ('r', 'p') ORDER BY 1"
                                            : "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                                   false);
        if (!st.IsValid()) return false;
        while (st.Step() == Y_DbStatement::Row) {
            // The server folds unquoted names to lower case; they are shown as they were written.
            const std::string stored = st.ColumnText(0);
            const bool folded = m_server && Y_LStringW(stored).ToLower().str() == stored;
            infos.push_back({Y_LStringW(folded ? Y_LStringW(stored).ToUpper().str() : stored), false, 0, 0});
            catalogueNames.push_back(stored);
        }
    }
    for (std::size_t k = 0; k < infos.size(); ++k) {
        Y_TableInfo& t = infos[k];
        t.hasVersion = GetTableVersion(t.name, t.version);
        // The name comes from the catalogue; quote it as an identifier all the same.
        const std::string& q = catalogueNames[k];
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
        Y_DbStatement st = Prepare(std::string("UPDATE ") + CounterTable + " SET NEXTID = NEXTID + ?1 WHERE NAME = 'YID'" +
                                   (m_server ? "" : " AND typeof(NEXTID) = 'integer'") +
                                   " AND NEXTID <= 9223372036854775807 - ?1 RETURNING NEXTID");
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
                YdiReport("YDI_ERR_ID_EXHAUSTED", {Y_LStringW(st.ColumnText(0))}, {});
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
        if (!moved) YdiReport("YDI_ERR_ID_EXHAUSTED", {Y_LStringW::FromInt(highest + 1)}, {});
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
                                       " ON CONFLICT (NAME) DO UPDATE SET NEXTID = " +
                                       (m_server ? "GREATEST" : "max") + "(" + CounterTable + ".NEXTID, excluded.NEXTID)");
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
