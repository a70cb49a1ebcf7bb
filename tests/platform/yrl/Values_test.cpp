/*
 * Checks the nullable value types, the owning pointer array, the string containers and the id
 * generator. Values are also handled through their common base class, so copying, comparing and
 * printing must follow the actual kind. Ownership is checked by counting live objects, and the id
 * test swaps a process-wide source that has to be removed again at the end.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "YRL32U.h"

TEST(XValues, NullClearedAndEquality)
{
    X_String s;
    EXPECT_TRUE(s.IsNull());
    s.Clear();
    EXPECT_FALSE(s.IsNull());   // a cleared text is empty, not null
    EXPECT_TRUE(s.Get().IsEmpty());
    // Null and empty differ, although Get() gives an empty text for both.
    EXPECT_FALSE(s == X_String());
    s = "abc";
    s.SetNull();
    EXPECT_TRUE(s.IsNull());
    EXPECT_EQ(s.Get(), "");   // nothing of the old value shows through
    EXPECT_TRUE(s == X_String());

    // Equal only for the same kind: an int32 5 is no int64 5, a null int32 no null string.
    EXPECT_FALSE(X_Int32(5).Equals(X_Int64(5)));
    EXPECT_FALSE(X_Int32().Equals(X_String()));
    EXPECT_TRUE(X_Int64(5).Equals(X_Int64(5)));
    EXPECT_FALSE(X_Int64(5).Equals(X_Int64()));
    EXPECT_TRUE(X_Bool(false).Equals(X_Bool(false)));
    EXPECT_FALSE(X_Bool(false).Equals(X_Bool()));

    // An invalid date or timestamp is null.
    EXPECT_TRUE(X_Date(Y_Date(2023, 2, 29)).IsNull());
    // The variable starts with a valid date, so the assignment itself must bring about the null.
    X_Date d(Y_Date(2024, 1, 1));
    d = Y_Date();
    EXPECT_TRUE(d.IsNull());
    EXPECT_TRUE(X_DateTime(Y_DateTime()).IsNull());

    struct Case {
        std::unique_ptr<X_DataType> value;
        const char* text;
    };
    Case cases[] = {
        {std::make_unique<X_Int32>(-3), "-3"},
        {std::make_unique<X_Id>(Y_ID(77)), "77"},
        {std::make_unique<X_Bool>(true), "1"},
        {std::make_unique<X_Date>(Y_Date(2024, 2, 29)), "2024-02-29"},
        {std::make_unique<X_DateTime>(Y_DateTime(Y_Date(2024, 2, 29), 1, 2, 3)), "2024-02-29T01:02:03"},
        {std::make_unique<X_Double>(0.1), "0.10000000000000001"},
        {std::make_unique<X_Blob>(std::vector<std::uint8_t>{1, 2}), "2 bytes"},
    };
    // Doubles are written with 17 significant digits, enough to read the same value back, which is
    // why 0.1 shows its tail. A null prints as empty text whatever the kind.
    for (const Case& c : cases) {
        EXPECT_EQ(c.value->ToString(), c.text);
        c.value->SetNull();
        EXPECT_EQ(c.value->ToString(), "") << c.text;
    }
}

TEST(XValues, CloneAndFactoryGiveIndependentValuesOfTheKind)
{
    for (X_TypeKind k : {X_TypeKind::String, X_TypeKind::Int32, X_TypeKind::Int64, X_TypeKind::Id, X_TypeKind::Date,
                         X_TypeKind::DateTime, X_TypeKind::Bool, X_TypeKind::Blob, X_TypeKind::Double}) {
        std::unique_ptr<X_DataType> v = X_CreateValue(k);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetKind(), k);
        EXPECT_TRUE(v->IsNull());
        // Both sides are null here, and two nulls of one kind count as equal.
        EXPECT_TRUE(v->Clone()->Equals(*v)) << X_TypeKindName(k);
    }

    X_String s("Größe");
    std::unique_ptr<X_DataType> c = s.Clone();
    s = "other";
    EXPECT_EQ(c->ToString(), "Größe");

    // Copies of a blob share the bytes until one of them gets a new archive.
    X_Blob a(std::vector<std::uint8_t>{1, 2, 3});
    X_Blob b = a;
    // This compares pointers: both values name the very same archive object. Replacing it in b
    // only redirects b, so a keeps 1, 2, 3.
    EXPECT_EQ(a.GetArchive(), b.GetArchive());
    b.SetArchive(std::make_shared<Y_Archive>(std::vector<std::uint8_t>{9}));
    EXPECT_EQ(a.GetBytes(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(a.Equals(b));
    b.SetArchive(nullptr);
    EXPECT_TRUE(b.IsNull());
    EXPECT_TRUE(X_Blob(std::vector<std::uint8_t>{4}).Equals(X_Blob(std::vector<std::uint8_t>{4})));   // by content
}

namespace {
// Counts living instances through a counter owned by the test, which must outlive them. Copying
// counts up as well, so a shallow copy of the array would show as a missing increase.
struct Tracked {
    explicit Tracked(int v, int* alive) : value(v), alive(alive) { ++*alive; }
    Tracked(const Tracked& o) : value(o.value), alive(o.alive) { ++*alive; }
    ~Tracked() { --*alive; }
    int value;
    int* alive;
};
}   // namespace

TEST(PtrArray, OwnsItsElements)
{
    int alive = 0;
    {
        Y_PtrArray<Tracked> list;
        // A null pointer is refused with -1 and takes no slot.
        EXPECT_EQ(list.Add(std::unique_ptr<Tracked>()), -1);
        for (int v : {3, 1, 2, 1}) list.Add(std::make_unique<Tracked>(v, &alive));
        EXPECT_EQ(alive, 4);

        Y_PtrArray<Tracked> copy(list);   // a deep copy
        EXPECT_EQ(alive, 8);
        EXPECT_NE(copy.GetAt(0), list.GetAt(0));

        list.RemoveAt(0);
        EXPECT_EQ(alive, 7);
        // After the removal the list is 1, 2, 1, so index 0 hands out a 1 and leaves 2, 1.
        std::unique_ptr<Tracked> taken = list.DetachAt(0);
        EXPECT_EQ(alive, 7);   // handed over, not deleted
        EXPECT_EQ(taken->value, 1);
        EXPECT_EQ(list.DetachAt(9), nullptr);
        EXPECT_EQ(list.GetAt(-1), nullptr);
        EXPECT_EQ(list.IndexOf(list.GetAt(1)), 1);

        copy.Sort([](const Tracked& a, const Tracked& b) { return a.value < b.value; });
        EXPECT_EQ(copy.GetAt(0)->value, 1);
        EXPECT_EQ(copy.GetAt(3)->value, 3);

        Y_PtrArray<Tracked> moved(std::move(copy));
        EXPECT_EQ(moved.GetSize(), 4);
        copy = list;   // assignment deletes what was there and copies
        EXPECT_EQ(copy.GetSize(), 2);
        // taken holds 1, list 2, moved 4 and the reassigned copy 2, nine in all.
        EXPECT_EQ(alive, 1 + 2 + 4 + 2);
    }
    EXPECT_EQ(alive, 0);
}

TEST(StringArray, LookupsAndArchive)
{
    Y_String_Array a{"Alpha", "beta", "", "Größe"};
    EXPECT_EQ(a.Find("alpha"), -1);
    EXPECT_EQ(a.FindNoCase("ALPHA"), 0);
    EXPECT_EQ(a.FindNoCase("GRÖSSE"), -1);
    EXPECT_EQ(a.FindNoCase("GRÖßE"), 3);
    EXPECT_EQ(a.Find(""), 2);

    Y_Archive ar;
    a.StoreToArchive(ar);
    // The size announced beforehand must match the bytes really written.
    EXPECT_EQ(ar.GetSize(), a.GetArchiveSize());
    // Loading replaces the contents, so the old entry must not remain.
    Y_String_Array back{"old"};
    ASSERT_TRUE(back.LoadFromArchive(ar));
    EXPECT_EQ(back, a);

    Y_String_Set set;
    EXPECT_TRUE(set.Add("YPM"));
    EXPECT_FALSE(set.Add("ypm"));
    EXPECT_TRUE(set.Contains("Ypm"));
    EXPECT_TRUE(set.Remove("YPM"));
    EXPECT_TRUE(set.IsEmpty());
}

TEST(YidFactory, InstalledSourceFirstLocalCounterOtherwise)
{
    std::set<std::int64_t> seen;
    std::mutex m;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // The id is drawn before the lock is taken, so the eight threads really compete in
                // the generator; the mutex guards only the set. A duplicate among the 4000 ids
                // makes insert report false.
                const Y_ID id = Y_YidFactory::GetNewYid();
                std::lock_guard lock(m);
                EXPECT_TRUE(id.IsValid());
                EXPECT_TRUE(seen.insert(id.GetValue()).second);
            }
        });
    for (auto& th : threads) th.join();

    std::int64_t next = 1000;
    // The source refers to a local variable, so it may not stay installed beyond this test.
    Y_YidFactory::SetSource([&] { return next++; });
    EXPECT_EQ(Y_YidFactory::GetNewYid(), Y_ID(1000));
    // A source that cannot answer falls back to the local counter rather than handing out 0.
    Y_YidFactory::SetSource([] { return std::int64_t(0); });
    EXPECT_TRUE(Y_YidFactory::GetNewYid().IsValid());
    Y_YidFactory::SetSource(nullptr);

    Y_ID id;
    EXPECT_TRUE(Y_ID::FromString(" 4711 ", id));
    EXPECT_EQ(id, Y_ID(4711));
    EXPECT_FALSE(Y_ID::FromString("47x", id));
    // A failed parse leaves the earlier id in place.
    EXPECT_EQ(id, Y_ID(4711));
    EXPECT_FALSE(Y_YidFactory::GetYidKeinenEintrag().IsValid());
    EXPECT_FALSE(Y_YidFactory::GetEmptyYid().IsValid());
}
