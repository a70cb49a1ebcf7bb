// What only a server shows: locks that belong to database sessions, and connections that are lost.
// Run against the server of DORV_TEST_PG in the "pg." tests; skipped otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "YDI32U.h"
#include "platform/ydi/YdiTestRecord.h"
#include "support/TestSupport.h"
#include "ydi/YTableRebuild.h"

namespace {

class PgSessions : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestOnServer()) GTEST_SKIP() << "needs the PostgreSQL server of DORV_TEST_PG";
        m_name = m_dir.Database("sessions.db");
        ASSERT_TRUE(m_a.Open(m_name));
        ASSERT_TRUE(m_a.Execute("CREATE TABLE KEPT (ID INTEGER PRIMARY KEY, NAME TEXT NOT NULL)"));
    }

    // Ends a session of the database the way a crash of its workstation or the server's operator does.
    void Terminate(Y_DataBase& db)
    {
        auto rows = Query(db, "SELECT pg_backend_pid() AS PID");
        ASSERT_FALSE(rows.empty());
        ASSERT_TRUE(ExecuteOnOwnConnection(m_name, "SELECT pg_terminate_backend(" + rows[0] + ")"));
    }
    static std::vector<std::string> Query(Y_DataBase& db, const std::string& sql)
    {
        std::vector<std::string> out;
        Y_DbStatement st = db.Prepare(sql, false);
        while (st.Step() == Y_DbStatement::Row) out.push_back(st.ColumnText(0));
        return out;
    }
    static Y_LockList Named(const char* name)
    {
        Y_LockList list;
        list.AddTail(YGetLockFactory()->CreateLock(Y_LStringW(name), true));
        return list;
    }

    TempDir m_dir;
    std::string m_name;
    Y_DataBase m_a;
    ErrorSinkScope m_errors;
};

TEST_F(PgSessions, ALockBelongsToItsSessionAndIsTakenOverWhenTheSessionIsGone)
{
    Y_DataBase b;   // a second workstation
    ASSERT_TRUE(b.Open(m_name));
    Y_Error refusal;
    ASSERT_TRUE(m_a.ApplyLocks(Named("ORDER-7"), refusal));
    EXPECT_FALSE(b.ApplyLocks(Named("ORDER-7"), refusal));
    EXPECT_EQ(Y_LockCtrl::RefusalOwner(refusal), Y_LockCtrl::GetOwnText());
    EXPECT_FALSE(b.GetLockOwner(*Named("ORDER-7").GetAt(0)).IsEmpty());

    Terminate(m_a);
    Y_Error none;
    EXPECT_TRUE(b.ApplyLocks(Named("ORDER-7"), none));
    EXPECT_EQ(Query(b, "SELECT COUNT(*) FROM YDI_LOCKS"), std::vector<std::string>{"1"});
}

TEST_F(PgSessions, ALostTransactionIsReportedWritesNothingAndTheNextOperationReconnects)
{
    ASSERT_TRUE(m_a.BeginTransaction());
    ASSERT_TRUE(m_a.Execute("INSERT INTO KEPT (ID, NAME) VALUES (1, 'first')"));
    Terminate(m_a);
    EXPECT_FALSE(m_a.Execute("INSERT INTO KEPT (ID, NAME) VALUES (2, 'second')"));
    // What follows still belongs to the lost transaction and fails too; nothing runs outside it.
    EXPECT_FALSE(m_a.Execute("INSERT INTO KEPT (ID, NAME) VALUES (3, 'third')"));
    EXPECT_FALSE(m_a.CommitTransaction());
    EXPECT_TRUE(m_errors.sink.HasKey("YDI_ERR_TRANSACTION_LOST"));
    EXPECT_FALSE(m_a.IsInTransaction());

    // The next operation opens the connection anew: nothing of the transaction was stored.
    EXPECT_EQ(Query(m_a, "SELECT COUNT(*) FROM KEPT"), std::vector<std::string>{"0"});
    ASSERT_TRUE(m_a.BeginTransaction());
    ASSERT_TRUE(m_a.Execute("INSERT INTO KEPT (ID, NAME) VALUES (4, 'after')"));
    ASSERT_TRUE(m_a.CommitTransaction());
    std::int64_t first = 0;
    EXPECT_TRUE(m_a.DrawIdBlock(10, first));
    EXPECT_EQ(Query(m_a, "SELECT NAME FROM KEPT"), std::vector<std::string>{"after"});
}

