// dorv plan: the planning grid of the demo's first order, changed row by row, each change saved
// with the order; the order's report shows the grid in its colours.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

constexpr const char* kOrder = "FA000001";

class HostPlan : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempDir();
        ASSERT_EQ(RunProgram({BuiltProgram("dorv"), "--db", s_dir->Database("demo.db"), "demo"}, s_dir->Path()).exitCode, 0);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // dorv plan with the arguments; output and messages in one text.
    static ProgramRun Plan(const std::string& args)
    {
        return RunProgram({"/bin/sh", "-c", BuiltProgram("dorv") + " --db '" + s_dir->Database("demo.db") + "' plan " +
                                                 kOrder + " " + args + " 2>&1 </dev/null"});
    }
    // The values of the "Anzahl" column, row by row (the sum row has none).
    static std::vector<std::string> Counts(const std::string& grid)
    {
        std::istringstream in(grid);
        std::string line;
        std::vector<std::string> counts;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string row, beleg, position, artikel, anzahl;
            if (words >> row >> beleg >> position >> artikel >> anzahl && beleg.rfind("A-2024-", 0) == 0)
                counts.push_back(position + ":" + anzahl);
        }
        return counts;
    }

    static TempDir* s_dir;
};

TempDir* HostPlan::s_dir = nullptr;

TEST_F(HostPlan, ChangesAreSavedWithTheOrderAndTheGridIsMarked)
{
    // The demo split position 1 and moved the part below position 2.
    ProgramRun run = Plan("");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("stored plan"), std::string::npos) << run.output;
    EXPECT_EQ(Counts(run.output), (std::vector<std::string>{"1:1", "2:1", "1:1", "3:1", "4:3"})) << run.output;
    for (const char* mark : {"Rahmen", "Summe", "4 [FA]", "2 [HI]", "2 [TE]", "Markierungen:"})
        EXPECT_NE(run.output.find(mark), std::string::npos) << mark << "\n" << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "no colours into a file";

    // Merging the part gives its piece back to its chain; an unsplit row is no merge.
    run = Plan("merge 3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Counts(run.output), (std::vector<std::string>{"1:2", "2:1", "3:1", "4:3"})) << run.output;
    run = Plan("merge 2");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("error: row 2 is no part of a split position"), std::string::npos) << run.output;

    // A split takes 1 to count - 1 pieces; the new row follows its row and the plan is stored.
    run = Plan("split 1 2");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("a split takes 1 to 1 off it"), std::string::npos) << run.output;
    run = Plan("split 1 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = Plan("move 2 down");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = Plan("");
    EXPECT_EQ(Counts(run.output), (std::vector<std::string>{"1:1", "2:1", "1:1", "3:1", "4:3"})) << run.output;

    // At the edge nothing moves and nothing is stored; rows that are none and bad words are refused.
    run = Plan("move 1 up");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("warning: row 1 is the first row already"), std::string::npos) << run.output;
    EXPECT_EQ(Plan("move 9 up").exitCode, 1);
    EXPECT_EQ(Plan("move 1 sideways").exitCode, 2);
    EXPECT_EQ(Plan("split 1").exitCode, 2);
    EXPECT_EQ(Plan("turn 1").exitCode, 2);
    EXPECT_EQ(RunProgram({"/bin/sh", "-c", BuiltProgram("dorv") + " --db '" + s_dir->Database("demo.db") + "' plan NOPE 2>/dev/null"}).exitCode, 1);

    // The report shows the grid, each overloaded cell in its colour.
    const ProgramRun report = RunProgram({BuiltProgram("dorv"), "--db", s_dir->Database("demo.db"), "report", "order", kOrder,
                                          "--out", s_dir->File("reports")});
    ASSERT_EQ(report.exitCode, 0) << report.output;
    std::ifstream in(s_dir->File("reports") + "/FAuftrag_" + kOrder + ".htm");
    std::stringstream html;
    html << in.rdbuf();
    for (const char* cell : {"Planung</h3>", "background-color:#e65a50", "background-color:#c8c8c8", ">Summe<"})
        EXPECT_NE(html.str().find(cell), std::string::npos) << cell;
}

TEST_F(HostPlan, ColoursOnlyOnAColourTerminal)
{
    // script gives the command a terminal of its own.
    const std::string command = BuiltProgram("dorv") + " --db " + s_dir->Database("demo.db") + " plan " + kOrder;
    const ProgramRun colour = RunProgram({"/usr/bin/env", "TERM=xterm", "script", "-qec", command, "/dev/null"});
    if (colour.exitCode == 127) GTEST_SKIP() << "script is not installed";
    ASSERT_EQ(colour.exitCode, 0) << colour.output;
    EXPECT_NE(colour.output.find("\x1b[48;2;230;90;80m"), std::string::npos) << colour.output;
    const ProgramRun dumb = RunProgram({"/usr/bin/env", "TERM=dumb", "script", "-qec", command, "/dev/null"});
    ASSERT_EQ(dumb.exitCode, 0) << dumb.output;
    EXPECT_EQ(dumb.output.find("\x1b[48"), std::string::npos) << dumb.output;
}

}  // namespace
