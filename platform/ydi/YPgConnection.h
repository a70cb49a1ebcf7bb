#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ydi/YDbConnection.h"
#include "ydi/YPgDialect.h"

struct pg_conn;
struct pg_result;
class Y_PgConnection;

// A statement of a PostgreSQL connection: prepared on the server once (named), run with its
// parameters as text (blobs as bytes), its rows read as text.
class Y_PgStatement final : public IDbStatement {
public:
    Y_PgStatement(Y_PgConnection* conn, ydi::PgText text, std::string name);
    ~Y_PgStatement() override;
    Y_PgStatement(const Y_PgStatement&) = delete;
    Y_PgStatement& operator=(const Y_PgStatement&) = delete;

    void BindNull(int i) override;
    void BindInt64(int i, std::int64_t v) override;
    void BindText(int i, const std::string& s) override;
    void BindBlob(int i, const std::vector<std::uint8_t>& bytes) override;
    void BindValue(int i, const X_DataType& value, Y_ColumnType type) override;
    int Step() override;
    void Reset() override;
    void Clear() override;
    bool IsReadOnly() const override { return m_text.readOnly; }
    int ColumnCount() const override;
    Y_LStringW ColumnName(int i) const override;
    bool ColumnIsNull(int i) const override;
    std::int64_t ColumnInt64(int i) const override;
    std::string ColumnText(int i) const override;
    void ReadValue(int i, Y_ColumnType type, X_DataType& target) const override;
    std::unique_ptr<X_DataType> ReadDynamic(int i) const override;

    bool Queue(std::function<void(const YdiQueuedResult&)> onFailure) override;
    bool ReadAhead() override;
    // The connection was opened anew: the server knows the statement no longer.
    void Forget() { m_generation = -1; }

private:
    friend class Y_PgConnection;
    bool Run();
    void Drop();
    bool PutOff(bool keep, std::function<void(const YdiQueuedResult&)> onFailure);
    const pg_result* Described() const;
    const char* Value(int i) const;
    bool Slot(int i);

    Y_PgConnection* m_conn;
    ydi::PgText m_text;
    std::string m_name;        // of the prepared statement on the server
    long m_generation = -1;    // the connection's opening it was prepared on
    std::vector<std::string> m_values;
    std::vector<char> m_null;
    std::vector<int> m_binary;
    std::vector<int> m_lengths;
    pg_result* m_result = nullptr;
    mutable pg_result* m_described = nullptr;
    int m_row = -1;   // -1: not run since the last reset
};

// A connection to a PostgreSQL database. Every session sets what the library relies on: the text
// literals of standard SQL (a backslash is a character), UTF-8, the lock timeout of the settings,
// the collation "ynocase" (created in the schema when missing). A connection that is lost fails what
// runs on it; the transaction it was in fails to its end, and the next statement after that opens
// the connection again.
class Y_PgConnection final : public IDbConnection {
public:
    Y_PgConnection() = default;
    ~Y_PgConnection() override { Close(); }
    Y_PgConnection(const Y_PgConnection&) = delete;
    Y_PgConnection& operator=(const Y_PgConnection&) = delete;

    bool Open(const std::string& name, bool readOnly, int busyTimeoutMs, Y_LStringW& message) override;
    void Close() override;
    bool IsReadOnly() const override { return m_readOnly; }
    std::unique_ptr<IDbStatement> Prepare(const std::string& sql, bool keep, bool& failed, bool* single) override;
    bool Execute(const std::string& sql, Y_LStringW& message) override;
    int Changes() const override { return m_changes; }
    Y_LStringW LastMessage() const override { return Y_LStringW(m_message); }
    bool InTransaction() const override;
    void SetBusyTimeout(int ms) override;
    void EndLostTransaction() override { m_lostInTransaction = m_beginFailed = false; }
    bool RunQueued(std::vector<YdiQueuedResult>& results) override;
    std::uint64_t QueuedMark() const override { return m_serial; }
    bool DropQueuedSince(std::uint64_t mark) override;
    void FailTransaction(const std::string& why) override;
    void BeginWithNextStatement() override { m_beginNext = true; }
    void SendQueued() override;
    bool BeginFailed() const override { return m_beginFailed; }

