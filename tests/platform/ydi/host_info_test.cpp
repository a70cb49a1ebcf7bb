// dorv info on a database the persistence library filled.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "YDI32U.h"
#include "support/TestSupport.h"
#include "YdiTestRecord.h"

namespace {

std::string RunCommand(const std::string& cmd, int& rc)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    rc = pclose(p);
    return out;
}

TEST(HostInfo, ListsEveryTableWithItsVersionAndRowCount)
{
    TempDir dir;
    const std::string path = dir.Database("info.db");
    {
        Y_DataBase db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.RegisterDataContainerDef(Y_TestRecord::CreateDef().get()));
        Y_WorkSpace ws(&db);
        for (const char* name : {"a", "b"}) {
            auto* r = new Y_TestRecord(Y_YidFactory::GetNewYid(), &ws);
            r->name = name;
            ASSERT_TRUE(ws.InsertObject(r));
        }
    }
    int rc = -1;
    const std::string out = RunCommand(BuiltProgram("dorv") + " --db '" + path + "' info", rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(std::regex_search(out, std::regex("\\nYDITEST +3 +2\\n"))) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("\\nYDI_LOCKS +- +0\\n"))) << out;

    // A database that cannot be opened is an error with a non-zero exit code.
    RunCommand(BuiltProgram("dorv") + " --db '" + dir.File("no/such/dir/x.db") + "' info 2>/dev/null", rc);
    EXPECT_NE(rc, 0);
}

}  // namespace
