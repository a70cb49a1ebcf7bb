#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ydi/YDataContainer.h"
#include "ydi/YDbConnection.h"
#include "ydi/YLock.h"
#include "yrl/IObject.h"
#include "yrl/YError.h"

struct sqlite3;
struct sqlite3_stmt;
class Y_DataBase;

// What "dorv info" and the upgrade steps learn about a table.
struct Y_TableInfo {
    Y_LStringW name;
    bool hasVersion = false;   // registered through a definition
    int version = 0;
    long long rows = 0;
};

// The database as the component sees it: it makes tables known and answers their recorded versions.
class IDataBase : public IObject {
public:
    virtual bool IsOpen() const = 0;
    virtual Y_LStringW GetPath() const = 0;
    // Creates the table and its indexes when they are missing and records the definition's version
    // (an existing table keeps its recorded version: changing it is the upgrade's business).
    // The database keeps a copy of the definition.
    virtual bool RegisterDataContainerDef(const Y_DataContainerDef* def) = 0;
    // The registered definition of a table, or null.
    virtual const Y_DataContainerDef* GetDataContDef(const Y_LStringW& tableName) const = 0;
    // True when a registered definition has a column of this name.
    virtual bool HasColumn(const Y_LStringW& column) const = 0;
    virtual bool TableExists(const Y_LStringW& tableName) = 0;
    // False when no version is recorded for the table.
    virtual bool GetTableVersion(const Y_LStringW& tableName, int& version) = 0;
    virtual bool SetTableVersion(const Y_LStringW& tableName, int version) = 0;
    // Every table of the database (the library's own included), by name.
    virtual bool GetTableInfos(std::vector<Y_TableInfo>& infos) = 0;
};

struct Y_DataBaseSettings {
    // FULL: a committed transaction survives a power cut. NORMAL: faster, may lose the last commits.
    bool synchronousFull = true;
    int busyTimeoutMs = 10000;
    // Size of the id blocks drawn from the counter row.
    int idBlockSize = 1000;
    // Open for reading only: nothing is switched or created, every transaction is refused. A file
    // the user may only read is opened so without being asked.
    bool readOnly = false;
};

// A prepared statement, handed out by the database. A handle holds the database's mutex for its
// lifetime (so a statement is never used by two threads at once) and must end on the thread that
// prepared it. Cached statements go back to the cache (reset, bindings cleared) when the handle ends.
// Columns and parameters count from 0.
class Y_DbStatement {
public:
    Y_DbStatement() = default;
    Y_DbStatement(Y_DataBase* db, IDbStatement* stmt, bool cached);
    Y_DbStatement(Y_DbStatement&& o) noexcept { *this = std::move(o); }
    Y_DbStatement& operator=(Y_DbStatement&& o) noexcept;
    Y_DbStatement(const Y_DbStatement&) = delete;
    Y_DbStatement& operator=(const Y_DbStatement&) = delete;
    ~Y_DbStatement() { Release(); }

    bool IsValid() const { return m_stmt != nullptr; }
    // The SQLite statement underneath, or null.
    sqlite3_stmt* Handle() const;

    // On an invalid handle the bindings do nothing, Step fails and every column reads as null.
    void BindNull(int i) { if (m_stmt) m_stmt->BindNull(i); }
    void BindInt64(int i, std::int64_t v) { if (m_stmt) m_stmt->BindInt64(i, v); }
    void BindText(int i, const std::string& s) { if (m_stmt) m_stmt->BindText(i, s); }
    void BindBlob(int i, const std::vector<std::uint8_t>& bytes) { if (m_stmt) m_stmt->BindBlob(i, bytes); }
    // Binds a nullable value in the storage form of the column type.
    void BindValue(int i, const X_DataType& value, Y_ColumnType type) { if (m_stmt) m_stmt->BindValue(i, value, type); }

