/*
 * Runs the order and document helpers against a real database in a temporary folder. The fixture
 * opens it, registers the tables of positions and documents and ties the workspace to it; each
 * test then adds the rows it needs. Positions link an order to its documents, so an order can name
 * documents that are not stored themselves. Questions to the user are answered by a scripted
 * responder, which also records what was asked.
 */
#include <gtest/gtest.h>

#include "Dorv/model/YDorvHelper.h"
#include "model/AuftragSample.h"
#include "model/BelegSample.h"
#include "model/PositionSample.h"
#include "support/TestSupport.h"

namespace {

class DorvHelperDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database is opened first, then the definitions are registered, and only then does
        // the workspace get it. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(m_db.Open(m_dir.File("dorv.db")));
        for (const Y_DataContainerDef* def : {Position::GetStaticDataContainerDef(), Beleg::GetStaticDataContainerDef()})
            ASSERT_TRUE(m_db.RegisterDataContainerDef(def));
        m_ws.SetDataBase(&m_db);
    }
    void AddPosition(Y_ID belegId, Y_ID fAuftragId)
    {
        // Fill comes before the two ids, so the ids given by the caller are the ones that stay.
        // The object is handed to the workspace and not deleted here.
        auto* p = new Position(Y_YidFactory::GetNewYid(), &m_ws);
        Fill(*p);
        p->SetBelegId(belegId);
        p->SetFAuftragId(fAuftragId);
        ASSERT_TRUE(m_ws.InsertObject(p));
    }
    void AddBeleg(Y_ID belegId, const char* nr)
    {
        // The object gets a new id of its own; belegId is the separate number by which positions
        // refer to the document.
        auto* b = new Beleg(Y_YidFactory::GetNewYid(), &m_ws);
        Fill(*b);
        b->SetBelegId(belegId);
        b->SetBelegNr(nr);
        ASSERT_TRUE(m_ws.InsertObject(b));
    }
    // Members are destroyed in reverse order: first the workspace, then the database it points to,
    // and last the folder that holds the database file.
    TempDir m_dir;
    Y_DataBase m_db;
    Y_WorkSpace m_ws;
};

}  // namespace

TEST_F(DorvHelperDb, DocumentsOfAnOrder)
{
    // Two positions share document 900001, which must still appear once. Document 900003 belongs
    // to another order and must stay out.
    AddPosition(Y_ID(900001), Y_ID(7001));
    AddPosition(Y_ID(900001), Y_ID(7001));
    AddPosition(Y_ID(900002), Y_ID(7001));
    AddPosition(Y_ID(900003), Y_ID(7999));

    Y_Yid_Set ids{Y_ID(5)};   // added to, not replaced
    ASSERT_TRUE(Y_DorvHelper::GetBelegeZumFAuftrag(&m_ws, Y_ID(7001), ids));
    EXPECT_EQ(ids, (Y_Yid_Set{Y_ID(5), Y_ID(900001), Y_ID(900002)}));

    Y_Yid_Set none;
    // An order without positions is a success with nothing added, unlike the failures below, which
    // return false.
    EXPECT_TRUE(Y_DorvHelper::GetBelegeZumFAuftrag(&m_ws, Y_ID(7555), none));
    EXPECT_TRUE(none.IsEmpty());
    Auftrag order(Y_ID(7999));
    EXPECT_TRUE(Y_DorvHelper::GetBelegeZumFAuftrag(&m_ws, &order, none));
    EXPECT_EQ(none, (Y_Yid_Set{Y_ID(900003)}));
    EXPECT_FALSE(Y_DorvHelper::GetBelegeZumFAuftrag(nullptr, Y_ID(7001), none));
    // The cast picks the overload that takes an order object.
    EXPECT_FALSE(Y_DorvHelper::GetBelegeZumFAuftrag(&m_ws, static_cast<const Auftrag*>(nullptr), none));

    // A query that cannot run fails with a report instead of answering "no documents".
    ASSERT_TRUE(m_db.Execute("DROP TABLE FERTIGUNGSPOSITION"));
    ErrorSinkScope errors;
    EXPECT_FALSE(Y_DorvHelper::GetBelegeZumFAuftrag(&m_ws, Y_ID(7001), none));
    EXPECT_TRUE(errors.sink.HasKey("YDI_ERR_QUERY"));
}

