/*
 * Runs the statements built by the command factory against a small stored data set and compares
 * the results with figures worked out from it. The fixture stores the documents first and then the
 * positions with their pieces, status and orders. Counting statements are read through Pieces, the
 * others row by row through Text and Number. Several cases put quotes into the arguments to show
 * that these are treated as plain values.
 */
#include <gtest/gtest.h>

#include <set>

#include "Dorv/model/YDorvSqlCommandFactory.h"
#include "model/PositionenDb.h"

namespace {

using Factory = Y_DorvSqlCommandFactory;
using CountStatement = Y_SqlQuery (Factory::*)(const Y_LStringW&, const Y_LStringW&) const;

// Fixed ids, so that positions can refer to documents and orders and the tests can compare with
// them. No order records are stored; the statements find the orders through the positions alone.
const Y_ID BelegA(900001), BelegB(900002), BelegC(900003), BelegD(900004);
const Y_ID FA1(7001), FA2(7002);

// Document A (a quote in its number) and document B share the number but not the kind.
class SqlCommandFactoryDb : public PositionenDb {
protected:
    void SetUp() override
    {
        PositionenDb::SetUp();
        ASSERT_NE(AddBeleg(BelegA, "BA'10023", BA, "V-1", "A-1", "K-1"), nullptr);
        ASSERT_NE(AddBeleg(BelegB, "BA'10023", AU, "V-1", "A-1", "K-2"), nullptr);
        ASSERT_NE(AddBeleg(BelegC, "A-7", AU, "V-2"), nullptr);
        ASSERT_NE(AddBeleg(BelegD, "A-7-1", AU, "V-2", "A-7"), nullptr);
        // Changing a piece count, status or order here changes the expected sums in the tests
        // below. Document C is left without positions on purpose of the lookup by number, and X-1
        // has a position but no document record.
        ASSERT_TRUE(AddPositionen({
            {BelegA, "BA'10023", BA, 3, Verfuegbar, FA1, "FA-1"},
            {BelegA, "BA'10023", BA, 1, Verfuegbar, FA1, "FA-1"},
            {BelegA, "BA'10023", BA, 2, Verfuegbar},
            {BelegA, "BA'10023", BA, 4, Fertig, FA2, "FA-2"},
            {BelegA, "BA'10023", BA, 5, Fremd},
            {BelegB, "BA'10023", AU, 7, Verfuegbar},
            // a kind without database key is stored as NULL
            {Y_ID(900005), "X-1", "UNKNOWN", 6, Verfuegbar},
            {BelegD, "A-7-1", AU, 1, Verfuegbar, Y_ID(), "", "A-7"},
            {BelegD, "A-7-1", AU, 2, Verfuegbar, FA2, "FA-2", "A-7"},
            {BelegD, "A-7-1", AU, 8, Fertig, Y_ID(), "", "A-7"},
        }));
    }

    // The pieces a counting statement gives; -1 for a NULL sum.
    int Pieces(const Y_SqlQuery& sql)
    {
        auto rows = Run(sql);
        EXPECT_NE(rows, nullptr) << sql.GetText().str();
        // A sum without grouping gives exactly one row, even if no position matches. The value -2
        // marks a failed statement and is never an expected result, so it cannot be taken for the
        // -1 of a null sum.
        if (!rows || rows->GetAnzahl() != 1) return -2;
        X_Int64 v;
        return rows->GetElement(0)->GetInt64(Factory::GetCountAlias(), v) ? static_cast<int>(v.Get()) : -1;
    }

    static Y_LStringW Text(const Y_DynamicDataObject* row, const char* column)
    {
        X_String s;
        row->GetString(column, s);
        return s.Get();
    }
    // Gives -1 when the column has no value, which none of the ids and kinds expected here use.
    static std::int64_t Number(const Y_DynamicDataObject* row, const char* column)
    {
        X_Int64 v;
        return row->GetInt64(column, v) ? v.Get() : -1;
    }
};

}  // namespace

