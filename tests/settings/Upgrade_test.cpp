#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <thread>

#include "Dorv/frame/YDorvForeignServiceAccess.h"
#include "Dorv/frame/YUcDorv.h"
#include "Dorv/settings/YUcDorvUpgrade.h"
#include "settings/UpgradeFixture.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

// The component brought up on a database file, its upgrade use case taken from the use-case server.
class Component {
public:
    explicit Component(const std::string& path)
    {
        EXPECT_TRUE(m_db.Open(path));
        m_ws.SetDataBase(&m_db);
        auto root = std::unique_ptr<Y_Uc_Basis>(Y_Uc_Dorv::Create(&m_ws));
        EXPECT_TRUE(YGetUcServer()->AddUseCase("Y_Uc_Dorv", std::move(root)));
        EXPECT_TRUE(YGetUcServer()->GetUseCase("Y_Uc_Dorv")->Start());
        upgrade = dynamic_cast<Y_Uc_DorvUpgrade*>(YGetUcServer()->GetUseCase("Y_Uc_DorvUpgrade"));
        EXPECT_NE(upgrade, nullptr);
    }
    ~Component()
    {
        YGetUcServer()->RemoveAll();
        Y_DynamicForeignServiceRegistry* registry = Y_DynamicForeignServiceRegistry::GetInstance();
        registry->UnRegisterService(Y_DorvForeignServiceAccess::KeyDorv);
        registry->UnRegisterServiceFactory(Y_DorvForeignServiceAccess::KeyDorv);
        m_ws.SetDataBase(nullptr);
        m_db.Close();
    }
    Y_DataBase& Db() { return m_db; }
    Y_Uc_DorvUpgrade* upgrade = nullptr;

private:
    Y_DataBase m_db;
    Y_WorkSpace m_ws;
};

bool RunUpgradeOn(const std::string& path)
{
    Component c(path);
    return c.upgrade && c.upgrade->RunUpgrade();
}

// The tables of a database as `init` makes them on a fresh file.
std::vector<std::string> FreshSchema(const TempDir& dir, const std::string& table)
{
    const std::string path = dir.File("fresh.db");
    { Component c(path); }
    return RawDb(path).Schema(table);
}

// Everything stored in the component's tables, for "a second run changes nothing".
std::vector<std::string> Dump(const std::string& path)
{
    RawDb db(path);
    std::vector<std::string> all;
    for (const char* t : UpgradeFixture::Tables) {
        std::vector<std::string> columns = db.Column(std::string("SELECT name FROM pragma_table_info('") + t + "') ORDER BY cid");
        for (const std::string& row : db.Rows(t, columns)) all.push_back(std::string(t) + ": " + row);
    }
    for (const std::string& v : db.Column("SELECT TABLENAME || '=' || VERSION FROM YDI_TABLEVERSION ORDER BY 1")) all.push_back(v);
    return all;
}

// The values of the columns a table had at the build and still has, row by row: what the upgrade
// must keep as it was.
std::vector<std::string> KeptValues(const std::string& path, const std::string& table, int build)
{
    auto before = UpgradeFixture::DefinitionAt(table, build);
    auto now = UpgradeFixture::DefinitionAt(table, Y_Uc_DorvUpgrade::CurrentBuild);
    std::vector<std::string> columns;
    for (int i = 0; i < before->GetColumnCount(); ++i) {
        const Y_ColumnDef* c = before->GetColumn(i);
        const Y_ColumnDef* kept = now->GetColumn(now->FindColumn(c->GetName()));
        // The modification data of rewritten records and the enumerations change by design.
        if (!kept || kept->GetType() == Y_ColumnType::Timestamp || c->GetName().str().find("MODUSER") != std::string::npos) continue;
        if (table == "FERTIGUNGSAUFTRAG" && c->GetName().EqualsNoCase("FAX_IAUFTRAGART") && build < 417) continue;
        columns.push_back(c->GetName().str());
    }
    RawDb db(path);
    const std::string pk = before->GetColumn(before->GetPrimaryKeyIndex())->GetName().str();
    return db.Column("SELECT " + [&] {
        std::string e;
        for (const std::string& c : columns) e += (e.empty() ? "" : " || '|' || ") + ("COALESCE(quote(" + c + "), 'NULL')");
        return e;
    }() + " FROM " + table + " WHERE " + pk + " < 100000 ORDER BY " + pk);
}

}  // namespace