    enum StepResult { Error = -1, Done = 0, Row = 1 };
    StepResult Step() { return m_stmt ? static_cast<StepResult>(m_stmt->Step()) : Error; }
    // Queues a run with the values bound now (Y_DataBase::RunQueued runs the queue); false when the
    // engine does not queue (then Step it). With onFailure the run goes with the next command instead
    // (see IDbStatement::Queue).
    bool Queue(std::function<void(const YdiQueuedResult&)> onFailure = {}) { return m_stmt && m_stmt->Queue(std::move(onFailure)); }
    // See IDbStatement::ReadAhead.
    bool ReadAhead() { return m_stmt && m_stmt->ReadAhead(); }
    void Reset() { if (m_stmt) m_stmt->Reset(); }

    int ColumnCount() const { return m_stmt ? m_stmt->ColumnCount() : 0; }
    Y_LStringW ColumnName(int i) const { return m_stmt ? m_stmt->ColumnName(i) : Y_LStringW(); }
    bool ColumnIsNull(int i) const { return !m_stmt || m_stmt->ColumnIsNull(i); }
    std::int64_t ColumnInt64(int i) const { return m_stmt ? m_stmt->ColumnInt64(i) : 0; }
    std::string ColumnText(int i) const { return m_stmt ? m_stmt->ColumnText(i) : std::string(); }
    // Reads a column of the given type into a value of its kind (null for SQL NULL).
    void ReadValue(int i, Y_ColumnType type, X_DataType& target) const
    {
        if (m_stmt) m_stmt->ReadValue(i, type, target);
        else target.SetNull();
    }
    // Reads a column by its SQL type into a new value (free queries).
    std::unique_ptr<X_DataType> ReadDynamic(int i) const { return m_stmt ? m_stmt->ReadDynamic(i) : std::make_unique<X_String>(); }

private:
    void Release();
    Y_DataBase* m_db = nullptr;
    IDbStatement* m_stmt = nullptr;
    bool m_cached = false;
    std::unique_lock<std::recursive_mutex> m_lock;
};

// The database on one SQLite file (or on a PostgreSQL server, see Y_PgConnection): WAL journal, synchronous FULL unless a setting chooses NORMAL, a busy
// timeout, BEGIN IMMEDIATE for writers. Beside the tables of the definitions it keeps three of its own:
// the recorded table versions, the id counter and the lock table. Every failure is reported to the
// active error handler ("YDI_ERR_..." keys, the SQLite message as detail); nothing throws.
class Y_DataBase : public IDataBase {
    Y_DECLARE_CLASSNAME(Y_DataBase)
public:
    Y_DataBase();
    ~Y_DataBase() override;
    Y_DataBase(const Y_DataBase&) = delete;
    Y_DataBase& operator=(const Y_DataBase&) = delete;

    // The collation that orders texts as the in-memory comparisons do: letter case folded over all
    // of Unicode (SQLite's NOCASE folds ASCII only). Every connection the database opens has it; a
    // further connection on the same file (a benchmark's baseline) registers it with RegisterCollations.
    static constexpr const char* CollationNoCase = "YNOCASE";
    static bool RegisterCollations(sqlite3* db);

    // Opens or creates the file, or connects to the PostgreSQL database that the text names
    // ("postgresql://...", or a libpq keyword string: see Y_ConnectString). The opened database becomes
    // the process's default: new ids are drawn from its counter and the lock control uses its lock table.
    // GetPath gives the text with any password masked.
    bool Open(const Y_LStringW& path, const Y_DataBaseSettings& settings = Y_DataBaseSettings());
    void Close();
    const Y_DataBaseSettings& GetSettings() const { return m_settings; }

    bool IsOpen() const override { return m_db != nullptr; }
    bool IsReadOnly() const { return m_readOnly; }
    // Open on a PostgreSQL server (else on an SQLite file).
    bool IsServer() const { return m_server; }
    Y_LStringW GetPath() const override { return m_path; }
    bool RegisterDataContainerDef(const Y_DataContainerDef* def) override;
    const Y_DataContainerDef* GetDataContDef(const Y_LStringW& tableName) const override;
    bool HasColumn(const Y_LStringW& column) const override;
    bool TableExists(const Y_LStringW& tableName) override;
    bool GetTableVersion(const Y_LStringW& tableName, int& version) override;
    bool SetTableVersion(const Y_LStringW& tableName, int version) override;
    bool GetTableInfos(std::vector<Y_TableInfo>& infos) override;

