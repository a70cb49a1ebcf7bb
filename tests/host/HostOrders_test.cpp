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
#include "support/HostRun.h"
#include "support/TestSupport.h"

namespace {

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
    DorvRun Dorv(const std::string& args) const { return RunDorv(m_dir, Db(), args); }

    // The same with the output and the messages in one file, as a log would have them.
    DorvRun DorvBoth(const std::string& args) const
    {
        const std::string out = m_dir.File("both.txt");
        const std::string command = "cd '" + m_dir.Path().string() + "' && " + BuiltProgram("dorv") + " --db '" + Db() +
                                    "' " + args + " >'" + out + "' 2>&1 </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), {}};
    }

    std::string Db() const { return m_dir.Database("demo.db"); }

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
    const std::vector<std::string> listed = Section(demo.out, "production orders at the end");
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
    EXPECT_EQ(list.out, demo.out.substr(demo.out.rfind(listed.front()), list.out.size()));
    const DorvRun documents = Dorv("documents");
    ASSERT_EQ(documents.exitCode, 0) << documents.err;
    const std::vector<std::string> shown = Section(demo.out, "production documents at the end");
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
        {"create --positions " + taken, 1, "of Auftrag A-2024-1003 is already in production order"},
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

// The columns of a table line as [start, end) in characters; columns are apart by two blanks or more.
std::vector<std::pair<int, int>> ColumnSpans(const std::string& line)
{
    std::vector<std::pair<int, int>> spans;
    int at = 0, blanks = 2;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) == 0x80) continue;   // inside a character
        if (c == ' ') {
            ++blanks;
        } else {
            if (blanks >= 2) spans.push_back({at, at + 1});
            spans.back().second = at + 1;
            blanks = 0;
        }
        ++at;
    }
    return spans;
}

TEST_F(HostOrders, TablesAreAsWideAsTheirValuesWithHeadingsInTheTextsLanguage)
{
    ASSERT_EQ(Dorv("demo").exitCode, 0);
    for (const char* command : {"orders", "documents", "documents A-2024-1001"}) {
        SCOPED_TRACE(command);
        const DorvRun run = Dorv(command);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::istringstream in(run.out);
        std::vector<std::vector<std::pair<int, int>>> lines;
        for (std::string line; std::getline(in, line);) {
            ASSERT_NE(line.back(), ' ') << line;
            lines.push_back(ColumnSpans(line));
        }
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NE(run.out.find(YGetResource()->GetText("DORV_BEZEICHNUNG").str()), std::string::npos);
        const auto& heading = lines.front();
        for (std::size_t c = 0; c < heading.size(); ++c) {
            int widest = 0;
            for (const auto& line : lines) {
                ASSERT_EQ(line.size(), heading.size());
                // A text starts under its heading, a number ends under it.
                EXPECT_TRUE(line[c].first == heading[c].first || line[c].second == heading[c].second) << c;
                widest = std::max(widest, line[c].second);
            }
            // Two blanks after the widest value, no more.
            if (c + 1 < heading.size()) {
                EXPECT_EQ(widest + 2, heading[c + 1].first) << c;
            }
        }
    }
}

