#include "Dorv/frame/YDorvServiceProvider.h"

#include "Dorv/frame/YDorvForeignServiceAccess.h"
#include "Dorv/frame/YDorvIncomingServices.h"
#include "Dorv/frame/YUcDorvExportieren.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"

Y_LStringW Y_DorvServiceProvider::GetModuleKey() const { return Y_DorvForeignServiceAccess::KeyDorv; }

bool Y_DorvServiceProvider::ProcessServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                               Y_ExchangeContainerInfo* info,
                                               std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    // What the sales-document and capacity-planning modules tell the component.
    if (Y_DorvIncomingServices::Dispatch(service, request, info, reply)) {
        // A data request that could not be answered: its reasons went to the active error handler.
        if (!reply) error.AddTailErrKey(Y_Uc_DorvExportieren::KeyFillFailed, {service});
        return reply != nullptr;
    }
    reply.reset();
    if (service.EqualsNoCase(Y_Uc_DorvFAuftragNeuAnlegen::ServiceErzeugeFertigung)) {
        // Orders planned by the capacity-planning module are made by an instance of their own, so
        // that a call never mixes with what a planner has begun.
        const Y_LStringW name =
            Y_Uc_DorvFAuftragNeuAnlegen::StaticClassName() + "|" + Y_Uc_DorvFAuftragNeuAnlegen::NupaInstance;
        auto* uc = dynamic_cast<Y_Uc_DorvFAuftragNeuAnlegen*>(YGetUcServer()->GetUseCase(name));
        if (!uc) {
            error.AddTailErrKey(KeyUseCaseMissing, {name});
            return false;
        }
        reply = uc->ErzeugeFertigungsAuftragByNupa(request, info);
        return reply != nullptr;
    }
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