    // Transactions nest: the outermost is BEGIN IMMEDIATE, inner ones are savepoints. A commit that
    // fails rolls back itself, so no transaction is ever left open. The thread that begins the outermost
    // transaction must end it; until then other threads wait for the database.
    // withNextStatement: on a server the outermost begin may go with the next statement sent (a
    // caller that runs one right away): a begin that fails then fails that statement.
    bool BeginTransaction(bool withNextStatement = false);
    bool CommitTransaction();
    bool RollbackTransaction();
    bool IsInTransaction() const { return m_depth > 0; }
    // The open transaction is one unit of work: stored whole or not at all. A change that fails in it
    // fails it (its commit rolls back), and on a server its changes go with the next statement sent
    // instead of a round trip each. Ends with the transaction.
    void SetUnitOfWork() { if (m_depth > 0) m_unit = true; }
    bool InUnitOfWork() const { return m_unit && m_depth > 0; }
    // See IDbConnection.
    std::uint64_t QueuedMark() const { return m_db ? m_db->QueuedMark() : 0; }
    bool DropQueuedSince(std::uint64_t mark) { return !m_db || m_db->DropQueuedSince(mark); }
    void FailTransaction(const std::string& why) { if (m_db) m_db->FailTransaction(why); }
    void SendQueued() { if (m_db) m_db->SendQueued(); }
    int GetTransactionDepth() const { return m_depth; }

    // A prepared statement (cached by text unless told otherwise); invalid after a reported failure.
    Y_DbStatement Prepare(const std::string& sql, bool cache = true);
    // A query from outside text: exactly one statement, and one that only reads; anything else is
    // refused ("YDI_ERR_NOT_A_QUERY") before it runs.
    Y_DbStatement PrepareQuery(const std::string& sql);
    // Rows changed by the last insert, update or delete.
    int GetChanges() const;
    // Runs what statements queued (on a server: in one round trip), a result for each in their order.
    bool RunQueued(std::vector<YdiQueuedResult>& results);
    // A mark that moves whenever another connection committed to the file since the last call, or
    // the database was opened again; this connection's own commits leave it. -1 when not open.
    std::int64_t GetForeignChangeMark();
    // Runs statements without result rows; reports and returns false on failure.
    bool Execute(const std::string& sql);
    std::recursive_mutex& GetMutex() const { return m_mutex; }

    // Reports the last SQLite failure under the key with the given parameters.
    void ReportSqlError(const Y_LStringW& key, std::vector<Y_LStringW> params = {}) const;
    Y_LStringW GetLastSqlMessage() const;

    // Draws a block of ids from the counter row; atomic across processes. Also inside a transaction:
    // a later roll-back keeps the counter where it was advanced to.
    bool DrawIdBlock(std::int64_t count, std::int64_t& first);
    std::int64_t GetNewId();

    // Lock table (used by Y_LockCtrl).
    bool ApplyLocks(const Y_LockList& list, Y_Error& refusal);
    bool ReleaseLocks(const Y_LockList& list);
    Y_LStringW GetLockOwner(const Y_Lock& lock);
    // Inside a transaction on a server: the search ApplyLocks makes for the list is read ahead (see
    // IDbStatement::ReadAhead); elsewhere nothing happens.
    void ReadLocksAhead(const Y_LockList& list);

    // The disk flushes (fsync) done so far by every SQLite database of this process.
    static std::uint64_t GetDiskFlushCount();
    static std::uint64_t GetTempFileCount();
    // The commands sent to a PostgreSQL server (each a round trip) by every database of this process.
    static std::uint64_t GetServerRoundTripCount();

    // The database opened last in this process (ids, locks), or null.
    static Y_DataBase* GetDefault();