TEST_F(HostOrders, OptionsMessagesAndAMissingDataBaseFollowTheHostsConventions)
{
    // A mistyped database is refused and not created.
    const std::string missing = m_dir.File("typo.db");
    for (const char* command : {"orders", "documents", "create --document A-2024-1001", "ranges", "info"}) {
        const int status = std::system(
            (BuiltProgram("dorv") + " --db '" + missing + "' " + command + " >/dev/null 2>&1").c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << command;
        EXPECT_FALSE(std::filesystem::exists(missing)) << command;
    }

    // stdout and stderr stay in order in one file: the report's path after its step heading.
    const DorvRun demo = DorvBoth("demo");
    ASSERT_EQ(demo.exitCode, 0) << demo.out;
    EXPECT_LT(demo.out.find("== HTML report of the order"), demo.out.find("report \"")) << demo.out;
    // A second demo refuses instead of making further orders.
    const DorvRun again = Dorv("demo");
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("error: the database holds the demo's documents already"), std::string::npos) << again.err;
    const std::string orders = Dorv("orders").out;

    std::string free;
    std::istringstream in(Dorv("documents A-2024-1003").out);
    for (std::string line; std::getline(in, line) && free.empty();)
        if (line.find("  -  ") != std::string::npos) free = line.substr(0, line.find(' '));
    ASSERT_FALSE(free.empty());

    struct Case {
        std::string args;
        int exitCode;
        const char* message;   // the one line on stderr, its beginning; null for none
    };
    const Case cases[] = {
        {"orders --db other.db", 2, "error: unknown option '--db'"},
        {"--bogus orders", 2, "error: unknown option '--bogus'"},
        {"orders extra", 2, "error: unexpected argument 'extra'"},
        {"create --document", 2, "error: --document needs NR"},
        {"create --document A-2024-1001 --document A-2024-1002", 2, "error: --document is given twice"},
        {"documents -- --kind", 1, "error: no production document with the number '--kind'"},
        {"create --document A-2024-1001", 1, "error: the document A-2024-1001 (Auftrag) has no free positions"},
        {"create --positions " + free + " --description '" + std::string(51, 'x') + "'", 2,
         "error: the description has 51 characters"},
        {"documents A-2024-1001 --kind Betriebsauftrag", 1, "error: no production document 'A-2024-1001' of the kind"},
        {"report order NO-SUCH --out x", 1, "error: no production order with the number 'NO-SUCH'"},
        {"create --help", 0, nullptr},
        // A value is a value, whatever it looks like.
        {"create --positions " + free + " --description --yes", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const DorvRun run = Dorv(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (!c.message) {
            EXPECT_EQ(run.err, "");
            continue;
        }
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // The order described "--yes" is the only one the cases stored.
    const std::string after = Dorv("orders").out;
    EXPECT_NE(after.find("--yes"), std::string::npos);
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), std::count(orders.begin(), orders.end(), '\n') + 1);
}

// dorv import: the demo's production file gives its order; a file read again, a file that is not
// there, a hostile file and a cancelled dialog each fail with one line and store nothing.
TEST_F(HostOrders, ImportCreatesTheFilesOrderOrTellsWhyNot)
{
    const DorvRun demo = Dorv("demo");
    ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
    EXPECT_NE(demo.out.find("order FA000100 from the production file"), std::string::npos) << demo.out;
    const std::string orders = Dorv("orders").out;
    EXPECT_NE(orders.find("Musterelemente für die Ausstellung"), std::string::npos) << orders;

    std::ofstream(m_dir.File("doctype.xml")) << "<!DOCTYPE f [<!ENTITY x \"x\">]><class name=\"f\"/>";
    const std::string sample = Y_Resource::GetResourceDirectory() + "/externe_fertigung.xml";
    struct Case {
        std::string args;
        const char* message;
        const char* reason;   // once in the message
    };
    const Case cases[] = {
        {"import '" + sample + "'", "error: no production order was created: ", "The position 2 of Betriebsauftrag BA-2024-0007 is not free"},
        {"import '" + m_dir.File("missing.xml") + "'", "error: no production order was created: ", "does not exist"},
        {"import '" + m_dir.File("doctype.xml") + "'", "error: no production order was created: ", "holds a document type declaration"},
        {"import", "error: no production file was chosen", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const DorvRun run = Dorv(c.args);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.out.find("FA"), std::string::npos) << run.out;
        const std::size_t at = run.err.find(c.message);
        EXPECT_NE(at, std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin() + static_cast<long>(std::min(at, run.err.size())), run.err.end(), '\n'), 1)
            << run.err;
        if (c.reason) {
            const std::size_t first = run.err.find(c.reason);
            EXPECT_NE(first, std::string::npos) << run.err;
            EXPECT_EQ(run.err.find(c.reason, first + 1), std::string::npos) << run.err;
        }
    }
    EXPECT_EQ(Dorv("orders").out, orders);
}

}  // namespace

