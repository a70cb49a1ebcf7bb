/*
 * Hands the provider lookup of a service call on to the shared foreign-service access, which takes
 * the workspace last, not first as this override does.
 */
#include "Dorv/frame/YDorvServiceCallProcessor.h"

#include "Dorv/frame/YDorvForeignServiceAccess.h"

IForeignServiceProvider* Y_DorvServiceCallProcessor::GetTechnikModulServiceProvider(IWorkSpace* workSpace,
                                                                                  const Y_LStringW& module,
                                                                                  Y_Error& error)
{
    return Y_DorvForeignServiceAccess::GetModulForeignServiceProvider(module, error, workSpace);
}
