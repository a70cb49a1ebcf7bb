// The order edit use case's order data for capacity planning, against the sales-document stand-in,
// and its position loaders.
#include <vector>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "frame/FrameFixture.h"

namespace {

using Uc = Y_Uc_DorvFAuftragBearbeiten;
using Sales = Y_SalesDocumentStandIn;

// Lists the item names in index order, so one comparison with an expected vector checks which
// items exist, how many there are and their sequence. Values are not compared and need checks of
// their own.
std::vector<Y_LStringW> Names(const Y_ExchangeItemList& item)
{
    std::vector<Y_LStringW> names;
    for (int i = 0; i < item.GetCount(); ++i) names.push_back(item.GetItemByIdx(i)->GetName());
    return names;
}

// The sequence matters, since the tests compare it position by position. The success test appends
// the three reply items to a copy; the failure test expects these eight names and nothing after
// them.
const std::vector<Y_LStringW> kHead = {"belegid",         "gp_nr",       "fertigungsnummer", "bezeichnung",
                                       "fertigungsbeginn", "druckstatus", "druckdatum",       "erfassungsdatum"};

class FAuftragBearbeiten : public FrameFixture {
protected:
    // Builds the same order from sample sales data for each test. The base set-up has to come
    // first, because the use case server, m_ws and m_sales are used right after it. A failed
    // ASSERT in here also keeps the test body from running.
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The root use case may have registered it already.
        if (!YGetUcServer()->IsRegistered(Uc::StaticClassName())) {
            ASSERT_TRUE(YGetUcServer()->RegisterUseCase(Uc::StaticClassName(), &Uc::Create, &m_ws));
        }
        // The cast gives null if the server hands back a use case of another class, so the
        // assertion below covers both a missing and a wrong one.
        m_uc = dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
        ASSERT_NE(m_uc, nullptr);
        Y_Error error;
        ASSERT_GT(m_sales->LoadSampleData(error), 0) << error.ToText().str();
        const std::optional<Ypm_Beleg> beleg = m_sales->FindBeleg("A-2024-1001", Y_AtVKBelegArt::KeyAuftrag);
        ASSERT_TRUE(beleg);
        m_beleg = *beleg;
        m_salesPositionen = m_sales->GetPositionen(m_beleg.id);
        // The loop below indexes entries 0 and 1, so fewer than two sales positions must stop the
        // set-up here.
        ASSERT_GE(m_salesPositionen.size(), 2u);

        m_order.SetFAuftragNr("F0000007");
        m_order.SetBezeichnung(m_beleg.bezeichnung);
        // The order holds the first two positions, stored in document order but the second one
        // ranked first; the selection lists them by rank.
        std::vector<Y_ID> stored;
        for (int i : {0, 1}) {
            auto* p = new Y_DorvFertigungsPosition(Y_YidFactory::GetNewYid(), &m_ws);
            p->SetLovPosId(m_salesPositionen[i].id);
            p->SetBelegId(m_beleg.id);
            p->SetBelegNr(m_beleg.belegNr);
            p->SetBelegArt(m_beleg.belegArt);
            p->SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
            // The order's id is what ties the position to it: LoadFPositionListe later gets
            // nothing but this id.
            p->SetFAuftragId(m_order.GetYid().Get());
            p->SetFAuftragNr(m_order.GetFAuftragNr());
            // Reverses the ranks: i = 0 gets rank 2 and i = 1 gets rank 1. Insertion order and
            // rank order therefore differ, and a loader that ignored the rank would be noticed.
            p->SetFAuftragRang(2 - i);
            ASSERT_TRUE(m_ws.InsertObject(p));
            stored.push_back(p->GetYid().Get());
        }
        Y_Yid_Array selection;
        // stored[1] has rank 1 and stored[0] rank 2, so the selection runs 1, 2. It must agree
        // with the ranks set above, as the loader test compares the two.
        selection.Add(stored[1]);
        selection.Add(stored[0]);
        m_order.SetPositionsSelectionList(selection);
    }

    Uc* m_uc = nullptr;
    Ypm_Beleg m_beleg;
    std::vector<Ypm_Position> m_salesPositionen;
    // Takes the address of m_ws, which the base class supplies. Base members are built before this
    // one and destroyed after it, so the pointer holds for the order's whole life.
    Y_DorvFertigungsAuftrag m_order{Y_YidFactory::GetNewYid(), &m_ws};
};

