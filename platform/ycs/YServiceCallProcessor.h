#pragma once
#include <memory>

#include "YUI32U.h"
#include "yaf/IForeignServiceProvider.h"

class IWorkSpace;

// Calls named services of sibling modules with exchange trees. A call is routed by module key to the
// provider that the framework's foreign-service registry knows for it (Y_DynamicForeignServiceRegistry);
// the outcome of the last call stays in the two public members: its error and its reply, which the
// caller takes over. A call that nobody answers, that fails or that throws returns false with the
// reason in m_Error and no reply. One processor serves one caller; it is not shared between threads.
class Y_ServiceCallProcessor : public IObject {
public:
    // Module keys of the siblings with calls of their own.
    static constexpr const char* ModuleYpm = "ypm";         // sales documents
    static constexpr const char* ModuleNolv = "nolv";       // business partners
    static constexpr const char* ModuleTamv = "tamv";       // processes
    static constexpr const char* ModuleExtUxe = "extuxe";   // external document entry

    explicit Y_ServiceCallProcessor(IWorkSpace* workSpace);
    ~Y_ServiceCallProcessor() override;
    Y_ServiceCallProcessor(const Y_ServiceCallProcessor&) = delete;
    Y_ServiceCallProcessor& operator=(const Y_ServiceCallProcessor&) = delete;

    Y_LStringW ClassName() const override { return "Y_ServiceCallProcessor"; }
    // True: a reply whose "call_return" is false counts as a failed call.
    virtual bool HasToCheckServiceReturn() const { return false; }

    bool ProcessYpmServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                               Y_ExchangeContainerInfo* info);
    bool ProcessNolvServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                Y_ExchangeContainerInfo* info);
    bool ProcessTamvServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                Y_ExchangeContainerInfo* info);
    bool ProcessExtUxeServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                  Y_ExchangeContainerInfo* info);
    // handedOn is set when the call went to the module's remote provider: the module runs it on its
    // own and the reply only acknowledges it.
    bool ProcessExtUxeServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                  Y_ExchangeContainerInfo* info, bool& handedOn);
    // A service of a technical module named by the caller (capacity planning: "veltonupa").
    bool ProcessTechnikServiceCall(const Y_LStringW& module, const Y_LStringW& service,
                                   const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info);
    bool ProcessTechnikServiceCall(const Y_LStringW& module, const Y_LStringW& service,
                                   const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info, bool& handedOn);

    // Hands the reply of the last call to the caller (null when there is none).
    std::unique_ptr<Y_ExchangeItemClass> TakeReply() { return std::move(m_pReply); }
    IWorkSpace* GetWorkSpace() const { return m_workSpace; }

    // Outcome of the last call.
    Y_Error m_Error;
    std::unique_ptr<Y_ExchangeItemClass> m_pReply;

protected:
    // The provider that answers a module in this process. The base asks the registry, bringing up a
    // provider whose module registered a factory; null with the reason in the error.
    virtual IForeignServiceProvider* GetTechnikModulServiceProvider(IWorkSpace* workSpace, const Y_LStringW& module,
                                                                    Y_Error& error);
    // The provider that hands a call on to the module running elsewhere, asked when no local provider
    // answers. The base has none.
    virtual IForeignServiceProvider* GetTechnikRemoteServiceProvider(IWorkSpace* workSpace, const Y_LStringW& module,
                                                                     Y_Error& error);

private:
    bool Call(const Y_LStringW& module, const Y_LStringW& service, const Y_ExchangeItemClass& request,
              Y_ExchangeContainerInfo* info, bool* handedOn);
    void Fail(const char* key, const Y_LStringW& module, const Y_LStringW& service, const Y_Error* detail = nullptr,
              const Y_LStringW& text = {});

    IWorkSpace* m_workSpace;   // not owned; may be null
};
