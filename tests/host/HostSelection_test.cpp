// The document window and the position chooser driven from the command line, on the demo's
// database.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "YAF32U.h"
#include "support/HostRun.h"
#include "support/TestSupport.h"

namespace {

// Drives the document and position commands of dorv and compares the first column of their
// listings with the expected ids. SetUp builds a demo database per test and deletes one order,
// which leaves BA-2024-0007 available beside six documents in production. State passes from one
// command to the next through that database, so the steps inside a test depend on their order.
// Exit code 0 stands for success, 1 for a request that can't be carried out and 2 for a wrong
// command line.
class HostSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        const DorvRun demo = Dorv("demo");
        ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
        // The order the demo read from the external production file holds the works order's
        // positions; deleting it gives the document window a document with free positions again.
        const DorvRun freed = Dorv("--yes order FA000100 delete");
        ASSERT_EQ(freed.exitCode, 0) << freed.out << freed.err;
    }

    DorvRun Dorv(const std::string& args) const { return RunDorv(m_dir, m_dir.Database("demo.db"), args); }

    TempDir m_dir;
};

TEST_F(HostSelection, FiltersSortAndTheTreeAgree)
{
    const DorvRun tree = Dorv("documents tree");
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    EXPECT_NE(tree.out.find("(6)"), std::string::npos) << tree.out;   // six in production
    const DorvRun busy = Dorv("documents --status in-production");
    ASSERT_EQ(busy.exitCode, 0) << busy.err;
    // Comparing whole vectors checks the sequence as well as the content: without --sort the
    // numbers come in ascending order.
    EXPECT_EQ(FirstColumn(busy.out), (std::vector<std::string>{"A-2024-1001", "A-2024-1002", "A-2024-1003", "A-2024-1004",
                                                                "A-2024-1005", "A-2024-1006"}));
    EXPECT_EQ(FirstColumn(Dorv("documents tree available").out), (std::vector<std::string>{"BA-2024-0007"}));
    // A minus before the key sorts descending, so BA-2024-0007 comes before the A numbers.
    EXPECT_EQ(FirstColumn(Dorv("documents --sort -number").out),
              (std::vector<std::string>{"BA-2024-0007", "A-2024-1006", "A-2024-1005", "A-2024-1004", "A-2024-1003",
                                        "A-2024-1002", "A-2024-1001"}));
    // All six orders are in production, so the status key ties and the descending start decides.
    // --kind order leaves BA-2024-0007 out.
    EXPECT_EQ(FirstColumn(Dorv("documents --kind order --sort status,-start").out),
              (std::vector<std::string>{"A-2024-1006", "A-2024-1005", "A-2024-1004", "A-2024-1003", "A-2024-1002",
                                        "A-2024-1001"}));
    // The double quotes keep the shell from expanding the stars and pass the single quotes on, so
    // the search value itself contains quotes.
    EXPECT_EQ(FirstColumn(Dorv("documents --search \"*'Nord'*\"").out), (std::vector<std::string>{"A-2024-1003"}));
    EXPECT_EQ(FirstColumn(Dorv("documents --from 2025-03-01 --to 2025-03-31").out),
              (std::vector<std::string>{"A-2024-1002"}));

    struct Usage {
        const char* args;
    };
    // The last entry combines two options that work separately further down but are refused
    // together.
    for (const Usage& u : {Usage{"documents --status nonsense"}, Usage{"documents --sort colour"},
                           Usage{"documents --from yesterday"}, Usage{"documents A-2024-1001 date soon 2025-01-01"},
                           Usage{"documents A-2024-1001 paint"}, Usage{"documents close"}, Usage{"positions --sort x"},
                           Usage{"positions --pattern a --save-pattern b"}}) {
        const DorvRun r = Dorv(u.args);
        EXPECT_EQ(r.exitCode, 2) << u.args << r.err;
        // rfind with start 0 can match at the very beginning only, so the message has to open with
        // the prefix.
        EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << u.args << r.err;
    }
}

TEST_F(HostSelection, CloseReactivateDeleteWithTheQuestionsAnswered)
{
    // --no keeps the document open.
    const DorvRun no = Dorv("--no documents close BA-2024-0007");
    // Declining the question counts as a normal end, not as a failure.
    EXPECT_EQ(no.exitCode, 0) << no.err;
    EXPECT_EQ(FirstColumn(Dorv("documents tree available").out), (std::vector<std::string>{"BA-2024-0007"}));
    const DorvRun yes = Dorv("--yes documents close BA-2024-0007");
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    // Closing moves the document from the available branch of the tree to the finished one;
    // reactivating brings it back.
    EXPECT_EQ(FirstColumn(Dorv("documents tree finished").out), (std::vector<std::string>{"BA-2024-0007"}));
    const DorvRun again = Dorv("documents reactivate BA-2024-0007");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(FirstColumn(Dorv("documents tree available").out), (std::vector<std::string>{"BA-2024-0007"}));

    // A document with pieces in production is not deleted; the command fails and says why.
    const DorvRun busy = Dorv("--yes documents delete A-2024-1001");
    // Answering yes doesn't override the refusal, and the count of six below shows that nothing
    // was removed.
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_NE(busy.err.find("error: "), std::string::npos) << busy.err;
    EXPECT_EQ(FirstColumn(Dorv("documents --status in-production").out).size(), 6u);
    EXPECT_EQ(Dorv("--no documents delete BA-2024-0007").exitCode, 0);
    // Six documents in production and BA-2024-0007 make seven; the confirmed delete brings the
    // list down to six.
    EXPECT_EQ(FirstColumn(Dorv("documents").out).size(), 7u);
    EXPECT_EQ(Dorv("--yes documents delete BA-2024-0007").exitCode, 0);
    EXPECT_EQ(FirstColumn(Dorv("documents").out).size(), 6u);
    // A well-formed command for an unknown document ends with 1, whereas close without a document
    // is a usage error and ends with 2.
    EXPECT_EQ(Dorv("documents close NO-SUCH").exitCode, 1);
}

