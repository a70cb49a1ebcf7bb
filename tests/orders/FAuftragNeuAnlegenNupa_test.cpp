// Orders from the data of the capacity-planning module: the service as the module calls it, and the
// creation inputs its operations leave.
#include <optional>

#include "orders/FAuftragNeuAnlegenFixture.h"

namespace {

constexpr const char* kA = Y_AtVKBelegArt::KeyAuftrag;

// One element of the document list before it becomes an exchange item. Null and an empty string
// differ here: null leaves the key out of the request, which the missing-value cases rely on,
// while an empty string would be sent as a value.
struct Beleg {
    const char* art;   // null: the key is left out
    const char* nr;
};

// A request: a start (absent, null or a date) and the document list (absent when docs is null).
std::unique_ptr<Y_ExchangeItemClass> Request(std::optional<X_Date> beginn, const std::vector<Beleg>* docs)
{
    auto request = std::make_unique<Y_ExchangeItemClass>("service_data");
    // The optional and the X_Date inside it carry three cases: nullopt adds no item, a default
    // X_Date adds an item whose value is null, and a real date adds the item with that date.
    if (beginn) request->AddItem(std::make_unique<Y_ExchangeValue>("fertigungsbeginn"))->SetDateValue(*beginn);
    // A null pointer and an empty vector make different requests: the first has no belegliste, the
    // second has one without elements. The refusal test sends both.
    if (!docs) return request;
    Y_ExchangeItemSequence* liste = request->AddSequence("belegliste");
    for (const Beleg& b : *docs) {
        auto* e = liste->AddItem(std::make_unique<Y_ExchangeItemClass>("beleg"));
        if (b.art) e->AddStringValue("belegart", b.art);
        if (b.nr) e->AddStringValue("belegnr", b.nr);
    }
    return request;
}

// Each test starts with two documents taken over and no order stored. m_first and m_second hold
// the position ids of these documents in rank order, so a test can compare them with a selection
// or with stored ranks.
class FAuftragNeuAnlegenNupa : public FAuftragNeuAnlegenFixture {
protected:
    void SetUp() override
    {
        FAuftragNeuAnlegenFixture::SetUp();
        Y_Error error;
        // The sample data must be loaded before the take-overs, because TakeOver asks the
        // sales-document module for each document by its number.
        ASSERT_GT(m_sales->LoadSampleData(error), 0) << error.ToText().c_str();
        m_first = TakeOver(kA, "A-2024-1001");
        m_second = TakeOver(kA, "A-2024-1002");
    }

