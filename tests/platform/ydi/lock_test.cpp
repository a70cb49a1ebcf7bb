// Locks and ids between two real processes on one database file.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>

#include "YDI32U.h"
#include "support/TestSupport.h"

extern char** environ;

namespace {

// A helper process with its standard output on a pipe.
class Helper {
public:
    explicit Helper(std::vector<std::string> args)
    {
        args.insert(args.begin(), BuiltProgram("ydi_helper"));
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        m_out = fdopen(fds[0], "r");
    }
    ~Helper()
    {
        Kill();
        if (m_out) fclose(m_out);
    }
    pid_t Pid() const { return m_pid; }
    std::string ReadLine()
    {
        char buf[256];
        return (m_out && fgets(buf, sizeof buf, m_out)) ? std::string(buf) : std::string();
    }
    std::string ReadAll()
    {
        std::string s;
        char buf[4096];
        std::size_t n;
        while (m_out && (n = fread(buf, 1, sizeof buf, m_out)) > 0) s.append(buf, n);
        return s;
    }
    int Wait()
    {
        int status = 0;
        if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid) m_pid = -1;
        return status;
    }
    void Kill()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        Wait();
    }

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
};

class LockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousSink = YGetActiveErrorHandler()->SetSink(&m_errors);
        m_path = m_dir.Database("locks.db");
        ASSERT_TRUE(m_db.Open(m_path));
        Y_CurrentUser::Set({"planer", "PL", Y_ID(7)});
    }
    void TearDown() override
    {
        Y_CurrentUser::Set({});
        YGetActiveErrorHandler()->SetSink(m_previousSink);
    }

    TempDir m_dir;
    std::string m_path;
    Y_RecordingErrorHandler m_errors;
    IErrorHandler* m_previousSink = nullptr;
    Y_DataBase m_db;
};

