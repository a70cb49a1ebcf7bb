/*
 * Tests filtering, sorting and exchange of queries on small in-memory records. Conditions go into
 * a Y_QueryObject through AddEntry, which refuses a wrong number of values, while Find fails on
 * unknown fields and unreadable values. Sort keys go into a Y_SortObject, which orders a vector of
 * records directly or hands out a comparator for exportables. The last test writes a query to an
 * exchange item, reads it back and then feeds the reader malformed items.
 */
#include <gtest/gtest.h>

#include "platform/yaf/TestFieldRecord.h"

namespace {

using Op = Y_QueryOperator;

// The values are picked to expose wrong comparisons: Fenster and fenster differ in case only, the
// widths 1200, 900 and 10 order differently as text, and std::monostate stands for an empty field.
struct QueryPool {
    TestFieldRecord a{"A", {{"ART", "Fenster"}, {"BREITE", 1200}, {"PREIS", 99.5}, {"GLAS", true},
                            {"TERMIN", Y_Date(2026, 3, 1)}, {"NOTIZ", std::monostate{}}}};
    TestFieldRecord b{"B", {{"ART", "Tür"}, {"BREITE", 900}, {"PREIS", 250.0}, {"GLAS", false},
                            {"TERMIN", Y_Date(2026, 1, 15)}, {"NOTIZ", "eilig"}}};
    TestFieldRecord c{"C", {{"ART", "fenster"}, {"BREITE", 10}, {"PREIS", 12.25}, {"GLAS", true},
                            {"TERMIN", std::monostate{}}, {"NOTIZ", std::monostate{}}}};
    std::vector<TestFieldRecord*> all{&a, &b, &c};
};

struct FilterCase {
    const char* what;
    std::vector<Y_QueryEntry> entries;
    const char* expected;
};

TEST(QueryObject, FindsTheRecordsThatMeetEveryCondition)
{
    // Greater than 95 finds 1200 and 900; compared as text both would come before 95 and nothing
    // would be found. An empty NOTIZ passes NotEqual but an empty TERMIN fails Less, so the
    // treatment of empty fields depends on the operator.
    const std::vector<FilterCase> cases = {
        {"no condition takes all", {}, "A,B,C"},
        {"texts compare without case", {{"ART", Op::Equal, {"FENSTER"}}}, "A,C"},
        {"numbers compare as numbers, not as texts", {{"BREITE", Op::Greater, {"95"}}}, "A,B"},
        {"between includes both bounds", {{"BREITE", Op::Between, {"900", "1200"}}}, "A,B"},
        {"in list", {{"BREITE", Op::InList, {"10", "900"}}}, "B,C"},
        {"decimals", {{"PREIS", Op::LessEqual, {"99.5"}}}, "A,C"},
        {"flags", {{"GLAS", Op::Equal, {"true"}}}, "A,C"},
        {"dates; an empty date meets no comparison", {{"TERMIN", Op::Less, {"2026-02-01"}}}, "B"},
        {"wildcards", {{"ART", Op::Like, {"f*t?r"}}}, "A,C"},
        {"like on a number uses its text", {{"BREITE", Op::Like, {"1*"}}}, "A,C"},
        {"empty field", {{"NOTIZ", Op::IsNull}}, "A,C"},
        {"filled field", {{"NOTIZ", Op::IsNotNull}}, "B"},
        {"an empty field is not equal to a value", {{"NOTIZ", Op::NotEqual, {"eilig"}}}, "A,C"},
        {"conditions combine with and", {{"ART", Op::Equal, {"Fenster"}}, {"BREITE", Op::GreaterEqual, {"1200"}}}, "A"},
        {"a condition nobody meets", {{"BREITE", Op::Less, {"0"}}}, ""},
    };
    QueryPool pool;
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        Y_QueryObject q;
        for (const Y_QueryEntry& e : c.entries) ASSERT_TRUE(q.AddEntry(e));
        std::vector<TestFieldRecord*> found;
        Y_Error err;
        ASSERT_TRUE(q.Find(pool.all, found, &err));
        EXPECT_EQ(TestRecordNames(found), c.expected);
        EXPECT_TRUE(err.IsEmpty());
    }
}