// A factory without a workspace must return empty statements instead of failing, whichever method
// is called.
TEST(SqlCommandFactory, WithoutWorkspaceEveryStatementIsEmpty)
{
    const Factory f(nullptr);
    EXPECT_TRUE(f.GetFAuftraegeForBeleg(Y_ID(1)).IsEmpty());
    EXPECT_TRUE(f.GetFAuftraegeForVorgang("V").IsEmpty());
    EXPECT_TRUE(f.GetFAuftragsBelege(Y_ID(1)).IsEmpty());
    EXPECT_TRUE(f.GetFBelegeForUrAuftrag("A").IsEmpty());
    EXPECT_TRUE(f.GetVerfuegbarForUrAuftrag("A").IsEmpty());
    EXPECT_TRUE(f.GetVorgaengeForFAuftrag("FA").IsEmpty());
    for (CountStatement s : {&Factory::GetFPositionenGesamt, &Factory::GetFPositionenFertig, &Factory::GetFPositionenVerfuegbar,
                             &Factory::GetFPositionenInProduktion, &Factory::GetVerfuegbarForBeleg})
        EXPECT_TRUE((f.*s)("B", Y_AtVKBelegArt::KeyAuftrag).IsEmpty());
}

// The piece counts sum the pieces of the positions: several pieces per position count each.
TEST_F(SqlCommandFactoryDb, PieceCountsSumPiecesByStatusNumberAndKind)
{
    const Factory f(m_ws.get());
    struct Case {
        const char* what;
        CountStatement statement;
        const char* nr;
        const char* art;
        int pieces;   // -1: no position matches (the sum is NULL)
    };
    // Document A has 3 + 1 + 2 available, 4 finished and 5 produced elsewhere, 15 in all. Of the 6
    // available pieces, 3 + 1 are in order FA-1 and 2 are in none. The kind "UNKNOWN" is stored as
    // null, so its statement must match null columns, which a plain SQL equality would not do.
    const Case cases[] = {
        {"all of A, produced elsewhere included", &Factory::GetFPositionenGesamt, "BA'10023", BA, 15},
        {"finished of A", &Factory::GetFPositionenFertig, "BA'10023", BA, 4},
        {"available of A, in an order or not", &Factory::GetFPositionenVerfuegbar, "BA'10023", BA, 6},
        {"available of A in an order", &Factory::GetFPositionenInProduktion, "BA'10023", BA, 4},
        {"available of A in no order", &Factory::GetVerfuegbarForBeleg, "BA'10023", BA, 2},
        {"same number, other kind", &Factory::GetFPositionenGesamt, "BA'10023", AU, 7},
        {"same number, other kind, finished", &Factory::GetFPositionenFertig, "BA'10023", AU, -1},
        {"kind without database key", &Factory::GetFPositionenGesamt, "X-1", "UNKNOWN", 6},
        {"no such document", &Factory::GetFPositionenGesamt, "BA-0", BA, -1},
        {"a quote cannot widen the statement", &Factory::GetFPositionenGesamt, "x' OR '1'='1", BA, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Y_SqlQuery sql = (f.*c.statement)(c.nr, c.art);
        ASSERT_FALSE(sql.IsEmpty());
        EXPECT_EQ(Pieces(sql), c.pieces) << sql.GetText().str();
    }
    // Document D has three positions from originating order A-7: 2 pieces are already in an order
    // and 8 are finished, which leaves 1.
    EXPECT_EQ(Pieces(f.GetVerfuegbarForUrAuftrag("A-7")), 1);
}

TEST_F(SqlCommandFactoryDb, OrdersOfADocumentAndOfAProcess)
{
    const Factory f(m_ws.get());
    auto rows = Run(f.GetFAuftraegeForBeleg(BelegA));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetAnzahl(), 2);   // two positions in FA-1 give one row
    EXPECT_EQ(Number(rows->GetElement(0), "FAP_FAUFTRAG_ID"), FA1.GetValue());
    EXPECT_EQ(Text(rows->GetElement(0), "FAP_FAUFTRAGNR"), "FA-1");
    EXPECT_EQ(Text(rows->GetElement(1), "FAP_FAUFTRAGNR"), "FA-2");

    rows = Run(f.GetFAuftraegeForVorgang("V-1"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetAnzahl(), 2);   // document B of the process has no position in an order
    // Document B belongs to the same process, so a wrong join between documents and positions
    // would show up as its id in one of these columns.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Number(rows->GetElement(i), "FAB_ID_BELEG"), BelegA.GetValue());
        EXPECT_EQ(Number(rows->GetElement(i), "FAP_ID_BELEG"), BelegA.GetValue());
    }
    EXPECT_EQ(Text(rows->GetElement(0), "FAP_FAUFTRAGNR"), "FA-1");

    // A process number from a request is bound, never part of the text.
    const Y_SqlQuery hostile = f.GetFAuftraegeForVorgang("V-1' OR 'a'='a");
    EXPECT_EQ(hostile.GetText().str().find("V-1"), std::string::npos) << hostile.GetText().str();
    rows = Run(hostile);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetAnzahl(), 0);
}