// Follows the data through the whole path: the order's selection becomes a request to the sales
// module, the reply is appended behind the head data, and the finished item goes on to capacity
// planning.
TEST_F(FAuftragBearbeiten, OrderDataHoldTheHeadThenThePositionDataOfTheSalesModule)
{
    ErrorSinkScope sink;
    Y_ExchangeItemClass item(Uc::ServiceDataItem);
    ASSERT_TRUE(m_uc->GetFAuftragDataForNupaService(item, &m_order));
    EXPECT_TRUE(sink.sink.Errors().empty());

    std::vector<Y_LStringW> expected = kHead;
    for (const char* reply : {"positionen", "call_return", "return"}) expected.push_back(reply);
    EXPECT_EQ(Names(item), expected);
    EXPECT_EQ(item.GetItemValue("fertigungsnummer")->GetStringValue(), "F0000007");

    // The sales module was asked for the order's positions in their rank, by its own ids.
    Y_Yid_Array asked;
    // The request stays alive until the end of this full expression, so the raw pointer from get()
    // is valid while the ids are read into the array.
    ASSERT_TRUE(asked.FromExchangeItem(m_sales->GetLastRequest(Sales::ServiceRueckmeldungPosData).get()));
    ASSERT_EQ(asked.GetSize(), 2);
    // Rank 1 belongs to the position made from sales entry 1, so that id is expected first,
    // followed by entry 0. These are the ids set with SetLovPosId, not the production positions'
    // own.
    EXPECT_EQ(asked.GetAt(0), m_salesPositionen[1].id);
    EXPECT_EQ(asked.GetAt(1), m_salesPositionen[0].id);
    const Y_ExchangeItemSequence* positionen = item.GetItemSequence("positionen");
    ASSERT_NE(positionen, nullptr);
    ASSERT_EQ(positionen->GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const Y_ExchangeItemClass* p = positionen->GetItemClassByIdx(i);
        ASSERT_NE(p, nullptr);
        // The reply has to keep the sequence of the request, so index i is compared on both sides.
        EXPECT_EQ(p->GetItemValue("lovposid")->GetYidValue(), asked.GetAt(i));
        EXPECT_EQ(p->GetItemValue("belegnr")->GetStringValue(), "A-2024-1001");
        ASSERT_NE(p->GetItemClass("liefertermin"), nullptr);
        EXPECT_EQ(p->GetItemClass("liefertermin")->GetItemValue("start_datum")->GetDateValue(),
                  m_beleg.termine.GetLieferTermin().GetStartDatum());
    }

    // Sent as the notice of a new order, the capacity-planning module receives it as built.
    TestUseCase sender(&m_ws);
    EXPECT_TRUE(sender.ProcessNupaServiceCall(Y_CapacityPlanningStandIn::ServiceInsert, item));
    const auto received = m_nupa.GetLastRequest(Y_CapacityPlanningStandIn::ServiceInsert);
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(received->Equals(item));
}

TEST_F(FAuftragBearbeiten, FailuresAreReportedAndNothingOfTheSalesModuleIsTaken)
{
    {
        // The sales module fails: the call's failure is reported once, with the order number.
        ErrorSinkScope sink;
        m_sales->ScriptFailure(Sales::ServiceRueckmeldungPosData);
        Y_ExchangeItemClass item(Uc::ServiceDataItem);
        EXPECT_FALSE(m_uc->GetFAuftragDataForNupaService(item, &m_order));
        // The head data is written before the sales module is called and stays in the item after
        // the failure. A caller must go by the return value, not by whether the item is empty.
        EXPECT_EQ(Names(item), kHead);
        ASSERT_EQ(sink.sink.Errors().size(), 1u);
        const Y_Error error = sink.sink.Errors()[0];
        EXPECT_EQ(error.GetFirstKey(), Y_Uc_DorvBasis::KeyYpmServiceCall);
        EXPECT_EQ(error.GetAt(0)->params, std::vector<Y_LStringW>{"F0000007"});
        m_sales->ClearScripts();
    }
    {
        // No order: the data cannot be made, and the sales module is not asked.
        ErrorSinkScope sink;
        // The block above has already called this service, so the count is taken beforehand and
        // compared afterwards instead of being expected to be zero.
        const int asked = m_sales->CountCalls(Sales::ServiceRueckmeldungPosData);
        Y_ExchangeItemClass item(Uc::ServiceDataItem);
        EXPECT_FALSE(m_uc->GetFAuftragDataForNupaService(item, nullptr));
        EXPECT_TRUE(item.IsEmpty());
        EXPECT_EQ(m_sales->CountCalls(Sales::ServiceRueckmeldungPosData), asked);
        ASSERT_EQ(sink.sink.Errors().size(), 1u);
        const Y_Error error = sink.sink.Errors()[0];
        // Both entries belong to one reported error: the failed insert comes first, the failed
        // creation of the service data second.
        ASSERT_GE(error.GetCount(), 2);
        EXPECT_EQ(error.GetAt(0)->text, Uc::KeyInsertFailed);
        EXPECT_EQ(error.GetAt(1)->text, Uc::KeyServiceDataCreation);
    }
}

TEST_F(FAuftragBearbeiten, PositionsOfTheOrderByRank)
{
    const Y_Yid_Array& selection = m_order.GetPositionsSelectionList();
    const std::unique_ptr<Y_DorvFertigungsPositionListe> liste = m_uc->LoadFPositionListe(m_order.GetYid().Get());
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->GetAnzahl(), 2);
    EXPECT_EQ(liste->GetElement(0)->GetYid().Get(), selection.GetAt(0));
    EXPECT_EQ(liste->GetElement(1)->GetYid().Get(), selection.GetAt(1));
    // An id without positions gives an empty list, not null, so null and "no positions" stay
    // distinct results.
    const std::unique_ptr<Y_DorvFertigungsPositionListe> none = m_uc->LoadFPositionListe(Y_YidFactory::GetNewYid());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetAnzahl(), 0);

    // Opened after the list loads, so it collects just what the GetFPosition calls below report.
    ErrorSinkScope sink;
    Y_DorvFertigungsPosition* found = m_uc->GetFPosition(selection.GetAt(1));
    ASSERT_NE(found, nullptr);
    // Selection index 1 is stored[0], which was made from sales entry 0.
    EXPECT_EQ(found->GetLovPosId().Get(), m_salesPositionen[0].id);
    EXPECT_TRUE(sink.sink.Errors().empty());
    const Y_ID missing = Y_YidFactory::GetNewYid();
    EXPECT_EQ(m_uc->GetFPosition(missing), nullptr);
    // The sink was still empty after the successful lookup, so this one error comes from the
    // missing id.
    ASSERT_EQ(sink.sink.Errors().size(), 1u);
    EXPECT_EQ(sink.sink.Errors()[0].GetFirstKey(), Y_Uc_DorvBasis::KeyPositionNotFound);
    EXPECT_EQ(sink.sink.Errors()[0].GetAt(0)->params, std::vector<Y_LStringW>{missing.ToString()});
}

}  // namespace
