// The production-order window driven from the command line, on the demo's database: filters, sort,
// columns, the tree, saved patterns and the bulk commands with their summary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "YAF32U.h"
#include "support/HostRun.h"
#include "support/TestSupport.h"

namespace {

// Drives the order list through separate runs of the dorv program and judges it by exit code,
// output text and the first column of the table. Before each test the fixture fills a new folder's
// database with the demo and deletes five orders, so FA000001, FA000002 and FA000100 are the whole
// stock. The runs of one test share that database: what one command stores, the next one reads.
// The filter cases only read, while the bulk and pattern tests are chains whose steps rely on the
// state left by the steps before them.
class HostOrderSelection : public ::testing::Test {
protected:
    static void SetUpTestSuite() { YGetResource(); }
    void SetUp() override
    {
        const DorvRun demo = Dorv("demo");
        ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
        // The orders of the demo's batch and split go; the cases below are about the first three.
        for (const char* nr : {"FA000101", "FA000102", "FA000103", "FA000104", "FA000105"}) {
            // Deleting asks first, so the global --yes has to answer, or the order would stay and
            // the exact lists below would not match.
            const DorvRun gone = Dorv(std::string("--yes order ") + nr + " delete");
            ASSERT_EQ(gone.exitCode, 0) << nr << gone.out << gone.err;
        }
    }

    DorvRun Dorv(const std::string& args) const { return RunDorv(m_dir, m_dir.Database("demo.db"), args); }

