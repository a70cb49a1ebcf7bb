#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "support/TestSupport.h"
#include "YCS32U.h"

TEST(LandServer, FindsCountriesByEitherCodeAndById)
{
    Y_LandServer* server = YGetLandServer();
    ASSERT_NE(server, nullptr);
    EXPECT_GE(server->GetCount(), 249);

    struct Case { const char* code; int id; const char* iso; const char* key; const char* name; };
    const Case cases[] = {
        {"DE", 276, "DE", "DEU", "Deutschland"},
        {"at", 40, "AT", "AUT", "Österreich"},
        {"CHE", 756, "CH", "CHE", "Schweiz"},
        {" nl ", 528, "NL", "NLD", "Niederlande"},
        {"AX", 248, "AX", "ALA", "Åland-Inseln"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const ILand* land = server->GetLandByIsoCode(c.code);
        ASSERT_NE(land, nullptr);
        EXPECT_EQ(land->GetId(), Y_ID(c.id));
        EXPECT_EQ(land->GetIsoCode(), c.iso);
        EXPECT_EQ(land->GetKey(), c.key);
        EXPECT_EQ(land->GetName(), c.name);
        EXPECT_EQ(server->GetLandById(Y_ID(c.id)), land);
    }
    for (const char* unknown : {"", "XX", "D", "DEUT", "'; DROP TABLE x; --"})
        EXPECT_EQ(server->GetLandByIsoCode(unknown), nullptr) << unknown;
    EXPECT_EQ(server->GetLandById(Y_ID(0)), nullptr);
    EXPECT_EQ(server->GetLandById(Y_ID(999)), nullptr);
}

TEST(LandServer, ListsCountriesSortedByName)
{
    Y_ListItemList list;
    ASSERT_TRUE(YGetLandServer()->FillListItems(list));
    ASSERT_EQ(list.GetSize(), YGetLandServer()->GetCount());
    for (int i = 1; i < list.GetSize(); ++i)
        EXPECT_LE(list.GetAt(i - 1)->GetText(0).CompareNoCase(list.GetAt(i)->GetText(0)), 0);
    const Y_ListItem* de = list.FindByData(Y_ID(276));
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->GetText(1), "DE");
}

TEST(LandServer, BuiltOnceWhenManyThreadsAsk)
{
    Y_SingletonManager::ReleaseModule("YCS32U");
    std::vector<Y_LandServer*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = YGetLandServer(); });
    for (auto& t : threads) t.join();
    for (Y_LandServer* s : seen) EXPECT_EQ(s, seen[0]);
}

TEST(LandServer, SkipsMalformedLinesOfAFile)
{
    TempDir dir;
    {
        std::ofstream out(dir.File("countries.tsv"));
        out << "# comment\nDE\tDEU\t276\tDeutschland\nDE\tDEX\t999\tDoppelt\nXY\tXYZ\tabc\tKaputt\nFR\tFRA\t250\n"
               "IT\tITA\t380\tItalien\r\n";
    }
    Y_LandServer server;
    ASSERT_TRUE(server.LoadFile(dir.File("countries.tsv")));
    EXPECT_EQ(server.GetCount(), 2);
    ASSERT_NE(server.GetLandByIsoCode("IT"), nullptr);
    EXPECT_EQ(server.GetLandByIsoCode("IT")->GetName(), "Italien");
    EXPECT_FALSE(server.LoadFile(dir.File("missing.tsv")));
}
