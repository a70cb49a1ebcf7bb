#pragma once
#include "Dorv/DorvExport.h"
#include "YCS32U.h"

// Reaches the service providers of modules through the framework's foreign-service registry: the
// component's own ("dorv"), the external document entry ("extuxe"), the business partners ("nolv")
// or any named module. A provider that the registry does not know yet is brought up first for this
// module. Without a workspace the host's one is taken from the root use case.
class DORV_EXPORT Y_DorvForeignServiceAccess {
public:
    static constexpr const char* KeyDorv = "dorv";
    static constexpr const char* KeyExtUxe = "extuxe";
    static constexpr const char* KeyNolv = "nolv";

    Y_DorvForeignServiceAccess() = delete;

    static IForeignServiceProvider* GetDorvForeignServiceProvider(Y_Error& error, IWorkSpace* workSpace);
    static IForeignServiceProvider* GetExtUxeForeignServiceProvider(Y_Error& error, IWorkSpace* workSpace);
    static IForeignServiceProvider* GetNolvForeignServiceProvider(Y_Error& error, IWorkSpace* workSpace);
    // Null when the module can neither be found nor brought up; the reason is in the error.
    static IForeignServiceProvider* GetModulForeignServiceProvider(const Y_LStringW& moduleKey, Y_Error& error,
                                                                   IWorkSpace* workSpace);

private:
    // The workspace of the registered root use case; null (and the error handled) without one.
    static IWorkSpace* ResolveDefaultWorkspace(Y_Error& error);
};
