// Number ranges: forms, counters, the upward search, the user's own range, and two processes
// drawing from one range.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>


#include "YCS32U.h"
#include "support/TestSupport.h"
#include "ycs/YNummernkreisServer.h"

namespace {

TEST(NKreisFormatTest, FormatsCountersAsTheFormSays)
{
    struct Case {
        const char* format;
        long long counter;
        const char* vorgang;
        const char* beleg;
        const char* expected;   // "" when the counter does not fit
    };
    const Case cases[] = {
        {"FA{N:6}", 1, "", "", "FA000001"},
        {"FA{N:6}", 999999, "", "", "FA999999"},
        {"FA{N:6}", 1000000, "", "", ""},   // beyond the width
        {"FA{N:6}", -1, "", "", ""},
        {"{N}", 42, "", "", "42"},
        {"{V}-{N:2}", 7, "AT4711", "", "AT4711-07"},
        {"{B}/{N:3}/{V}", 12, "K", "2026", "2026/012/K"},
        {"{{{N:2}}}", 5, "", "", "{05}"},
        {"Lager", 99, "", "", "Lager"},   // no counter: one fixed number
        {"Größe{N:2}", 3, "", "", "Größe03"},
    };
    for (const Case& c : cases) {
        Y_NKreisFormat f;
        ASSERT_TRUE(f.Parse(c.format)) << c.format;
        EXPECT_EQ(f.Format(c.counter, c.vorgang, c.beleg), c.expected) << c.format << " " << c.counter;
    }
}

TEST(NKreisFormatTest, RefusesMalformedForms)
{
    for (const char* bad : {"", "FA{N:6", "FA}", "{N}{N}", "{N:0}", "{N:19}", "{N:x}", "{X}", "{}", "{N:123}"}) {
        Y_NKreisFormat f;
        Y_LStringW why;
        EXPECT_FALSE(f.Parse(bad, &why)) << bad;
        EXPECT_TRUE(f.IsEmpty());
        EXPECT_TRUE(f.Format(1).IsEmpty());
    }
}

TEST(NKreisFormatTest, MatchesNumbersAndReadsTheirCounterBack)
{
    struct Case {
        const char* format;
        const char* number;
        bool matches;
        long long counter;
    };
    const Case cases[] = {
        {"FA{N:6}", "FA000123", true, 123},
        {"FA{N:6}", "fa000123", true, 123},    // keys compare without regard to case
        {"FA{N:6}", "FA00123", false, 0},      // one digit short
        {"FA{N:6}", "FA0001234", false, 0},
        {"FA{N:6}", "GL000123", false, 0},
        {"{V}-{N:2}", "A-B-07", true, 7},      // the process number may hold the separator
        {"{V}-{N:2}", "-07", false, 0},        // the process number is never empty
        {"{N}", "12a", false, 0},
        {"Lager", "LAGER", true, -1},
    };
    for (const Case& c : cases) {
        Y_NKreisFormat f;
        ASSERT_TRUE(f.Parse(c.format));
        long long counter = -2;
        EXPECT_EQ(f.Match(c.number, &counter), c.matches) << c.format << " " << c.number;
        if (c.matches) {
            EXPECT_EQ(counter, c.counter) << c.number;
        }
    }
    // A hostile, long text is refused at once instead of searched.
    Y_NKreisFormat f;
    ASSERT_TRUE(f.Parse("{V}{B}{N}"));
    EXPECT_FALSE(f.Match(Y_LStringW(std::string(5000, 'a'))));
}

class NummernkreisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.Open(dir.Database("nk.db")));
        server = YGetNummernkreisServer();
        ASSERT_NE(server, nullptr);
    }

    Y_ID Create(const char* key, const char* format, long long start = 1, long long highest = 0,
                const char* kind = Y_AtNummernkreisDokumentArt::KeyFertigungsAuftrag)
    {
        Y_NummernkreisDaten d;
        d.key = key;
        d.bezeichnung = "Test";
        d.format = format;
        d.zaehler = d.minZaehler = start;
        d.maxZaehler = highest;
        d.dokumentArt = kind;
        Y_ID id;
        EXPECT_TRUE(server->CreateNummernkreis(d, id)) << key;
        return id;
    }
    long long Counter(const Y_ID& id)
    {
        Y_NummernkreisDaten d;
        return server->GetNummernkreisDaten(id, d) ? d.zaehler : -1;
    }
    static Y_UC_Nummernkreise::BelegtTest TakenFrom(const std::set<std::string>& taken)
    {
        return [taken](const Y_LStringW& n) { return taken.count(n.str()) ? Y_NKreisBelegung::Belegt : Y_NKreisBelegung::Frei; };
    }

    ErrorSinkScope errors;
    TempDir dir;
    Y_DataBase db;
    Y_UC_Nummernkreise* server = nullptr;
};

