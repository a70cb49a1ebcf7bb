// Several workstations and crashes on one database: creations and take-overs killed at random
// moments, and creations running at the same time, each followed by the checks that a damaged
// database would fail.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "YDI32U.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A program run with its output and its messages in a file, so that a killed one leaves nothing
// half-read behind.
class Program {
public:
    Program(std::vector<std::string> args, const std::string& out)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() { Kill(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The exit code, 128 + signal for a killed process.
    int Wait()
    {
        if (m_pid <= 0) return m_code;
        int status = 0;
        if (waitpid(m_pid, &status, 0) == m_pid) m_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        m_pid = -1;
        return m_code;
    }
    // True when the SIGKILL met the process still running.
    bool Kill()
    {
        if (m_pid <= 0) return false;
        kill(m_pid, SIGKILL);
        return Wait() == 128 + SIGKILL;
    }

private:
    pid_t m_pid = -1;
    int m_code = -1;
};

class Reliability : public ::testing::Test {
protected:
    std::string Db() const { return m_dir.Database("dorv.db"); }
    std::string Out(int n = 0) const { return m_dir.File("out" + std::to_string(n) + ".txt"); }
    static std::string Document(int n) { return "K-" + std::to_string(1000 + n); }

    std::vector<std::string> Create(int document) const
    {
        return {BuiltProgram("dorv"), "--db", Db(), "create", "--document", Document(document)};
    }
    std::vector<std::string> TakeOver(int documents, bool once) const
    {
        std::vector<std::string> args{BuiltProgram("takeover_helper"), Db(), std::to_string(documents)};
        if (once) args.push_back("once");
        return args;
    }

    // A database with the documents K-1000... taken over, five free positions each.
    void Prepare(int documents)
    {
        Program init({BuiltProgram("dorv"), "--db", Db(), "init"}, Out());
        ASSERT_EQ(init.Wait(), 0) << ReadText(Out());
        Program takeOver(TakeOver(documents, true), Out());
        ASSERT_EQ(takeOver.Wait(), 0) << ReadText(Out());
    }

    static std::string ReadText(const std::string& path)
    {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }

    // The first column of the first row; -1 when there is none.
    static long long Scalar(Y_DataBase& db, const std::string& sql)
    {
        Y_DbStatement st = db.Prepare(sql, false);
        if (!st.IsValid() || st.Step() != Y_DbStatement::Row || st.ColumnIsNull(0)) return -1;
        return st.ColumnInt64(0);
    }

    // What a crash must never leave behind, read by a connection of its own that writes nothing.
    void ExpectConsistent(const std::string& when)
    {
        SCOPED_TRACE(when);
        Y_DataBaseSettings reading;
        reading.readOnly = true;
        Y_DataBase db;
        ASSERT_TRUE(db.Open(Db(), reading));
        if (!db.IsServer()) {   // the file's own structure; a server looks after its storage itself
            Y_DbStatement st = db.Prepare("PRAGMA integrity_check", false);
            ASSERT_TRUE(st.IsValid() && st.Step() == Y_DbStatement::Row);
            EXPECT_EQ(st.ColumnText(0), "ok");
        }
        EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM FERTIGUNGSAUFTRAG a WHERE NOT EXISTS "
                             "(SELECT 1 FROM FERTIGUNGSPOSITION p WHERE p.FAP_FAUFTRAG_ID = a.FAX_ID)"),
                  0)
            << "orders without positions";
        EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM FERTIGUNGSPOSITION p WHERE p.FAP_FAUFTRAG_ID IS NOT NULL AND "
                             "NOT EXISTS (SELECT 1 FROM FERTIGUNGSAUFTRAG a WHERE a.FAX_ID = p.FAP_FAUFTRAG_ID "
                             "AND a.FAX_AUFTRAGNR = p.FAP_FAUFTRAGNR)"),
                  0)
            << "positions pointing at a missing order";
        EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM FERTIGUNGSPOSITION p WHERE NOT EXISTS "
                             "(SELECT 1 FROM FERTIGUNGSBELEG b WHERE b.FAB_ID_BELEG = p.FAP_ID_BELEG)"),
                  0)
            << "positions without their production document";
        // Every document has five positions, and orders are made of whole documents: an order with
        // fewer, more or another document's positions holds a position that another order claims
        // or lost one.
        EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM FERTIGUNGSAUFTRAG a WHERE (SELECT COUNT(*) FROM FERTIGUNGSPOSITION p "
                             "WHERE p.FAP_FAUFTRAG_ID = a.FAX_ID) <> 5 OR (SELECT COUNT(DISTINCT p.FAP_ID_BELEG) FROM "
                             "FERTIGUNGSPOSITION p WHERE p.FAP_FAUFTRAG_ID = a.FAX_ID) <> 1"),
                  0)
            << "orders not of one whole document";
        EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM (SELECT FAX_AUFTRAGNR FROM FERTIGUNGSAUFTRAG "
                             "GROUP BY FAX_AUFTRAGNR HAVING COUNT(*) > 1) twice"),
                  0)
            << "numbers given twice";
        const long long highest = Scalar(db, "SELECT MAX(CAST(SUBSTR(FAX_AUFTRAGNR, 3) AS INTEGER)) FROM "
                                             "FERTIGUNGSAUFTRAG WHERE FAX_AUFTRAGNR LIKE 'FA%'");
        if (highest >= 0) {   // the ranges are made with the first number
            EXPECT_GT(Scalar(db, "SELECT NK_ZAEHLER FROM YCS_NUMMERNKREIS WHERE NK_KEY = 'FAUFTRAG_AV'"), highest)
                << "the range's counter behind its highest number";
        }
    }

    // The order number a creation printed: the line of its own (a replaced number is told in a
    // warning).
    static std::string OrderNumber(const std::string& output)
    {
        std::istringstream lines(output);
        std::string line, number;
        while (std::getline(lines, line))
            if (line.rfind("FA", 0) == 0 && line.size() == 8) number = line;
        return number;
    }

    // A refused creation says why: the positions went into another order, or another workstation
    // holds them.
    static bool TellsWhyRefused(const std::string& output)
    {
        if (output.find("error:") == std::string::npos) return false;
        for (const char* why : {"is already in production order", "has no free positions", "is being edited by"})
            if (output.find(why) != std::string::npos) return true;
        return false;
    }

    // Counts with a text parameter, read by a connection of its own.
    long long Count(const std::string& sql, const std::string& value)
    {
        Y_DataBaseSettings reading;
        reading.readOnly = true;
        Y_DataBase db;
        if (!db.Open(Db(), reading)) return -1;
        Y_DbStatement st = db.Prepare(sql, false);
        if (!st.IsValid()) return -1;
        st.BindText(0, value);
        return st.Step() == Y_DbStatement::Row ? st.ColumnInt64(0) : -1;
    }
    long long PositionsInOrder(const std::string& number)
    {
        return Count("SELECT COUNT(*) FROM FERTIGUNGSPOSITION WHERE FAP_FAUFTRAGNR = ?", number);
    }
    long long FreePositions(int document)
    {
        return Count("SELECT COUNT(*) FROM FERTIGUNGSPOSITION WHERE FAP_BELEGNR = ? AND FAP_FAUFTRAG_ID IS NULL",
                     Document(document));
    }
    long long LockRows() { return Count("SELECT COUNT(*) FROM YDI_LOCKS WHERE RESOURCE = ?", "FERTIGUNGSPOSITION"); }

    // The ids of the document's positions, separated by commas.
    std::string PositionIds(int document)
    {
        Y_DataBaseSettings reading;
        reading.readOnly = true;
        Y_DataBase db;
        if (!db.Open(Db(), reading)) return {};
        Y_DbStatement st = db.Prepare("SELECT FAP_ID FROM FERTIGUNGSPOSITION WHERE FAP_BELEGNR = ? ORDER BY FAP_ID", false);
        if (!st.IsValid()) return {};
        st.BindText(0, Document(document));
        std::string ids;
        while (st.Step() == Y_DbStatement::Row) ids += (ids.empty() ? "" : ",") + std::to_string(st.ColumnInt64(0));
        return ids;
    }

    long long Orders()
    {
        Y_DataBaseSettings reading;
        reading.readOnly = true;
        Y_DataBase db;
        return db.Open(Db(), reading) ? Scalar(db, "SELECT COUNT(*) FROM FERTIGUNGSAUFTRAG") : -1;
    }

    // Runs the program and kills it at a random moment of a run that lasts about typicalMs; true when
    // the SIGKILL met it running.
    bool KillAtRandom(std::vector<std::string> args, int typicalMs)
    {
        std::uniform_int_distribution<int> moment(0, typicalMs + typicalMs / 5);
        Program run(std::move(args), Out());
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(m_random)));
        return run.Kill();
    }

    static int Millis(Clock::time_point since)
    {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
    }

    TempDir m_dir;
    std::mt19937 m_random{std::random_device{}()};
};