TEST_F(SqlCommandFactoryDb, DocumentsOfAnOrderAndItsProcesses)
{
    const Factory f(m_ws.get());
    auto rows = Run(f.GetFAuftragsBelege(FA2));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetAnzahl(), 2);
    // A set, because this statement is not checked for a particular row order. Order FA-2 contains
    // one position of document A and one of document D.
    std::set<std::int64_t> ids;
    for (int i = 0; i < 2; ++i) ids.insert(Number(rows->GetElement(i), "FAP_ID_BELEG"));
    EXPECT_EQ(ids, (std::set<std::int64_t>{BelegA.GetValue(), BelegD.GetValue()}));

    rows = Run(f.GetFAuftragsBelege(FA1));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetAnzahl(), 1);
    EXPECT_EQ(Text(rows->GetElement(0), "FAP_BELEGNR"), "BA'10023");
    // The kind comes back as the number stored in the database, not as its text key.
    EXPECT_EQ(Number(rows->GetElement(0), "FAP_IBELEGART"), 30);

    rows = Run(f.GetVorgaengeForFAuftrag("FA-2"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetAnzahl(), 2);   // ordered by process
    EXPECT_EQ(Text(rows->GetElement(0), "FAB_VORGANGNR"), "V-1");
    EXPECT_EQ(Text(rows->GetElement(0), "FAB_GPIDENTNR"), "K-1");
    EXPECT_EQ(Text(rows->GetElement(0), "FAP_FAUFTRAGNR"), "FA-2");
    EXPECT_EQ(Text(rows->GetElement(1), "FAB_VORGANGNR"), "V-2");
}

TEST_F(SqlCommandFactoryDb, DocumentsByOwnOrOriginatingOrderNumber)
{
    const Factory f(m_ws.get());
    auto rows = Run(f.GetFBelegeForUrAuftrag("A-7"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetAnzahl(), 2);   // C by its number, D by its originating order
    std::set<Y_LStringW> numbers;
    for (int i = 0; i < 2; ++i) {
        numbers.insert(Text(rows->GetElement(i), "FAB_BELEGNR"));
        // Only the presence of the columns is checked. The fixture sets no dates, so their values
        // are not looked at.
        for (const char* col : {"FAB_ID", "FAB_LIEFERDATUM", "FAB_FERTIGUNGBEGINN", "FAB_IFBELEGSTATUS"})
            EXPECT_NE(rows->GetElement(i)->GetAt(col), nullptr) << col;
    }
    EXPECT_EQ(numbers, (std::set<Y_LStringW>{"A-7", "A-7-1"}));

    // If the quote ended the literal, the condition would be true for every document; as a plain
    // value it matches none.
    rows = Run(f.GetFBelegeForUrAuftrag("A-7' OR '1'='1"));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetAnzahl(), 0);
}