    long long Orders() { return Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG"); }

    // The service as the module named by caller sends it.
    std::unique_ptr<Y_ExchangeItemClass> Call(const Y_ExchangeItemClass& request, const char* caller = "veltonupa")
    {
        // The true result expected below says only that the call was processed. Refused requests
        // pass through here as well, and their refusal shows in call_return of the reply, so a
        // test has to look there.
        Y_ServiceCallProcessor processor(&m_ws);
        Y_ExchangeContainerInfo info(true);
        // A null caller leaves the module name unset, which makes the case without a sender.
        if (caller) info.SetCallerModule(caller);
        EXPECT_TRUE(processor.ProcessTechnikServiceCall("dorv", Uc::ServiceErzeugeFertigung, request, &info))
            << processor.m_Error.ToText().str();
        return processor.TakeReply();
    }

    ErrorSinkScope errors;
    std::vector<Y_ID> m_first, m_second;
};

// Reads the error log back out of the reply and searches its entries for the key. A reply from
// which no log can be read gives false, just as a log without the key does.
bool LogHas(const Y_ExchangeItemClass& reply, const char* key)
{
    Y_ErrorLog log;
    if (!log.FromExchangeItem(&reply)) return false;
    for (const Y_ErrorLog::Entry& e : log.GetEntries())
        if (e.error.ContainsKey(key)) return true;
    return false;
}

TEST_F(FAuftragNeuAnlegenNupa, TheServiceCreatesAnOrderForTheDocumentsAndTheStart)
{
    const std::vector<Y_ID> third = TakeOver(kA, "A-2024-1003");
    // The second case needs documents of its own: the positions of the first two are in an order
    // once the first case has run, and are no longer free.
    const std::vector<Y_ID> works = TakeOver(Y_AtVKBelegArt::KeyBetriebsAuftrag, "BA-2024-0007");
    struct Case {
        const char* what;
        std::optional<X_Date> beginn;
        std::vector<Beleg> docs;
        std::vector<const std::vector<Y_ID>*> positionen;
        Y_Date expected;
        const char* bezeichnung;
        const char* gp;   // the first document's partner
    };
    const Case cases[] = {
        {"a wished start", X_Date(Y_Date(2025, 6, 2)), {{kA, "A-2024-1001"}, {kA, "A-2024-1002"}},
         {&m_first, &m_second}, Y_Date(2025, 6, 2), "Neubau Einfamilienhaus Weiß", "K-10023"},
        // Without one the first document's production start counts.
        {"a null start", X_Date(), {{kA, "A-2024-1003"}, {Y_AtVKBelegArt::KeyBetriebsAuftrag, "BA-2024-0007"}},
         {&third, &works}, Y_Date(2025, 4, 28), "Sanierung Zollhaus, Bauteil 'Nord'", "K-10102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asking for the next number does not use it up. The service draws the same number for its
        // order, so it can be compared with the reply afterwards.
        const Y_LStringW nummer = NextNumber();
        const auto reply = Call(*Request(c.beginn, &c.docs));
        ASSERT_NE(reply, nullptr);
        ASSERT_NE(reply->GetItemValue("call_return"), nullptr);
        EXPECT_TRUE(reply->GetItemValue("call_return")->GetBoolValue());
        ASSERT_NE(reply->GetItemValue("fauftragnr"), nullptr);
        EXPECT_EQ(reply->GetItemValue("fauftragnr")->GetStringValue(), nummer);

        // Read through a workspace of its own, so the checks see what is in the database and not
        // an object still held by m_ws. The record stays valid in the loop below because
        // StoredPosition uses a different workspace.
        const Y_DorvFertigungsAuftrag* order = StoredOrder(nummer);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(reply->GetItemValue("fauftrag_id")->GetYidValue(), order->GetYid().Get());
        EXPECT_EQ(order->GetFertigungsBeginn(), c.expected);
        EXPECT_EQ(order->GetBezeichnung().str(), c.bezeichnung);
        EXPECT_EQ(order->GetBelegGPIdentNr().str(), c.gp);
        // The free positions of the first document, then those of the second.
        int rang = 0;
        for (const auto* ids : c.positionen)
            for (const Y_ID& id : *ids) {
                const Y_DorvFertigungsPosition* p = StoredPosition(id);
                EXPECT_EQ(p->GetFAuftragId().Get(), order->GetYid().Get());
                // The rank runs on across the documents and does not start again. If the first
                // document had two positions, they would have ranks 1 and 2, and the second
                // document would begin at 3.
                EXPECT_EQ(p->GetFAuftragRang().Get(), ++rang);
            }
    }
    // The planner's creation is untouched.
    EXPECT_TRUE(m_uc->GetPosSelectionList().IsEmpty());
}

TEST_F(FAuftragNeuAnlegenNupa, ARefusedRequestGivesTheFailReplyAndStoresNothing)
{
    // The first document is good and only the second is unknown, so this case shows that nothing
    // of the first is stored either.
    const std::vector<Beleg> unknownSecond = {{kA, "A-2024-1001"}, {kA, "A-0000"}};
    const std::vector<Beleg> noArt = {{nullptr, "A-2024-1001"}};
    const std::vector<Beleg> noNr = {{kA, nullptr}};
    const std::vector<Beleg> quote = {{kA, "A-2024-1001'"}};
    const std::vector<Beleg> sql = {{kA, "'; DROP TABLE FERTIGUNGSPOSITION; --"}};
    const std::vector<Beleg> none;
    // Starts with an empty list so that there is a sequence to put the odd element into: a plain
    // value where the service expects a class with kind and number.
    auto notAClass = Request(std::nullopt, &none);
    notAClass->GetItemSequence("belegliste")->AddItem(std::make_unique<Y_ExchangeValue>("beleg", Y_LStringW("A-2024-1001")));
    struct Case {
        const char* what;
        std::unique_ptr<Y_ExchangeItemClass> request;
        const char* caller;
        const char* key;   // in the reply's error log; null: no log
    };
    Case cases[] = {
        {"a second document unknown", Request(std::nullopt, &unknownSecond), "veltonupa", Uc::KeyBelegNotFound},
        {"no kind", Request(std::nullopt, &noArt), "veltonupa", Uc::KeyMissingValue},
        {"no number", Request(std::nullopt, &noNr), "veltonupa", Uc::KeyMissingValue},
        {"a number with a quote", Request(std::nullopt, &quote), "veltonupa", Uc::KeyBelegNotFound},
        {"a number holding SQL", Request(std::nullopt, &sql), "veltonupa", Uc::KeyBelegNotFound},
        {"no document list", Request(std::nullopt, nullptr), "veltonupa", Uc::KeyNoPositionSelected},
        {"an empty document list", Request(std::nullopt, &none), "veltonupa", Uc::KeyNoPositionSelected},
        {"an element that is no class", std::move(notAClass), "veltonupa", nullptr},
        {"another sender", Request(std::nullopt, &noArt), "ypm", nullptr},
        {"no sender", Request(std::nullopt, &noArt), nullptr, nullptr},
    };
    // Counted before the loop and compared after it. Equal counts show that the table is still
    // there with its rows, also after the number that holds SQL.
    const long long positions = Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reply = Call(*c.request, c.caller);
        ASSERT_NE(reply, nullptr);
        ASSERT_NE(reply->GetItemValue("call_return"), nullptr);
        EXPECT_FALSE(reply->GetItemValue("call_return")->GetBoolValue());
        // With a null key the log is not looked at; those cases are checked by call_return and the
        // tables alone.
        EXPECT_TRUE(!c.key || LogHas(*reply, c.key));
        // Checked inside the loop, so a case that did store an order is named by its trace.
        EXPECT_EQ(Orders(), 0);
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION"), positions);
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION WHERE FAP_FAUFTRAG_ID IS NOT NULL"), 0);
}

// The two ways of taking the documents differ in the document selection they mark.
TEST_F(FAuftragNeuAnlegenNupa, TheDocumentsAreTakenAsASelectionOrAsSourcesOnly)
{
    const std::vector<Beleg> docs = {{kA, "A-2024-1001"}, {kA, "A-2024-1002"}};
    const auto request = Request(X_Date(Y_Date(2025, 6, 2)), &docs);
    // The document list of the use case holds ids, not numbers, so the id of the first document is
    // looked up beforehand for the comparison.
    const Y_ID firstBeleg = m_uc->GetFertigungsBeleg("A-2024-1001", Y_AtVKBelegArt(kA), false)->GetBelegId().Get();
    struct Case {
        const char* what;
        bool keptByInit;   // taken as the document selection, which Init keeps
    };
    const Case cases[] = {{"selection", true}, {"sources", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed in each round: Init keeps a document selection, so the one from the first case
        // would otherwise reach into the second.
        m_uc->ResetBelegSelection();
        m_uc->SetNupaExchangeData(request.get());
        EXPECT_TRUE(m_uc->InitFertigungsAuftragAusNupa());
        EXPECT_EQ(m_uc->GetFertigungsBeginn(), Y_Date(2025, 6, 2));
        // A start in the request makes the date choice manual. The request without one, further
        // down, leaves it automatic with the current date.
        EXPECT_TRUE(m_uc->GetDatumsAuswahl().IstManuell());
        ASSERT_TRUE(c.keptByInit ? m_uc->SetSelectedBelegListeAusNupa() : m_uc->GetInitialFertigungsAuftragsDataAusNupa());
        EXPECT_EQ(m_uc->GetNupaBelegListe().GetSize(), 2);
        EXPECT_EQ(m_uc->GetNupaBelegListe().GetAt(0), firstBeleg);
        EXPECT_EQ(m_uc->GetPosSelectionList().GetSize(), static_cast<int>(m_first.size() + m_second.size()));
        // The use case ends on the last document of the list, not on the first.
        EXPECT_EQ(m_uc->GetBelegNr().str(), "A-2024-1002");
        ASSERT_NE(m_uc->GetInitialBelegData(), nullptr);
        EXPECT_EQ(m_uc->IsBelegSelectionSet(), c.keptByInit);
        // Here the two ways part. After the selection, Init leaves positions and document list in
        // place; after taking sources only, it empties both.
        m_uc->Init();
        EXPECT_EQ(m_uc->GetPosSelectionList().IsEmpty(), !c.keptByInit);
        EXPECT_EQ(m_uc->GetNupaBelegListe().IsEmpty(), !c.keptByInit);
    }

    // A document that does not exist stops the list; what came before stays taken.
    const std::vector<Beleg> unknown = {{kA, "A-2024-1001"}, {kA, "A-0000"}};
    const auto second = Request(std::nullopt, &unknown);
    m_uc->ResetBelegSelection();
    m_uc->SetNupaExchangeData(second.get());
    EXPECT_TRUE(m_uc->InitFertigungsAuftragAusNupa());
    EXPECT_TRUE(m_uc->GetDatumsAuswahl().IstAutomatisch());
    EXPECT_EQ(m_uc->GetFertigungsBeginn(), Y_Date::GetCurrentDate());
    EXPECT_FALSE(m_uc->SetSelectedBelegListeAusNupa());
    EXPECT_FALSE(m_uc->IsBelegSelectionSet());
    // Of the two documents A-2024-1001 was taken before A-0000 failed, so one document and its
    // positions remain although the call returned false and no selection is marked.
    EXPECT_EQ(m_uc->GetNupaBelegListe().GetSize(), 1);
    EXPECT_EQ(m_uc->GetPosSelectionList().GetSize(), static_cast<int>(m_first.size()));
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyBelegNotFound));

    // Without a request neither takes anything, and both say so.
    m_uc->SetNupaExchangeData(nullptr);
    EXPECT_FALSE(m_uc->SetSelectedBelegListeAusNupa());
    EXPECT_FALSE(m_uc->GetInitialFertigungsAuftragsDataAusNupa());
    // The positions left over from the failed list above are gone by now as well, so a missing
    // request does not leave old ones behind.
    EXPECT_TRUE(m_uc->GetPosSelectionList().IsEmpty());
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyNupaRequestMissing));
}

}  // namespace
