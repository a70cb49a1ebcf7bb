/*
 * Checks the enumeration base classes with small test enumerations that differ in how their value
 * table is filled. A value object holds its key and asks GetEnumData for the table, which a static
 * Y_SingletonSlot builds on first use and shares between all objects of the class. The slots are
 * registered with Y_SingletonManager under the module dorv_bp, so a table can be released by the
 * manager or by its owner and is built anew at the next use. The fixture releases the singletons
 * before and after each test, so no table carries over.
 */
#include <atomic>
#include <barrier>
#include <thread>

#include <gtest/gtest.h>

#include "YAF32U.h"

namespace {

// Test enumerations, one for each way of building a value table.
std::atomic<int> g_statusBuilds{0};

class TestStatusData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(TestStatusData)
};

// Declared ahead of the slot because the two need each other: the slot takes the function's
// address and the function releases the slot.
void ReleaseStatusData(bool byManager);
// With constinit the slot is initialised at compile time, so it is ready before any static
// constructor could ask for the table.
constinit Y_SingletonSlot<TestStatusData> s_statusData(&ReleaseStatusData, "dorv_bp");
// False stands for a release by the owner, in which case the slot also takes its table off the
// manager's list.
void ReleaseStatusData(bool byManager) { s_statusData.Release(byManager); }

// Key, DB key and picture; the DB key of the second value differs from the number in its key.
class TestStatus : public IPicturedEnum {
    Y_DECLARE_CLASSNAME(TestStatus)
public:
    TestStatus() = default;
    // Set has to be called in this class, not in a base constructor: it looks the key up through
    // the virtual GetEnumData, which reaches this override only once the TestStatus part is under
    // construction.
    explicit TestStatus(const Y_LStringW& key) { Set(key); }
    explicit TestStatus(int dbKey) { SetByDBKey(X_Int32(dbKey)); }
    Y_EnumData* GetEnumData() const override
    {
        // The lambda runs only while the slot is empty, so the counter inside it counts real
        // builds, not calls.
        return s_statusData.Get([] {
            ++g_statusBuilds;
            auto d = std::make_unique<TestStatusData>();
            d->BeginInitEnumData();
            d->AddValue(0, "TSTATUS_0_OFFEN", 0);
            // The arguments are DB key, key text and picture index: this value is stored as 1
            // although its key contains a 5, and it shows picture 4.
            d->AddValue(1, "TSTATUS_5_GEDRUCKT", 4);
            d->AddValue(9, "TSTATUS_9_FERTIG", 1);
            d->FinishInitEnumData();
            return d;
        });
    }
};

class TestKindData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(TestKindData)
};
void ReleaseKindData(bool byManager);
constinit Y_SingletonSlot<TestKindData> s_kindData(&ReleaseKindData, "dorv_bp");
void ReleaseKindData(bool byManager) { s_kindData.Release(byManager); }

// Key and DB key, added in the table's own constructor.
class TestKindDataBuilt : public TestKindData {
public:
    // The table is complete when the constructor returns, so the slot never sees it half filled.
    TestKindDataBuilt()
    {
        BeginInitEnumData();
        AddValue(1, "TKIND_KONSTRUKTION");
        AddValue(2, "TKIND_ARTIKEL");
        FinishInitEnumData();
    }
};

class TestKind : public IEnum {
    Y_DECLARE_CLASSNAME(TestKind)
public:
    explicit TestKind(const Y_LStringW& key = {}) { Set(key); }
    Y_EnumData* GetEnumData() const override
    {
        // The slot is typed for the base, so the object is handed over as TestKindData. The
        // derived class adds only its filling constructor and no data.
        return s_kindData.Get([] { return std::unique_ptr<TestKindData>(new TestKindDataBuilt()); });
    }
};

class TestKeysData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(TestKeysData)
};
void ReleaseKeysData(bool byManager);
constinit Y_SingletonSlot<TestKeysData> s_keysData(&ReleaseKeysData, "dorv_bp");
void ReleaseKeysData(bool byManager) { s_keysData.Release(byManager); }

// Keys only, one AddValue each.
class TestRequester : public IEnum {
    Y_DECLARE_CLASSNAME(TestRequester)
public:
    explicit TestRequester(const Y_LStringW& key = {}) { Set(key); }
    Y_EnumData* GetEnumData() const override
    {
        return s_keysData.Get([] {
            auto d = std::make_unique<TestKeysData>();
            d->BeginInitEnumData();
            // A value added by key alone has a null DB key.
            d->AddValue("Hub2D");
            d->AddValue("NUPA");
            d->FinishInitEnumData();
            return d;
        });
    }
};