TEST(UpgradeDefinitions, HistoricDefinitionsTakeTheLaterChangesAway)
{
    auto b416 = Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild416();
    ASSERT_TRUE(b416);
    EXPECT_EQ(b416->GetVersionNumber(), 0);
    for (const char* gone : {"FAX_AUFTRAGART", "FAX_DETAILS", "FAX_BELEG_LAND", "FAX_LIEFER_LAND", "FAX_IAUFTRAGART",
                             "FAX_IAUFTRAGSTATUS", "FAX_IDRUCKSTATUS", "FAX_TECHNIKMODULE", "FAX_FPLANUNG", "FAX_ROLLADENLIEFERTEXT"})
        EXPECT_LT(b416->FindColumn(gone), 0) << gone;
    EXPECT_GE(b416->FindColumn("FAX_AUFTRAGSTATUS"), 0);

    auto b1711_4 = Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild1711_4();
    for (const char* both : {"FAX_IAUFTRAGART", "FAX_AUFTRAGART", "FAX_IDRUCKSTATUS", "FAX_DRUCKSTATUS"}) EXPECT_GE(b1711_4->FindColumn(both), 0) << both;

    auto beleg = Y_Uc_DorvUpgrade::CreateDataContDefFBelegBuild1711_3();
    EXPECT_LT(beleg->FindColumn("FAB_ROLLADENLIEFERDATUM"), 0);
    for (int i = 0; i < beleg->GetIndexCount(); ++i) EXPECT_EQ(beleg->GetIndex(i)->GetName().str().find("ROLLADEN"), std::string::npos);

    // Every call makes a definition of its own.
    auto again = Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild416();
    again->RemoveColumn("FAX_AUFTRAGNR");
    EXPECT_GE(b416->FindColumn("FAX_AUFTRAGNR"), 0);

    // A column whose preceding column is missing goes to the end.
    Y_ColumnDef extra("FAX_EXTRA", AT_DATATYPE_INTEGER, 0);
    ASSERT_TRUE(Y_Uc_DorvUpgrade::InsertDataContDefColumn(again.get(), extra, "FAX_AUFTRAGNR"));
    EXPECT_EQ(again->FindColumn("FAX_EXTRA"), again->GetColumnCount() - 1);
}

// Each historic build's database ends with the tables of a fresh database, its rows kept and
// converted, and a second run changes nothing.
class UpgradeFromBuild : public ::testing::TestWithParam<int> {};

