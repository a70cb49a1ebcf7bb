#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "YCS32U.h"

// The component's own service provider (module key "dorv"), through which sibling modules reach the
// services the component answers. It lives in the foreign-service registry; the root use case brings
// it up at start through the factory registered here. A service it does not answer is refused with
// "DORV_ERR_SERVICE_UNKNOWN" (service name), never with a crash.
class DORV_EXPORT Y_DorvServiceProvider : public IForeignServiceProvider, public IObject {
    Y_DECLARE_CLASSNAME(Y_DorvServiceProvider)
public:
    static constexpr const char* KeyUnknownService = "DORV_ERR_SERVICE_UNKNOWN";
    static constexpr const char* KeyUseCaseMissing = "YAF_ERR_USECASE_NOT_REGISTERED";

    explicit Y_DorvServiceProvider(IWorkSpace* workSpace) : m_workSpace(workSpace) {}
    ~Y_DorvServiceProvider() override = default;

    Y_LStringW GetModuleKey() const override;
    bool ProcessServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                            Y_ExchangeContainerInfo* info, std::unique_ptr<Y_ExchangeItemClass>& reply,
                            Y_Error& error) override;

    IWorkSpace* GetWorkSpace() const { return m_workSpace; }

    // Registers the factory of the provider under "dorv" unless the registry has one already (a host
    // may have put its own in front). True when a factory is registered afterwards.
    static bool RegisterFactory();

private:
    IWorkSpace* m_workSpace;   // the workspace the provider was brought up on; not owned
};