    TempDir m_dir;
};

using Numbers = std::vector<std::string>;

TEST_F(HostOrderSelection, FiltersSortColumnsAndUsageErrors)
{
    struct Case {
        const char* args;
        Numbers numbers;
    };
    // The expected numbers are compared in order, so they check the sorting too. With -start,
    // FA000100 comes before FA000002 although the second key, number, would put it after; its
    // start is therefore the later one. Week 2025-W13 runs from 24 to 30 March 2025. 2026 does
    // have a week 53, so that case is a valid filter with an empty result. The search text with
    // quotes has to count as plain text; read as a condition it would list all three orders.
    const Case cases[] = {
        {"orders --status entered", {"FA000001", "FA000002", "FA000100"}},
        {"orders --sort -number", {"FA000100", "FA000002", "FA000001"}},
        {"orders --kind main --sort -start,number", {"FA000100", "FA000002", "FA000001"}},
        {"orders --kind glass", {}},
        {"orders --status finished", {}},
        {"orders --search 'Fenster*'", {"FA000002"}},
        {"orders --search \"Fenster' OR '1'='1\"", {}},
        {"orders --search name:Weiß", {"FA000001"}},
        {"orders --week 2025-W13", {"FA000002"}},
        {"orders --day 2025-02-24", {"FA000001"}},
        {"orders --week 2026-W53", {}},
        {"orders --from 2025-03-01", {"FA000002", "FA000100"}},
        {"orders --to 2025-02-28 --print-status printed", {"FA000001"}},
        {"orders --print-status none --sort description", {"FA000002", "FA000100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const DorvRun r = Dorv(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // A filter that matches nothing still succeeds without a message.
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(FirstColumn(r.out), c.numbers) << r.out;
    }
    const DorvRun columns = Dorv("orders --day 2025-02-24 --columns start,number");
    ASSERT_EQ(columns.exitCode, 0) << columns.err;
    EXPECT_EQ(FirstColumn(columns.out), Numbers{"24.02.2025"});

    // Each of these is a usage error: exit code 2 and exactly one line on stderr. 2025 has only 52
    // ISO weeks, so its W53 is refused, unlike that of 2026. A week and a day exclude each other
    // even where the day lies within the week, as 2026-12-30 does. A bulk command without a filter
    // is refused rather than applied to all orders.
    for (const char* args : {"orders --status nonsense", "orders --week 2025-W53", "orders --week 2025-13",
                             "orders --sort colour", "orders --from yesterday", "orders --week 2026-W53 --day 2026-12-30",
                             "orders --columns number,size", "orders close", "orders tree --status entered",
                             "orders delete extra --search '*'", "orders --yes", "orders patterns export"}) {
        const DorvRun r = Dorv(args);
        EXPECT_EQ(r.exitCode, 2) << args << r.err;
        EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << args << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << r.err;
    }
}

TEST_F(HostOrderSelection, BulkCommandsAskSumUpAndTheTreeCounts)
{
    const DorvRun tree = Dorv("orders tree");
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    EXPECT_NE(tree.out.find("\n  Erfasst (3)\n"), std::string::npos) << tree.out;
    EXPECT_NE(tree.out.find("\n  Fertig (0)\n"), std::string::npos) << tree.out;
    EXPECT_NE(tree.out.find(". KW ("), std::string::npos) << tree.out;

    // The capacity-planning module follows orders, so closing asks; --no closes nothing.
    const DorvRun no = Dorv("orders close --search '*' --no");
    // Declining is no failure here: the exit code stays 0 and only the output tells that nothing
    // happened.
    EXPECT_EQ(no.exitCode, 0) << no.err;
    EXPECT_EQ(no.out, "nothing closed: not confirmed\n");
    EXPECT_EQ(FirstColumn(Dorv("orders --status finished").out), Numbers{});
    const DorvRun yes = Dorv("--yes orders close --kind main");
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    EXPECT_EQ(yes.out, "3 of 3 production orders closed\n");
    EXPECT_NE(Dorv("orders tree").out.find("\n  Fertig (3)\n"), std::string::npos);
    // Only FA000100 matches, so from here on it is the one entered order and the other two stay
    // finished. The delete at the end relies on this.
    const DorvRun back = Dorv("orders reactivate --search 'Muster*'");
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.out, "1 of 1 production orders reactivated\n");
    EXPECT_EQ(FirstColumn(Dorv("orders --status entered").out), Numbers{"FA000100"});

    const DorvRun reset = Dorv("orders reset-print --print-status printed");
    EXPECT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_EQ(reset.out, "1 of 1 production orders reset to not printed\n");
    // The first reset removed the very status the filter asks for, so the same command now selects
    // nothing.
    EXPECT_EQ(Dorv("orders reset-print --print-status printed").out, "no production order matches\n");

    EXPECT_EQ(Dorv("orders delete --status entered --no").out, "nothing deleted: not confirmed\n");
    const DorvRun gone = Dorv("orders delete --status entered --yes");
    EXPECT_EQ(gone.exitCode, 0) << gone.err;
    EXPECT_EQ(gone.out, "1 of 1 production orders deleted\n");
    EXPECT_EQ(FirstColumn(Dorv("orders --sort number").out), (Numbers{"FA000001", "FA000002"}));
}

TEST_F(HostOrderSelection, SavedPatternsAreListedReusedExportedAndImported)
{
    // Of the three main orders only FA000002 starts in March: FA000001 starts on 24 February and
    // FA000100 after the 31st.
    ASSERT_EQ(Dorv("orders --save-pattern März --from 2025-03-01 --to 2025-03-31 --kind main").exitCode, 0);
    EXPECT_EQ(Dorv("orders patterns").out, "März\n");
    EXPECT_EQ(FirstColumn(Dorv("orders --pattern März").out), Numbers{"FA000002"});
    // Options given with a pattern add to it.
    EXPECT_EQ(FirstColumn(Dorv("orders --pattern März --print-status printed").out), Numbers{});
    const std::string file = m_dir.File("maerz.pattern");
    ASSERT_EQ(Dorv("orders patterns export März '" + file + "'").exitCode, 0);
    // Removed before the import, so that the filter found under the new name can only come from
    // the file.
    ASSERT_EQ(Dorv("orders patterns remove März").exitCode, 0);
    EXPECT_EQ(Dorv("orders patterns").out, "");
    // The command line is well formed but names no stored pattern, hence 1 and not the usage code
    // 2.
    EXPECT_EQ(Dorv("orders --pattern März").exitCode, 1);
    ASSERT_EQ(Dorv("orders patterns import wieder '" + file + "'").exitCode, 0);
    EXPECT_EQ(FirstColumn(Dorv("orders --pattern wieder").out), Numbers{"FA000002"});

    // A cut file is refused and nothing is saved.
    std::vector<std::uint8_t> bytes = ReadFileBytes(file);
    // Keeps the subtraction of 5 below from wrapping around and makes sure the cut file still has
    // content.
    ASSERT_GT(bytes.size(), 10u);
    const std::string cut = m_dir.File("cut.pattern");
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the import reads them.
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() - 5));
    const DorvRun refused = Dorv("orders patterns import kaputt '" + cut + "'");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("error: "), std::string::npos) << refused.err;
    EXPECT_EQ(Dorv("orders patterns").out, "wieder\n");
    // Removing the refused name fails too, a second sign that the import stored nothing under it.
    EXPECT_EQ(Dorv("orders patterns remove kaputt").exitCode, 1);
}

}  // namespace