TEST_P(UpgradeFromBuild, EndsAsAFreshDatabaseWithItsRowsKept)
{
    const int build = GetParam();
    TempDir dir;
    const std::string path = dir.File("old.db");
    ASSERT_TRUE(UpgradeFixture::Write(path, build));
    std::map<std::string, std::vector<std::string>> kept;
    for (const char* t : UpgradeFixture::Tables) kept[t] = KeptValues(path, t, build);

    ErrorSinkScope errors;
    ASSERT_TRUE(RunUpgradeOn(path)) << (errors.sink.Errors().empty() ? "" : errors.sink.Errors().front().ToText().str());
    EXPECT_TRUE(errors.sink.Errors().empty()) << errors.sink.Errors().front().ToText().str();

    RawDb db(path);
    EXPECT_EQ(db.Value("PRAGMA integrity_check"), "ok");
    for (const char* t : UpgradeFixture::Tables) {
        EXPECT_EQ(db.Schema(t), FreshSchema(dir, t)) << t;
        EXPECT_EQ(KeptValues(path, t, build), kept[t]) << t;
    }
    EXPECT_EQ(db.Column("SELECT TABLENAME || '=' || VERSION FROM YDI_TABLEVERSION WHERE TABLENAME NOT LIKE 'YCS%' ORDER BY 1"),
              (std::vector<std::string>{"DorvEinstellungen=1", "FERTIGUNGSAUFTRAG=8", "FERTIGUNGSBELEG=6", "FERTIGUNGSPOSITION=7"}));
    EXPECT_EQ(db.Value("SELECT BUILD FROM YAF_MODULEBUILD WHERE MODULE = 'dorv'"), "4001");

    // Converted values: kinds, statuses, the settings' class name.
    EXPECT_EQ(db.Column("SELECT FAX_IAUFTRAGART || ',' || FAX_IAUFTRAGSTATUS || ',' || FAX_IDRUCKSTATUS FROM FERTIGUNGSAUFTRAG ORDER BY FAX_ID"),
              (build < 417 ? std::vector<std::string>{"0,0,0", "0,9,1", "0,0,0"} : std::vector<std::string>{"0,0,0", "1,9,1", "2,0,0"}));
    EXPECT_EQ(db.Column("SELECT FAB_IBELEGART || ',' || FAB_IFBELEGSTATUS FROM FERTIGUNGSBELEG WHERE FAB_ID < 100000 ORDER BY FAB_ID"),
              (std::vector<std::string>{"20,0", "30,5"}));
    EXPECT_EQ(db.Column("SELECT FAP_IBELEGART || ',' || FAP_IFPOSSTATUS FROM FERTIGUNGSPOSITION WHERE FAP_ID < 100000 ORDER BY FAP_ID"),
              (std::vector<std::string>{"20,0", "30,9", "20,4"}));
    EXPECT_EQ(db.Column("SELECT DVE_ID || '=' || COALESCE(DVE_CLASSNAME, 'NULL') FROM DorvEinstellungen ORDER BY DVE_ID"),
              (std::vector<std::string>{"32900=Y_DorvEinstellungen", "32911=NULL"}));
    // The older sales tables are imported by the builds before the import, once, by their ids.
    EXPECT_EQ(db.Count("FERTIGUNGSPOSITION"), build < 908 ? 6 : 3);
    EXPECT_EQ(db.Count("FERTIGUNGSBELEG"), build < 909 ? 3 : 2);

    const std::vector<std::string> once = Dump(path);
    ASSERT_TRUE(RunUpgradeOn(path));
    EXPECT_EQ(Dump(path), once);
}

INSTANTIATE_TEST_SUITE_P(Builds, UpgradeFromBuild, ::testing::Values(130, 416, 700, 905, 1500, 1711, 1800, 2000, 3000, 3551, 4000),
                         [](const auto& info) { return "Build" + std::to_string(info.param); });

