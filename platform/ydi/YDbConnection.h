#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ydi/YDataContainer.h"

// What the database layer needs of the engine underneath: a connection that prepares and runs SQL,
// and the statements it prepares. Y_DataBase keeps everything else (statement cache, nested
// transactions, the changes that outlive a roll-back, ids, locks, the tables of the definitions) and
// talks to the engine only through these two.

// Reports a failure of the database layer to the active error handler.
void YdiReport(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail);

// One prepared statement of a connection. Parameters and columns count from 0. A bound text or
// value must stay as it is until the statement is stepped to its end or reset.
class IDbStatement {
public:
    virtual ~IDbStatement() = default;

    virtual void BindNull(int i) = 0;
    virtual void BindInt64(int i, std::int64_t v) = 0;
    virtual void BindText(int i, const std::string& s) = 0;
    virtual void BindBlob(int i, const std::vector<std::uint8_t>& bytes) = 0;
    // A nullable value in the storage form of the column type.
    virtual void BindValue(int i, const X_DataType& value, Y_ColumnType type) = 0;

    // -1 failed, 0 done, 1 a row is there.
    virtual int Step() = 0;
    virtual void Reset() = 0;
    // Back to how it was prepared: reset, every binding cleared.
    virtual void Clear() = 0;
    // True when running it cannot change the database.
    virtual bool IsReadOnly() const = 0;

    virtual int ColumnCount() const = 0;
    virtual Y_LStringW ColumnName(int i) const = 0;
    virtual bool ColumnIsNull(int i) const = 0;
    virtual std::int64_t ColumnInt64(int i) const = 0;
    virtual std::string ColumnText(int i) const = 0;
    // A column of the given type into a value of its kind (null for SQL NULL).
    virtual void ReadValue(int i, Y_ColumnType type, X_DataType& target) const = 0;
    // A column by its SQL type into a new value.
    virtual std::unique_ptr<X_DataType> ReadDynamic(int i) const = 0;
    // Puts a run with the values bound now into the connection's queue instead of running it (a
    // statement without rows); false when the engine runs nothing queued. Without onFailure the run
    // is collected by RunQueued; with it the run goes with whatever the connection sends next, and
    // onFailure is told when it failed (the command it went with fails as well). See RunQueued.
    virtual bool Queue(std::function<void(const struct YdiQueuedResult&)> onFailure) { (void)onFailure; return false; }
    // Reads ahead (a query): the run with the values bound now goes with the next command sent, and
    // the same run (same values) after it takes its rows from there instead of a round trip of its
    // own, unless something was written, a transaction began or ended in between, or (outside a
    // transaction) another command was sent. False when the engine does not read ahead.
    virtual bool ReadAhead() { return false; }
};

// What a queued run did.
struct YdiQueuedResult {
    bool ok = false;
    int changes = 0;
    Y_LStringW message;
};

// One connection to a database. Used by one thread at a time (Y_DataBase holds its mutex around it).
class IDbConnection {
public:
    virtual ~IDbConnection() = default;

    // Opens (read-write, creating it when missing, unless readOnly); message: why not.
    virtual bool Open(const std::string& name, bool readOnly, int busyTimeoutMs, Y_LStringW& message) = 0;
    virtual void Close() = 0;
    // Opened for reading only (asked for, or all the user may do).
    virtual bool IsReadOnly() const = 0;

    // The first statement of the text; null when it fails (reported as a failure: failed true) or
    // when the text holds none. keep: the statement will be used many times. single, when given:
    // whether nothing but blanks and semicolons follows the first statement.
    virtual std::unique_ptr<IDbStatement> Prepare(const std::string& sql, bool keep, bool& failed, bool* single) = 0;
    // Runs statements without result rows; message: why not.
    virtual bool Execute(const std::string& sql, Y_LStringW& message) = 0;
    // Rows changed by the last insert, update or delete.
    virtual int Changes() const = 0;
    virtual Y_LStringW LastMessage() const = 0;
    // A transaction is open on the connection (false after the engine undid one by itself).
    virtual bool InTransaction() const = 0;
    // How long a statement waits for another connection's lock.
    virtual void SetBusyTimeout(int ms) = 0;
    // The caller has given up a transaction that the engine lost (InTransaction turned false):
    // what comes next no longer belongs to it.
    virtual void EndLostTransaction() {}
    // Runs the queued statements, in their order and at once (one round trip to a server); a result
    // for each. False when not all of them could be sent.
    virtual bool RunQueued(std::vector<YdiQueuedResult>& results) { results.clear(); return true; }
    // Where the queue stands now; the runs queued after it can be taken back while none was sent.
    virtual std::uint64_t QueuedMark() const { return 0; }
    // Takes back the runs queued since the mark; false when some were sent already.
    virtual bool DropQueuedSince(std::uint64_t mark) { (void)mark; return true; }
    // Makes the open transaction fail (its commit rolls back), after a change of it went wrong that
    // cannot be taken back alone; why: the message of what failed.
    virtual void FailTransaction(const std::string& why) { (void)why; }
    // The next begin of a writer may wait and go with the statement after it (one round trip fewer
    // to a server). A begin that then fails (its wait for the write lock ran out) fails that
    // statement, and no transaction is open: BeginFailed tells so until the caller gives it up.
    virtual void BeginWithNextStatement() {}
    virtual bool BeginFailed() const { return false; }
    // The runs queued in the open transaction go to the server now, their outcomes still told with
    // the next command (the server works on them meanwhile). They can no longer be taken back.
    virtual void SendQueued() {}
};
