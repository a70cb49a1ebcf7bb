/*
 * Sends service calls to modules by name and fetches two other things from them, choosers and
 * field definitions. The Process functions pick the module and go through Call; the other two look
 * for an interface on the module's provider with FindOffer. Both ways run inside Guarded, which
 * turns exceptions into entries in m_Error. Errors and reply are shared state that each operation
 * clears with Reset, so a caller must take them before starting the next one.
 */
#include "ycs/YServiceCallProcessor.h"

#include <exception>

#include "yaf/YDynamicForeignServiceRegistry.h"
#include "ycs/IFieldContainerDefProvider.h"

Y_ServiceCallProcessor::Y_ServiceCallProcessor(IWorkSpace* workSpace) : m_workSpace(workSpace) {}

Y_ServiceCallProcessor::~Y_ServiceCallProcessor() = default;

bool Y_ServiceCallProcessor::ProcessYpmServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                                   Y_ExchangeContainerInfo* info)
{
    return Call(ModuleYpm, service, request, info, nullptr);
}

bool Y_ServiceCallProcessor::ProcessNolvServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                                    Y_ExchangeContainerInfo* info)
{
    return Call(ModuleNolv, service, request, info, nullptr);
}

bool Y_ServiceCallProcessor::ProcessTamvServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                                    Y_ExchangeContainerInfo* info)
{
    return Call(ModuleTamv, service, request, info, nullptr);
}

bool Y_ServiceCallProcessor::ProcessExtUxeServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                                      Y_ExchangeContainerInfo* info)
{
    return Call(ModuleExtUxe, service, request, info, nullptr);
}

bool Y_ServiceCallProcessor::ProcessExtUxeServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                                      Y_ExchangeContainerInfo* info, bool& handedOn)
{
    return Call(ModuleExtUxe, service, request, info, &handedOn);
}

bool Y_ServiceCallProcessor::ProcessTechnikServiceCall(const Y_LStringW& module, const Y_LStringW& service,
                                                       const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info)
{
    return Call(module, service, request, info, nullptr);
}

bool Y_ServiceCallProcessor::ProcessTechnikServiceCall(const Y_LStringW& module, const Y_LStringW& service,
                                                       const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info,
                                                       bool& handedOn)
{
    return Call(module, service, request, info, &handedOn);
}

IForeignServiceProvider* Y_ServiceCallProcessor::GetTechnikModulServiceProvider(IWorkSpace* workSpace,
                                                                                const Y_LStringW& module, Y_Error& error)
{
    Y_DynamicForeignServiceRegistry* registry = Y_DynamicForeignServiceRegistry::GetInstance();
    // A provider that is already registered is used as it is. Otherwise a module with a factory is
    // started first, and a failed start ends the search with its own error. A module without a
    // factory goes straight to the last lookup, which receives the error object.
    if (IForeignServiceProvider* p = registry->FindServiceProvider(module)) return p;
    if (registry->HasServiceFactory(module) && !registry->InitService(module, true, {}, workSpace, error)) return nullptr;
    return registry->GetServiceProvider(module, error);
}

// Offers no remote provider and leaves the error untouched. With this answer Call reports the
// module as not available and handedOn stays false.
IForeignServiceProvider* Y_ServiceCallProcessor::GetTechnikRemoteServiceProvider(IWorkSpace*, const Y_LStringW&, Y_Error&)
{
    return nullptr;
}

// Appends the general message first and its cause after it. A null detail or an empty text adds
// nothing.
void Y_ServiceCallProcessor::Fail(const char* key, const Y_LStringW& module, const Y_LStringW& service,
                                  const Y_Error* detail, const Y_LStringW& text)
{
    m_Error.AddTailErrKey(key, {module, service});
    if (detail) m_Error.AddTailError(*detail);
    if (!text.IsEmpty()) m_Error.AddTailDetailError(text);
}

void Y_ServiceCallProcessor::Reset()
{
    m_Error.RemoveAll();
    m_pReply.reset();
}

// Runs the request and returns its result; if it throws, the exception is recorded and failed is
// returned. The second handler covers thrown objects that are not a std::exception and so have no
// what() to report.
template <class Result, class Request>
Result Y_ServiceCallProcessor::Guarded(const Y_LStringW& module, const Y_LStringW& what, Result failed, Request request)
{
    try {
        return request();
    } catch (const std::exception& e) {
        Fail("YCS_ERR_SERVICE_EXCEPTION", module, what, nullptr, e.what());
    } catch (...) {
        Fail("YCS_ERR_SERVICE_EXCEPTION", module, what, nullptr, "...");
    }
    // A request that throws leaves no reply behind.
    m_pReply.reset();
    // Returning the by-value parameter moves it, which lets the move-only unique_ptr of
    // CreateNolvChooser pass through here.
    return failed;
}

