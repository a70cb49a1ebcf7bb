// The production-data services answered for the demo's orders through `dorv call`, each reply
// compared with its expected form in tests/fixtures/export/. Ids, the installation's identifiers
// and today's date are put in words before the comparison, since they differ from run to run.
// DORV_UPDATE_GOLDEN=1 writes the expected replies anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "YRL32U.h"
#include "YDI32U.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

const std::string kRequests = std::string(DORV_TEST_FIXTURES) + "/../../resources/requests/";
const std::string kGolden = std::string(DORV_TEST_FIXTURES) + "/export/";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// Ids become ID1, ID2, ... in the order they first appear; identifiers of the installation and
// today's date become words.
std::string Normalized(const std::string& xml)
{
    std::string out = std::regex_replace(
        xml, std::regex(R"x(name="(version_ident|mandator_ident)" type="string">[^<]*<)x"),
        R"x(name="$1" type="string">GUID<)x");
    out = std::regex_replace(out, std::regex(">" + Today() + "<"), ">TODAY<");
    std::map<std::string, std::string> ids;
    std::string result;
    const std::regex id(R"x(type="id">(-?\d+)<)x");
    auto begin = std::sregex_iterator(out.begin(), out.end(), id);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::string value = (*it)[1];
        auto [pos, added] = ids.emplace(value, "ID" + std::to_string(ids.size() + 1));
        result += out.substr(last, static_cast<std::size_t>(it->position()) - last) + "type=\"id\">" + pos->second + "<";
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    return result + out.substr(last);
}

class HostExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = m_dir.Database("demo.db");
        ASSERT_EQ(Run({"demo"}).exitCode, 0);
    }

    // dorv run as the same user every time, so that the orders' editor is the same in every reply.
    ProgramRun Run(std::vector<std::string> args)
    {
        std::vector<std::string> all = {"/usr/bin/env", "USER=planer", BuiltProgram("dorv"), "--db", m_db};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(all, m_dir.Path());
    }

    // The demo's ids as this database holds them: the request samples name those of a new one.
    std::vector<std::int64_t> Ids(const std::string& sql)
    {
        Y_DataBase db;
        EXPECT_TRUE(db.Open(m_db));
        Y_WorkSpace ws(&db);
        std::vector<std::int64_t> ids;
        const auto rows = ws.DynamicSQLFind(Y_LStringW(sql), 10);
        for (int i = 0; rows && i < rows->GetAnzahl(); ++i) {
            X_Int64 v;
            if (rows->GetElement(i)->GetInt64("ID", v)) ids.push_back(v.Get());
        }
        return ids;
    }

    std::string WriteRequest(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir.File(name)) << text;
        return m_dir.File(name);
    }

    TempDir m_dir;
    std::string m_db;
};