TEST_F(NummernkreisTest, FreshDatabaseNumbersEachOrderKindFromItsOwnRange)
{
    const Y_ID av = Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag("FAUFTRAGART_00_AV");
    const Y_ID glas = Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag("FAUFTRAGART_10_GLAS");
    const Y_ID sonst = Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag("FAUFTRAGART_90_SONSTIGE");
    ASSERT_TRUE(av.IsValid() && glas.IsValid() && sonst.IsValid());
    EXPECT_EQ(Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag(), av);
    EXPECT_EQ(std::set<Y_ID>({av, glas, sonst}).size(), 3u);
    EXPECT_EQ(Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag("FAUFTRAGART_50_ANDERE"), Y_ID(0));

    Y_LStringW n;
    ASSERT_TRUE(server->DrawNextNumber(av, n));
    EXPECT_EQ(n, "FA000001");
    ASSERT_TRUE(server->DrawNextNumber(av, n));
    EXPECT_EQ(n, "FA000002");
    ASSERT_TRUE(server->DrawNextNumber(glas, n));
    EXPECT_EQ(n, "GL000001");
    ASSERT_TRUE(server->DrawNextNumber(sonst, n));
    EXPECT_EQ(n, "SF000001");
    EXPECT_EQ(Counter(av), 3);

    const INummernkreis* nk = server->GetNummernkreis(av);
    ASSERT_NE(nk, nullptr);
    EXPECT_TRUE(nk->IsNummernGenerieren());
    EXPECT_TRUE(nk->IsNummernHochzaehlen());
    auto object = nk->CreateNKObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetAktZaehler(), 3);   // read now, not when the range was first loaded

    // A second opening of the same file finds the ranges and adds none.
    std::vector<Y_NummernkreisDaten> all;
    ASSERT_TRUE(server->GetAllNummernkreise(all));
    EXPECT_EQ(all.size(), 3u);
    // Even the last number of a standard range is a valid order-number key.
    auto key = Y_Uc_Basis::CreateKeyValidator(8);
    for (const Y_NummernkreisDaten& d : all) {
        Y_NKreisFormat f;
        ASSERT_TRUE(f.Parse(d.format));
        EXPECT_TRUE(key->IsValid(f.Format(d.maxZaehler))) << d.key.str();
    }
    int version = 0;
    EXPECT_TRUE(db.GetTableVersion(Y_UC_Nummernkreise::TableName, version));
    EXPECT_EQ(version, Y_UC_Nummernkreise::TableVersion);
}

TEST_F(NummernkreisTest, UsedUpRangeFailsAndKeepsItsCounter)
{
    const Y_ID id = Create("KURZ", "K{N:1}", 8);
    Y_LStringW n;
    ASSERT_TRUE(server->DrawNextNumber(id, n));
    EXPECT_EQ(n, "K8");
    ASSERT_TRUE(server->DrawNextNumber(id, n));
    EXPECT_EQ(n, "K9");
    errors.sink.Clear();
    EXPECT_FALSE(server->DrawNextNumber(id, n));
    EXPECT_TRUE(n.IsEmpty());
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_NKREIS_ERSCHOEPFT"));
    EXPECT_EQ(Counter(id), 10);

    // A counter set below the lowest number past the services is told as such, not as used up.
    ASSERT_TRUE(db.Execute("UPDATE " + std::string(Y_UC_Nummernkreise::TableName) +
                           " SET NK_ZAEHLER = 3 WHERE NK_ID = " + id.ToString().str()));
    errors.sink.Clear();
    EXPECT_FALSE(server->DrawNextNumber(id, n));
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_NKREIS_UNTER_MIN"));
    EXPECT_FALSE(errors.sink.HasKey("YCS_ERR_NKREIS_ERSCHOEPFT"));
    EXPECT_EQ(Counter(id), 3);

    // The generator gives nothing beyond the end either, so a search by offsets stops there.
    auto object = server->GetNummernkreis(id)->CreateNKObject();
    Y_NKreisGenerator generator;
    bool fest = false;
    generator.SetAktWert(object->GetAktZaehler());
    EXPECT_TRUE(generator.GenerateNKNummer(*object, fest).IsEmpty());
    EXPECT_FALSE(fest);
}