TEST(UpgradeData, ImportsTheOlderSalesTablesAsTheirColumnsSay)
{
    TempDir dir;
    const std::string path = dir.File("old.db");
    ASSERT_TRUE(UpgradeFixture::Write(path, 900));
    ASSERT_TRUE(RunUpgradeOn(path));
    RawDb db(path);
    // Status "F" finished, "f" available, none: the initial one; the order rank only with an order (-1: none).
    EXPECT_EQ(db.Column("SELECT FAP_ID_LOVPOS || ':' || COALESCE(FAP_IFPOSSTATUS, 'NULL') || ',' || COALESCE(FAP_POSRANG, 'NULL') || ','"
                        " || COALESCE(FAP_FAUFTRAGRANG, 'NULL') || ',' || COALESCE(FAP_FAUFTRAG_ID, 'NULL') || ',' || FAP_POS_LANGTEXT"
                        " FROM FERTIGUNGSPOSITION WHERE FAP_ID_LOVPOS > 8100 ORDER BY FAP_ID_LOVPOS"),
              (std::vector<std::string>{"8101:9,2,2,101,Haustür \"Köln\"", "8102:0,-1,-1,NULL,Leiste", "8103:NULL,3,-1,NULL,Griff"}));
    EXPECT_EQ(db.Value("SELECT hex(FAP_PICTURE) FROM FERTIGUNGSPOSITION WHERE FAP_ID_LOVPOS = 8101"), "FFD8FFD9");
    EXPECT_EQ(db.Value("SELECT FAP_POS_TECKEY FROM FERTIGUNGSPOSITION WHERE FAP_ID_LOVPOS = 8101"), "velto|tuer|ht");
    // One document imported: 9001 came over before, the row without id is passed over; it is available,
    // and a column without a value keeps the initial empty text.
    EXPECT_EQ(db.Column("SELECT FAB_ID_LOVBELEG || ',' || FAB_IBELEGART || ',' || FAB_IFBELEGSTATUS || ',' || FAB_BEZEICHNUNG || ',' ||"
                        " COALESCE(FAB_VORGANGNR, 'NULL') FROM FERTIGUNGSBELEG WHERE FAB_ID >= 100000"),
              (std::vector<std::string>{"9002,30,0,Tür O'Brien,"}));
}

TEST(UpgradeData, ATextKeyThatMatchesNoValueStopsTheConversionAndKeepsTheText)
{
    TempDir dir;
    const std::string path = dir.File("old.db");
    ASSERT_TRUE(UpgradeFixture::Write(path, 1500));
    ASSERT_TRUE(RawDb(path).Exec("UPDATE FERTIGUNGSAUFTRAG SET FAX_AUFTRAGSTATUS = 'FAUFTRAGSTATUS_5_IRGENDWAS' WHERE FAX_ID = 102"));
    {
        ErrorSinkScope errors;
        EXPECT_FALSE(RunUpgradeOn(path));
        EXPECT_TRUE(errors.sink.HasKey("DORV_ERR_UPGRADE_UNKNOWN_KEY"));
        EXPECT_TRUE(errors.sink.HasKey("YAF_ERR_UPGRADE_STEP"));
    }
    RawDb db(path);
    EXPECT_EQ(db.Value("SELECT FAX_AUFTRAGSTATUS FROM FERTIGUNGSAUFTRAG WHERE FAX_ID = 102"), "FAUFTRAGSTATUS_5_IRGENDWAS");
    EXPECT_EQ(db.Value("SELECT VERSION FROM YDI_TABLEVERSION WHERE TABLENAME = 'FERTIGUNGSAUFTRAG'"), "3");
    EXPECT_EQ(db.Value("SELECT BUILD FROM YAF_MODULEBUILD"), "1500");
    // Set right, the next run goes on from there.
    ASSERT_TRUE(db.Exec("UPDATE FERTIGUNGSAUFTRAG SET FAX_AUFTRAGSTATUS = 'FAUFTRAGSTATUS_9_FERTIG' WHERE FAX_ID = 102"));
    EXPECT_TRUE(RunUpgradeOn(path));
    EXPECT_EQ(db.Value("SELECT FAX_IAUFTRAGSTATUS FROM FERTIGUNGSAUFTRAG WHERE FAX_ID = 102"), "9");
}

