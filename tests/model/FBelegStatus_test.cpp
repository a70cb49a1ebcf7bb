/*
 * Checks how the status of a production document is derived from the piece counts of its positions
 * in a test database. Each test stores a document and its positions, sets a starting status, and
 * lets the static functions of the rule count and decide. CheckFBelegStatusChange writes the new
 * status into the document, while the IsFBeleg and GetFPositionen functions just answer from the
 * counts. Failed counts and null arguments have to leave the status as it was.
 */
#include <gtest/gtest.h>

#include "Dorv/model/YFBelegStatusControler.h"
#include "model/PositionenDb.h"

namespace {

using Rule = Y_FBelegStatusControler;
using Status = Y_AtDorvBelegStatus;

class FBelegStatusDb : public PositionenDb {};

}  // namespace

TEST_F(FBelegStatusDb, StatusFollowsThePiecesOfThePositions)
{
    // Finished pieces with no available ones give FERTIG, finished beside available ones give
    // TeilFertig. Without finished pieces, one available position in an order is enough for
    // InProduktion, and otherwise the result is Verfuegbar. Pieces produced elsewhere hold nothing
    // back, so a document with just those counts as fertig although its status becomes Verfuegbar.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, bool>> positions;   // status, in an order
        const char* before;
        const char* after;
        bool flipped;   // went into FERTIG or out of it
        bool fertig;    // IsFBelegFertig
        bool inProduktion;
    };
    const char* V = Status::KeyVerfuegbar;
    const char* P = Status::KeyInProduktion;
    const char* T = Status::KeyTeilFertig;
    const char* F = Status::KeyFertig;
    const Case cases[] = {
        {"no positions", {}, V, V, false, true, false},
        {"only finished", {{Fertig, true}}, V, F, true, true, false},
        {"only finished, finished already", {{Fertig, true}}, F, F, false, true, false},
        {"finished after partly finished", {{Fertig, true}, {Fertig, false}}, T, F, true, true, false},
        {"finished and available without order", {{Fertig, true}, {Verfuegbar, false}}, F, T, true, false, false},
        {"finished and available in an order", {{Fertig, true}, {Verfuegbar, true}}, V, T, false, false, true},
        {"available in an order", {{Verfuegbar, true}, {Verfuegbar, false}}, V, P, false, false, true},
        {"available in no order", {{Verfuegbar, false}}, P, V, false, false, false},
        {"produced elsewhere only", {{Fremd, false}}, F, V, true, true, false},
        {"produced elsewhere beside finished", {{Fremd, false}, {Fertig, true}}, V, F, true, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a document of its own; a document of the same number and another kind
        // holds available pieces that must not count.
        const Y_LStringW nr = "B'" + Y_LStringW::FromInt(++n);
        // The number contains an apostrophe, so a count that put it unescaped into SQL text would
        // fail here.
        Y_DorvFertigungsBeleg* beleg = AddBeleg(Y_ID(800000 + n), nr.c_str(), BA);
        ASSERT_NE(beleg, nullptr);
        // If these 9 available pieces of kind AU were counted, the "only finished" row would end
        // as TeilFertig instead of FERTIG.
        ASSERT_TRUE(AddPositionen({{Y_ID(810000 + n), nr.c_str(), AU, 9, Verfuegbar, Y_ID(7009), "FA-9"}}));
        // Each entry adds 3 pieces; a default Y_ID stands for a position that is in no order.
        for (const auto& [status, inOrder] : c.positions)
            ASSERT_TRUE(AddPositionen({{Y_ID(800000 + n), nr.c_str(), BA, 3, status, inOrder ? Y_ID(7001) : Y_ID(), "FA-1"}}));

        beleg->SetFBelegStatus(Status(Y_LStringW(c.before)));
        // The flag reports a move into or out of FERTIG, not every change: Verfuegbar to
        // TeilFertig changes the status and still returns false.
        EXPECT_EQ(Rule::CheckFBelegStatusChange(beleg, m_ws.get()), c.flipped);
        EXPECT_EQ(beleg->GetFBelegStatusKey().Get(), c.after);
        EXPECT_EQ(Rule::IsFBelegFertig(beleg, m_ws.get()), c.fertig);
        EXPECT_EQ(Rule::IsFBelegInProduction(beleg, m_ws.get()), c.inProduktion);
    }
}

