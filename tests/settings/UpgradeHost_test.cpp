// The upgrade as the host runs it: the check, the refusal of other commands, and runs killed at
// random moments.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "settings/UpgradeFixture.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

// Names are upper-cased in both overloads and kept as sets, so letter case and column order do not
// count in the comparison. A missing table gives an empty set.
std::set<std::string> ColumnsOf(RawDb& db, const std::string& table)
{
    auto v = db.Column("SELECT upper(name) FROM pragma_table_info('" + table + "')");
    return {v.begin(), v.end()};
}

std::set<std::string> ColumnsOf(const Y_DataContainerDef& def)
{
    std::set<std::string> out;
    for (int i = 0; i < def.GetColumnCount(); ++i) out.insert(def.GetColumn(i)->GetName().ToUpper().str());
    return out;
}

}  // namespace

TEST(UpgradeHost, CheckTellsOtherCommandsRefuseAndUpgradeRuns)
{
    TempDir dir;
    const std::string db = dir.File("old.db");
    // Build 900 lies past step 830 but before 908, 909 and 1001, so the check has steps to list
    // and one to leave out.
    ASSERT_TRUE(UpgradeFixture::Write(db, 900));
    int rc = -1;
    std::string out = RunBuiltProgram("dorv", "--db " + db + " orders", rc);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("error: the database '" + db + "' was written by an older build (build 900)"), std::string::npos) << out;
    EXPECT_NE(out.find("upgrade' first"), std::string::npos) << out;
    out = RunBuiltProgram("dorv", "--db " + db + " init", rc);
    EXPECT_EQ(rc, 1) << out;

    out = RunBuiltProgram("dorv", "--db " + db + " upgrade --check", rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("recorded build 900, current build 4001"), std::string::npos) << out;
    EXPECT_NE(out.find("structureupgradestep_dorv_build1001"), std::string::npos) << out;
    EXPECT_EQ(out.find("structureupgradestep_dorv_build830\n"), std::string::npos) << out;   // the database is past it
    EXPECT_NE(out.find("dataupgradestep_dorv_build908"), std::string::npos) << out;
    EXPECT_EQ(RawDb(db).Value("SELECT BUILD FROM YAF_MODULEBUILD"), "900");   // the check changes nothing

    out = RunBuiltProgram("dorv", "--db " + db + " --yes upgrade", rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("dataupgradestep_dorv_build909"), std::string::npos) << out;
    EXPECT_NE(out.find("the database is at build 4001"), std::string::npos) << out;
    out = RunBuiltProgram("dorv", "--db " + db + " orders", rc);
    EXPECT_EQ(rc, 0) << out;
    // Goes without --yes and still ends with 0, as no step is left to run.
    out = RunBuiltProgram("dorv", "--db " + db + " upgrade", rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("nothing to upgrade"), std::string::npos) << out;
}

// Killed at random moments, the database is always at a recorded version with all of its rows,
// and the next run finishes.
TEST(UpgradeHost, AKilledRunLeavesARecordedVersionAndTheNextRunFinishes)
{
    TempDir dir;
    const std::string original = dir.File("template.db");
    constexpr int Orders = 400;
    // Build 130 lies before the first entry in each table's history, so the run goes through all
    // of their changes of structure; 400 orders make it longer and give the kills more to hit.
    ASSERT_TRUE(UpgradeFixture::Write(original, 130, Orders));
    // How long a whole run takes, so the kills fall inside it.
    const std::string timed = dir.File("timed.db");
    // Measured on a copy, since the template must stay at build 130 for the trials.
    std::filesystem::copy_file(original, timed);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProgram({BuiltProgram("dorv"), "--db", timed, "--yes", "upgrade"}).exitCode, 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();

    // The fixed seed repeats the same sequence of numbers, but the moments also depend on the
    // measured time, so they differ between runs. The range includes 0, where the child may not
    // have opened the database yet.
    std::mt19937 random(29);
    std::uniform_int_distribution<long long> moment(0, whole);
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string db = dir.File("kill" + std::to_string(trial) + ".db");
        std::filesystem::copy_file(original, db);
        {
            ChildProcess child({BuiltProgram("dorv"), "--db", db, "--yes", "upgrade"});
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            child.Kill();
        }
        {
            // The scope closes this connection before the next upgrade starts. The file is opened
            // for writing, which SQLite needs to roll back a transaction that the kill left half
            // done.
            RawDb raw(db);
            ASSERT_EQ(raw.Value("PRAGMA integrity_check"), "ok");
            for (const char* t : UpgradeFixture::Tables) {
                const int version = std::stoi(raw.Value(std::string("SELECT VERSION FROM YDI_TABLEVERSION WHERE TABLENAME = '") + t + "'"));
                auto def = UpgradeFixture::DefinitionOfVersion(t, version);
                ASSERT_TRUE(def) << t << " at version " << version;
                // Version and columns must have been changed in one transaction; a kill between
                // two separate ones would show here as columns that do not fit the number.
                EXPECT_EQ(ColumnsOf(raw, t), ColumnsOf(*def)) << t << " at version " << version;
            }
            EXPECT_EQ(raw.Count("FERTIGUNGSAUFTRAG"), Orders);
            const long long positions = raw.Count("FERTIGUNGSPOSITION"), documents = raw.Count("FERTIGUNGSBELEG");
            // The import brings three positions or none: 401 or 402 would mean that part of it was
            // committed.
            EXPECT_TRUE(positions == Orders || positions == Orders + 3) << positions;
            EXPECT_TRUE(documents == 2 || documents == 3) << documents;
        }
        const ProgramRun next = RunProgram({BuiltProgram("dorv"), "--db", db, "--yes", "upgrade"});
        EXPECT_EQ(next.exitCode, 0) << next.output;
        RawDb raw(db);
        EXPECT_EQ(raw.Value("SELECT BUILD FROM YAF_MODULEBUILD"), "4001");
        EXPECT_EQ(raw.Count("FERTIGUNGSAUFTRAG"), Orders);
        // Still three more and not six, even if the killed run had already imported them.
        EXPECT_EQ(raw.Count("FERTIGUNGSPOSITION"), Orders + 3);
        EXPECT_EQ(raw.Count("FERTIGUNGSBELEG"), 3);
    }
}
