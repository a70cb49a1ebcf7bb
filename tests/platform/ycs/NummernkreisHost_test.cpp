// The host's ranges command on a real database file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TestSupport.h"

namespace {

std::string RunDorv(const std::string& args, int& rc) { return RunBuiltProgram("dorv", args, rc); }

TEST(NummernkreisHostTest, ListsTheStandardRangesOfAFreshDatabaseAndCreatesRanges)
{
    TempDir dir;
    const std::string db = "--db '" + dir.Database("fresh.db") + "' ";
    int rc = 0;
    std::string out = RunDorv(db + "init", rc);
    ASSERT_EQ(rc, 0) << out;
    out = RunDorv(db + "ranges", rc);
    ASSERT_EQ(rc, 0) << out;
    for (const char* expected : {"FAUFTRAG_AV", "FA{N:6}", "FAUFTRAG_GLAS", "GL{N:6}", "FAUFTRAG_SONST", "SF{N:6}",
                                 "Fertigungsaufträge AV-Fertigung"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;

    out = RunDorv(db + "ranges create SPLIT '{V}-{N:3}' 10 'Aufteilung Werk 2'", rc);
    EXPECT_EQ(rc, 0) << out;
    out = RunDorv(db + "ranges", rc);
    EXPECT_NE(out.find("Aufteilung Werk 2"), std::string::npos) << out;
    EXPECT_NE(out.find("{V}-{N:3}"), std::string::npos) << out;

    // A taken key, a malformed form or one without a counter fails with a message and a non-zero exit code.
    for (const char* bad : {"ranges create split 'X{N}'", "ranges create ZWEI 'X{Q}'", "ranges create ZWEI 'X{N}' -5",
                            "ranges delete SPLIT", "ranges create ZWEI 'FA-{B}'"}) {
        out = RunDorv(db + bad, rc);
        EXPECT_NE(rc, 0) << bad;
        EXPECT_FALSE(out.empty()) << bad;
    }
}

}  // namespace