constexpr int Kills = 50;

TEST_F(Reliability, CreationsKilledAtRandomMomentsLeaveAConsistentDatabase)
{
    // Each kill may leave its document free (killed before the commit) or used: two documents for
    // each kill and some for the runs the kill came too late for.
    constexpr int documents = 5 * Kills;
    ASSERT_NO_FATAL_FAILURE(Prepare(documents));
    int document = 0;
    auto begin = Clock::now();
    Program first(Create(document++), Out());
    ASSERT_EQ(first.Wait(), 0) << ReadText(Out());
    // How long a run takes, from the last complete one: the first run of all is the slowest (cold
    // caches), and kills timed by it alone would often come after the end.
    int typical = std::max(Millis(begin), 5);
    int kills = 0;
    for (int attempt = 0; kills < Kills && attempt < 8 * Kills && document < documents - 1; ++attempt) {
        const long long before = Orders();
        const int killed = document++;
        if (!KillAtRandom(Create(killed), typical)) continue;
        ++kills;
        const std::string round = "kill " + std::to_string(kills) + " of " + Document(killed);
        ExpectConsistent(round);
        const long long after = Orders();
        EXPECT_TRUE(after == before || after == before + 1) << round;
        // The next run succeeds, on the killed document when the kill left it free.
        begin = Clock::now();
        Program next(Create(after == before ? killed : document++), Out(1));
        EXPECT_EQ(next.Wait(), 0) << round << ": " << ReadText(Out(1));
        typical = std::max(Millis(begin), 5);
        if (HasFailure()) break;
    }
    EXPECT_EQ(kills, Kills);
    ExpectConsistent("at the end");
}