TEST_F(LockTest, AHeldLockIsRefusedWithItsOwnerAndTakenOverWhenTheHolderIsKilled)
{
    struct Case {
        const char* kind;
        const char* name;
        std::function<std::unique_ptr<Y_Lock>()> mine;
    };
    const std::vector<Case> cases = {
        {"named", "aSaveFAuftrag", [] { return YGetLockFactory()->CreateLock(Y_LStringW("ASAVEFAUFTRAG"), true); }},
        {"object", "4711", [] { return YGetLockFactory()->CreateLock(Y_ID(4711), "ydiTest", true); }},
        // A whole-table lock stands against every object lock of that table.
        {"table", "YDITEST", [] { return YGetLockFactory()->CreateLock(Y_ID(1), "YDITEST", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Helper holder({"hold", m_path, c.kind, c.name});
        ASSERT_EQ(holder.ReadLine(), "HELD\n");

        Y_LockList list;
        list.AddTail(YGetLockFactory()->CreateLock(Y_LStringW("free one"), true));
        list.AddTail(c.mine());
        EXPECT_FALSE(YGetLockCtrl()->ApplyLockList(list));
        const std::string owner = "helper@";
        const std::string pid = ":" + std::to_string(holder.Pid());
        Y_Error e = YGetLockCtrl()->GetLastError();
        ASSERT_TRUE(e.ContainsKey("YDI_ERR_LOCKED"));
        const std::string told = e.GetAt(0)->params.at(1).str();
        EXPECT_EQ(told.rfind(owner, 0), 0u) << told;
        EXPECT_NE(told.find(pid), std::string::npos) << told;
        EXPECT_EQ(YGetLockCtrl()->GetLockOwner(*list.GetAt(1)).str(), told);
        // All or nothing: the free lock of the refused list was not taken either.
        EXPECT_TRUE(YGetLockCtrl()->GetLockOwner(*list.GetAt(0)).IsEmpty());
        // Releasing touches only our own rows: the holder keeps its lock.
        EXPECT_TRUE(YGetLockCtrl()->ReleaseLockList(list));
        EXPECT_FALSE(YGetLockCtrl()->ApplyLockList(list));

        holder.Kill();
        EXPECT_TRUE(YGetLockCtrl()->ApplyLockList(list));
        EXPECT_EQ(YGetLockCtrl()->GetLockOwner(*list.GetAt(1)), Y_LockCtrl::GetOwnText());
        EXPECT_TRUE(YGetLockCtrl()->ReleaseLockList(list));
        EXPECT_TRUE(YGetLockCtrl()->GetLockOwner(*list.GetAt(1)).IsEmpty());
    }
}

// Locks die with their holders, so taking, checking and releasing them never waits for the disk;
// the data committed after them is flushed, with them, in one go.
TEST_F(LockTest, LocksCostNoDiskFlushAndADataCommitOne)
{
    DORV_SKIP_ON_SERVER("counts the flushes of the database file");
    ASSERT_TRUE(m_db.Execute("CREATE TABLE T (X INTEGER)"));
    Y_LockList list;
    list.AddTail(YGetLockFactory()->CreateLock(Y_ID(4711), "YDITEST", true));
    list.AddTail(YGetLockFactory()->CreateLock(Y_LStringW("aSaveFAuftrag"), true));
    const std::uint64_t before = Y_DataBase::GetDiskFlushCount();
    ASSERT_TRUE(YGetLockCtrl()->ApplyLockList(list));
    EXPECT_FALSE(YGetLockCtrl()->GetLockOwner(*list.GetAt(0)).IsEmpty());
    ASSERT_TRUE(YGetLockCtrl()->LockTable("OTHERTABLE", "KEY"));
    ASSERT_TRUE(YGetLockCtrl()->UnLockTable("OTHERTABLE", "KEY"));
    ASSERT_TRUE(YGetLockCtrl()->ReleaseLockList(list));
    EXPECT_EQ(Y_DataBase::GetDiskFlushCount(), before);

    ASSERT_TRUE(m_db.BeginTransaction() && m_db.Execute("INSERT INTO T VALUES (1)") && m_db.CommitTransaction());
    EXPECT_EQ(Y_DataBase::GetDiskFlushCount(), before + 1);
    // The rows were committed all the same: another connection sees the lock of a live holder.
    ASSERT_TRUE(YGetLockCtrl()->ApplyLockList(list));
    Helper other({"hold", m_path, "object", "4711"});
    EXPECT_EQ(other.ReadLine(), "REFUSED\n");
    EXPECT_TRUE(YGetLockCtrl()->ReleaseLockList(list));
}

// Inside a transaction a lock is checked against the other processes at once and costs no write of
// its own: what is released before the end was never seen by anyone, what is still held at the end
// (committed or rolled back) stands from then on, and holds taken before and inside add up.
TEST_F(LockTest, LocksTakenInsideATransactionAreCheckedAtOnceAndHeldFromItsEnd)
{
    auto lock = [](const char* name) {
        Y_LockList list;
        list.AddTail(YGetLockFactory()->CreateLock(Y_LStringW(name), true));
        return list;
    };
    auto otherGets = [&](const char* name) {
        Helper other({"hold", m_path, "named", name});
        return other.ReadLine() == "HELD\n";
    };
    auto rows = [&] {   // our own (the helpers' stay behind when they are killed)
        Y_DbStatement st = m_db.Prepare("SELECT COUNT(*) FROM YDI_LOCKS WHERE PID = ?");
        st.BindInt64(0, getpid());
        return st.Step() == Y_DbStatement::Row ? st.ColumnInt64(0) : -1;
    };
    {
        Helper holder({"hold", m_path, "named", "theirs"});
        ASSERT_EQ(holder.ReadLine(), "HELD\n");
        ASSERT_TRUE(m_db.BeginTransaction());
        EXPECT_FALSE(YGetLockCtrl()->ApplyLockList(lock("theirs")));
        EXPECT_TRUE(YGetLockCtrl()->GetLastError().ContainsKey("YDI_ERR_LOCKED"));
        ASSERT_TRUE(m_db.RollbackTransaction());
    }

    ASSERT_TRUE(YGetLockCtrl()->ApplyLockList(lock("twice")));
    ASSERT_TRUE(m_db.BeginTransaction());
    const long long before = rows();
    ASSERT_TRUE(YGetLockCtrl()->ApplyLockList(lock("passing")));
    ASSERT_TRUE(YGetLockCtrl()->ApplyLockList(lock("kept")));
    ASSERT_TRUE(YGetLockCtrl()->ApplyLockList(lock("twice")));
    EXPECT_EQ(YGetLockCtrl()->GetLockOwner(*lock("kept").GetHead()), Y_LockCtrl::GetOwnText());
    ASSERT_TRUE(YGetLockCtrl()->ReleaseLockList(lock("passing")));
    ASSERT_TRUE(YGetLockCtrl()->ReleaseLockList(lock("twice")));
    EXPECT_EQ(rows(), before);
    ASSERT_TRUE(m_db.CommitTransaction());
    EXPECT_TRUE(otherGets("passing"));
    EXPECT_FALSE(otherGets("kept"));
    EXPECT_FALSE(otherGets("twice"));
    ASSERT_TRUE(YGetLockCtrl()->ReleaseLockList(lock("twice")));
    EXPECT_TRUE(otherGets("twice"));

    // A roll-back keeps the locks taken in the transaction, as it keeps the ids drawn in it.
    ASSERT_TRUE(m_db.BeginTransaction());
    ASSERT_TRUE(YGetLockCtrl()->ApplyLockList(lock("rolled back")));
    ASSERT_TRUE(m_db.RollbackTransaction());
    EXPECT_FALSE(otherGets("rolled back"));
    ASSERT_TRUE(YGetLockCtrl()->ReleaseLockList(lock("rolled back")));
    ASSERT_TRUE(YGetLockCtrl()->ReleaseLockList(lock("kept")));
    EXPECT_EQ(rows(), 0);
}

// A lock list read ahead inside a transaction is checked as without: a lock another process holds
// is refused, a free one granted, alone or among others. On a server the check then costs no round
// trip of its own (a refusal asks the server whether the holder is alive).
TEST_F(LockTest, ALockListReadAheadIsCheckedAsWithout)
{
    const auto locks = [](std::initializer_list<const char*> names) {
        Y_LockList list;
        for (const char* name : names) list.AddTail(YGetLockFactory()->CreateLock(Y_LStringW(name), true));
        return list;
    };
    Helper holder({"hold", m_path, "named", "theirs"});
    ASSERT_EQ(holder.ReadLine(), "HELD\n");
    struct Case {
        std::initializer_list<const char*> names;
        bool granted;
    };
    for (const Case& c : {Case{{"one"}, true}, Case{{"theirs"}, false}, Case{{"two", "three"}, true},
                          Case{{"four", "theirs"}, false}}) {
        Y_DbStatement carrier = m_db.Prepare("SELECT COUNT(*) FROM YDI_LOCKS");
        ASSERT_TRUE(m_db.BeginTransaction());
        YGetLockCtrl()->ReadLockListAhead(locks(c.names));
        const std::uint64_t before = Y_DataBase::GetServerRoundTripCount();
        ASSERT_EQ(carrier.Step(), Y_DbStatement::Row);
        const std::uint64_t carried = Y_DataBase::GetServerRoundTripCount();
        EXPECT_EQ(YGetLockCtrl()->ApplyLockList(locks(c.names)), c.granted) << *c.names.begin();
        if (TestOnServer() && c.granted) {
            EXPECT_EQ(carried - before, 1u);
            EXPECT_EQ(Y_DataBase::GetServerRoundTripCount(), carried);
        }
        carrier = Y_DbStatement();
        ASSERT_TRUE(m_db.RollbackTransaction());
        if (c.granted) {
            ASSERT_TRUE(YGetLockCtrl()->ReleaseLockList(locks(c.names)));
        }
    }
}

TEST_F(LockTest, OurLocksStandAgainstTheOtherProcessUntilReleased)
{
    ASSERT_TRUE(YGetLockCtrl()->LockTable("YDITEST", "KEY"));
    // Taking it twice in one process counts; it takes two releases to free it.
    ASSERT_TRUE(YGetLockCtrl()->LockTable("YDITEST", "KEY"));
    {
        Helper other({"hold", m_path, "object", "99"});
        EXPECT_EQ(other.ReadLine(), "REFUSED\n");
    }
    EXPECT_TRUE(YGetLockCtrl()->UnLockTable("YDITEST", "KEY"));
    {
        Helper other({"hold", m_path, "table", "YDITEST"});
        EXPECT_EQ(other.ReadLine(), "REFUSED\n");
    }
    EXPECT_TRUE(YGetLockCtrl()->UnLockTable("YDITEST", "KEY"));
    Helper other({"hold", m_path, "object", "99"});
    EXPECT_EQ(other.ReadLine(), "HELD\n");
}

TEST_F(LockTest, IdsDrawnAtTheSameTimeByTwoProcessesNeverCollide)
{
    constexpr int count = 3000;
    Helper a({"ids", m_path, std::to_string(count), "7"});
    Helper b({"ids", m_path, std::to_string(count), "13"});
    std::set<std::int64_t> seen;
    std::size_t total = 0;
    for (int i = 0; i < count; ++i) {
        seen.insert(Y_YidFactory::GetNewYid().GetValue());
        ++total;
    }
    for (Helper* h : {&a, &b}) {
        std::istringstream in(h->ReadAll());
        EXPECT_EQ(h->Wait(), 0);
        std::int64_t id;
        int lines = 0;
        while (in >> id) {
            EXPECT_GT(id, 0);
            seen.insert(id);
            ++total;
            ++lines;
        }
        EXPECT_EQ(lines, count);
    }
    EXPECT_EQ(seen.size(), total);
}

}  // namespace