TEST_F(PgSessions, AConnectionLostBetweenTransactionsIsOpenedAgainForTheNextRead)
{
    Terminate(m_a);
    EXPECT_EQ(Query(m_a, "SELECT COUNT(*) FROM KEPT"), std::vector<std::string>{"0"});
    ASSERT_TRUE(m_a.BeginTransaction());
    EXPECT_TRUE(m_a.Execute("INSERT INTO KEPT (ID, NAME) VALUES (1, 'x')"));
    EXPECT_TRUE(m_a.CommitTransaction());
}

TEST_F(PgSessions, AFailedStatementFailsTheCommitOfItsTransaction)
{
    // The server aborts a transaction at its first failed statement and answers the COMMIT by
    // rolling back: that is reported as the failed commit it is.
    ASSERT_TRUE(m_a.BeginTransaction());
    ASSERT_TRUE(m_a.Execute("INSERT INTO KEPT (ID, NAME) VALUES (1, 'first')"));
    EXPECT_FALSE(m_a.Execute("INSERT INTO KEPT (ID, NAME) VALUES (1, 'the same id')"));
    EXPECT_FALSE(m_a.CommitTransaction());
    EXPECT_FALSE(m_a.IsInTransaction());
    EXPECT_EQ(Query(m_a, "SELECT COUNT(*) FROM KEPT"), std::vector<std::string>{"0"});
}

TEST_F(PgSessions, AWriterWaitingLongerThanTheBusyTimeoutLeavesNoTransactionBehind)
{
    Y_DataBaseSettings settings;
    settings.busyTimeoutMs = 200;
    Y_DataBase b;
    ASSERT_TRUE(b.Open(m_name, settings));
    ASSERT_TRUE(m_a.BeginTransaction());
    EXPECT_FALSE(b.BeginTransaction());
    EXPECT_FALSE(b.IsInTransaction());
    EXPECT_EQ(Query(b, "SELECT COUNT(*) FROM KEPT"), std::vector<std::string>{"0"});
    // A begin that goes with the check of its locks fails that check, and leaves no transaction
    // either (nor a report of one lost).
    Y_WorkSpace ws(&b);
    m_errors.sink.Clear();
    EXPECT_FALSE(ws.BeginTransaction(Named("ORDER-8")));
    EXPECT_FALSE(ws.IsInTransaction());
    EXPECT_FALSE(b.IsInTransaction());
    EXPECT_FALSE(m_errors.sink.HasKey("YDI_ERR_TRANSACTION_LOST"));
    std::string told;
    for (const Y_Error& e : m_errors.sink.Errors()) told += e.ToText().str();
    EXPECT_NE(told.find("lock timeout"), std::string::npos) << told;
    ASSERT_TRUE(m_a.CommitTransaction());
    EXPECT_TRUE(b.BeginTransaction());
    EXPECT_TRUE(b.CommitTransaction());
    ASSERT_TRUE(ws.BeginTransaction(Named("ORDER-8")));
    ASSERT_TRUE(ws.CommitTransaction());
    // A begin given up before anything went with it was never sent.
    const std::uint64_t trips = Y_DataBase::GetServerRoundTripCount();
    ASSERT_TRUE(b.BeginTransaction(true));
    EXPECT_TRUE(b.IsInTransaction());
    EXPECT_TRUE(b.RollbackTransaction());
    EXPECT_FALSE(b.IsInTransaction());
    EXPECT_EQ(Y_DataBase::GetServerRoundTripCount(), trips);
    EXPECT_EQ(Query(b, "SELECT COUNT(*) FROM KEPT"), std::vector<std::string>{"0"});
}

