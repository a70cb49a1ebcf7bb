// Calls of the base use case to the sales-document and capacity-planning stand-ins, the foreign-service
// access behind them, and the replies the component builds for sibling modules.
#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "FrameFixture.h"

namespace {

using Sales = Y_SalesDocumentStandIn;
using Nupa = Y_CapacityPlanningStandIn;

class SiblingCalls : public FrameFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because it provides the m_sales used below.
        FrameFixture::SetUp();
        Y_Error error;
        // The check also guards the next line: front() on an empty list would be undefined.
        ASSERT_GT(m_sales->LoadSampleData(error), 1) << error.ToText().c_str();
        m_beleg = m_sales->GetBelege().front();
    }

    // The keys of a reply's class item, for comparing layouts.
    static std::vector<std::string> Names(const Y_ExchangeItemClass& item)
    {
        std::vector<std::string> names;
        for (int i = 0; i < item.GetCount(); ++i) names.push_back(item.GetItemByIdx(i)->GetName().str());
        return names;
    }

    // The first sample document, whose number, kind and id the tests use as a known good case.
    Ypm_Beleg m_beleg;
};

TEST_F(SiblingCalls, DocumentDataComeFromTheSalesDocumentModule)
{
    TestUseCase uc(&m_ws);
    for (const char* service : {Sales::ServiceGetBelegInfo, Sales::ServiceGetCompleteBelegData}) {
        // A processor holds the error and reply of its call, so each service gets a new one.
        Y_DorvServiceCallProcessor processor(&m_ws);
        ASSERT_TRUE(uc.GetServiceDataFromYPM(processor, service, m_beleg.belegNr, m_beleg.belegArt))
            << processor.m_Error.ToText().c_str();
        // TakeReply hands the reply over to the test, which owns it from here on.
        const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
        ASSERT_NE(reply, nullptr);
        ASSERT_NE(reply->GetItemValue("belegnr"), nullptr);
        EXPECT_EQ(reply->GetItemValue("belegnr")->GetStringValue(), m_beleg.belegNr);
        EXPECT_EQ(reply->GetItemValue("belegid")->GetYidValue(), m_beleg.id);
        // The complete service has to deliver the position list and the short one must leave it
        // out; comparing with this flag checks both directions.
        const bool complete = Y_LStringW(service).EqualsNoCase(Sales::ServiceGetCompleteBelegData);
        const Y_ExchangeItemSequence* positionen = reply->GetItemSequence("positionsliste");
        EXPECT_EQ(positionen != nullptr, complete);
        if (positionen) {
            EXPECT_EQ(positionen->GetCount(), static_cast<int>(m_sales->GetPositionen(m_beleg.id).size()));
        }

        const auto request = m_sales->GetLastRequest(service);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->GetName().str(), "service_data");
        EXPECT_EQ(Names(*request), (std::vector<std::string>{"belegnr", "belegart"}));
        EXPECT_EQ(request->GetItemValue("belegart")->GetStringValue(), m_beleg.belegArt);
    }
}

TEST_F(SiblingCalls, AFailedCallIsReportedWithTheDocumentAndTheCallsError)
{
    ErrorSinkScope sink;
    TestUseCase uc(&m_ws);
    // An unknown document, a scripted failure, and a module that is not there at all.
    m_sales->ScriptFailure(Sales::ServiceFinishBeleg);
    struct Case {
        const char* service;
        Y_LStringW belegNr;
        // The key expected in the processor's own error. The shown error carries that one as text,
        // in its second entry.
        const char* detailKey;
    };
    const Case cases[] = {
        {Sales::ServiceGetBelegInfo, "NOPE-1", Sales::KeyBelegNotFound},
        {Sales::ServiceFinishBeleg, m_beleg.belegNr, Y_ScriptedServiceProvider::KeyScriptedFailure},
    };
    for (const Case& c : cases) {
        // Clearing in each round makes the count of one below stand for this case alone.
        sink.sink.Clear();
        Y_DorvServiceCallProcessor processor(&m_ws);
        EXPECT_FALSE(uc.GetServiceDataFromYPM(processor, c.service, c.belegNr, m_beleg.belegArt));
        const auto errors = sink.sink.Errors();
        ASSERT_EQ(errors.size(), 1u) << c.service;
        const Y_Error& e = errors[0];
        // The shown error has a fixed shape: first the key with the document number as its
        // parameter, then a detail entry with the full text of the call's error.
        ASSERT_EQ(e.GetCount(), 2);
        EXPECT_EQ(e.GetAt(0)->text.str(), Y_Uc_DorvBasis::KeyYpmServiceCall);
        EXPECT_EQ(e.GetAt(0)->params, std::vector<Y_LStringW>{c.belegNr});
        EXPECT_EQ(e.GetAt(1)->kind, Y_ErrorEntry::Kind::Detail);
        EXPECT_EQ(e.GetAt(1)->text, processor.m_Error.ToText());
        EXPECT_TRUE(processor.m_Error.ContainsKey(c.detailKey)) << processor.m_Error.ToText().c_str();
    }

    m_sales->UnregisterFromRegistry();
    Y_DorvServiceCallProcessor processor(&m_ws);
    sink.sink.Clear();
    EXPECT_FALSE(uc.GetPositionsInfoFromYPM(processor, Sales::ServiceCanEditPositions, "FA-1", Y_Yid_Array()));
    ASSERT_EQ(sink.sink.Errors().size(), 1u);
    // The position call names the text it was given, here an order number, where the document call
    // names the document.
    EXPECT_EQ(sink.sink.Errors()[0].GetAt(0)->params, std::vector<Y_LStringW>{"FA-1"});
}

