/*
 * Finds the service provider of a module through the foreign-service registry. The named getters
 * only fix the module key; GetModulForeignServiceProvider settles the workspace, has an unknown
 * service initialised and then asks the registry for its provider.
 */
#include "Dorv/frame/YDorvForeignServiceAccess.h"

#include "Dorv/DorvModul.h"

IForeignServiceProvider* Y_DorvForeignServiceAccess::GetDorvForeignServiceProvider(Y_Error& error, IWorkSpace* workSpace)
{
    return GetModulForeignServiceProvider(KeyDorv, error, workSpace);
}

IForeignServiceProvider* Y_DorvForeignServiceAccess::GetExtUxeForeignServiceProvider(Y_Error& error,
                                                                                     IWorkSpace* workSpace)
{
    return GetModulForeignServiceProvider(KeyExtUxe, error, workSpace);
}

IForeignServiceProvider* Y_DorvForeignServiceAccess::GetNolvForeignServiceProvider(Y_Error& error, IWorkSpace* workSpace)
{
    return GetModulForeignServiceProvider(KeyNolv, error, workSpace);
}

IForeignServiceProvider* Y_DorvForeignServiceAccess::GetModulForeignServiceProvider(const Y_LStringW& moduleKey,
                                                                                    Y_Error& error,
                                                                                    IWorkSpace* workSpace)
{
    // The caller's workspace wins; the root use case is looked up only for null. Without either
    // the call ends here, even for a service that is already registered.
    if (!workSpace) workSpace = ResolveDefaultWorkspace(error);
    if (!workSpace) return nullptr;
    Y_DynamicForeignServiceRegistry* registry = Y_DynamicForeignServiceRegistry::GetInstance();
    // The short circuit keeps a registered service from being initialised again: InitService runs
    // only for a key the registry does not know, and its failure ends the call with null.
    if (!registry->IsServiceRegistered(moduleKey) &&
        !registry->InitService(moduleKey, true, GetDorvModulName(), workSpace, error))
        return nullptr;
    return registry->GetServiceProvider(moduleKey, error);
}

IWorkSpace* Y_DorvForeignServiceAccess::ResolveDefaultWorkspace(Y_Error& error)
{
    // Only look: asking the server would create and start a root use case that the host never made.
    if (Y_Uc_Basis* root = YGetUcServer()->FindUseCase("Y_Uc_Dorv")) return root->GetWorkSpace();
    error.AddTailDetailError("unable to resolve WorkSpace");
    error.HandleErrors();
    return nullptr;
}
