// Hostile values through every fragment of the SQL builder: stored and matched literally, never
// changing the shape of a statement.
#include <gtest/gtest.h>

#include "YDI32U.h"
#include "support/TestSupport.h"
#include "YdiTestRecord.h"

namespace {

// Runs conditions and statements put together by Y_SqlCommand against a real database in a
// temporary folder and checks which rows come back. The fixture opens the database, registers the
// test table and gives the database to a workspace; records are stored through that workspace, and
// a condition is wrapped in a SELECT to get the ids it matches. Errors are recorded by a sink that
// stands in for the active one during each test. The tests cover values full of quotes and
// wildcards, refused names and writing statements, and date ranges.
class SqlCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Swapped in before Open, so that errors of opening and registering are recorded as well.
        m_previousSink = YGetActiveErrorHandler()->SetSink(&m_errors);
        ASSERT_TRUE(m_db.Open(m_dir.Database("sql.db")));
        m_def = Y_TestRecord::CreateDef();
        ASSERT_TRUE(m_db.RegisterDataContainerDef(m_def.get()));
        m_ws.SetDataBase(&m_db);
    }
    // The recording sink dies with the fixture, so the handler must not keep pointing to it.
    void TearDown() override { YGetActiveErrorHandler()->SetSink(m_previousSink); }

    Y_TestRecord* Insert(const Y_LStringW& name, const Y_LStringW& note, int count, const Y_Date& day = Y_Date())
    {
        // The workspace owns the record once it is inserted, hence the bare new; callers only
        // borrow the returned pointer.
        auto* r = new Y_TestRecord(Y_YidFactory::GetNewYid(), &m_ws);
        r->name = name;
        r->note = note;
        r->count = count;
        // The default argument is no valid day and leaves the field as the constructor set it.
        if (day.IsValid()) r->day = day;
        EXPECT_TRUE(m_ws.InsertObject(r));
        return r;
    }
    // The ids of the rows a condition selects, through the free query.
    std::vector<std::int64_t> Ids(const Y_LStringW& condition)
    {
        // Sorted by T_ID, so that a test can compare the ids with a list in a fixed order.
        Y_SqlCommand cmd(&m_db);
        Y_LStringW sql = cmd.CreateSelectKeyword() + "T_ID" + cmd.CreateFrom(m_def.get()) + cmd.CreateWhereKeyword() + condition +
                         cmd.BuildOrderCmd("T_ID", true);
        auto rows = m_ws.DynamicSQLFind(sql, 10);
        std::vector<std::int64_t> ids;
        // A failed query gives -1 instead of an empty list; otherwise a test that expects no rows
        // would pass on an error.
        if (!rows) return {-1};
        for (int i = 0; i < rows->GetAnzahl(); ++i) {
            X_Int64 v;
            rows->GetElement(i)->GetInt64("T_ID", v);
            ids.push_back(v.Get());
        }
        return ids;
    }
    std::int64_t Id(const Y_TestRecord* r) const { return r->GetYid().Get().GetValue(); }

    TempDir m_dir;
    Y_RecordingErrorHandler m_errors;
    IErrorHandler* m_previousSink = nullptr;
    Y_DataBase m_db;
    Y_WorkSpace m_ws;
    std::unique_ptr<Y_DataContainerDef> m_def;
};

