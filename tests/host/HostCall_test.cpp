// dorv call: a request delivered as a sibling module would, the reply printed as exchange XML; dorv
// sales: the sales-document module's user changes its documents and the module tells the component.
#include <gtest/gtest.h>

#include <fstream>

#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

TEST(HostCall, DeliversUnderTheCallersKeyAndRefusesOtherSendersAndHostileFiles)
{
    TempDir dir;
    const std::string db = dir.Database("demo.db");
    ASSERT_EQ(RunProgram({BuiltProgram("dorv"), "--db", db, "demo"}, dir.Path()).exitCode, 0);
    auto write = [&dir](const char* name, const std::string& text) {
        std::ofstream(dir.File(name)) << text;
        return dir.File(name);
    };
    const std::string request = write("req.xml",
                                      "<class name=\"service_data\">"
                                      "<value name=\"belegnr\" type=\"string\">A-2024-1001</value>"
                                      "<value name=\"belegart\" type=\"string\">VKBELEGART_20_AUFTRAG</value></class>");
    struct Case {
        const char* module;
        const char* service;
        std::string file;
        int exitCode;
        const char* shown;
    };
    const Case cases[] = {
        // The document is in an order: the module is told no, with the order named.
        {"ypm", "CanStornoBelegFromYPM", request, 0, "DORV_HINT_INCLUDED_IN_FAUFTRAG"},
        {"veltonupa", "CanStornoBelegFromYPM", request, 0, "<value name=\"call_return\" type=\"bool\">false</value>"},
        // Failures print nothing (their reason goes to stderr).
        {"ypm", "NoSuchService", request, 1, ""},
        {"ypm", "CanStornoBelegFromYPM",
         write("doctype.xml", "<!DOCTYPE x [<!ENTITY e \"x\">]><class name=\"service_data\">&e;</class>"), 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.service);
        const ProgramRun run =
            RunProgram({BuiltProgram("dorv"), "--db", db, "call", c.module, c.service, "--request", c.file}, dir.Path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        if (*c.shown) {
            EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
        } else {
            EXPECT_TRUE(run.output.empty()) << run.output;
        }
    }
}

TEST(HostSales, TheModuleKeepsAChangeOnlyWhenTheComponentAgrees)
{
    TempDir dir;
    const std::string db = dir.Database("demo.db");
    ASSERT_EQ(RunProgram({BuiltProgram("dorv"), "--db", db, "demo"}, dir.Path()).exitCode, 0);
    auto dorv = [&db, &dir](const std::string& args) {
        return RunProgram({"/bin/sh", "-c", "'" + BuiltProgram("dorv") + "' --db '" + db + "' " + args + " 2>/dev/null"},
                          dir.Path());
    };
    auto has = [](const ProgramRun& run, const std::string& text) { return run.output.find(text) != std::string::npos; };
    struct Case {
        const char* args;
        int exitCode;
        const char* check;    // a command whose output tells the effect
        const char* shown;    // what that output shows afterwards
        bool present;
    };
    const Case cases[] = {
        // Position 1 of A-2024-1003 is in an order: all of it refused, the free position 3 stays too.
        {"sales A-2024-1003 cancel 1,3", 1, "documents A-2024-1003", "Fenstergriff Titan", true},
        {"sales A-2024-1003 cancel 3", 0, "documents A-2024-1003", "Fenstergriff Titan", false},
        {"sales A-2024-1001 delete", 1, "documents", "A-2024-1001", true},
        {"sales A-2024-1002 change --description 'Fenstertausch Schneider, 2. OG'", 0, "documents",
         "Fenstertausch Schneider, 2. OG", true},
        // Changed without telling: production learns it at the next synchronisation.
        {"sales A-2024-1004 change --description 'Wintergarten Becker-Haas' --quiet", 0, "documents",
         "Becker-Haas", false},
        {"sync", 0, "documents", "Becker-Haas", true},
        {"--yes order FA000100 delete", 0, "documents", "BA-2024-0007", true},
        {"sales BA-2024-0007 delete", 0, "documents", "BA-2024-0007", false},
        {"sales NO-SUCH delete", 1, "sales", "NO-SUCH", false},
        {"sales A-2024-1001", 2, "sales", "A-2024-1001", true},
        {"sales A-2024-1001 paint", 2, "sales", "A-2024-1001", true},
        {"sales A-2024-1001 delete --quiet", 2, "sales", "A-2024-1001", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(dorv(c.args).exitCode, c.exitCode);
        const ProgramRun after = dorv(c.check);
        EXPECT_EQ(has(after, c.shown), c.present) << after.output;
    }
    // The module's own list follows: the cancelled position is gone there too.
    const ProgramRun sales = dorv("sales");
    EXPECT_EQ(sales.exitCode, 0);
    const std::size_t line = sales.output.find("A-2024-1003");
    ASSERT_NE(line, std::string::npos) << sales.output;
    EXPECT_NE(sales.output.substr(line, sales.output.find('\n', line) - line).find("  2  "), std::string::npos)
        << sales.output;
}

}  // namespace
