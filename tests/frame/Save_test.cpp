// Saving a unit of work through the base use case: one transaction, rolled back when the store fails.
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "FrameFixture.h"

namespace {

using Beleg = Y_DorvFertigungsBeleg;

class SaveDataObjects : public FrameFixture {
protected:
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
        Y_WorkSpace fresh(&m_db);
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
    store.Insert(first.get());
    store.Insert(second.get());
    Y_Error error;
    error.MitSammelModus();
    ASSERT_TRUE(uc.SaveDataObjects(store, error)) << error.ToText().c_str();
    first.release();   // the workspace owns what it stored
    second.release();
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_FALSE(m_ws.IsInTransaction());
    EXPECT_TRUE(IsStored("A-1"));
    EXPECT_TRUE(IsStored("A-2"));
}

TEST_F(SaveDataObjects, AFailingStoreIsRolledBackAndItsReasonGoesToTheCaller)
{
    ErrorSinkScope sink;
    TestUseCase uc(&m_ws);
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
    EXPECT_FALSE(uc.SaveDataObjects(nullptr, store, error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_FALSE(m_ws.IsInTransaction());
    EXPECT_FALSE(IsStored("A-4"));
}

}  // namespace