TEST_F(Reliability, TakeOversKilledAtRandomMomentsLeaveAConsistentDatabase)
{
    constexpr int documents = 4;
    ASSERT_NO_FATAL_FAILURE(Prepare(documents));
    const auto begin = Clock::now();
    Program once(TakeOver(documents, true), Out());
    ASSERT_EQ(once.Wait(), 0) << ReadText(Out());
    const int typical = std::max(Millis(begin), 5);
    int kills = 0;
    for (int attempt = 0; kills < Kills && attempt < 4 * Kills; ++attempt) {
        if (!KillAtRandom(TakeOver(documents, false), typical)) continue;
        ++kills;
        const std::string round = "kill " + std::to_string(kills);
        ExpectConsistent(round);
        Program next(TakeOver(documents, true), Out(1));
        EXPECT_EQ(next.Wait(), 0) << round << ": " << ReadText(Out(1));
        if (HasFailure()) break;
    }
    EXPECT_EQ(kills, Kills);
    // Orders made after the take-overs still find their documents whole.
    Program create(Create(0), Out());
    EXPECT_EQ(create.Wait(), 0) << ReadText(Out());
    ExpectConsistent("after an order of a taken-over document");
}

// Two and four workstations pressing the button at the same moment, each on a document of its own:
// none is refused (a number another took meanwhile is replaced by the next free one), and no number
// is given twice.
TEST_F(Reliability, CreationsAtTheSameTimeFromDifferentDocumentsAllSucceed)
{
    constexpr int rounds = 5;
    ASSERT_NO_FATAL_FAILURE(Prepare(rounds * (2 + 4)));
    int document = 0;
    std::set<std::string> numbers;
    for (const int together : {2, 4}) {
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::unique_ptr<Program>> runs;
            for (int k = 0; k < together; ++k) runs.push_back(std::make_unique<Program>(Create(document++), Out(k)));
            for (int k = 0; k < together; ++k) {
                const int code = runs[static_cast<std::size_t>(k)]->Wait();
                const std::string output = ReadText(Out(k));
                EXPECT_EQ(code, 0) << together << " together: " << output;
                const std::string number = OrderNumber(output);
                EXPECT_TRUE(numbers.insert(number).second) << "'" << number << "' given twice: " << output;
            }
        }
    }
    EXPECT_EQ(Orders(), static_cast<long long>(numbers.size()));
    ExpectConsistent("after the creations");
}