TEST_F(SiblingCalls, PositionRequestsCarryTheSalesPositionIds)
{
    ErrorSinkScope sink;
    TestUseCase uc(&m_ws);
    const std::vector<Ypm_Position> sales = m_sales->GetPositionen(m_beleg.id);
    // Two are needed because the own position below is linked to the second one, sales[1].
    ASSERT_GE(sales.size(), 2u);

    // By sales position ids directly.
    Y_Yid_Array lovIds;
    for (const Ypm_Position& p : sales) lovIds.Add(p.id);
    Y_DorvServiceCallProcessor info(&m_ws);
    ASSERT_TRUE(uc.GetPositionsInfoFromYPM(info, Sales::ServiceCanEditPositions, "FA-1", lovIds));
    Y_Yid_Array sent;
    ASSERT_TRUE(sent.FromExchangeItem(m_sales->GetLastRequest(Sales::ServiceCanEditPositions).get()));
    // The request is read back as an id array and compared whole with the array that was passed
    // in.
    EXPECT_EQ(sent, lovIds);

    // By own positions: the stored ones are looked up, one that is not stored is reported and left out.
    auto* stored = new Y_DorvFertigungsPosition(Y_YidFactory::GetNewYid(), &m_ws);
    // This id links the own position to the sales position. It is what has to be sent, not the
    // position's own id.
    stored->SetLovPosId(sales[1].id);
    stored->SetBelegId(m_beleg.id);
    stored->SetBelegNr(m_beleg.belegNr);
    stored->SetBelegArt(m_beleg.belegArt);
    stored->SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
    ASSERT_TRUE(m_ws.InsertObject(stored));
    const Y_ID missing = Y_YidFactory::GetNewYid();
    Y_Yid_Array own;
    // The missing id stands first, so the call has to carry on after reporting it to reach the
    // stored one.
    own.Add(missing);
    own.Add(stored->GetYid().Get());
    Y_DorvServiceCallProcessor data(&m_ws);
    // The call succeeds although one of the two ids could not be resolved.
    ASSERT_TRUE(uc.GetPositionsDataFromYPM(data, Sales::ServiceRueckmeldungPosData, "FA-1", own));
    ASSERT_EQ(sink.sink.Errors().size(), 1u);
    EXPECT_EQ(sink.sink.Errors()[0].GetFirstKey().str(), Y_Uc_DorvBasis::KeyPositionNotFound);
    EXPECT_EQ(sink.sink.Errors()[0].GetAt(0)->params, std::vector<Y_LStringW>{missing.ToString()});
    ASSERT_TRUE(sent.FromExchangeItem(m_sales->GetLastRequest(Sales::ServiceRueckmeldungPosData).get()));
    // Two ids went in and one comes out, translated from the own position to sales[1].
    ASSERT_EQ(sent.GetSize(), 1);
    EXPECT_EQ(sent.GetAt(0), sales[1].id);
    const auto reply = data.TakeReply();
    ASSERT_NE(reply, nullptr);
    ASSERT_NE(reply->GetItemSequence("positionen"), nullptr);
    EXPECT_EQ(reply->GetItemSequence("positionen")->GetCount(), 1);
}

TEST_F(SiblingCalls, TheNoticeQuestionIsAskedOncePerUseCase)
{
    {
        // The inner block ends this use case before the module is removed. The answer is kept per
        // use case, so the second part needs a new one.
        TestUseCase uc(&m_ws);
        m_nupa.SetNeedsNotify(true);
        EXPECT_TRUE(uc.IsFAuftragNotifyEnabled());
        m_nupa.SetNeedsNotify(false);
        EXPECT_TRUE(uc.IsFAuftragNotifyEnabled());   // the first answer stays
        EXPECT_EQ(m_nupa.CountCalls(Nupa::ServiceNeedsNotify), 1);
    }
    // Without the module nothing is sent and the answer is no.
    m_nupa.UnregisterFromRegistry();
    // The call from the first part is wiped, so the zero below speaks for the second use case.
    m_nupa.ClearCalls();
    TestUseCase uc(&m_ws);
    EXPECT_FALSE(uc.IsNupaAvailable());
    EXPECT_FALSE(uc.IsFAuftragNotifyEnabled());
    EXPECT_EQ(m_nupa.CountCalls(Nupa::ServiceNeedsNotify), 0);
}