// A step that fails is rolled back and reported; the database stays as it was before the step, and
// the next run starts from there.
TEST(UpgradeFailure, AFailingStepIsRolledBackAndTheNextRunFinishes)
{
    struct Case {
        const char* what;
        const char* obstacle;   // makes one step fail
        const char* removal;
        const char* key;        // reported
        const char* check;      // what must still be as before the step
        const char* expected;
    };
    const Case cases[] = {
        // An index of that name elsewhere makes step 2305's index fail after its column went in.
        {"structure", "CREATE TABLE OBSTACLE (X INTEGER); CREATE INDEX FAX_IDX_ON_FPLANUNG ON OBSTACLE (X)", "DROP TABLE OBSTACLE",
         "YAF_ERR_UPGRADE_STEP", "SELECT VERSION || ',' || (SELECT COUNT(*) FROM pragma_table_info('FERTIGUNGSAUFTRAG') WHERE name = 'FAX_FPLANUNG')"
                                 " FROM YDI_TABLEVERSION WHERE TABLENAME = 'FERTIGUNGSAUFTRAG'", "6,0"},
        // The document import cannot read its table: the positions' import of the same run stays.
        {"data", "ALTER TABLE LOV_BELEGE RENAME COLUMN BEL_VORGANG_NR TO BEL_VORGANG", "ALTER TABLE LOV_BELEGE RENAME COLUMN BEL_VORGANG TO BEL_VORGANG_NR",
         "YAF_ERR_AENDERN_OBJEKT", "SELECT (SELECT COUNT(*) FROM FERTIGUNGSBELEG) || ',' || (SELECT COUNT(*) FROM FERTIGUNGSPOSITION)", "2,6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("old.db");
        ASSERT_TRUE(UpgradeFixture::Write(path, c.what == std::string("data") ? 900 : 2000));
        RawDb db(path);
        ASSERT_TRUE(db.Exec(c.obstacle));
        {
            ErrorSinkScope errors;
            EXPECT_FALSE(RunUpgradeOn(path));
            EXPECT_TRUE(errors.sink.HasKey(c.key));
        }
        EXPECT_EQ(db.Value(c.check), c.expected);
        EXPECT_NE(db.Value("SELECT BUILD FROM YAF_MODULEBUILD"), "4001");
        ASSERT_TRUE(db.Exec(c.removal));
        EXPECT_TRUE(RunUpgradeOn(path));
        EXPECT_EQ(db.Value("SELECT BUILD FROM YAF_MODULEBUILD"), "4001");
        EXPECT_EQ(db.Value("PRAGMA integrity_check"), "ok");
    }
}

TEST(UpgradeDispatch, StepsAreFoundByNameWithoutCaseAndDataStepsByTheBuild)
{
    TempDir dir;
    const std::string path = dir.File("old.db");
    ASSERT_TRUE(UpgradeFixture::Write(path, 416));
    Component c(path);
    ASSERT_TRUE(c.upgrade);
    RawDb db(path);
    const std::string version = "SELECT VERSION FROM YDI_TABLEVERSION WHERE TABLENAME = 'FERTIGUNGSAUFTRAG'";
    EXPECT_TRUE(c.upgrade->OnStructureUpgrade("no_such_step"));
    EXPECT_EQ(db.Value(version), "0");
    EXPECT_TRUE(c.upgrade->OnStructureUpgrade("STRUCTUREUPGRADESTEP_DORV_BUILD417"));
    EXPECT_EQ(db.Value(version), "1");
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM pragma_table_info('FERTIGUNGSAUFTRAG') WHERE name = 'FAX_AUFTRAGART'"), "1");
    // Run again, the step finds its table past it.
    EXPECT_TRUE(c.upgrade->OnStructureUpgrade("structureupgradestep_dorv_build417"));
    EXPECT_EQ(db.Value(version), "1");
    // The settings' class name is written only for a build before the step's.
    ASSERT_TRUE(c.upgrade->OnStructureUpgrade("structureupgradestep_dorv_build1901"));
    EXPECT_TRUE(c.upgrade->OnDataUpgrade("dataupgradestep_dorv_build1901", 1901));
    EXPECT_EQ(db.Value("SELECT COALESCE(DVE_CLASSNAME, 'NULL') FROM DorvEinstellungen WHERE DVE_ID = 32900"), "NULL");
    EXPECT_TRUE(c.upgrade->OnDataUpgrade("dataupgradestep_dorv_build1901", 1900));
    EXPECT_EQ(db.Value("SELECT DVE_CLASSNAME FROM DorvEinstellungen WHERE DVE_ID = 32900"), "Y_DorvEinstellungen");
    EXPECT_TRUE(c.upgrade->OnDataUpgrade("no_such_step", 416));
}
