// Saving a unit of work through the base use case: one transaction, rolled back when the store fails.
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "FrameFixture.h"
#include "model/AuftragSample.h"

namespace {

using Beleg = Y_DorvFertigungsBeleg;

// Documents are made in the fixture's workspace and looked for through a second one, so a test
// sees what reached the database and not what is still held in memory.
class SaveDataObjects : public FrameFixture {
protected:
    // The caller owns the new document until a successful save hands it to the workspace. Number
    // and kind are set because IsStored searches by these two; a different kind here would make it
    // miss the document.
    std::unique_ptr<Beleg> NewBeleg(const Y_LStringW& belegNr)
    {
        auto beleg = std::make_unique<Beleg>(Y_YidFactory::GetNewYid(), &m_ws);
        beleg->SetBelegNr(belegNr);
        beleg->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
        beleg->SetBelegId(Y_YidFactory::GetNewYid());
        return beleg;
    }

    // Whether a workspace of its own finds the document in the database.
    bool IsStored(const Y_LStringW& belegNr)
    {
        // This workspace has loaded nothing yet, so a hit has to come from the database. Asking
        // m_ws could return the object the test itself made.
        Y_WorkSpace fresh(&m_db);
        // The prototype is never stored; it carries the number and kind to search for.
        const Beleg prototype(belegNr, Y_AtVKBelegArt::KeyAuftrag);
        return fresh.Find(&prototype) != nullptr;
    }
};

TEST_F(SaveDataObjects, StoresTheWholeStoreInOneTransaction)
{
    TestUseCase uc(&m_ws);
    auto first = NewBeleg("A-1");
    auto second = NewBeleg("A-2");
    Y_DataStore store;
    // The store is given raw pointers, so the unique_ptrs remain the owners while the save runs.
    // Were the save to fail, the ASSERT would leave the test and they would free the documents.
    store.Insert(first.get());
    store.Insert(second.get());
    Y_Error error;
    error.MitSammelModus();
    ASSERT_TRUE(uc.SaveDataObjects(store, error)) << error.ToText().c_str();
    first.release();   // the workspace owns what it stored
    second.release();
    EXPECT_TRUE(error.IsEmpty());
    // The save opened the transaction itself, so it also has to have closed it.
    EXPECT_FALSE(m_ws.IsInTransaction());
    EXPECT_TRUE(IsStored("A-1"));
    EXPECT_TRUE(IsStored("A-2"));
}

TEST_F(SaveDataObjects, AFailingStoreIsRolledBackAndItsReasonGoesToTheCaller)
{
    ErrorSinkScope sink;
    TestUseCase uc(&m_ws);
    // A valid document goes in ahead of the bad one, so that the rollback has something to undo.
    // Its absence at the end shows that the save is all or nothing.
    auto good = NewBeleg("A-3");
    auto tooLong = NewBeleg(Y_LStringW(std::string(60, 'X')));   // the number holds at most 50
    Y_DataStore store;
    store.Insert(good.get());
    store.Insert(tooLong.get());
    Y_Error error;
    error.MitSammelModus();
    EXPECT_FALSE(uc.SaveDataObjects(store, error));
    EXPECT_TRUE(error.ContainsKey("YDI_ERR_TOO_LONG")) << error.ToText().c_str();
    EXPECT_TRUE(sink.sink.Errors().empty());   // reported to the caller, not shown
    EXPECT_FALSE(m_ws.IsInTransaction());
    EXPECT_FALSE(IsStored("A-3"));
}

TEST_F(SaveDataObjects, WithoutWorkspaceNothingHappens)
{
    TestUseCase uc(&m_ws);
    auto beleg = NewBeleg("A-4");
    Y_DataStore store;
    store.Insert(beleg.get());
    Y_Error error;
    // The null workspace is passed explicitly. The use case does have one of its own, m_ws, and
    // must not fall back on it.
    EXPECT_FALSE(uc.SaveDataObjects(nullptr, store, error));
    // The refusal leaves no entry in the error, so the return value is the caller's sole sign of
    // it.
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_FALSE(m_ws.IsInTransaction());
    EXPECT_FALSE(IsStored("A-4"));
}

}  // namespace

namespace {

class OrdersOfDocument : public FrameFixture {};

TEST_F(OrdersOfDocument, EachOrderNumberOnceAndOnlyOfTheDocument)
{
    const Y_ID beleg = Y_YidFactory::GetNewYid();
    const Y_ID other = Y_YidFactory::GetNewYid();
    int n = 0;
    for (const Y_ID& id : {beleg, other}) {
        auto* b = new Y_DorvFertigungsBeleg(Y_YidFactory::GetNewYid(), &m_ws);
        b->SetBelegId(id);
        // The counter gives the first document the number A-1 and the other one A-2.
        b->SetBelegNr("A-" + Y_LStringW::FromInt(++n));
        b->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
        ASSERT_TRUE(m_ws.InsertObject(b));
    }
    struct Row {
        Y_ID belegId;
        long long auftragId;   // 0: in no order
        const char* nummer;
    };
    // The rows cover a number that occurs twice, one with an apostrophe that would break unquoted
    // SQL, a position in no order, and an order of the other document. Of the five rows, two
    // distinct numbers remain: FA-1 and FA'2.
    for (const Row& r : {Row{beleg, 1, "FA-1"}, Row{beleg, 1, "FA-1"}, Row{beleg, 2, "FA'2"}, Row{beleg, 0, nullptr},
                         Row{other, 9, "FA-9"}}) {
        auto* p = new Y_DorvFertigungsPosition(Y_YidFactory::GetNewYid(), &m_ws);
        p->SetBelegId(r.belegId);
        p->SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
        // A zero leaves the order id unset instead of storing an id of 0.
        if (r.auftragId) p->SetFAuftragId(Y_ID(r.auftragId));
        if (r.nummer) p->SetFAuftragNr(r.nummer);
        ASSERT_TRUE(m_ws.InsertObject(p));
    }
    TestUseCase uc(&m_ws);
    Y_String_Set nummern;
    // The old entry would make the size 3, so the expected 2 also shows that the set is emptied
    // first.
    nummern.Add("left over");
    ASSERT_TRUE(uc.GetFAuftraegeForBelegBySql(beleg, nummern));
    EXPECT_EQ(nummern.GetSize(), 2);
    EXPECT_TRUE(nummern.Contains("FA-1"));
    EXPECT_TRUE(nummern.Contains("FA'2"));
}

}  // namespace

