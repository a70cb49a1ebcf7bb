// dorv call: a request delivered as a sibling module would, the reply printed as exchange XML.
#include <gtest/gtest.h>

#include <fstream>

#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

TEST(HostCall, DeliversUnderTheCallersKeyAndRefusesOtherSendersAndHostileFiles)
{
    TempDir dir;
    const std::string db = dir.File("demo.db");
    ASSERT_EQ(RunProgram({BuiltProgram("dorv"), "--db", db, "demo"}).exitCode, 0);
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
            RunProgram({BuiltProgram("dorv"), "--db", db, "call", c.module, c.service, "--request", c.file});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        if (*c.shown) {
            EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
        } else {
            EXPECT_TRUE(run.output.empty()) << run.output;
        }
    }
}

}  // namespace