TEST_F(FBelegStatusDb, PieceCountsOfADocument)
{
    Y_DorvFertigungsBeleg* beleg = AddBeleg(Y_ID(900001), "BA'1", BA);
    ASSERT_NE(beleg, nullptr);
    ASSERT_TRUE(AddPositionen({{Y_ID(900001), "BA'1", BA, 3, Verfuegbar, Y_ID(7001), "FA-1"},
                               {Y_ID(900001), "BA'1", BA, 2, Verfuegbar},
                               {Y_ID(900001), "BA'1", BA, 4, Fertig},
                               {Y_ID(900001), "BA'1", BA, 5, Fremd}}));
    // The total includes pieces produced elsewhere: 3 + 2 + 4 + 5 = 14. The available count is 3 +
    // 2 = 5 with or without an order, and the 3 in an order are counted again as in production.
    EXPECT_EQ(Rule::GetFPositionenGesamt(beleg, m_ws.get()), X_Int32(14));
    EXPECT_EQ(Rule::GetFPositionenFertig(beleg, m_ws.get()), X_Int32(4));
    EXPECT_EQ(Rule::GetFPositionenVerfuegbar(beleg, m_ws.get()), X_Int32(5));
    EXPECT_EQ(Rule::GetFPositionenInProduktion(beleg, m_ws.get()), X_Int32(3));

    // A document without positions counts zero pieces; no document, no count.
    Y_DorvFertigungsBeleg* leer = AddBeleg(Y_ID(900002), "BA'2", BA);
    ASSERT_NE(leer, nullptr);
    EXPECT_EQ(Rule::GetFPositionenGesamt(leer, m_ws.get()), X_Int32(0));
    EXPECT_TRUE(Rule::GetFPositionenGesamt(nullptr, m_ws.get()).IsNull());
    EXPECT_TRUE(Rule::GetFPositionenFertig(beleg, nullptr).IsNull());
}

// A count the database cannot answer must not pass for zero pieces: that would turn the document
// available or finished and tell the sales module so.
TEST_F(FBelegStatusDb, FailedCountLeavesTheStatusAndIsReported)
{
    // A database without the position table.
    Y_DataBase bare;
    ASSERT_TRUE(bare.Open(m_dir.File("bare.db")));
    // Workspace and document hold pointers to what is declared before them; destruction in reverse
    // order keeps those pointers valid to the end.
    Y_WorkSpace ws(&bare);
    Y_DorvFertigungsBeleg beleg(Y_ID(1), &ws);
    beleg.SetBelegNr("BA'1");
    beleg.SetBelegArt(BA);

    // Neither start is Verfuegbar, so a fall back to that status would show.
    for (const char* before : {Status::KeyFertig, Status::KeyInProduktion}) {
        SCOPED_TRACE(before);
        // A new sink for each pass ties the reported error to this check and not to the one
        // before.
        ErrorSinkScope errors;
        beleg.SetFBelegStatus(Status(Y_LStringW(before)));
        EXPECT_FALSE(Rule::CheckFBelegStatusChange(&beleg, &ws));
        EXPECT_EQ(beleg.GetFBelegStatusKey().Get(), before);
        EXPECT_TRUE(errors.sink.HasKey("DORV_ERR_FBELEG_STATUS_COUNT"));
    }
    ErrorSinkScope errors;
    // A failed count answers false, whereas a document that truly has no positions counts as
    // fertig in the first table.
    EXPECT_FALSE(Rule::IsFBelegFertig(&beleg, &ws));
    EXPECT_FALSE(Rule::IsFBelegInProduction(&beleg, &ws));
    EXPECT_TRUE(Rule::GetFPositionenGesamt(&beleg, &ws).IsNull());
    EXPECT_TRUE(errors.sink.HasKey("DORV_ERR_FBELEG_STATUS_COUNT"));
}

TEST_F(FBelegStatusDb, MissingDocumentOrWorkspaceChangesNothing)
{
    Y_DorvFertigungsBeleg beleg(Y_ID(1), m_ws.get());
    beleg.SetFBelegStatus_Fertig();
    EXPECT_FALSE(Rule::CheckFBelegStatusChange(nullptr, m_ws.get()));
    EXPECT_FALSE(Rule::CheckFBelegStatusChange(&beleg, nullptr));
    EXPECT_EQ(beleg.GetFBelegStatusKey().Get(), Status::KeyFertig);
    EXPECT_FALSE(Rule::IsFBelegFertig(nullptr, m_ws.get()));
    EXPECT_FALSE(Rule::IsFBelegInProduction(&beleg, nullptr));
}