namespace {

TEST_F(HostOrders, TheOrderCommandShowsAndChangesOneOrder)
{
    ASSERT_EQ(Dorv("demo").exitCode, 0);
    const std::string nr = "FA000001";
    struct Step {
        const char* args;   // after "order NR"
        int exitCode;
        const char* shown;   // in stdout, or in stderr for a failure
    };
    const Step steps[] = {
        {"", 0, "Zeile"},
        {"set bezeichnung 'Neue Fenster'", 0, ""},
        {"set lieferdatum 2031-05-06", 0, ""},
        {"set beleg.ort 'Bad Tölz'", 0, ""},
        {"", 0, "Neue Fenster"},
        {"", 0, "Bad Tölz"},
        {"", 0, "06.05.2031"},
        {"set lieferdatum gestern", 2, "no value for lieferdatum"},
        {"set farbe rot", 2, "unknown field"},
        {"positions move 17 up", 0, ""},
        {"positions", 0, "Beschreibung"},
        {"set beleg.telefon1 '0351 4711'", 0, ""},
        {"set beleg.telefon1text Büro", 0, ""},
        {"contact BelegTelefon1", 0, "call 0351 4711 ("},
        {"contact LieferTelefon2", 1, "cannot be reached"},   // an empty row
        {"contact Fax", 1, "cannot be reached"},
        {"contact", 2, "BelegTelefon1, BelegTelefon2, BelegEMail, LieferTelefon1"},
        {"close", 0, "Fertig"},
        {"reactivate", 0, "Erfasst"},
        {"printed", 0, "Gedruckt"},
        {"reset-print", 0, "Nicht gedruckt"},
        {"construction 1", 0, "<value name=\"modulname\""},
        {"construction 9", 1, "not opened"},
        {"delete", 1, "not deleted"},   // the question is answered no at the end of the input
        {"--no delete", 1, "not deleted"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.args);
        std::string args = s.args;
        const bool global = args.rfind("--", 0) == 0;
        const std::string command = global ? args.substr(0, args.find(' ')) + " order " + nr + args.substr(args.find(' '))
                                           : "order " + nr + " " + args;
        const DorvRun run = Dorv(command);
        EXPECT_EQ(run.exitCode, s.exitCode) << run.out << run.err;
        EXPECT_NE((s.exitCode == 0 ? run.out : run.err).find(s.shown), std::string::npos) << run.out << run.err;
    }
    // The moved position is first now, in the positions tab too.
    const DorvRun shown = Dorv("order " + nr);
    ASSERT_NE(shown.out.find("    1  17  "), std::string::npos) << shown.out;
    EXPECT_LT(shown.out.find("    1  17  "), shown.out.find("    2  16  ")) << shown.out;
    const DorvRun tab = Dorv("order " + nr + " positions");
    ASSERT_NE(tab.out.find("    1  17  "), std::string::npos) << tab.out;
    EXPECT_LT(tab.out.find("    1  17  "), tab.out.find("    2  16  ")) << tab.out;

    // Held by another workstation: nothing changes and the holder is named.
    {
        Y_DataBase db;
        ASSERT_TRUE(db.Open(Db()));
        ASSERT_TRUE(db.Execute("INSERT INTO YDI_LOCKS (RESOURCE, OBJECT, LOCKKEY, KIND, OWNER, HOST, PID, PSTART, "
                               "HOLDCOUNT, LOCKTIME) SELECT 'FERTIGUNGSAUFTRAG', FAX_ID, '', 'O', 'anna@ws2:4242', " +
                               LiveHolderValues() + ", 1, '2025-01-01T00:00:00' FROM FERTIGUNGSAUFTRAG WHERE FAX_AUFTRAGNR = '" +
                               nr + "'"));
    }
    const DorvRun locked = Dorv("--yes order " + nr + " close");
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_NE(locked.err.find("anna"), std::string::npos) << locked.err;
    EXPECT_NE(Dorv("order " + nr).out.find("Erfasst"), std::string::npos);
    const DorvRun deleted = Dorv("--yes order FA000002 delete");
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_EQ(Dorv("order FA000002").exitCode, 1);
}

}  // namespace
