// The host's settings, rules and columns commands, each run as its own process on one database.
#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

// A call that is refused: its exit code and what its message says.
struct Refusal {
    const char* args;
    int rc;
    const char* says;
};

// Each test gets its own temporary folder with a fresh database in it. Since every command is a
// process of its own, state passes from one call to the next only through the database file, so a
// value read back was really stored.
class HostSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // -1 stands until the run fills in its exit code, so the check for 0 cannot pass on the
        // starting value. A fatal failure here keeps the test body from running.
        int rc = -1;
        RunBuiltProgram("dorv", "--db " + m_db + " init", rc);
        ASSERT_EQ(rc, 0);
    }
    std::string Dorv(const std::string& args, int& rc) { return RunBuiltProgram("dorv", "--db " + m_db + " " + args, rc); }
    // The checks are EXPECTs, so one wrong refusal does not hide the ones after it; the printed
    // command tells which one failed.
    void ExpectRefused(const std::vector<Refusal>& refusals)
    {
        for (const Refusal& r : refusals) {
            int rc = -1;
            const std::string out = Dorv(r.args, rc);
            EXPECT_EQ(rc, r.rc) << r.args << "\n" << out;
            EXPECT_NE(out.find(r.says), std::string::npos) << r.args << "\n" << out;
        }
    }

    // Must stay above m_db, whose initializer asks it for the path: members are initialized in the
    // order they are declared.
    TempDir m_dir;
    std::string m_db = m_dir.File("dorv.db");
};

TEST_F(HostSettings, ASettingIsChangedReadBackAndRefusedWhenWrong)
{
    int rc = -1;
    std::string out = Dorv("settings", rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(out.find("weeks-after"), std::string::npos) << out;
    out = Dorv("settings set weeks-after 3", rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("next start"), std::string::npos) << out;
    out = Dorv("settings set path /srv/fertigung", rc);
    EXPECT_EQ(rc, 0) << out;
    out = Dorv("settings", rc);
    EXPECT_NE(out.find("/srv/fertigung"), std::string::npos) << out;
    EXPECT_NE(out.find("weeks-after   3"), std::string::npos) << out;

    // A known name with a bad value ends with 1 (53 lies just above the upper limit of 52), while
    // an unknown name or a missing value ends with 2.
    ExpectRefused({{"settings set weeks-after 53", 1, "between 1 and 52"}, {"settings set weeks-before x", 1, "weeks-before"},
                          {"settings set colour red", 2, "no setting 'colour'"}, {"settings set path", 2, "NAME and VALUE"}});
    out = Dorv("settings", rc);
    EXPECT_NE(out.find("weeks-after   3"), std::string::npos) << out;
}

TEST_F(HostSettings, RulesAreAddedMovedRemovedAndRefusedWhenWrong)
{
    int rc = -1;
    std::string out = Dorv("rules add FENSTER --filter \"FAP_POSTYPE EQ FENSTER\" --group FAP_POSITIONEN/FAP_BELEGNR --sort FAP_POSNR:desc", rc);
    ASSERT_EQ(rc, 0) << out;
    out = Dorv("rules add REST --description Rest", rc);
    ASSERT_EQ(rc, 0) << out;
    // REST was added second; moved up it becomes rule 1 and FENSTER rule 2, the numbers that the
    // calls below count on.
    out = Dorv("rules move 2 up", rc);
    EXPECT_EQ(rc, 0) << out;
    out = Dorv("rules", rc);
    EXPECT_EQ(rc, 0);
    EXPECT_LT(out.find("REST"), out.find("FENSTER")) << out;
    EXPECT_NE(out.find("FAP_POSNR:desc"), std::string::npos) << out;
    out = Dorv("rules show 2", rc);
    EXPECT_NE(out.find("FAP_POSTYPE EQ FENSTER"), std::string::npos) << out;

    // With two rules, numbered from 1, rule 1 has nothing above it, rule 2 nothing below, and 3
    // and 0 lie just outside. None of these calls may change the list, as the removal of rule 1
    // afterwards must hit REST.
    ExpectRefused({{"rules move 1 up", 1, "top"}, {"rules move 2 down", 1, "bottom"},
                          {"rules move 3 up", 1, "no rule 3"}, {"rules remove 0", 1, "no rule 0"},
                          {"rules add X --group GIBTESNICHT", 1, "GIBTESNICHT"},
                          {"rules add X --filter \"FAP_POSTYPE SOUNDSLIKE F\"", 2, "FIELD OPERATOR VALUE"},
                          {"rules range NIRGENDS", 1, "no number range"}, {"rules move 1 sideways", 2, "up or down"}});
    out = Dorv("rules remove 1", rc);
    EXPECT_EQ(rc, 0) << out;
    out = Dorv("rules works", rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(out.find("FENSTER"), std::string::npos) << out;
    out = Dorv("rules", rc);
    EXPECT_EQ(out.find("REST"), std::string::npos) << out;
    EXPECT_NE(out.find("FENSTER"), std::string::npos) << out;
}

TEST_F(HostSettings, ColumnsAreEditedAndALockHeldElsewhereIsNamed)
{
    int rc = -1;
    std::string out = Dorv("columns add RAHMEN --max 40", rc);
    ASSERT_EQ(rc, 0) << out;
    out = Dorv("columns add FLUEGEL", rc);
    ASSERT_EQ(rc, 0) << out;
    out = Dorv("columns move 1 down", rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_LT(out.find("FLUEGEL"), out.find("RAHMEN")) << out;
    out = Dorv("columns move 5 down", rc);
    EXPECT_EQ(rc, 1) << out;
    out = Dorv("columns add X --unit Lichtjahre", rc);
    EXPECT_EQ(rc, 2) << out;
    out = Dorv("columns remove 2", rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(out.find("RAHMEN"), std::string::npos) << out;

    ChildProcess holder({BuiltProgram("ydi_helper"), "hold", m_db, "table", "DorvEinstellungen"});
    // Waiting for this line makes sure the lock on the table is taken before the next command
    // tries to write; without it the two processes would race.
    ASSERT_EQ(holder.ReadLine(), "HELD");
    out = Dorv("settings set weeks-after 2", rc);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("helper"), std::string::npos) << out;
    out = Dorv("columns add Y", rc);
    EXPECT_EQ(rc, 1) << out;
    holder.Kill();
    out = Dorv("columns", rc);
    // The spaces around Y keep the letter inside another word from matching.
    EXPECT_EQ(out.find(" Y "), std::string::npos) << out;
}

}  // namespace