// Two and four workstations on the same document: one gets its positions, the others are told why
// (the positions went into that order, or were locked by it) and store nothing.
TEST_F(Reliability, CreationsAtTheSameTimeFromOneDocumentMakeOneOrder)
{
    constexpr int rounds = 3;
    ASSERT_NO_FATAL_FAILURE(Prepare(2 * rounds));
    int document = 0;
    for (const int together : {2, 4}) {
        for (int round = 0; round < rounds; ++round, ++document) {
            SCOPED_TRACE(std::to_string(together) + " on " + Document(document));
            std::vector<std::unique_ptr<Program>> runs;
            for (int k = 0; k < together; ++k) runs.push_back(std::make_unique<Program>(Create(document), Out(k)));
            std::string made;
            for (int k = 0; k < together; ++k) {
                const int code = runs[static_cast<std::size_t>(k)]->Wait();
                const std::string output = ReadText(Out(k));
                if (code == 0) {
                    EXPECT_TRUE(made.empty()) << "a second order: " << output;
                    made = OrderNumber(output);
                } else {
                    EXPECT_EQ(code, 1) << output;
                    EXPECT_TRUE(TellsWhyRefused(output)) << output;
                }
            }
            ASSERT_FALSE(made.empty());
            EXPECT_EQ(PositionsInOrder(made), 5);
            EXPECT_EQ(Orders(), document + 1);
        }
    }
    ExpectConsistent("after the creations");
}

// A workstation that dies (SIGKILL) while it holds a document's position locks: while it runs a
// creation is refused and names it; once it is gone the next creation takes its locks over, and of
// several at once one makes the order and the others find nothing left.
TEST_F(Reliability, LocksOfAKilledWorkstationAreTakenOverByTheNextCreation)
{
    ASSERT_NO_FATAL_FAILURE(Prepare(2));
    for (const int next : {1, 4}) {
        const int document = next == 1 ? 0 : 1;
        SCOPED_TRACE(std::to_string(next) + " after the kill on " + Document(document));
        const std::string positions = PositionIds(document);
        ASSERT_FALSE(positions.empty());
        ChildProcess holder({BuiltProgram("ydi_helper"), "hold", Db(), "object", positions, "FERTIGUNGSPOSITION"});
        ASSERT_EQ(holder.ReadLine(), "HELD");

        Program refused(Create(document), Out());
        EXPECT_EQ(refused.Wait(), 1) << ReadText(Out());
        EXPECT_NE(ReadText(Out()).find("being edited by helper@"), std::string::npos) << ReadText(Out());
        EXPECT_EQ(FreePositions(document), 5) << "the refused creation stored something";

        holder.Kill();
        std::vector<std::unique_ptr<Program>> runs;
        for (int k = 0; k < next; ++k) runs.push_back(std::make_unique<Program>(Create(document), Out(k)));
        int made = 0;
        for (int k = 0; k < next; ++k) {
            const int code = runs[static_cast<std::size_t>(k)]->Wait();
            const std::string output = ReadText(Out(k));
            if (code == 0) {
                ++made;
                EXPECT_EQ(PositionsInOrder(OrderNumber(output)), 5) << output;
            } else {
                EXPECT_EQ(code, 1) << output;
                EXPECT_TRUE(TellsWhyRefused(output)) << output;
                EXPECT_EQ(output.find("being edited by helper@"), std::string::npos) << "the dead holder: " << output;
            }
        }
        EXPECT_EQ(made, 1);
        EXPECT_EQ(LockRows(), 0) << "lock rows left behind";
    }
    ExpectConsistent("after the take-overs");
}

// A workstation killed in the middle of a write, holding the database's write lock: a creation
// started meanwhile waits for it, stores nothing before the kill and goes on after it.
TEST_F(Reliability, ACreationWaitingForAKilledWriterGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(Prepare(1));
    ChildProcess writer({BuiltProgram("ydi_helper"), "write", Db()});
    ASSERT_EQ(writer.ReadLine(), "WRITING");
    Program create(Create(0), Out());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Orders(), 0) << "stored while another workstation was writing";
    writer.Kill();
    EXPECT_EQ(create.Wait(), 0) << ReadText(Out());
    EXPECT_EQ(PositionsInOrder(OrderNumber(ReadText(Out()))), 5) << ReadText(Out());
    ExpectConsistent("after the creation");
}

}  // namespace