class TestListData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(TestListData)
};
void ReleaseListData(bool byManager);
constinit Y_SingletonSlot<TestListData> s_listData(&ReleaseListData, "dorv_bp");
void ReleaseListData(bool byManager) { s_listData.Release(byManager); }

// A plain list of key texts.
class TestChoice : public IEnum {
    Y_DECLARE_CLASSNAME(TestChoice)
public:
    explicit TestChoice(const Y_LStringW& key = {}) { Set(key); }
    Y_EnumData* GetEnumData() const override
    {
        return s_listData.Get([] {
            auto d = std::make_unique<TestListData>();
            // Needs no begin and finish calls around it; the list form replaces the content of the
            // table in one step.
            d->InitEnumData(std::vector<Y_LStringW>{"CHOICE_AUTO", "CHOICE_MANUELL"});
            return d;
        });
    }
};

class EnumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first: the resource is a managed singleton too, so texts set before the
        // release would be lost with it.
        Y_SingletonManager::ReleaseAll();
        g_statusBuilds = 0;
        // TSTATUS_5_GEDRUCKT gets no text on purpose; the display test uses it for the fallback to
        // the key.
        YGetResource()->SetText("TSTATUS_9_FERTIG", "Fertig");
        YGetResource()->SetText("TSTATUS_0_OFFEN", "Offen");
    }
    void TearDown() override { Y_SingletonManager::ReleaseAll(); }
};

TEST_F(EnumTest, FourWaysOfBuildingGiveTablesInOrder)
{
    Y_String_Array keys;
    ASSERT_TRUE(TestStatus().GetEnumValues(keys));
    EXPECT_EQ(keys, (Y_String_Array{"TSTATUS_0_OFFEN", "TSTATUS_5_GEDRUCKT", "TSTATUS_9_FERTIG"}));
    ASSERT_TRUE(TestKind().GetEnumValues(keys));
    EXPECT_EQ(keys, (Y_String_Array{"TKIND_KONSTRUKTION", "TKIND_ARTIKEL"}));
    ASSERT_TRUE(TestRequester().GetEnumValues(keys));
    EXPECT_EQ(keys, (Y_String_Array{"Hub2D", "NUPA"}));
    ASSERT_TRUE(TestChoice().GetEnumValues(keys));
    EXPECT_EQ(keys, (Y_String_Array{"CHOICE_AUTO", "CHOICE_MANUELL"}));

    EXPECT_EQ(TestStatus("TSTATUS_5_GEDRUCKT").GetDBKey().Get(), 1);
    EXPECT_EQ(TestStatus("TSTATUS_5_GEDRUCKT").GetPictureID(), 4);
    EXPECT_EQ(TestStatus("TSTATUS_9_FERTIG").GetPictureID(), 1);
    EXPECT_EQ(TestKind("TKIND_ARTIKEL").GetDBKey().Get(), 2);
    EXPECT_EQ(TestKind("TKIND_ARTIKEL").GetPictureID(), -1);
    EXPECT_TRUE(TestRequester("NUPA").GetDBKey().IsNull());
    // Peek returns the table without building it; the calls above have already done that.
    EXPECT_EQ(s_statusData.Peek()->ClassName(), "TestStatusData");
}

TEST_F(EnumTest, DuplicatesAreRefusedWhileBuilding)
{
    TestListData d;
    d.BeginInitEnumData();
    EXPECT_TRUE(d.AddValue(1, "A"));
    EXPECT_FALSE(d.AddValue(2, "a"));   // same key, other case
    EXPECT_FALSE(d.AddValue(1, "B"));   // same DB key
    EXPECT_FALSE(d.AddValue(""));
    d.FinishInitEnumData();
    EXPECT_EQ(d.GetCount(), 1);
    // The second X is refused and makes the result false, but X and Y stay. The A from before is
    // gone, otherwise the count would be 3.
    EXPECT_FALSE(d.InitEnumData(std::vector<Y_LStringW>{"X", "Y", "X"}));
    EXPECT_EQ(d.GetCount(), 2);
}