// A table whose rows doubled since its statistics gets new ones within a hundred commits, before
// the server's autovacuum would come; one whose rows only changed keeps its own.
TEST_F(PgSessions, ATableThatGrewMuchIsAnalyzedWithinAHundredCommits)
{
    ASSERT_TRUE(m_a.Execute("CREATE TABLE GROWN (ID INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(m_a.Execute("ANALYZE KEPT, GROWN"));
    const auto reltuples = [&](const char* table) {
        auto rows = Query(m_a, std::string("SELECT reltuples::bigint FROM pg_class WHERE relname = '") + table + "'");
        return rows.empty() ? std::string() : rows[0];
    };
    ASSERT_TRUE(m_a.BeginTransaction());
    ASSERT_TRUE(m_a.Execute("INSERT INTO GROWN (ID) SELECT generate_series(1, 500)"));
    ASSERT_TRUE(m_a.Execute("INSERT INTO KEPT (ID, NAME) VALUES (1, 'a')"));
    ASSERT_TRUE(m_a.CommitTransaction());
    // The server counts a session's rows when it has been idle for a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(m_a.BeginTransaction());
        ASSERT_TRUE(m_a.Execute("UPDATE KEPT SET NAME = 'b' WHERE ID = 1"));
        ASSERT_TRUE(m_a.CommitTransaction());
    }
    EXPECT_EQ(reltuples("grown"), "500");
    EXPECT_EQ(reltuples("kept"), "0");   // one row more and a hundred changes: left to autovacuum
}

}  // namespace

namespace {

// The upgrade's look at a table on the server: its columns and indexes against the definition.
TEST(PgUpgrade, ATableMatchesItsDefinitionUntilAColumnOrIndexDiffersAndARebuildConformsIt)
{
    if (!TestOnServer()) GTEST_SKIP() << "needs the PostgreSQL server of DORV_TEST_PG";
    TempDir dir;
    Y_DataBase db;
    ASSERT_TRUE(db.Open(dir.Database("upgrade.db")));
    auto def = Y_TestRecord::CreateDef();
    def->AddIndex(new Y_IndexDef("YDITEST_COUNT", "T_COUNT", true, false));
    ASSERT_TRUE(db.RegisterDataContainerDef(def.get()));
    EXPECT_TRUE(Y_TableRebuild::MatchesDefinition(db, *def));
    std::vector<Y_LStringW> columns;
    ASSERT_TRUE(Y_TableRebuild::ReadColumns(db, "yditest", columns));
    EXPECT_EQ(columns.size(), static_cast<std::size_t>(def->GetColumnCount()));
    EXPECT_EQ(columns.front(), def->GetColumn(0)->GetName());

    auto wider = Y_TestRecord::CreateDef();
    wider->AddStringColumn("T_EXTRA", 5)->SetAllowsNull(true);
    EXPECT_FALSE(Y_TableRebuild::MatchesDefinition(db, *wider));   // a column more
    EXPECT_FALSE(Y_TableRebuild::MatchesDefinition(db, *Y_TestRecord::CreateDef()));   // an index more
    ASSERT_TRUE(db.Execute("INSERT INTO YDITEST (T_ID, T_MODUSER, T_MODDATE, T_NAME) VALUES (1, 1, '2026-01-01T00:00:00', 'kept')"));
    ASSERT_TRUE(Y_TableRebuild::Rebuild(db, *def, *wider, {}, true));
    EXPECT_TRUE(Y_TableRebuild::MatchesDefinition(db, *wider));
    Y_DbStatement st = db.Prepare("SELECT T_NAME FROM YDITEST", false);
    ASSERT_EQ(st.Step(), Y_DbStatement::Row);
    EXPECT_EQ(st.ColumnText(0), "kept");
}

}  // namespace
