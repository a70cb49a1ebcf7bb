#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "YRL32U.h"
#include "yaf/IForeignServiceProvider.h"

// Common ground of the sibling stand-ins: a provider under one module key that records every call
// it receives and lets a test put a fixed answer (a reply or a failure) in front of a service.
// Calls may arrive from worker threads.
class Y_ScriptedServiceProvider : public IForeignServiceProvider {
public:
    // One received call: the service name as the caller spelt it and a copy of the request.
    struct Call {
        Y_LStringW service;
        std::shared_ptr<const Y_ExchangeItemClass> request;
    };

    explicit Y_ScriptedServiceProvider(Y_LStringW moduleKey);
    ~Y_ScriptedServiceProvider() override;
    Y_ScriptedServiceProvider(const Y_ScriptedServiceProvider&) = delete;
    Y_ScriptedServiceProvider& operator=(const Y_ScriptedServiceProvider&) = delete;

    Y_LStringW GetModuleKey() const override { return m_moduleKey; }
    bool ProcessServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                            Y_ExchangeContainerInfo* info, std::unique_ptr<Y_ExchangeItemClass>& reply,
                            Y_Error& error) final;

    // Makes the provider reachable through the foreign-service registry under its module key; it
    // stays owned by the caller. False when the key is taken. The destructor unregisters it.
    bool RegisterWithRegistry();
    bool UnregisterFromRegistry();

    // From now on the service answers with a copy of the reply, until the script is cleared.
    void ScriptReply(const Y_LStringW& service, const Y_ExchangeItemClass& reply);
    // From now on the service fails with the error key (its parameters: module key and service).
    void ScriptFailure(const Y_LStringW& service, const Y_LStringW& errorKey = KeyScriptedFailure);
    void ClearScript(const Y_LStringW& service);
    void ClearScripts();

    // Runs before each call is answered, on the caller's thread and outside the recording lock: a
    // test lets another workstation act at a chosen moment, a helper tells how far it got. Null: none.
    using CallObserver = std::function<void(const Y_LStringW& service, const Y_ExchangeItemClass& request)>;
    void SetCallObserver(CallObserver observer);

    std::vector<Call> GetCalls() const;
    // The calls of one service (names compare case-insensitively), oldest first.
    std::vector<Call> GetCalls(const Y_LStringW& service) const;
    int CountCalls(const Y_LStringW& service) const;
    // The request of the latest call of the service; null when it was not called.
    std::shared_ptr<const Y_ExchangeItemClass> GetLastRequest(const Y_LStringW& service) const;
    void ClearCalls();

    static constexpr const char* KeyScriptedFailure = "SIBLING_ERR_SCRIPTED_FAILURE";
    static constexpr const char* KeyUnknownService = "SIBLING_ERR_UNKNOWN_SERVICE";

    // The envelope of every reply and request: a class item "service_data".
    static std::unique_ptr<Y_ExchangeItemClass> CreateServiceData();
    // The plain acknowledgement: "call_return" and "return" both true.
    static std::unique_ptr<Y_ExchangeItemClass> CreateOkReply();
    // Appends "call_return" true and "return" with the answer.
    static void AppendReturn(Y_ExchangeItemClass& reply, bool answer);

protected:
    // Answers a call that no script covers; may run on several threads at once. A service the
    // module does not know is refused with RefuseUnknown.
    virtual bool Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                        std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error) = 0;
    bool RefuseUnknown(const Y_LStringW& service, Y_Error& error) const;

private:
    struct Script {
        bool fail = false;
        Y_LStringW errorKey;
        std::shared_ptr<const Y_ExchangeItemClass> reply;
    };

    Y_LStringW m_moduleKey;
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::map<Y_LStringW, Script, Y_LessNoCase> m_scripts;
    CallObserver m_observer;
};
