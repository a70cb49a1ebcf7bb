// Lists of records: sorting, removing, copying, ownership; rows and their typed reading.
#include <gtest/gtest.h>

#include "YDI32U.h"
#include "YdiTestRecord.h"

namespace {

AT_Ordnung ByCount(IStorable* a, IStorable* b)
{
    return YOrdnungFromInt(static_cast<Y_TestRecord*>(a)->count.Get() - static_cast<Y_TestRecord*>(b)->count.Get());
}

struct ByNameNoCase : IExportableComparator {
    AT_Ordnung Compare(const IExportable* a, const IExportable* b) const override
    {
        return YOrdnungFromInt(static_cast<const Y_TestRecord*>(a)->name.Get().CompareNoCase(static_cast<const Y_TestRecord*>(b)->name.Get()));
    }
};

std::unique_ptr<Y_TestRecord> Make(std::int64_t id, const char* name, int count)
{
    auto r = std::make_unique<Y_TestRecord>(Y_ID(id), nullptr);
    r->name = name;
    r->count = count;
    return r;
}

std::vector<std::int64_t> Ids(const IStorableSequenz& s)
{
    std::vector<std::int64_t> ids;
    for (int i = 0; i < s.GetAnzahl(); ++i) ids.push_back(s.GetElement(i)->GetYid().Get().GetValue());
    return ids;
}

TEST(StorableSequenz, SortsStablyInBothDirectionsRemovesAndCopiesItsOwnElements)
{
    using V = std::vector<std::int64_t>;
    IStorableSequenz list;
    Y_TestRecord borrowed(Y_ID(9), nullptr);   // not the list's: it must survive the list
    borrowed.name = "b";
    borrowed.count = 2;
    list.AddElement(Make(1, "D", 2));
    list.AddElement(Make(2, "a", 1));
    list.AddElement(&borrowed, false);
    list.AddElement(Make(3, "C", 3));

    list.Sort(ByCount, true);
    EXPECT_EQ(Ids(list), (V{2, 1, 9, 3}));   // equal counts keep their order
    list.Sort(ByCount, false);
    EXPECT_EQ(Ids(list), (V{3, 1, 9, 2}));
    ByNameNoCase byName;
    list.Sort(&byName);
    EXPECT_EQ(Ids(list), (V{2, 9, 3, 1}));
    // A new order by positions; anything but each position once moves nothing.
    EXPECT_TRUE(list.Reorder({3, 0, 2, 1}));
    EXPECT_EQ(Ids(list), (V{1, 2, 3, 9}));
    for (const std::vector<int>& bad : {std::vector<int>{0, 1, 2}, {0, 1, 1, 2}, {0, 1, 2, 4}, {-1, 0, 1, 2}})
        EXPECT_FALSE(list.Reorder(bad));
    EXPECT_EQ(Ids(list), (V{1, 2, 3, 9}));
    EXPECT_TRUE(list.Reorder({1, 3, 2, 0}));
    EXPECT_EQ(Ids(list), (V{2, 9, 3, 1}));

    IStorableSequenz copy(list);
    ASSERT_EQ(copy.GetAnzahl(), 4);
    EXPECT_NE(copy.GetElement(0), list.GetElement(0));   // its own element, an equal record
    EXPECT_EQ(static_cast<Y_TestRecord*>(copy.GetElement(0))->name.Get(), "a");
    EXPECT_EQ(copy.GetElement(1), &borrowed);            // a borrowed one stays borrowed

    EXPECT_TRUE(list.RemoveElement(Y_ID(9)));
    EXPECT_FALSE(list.RemoveElement(Y_ID(9)));
    EXPECT_TRUE(list.RemoveElement(Y_ID(2)));
    EXPECT_EQ(Ids(list), (V{3, 1}));
    EXPECT_EQ(borrowed.name.Get(), "b");

    IStorableListe owning(true);
    owning.AddTail(Make(5, "x", 0).release());
    owning.AddTail(nullptr);
    EXPECT_EQ(owning.GetCount(), 1);
    EXPECT_EQ(owning.FindYid(Y_ID(5)), 0);
    IStorableListe plain;
    plain.AddTail(&borrowed);
    plain.RemoveAll();   // does not delete what it does not own
    EXPECT_EQ(borrowed.count.Get(), 2);
}

TEST(DataContainer, ReadsInOrderConvertsBetweenIntegerKindsAndRefusesOtherKinds)
{
    Y_DataContainer row("T");
    row.Add(X_Int64(42));
    row.Add(X_String("x"));
    row.Add(X_Id(), std::make_unique<Y_Context>(Y_Flag(true), false));
    X_Int32 small;
    X_Int32 wrong;
    X_Id id(Y_ID(3));
    EXPECT_TRUE(row.Get(small));
    EXPECT_EQ(small.Get(), 42);
    EXPECT_FALSE(row.Get(wrong));   // a text is no integer
    EXPECT_TRUE(wrong.IsNull());
    EXPECT_TRUE(row.Get(id));
    EXPECT_TRUE(id.IsNull());
    EXPECT_FALSE(row.Get(id));      // past the end
    ASSERT_NE(row.GetContextAt(2), nullptr);
    EXPECT_TRUE(row.GetContextAt(2)->IsSortColumn());
    EXPECT_FALSE(row.GetContextAt(2)->IsAscending());

    // The global map keeps the first definition of a table and finds it without regard to case.
    auto& map = GetGlobalDataContainerDefMap();
    Y_DataContainerDef* kept = map.AddDataContDef(std::make_unique<Y_DataContainerDef>("YDI_MAPTEST"));
    EXPECT_EQ(map.AddDataContDef(std::make_unique<Y_DataContainerDef>("ydi_maptest")), kept);
    EXPECT_EQ(map.GetDataContDef("Ydi_MapTest"), kept);
    EXPECT_EQ(map.GetDataContDef("YDI_NONE"), nullptr);
}

// A result of two rows of (integer, text, id), counting what is read of it.
struct TwoRows : Y_RowSource {
    int current = 0;
    int reads = 0;
    Y_DataContainer rows[2];
    TwoRows()
    {
        rows[0].Add(X_Int32(7));
        rows[0].Add(X_String("Fenster zweiflügelig mit Oberlicht"));
        rows[0].Add(X_Id(Y_ID(70)));
        rows[1].Add(X_Int32(8));
        rows[1].Add(X_String());
        rows[1].Add(X_Id());
    }
    bool ReadInto(int index, X_DataType& target) override
    {
        ++reads;
        return Y_DataContainer::AssignValue(target, *rows[current].GetAt(index));
    }
};

TEST(DataContainer, ARowOnAResultReadsEachValueOfTheCurrentRowOnceAndACopyHoldsThemAll)
{
    TwoRows result;
    Y_DataContainer row("T");
    row.Add(X_Int32());
    row.Add(X_String());
    row.Add(X_Id());
    row.SetSource(&result);

    // By index first: the row holds the value, reading in order takes it from there.
    ASSERT_NE(row.GetAt(1), nullptr);
    EXPECT_EQ(row.GetAt(1)->ToString(), "Fenster zweiflügelig mit Oberlicht");
    X_Int64 wide;
    X_String text;
    X_String notAnId("kept");
    EXPECT_TRUE(row.Get(wide));   // straight from the result, converted
    EXPECT_EQ(wide.Get(), 7);
    EXPECT_TRUE(row.Get(text));
    EXPECT_EQ(text.Get(), "Fenster zweiflügelig mit Oberlicht");
    EXPECT_FALSE(row.Get(notAnId));
    EXPECT_EQ(notAnId.Get(), "kept");
    EXPECT_EQ(result.reads, 4);   // the text once; the refused id twice (the field, then the row's own value)

    // The next row: nothing of the first is left, and a copy holds every value of it.
    result.current = 1;
    row.SetSource(&result);
    Y_DataContainer copy(row);
    row.SetSource(nullptr);
    result.current = 0;
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetAt(0)->ToString(), "8");
    EXPECT_TRUE(copy.GetAt(1)->IsNull());
    EXPECT_TRUE(copy.GetAt(2)->IsNull());
    X_Int32 n;
    EXPECT_TRUE(row.Get(n));   // off the result: what the row last held
    EXPECT_EQ(n.Get(), 8);
}

}  // namespace
