// dorv report order|document on a database holding an order, its document and positions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/DorvReporterSample.h"
#include "support/HostRun.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// dorv in the test's folder; its output and messages in one text.
std::string RunDorvIn(const TempDir& dir, const std::string& args, int& rc)
{
    const DorvRun run = RunInShell(dir, BuiltProgram("dorv") + " " + args);
    rc = run.exitCode;
    return run.out + run.err;
}

// Stores the sample order, its document and positions; the positions point at both.
void FillDataBase(const std::string& path)
{
    Y_DataBase db;
    ASSERT_TRUE(db.Open(path));
    for (const Y_DataContainerDef* def :
         {Y_DorvFertigungsAuftrag::GetStaticDataContainerDef(), Y_DorvFertigungsPosition::GetStaticDataContainerDef(),
          Y_DorvFertigungsBeleg::GetStaticDataContainerDef()})
        ASSERT_TRUE(db.RegisterDataContainerDef(def));
    Y_WorkSpace ws(&db);
    auto* auftrag = new Y_DorvFertigungsAuftrag(Y_ID(7001), &ws);
    FillSampleAuftrag(*auftrag);
    auftrag->SetErfassungsDatum(Y_Date(2027, 2, 1));
    auftrag->SetErfasser("anna");
    auftrag->SetFAuftragStatusDatum(Y_Date(2027, 2, 1));
    auftrag->SetDruckStatusDatum(Y_Date(2027, 2, 1));
    auto* beleg = new Y_DorvFertigungsBeleg(Y_ID(6001), &ws);
    FillSampleBeleg(*beleg, "BA/10023");
    beleg->SetLovBelegId(Y_ID(900001));
    beleg->SetFBelegStatus(Y_AtDorvBelegStatus::InProduktion());
    ASSERT_TRUE(ws.BeginTransaction(Y_LockList()));
    ASSERT_TRUE(ws.InsertObject(auftrag));
    ASSERT_TRUE(ws.InsertObject(beleg));
    const auto positionen = SamplePositionen("BA/10023");
    for (int i = 0; i < positionen->GetAnzahl(); ++i) {
        auto* p = new Y_DorvFertigungsPosition(*positionen->GetElement(i));
        p->SetWorkSpace(&ws);
        p->SetBelegId(Y_ID(900001));
        p->SetLovPosId(Y_ID(5001 + i));
        p->SetBelegArt(Y_AtVKBelegArt::KeyBetriebsAuftrag);
        p->SetPosRang(i + 1);
        if (i < 2) {
            p->SetFAuftragId(Y_ID(7001));
            p->SetFAuftragRang(2 - i);   // the order lists them the other way round
        }
        ASSERT_TRUE(ws.InsertObject(p)) << i;
    }
    ASSERT_TRUE(ws.CommitTransaction());
}

}  // namespace

TEST(DorvReporterHost, WritesTheReportsOfAnOrderAndADocument)
{
    TempDir dir;
    FillDataBase(dir.Database("dorv.db"));
    const std::string db = "--db '" + dir.Database("dorv.db") + "' ";
    int rc = 0;

    // The order report into the default folder: beside the database, or the working folder on a server.
    std::string out = RunDorvIn(dir, db + "report order FA-0042", rc);
    ASSERT_EQ(rc, 0) << out;
    const fs::path orderFile = dir.Path() / "reports" / "FAuftrag_FA-0042.htm";
    EXPECT_NE(out.find(orderFile.string()), std::string::npos) << out;
    std::string html = ReadText(orderFile);
    EXPECT_NE(html.find("FA-0042"), std::string::npos);
    EXPECT_LT(html.find(">20<"), html.find(">10<"));   // in the order's ranks
    EXPECT_EQ(html.find(">30<"), std::string::npos);   // not in the order
    EXPECT_NE(html.find("src=\"pictures/BA_10023_1.JPG\""), std::string::npos) << html;
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "reports" / "pictures" / "BA_10023_1.JPG"));

    // The document report into a folder of its own, printable.
    const fs::path folder = dir.Path() / "elsewhere";
    out = RunDorvIn(dir, db + "report document BA/10023 --out '" + folder.string() + "'", rc);
    ASSERT_EQ(rc, 0) << out;
    html = ReadText(folder / "Beleg_BA_10023.htm");
    EXPECT_NE(html.find("<style media=\"print\">"), std::string::npos);
    EXPECT_LT(html.find(">10<"), html.find(">30<"));
    EXPECT_NE(html.find(">FA-0042<"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(folder / "pictures" / "BA_10023_0.JPG"));

    // Unknown numbers and wrong calls fail with a message.
    struct Bad {
        const char* args;
        int rc;
    };
    for (const Bad& bad : {Bad{"report order FA-9999", 1}, Bad{"report document \"x' OR '1'='1\"", 1},
                           Bad{"report order", 2}, Bad{"report invoice 1", 2}, Bad{"report order FA-0042 --out", 2}}) {
        out = RunDorvIn(dir, db + bad.args, rc);
        EXPECT_EQ(rc, bad.rc) << bad.args << "\n" << out;
        EXPECT_FALSE(out.empty()) << bad.args;
    }
}
