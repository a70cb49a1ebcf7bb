#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "YCS32U.h"
#include "yaf/YDynamicForeignServiceRegistry.h"

namespace {

// A sibling module that answers with a test's lambda and remembers what it was asked.
class TestProvider : public IForeignServiceProvider {
public:
    using Handler = std::function<bool(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                       Y_ExchangeContainerInfo* info, std::unique_ptr<Y_ExchangeItemClass>& reply,
                                       Y_Error& error)>;
    TestProvider(Y_LStringW key, Handler handler) : m_key(std::move(key)), m_handler(std::move(handler)) {}
    Y_LStringW GetModuleKey() const override { return m_key; }
    bool ProcessServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info,
                            std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error) override
    {
        ++calls;
        lastService = service;
        lastInfo = info;
        return m_handler(service, request, info, reply, error);
    }
    int calls = 0;
    Y_LStringW lastService;
    Y_ExchangeContainerInfo* lastInfo = nullptr;

private:
    Y_LStringW m_key;
    Handler m_handler;
};

// Answers "$fert_get_beleg_info" by echoing the document number; knows no other service.
bool DocumentInfo(const Y_LStringW& service, const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo*,
                  std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    if (!service.EqualsNoCase("$fert_get_beleg_info")) {
        error.AddTailErrKey("TEST_ERR_UNKNOWN_SERVICE", {service});
        return false;
    }
    reply = std::make_unique<Y_ExchangeItemClass>("service_data");
    reply->AddStringValue("belegnr", request.GetItemValue("belegnr")->GetStringValue());
    reply->AddBoolValue("call_return", true);
    return true;
}

class ServiceCallTest : public ::testing::Test {
protected:
    ~ServiceCallTest() override { Y_DynamicForeignServiceRegistry::GetInstance()->RemoveAll(); }

    TestProvider& Register(const Y_LStringW& key, TestProvider::Handler handler)
    {
        auto p = std::make_unique<TestProvider>(key, std::move(handler));
        TestProvider& ref = *p;
        EXPECT_TRUE(Y_DynamicForeignServiceRegistry::GetInstance()->RegisterService(std::move(p)));
        return ref;
    }

    static Y_ExchangeItemClass Request(const char* number = "4711")
    {
        Y_ExchangeItemClass r("service_data");
        r.AddStringValue("belegnr", number);
        r.AddStringValue("belegart", "AUFTRAG");
        return r;
    }
};

// Answers with a reply whose "call_return" says false.
bool RefusingReply(const Y_LStringW&, const Y_ExchangeItemClass&, Y_ExchangeContainerInfo*,
                   std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error&)
{
    reply = std::make_unique<Y_ExchangeItemClass>("service_data");
    reply->AddBoolValue("call_return", false);
    reply->AddBoolValue("return", false);
    return true;
}

class CheckingProcessor : public Y_ServiceCallProcessor {
public:
    using Y_ServiceCallProcessor::Y_ServiceCallProcessor;
    bool HasToCheckServiceReturn() const override { return true; }
};

}  // namespace

TEST_F(ServiceCallTest, CallIsRoutedAndTheCallerTakesTheReplyOver)
{
    TestProvider& ypm = Register("ypm", DocumentInfo);
    Y_ServiceCallProcessor proc(nullptr);
    Y_ExchangeContainerInfo info(true);
    ASSERT_TRUE(proc.ProcessYpmServiceCall("$FERT_GET_BELEG_INFO", Request("4711"), &info));
    EXPECT_TRUE(proc.m_Error.IsEmpty());
    EXPECT_EQ(ypm.lastInfo, &info);

    std::unique_ptr<Y_ExchangeItemClass> reply = proc.TakeReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->GetItemValue("belegnr")->GetStringValue(), "4711");
    EXPECT_FALSE(proc.m_pReply);
}