TEST_F(HostExport, EachServiceAnswersTheDemoOrdersInItsLayout)
{
    // The sales ids of the positions and the document the samples name, as this database has them.
    const std::vector<std::int64_t> positions =
        Ids("SELECT FAP_ID_LOVPOS AS ID FROM FERTIGUNGSPOSITION WHERE FAP_BELEGNR = 'A-2024-1001' ORDER BY FAP_POSRANG");
    const std::vector<std::int64_t> free =
        Ids("SELECT FAP_ID_LOVPOS AS ID FROM FERTIGUNGSPOSITION WHERE FAP_BELEGNR = 'A-2024-1003' AND "
            "FAP_FAUFTRAG_ID IS NULL ORDER BY FAP_POSRANG");
    const std::vector<std::int64_t> beleg = Ids("SELECT FAB_ID_BELEG AS ID FROM FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'A-2024-1001'");
    ASSERT_EQ(positions.size(), 4u);
    ASSERT_FALSE(free.empty());
    ASSERT_EQ(beleg.size(), 1u);
    std::string yids;
    for (std::int64_t id : positions) yids += "<value name=\"yid\" type=\"id\">" + std::to_string(id) + "</value>";
    yids += "<value name=\"yid\" type=\"id\">" + std::to_string(free[0]) + "</value>";
    const std::string posRequest =
        WriteRequest("pos.xml", "<class name=\"service_data\"><sequence name=\"yid_array\">" + yids + "</sequence></class>");
    const std::string belegRequest = WriteRequest(
        "beleg.xml", "<class name=\"service_data\"><value name=\"belegid\" type=\"id\">" + std::to_string(beleg[0]) +
                         "</value></class>");

    struct Case {
        const char* golden;
        const char* module;
        const char* service;
        std::string request;
    };
    const Case cases[] = {
        {"fertigungsinfo_y2d", "y2d", "$Y2DSRV_GET_FERTIGUNGSINFO", kRequests + "fertigungsinfo.xml"},
        {"fertigungsinfo_nupa", "veltonupa", "$nupa_get_fertigungsinfo", kRequests + "fertigungsinfo.xml"},
        {"fertigungspositionen", "y2d", "$Y2DSRV_GET_FERTIGUNGSPOSITIONEN", kRequests + "fertigungspositionen.xml"},
        {"posprozessinfo", "ypm", "$fert_get_posprozessinfo", posRequest},
        {"belegprozessinfo", "ypm", "$fert_get_belegprozessinfo", belegRequest},
        {"fauftraege_vorgang", "tamv", "servicename_get_fauftraege_vorgang", kRequests + "fauftraege_vorgang.xml"},
        {"belegstapelinfo", "tamv", "GetBelegStapelInfoForTamv", kRequests + "belegstapelinfo.xml"},
    };
    const bool update = std::getenv("DORV_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const ProgramRun run = Run({"call", c.module, c.service, "--request", c.request});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string reply = Normalized(run.output);
        const std::string file = kGolden + c.golden + ".xml";
        if (update) std::ofstream(file) << reply;
        EXPECT_EQ(reply, ReadText(file));
    }

    // Another module than the one a service serves gets the fail reply.
    const ProgramRun refused = Run({"call", "ypm", "$Y2DSRV_GET_FERTIGUNGSINFO", "--request", kRequests + "fertigungsinfo.xml"});
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_NE(refused.output.find("<value name=\"call_return\" type=\"bool\">false</value>"), std::string::npos);
    // An order that is not there answers nothing; the reason goes to stderr.
    const std::string missing = WriteRequest(
        "missing.xml", "<class name=\"service_data\"><value name=\"fertigungsnummer\" type=\"string\">FA'1</value></class>");
    const ProgramRun none = Run({"call", "y2d", "$Y2DSRV_GET_FERTIGUNGSINFO", "--request", missing});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.output.empty()) << none.output;
}

// A change that another process stores between two calls shows in the second reply.
TEST_F(HostExport, TheSecondCallSeesWhatAnotherProcessStored)
{
    const auto status = [this] {
        const ProgramRun run =
            Run({"call", "veltonupa", "$nupa_get_fertigungsinfo", "--request", kRequests + "fertigungsinfo.xml"});
        EXPECT_EQ(run.exitCode, 0);
        const std::smatch m = [&] {
            std::smatch found;
            std::regex_search(run.output, found, std::regex(R"x(name="bezeichnung" type="string">([^<]*)<)x"));
            return found;
        }();
        return m.size() > 1 ? m[1].str() : std::string();
    };
    EXPECT_EQ(status(), "Neubau Einfamilienhaus Weiß");
    ASSERT_EQ(Run({"order", "FA000001", "set", "bezeichnung", "Neubau Haus Weiß, 2. Bauabschnitt"}).exitCode, 0);
    EXPECT_EQ(status(), "Neubau Haus Weiß, 2. Bauabschnitt");
}

TEST_F(HostExport, ExportListsTheOrdersWithTheirDocumentsAndPositions)
{
    const ProgramRun run = Run({"export-selection", "FA000001", "FA000002"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = [&](const char* kind) {
        int n = 0;
        for (std::size_t at = run.output.find(kind); at != std::string::npos; at = run.output.find(kind, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(lines("Fertigungsauftrag "), 2) << run.output;
    // The three documents the two orders take positions from, each once.
    EXPECT_EQ(lines("Fertigungsbeleg "), 3) << run.output;
    EXPECT_EQ(lines("Position "), 7) << run.output;
    EXPECT_EQ(Run({"export-selection", "FA000001", "FA'9"}).exitCode, 1);
    EXPECT_EQ(Run({"export-selection"}).exitCode, 2);
}

}  // namespace
