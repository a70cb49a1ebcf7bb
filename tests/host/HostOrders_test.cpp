// The dorv host's main road end to end: the demo on a fresh folder, the orders it reports checked
// against the database, and the create command's answers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "YAF32U.h"
#include "support/TestSupport.h"

namespace {

struct DorvRun {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of the demo's output under the step's heading, up to the next blank line; the
// table's head line first.
std::vector<std::string> Section(const std::string& output, const std::string& heading)
{
    std::vector<std::string> lines;
    std::istringstream in(output.substr(std::min(output.find("== " + heading + "\n"), output.size())));
    std::string line;
    std::getline(in, line);   // the heading
    while (std::getline(in, line) && !line.empty()) lines.push_back(line);
    return lines;
}

class HostOrders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { YGetResource(); }

    // Runs dorv on the folder's database, its output and its messages apart.
    DorvRun Dorv(const std::string& args) const
    {
        const std::string out = m_dir.File("out.txt"), err = m_dir.File("err.txt");
        const std::string command = BuiltProgram("dorv") + " --db '" + Db() + "' " + args + " >'" + out + "' 2>'" +
                                    err + "' </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    }

    std::string Db() const { return m_dir.File("demo.db"); }

    // The stored records, read by a workspace of the test's own.
    template <class T>
    std::vector<const T*> Stored(Y_WorkSpace& ws, const Y_LStringW& condition)
    {
        const T prototype(&ws);
        std::vector<const T*> records;
        const auto found = ws.MultiFindWhere(&prototype, condition, 10, false);
        EXPECT_NE(found, nullptr);
        for (int i = 0; found && i < found->GetAnzahl(); ++i) records.push_back(dynamic_cast<const T*>(found->GetElement(i)));
        return records;
    }

    TempDir m_dir;
};

TEST_F(HostOrders, TheDemoReportsTheOrdersItStored)
{
    const DorvRun demo = Dorv("demo");
    ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
    const std::vector<std::string> listed = Section(demo.out, "production orders");
    ASSERT_GE(listed.size(), 3u) << demo.out;   // head line and at least the two orders the demo makes

    Y_DataBase db;
    ASSERT_TRUE(db.Open(Db()));
    for (const Y_DataContainerDef* def :
         {Y_DorvFertigungsAuftrag::GetStaticDataContainerDef(), Y_DorvFertigungsPosition::GetStaticDataContainerDef(),
          Y_DorvFertigungsBeleg::GetStaticDataContainerDef()})
        ASSERT_TRUE(db.RegisterDataContainerDef(def));
    Y_WorkSpace ws(&db);
    const auto orders = Stored<Y_DorvFertigungsAuftrag>(ws, "1 = 1 ORDER BY FAX_AUFTRAGNR");
    ASSERT_EQ(orders.size() + 1, listed.size()) << demo.out;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const Y_DorvFertigungsAuftrag& a = *orders[i];
        const std::string& line = listed[i + 1];
        SCOPED_TRACE(line);
        // Each column as the database holds it, in its place on the line.
        std::size_t at = 0;
        for (const Y_LStringW& expected :
             {a.GetFAuftragArt().GetT(), a.GetFAuftragNr(), a.GetBezeichnung(), a.GetFAuftragStatus().GetT(),
              a.GetDruckStatus().GetT(), a.GetFertigungsBeginn().ToDisplayString()}) {
            const std::size_t found = line.find(expected.str(), at);
            ASSERT_NE(found, std::string::npos) << expected.str();
            at = found + expected.str().size();
        }
        EXPECT_TRUE(a.GetFAuftragStatus().IstErfasst());

        // Its positions point at it with the ranks 1, 2, ... and their documents are in production.
        const Y_SqlCommand sql(&db);
        const auto positionen = Stored<Y_DorvFertigungsPosition>(
            ws, sql.CreateWhere(Y_DorvFertigungsPosition::GetColNameFAuftragID(), a.GetYid().Get()) + " ORDER BY " +
                    Y_DorvFertigungsPosition::GetColNameFAuftragRang());
        ASSERT_FALSE(positionen.empty());
        for (std::size_t r = 0; r < positionen.size(); ++r) {
            EXPECT_EQ(positionen[r]->GetFAuftragNr().Get(), a.GetFAuftragNr());
            EXPECT_EQ(positionen[r]->GetFAuftragRang().Get(), static_cast<int>(r + 1));
            const Y_DorvFertigungsBeleg prototype(positionen[r]->GetBelegId().Get(), true);
            const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(ws.Find(&prototype));
            ASSERT_NE(beleg, nullptr);
            EXPECT_TRUE(beleg->GetFBelegStatus().IstInProduktion()) << beleg->GetBelegNr().Get().str();
        }
    }
    // The demo wrote the report of its first order.
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path() / "reports" / ("FAuftrag_" + orders.front()->GetFAuftragNr().str() + ".htm")));

    // The orders command lists the same table, and the documents command the documents the demo showed last.
    const DorvRun list = Dorv("orders");
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, demo.out.substr(demo.out.find(listed.front()), list.out.size()));
    const DorvRun documents = Dorv("documents");
    ASSERT_EQ(documents.exitCode, 0) << documents.err;
    const std::vector<std::string> shown = Section(demo.out, "production documents with their new statuses");
    std::string expected;
    for (const std::string& line : shown) expected += line + "\n";
    EXPECT_EQ(documents.out, expected);
}

TEST_F(HostOrders, CreateTellsTheNewNumberOrWhyThereIsNone)
{
    ASSERT_EQ(Dorv("demo").exitCode, 0);
    // A position the demo put into an order, and one still free.
    DorvRun positions = Dorv("documents A-2024-1003");
    ASSERT_EQ(positions.exitCode, 0) << positions.err;
    std::string taken, free;
    std::istringstream in(positions.out);
    for (std::string line; std::getline(in, line);) {
        const std::string id = line.substr(0, line.find(' '));
        if (line.find(" FA0") != std::string::npos) taken = id;
        else if (line.find(" - ") != std::string::npos && free.empty()) free = id;
    }
    ASSERT_FALSE(taken.empty()) << positions.out;
    ASSERT_FALSE(free.empty()) << positions.out;

    struct Case {
        std::string args;
        int exitCode;
        const char* reason;   // in the messages; null for a new order
    };
    const Case cases[] = {
        {"create --positions " + taken, 1, "already in production order"},
        {"create --document NO-SUCH-DOC", 1, "no production document"},
        {"create --document \"A-2024-1003' OR '1'='1\"", 1, "no production document"},
        {"create --positions 12,x", 2, "no list of position ids"},
        {"create --document A-2024-1003 --positions " + free, 2, "usage"},
        {"create --positions " + free + " --description 'Nachlieferung Zollhaus'", 0, nullptr},
        {"create --document A-2024-1003", 0, nullptr},
    };
    int created = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const DorvRun run = Dorv(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.reason) {
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
            continue;
        }
        // Only the number on the output, and the order under it in the list.
        ASSERT_EQ(run.out.size(), 9u) << run.out;
        ++created;
        EXPECT_NE(Dorv("orders").out.find(run.out.substr(0, 8)), std::string::npos);
    }
    const DorvRun list = Dorv("orders");
    EXPECT_NE(list.out.find("Nachlieferung Zollhaus"), std::string::npos) << list.out;
    EXPECT_EQ(created, 2);
}

}  // namespace