// The request must not be, or belong to, a reply still held in m_pReply, because Reset destroys
// that one before the provider sees the request.
bool Y_ServiceCallProcessor::Call(const Y_LStringW& module, const Y_LStringW& service,
                                  const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info, bool* handedOn)
{
    // Each call starts afresh; a reply the caller did not take is dropped.
    Reset();
    // Set before the first exit, so the caller's flag is defined even when the names are empty or
    // the request throws.
    if (handedOn) *handedOn = false;
    if (module.IsEmpty() || service.IsEmpty()) {
        Fail("YCS_ERR_SERVICE_NOT_AVAILABLE", module, service);
        return false;
    }

    // A provider may call back into code that reports through the active error handler, and it may
    // throw; neither may escape the call.
    return Guarded(module, service, false, [&] {
        // Kept apart from m_Error so that a failed first lookup leaves no trace when the remote
        // one finds a provider. If both fail, the reason of this first lookup is the one reported.
        Y_Error lookup;
        IForeignServiceProvider* provider = GetTechnikModulServiceProvider(m_workSpace, module, lookup);
        bool remote = false;
        if (!provider) {
            Y_Error remoteLookup;
            provider = GetTechnikRemoteServiceProvider(m_workSpace, module, remoteLookup);
            remote = provider != nullptr;
        }
        if (!provider) {
            Fail("YCS_ERR_SERVICE_NOT_AVAILABLE", module, service, &lookup);
            return false;
        }

        Y_Error callError;
        std::unique_ptr<Y_ExchangeItemClass> reply;
        // Every call tells the answering module who sends it.
        Y_ExchangeContainerInfo own(true);
        // A container info from the caller is changed by SetCallerModule and keeps that value
        // after the call. The local one ends with this request, so a provider must not hold on to
        // the pointer.
        Y_ExchangeContainerInfo* sent = info ? info : &own;
        if (!m_callerModule.IsEmpty()) sent->SetCallerModule(m_callerModule);
        // The reply stays local until the provider reports success; whatever a failed call put
        // into it is discarded.
        if (!provider->ProcessServiceCall(service, request, sent, reply, callError)) {
            Fail("YCS_ERR_SERVICE_CALL_FAILED", module, service, &callError);
            return false;
        }
        m_pReply = std::move(reply);
        // Set before "call_return" is checked, so a remote answer that says false still reports
        // handedOn as true.
        if (handedOn) *handedOn = remote;

        if (HasToCheckServiceReturn() && m_pReply) {
            const Y_ExchangeValue* ret = m_pReply->GetItemValueNotNull("call_return");
            // Only an explicit Bool false counts as failure. A missing "call_return", or one of
            // another kind, lets the call succeed.
            if (ret && ret->HasKind(X_TypeKind::Bool) && !ret->GetBoolValue()) {
                // The reply stays: it may say why (an error log).
                Fail("YCS_ERR_SERVICE_RETURN_FALSE", module, service);
                return false;
            }
        }
        return true;
    });
}

// ---- offers of a module besides its services ----

template <class Offer>
Offer* Y_ServiceCallProcessor::FindOffer(const Y_LStringW& module, const Y_LStringW& what, const char* keyNotOffered)
{
    // Unlike Call, this asks only the first lookup and never the remote one.
    Y_Error lookup;
    IForeignServiceProvider* provider = GetTechnikModulServiceProvider(m_workSpace, module, lookup);
    if (!provider) {
        Fail("YCS_ERR_SERVICE_NOT_AVAILABLE", module, what, &lookup);
        return nullptr;
    }
    // A module makes an offer by having its provider object also implement the interface, so the
    // cast is the test. The pointer refers to that same provider object and is not the caller's to
    // delete.
    auto* offer = dynamic_cast<Offer*>(provider);
    if (!offer) Fail(keyNotOffered, module, what);
    return offer;
}

std::unique_ptr<INolvChooser> Y_ServiceCallProcessor::CreateNolvChooser(const Y_LStringW& role)
{
    constexpr const char* kNotOffered = "YCS_ERR_CHOOSER_NOT_AVAILABLE";
    Reset();
    // The return type is spelled out because the lambda returns both nullptr and a unique_ptr,
    // from which no common type can be deduced.
    return Guarded(ModuleNolv, role, std::unique_ptr<INolvChooser>(), [&]() -> std::unique_ptr<INolvChooser> {
        auto* factory = FindOffer<INolvChooserFactory>(ModuleNolv, role, kNotOffered);
        // FindOffer has already recorded the reason; another Fail here would report it twice.
        if (!factory) return nullptr;
        Y_Error error;
        std::unique_ptr<INolvChooser> chooser = factory->CreateChooser(role, error);
        if (!chooser) Fail(kNotOffered, ModuleNolv, role, &error);
        return chooser;
    });
}

bool Y_ServiceCallProcessor::CreateQTelFieldContainerDef(Y_FieldContainerDef* def, const Y_LStringW& objectName,
                                                         const Y_FieldContainerDefInfo& info)
{
    Reset();
    if (!def || objectName.IsEmpty()) {
        Fail("YCS_ERR_FIELDDEF_NOT_AVAILABLE", ModuleQTel, objectName);
        return false;
    }
    return Guarded(ModuleQTel, objectName, false, [&] {
        auto* provider = FindOffer<IFieldContainerDefProvider>(ModuleQTel, objectName, "YCS_ERR_FIELDDEF_NOT_AVAILABLE");
        if (!provider) return false;
        Y_Error error;
        // The provider writes straight into the caller's def, and nothing here restores it when
        // the provider returns false or throws.
        if (provider->FillFieldContainerDef(objectName, *def, info, error)) return true;
        Fail("YCS_ERR_FIELDDEF_FAILED", ModuleQTel, objectName, &error);
        return false;
    });
}