TEST_F(SiblingCalls, ACapacityPlanningReplyWithoutReturnCountsAsNo)
{
    ErrorSinkScope sink;
    TestUseCase uc(&m_ws);
    // There are two ways to lack an answer: no "return" item at all, and one that is there but
    // holds a null value. Both have to count as no and give the same error.
    Y_ExchangeItemClass withoutReturn("service_data");
    withoutReturn.AddBoolValue("call_return", true);
    Y_ExchangeItemClass nullReturn("service_data");
    nullReturn.AddBoolValue("call_return", true);
    nullReturn.AddValue("return", X_Bool());
    for (const Y_ExchangeItemClass* reply : {&withoutReturn, &nullReturn}) {
        sink.sink.Clear();
        m_nupa.ScriptReply(Nupa::ServiceInsert, *reply);
        // The result is false even though "call_return" is true: a call that went through does not
        // make up for a missing answer.
        EXPECT_FALSE(uc.ProcessNupaServiceCall(Nupa::ServiceInsert, Y_ExchangeItemClass("service_data")));
        ASSERT_EQ(sink.sink.Errors().size(), 1u);
        EXPECT_EQ(sink.sink.Errors()[0].GetFirstKey().str(), "YAF_ERR_MISSING_XVALUE");
        EXPECT_EQ(sink.sink.Errors()[0].GetAt(0)->params, std::vector<Y_LStringW>{"return"});
    }
    m_nupa.ClearScripts();
    sink.sink.Clear();
    EXPECT_TRUE(uc.ProcessNupaServiceCall(Nupa::ServiceInsert, Y_ExchangeItemClass("service_data")));
    EXPECT_TRUE(sink.sink.Errors().empty());
}

TEST_F(SiblingCalls, RepliesHaveTheirLayouts)
{
    TestUseCase uc(&m_ws);
    struct Case {
        std::unique_ptr<Y_ExchangeItemClass> reply;
        std::vector<std::string> names;
        // The first value says whether the call itself worked, the second what it yielded. An
        // abort is a call that worked with a negative result, so it has true and false.
        bool callReturn, result;
    };
    Case cases[] = {
        {uc.CreateResultDataForFail(), {"call_return", "return"}, false, false},
        {uc.CreateResultDataForOK(), {"call_return", "return"}, true, true},
        {uc.CreateResultDataForAbbruch(), {"call_return", "return", "abbruch"}, true, false},
    };
    // The loop takes references because a Case owns its reply through a unique_ptr and cannot be
    // copied.
    for (const Case& c : cases) {
        ASSERT_NE(c.reply, nullptr);
        EXPECT_EQ(c.reply->GetName().str(), "service_data");
        EXPECT_EQ(Names(*c.reply), c.names);
        EXPECT_EQ(c.reply->GetItemValue("call_return")->GetBoolValue(), c.callReturn);
        // The kind is checked first, so that a value of another type cannot pass as false.
        EXPECT_TRUE(c.reply->GetItemValue("return")->HasKind(X_TypeKind::Bool));
        EXPECT_EQ(c.reply->GetItemValue("return")->GetBoolValue(), c.result);
    }
}

TEST_F(SiblingCalls, AnAddressTakesOnlyTheValuesTheItemHolds)
{
    TestUseCase uc(&m_ws);
    Y_Anschrift anschrift;
    // Name and street are filled beforehand and missing from the item, so they must come through
    // unchanged, while "ort" and "plz" are taken over.
    anschrift.SetName(X_String("Weiß"));
    anschrift.SetStrasse(X_String("Lindenweg 3"));
    Y_ExchangeItemClass item("beleganschrift");
    item.AddStringValue("ort", "Zell am See");
    item.AddStringValue("plz", "5700");
    EXPECT_TRUE(uc.GetAnschriftFromXClass(anschrift, &item));
    EXPECT_EQ(anschrift.GetOrt().Get(), "Zell am See");
    EXPECT_EQ(anschrift.GetPlzStrasse().Get(), "5700");
    EXPECT_EQ(anschrift.GetName().Get(), "Weiß");
    EXPECT_EQ(anschrift.GetStrasse().Get(), "Lindenweg 3");
}

}  // namespace