TEST_F(EnumTest, UnknownKeysAreKeptAndDifferFromListedValues)
{
    Y_Error err;
    TestStatus unknown;
    // The key UNKNOWN is accepted without an error although the table does not list it. Other
    // unlisted keys are kept as well, but Set returns false and reports them.
    EXPECT_TRUE(unknown.Set("UNKNOWN", &err));
    EXPECT_TRUE(err.IsEmpty());
    EXPECT_EQ(unknown.Get(), "UNKNOWN");
    EXPECT_FALSE(unknown.IsListed());
    EXPECT_TRUE(unknown.GetDBKey().IsNull());

    TestStatus odd;
    EXPECT_FALSE(odd.Set("TSTATUS_7_ANDERS", &err));
    EXPECT_TRUE(err.ContainsKey("YAF_ERR_ENUM_UNKNOWN_KEY"));
    EXPECT_EQ(odd.Get(), "TSTATUS_7_ANDERS");
    EXPECT_EQ(odd.GetPictureID(), -1);
    EXPECT_TRUE(odd.GetDBKey().IsNull());

    Y_String_Array keys;
    TestStatus().GetEnumValues(keys);
    for (const Y_LStringW& k : keys) {
        EXPECT_NE(TestStatus(k).Get(), unknown.Get());
        EXPECT_NE(TestStatus(k).Get(), odd.Get());
    }
    // Two values without a value are equal; a key in other case finds the listed spelling.
    EXPECT_EQ(TestStatus().Get(), TestStatus("").Get());
    EXPECT_EQ(TestStatus("tstatus_9_fertig").Get(), "TSTATUS_9_FERTIG");
}

// A number missing from the table becomes its own decimal text as key, and GetDBKey turns that
// text back into the number: 5 becomes "5" and is written back as 5. A record with an unlisted
// number thus survives reading and saving.
TEST_F(EnumTest, DbKeyConversions)
{
    struct Case {
        X_Int32 dbKey;
        const char* key;
        bool listed;
    };
    const Case cases[] = {
        {X_Int32(0), "TSTATUS_0_OFFEN", true},
        {X_Int32(1), "TSTATUS_5_GEDRUCKT", true},
        {X_Int32(5), "5", false},     // the number in a key is not its DB key
        {X_Int32(-3), "-3", false},
        {X_Int32(), "", true},        // null stays null
    };
    for (const Case& c : cases) {
        TestStatus v;
        Y_Error err;
        EXPECT_EQ(v.SetByDBKey(c.dbKey, &err), c.listed) << c.key;
        EXPECT_EQ(v.Get(), c.key);
        // What was read is written back unchanged, also for a number the table does not know.
        EXPECT_TRUE(v.GetDBKey().Equals(c.dbKey)) << c.key;
    }
}

TEST_F(EnumTest, DisplayTextsAndListItems)
{
    EXPECT_EQ(TestStatus("TSTATUS_9_FERTIG").GetT(), "Fertig");
    EXPECT_EQ(TestStatus("TSTATUS_5_GEDRUCKT").GetT(), "TSTATUS_5_GEDRUCKT");   // no text: the key
    EXPECT_EQ(TestStatus().GetT(), "");

    Y_String_Array texts;
    ASSERT_TRUE(TestStatus().GetTEnumValues(texts));
    EXPECT_EQ(texts, (Y_String_Array{"Offen", "TSTATUS_5_GEDRUCKT", "Fertig"}));

    Y_ListItemList list;
    list.AddTail(std::make_unique<Y_ListItem>("alle"));
    Y_String_Array keys;
    TestStatus().GetEnumValues(keys);
    // False appends to the list, so the item added by hand stays in front: 1 + 3 = 4. True in the
    // later call empties the list first.
    EXPECT_TRUE(TestStatus().FillListItems(keys, list, false));
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list.GetAt(0)->GetPicture(0), -1);
    EXPECT_EQ(list.GetAt(1)->GetText(0), "Offen");
    EXPECT_EQ(list.GetAt(2)->GetKey(), "TSTATUS_5_GEDRUCKT");
    EXPECT_EQ(list.GetAt(2)->GetPicture(0), 4);
    EXPECT_EQ(list.GetAt(3)->GetData(), Y_ID(9));

    // An unlisted key makes the result false but still gets an item, with the key as its text.
    EXPECT_FALSE(TestStatus().FillListItems(Y_String_Array{"NOPE"}, list, true));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->GetText(0), "NOPE");

    auto pictures = TestStatus().CreatePictureList();
    EXPECT_EQ(pictures->GetCount(), 5);   // indexes 0..4 are used
}

TEST_F(EnumTest, ArchiveRoundTripAndShortArchive)
{
    TestStatus v("TSTATUS_9_FERTIG");
    Y_Archive ar;
    v.StoreToArchive(ar);
    EXPECT_EQ(ar.GetSize(), v.GetArchiveSize());

    TestStatus back;
    ASSERT_TRUE(back.LoadFromArchive(ar));
    EXPECT_EQ(back.Get(), v.Get());

    Y_RecordingErrorHandler sink;
    // The sink lives on this stack frame, so the old one must be put back before the test returns.
    // The checks in between are EXPECT, because a failing ASSERT would leave the function early
    // and skip that.
    IErrorHandler* old = YGetActiveErrorHandler()->SetSink(&sink);
    for (int cut = 0; cut < ar.GetSize(); ++cut) {
        std::vector<std::uint8_t> bytes(ar.GetBytes().begin(), ar.GetBytes().begin() + cut);
        Y_Archive shortAr(bytes);
        // Unlike Y_TechnikInfos, which is emptied, an enumeration value keeps its old key when a
        // load fails.
        TestStatus target("TSTATUS_0_OFFEN");
        EXPECT_FALSE(target.LoadFromArchive(shortAr)) << cut;
        EXPECT_EQ(target.Get(), "TSTATUS_0_OFFEN") << cut;
    }
    YGetActiveErrorHandler()->SetSink(old);
    EXPECT_FALSE(sink.Errors().empty());
}