TEST_F(NummernkreisTest, UpwardSearchSkipsTakenNumbers)
{
    const Y_ID av = Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag();
    const auto taken = TakenFrom({"FA000001", "FA000002"});
    Y_LStringW n;
    ASSERT_TRUE(server->SearchFreeNumber(av, taken, false, n));
    EXPECT_EQ(n, "FA000003");
    EXPECT_EQ(Counter(av), 1);   // looking does not move the counter
    ASSERT_TRUE(server->SearchFreeNumber(av, taken, true, n));
    EXPECT_EQ(n, "FA000003");
    EXPECT_EQ(Counter(av), 4);   // drawing moves it past the number
}

TEST_F(NummernkreisTest, UpwardSearchEndsWithAnErrorOnAFullRangeOrAFailedTest)
{
    struct Case {
        const char* format;
        long long start;
        Y_NKreisBelegung answer;
        const char* key;
    };
    const Case cases[] = {
        {"V{N:1}", 5, Y_NKreisBelegung::Belegt, "YCS_ERR_NKREIS_VOLL"},       // 5 to 9 all taken
        {"FEST", 1, Y_NKreisBelegung::Belegt, "YCS_ERR_NKREIS_VOLL"},        // the one fixed number taken
        {"P{N:3}", 1, Y_NKreisBelegung::Fehler, "YCS_ERR_NKREIS_PRUEFUNG"},  // not known: never "free"
    };
    int tried = 0;
    int i = 0;
    for (const Case& c : cases) {
        const Y_ID id = Create(("R" + std::to_string(i++)).c_str(), c.format, c.start);
        for (bool draw : {false, true}) {
            errors.sink.Clear();
            tried = 0;
            Y_LStringW n;
            EXPECT_FALSE(server->SearchFreeNumber(id, [&](const Y_LStringW&) { ++tried; return c.answer; }, draw, n)) << c.format;
            EXPECT_TRUE(n.IsEmpty());
            EXPECT_TRUE(errors.sink.HasKey(c.key)) << c.format;
            EXPECT_EQ(Counter(id), c.start) << c.format;
        }
    }
    EXPECT_EQ(tried, 1);   // the failed test stops at the first number
}

TEST_F(NummernkreisTest, NumberDrawnInARolledBackTransactionIsGivenBack)
{
    const Y_ID av = Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag();
    Y_LStringW n;
    ASSERT_TRUE(db.BeginTransaction());
    ASSERT_TRUE(server->DrawNextNumber(av, n));
    EXPECT_EQ(n, "FA000001");
    ASSERT_TRUE(db.RollbackTransaction());
    ASSERT_TRUE(server->DrawNextNumber(av, n));
    EXPECT_EQ(n, "FA000001");
}

