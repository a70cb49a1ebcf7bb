#pragma once
#include "ydi/YDbConnection.h"

struct sqlite3;
struct sqlite3_stmt;

// A statement of an SQLite connection.
class Y_SqliteStatement final : public IDbStatement {
public:
    explicit Y_SqliteStatement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Y_SqliteStatement() override;
    Y_SqliteStatement(const Y_SqliteStatement&) = delete;
    Y_SqliteStatement& operator=(const Y_SqliteStatement&) = delete;

    sqlite3_stmt* Handle() const { return m_stmt; }

    void BindNull(int i) override;
    void BindInt64(int i, std::int64_t v) override;
    void BindText(int i, const std::string& s) override;
    void BindBlob(int i, const std::vector<std::uint8_t>& bytes) override;
    void BindValue(int i, const X_DataType& value, Y_ColumnType type) override;
    int Step() override;
    void Reset() override;
    void Clear() override;
    bool IsReadOnly() const override;
    int ColumnCount() const override;
    Y_LStringW ColumnName(int i) const override;
    bool ColumnIsNull(int i) const override;
    std::int64_t ColumnInt64(int i) const override;
    std::string ColumnText(int i) const override;
    void ReadValue(int i, Y_ColumnType type, X_DataType& target) const override;
    std::unique_ptr<X_DataType> ReadDynamic(int i) const override;

private:
    void BindStored(int p, const std::string& s);
    void BindIso(int i, const Y_Date& d, const Y_DateTime* t);
    sqlite3_stmt* m_stmt = nullptr;
    struct Scratch {
        std::string text;
        std::int64_t key = -1;   // the date and time the text shows; -1: none
    };
    std::vector<Scratch> m_scratch;   // dates and times as bound, by parameter
};

// A connection to one SQLite file, through the counting file layer, without SQLite's own mutex
// (the caller serialises), with extended result codes and the collation YNOCASE.
class Y_SqliteConnection final : public IDbConnection {
public:
    Y_SqliteConnection() = default;
    ~Y_SqliteConnection() override { Close(); }
    Y_SqliteConnection(const Y_SqliteConnection&) = delete;
    Y_SqliteConnection& operator=(const Y_SqliteConnection&) = delete;

    // Registers the collation that orders texts as the in-memory comparisons do on a connection.
    static bool RegisterCollations(sqlite3* db);

    bool Open(const std::string& name, bool readOnly, int busyTimeoutMs, Y_LStringW& message) override;
    void Close() override;
    bool IsReadOnly() const override { return m_readOnly; }
    std::unique_ptr<IDbStatement> Prepare(const std::string& sql, bool keep, bool& failed, bool* single) override;
    bool Execute(const std::string& sql, Y_LStringW& message) override;
    int Changes() const override;
    Y_LStringW LastMessage() const override;
    bool InTransaction() const override;
    void SetBusyTimeout(int ms) override;

private:
    static int CompareTextNoCase(void*, int na, const void* a, int nb, const void* b);
    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
};