    // Internal table names.
    static constexpr const char* VersionTable = "YDI_TABLEVERSION";
    static constexpr const char* CounterTable = "YDI_IDCOUNTER";
    static constexpr const char* LockTable = "YDI_LOCKS";

private:
    friend class Y_DbStatement;
    void GiveBack(IDbStatement* stmt);
    bool UseWal();
    bool Control(const std::string& sql, const char* errorKey = "YDI_ERR_SQL");
    bool CreateOwnTables();
    bool IsCreated(const Y_DataContainerDef& def);
    bool CreateTable(const Y_DataContainerDef& def);
    // Runs a change that must survive a roll-back of the surrounding transaction (id counter, lock rows):
    // now, and once more after a roll-back of the outermost transaction, inside the same write lock.
    // durable false: the change needs no disk flush of its own (lock rows; see SetDurable).
    bool RunDurable(const std::function<bool()>& change, const std::function<bool()>& replay, bool durable = true);
    bool RunInOwnTransaction(const std::function<bool()>& change, bool durable = true);
    // Chooses how the next commit is written: durable (synchronous FULL unless the settings choose
    // NORMAL) or without a flush of its own (NORMAL).
    bool SetDurable(bool durable);
    void EndOuterTransaction();
    void EndLostLevel();
    void RefreshPlannerStatistics();

    // A lock taken inside the open transaction: held in memory, its row written when the transaction ends.
    struct HeldLock {
        std::string resource, object, key;
        const char* kind = "O";
        int count = 0;
        bool SameAs(const HeldLock& o) const { return resource == o.resource && object == o.object && key == o.key; }
    };
    struct LockHolder {
        std::string host;
        long long pid = 0, start = 0;
    };
    LockHolder OwnLockHolder() const;
    bool IsOwnLock(const std::string& host, long long pid, long long start) const;
    bool IsLockHolderAlive(const std::string& host, long long pid, long long start);
    // A row of the lock table that may stand against a lock.
    struct LockRow {
        std::string owner, host, resource, object;
        long long pid = 0, start = 0;
    };
    using LockRowList = std::vector<LockRow>;
    bool LockTableUnread() const;
    bool SearchesLocksAtOnce(const Y_LockList& list) const;
    Y_DbStatement LockSearch(const Y_Lock& lock);
    Y_DbStatement LockSearch(const Y_LockList& list);
    bool ReadLockRows(const Y_LockList& list, std::vector<LockRowList>& rows);
    bool CheckLocks(const Y_LockList& list, Y_Error* refused, bool deleteStale, bool& foundStale);
    bool InsertLockRow(const std::string& resource, const std::string& object, const std::string& key, const char* kind,
                       int count);
    bool WriteHeldInTransaction(const std::vector<HeldLock>& held);

    std::unique_ptr<IDbConnection> m_db;   // null when not open
    Y_LStringW m_path;
    Y_DataBaseSettings m_settings;
    mutable std::recursive_mutex m_mutex;
    int m_depth = 0;
    bool m_unit = false;   // see SetUnitOfWork
    bool m_readOnly = false;
    bool m_server = false;
    std::int64_t m_marks = 0;   // change marks handed out on a server
    int m_synchronous = -1;   // as set on the connection: 2 FULL, 1 NORMAL, -1 not known
    std::vector<std::function<bool()>> m_durable;   // changes to repeat after a roll-back
    std::vector<std::size_t> m_durableMarks;        // m_durable's size when each nesting level began
    std::vector<HeldLock> m_heldInTx;               // locks taken inside the open transaction
    struct CachedStmt {
        IDbStatement* stmt = nullptr;
        bool inUse = false;
        bool checkedQuery = false;   // PrepareQuery found the text one reading statement
    };
    int m_keptQueries = 0;   // texts of PrepareQuery kept prepared
    std::unordered_map<std::string, CachedStmt> m_cache;
    std::unordered_map<IDbStatement*, std::string> m_cachedText;
    std::map<Y_LStringW, std::unique_ptr<Y_DataContainerDef>, Y_LessNoCase> m_defs;
    std::int64_t m_idNext = 0, m_idEnd = 0;   // the block in hand: [next, end)
    int m_commitsSinceStatistics = 0;
    std::int64_t m_openSerial = 0;   // which opening of the process this connection is
};