TEST_F(NummernkreisTest, RecordingAUsedNumberMovesTheCounterForwardOnly)
{
    const Y_ID av = Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag();
    bool changed = false;
    EXPECT_TRUE(server->UpdateNummernKreisData(av, "FA000041", changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(Counter(av), 42);
    EXPECT_TRUE(server->UpdateNummernKreisData(av, "FA000007", changed));   // an older number
    EXPECT_FALSE(changed);
    EXPECT_TRUE(server->UpdateNummernKreisData(av, "HANDARBEIT", changed)); // typed in another form
    EXPECT_FALSE(changed);
    EXPECT_EQ(Counter(av), 42);
    EXPECT_FALSE(server->UpdateNummernKreisData(Y_ID(0), "FA000050", changed));

    EXPECT_TRUE(server->ResetNummernKreisZaehler(av));
    EXPECT_EQ(Counter(av), 1);
    errors.sink.Clear();
    EXPECT_FALSE(server->ResetNummernKreisZaehler(Y_ID(123456789)));
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_NKREIS_UNBEKANNT"));
}

TEST_F(NummernkreisTest, ValidatorChecksFormAndCounterRange)
{
    const Y_ID id = Create("SPLIT", "{V}-{N:3}", 10, 500, Y_AtNummernkreisDokumentArt::KeyFertigungsAufteilung);
    auto object = server->GetNummernkreis(id)->CreateNKObject();
    ASSERT_NE(object, nullptr);
    struct Case {
        const char* number;
        bool checkRange;
        int expected;
    };
    const Case cases[] = {
        {"AT1-010", true, Y_Validator::Valid},   {"at1-500", true, Y_Validator::Valid},
        {"AT1-501", true, Y_Validator::Invalid}, {"AT1-501", false, Y_Validator::Valid},
        {"AT1-009", true, Y_Validator::Invalid}, {"AT1-10", true, Y_Validator::Invalid},
        {"", false, Y_Validator::Invalid},       {"AT1_010", false, Y_Validator::Invalid},
    };
    for (const Case& c : cases) {
        auto v = object->CreateNKreisValidator(c.checkRange);
        Y_LStringW detail;
        EXPECT_EQ(v->Check(c.number, detail), c.expected) << c.number;
        if (c.expected != Y_Validator::Valid) {
            EXPECT_FALSE(detail.IsEmpty());
        }
    }
    // The number the range gave out last passes as it stands.
    auto v = object->CreateNKreisValidator(true);
    v->SetCheckNumber("AT1-999");
    Y_LStringW detail;
    EXPECT_EQ(v->Check("AT1-999", detail), Y_Validator::Valid);
    errors.sink.Clear();
    v->Report("AT1-501", "out");
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_NKREIS_NUMMER_UNGUELTIG"));

    // Split ranges take the process and document numbers; without them no number is made.
    Y_NKreisGenerator generator;
    bool fest = false;
    generator.SetAktWert(object->GetAktZaehler() + 2);
    errors.sink.Clear();
    EXPECT_TRUE(generator.GenerateNKNummer(*object, fest).IsEmpty());
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_NKREIS_FELD_LEER"));
    generator.SetVorgangNr("AT7");
    EXPECT_EQ(generator.GenerateNKNummer(*object, fest), "AT7-012");
    EXPECT_FALSE(fest);
    Y_LStringW n;
    ASSERT_TRUE(server->DrawNextNumber(id, n, "AT7"));
    EXPECT_EQ(n, "AT7-010");

    // Only the split ranges are offered to the split settings.
    Y_ListItemList list;
    ASSERT_TRUE(server->GetItemListItemsByDokumentArt(list, Y_AtNummernkreisDokumentArt::KeyFertigungsAufteilung));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetData(), id);
    EXPECT_EQ(list.GetAt(0)->GetText(0), "SPLIT");
    list.RemoveAll();
    ASSERT_TRUE(server->GetItemListItemsByDokumentArt(list, Y_AtNummernkreisDokumentArt::KeyFertigungsAuftrag));
    EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(NummernkreisTest, CreatingRefusesBadRanges)
{
    Create("EINS", "E{N:4}");
    struct Case {
        const char* key;
        const char* format;
        long long start;
        const char* error;
    };
    const Case cases[] = {
        {"eins", "X{N}", 1, "YCS_ERR_NKREIS_KEY_VORHANDEN"},   // keys compare without regard to case
        {"", "X{N}", 1, "YCS_ERR_NKREIS_KEY_UNGUELTIG"},
        {"ZU_LANGER_SCHLUESSEL_X", "X{N}", 1, "YCS_ERR_NKREIS_KEY_UNGUELTIG"},
        {"ZWEI", "X{Q}", 1, "YCS_ERR_NKREIS_FORMAT_UNGUELTIG"},
        {"ZWEI", "X{N:2}", 100, "YCS_ERR_NKREIS_ZAEHLER_UNGUELTIG"},   // beyond what two digits show
        {"ZWEI'; DROP TABLE YCS_NUMMERNKREIS; --", "X{N}", 1, "YCS_ERR_NKREIS_KEY_UNGUELTIG"},
    };
    for (const Case& c : cases) {
        Y_NummernkreisDaten d;
        d.key = c.key;
        d.format = c.format;
        d.zaehler = d.minZaehler = c.start;
        d.maxZaehler = 0;
        errors.sink.Clear();
        Y_ID id;
        EXPECT_FALSE(server->CreateNummernkreis(d, id)) << c.key;
        EXPECT_TRUE(errors.sink.HasKey(c.error)) << c.key;
    }
    // A quote in a key is just a character.
    const Y_ID quoted = Create("O'HARA", "OH{N:3}");
    ASSERT_NE(server->GetNummernkreisByKey("o'hara"), nullptr);
    EXPECT_EQ(server->GetNummernkreisByKey("o'hara")->GetId(), quoted);
    std::vector<Y_NummernkreisDaten> all;
    ASSERT_TRUE(server->GetAllNummernkreise(all));
    EXPECT_EQ(all.size(), 5u);
}

// The ranges are kept between readings; what another connection (workstation) changes is seen at
// the next one, also after the database was opened again.
TEST_F(NummernkreisTest, ARangeChangedByAnotherConnectionIsSeenAtTheNextReading)
{
    const Y_ID id = Create("WECHSEL", "WE{N:4}");
    ASSERT_TRUE(server->ReloadData());
    const INummernkreis* nk = server->GetNummernkreis(id);
    ASSERT_NE(nk, nullptr);
    EXPECT_TRUE(nk->IsNummernGenerieren());
    auto other = [&](const std::string& sql) {
        std::string error;
        EXPECT_TRUE(ExecuteOnOwnConnection(dir.Database("nk.db"), sql, &error)) << error;
    };
    const std::string where = " WHERE NK_ID = " + id.ToString().str();
    other(std::string("UPDATE ") + Y_UC_Nummernkreise::TableName + " SET NK_GENERIEREN = 0" + where);
    ASSERT_TRUE(server->ReloadData());
    nk = server->GetNummernkreis(id);
    ASSERT_NE(nk, nullptr);
    EXPECT_FALSE(nk->IsNummernGenerieren());

    // Changed while this process had the database closed.
    db.Close();
    other(std::string("UPDATE ") + Y_UC_Nummernkreise::TableName + " SET NK_GENERIEREN = 1" + where);
    ASSERT_TRUE(db.Open(dir.Database("nk.db")));
    ASSERT_TRUE(server->ReloadData());
    nk = server->GetNummernkreis(id);
    ASSERT_NE(nk, nullptr);
    EXPECT_TRUE(nk->IsNummernGenerieren());
    // A range this process makes is found at once.
    const Y_ID neu = Create("NEU", "NE{N:4}");
    EXPECT_NE(server->GetNummernkreisByKey("neu"), nullptr);
    EXPECT_NE(server->GetNummernkreis(neu), nullptr);
}

// A used number is recorded by the range as it is stored when it is recorded, whatever another
// connection changed since this process last read the range.
TEST_F(NummernkreisTest, AUsedNumberIsRecordedByTheRangeAsStoredNow)
{
    struct Case {
        const char* change;   // SET part run by another connection after the reading; "" for none
        bool changed;
        long long counter;    // afterwards
    };
    const Case cases[] = {
        {"", true, 6},
        {"NK_FORMAT = 'XY{N:4}'", false, 1},   // no longer the number's form
        {"NK_MAXZAEHLER = 4", false, 1},       // beyond the range's end now
        {"NK_MINZAEHLER = 6", false, 1},       // below the range's start now
        {"NK_ZAEHLER = 9", false, 9},          // another workstation went further
        {"NK_FORMAT = 'ZW0{N:3}'", true, 6},   // another form the number still fits
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const Y_ID id = Create(("ZW" + std::to_string(i++)).c_str(), "ZW{N:4}");
        Y_NummernkreisDaten read;
        ASSERT_NE(server->ReadNummernkreis(id, read), nullptr);
        EXPECT_EQ(read.zaehler, 1);
        if (*c.change) {
            std::string error;
            ASSERT_TRUE(ExecuteOnOwnConnection(dir.Database("nk.db"),
                                               std::string("UPDATE ") + Y_UC_Nummernkreise::TableName + " SET " +
                                                   c.change + " WHERE NK_ID = " + id.ToString().str(),
                                               &error))
                << error;
        }
        bool changed = !c.changed;
        EXPECT_TRUE(server->UpdateNummernKreisData(id, "ZW0005", changed));
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(Counter(id), c.counter);
        // Read again, the range is as stored.
        const INummernkreis* now = server->ReadNummernkreis(id, read);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(read.zaehler, c.counter);
        EXPECT_EQ(server->GetNummernkreis(id), now);
    }
    // A range removed elsewhere is gone at the next reading.
    const Y_ID gone = Create("WEG", "WG{N:3}");
    Y_NummernkreisDaten read;
    ASSERT_NE(server->ReadNummernkreis(gone, read), nullptr);
    ASSERT_TRUE(ExecuteOnOwnConnection(dir.Database("nk.db"), std::string("DELETE FROM ") + Y_UC_Nummernkreise::TableName +
                                                                  " WHERE NK_ID = " + gone.ToString().str()));
    EXPECT_EQ(server->ReadNummernkreis(gone, read), nullptr);
    bool changed = true;
    errors.sink.Clear();
    EXPECT_FALSE(server->UpdateNummernKreisData(gone, "WG005", changed));
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_NKREIS_UNBEKANNT"));
}

TEST_F(NummernkreisTest, UsersOwnRangeWinsOverTheStandardRange)
{
    EXPECT_EQ(Y_NKreisUserSettings::Get(), nullptr);
    const Y_ID own = Create("MEIN", "MK{N:5}");
    Y_Error error;
    ASSERT_TRUE(Y_NKreisUserSettings::SetNummernkreisFertigungsAuftrag("mein", &error));
    auto settings = Y_NKreisUserSettings::Get();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetNKreisYidFertigungsAuftrag(), own);

    EXPECT_FALSE(Y_NKreisUserSettings::SetNummernkreisFertigungsAuftrag("FEHLT", &error));
    EXPECT_TRUE(error.ContainsKey("YCS_ERR_NKREIS_UNBEKANNT"));
    // A chosen range that has gone counts as no choice.
    ASSERT_TRUE(YGetSettings()->SetUserSettingText(Y_NKreisUserSettings::SettingKey, Y_NKreisUserSettings::SettingEntry, "WEG"));
    EXPECT_EQ(Y_NKreisUserSettings::Get(), nullptr);
    EXPECT_FALSE(errors.sink.Texts().empty());

    ASSERT_TRUE(Y_NKreisUserSettings::SetNummernkreisFertigungsAuftrag(""));
    EXPECT_EQ(Y_NKreisUserSettings::Get(), nullptr);
}

// Two real processes on one database file.
class NummernkreisProcessTest : public NummernkreisTest {
protected:
    // Starts two helpers in the given mode, lets them go together and returns every line they printed.
    std::vector<std::string> RunTwo(const char* mode, int count)
    {
        const std::string go = dir.File("go");
        FILE* p[2];
        for (FILE*& f : p) {
            const std::string cmd = BuiltProgram("nummernkreis_helper") + " " + mode + " '" + dir.Database("nk.db") + "' " +
                                    std::to_string(count) + " '" + go + "'";
            f = popen(cmd.c_str(), "r");
        }
        std::ofstream(go).put('x');
        std::vector<std::string> lines;
        for (FILE* f : p) {
            if (!f) continue;
            char buf[128];
            while (fgets(buf, sizeof buf, f)) lines.emplace_back(std::string(buf).substr(0, std::strlen(buf) - 1));
            EXPECT_EQ(pclose(f), 0) << mode;
        }
        return lines;
    }
};

TEST_F(NummernkreisProcessTest, TwoProcessesDrawingTogetherNeverGetTheSameNumber)
{
    const Y_ID av = Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag();   // the table exists before they start
    const std::vector<std::string> numbers = RunTwo("draw", 500);
    ASSERT_EQ(numbers.size(), 1000u);
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), 1000u);
    EXPECT_EQ(Counter(av), 1001);
}

TEST_F(NummernkreisProcessTest, OrdersStoredByTwoProcessesTogetherNeverShareANumber)
{
    ASSERT_TRUE(db.Execute("CREATE TABLE NKTEST_ORDERS (NR TEXT NOT NULL, PID INTEGER NOT NULL)"));
    const Y_ID av = Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag();
    const std::vector<std::string> numbers = RunTwo("store", 500);
    ASSERT_EQ(numbers.size(), 1000u);
    Y_DbStatement st = db.Prepare("SELECT COUNT(*), COUNT(DISTINCT NR), COUNT(DISTINCT PID) FROM NKTEST_ORDERS");
    ASSERT_EQ(st.Step(), Y_DbStatement::Row);
    EXPECT_EQ(st.ColumnInt64(0), 1000);
    EXPECT_EQ(st.ColumnInt64(1), 1000);
    EXPECT_EQ(st.ColumnInt64(2), 2);
    EXPECT_EQ(Counter(av), 1001);
}

}  // namespace