TEST_F(SqlCommandTest, HostileValuesAreStoredAndMatchedLiterally)
{
    // Each value would upset a badly built statement in its own way: a quote ends the literal, %
    // and _ are LIKE wildcards, -- starts a comment, and a backslash can disturb the escaping
    // itself.
    const std::vector<Y_LStringW> hostile = {"O'Brien", "100%", "a_b", "x -- y", "'; DROP TABLE YDITEST; --", "\\%_'"};
    // Decoys that a wildcard or a broken quote would match as well.
    Insert("OXBrien", "100", 1);
    // As a LIKE pattern 100% would match this name too, just as a_b would match aXb below.
    Insert("1000", "a", 2);
    Insert("aXb", "b", 3);
    Insert("x", "c", 4);
    std::vector<Y_TestRecord*> rows;
    // T_NAME holds ten characters, so the DROP text is stored there as '; DROP TA, while T_NOTE
    // takes it whole. The count of 100 + i ties each record to its value for the check of the
    // count field.
    for (std::size_t i = 0; i < hostile.size(); ++i) rows.push_back(Insert(hostile[i].Left(10), hostile[i], 100 + static_cast<int>(i)));

    Y_SqlCommand cmd(&m_db);
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(hostile[i].str());
        const Y_LStringW name = hostile[i].Left(10);
        const std::vector<std::int64_t> one = {Id(rows[i])};
        // Text condition, exact and as a prefix (LIKE with the value's own wildcards escaped).
        EXPECT_EQ(Ids(cmd.CreateWhere("T_NOTE", hostile[i], true)), one);
        EXPECT_EQ(Ids(cmd.CreateWhere("T_NOTE", hostile[i], false)), one);
        // Combined with the other fragments.
        EXPECT_EQ(Ids(cmd.CreateWhere("T_NAME", name, true) + cmd.CreateAND() + cmd.CreateWhereNotNULL("T_NOTE") + cmd.CreateAND() +
                      cmd.CreateWhere("T_ID", rows[i]->GetYid().Get())),
                  one);
        // The note of this record is filled, so the added NULL condition must leave nothing.
        EXPECT_EQ(Ids(cmd.CreateWhere("T_NAME", name, true) + cmd.CreateAND() + cmd.CreateWhereNULL("T_NOTE")), std::vector<std::int64_t>{});
        EXPECT_EQ(Ids("(" + cmd.CreateWhere("T_NAME", name, true) + cmd.CreateOR() + cmd.CreateWhere("T_NAME", "nobody", true) + ")"), one);

        // The query by prototype binds the value; the query with a where text takes the fragments.
        Y_TestRecord proto(&m_ws);
        proto.name = name;
        auto byProto = m_ws.MultiFind(&proto, 400, false);
        ASSERT_NE(byProto, nullptr);
        ASSERT_EQ(byProto->GetAnzahl(), 1);
        // The same pointer, not just an equal record: the workspace hands out the object it
        // already holds for that id.
        EXPECT_EQ(byProto->GetElement(0), rows[i]);
        auto byWhere = m_ws.MultiFindWhere(&proto, cmd.CreateWhere("T_NOTE", hostile[i], true), 400, false);
        ASSERT_NE(byWhere, nullptr);
        ASSERT_EQ(byWhere->GetAnzahl(), 1);
        EXPECT_EQ(byWhere->GetElement(0), rows[i]);

        // Count field under an alias, with two tables in the FROM part.
        Y_LStringW sum = cmd.CreateSelectKeyword() + cmd.CreateDistinctKeyword() + cmd.CreateCountField("T_COUNT", "STUECK") +
                         cmd.CreateFrom(m_def.get()) + cmd.CreateWhereKeyword() + cmd.CreateWhere("T_NOTE", hostile[i], true);
        auto total = m_ws.DynamicSQLFind(sum, 2);
        ASSERT_NE(total, nullptr);
        X_Int32 n;
        ASSERT_TRUE(total->GetElement(0)->GetInt32("STUECK", n));
        // One row matches, so the field under the alias is that record's own count, such as 101
        // for "100%" at i = 1.
        EXPECT_EQ(n.Get(), 100 + static_cast<int>(i));
    }
    EXPECT_TRUE(m_db.TableExists(Y_TestRecord::Table));
    // The 4 decoys and 6 hostile records are all still there, 10 in total.
    EXPECT_EQ(Ids("1=1").size(), 4 + hostile.size());
    EXPECT_TRUE(m_errors.Errors().empty());
}