TEST_F(EnumTest, TableIsBuiltOnceUnderConcurrentFirstUse)
{
    constexpr int threads = 8;
    for (int round = 0; round < 20; ++round) {
        // Empties the slot, so that each round has a first use to compete for.
        Y_SingletonManager::ReleaseModule("dorv_bp");
        g_statusBuilds = 0;
        std::barrier start(threads);
        // Sized up front: each thread writes only its own element, so no lock is needed, and the
        // joins make the results visible here. The index is captured by value because the loop
        // goes on changing it.
        std::vector<Y_EnumData*> seen(threads);
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i)
            pool.emplace_back([&, i] {
                start.arrive_and_wait();
                seen[static_cast<std::size_t>(i)] = TestStatus().GetEnumData();
            });
        for (auto& t : pool) t.join();
        EXPECT_EQ(g_statusBuilds.load(), 1);
        for (Y_EnumData* p : seen) EXPECT_EQ(p, seen[0]);
        EXPECT_EQ(seen[0]->GetCount(), 3);
        EXPECT_TRUE(Y_SingletonManager::IsRegistered(seen[0]));
    }
}

TEST_F(EnumTest, ReleasedTableIsBuiltAndRegisteredAgain)
{
    TestStatus().GetEnumData();
    TestStatus().GetEnumData();
    EXPECT_EQ(g_statusBuilds.load(), 1);
    EXPECT_EQ(Y_SingletonManager::GetCount("dorv_bp"), 1);

    // Returns the number of tables released; the module name is matched without regard to case.
    EXPECT_EQ(Y_SingletonManager::ReleaseModule("DORV_BP"), 1);
    EXPECT_EQ(s_statusData.Peek(), nullptr);
    EXPECT_EQ(Y_SingletonManager::GetCount("dorv_bp"), 0);

    EXPECT_EQ(TestStatus("TSTATUS_9_FERTIG").GetDBKey().Get(), 9);
    EXPECT_EQ(g_statusBuilds.load(), 2);
    EXPECT_EQ(Y_SingletonManager::GetCount("dorv_bp"), 1);

    // A release by the owner unregisters the table itself.
    ReleaseStatusData(false);
    EXPECT_EQ(Y_SingletonManager::GetCount("dorv_bp"), 0);
}

TEST_F(EnumTest, DocumentKindsOfTheFramework)
{
    EXPECT_EQ(Y_AtVKBelegArt::EnumValueToDBKey(X_String("VKBELEGART_30_BETRIEBSAUFTRAG")).Get(), 30);
    EXPECT_TRUE(Y_AtVKBelegArt::EnumValueToDBKey(X_String()).IsNull());
    // An unlisted key gives null; the 99 is not read out of its text.
    EXPECT_TRUE(Y_AtVKBelegArt::EnumValueToDBKey(X_String("VKBELEGART_99")).IsNull());
    EXPECT_EQ(Y_AtVKBelegArt::DBKeyToEnumValue(X_Int32(20)).Get(), "VKBELEGART_20_AUFTRAG");
    EXPECT_TRUE(Y_AtVKBelegArt::DBKeyToEnumValue(X_Int32()).IsNull());
    EXPECT_TRUE(Y_AtVKBelegArt::BetriebsAuftrag().IstBetriebsAuftrag());
    // With an argument the key passed in is tested, not the object's own value, which is empty
    // here.
    EXPECT_TRUE(Y_AtVKBelegArt().IstBetriebsAuftrag("vkbelegart_30_betriebsauftrag"));
    EXPECT_FALSE(Y_AtVKBelegArt::Auftrag().IstBetriebsAuftrag());
    EXPECT_FALSE(Y_AtVKBelegArt::EmptyValue() == Y_AtVKBelegArt::Auftrag());
    EXPECT_EQ(Y_AtVKBelegArt(20), Y_AtVKBelegArt::Auftrag());
    EXPECT_EQ(Y_AtVKBelegArt::Auftrag().GetT(), "Auftrag");
}

}  // namespace
