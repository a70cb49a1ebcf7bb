#include "Dorv/frame/YDorvServiceProvider.h"

#include "Dorv/frame/YDorvForeignServiceAccess.h"
#include "Dorv/frame/YDorvIncomingServices.h"

Y_LStringW Y_DorvServiceProvider::GetModuleKey() const { return Y_DorvForeignServiceAccess::KeyDorv; }

bool Y_DorvServiceProvider::ProcessServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                               Y_ExchangeContainerInfo* info,
                                               std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    // What the sales-document and capacity-planning modules tell the component.
    if (Y_DorvIncomingServices::Dispatch(service, request, info, reply)) return true;
    // The incoming services are answered by the export use case; until it is registered every
    // service is refused cleanly.
    reply.reset();
    error.AddTailErrKey(KeyUnknownService, {service});
    return false;
}

bool Y_DorvServiceProvider::RegisterFactory()
{
    Y_DynamicForeignServiceRegistry* registry = Y_DynamicForeignServiceRegistry::GetInstance();
    if (registry->HasServiceFactory(Y_DorvForeignServiceAccess::KeyDorv)) return true;
    registry->RegisterServiceFactory(
        Y_DorvForeignServiceAccess::KeyDorv,
        [](const Y_LStringW& /*moduleName*/, IWorkSpace* workSpace, Y_Error& /*error*/)
            -> std::unique_ptr<IForeignServiceProvider> { return std::make_unique<Y_DorvServiceProvider>(workSpace); });
    return true;
}
