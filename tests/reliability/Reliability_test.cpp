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
        if (!TestOnServer()) {   // the file of the database; a server's files are no client's to break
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
        EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM (SELECT FAX_AUFTRAGNR FROM FERTIGUNGSAUFTRAG "
                             "GROUP BY FAX_AUFTRAGNR HAVING COUNT(*) > 1) AS n"),
                  0)
            << "numbers given twice";
        const long long highest = Scalar(db, "SELECT MAX(CAST(SUBSTR(FAX_AUFTRAGNR, 3) AS INTEGER)) FROM "
                                             "FERTIGUNGSAUFTRAG WHERE FAX_AUFTRAGNR LIKE 'FA%'");
        if (highest >= 0) {   // the ranges are made with the first number
            EXPECT_GT(Scalar(db, "SELECT NK_ZAEHLER FROM YCS_NUMMERNKREIS WHERE NK_KEY = 'FAUFTRAG_AV'"), highest)
                << "the range's counter behind its highest number";
        }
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
                // The number is the line of its own; a replaced number is told in a warning.
                std::istringstream lines(output);
                std::string line, number;
                while (std::getline(lines, line))
                    if (line.rfind("FA", 0) == 0 && line.size() == 8) number = line;
                EXPECT_TRUE(numbers.insert(number).second) << "'" << number << "' given twice: " << output;
            }
        }
    }
    EXPECT_EQ(Orders(), static_cast<long long>(numbers.size()));
    ExpectConsistent("after the creations");
}

// Four workstations on the same document: one gets its positions, the others are told so and store
// nothing.
TEST_F(Reliability, CreationsAtTheSameTimeFromOneDocumentMakeOneOrder)
{
    constexpr int rounds = 3;
    ASSERT_NO_FATAL_FAILURE(Prepare(rounds));
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(Document(round));
        std::vector<std::unique_ptr<Program>> runs;
        for (int k = 0; k < 4; ++k) runs.push_back(std::make_unique<Program>(Create(round), Out(k)));
        int made = 0;
        for (int k = 0; k < 4; ++k) {
            const int code = runs[static_cast<std::size_t>(k)]->Wait();
            const std::string output = ReadText(Out(k));
            if (code == 0) {
                ++made;
            } else {
                EXPECT_EQ(code, 1) << output;
                EXPECT_NE(output.find("error:"), std::string::npos) << output;
            }
        }
        EXPECT_EQ(made, 1);
        EXPECT_EQ(Orders(), round + 1);
    }
    ExpectConsistent("after the creations");
}

}  // namespace