TEST_F(ServiceCallTest, EachCallGoesToTheProviderOfItsModule)
{
    using Call = std::function<bool(Y_ServiceCallProcessor&, const Y_ExchangeItemClass&)>;
    struct Case {
        const char* key;
        Call call;
    };
    const Case cases[] = {
        {"ypm", [](Y_ServiceCallProcessor& p, const Y_ExchangeItemClass& r) { return p.ProcessYpmServiceCall("s", r, nullptr); }},
        {"nolv", [](Y_ServiceCallProcessor& p, const Y_ExchangeItemClass& r) { return p.ProcessNolvServiceCall("s", r, nullptr); }},
        {"tamv", [](Y_ServiceCallProcessor& p, const Y_ExchangeItemClass& r) { return p.ProcessTamvServiceCall("s", r, nullptr); }},
        {"extuxe", [](Y_ServiceCallProcessor& p, const Y_ExchangeItemClass& r) { return p.ProcessExtUxeServiceCall("s", r, nullptr); }},
        {"veltonupa", [](Y_ServiceCallProcessor& p, const Y_ExchangeItemClass& r) {
             return p.ProcessTechnikServiceCall("VeltoNupa", "s", r, nullptr);
         }},
    };
    std::vector<TestProvider*> providers;
    for (const auto& c : cases)
        providers.push_back(&Register(c.key, [](auto&&...) { return true; }));

    Y_ServiceCallProcessor proc(nullptr);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(cases[i].call(proc, Request())) << cases[i].key;
        for (std::size_t j = 0; j < providers.size(); ++j)
            EXPECT_EQ(providers[j]->calls, j <= i ? 1 : 0) << cases[i].key << " reached " << cases[j].key;
    }
}

TEST_F(ServiceCallTest, NobodyAnsweringFailsWithAnErrorAndNoReply)
{
    Register("ypm", DocumentInfo);
    Y_ServiceCallProcessor proc(nullptr);
    ASSERT_TRUE(proc.ProcessYpmServiceCall("$fert_get_beleg_info", Request(), nullptr));   // leaves a reply

    EXPECT_FALSE(proc.ProcessTechnikServiceCall("veltoro", "$insert_fertigung", Request(), nullptr));
    EXPECT_TRUE(proc.m_Error.ContainsKey("YCS_ERR_SERVICE_NOT_AVAILABLE"));
    EXPECT_EQ(proc.m_Error.GetAt(0)->params, (std::vector<Y_LStringW>{"veltoro", "$insert_fertigung"}));
    EXPECT_FALSE(proc.m_pReply);

    EXPECT_FALSE(proc.ProcessYpmServiceCall("$no_such_service", Request(), nullptr));
    EXPECT_TRUE(proc.m_Error.ContainsKey("YCS_ERR_SERVICE_CALL_FAILED"));
    EXPECT_TRUE(proc.m_Error.ContainsKey("TEST_ERR_UNKNOWN_SERVICE"));
    EXPECT_FALSE(proc.m_Error.ContainsKey("YCS_ERR_SERVICE_NOT_AVAILABLE"));   // the earlier call's error is gone
    EXPECT_FALSE(proc.m_pReply);

    EXPECT_FALSE(proc.ProcessNolvServiceCall("", Request(), nullptr));
    EXPECT_TRUE(proc.m_Error.ContainsKey("YCS_ERR_SERVICE_NOT_AVAILABLE"));
}

TEST_F(ServiceCallTest, ProviderThatThrowsIsCaughtAndReported)
{
    Register("extuxe", [](const Y_LStringW&, const Y_ExchangeItemClass&, Y_ExchangeContainerInfo*,
                          std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error&) -> bool {
        reply = std::make_unique<Y_ExchangeItemClass>("half");
        throw std::runtime_error("connection lost");
    });
    Y_ServiceCallProcessor proc(nullptr);
    bool handedOn = true;
    EXPECT_FALSE(proc.ProcessExtUxeServiceCall("process_avlist_cmd", Request(), nullptr, handedOn));
    EXPECT_FALSE(handedOn);
    ASSERT_TRUE(proc.m_Error.ContainsKey("YCS_ERR_SERVICE_EXCEPTION"));
    EXPECT_GE(proc.m_Error.ToText().Find("connection lost"), 0);
    EXPECT_FALSE(proc.m_pReply);
}