TEST_F(HostSelection, DatesToursAndTheReportOfOneDocument)
{
    ASSERT_EQ(Dorv("documents BA-2024-0007 date production 2025-06-02").exitCode, 0);
    ASSERT_EQ(Dorv("documents BA-2024-0007 tour 'Tour Süd'").exitCode, 0);
    const DorvRun list = Dorv("documents --from 2025-06-01 --to 2025-06-30");
    // No other document falls into June, so the new production date of 2 June alone brings this
    // row in. The date is entered as 2025-06-02 and listed as 02.06.2025.
    ASSERT_EQ(FirstColumn(list.out), (std::vector<std::string>{"BA-2024-0007"})) << list.out;
    EXPECT_NE(list.out.find("Tour Süd"), std::string::npos);
    EXPECT_NE(list.out.find("02.06.2025"), std::string::npos);

    const std::filesystem::path out = m_dir.Path() / "window";
    const DorvRun report = Dorv("documents BA-2024-0007 report --out '" + out.string() + "'");
    ASSERT_EQ(report.exitCode, 0) << report.err;
    bool written = false;
    // Any .htm file will do, as the name isn't fixed here. The iterator throws if the directory is
    // missing, which fails the test too.
    for (const auto& entry : std::filesystem::directory_iterator(out))
        if (entry.path().extension() == ".htm") written = true;
    EXPECT_TRUE(written);
}

TEST_F(HostSelection, ThePositionsItListsMakeAnOrder)
{
    const DorvRun all = Dorv("positions --free --sort document,position");
    ASSERT_EQ(all.exitCode, 0) << all.err;
    ASSERT_EQ(FirstColumn(all.out).size(), 4u) << all.out;   // what the demo's orders left free
    // Without --free the positions in orders are listed too, each with its order.
    const DorvRun every = Dorv("positions --sort document,position");
    ASSERT_EQ(every.exitCode, 0) << every.err;
    const std::vector<std::string> everyId = FirstColumn(every.out);
    // More rows than the free list, and each free id among them: the free positions are a true
    // subset.
    EXPECT_GT(everyId.size(), 4u) << every.out;
    for (const std::string& id : FirstColumn(all.out))
        EXPECT_NE(std::find(everyId.begin(), everyId.end(), id), everyId.end()) << id;
    EXPECT_NE(every.out.find(std::string("Fertigungsauftrag")), std::string::npos) << every.out;
    EXPECT_EQ(all.out.find(std::string("Fertigungsauftrag")), std::string::npos) << all.out;
    // Lists the rows and stores the selection as works in one run; later commands reuse it by that
    // name.
    const DorvRun saved = Dorv("positions --free --document 'BA-*' --sort -position --save-pattern works");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::vector<std::string> works = FirstColumn(saved.out);
    ASSERT_EQ(works.size(), 2u) << saved.out;
    // BA sorts after A, so the last row of the ascending list is the highest BA position, which
    // comes first here.
    EXPECT_EQ(works.front(), FirstColumn(all.out).back());   // descending by position
    const DorvRun ids = Dorv("positions --free --pattern works --limit 1 --ids");
    ASSERT_EQ(ids.exitCode, 0) << ids.err;
    // Cuts the output at the first line end to get the bare id that create takes.
    const std::string line = ids.out.substr(0, ids.out.find('\n'));
    ASSERT_EQ(line, works.front());
    // Two positions match, so skipping one must leave exactly the other; comparing the whole
    // output rules out further lines.
    EXPECT_EQ(Dorv("positions --free --pattern works --offset 1 --ids").out, works.back() + "\n");
    const DorvRun create = Dorv("create --positions " + line);
    EXPECT_EQ(create.exitCode, 0) << create.err;
    // The new order has taken one of the two positions, and the stored pattern now finds the
    // remaining one.
    EXPECT_EQ(FirstColumn(Dorv("positions --free --pattern works").out).size(), 1u);
    EXPECT_EQ(Dorv("positions --pattern missing").exitCode, 1);
}

}  // namespace