TEST(QueryObject, UndecidableConditionsFailTheSearch)
{
    QueryPool pool;
    struct Case {
        Y_QueryEntry entry;
        const char* key;
    };
    // The comma in 12,25 and the date 30 February cannot be converted, and FARBE is a field no
    // record has. Find must return false for these, since an empty result would look like a valid
    // answer.
    const std::vector<Case> cases = {
        {{"FARBE", Op::Equal, {"weiss"}}, "YAF_ERR_QUERY_FIELD"},
        {{"BREITE", Op::Greater, {"breit"}}, "YAF_ERR_QUERY_VALUE"},
        {{"PREIS", Op::Equal, {"12,25"}}, "YAF_ERR_QUERY_VALUE"},
        {{"TERMIN", Op::Equal, {"2026-02-30"}}, "YAF_ERR_QUERY_VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.GetFieldKey().str());
        Y_QueryObject q;
        ASSERT_TRUE(q.AddEntry(c.entry));
        std::vector<TestFieldRecord*> found;
        Y_Error err;
        EXPECT_FALSE(q.Find(pool.all, found, &err));
        EXPECT_TRUE(err.ContainsKey(c.key));
    }
}

TEST(QueryObject, RefusesConditionsWithTheWrongNumberOfValues)
{
    // Between takes two values, InList at least one, IsNull none, and an empty field key is
    // refused as well; a refused entry must not be added.
    Y_QueryObject q;
    EXPECT_FALSE(q.AddEntry({"BREITE", Op::Between, {"1"}}));
    EXPECT_FALSE(q.AddEntry({"BREITE", Op::Equal, {}}));
    EXPECT_FALSE(q.AddEntry({"BREITE", Op::InList, {}}));
    EXPECT_FALSE(q.AddEntry({"NOTIZ", Op::IsNull, {"x"}}));
    EXPECT_FALSE(q.AddEntry({"", Op::Equal, {"x"}}));
    EXPECT_EQ(q.GetEntryCount(), 0);
}

// Sorting: key after key, null first, descending reverses; equal records keep their order.
TEST(SortObject, SortsByEachKeyInTurn)
{
    QueryPool pool;
    // D ties with B on ART and BREITE and with C on the empty TERMIN, so it shows whether equal
    // records keep their order.
    TestFieldRecord d{"D", {{"ART", "Tür"}, {"BREITE", 900}, {"TERMIN", std::monostate{}}}};
    struct Case {
        std::vector<Y_SortEntry> keys;
        const char* expected;
    };
    // B stays before D in both directions of BREITE: descending reverses the comparison, not the
    // finished list, which would give A,D,B,C. FARBE exists in no record, so everything compares
    // equal and the input order remains.
    const std::vector<Case> cases = {
        {{}, "A,B,C,D"},
        {{{"BREITE", true}}, "C,B,D,A"},
        {{{"BREITE", false}}, "A,B,D,C"},
        {{{"ART", true}, {"BREITE", false}}, "A,C,B,D"},
        {{{"TERMIN", true}}, "C,D,B,A"},
        {{{"FARBE", true}}, "A,B,C,D"},
    };
    for (const Case& c : cases) {
        Y_SortObject s;
        for (const Y_SortEntry& e : c.keys) ASSERT_TRUE(s.AddEntry(e.fieldKey, e.ascending));
        std::vector<TestFieldRecord*> records{&pool.a, &pool.b, &pool.c, &d};
        s.Sort(records);
        EXPECT_EQ(TestRecordNames(records), c.expected) << c.expected;
    }
}

// Lists of exportables sort through the same comparator when their elements answer fields.
TEST(SortObject, ComparesExportablesThatAnswerFields)
{
    struct Exportable : IExportable, TestFieldRecord {
        Y_DECLARE_CLASSNAME(Exportable)
    public:
        Exportable(const char* name, int breite) : TestFieldRecord(name, {{"BREITE", breite}}) {}
    };
    struct Silent : IExportable {
        Y_DECLARE_CLASSNAME(Silent)
    };
    Exportable wide("W", 1200), narrow("N", 600);
    Silent silent;
    Y_SortObject s;
    ASSERT_TRUE(s.AddEntry("BREITE", false));
    auto cmp = s.CreateComparator();
    // Descending order puts 1200 before 600, so the wider element is the one reported as KLEINER.
    // An element that answers no fields compares as equal.
    EXPECT_EQ(cmp->Compare(&wide, &narrow), AT_ORDNUNG_KLEINER);
    EXPECT_EQ(cmp->Compare(&narrow, &wide), AT_ORDNUNG_GROESSER);
    EXPECT_EQ(cmp->Compare(&wide, &silent), AT_ORDNUNG_GLEICH);
}

// A query object read from a file never takes an operator or value count it cannot evaluate.
TEST(QueryObject, ExchangeReaderRefusesForeignShapes)
{
    Y_QueryObject q;
    ASSERT_TRUE(q.AddEntry({"ART", Op::InList, {"Fenster", "Tür"}}));
    ASSERT_TRUE(q.AddEntry({"NOTIZ", Op::IsNull}));
    q.SetName("Filter 1");
    Y_ExchangeItemClass item("filter");
    ASSERT_TRUE(q.ToExchangeItem(&item));
    Y_QueryObject back;
    ASSERT_TRUE(back.FromExchangeItem(&item));
    EXPECT_TRUE(back == q);

    Y_RecordingErrorHandler rec;
    // The recorder is a local object, so the old sink must be put back before it goes out of
    // scope. Use EXPECT and not ASSERT until then, because a failing ASSERT would leave the
    // function early.
    IErrorHandler* old = YGetActiveErrorHandler()->SetSink(&rec);
    auto withEntry = [&](const char* op, std::vector<const char*> values) {
        auto bad = std::make_unique<Y_ExchangeItemClass>("filter");
        bad->AddVersionEntry(1, "y_queryobject");
        auto* entry = bad->AddSequence("query_entries")->AddItem(std::make_unique<Y_ExchangeItemClass>("query_entry"));
        entry->AddStringValue("field", "ART");
        entry->AddStringValue("operator", op);
        auto* seq = entry->AddSequence("values");
        for (const char* v : values) seq->AddItem(std::make_unique<Y_ExchangeValue>("value", v));
        return bad;
    };
    EXPECT_FALSE(back.FromExchangeItem(withEntry("DROP TABLE", {"x"}).get()));
    EXPECT_FALSE(back.FromExchangeItem(withEntry("BETWEEN", {"x"}).get()));
    Y_ExchangeItemClass noVersion("filter");
    noVersion.AddSequence("query_entries");
    EXPECT_FALSE(back.FromExchangeItem(&noVersion));
    EXPECT_TRUE(rec.HasKey("YRL_ERR_EXCHANGE_VERSION"));
    YGetActiveErrorHandler()->SetSink(old);
    // The three refused items must have left the earlier query in place, so a reader may take over
    // values only after everything has been checked.
    EXPECT_TRUE(back == q);

    EXPECT_TRUE(back.FromExchangeItem(withEntry("eq", {"x"}).get()));
    EXPECT_EQ(back.GetEntryCount(), 1);
    EXPECT_EQ(back.GetEntry(0)->GetOperator(), Op::Equal);
    // This item carries no name, and the successful read replaces the whole query: the name Filter
    // 1 from before must be gone.
    EXPECT_TRUE(back.GetName().IsEmpty());
}

}  // namespace