namespace {

class Loaders : public FrameFixture {};

TEST_F(Loaders, OrdersByIdAndNumberAndDocumentsByNumberAndKind)
{
    const Y_ID id = Y_YidFactory::GetNewYid();
    auto* auftrag = new Y_DorvFertigungsAuftrag(id, &m_ws);
    Fill(*auftrag);
    // The apostrophe makes the search by number depend on proper quoting; the document number A'7
    // below does the same.
    auftrag->SetFAuftragNr("FA'100");
    // The kind has to be set after Fill, which leaves the order with the glass kind that the
    // loaders pass over.
    auftrag->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
    auftrag->SetFAuftragStatus(Y_AtDorvAuftragStatus::Erfasst());
    auftrag->SetDruckStatus(Y_AtDorvAuftragDruckStatus::Ohne());
    ASSERT_TRUE(m_ws.InsertObject(auftrag));
    auto* glas = new Y_DorvFertigungsAuftrag(Y_YidFactory::GetNewYid(), &m_ws);
    Fill(*glas);   // an order of the glass kind, which the loaders do not look for
    glas->SetFAuftragNr("FA-G");
    ASSERT_TRUE(m_ws.InsertObject(glas));
    auto* beleg = new Y_DorvFertigungsBeleg(Y_YidFactory::GetNewYid(), &m_ws);
    beleg->SetBelegId(Y_YidFactory::GetNewYid());
    beleg->SetBelegNr("A'7");
    beleg->SetBelegArt(Y_AtVKBelegArt::KeyBetriebsAuftrag);
    ASSERT_TRUE(m_ws.InsertObject(beleg));

    TestUseCase uc(&m_ws);
    for (bool lookup : {true, false}) {
        // The comparison is by pointer: with either value of the flag, the workspace has to hand
        // out the very object that was inserted, not a second copy.
        EXPECT_EQ(uc.GetFertigungsAuftragByID(id, lookup), auftrag) << lookup;
        EXPECT_EQ(uc.GetFertigungsAuftragByKey("FA'100", lookup), auftrag) << lookup;
        EXPECT_EQ(uc.GetFertigungsBeleg("A'7", Y_AtVKBelegArt::BetriebsAuftrag(), lookup), beleg) << lookup;
    }
    EXPECT_EQ(uc.GetFertigungsAuftragByKey("FA-404", true), nullptr);
    EXPECT_EQ(uc.GetFertigungsAuftragByKey("FA-G", false), nullptr);
    // The order is stored and its id is right, yet its kind keeps it from being found by id as
    // well as by number.
    EXPECT_EQ(uc.GetFertigungsAuftragByID(glas->GetYid().Get(), false), nullptr);
    // The same number under another kind finds nothing, because number and kind together identify
    // a document.
    EXPECT_EQ(uc.GetFertigungsBeleg("A'7", Y_AtVKBelegArt::Auftrag(), true), nullptr);
    EXPECT_EQ(uc.GetFertigungsBeleg(nullptr, "A'7", Y_AtVKBelegArt::BetriebsAuftrag(), true), nullptr);

    // Another workspace on the same database finds its own copy.
    Y_WorkSpace local;
    uc.InitLokalWorkSpace(local);
    EXPECT_EQ(local.GetDataBase(), &m_db);
    Y_DorvFertigungsBeleg* copy = uc.GetFertigungsBeleg(&local, "A'7", Y_AtVKBelegArt::BetriebsAuftrag(), true);
    ASSERT_NE(copy, nullptr);
    // Two workspaces hold separate objects for one record: the pointers differ while the ids
    // agree.
    EXPECT_NE(copy, beleg);
    EXPECT_EQ(copy->GetYid(), beleg->GetYid());
}

TEST_F(SaveDataObjects, InsideAnOpenTransactionTheStoreJoinsItAndFallsWithIt)
{
    TestUseCase uc(&m_ws);
    auto beleg = NewBeleg("A-5");
    Y_DataStore store;
    store.Insert(beleg.get());
    Y_Error error;
    error.MitSammelModus();
    // The transaction is opened before the save, which then must neither open nor close one of its
    // own.
    ASSERT_TRUE(m_ws.BeginTransaction(Y_LockList()));
    ASSERT_TRUE(uc.SaveDataObjects(store, error)) << error.ToText().c_str();
    EXPECT_TRUE(m_ws.IsInTransaction());   // the opener decides
    // The successful save is undone together with the outer transaction. The document is not
    // released to the workspace here, so the unique_ptr destroys it at the end of the test.
    ASSERT_TRUE(m_ws.RollbackTransaction());
    EXPECT_FALSE(IsStored("A-5"));
}

}  // namespace