TEST_F(ServiceCallTest, CallReturnFalseFailsOnlyWhenTheProcessorChecksIt)
{
    Register("ypm", RefusingReply);
    Y_ServiceCallProcessor plain(nullptr);
    EXPECT_TRUE(plain.ProcessYpmServiceCall("$fert_finish_complete_beleg", Request(), nullptr));

    CheckingProcessor checking(nullptr);
    EXPECT_FALSE(checking.ProcessYpmServiceCall("$fert_finish_complete_beleg", Request(), nullptr));
    EXPECT_TRUE(checking.m_Error.ContainsKey("YCS_ERR_SERVICE_RETURN_FALSE"));
    // The refusing reply stays for the caller to read and delete.
    ASSERT_TRUE(checking.m_pReply);
    EXPECT_TRUE(checking.m_pReply->HasItem("return"));

    Y_DynamicForeignServiceRegistry::GetInstance()->UnRegisterService("ypm");
    Register("ypm", DocumentInfo);   // "call_return" true
    EXPECT_TRUE(checking.ProcessYpmServiceCall("$fert_get_beleg_info", Request(), nullptr));
    EXPECT_TRUE(checking.m_Error.IsEmpty());
}

TEST_F(ServiceCallTest, ModuleWithAFactoryIsBroughtUpOnItsFirstCall)
{
    int built = 0;
    Y_DynamicForeignServiceRegistry::GetInstance()->RegisterServiceFactory(
        "veltonupa", [&](const Y_LStringW&, IWorkSpace*, Y_Error&) -> std::unique_ptr<IForeignServiceProvider> {
            ++built;
            return std::make_unique<TestProvider>("veltonupa", [](const Y_LStringW&, const Y_ExchangeItemClass&,
                                                                  Y_ExchangeContainerInfo*,
                                                                  std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error&) {
                reply = std::make_unique<Y_ExchangeItemClass>("service_data");
                reply->AddBoolValue("return", true);
                return true;
            });
        });
    Y_ServiceCallProcessor proc(nullptr);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(proc.ProcessTechnikServiceCall("veltonupa", "$needs_fertigung_notify", Y_ExchangeItemClass("service_data"), nullptr));
        ASSERT_TRUE(proc.m_pReply);
        EXPECT_TRUE(proc.m_pReply->GetItemValue("return")->GetBoolValue());
    }
    EXPECT_EQ(built, 1);
}

TEST_F(ServiceCallTest, RemoteProviderAnswersWhenNoLocalOneDoesAndSaysSo)
{
    class RemoteProcessor : public Y_ServiceCallProcessor {
    public:
        RemoteProcessor() : Y_ServiceCallProcessor(nullptr), remote("extuxe", [](auto&&...) { return true; }) {}
        TestProvider remote;
    protected:
        IForeignServiceProvider* GetTechnikRemoteServiceProvider(IWorkSpace*, const Y_LStringW& module, Y_Error&) override
        {
            return module.EqualsNoCase("extuxe") ? &remote : nullptr;
        }
    };
    RemoteProcessor proc;
    bool handedOn = false;
    EXPECT_TRUE(proc.ProcessExtUxeServiceCall("process_avlist_cmd", Request(), nullptr, handedOn));
    EXPECT_TRUE(handedOn);
    EXPECT_EQ(proc.remote.calls, 1);
}

TEST_F(ServiceCallTest, CallFromAWorkerThreadWorksTheSame)
{
    TestProvider& ypm = Register("ypm", DocumentInfo);
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);

    class CallingWorker : public Y_WorkerThread {
    public:
        explicit CallingWorker(TestProvider& p) : provider(p) {}
        TestProvider& provider;
        Y_LStringW number;
        bool infoCarriedThread = false;
    protected:
        int Run() override
        {
            Y_ServiceCallProcessor proc(nullptr);
            Y_ExchangeContainerInfo info(true, this);
            Y_ExchangeItemClass request("service_data");
            request.AddStringValue("belegnr", "0815");
            if (!proc.ProcessYpmServiceCall("$fert_get_beleg_info", request, &info)) return 1;
            number = proc.TakeReply()->GetItemValue("belegnr")->GetStringValue();
            infoCarriedThread = provider.lastInfo == &info && info.GetThread() == this;
            return 0;
        }
    } worker(ypm);
    EXPECT_EQ(Y_ThreadProgressDlg::RunThread(nullptr, "PROCESS_TEST", {}, worker, {}), 0);
    EXPECT_EQ(worker.number, "0815");
    EXPECT_TRUE(worker.infoCarriedThread);
}
