#pragma once
#include "Dorv/DorvExport.h"
#include "YCS32U.h"

// The component's service-call processor: the platform's, finding the provider of a named module
// through Y_DorvForeignServiceAccess (which brings it up when the registry does not know it yet).
// A reply whose "call_return" is false counts as a failed call. One processor serves one call.
class DORV_EXPORT Y_DorvServiceCallProcessor : public Y_ServiceCallProcessor {
    Y_DECLARE_CLASSNAME(Y_DorvServiceCallProcessor)
public:
    // Calls go out under the component's module key.
    explicit Y_DorvServiceCallProcessor(IWorkSpace* workSpace) : Y_ServiceCallProcessor(workSpace)
    {
        SetCallerModule("dorv");
    }
    ~Y_DorvServiceCallProcessor() override = default;

    bool HasToCheckServiceReturn() const override { return true; }

protected:
    IForeignServiceProvider* GetTechnikModulServiceProvider(IWorkSpace* workSpace, const Y_LStringW& module,
                                                            Y_Error& error) override;
};