TEST_F(SqlCommandTest, NamesOutsideTheDefinitionsAndStatementsThatWriteAreRefused)
{
    Insert("one", "n", 1);
    Y_SqlCommand cmd(&m_db);
    // A real column followed by more SQL must be refused like an unknown or empty name. The
    // builder then returns an empty text, not a partial one, and reports the name.
    for (const char* column : {"T_NAME; DROP TABLE YDITEST", "NO_SUCH_COLUMN", "T_NAME DESC, (SELECT 1)", ""}) {
        SCOPED_TRACE(column);
        // Cleared on each pass, so that an error of the previous name cannot satisfy the check
        // below.
        m_errors.Clear();
        EXPECT_TRUE(cmd.BuildOrderCmd(column, true).IsEmpty());
        EXPECT_TRUE(cmd.CreateWhere(column, "x", true).IsEmpty());
        EXPECT_TRUE(cmd.CreateWhereNULL(column).IsEmpty());
        EXPECT_TRUE(m_errors.HasKey("YDI_ERR_UNKNOWN_COLUMN"));
    }
    // The column is a known one here; the alias with a blank in it is what gets refused.
    EXPECT_TRUE(cmd.CreateCountField("T_COUNT", "A B").IsEmpty());

    Y_TestRecord proto(&m_ws);
    // The first text starts as a SELECT and the third as a plain condition, so the opening word
    // alone does not give them away. Both the free query and the query with a where text must
    // return null.
    for (const char* sql : {"SELECT T_ID FROM YDITEST; DROP TABLE YDITEST", "DELETE FROM YDITEST", "1=1; DELETE FROM YDITEST",
                            "UPDATE YDITEST SET T_NAME = 'x'"}) {
        SCOPED_TRACE(sql);
        m_errors.Clear();
        EXPECT_EQ(m_ws.DynamicSQLFind(sql, 10), nullptr);
        EXPECT_EQ(m_ws.MultiFindWhere(&proto, sql, 400, false), nullptr);
        EXPECT_FALSE(m_errors.Errors().empty());
    }
    EXPECT_EQ(Ids("1=1").size(), 1u);
}

TEST_F(SqlCommandTest, DateRangesIncludeBothDaysAndOpenSides)
{
    Y_TestRecord* a = Insert("a", "n", 1, Y_Date(2024, 1, 1));
    Y_TestRecord* b = Insert("b", "n", 2, Y_Date(2024, 1, 31));
    Y_TestRecord* c = Insert("c", "n", 3, Y_Date(2024, 2, 1));
    Y_SqlCommand cmd(&m_db);
    using V = std::vector<std::int64_t>;
    // Both bounds belong to the range: 1 and 31 January are found, 1 February is not.
    EXPECT_EQ(Ids(cmd.CreateWhere("T_DAY", Y_Date(2024, 1, 1), Y_Date(2024, 1, 31))), (V{Id(a), Id(b)}));
    // An invalid Y_Date leaves its side open, here the end.
    EXPECT_EQ(Ids(cmd.CreateWhere("T_DAY", Y_Date(2024, 1, 31), Y_Date())), (V{Id(b), Id(c)}));
    // The last day a date can hold bounds nothing (the day after it is no date).
    EXPECT_EQ(Ids(cmd.CreateWhere("T_DAY", Y_Date(2024, 1, 31), Y_Date(9999, 12, 31))), (V{Id(b), Id(c)}));
    EXPECT_EQ(Ids(cmd.CreateWhere("T_DAY", Y_Date(), Y_Date(2024, 1, 1))), (V{Id(a)}));
    // The modification time is a timestamp: every time of the last day is inside.
    const Y_Date today = Y_RuntimeClock::Now().GetDate();
    // All three records were stored moments ago, so a range that ended at the start of today would
    // find none of them.
    EXPECT_EQ(Ids(cmd.CreateWhere("T_MODDATE", today, today)).size(), 3u);
}

}  // namespace
