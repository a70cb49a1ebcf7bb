// The dorv host on a database server it cannot reach: every command fails with one message and
// never shows a password, wherever the password came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/HostRun.h"
#include "support/TestSupport.h"

namespace {

constexpr const char* kSecret = "s3cret";

int ErrorLines(const std::string& err)
{
    int lines = 0;
    for (std::size_t at = 0; (at = err.find("error:", at)) != std::string::npos; ++at) ++lines;
    return lines;
}

TEST(HostServerConnection, UnreachableServerFailsCleanlyAndHidesThePassword)
{
    struct Case {
        const char* db;
        const char* env;   // prepended to the command
    };
    // Socket folders that do not exist: nothing answers, and no server of anyone is asked.
    const Case connections[] = {
        {"postgresql://u:s3cret@/db?host=/nonexistent", ""},
        {"postgres://u@/db?host=/nonexistent&password=s3cret", ""},
        {"host=/nonexistent password=s3cret dbname=x", ""},
        {"host=/nonexistent password='s3cret' dbname=x user=u", ""},
        {"host=/nonexistent dbname=x user=u", "PGPASSWORD=s3cret "},
        {"postgresql:///x?host=/nonexistent", "PGPASSWORD=s3cret "},
        // Texts libpq cannot read: its message quotes them, or the bad token of the password.
        {"postgresql://u:s3cret@[::1/db", ""},
        {"postgresql://u:s3cret%zz@/db?host=/nonexistent", ""},
    };
    const char* commands[] = {"info", "init", "demo", "documents", "orders", "create --document A-1", "upgrade --check",
                              "ranges", "outbox", "report order FA-1"};
    TempDir dir;
    for (const Case& c : connections)
        for (const char* command : commands) {
            SCOPED_TRACE(std::string(c.env) + c.db + " " + command);
            const DorvRun run = RunInShell(dir, "cd '" + dir.Path().string() + "' && " + c.env + BuiltProgram("dorv") +
                                                    " --db \"" + c.db + "\" " + command);
            EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
            EXPECT_EQ(ErrorLines(run.err), 1) << run.err;
            EXPECT_EQ((run.out + run.err).find(kSecret), std::string::npos) << run.out << run.err;
        }
    // A connection is never taken for a file: nothing was created in the working folder.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) left.push_back(entry.path().filename().string());
    std::erase_if(left, [](const std::string& name) { return name == "out.txt" || name == "err.txt"; });
    EXPECT_TRUE(left.empty()) << left.front();
}

// On a server that answers: what the host shows of the connection masks the password it was given.
TEST(HostServerConnection, AWorkingConnectionIsShownWithoutItsPassword)
{
    if (!TestOnServer()) GTEST_SKIP() << "needs a database server";
    TempDir dir;
    const std::string db = dir.Database("dorv") + " password=" + kSecret;
    for (const char* command : {"init", "info", "upgrade --check"}) {
        SCOPED_TRACE(command);
        const DorvRun run = RunDorv(dir, db, command);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("password=***"), std::string::npos) << run.out;
        EXPECT_EQ((run.out + run.err).find(kSecret), std::string::npos) << run.out << run.err;
    }
}

}  // namespace
