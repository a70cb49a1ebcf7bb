/*
 * Answers service calls from a table of scripted replies and failures, and hands a call without a
 * script to the derived class's Answer. Each call is recorded before it is answered, so failed and
 * refused calls are in the log too. One mutex guards log, scripts and observer; it is released
 * before the observer or Answer runs, so both may use this object again. The query methods work on
 * copies of the log.
 */
#include "siblings/ScriptedServiceProvider.h"

#include "YAF32U.h"
#include "yaf/YDynamicForeignServiceRegistry.h"

Y_ScriptedServiceProvider::Y_ScriptedServiceProvider(Y_LStringW moduleKey) : m_moduleKey(std::move(moduleKey)) {}

Y_ScriptedServiceProvider::~Y_ScriptedServiceProvider() { UnregisterFromRegistry(); }

bool Y_ScriptedServiceProvider::ProcessServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                                   Y_ExchangeContainerInfo*, std::unique_ptr<Y_ExchangeItemClass>& reply,
                                                   Y_Error& error)
{
    // Cleared first, so that a failing call cannot leave an earlier reply with the caller.
    reply.reset();
    Script script;
    bool scripted = false;
    CallObserver observer;
    {
        std::lock_guard lock(m_mutex);
        // The request is copied because the log outlives the caller's object.
        m_calls.push_back({service, std::make_shared<Y_ExchangeItemClass>(request)});
        if (auto it = m_scripts.find(service); it != m_scripts.end()) {
            // Copied under the lock; the shared pointer keeps the reply alive if another thread
            // clears the script meanwhile.
            script = it->second;
            scripted = true;
        }
        observer = m_observer;
    }
    // The script has been picked by now, so one that the observer sets takes effect from the next
    // call on.
    if (observer) observer(service, request);
    if (!scripted) {
        // Not under the lock: the answer may wait for the database, which another caller may hold
        // while it calls this module.
        return Answer(service, request, reply, error);
    }
    if (script.fail) {
        error.AddTailErrKey(script.errorKey, {m_moduleKey, service});
        return false;
    }
    // Each caller gets its own copy, as the script has to answer later calls as well.
    if (script.reply) reply = std::make_unique<Y_ExchangeItemClass>(*script.reply);
    return true;
}

bool Y_ScriptedServiceProvider::RegisterWithRegistry()
{
    return Y_DynamicForeignServiceRegistry::GetInstance()->RegisterExternalService(this);
}

bool Y_ScriptedServiceProvider::UnregisterFromRegistry()
{
    // Only our own registration: another provider may hold the key by now.
    Y_DynamicForeignServiceRegistry* registry = Y_DynamicForeignServiceRegistry::GetInstance();
    if (registry->FindServiceProvider(m_moduleKey) != this) return false;
    return registry->UnRegisterService(m_moduleKey);
}

void Y_ScriptedServiceProvider::ScriptReply(const Y_LStringW& service, const Y_ExchangeItemClass& reply)
{
    std::lock_guard lock(m_mutex);
    // Replaces an earlier script of the service, a failure included. The map ignores case, so
    // another spelling of the name hits the same entry.
    m_scripts[service] = Script{false, {}, std::make_shared<Y_ExchangeItemClass>(reply)};
}

void Y_ScriptedServiceProvider::ScriptFailure(const Y_LStringW& service, const Y_LStringW& errorKey)
{
    std::lock_guard lock(m_mutex);
    m_scripts[service] = Script{true, errorKey, nullptr};
}

void Y_ScriptedServiceProvider::SetCallObserver(CallObserver observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

void Y_ScriptedServiceProvider::ClearScript(const Y_LStringW& service)
{
    std::lock_guard lock(m_mutex);
    m_scripts.erase(service);
}

void Y_ScriptedServiceProvider::ClearScripts()
{
    std::lock_guard lock(m_mutex);
    m_scripts.clear();
}

std::vector<Y_ScriptedServiceProvider::Call> Y_ScriptedServiceProvider::GetCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<Y_ScriptedServiceProvider::Call> Y_ScriptedServiceProvider::GetCalls(const Y_LStringW& service) const
{
    std::lock_guard lock(m_mutex);
    std::vector<Call> calls;
    for (const Call& c : m_calls)
        if (c.service.EqualsNoCase(service)) calls.push_back(c);
    return calls;
}

int Y_ScriptedServiceProvider::CountCalls(const Y_LStringW& service) const
{
    return static_cast<int>(GetCalls(service).size());
}

std::shared_ptr<const Y_ExchangeItemClass> Y_ScriptedServiceProvider::GetLastRequest(const Y_LStringW& service) const
{
    // The request is shared with the log, so it stays valid after ClearCalls.
    const std::vector<Call> calls = GetCalls(service);
    return calls.empty() ? nullptr : calls.back().request;
}

void Y_ScriptedServiceProvider::ClearCalls()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::unique_ptr<Y_ExchangeItemClass> Y_ScriptedServiceProvider::CreateServiceData()
{
    return std::make_unique<Y_ExchangeItemClass>("service_data");
}

std::unique_ptr<Y_ExchangeItemClass> Y_ScriptedServiceProvider::CreateOkReply()
{
    auto reply = CreateServiceData();
    AppendReturn(*reply, true);
    return reply;
}

void Y_ScriptedServiceProvider::AppendReturn(Y_ExchangeItemClass& reply, bool answer)
{
    // True even when the answer is false: the call itself worked, only its result is negative.
    reply.AddBoolValue("call_return", true);
    reply.AddBoolValue("return", answer);
}

bool Y_ScriptedServiceProvider::RefuseUnknown(const Y_LStringW& service, Y_Error& error) const
{
    error.AddTailErrKey(KeyUnknownService, {m_moduleKey, service});
    return false;
}