    // The server session: its process id and its start (microseconds since 1970).
    long long SessionPid() const { return m_sessionPid; }
    long long SessionStart() const { return m_sessionStart; }
    // The last command found the connection lost, and no transaction was lost with it.
    bool LostOutsideTransaction() const { return m_lostNow && !m_lostInTransaction; }
    // Commands sent to a server and answered, by every connection of the process.
    static std::uint64_t RoundTripCount();
    // Opened anew after a loss (each opening counts).
    long Generation() const { return m_generation; }

private:
    friend class Y_PgStatement;
    bool Usable();
    bool Connect(Y_LStringW& message);
    bool Setup(Y_LStringW& message);
    bool Simple(const std::string& sql);
    bool PrepareOnServer(Y_PgStatement& stmt);
    bool Defer(const std::string& sql);
    // A statement without parameters, into what waits for the next command.
    void PutOff(const std::string& text);
    // The write lock of a begin, into what waits for the next command.
    void PutOffWriteLock();
    bool TakeBackBefore(const std::string& sql);
    // Reads the answers of what was sent ahead, and ends the pipeline they went in.
    void Settle();
    struct Pending;
    bool SendItem(const Pending& p);
    // The transaction's state as the connection knows it: inside one while answers are on their way.
    int TxStatus() const;
    bool SendPending(const std::function<bool()>& command, pg_result*& result, std::vector<YdiQueuedResult>* collected);
    pg_result* RunPrepared(const std::string& name, int count, const char* const* values, const int* lengths, const int* binary);
    // Records the outcome of a command; false (and the message) when it failed.
    bool Outcome(pg_result* r);
    void Lost();
    void Release(Y_PgStatement* stmt);

    pg_conn* m_conn = nullptr;
    std::string m_conninfo;
    bool m_readOnly = false;
    int m_busyTimeoutMs = 0;
    int m_changes = 0;
    std::string m_message;
    long m_generation = 0;
    long m_statements = 0;   // names prepared statements
    bool m_inTransaction = false;
    bool m_lostInTransaction = false;   // fails everything until the transaction is given up
    bool m_lostNow = false;             // the last command found the connection lost
    long long m_sessionPid = 0, m_sessionStart = 0;
    std::vector<Y_PgStatement*> m_live;
    std::vector<std::string> m_unused;   // prepared statements to deallocate with the next command
    // What waits for the next command, in the order given: savepoints and their releases (a text),
    // and queued runs of prepared statements (see RunQueued and IDbStatement::Queue).
    struct Pending {
        std::string text;   // a statement without parameters; empty for a run of the prepared statement name
        std::string name;
        std::vector<std::string> values;
        std::vector<char> null;
        std::vector<int> lengths, binary;
        std::function<void(const YdiQueuedResult&)> onFailure;   // empty: collected by RunQueued
        std::uint64_t serial = 0;
        bool keep = false;        // a read ahead: its rows are kept for the same run
        bool forgotten = false;   // ... unless something was written since it was asked for
        bool control = false;     // a run that belongs to the transaction's control (the write lock)
        bool sent = false;        // sent ahead (SendQueued): its answer is read with the next command's
    };
    // The rows of reads ahead, for the run of the same statement with the same values.
    struct Kept {
        std::string name;
        std::vector<std::string> values;
        std::vector<char> null;
        pg_result* result = nullptr;
    };
    std::vector<Kept> m_kept;
    // Something is written, or the transaction ends: what was read ahead may no longer be so.
    void ForgetKept();
    // The rows kept (the reads ahead still waiting stay).
    void DropKept();
    // Counts a command sent and answered (see RoundTripCount).
    void RoundTrip();
    pg_result* TakeKept(const std::string& name, int count, const char* const* values, const int* lengths);
    bool IsReadAhead(const std::string& name, const std::vector<std::string>& values, const std::vector<char>& null) const;
    std::vector<Pending> m_pending;
    std::uint64_t m_serial = 0;   // of the next item put off
    std::uint64_t m_sent = 0;     // every item below it was sent
    bool m_beginNext = false;      // see BeginWithNextStatement
    bool m_beginPending = false;   // a begin waits among the pending items, those below m_beginEnd
    std::uint64_t m_beginEnd = 0;
    bool m_beginFailed = false;
    long m_writeLockFor = -1;   // the opening of the connection the write lock was prepared on
    bool m_pipeline = false;    // in pipeline mode, what was sent ahead not yet answered
};
