#pragma once
#include <memory>

#include "YUI32U.h"
#include "yaf/IForeignServiceProvider.h"
#include "ycs/INolvChooser.h"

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
    static constexpr const char* ModuleQTel = "qtel";       // position tables (works-order positions)

    explicit Y_ServiceCallProcessor(IWorkSpace* workSpace);
    ~Y_ServiceCallProcessor() override;
    Y_ServiceCallProcessor(const Y_ServiceCallProcessor&) = delete;
    Y_ServiceCallProcessor& operator=(const Y_ServiceCallProcessor&) = delete;

    Y_LStringW ClassName() const override { return "Y_ServiceCallProcessor"; }
    // True: a reply whose "call_return" is false counts as a failed call.
    virtual bool HasToCheckServiceReturn() const { return false; }
    // The module key the calls are sent under; the answering module sees it in the container info.
    void SetCallerModule(const Y_LStringW& moduleKey) { m_callerModule = moduleKey; }
    const Y_LStringW& GetCallerModule() const { return m_callerModule; }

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

    // The business-partner module's chooser for the role ("KUNDE"); null, with the reason in m_Error,
    // when the module is not there, offers no choosers or does not know the role.
    std::unique_ptr<INolvChooser> CreateNolvChooser(const Y_LStringW& role);
    // Lets the position-table module add the fields of its object ("ba_aufteilung_obj") to the
    // definition; false, with the reason in m_Error, when the module is not there or cannot.
    bool CreateQTelFieldContainerDef(Y_FieldContainerDef* def, const Y_LStringW& objectName,
                                     const Y_FieldContainerDefInfo& info);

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
    // Starts a request: forgets the last outcome.
    void Reset();
    // The provider of the module that offers what is asked for (Offer) besides its services; null,
    // with the reason in m_Error, when there is none. what names the request in the error.
    template <class Offer>
    Offer* FindOffer(const Y_LStringW& module, const Y_LStringW& what, const char* keyNotOffered);
    // Runs the request; one that throws fails with the exception's text and leaves no reply.
    template <class Result, class Request>
    Result Guarded(const Y_LStringW& module, const Y_LStringW& what, Result failed, Request request);

    IWorkSpace* m_workSpace;   // not owned; may be null
    Y_LStringW m_callerModule;
};