TEST_F(DorvHelperDb, PickingTheDocumentOfAnOrder)
{
    // Order 7001 has two documents and order 7999 has one. Only positions are stored so far, no
    // documents.
    AddPosition(Y_ID(900001), Y_ID(7001));
    AddPosition(Y_ID(900002), Y_ID(7001));
    AddPosition(Y_ID(900003), Y_ID(7999));
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);

    // One document: taken without a question, even when it is not stored here.
    Y_ID chosen;
    ASSERT_TRUE(Y_DorvHelper::ChooseFAuftragRefBeleg(nullptr, &m_ws, Y_ID(7999), chosen));
    EXPECT_EQ(chosen, Y_ID(900003));
    // No documents, or one that cannot be loaded: false, and nobody is asked.
    EXPECT_FALSE(Y_DorvHelper::ChooseFAuftragRefBeleg(nullptr, &m_ws, Y_ID(7555), chosen));
    // Two documents are named by the positions, but neither is stored yet, so there is nothing to
    // offer.
    EXPECT_FALSE(Y_DorvHelper::ChooseFAuftragRefBeleg(nullptr, &m_ws, Y_ID(7001), chosen));
    EXPECT_FALSE(Y_DorvHelper::ChooseFAuftragRefBeleg(nullptr, nullptr, Y_ID(7001), chosen));
    EXPECT_TRUE(responder.ChoiceQuestions().empty());

    AddBeleg(Y_ID(900001), "BA'10023");
    AddBeleg(Y_ID(900002), "A-0001");
    // The answer is queued before the call that asks. It is an index into the rows as shown, not
    // in the order of insertion: row 0 is A-0001, which was added second.
    responder.PushChoice(0);
    chosen = Y_ID();
    ASSERT_TRUE(Y_DorvHelper::ChooseFAuftragRefBeleg(nullptr, &m_ws, Y_ID(7001), chosen));
    EXPECT_EQ(chosen, Y_ID(900002));   // sorted by number: A-0001 first
    const std::vector<Y_ChoiceQuestion> asked = responder.ChoiceQuestions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, YGetResource()->GetText("CAPTION_CHOOSE_BELEG_FOR_FAUFTRAG"));
    ASSERT_EQ(asked[0].rows.size(), 2u);
    EXPECT_EQ(asked[0].rows[0][0], "A-0001");
    EXPECT_EQ(asked[0].rows[1][0], "BA'10023");
    EXPECT_EQ(asked[0].rows[1][2], "Fenster Süd – Erdgeschoß");

    // Closed without a choice: still true, the id keeps its value.
    responder.PushChoice(-1);
    // An id that no document has, so any write to it would show. True alone does not tell a caller
    // that something was chosen.
    chosen = Y_ID(1);
    EXPECT_TRUE(Y_DorvHelper::ChooseFAuftragRefBeleg(nullptr, &m_ws, Y_ID(7001), chosen));
    EXPECT_EQ(chosen, Y_ID(1));
    responder.PushChoice(5);   // no such row
    EXPECT_TRUE(Y_DorvHelper::ChooseFAuftragRefBeleg(nullptr, &m_ws, Y_ID(7001), chosen));
    EXPECT_EQ(chosen, Y_ID(1));
}

TEST(DorvHelper, IdentificationsAndDefaultWorkSpace)
{
    Position p;
    Fill(p);
    const Y_LStringW ident = Y_DorvHelper::GetIdentification(&p);
    // Find gives -1 when the text is missing. Only the presence of both numbers is checked, not
    // the layout around them.
    EXPECT_NE(ident.Find(p.GetPosNr().Get()), -1) << ident.str();
    EXPECT_NE(ident.Find(p.GetBelegNr().Get()), -1) << ident.str();
    EXPECT_TRUE(Y_DorvHelper::GetIdentification(static_cast<const Position*>(nullptr)).IsEmpty());
    Auftrag a;
    a.SetFAuftragNr("FA-77");
    EXPECT_NE(Y_DorvHelper::GetIdentification(&a).Find("FA-77"), -1);
    EXPECT_EQ(GetDorvModulName(), "dorv_bp");
    // Without the use case there is no default workspace. If it is present in this test process,
    // nothing is checked.
    if (!YGetUcServer()->IsRegistered("Y_Uc_Dorv") && !YGetUcServer()->FindUseCase("Y_Uc_Dorv")) {
        EXPECT_EQ(Y_DorvHelper::GetDefaultWorkSpace(), nullptr);
    }
}
