#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "YRL32U.h"
#include "yaf/IForeignServiceProvider.h"

class IWorkSpace;

// The providers of module services by module key ("dorv", "ypm", "nolv", ...; keys compare
// case-insensitively). A module makes itself reachable in one of two ways: it registers a ready
// provider, or it registers a factory for its key, and the first caller that needs the provider
// initialises it (InitService). The service-call processor routes every call through here.
class Y_DynamicForeignServiceRegistry {
public:
    // Builds the provider of a key for a module on a workspace (may be null); null with the reason
    // in the error when it cannot.
    using ProviderFactory =
        std::function<std::unique_ptr<IForeignServiceProvider>(const Y_LStringW& moduleName, IWorkSpace* workSpace, Y_Error& error)>;

    static Y_DynamicForeignServiceRegistry* GetInstance();

    // Takes ownership. False (and the provider is dropped) when the key is taken or the provider null.
    bool RegisterService(std::unique_ptr<IForeignServiceProvider> provider);
    // Registers a provider that somebody else owns and keeps alive until it is unregistered.
    bool RegisterExternalService(IForeignServiceProvider* provider);
    bool UnRegisterService(const Y_LStringW& moduleKey);
    bool IsServiceRegistered(const Y_LStringW& moduleKey) const;

    // A later InitService of the key builds its provider with the factory. Replaces an earlier factory.
    void RegisterServiceFactory(const Y_LStringW& moduleKey, ProviderFactory factory);
    bool UnRegisterServiceFactory(const Y_LStringW& moduleKey);
    bool HasServiceFactory(const Y_LStringW& moduleKey) const;

    // Brings up the provider of the key for the module. True when it is registered afterwards
    // (also when it already was; then nothing is built). Without a factory for the key, or when
    // the factory gives no provider, false; with reportErrors the reason goes into the error.
    bool InitService(const Y_LStringW& moduleKey, bool reportErrors, const Y_LStringW& moduleName,
                     IWorkSpace* workSpace, Y_Error& error);

    // The provider of the key, not handed over; null (and "YAF_ERR_FOREIGNSERVICE_NOT_REGISTERED"
    // with the key in the error) when nobody registered it.
    IForeignServiceProvider* GetServiceProvider(const Y_LStringW& moduleKey, Y_Error& error) const;
    IForeignServiceProvider* FindServiceProvider(const Y_LStringW& moduleKey) const;

    Y_String_Array GetRegisteredKeys() const;
    // Forgets every provider and factory (test fixtures; the singleton manager at shutdown).
    void RemoveAll();

private:
    struct Slot {
        std::unique_ptr<IForeignServiceProvider> owned;
        IForeignServiceProvider* provider = nullptr;
    };
    bool Insert(const Y_LStringW& key, Slot slot);

    mutable std::mutex m_mutex;
    std::map<Y_LStringW, Slot, Y_LessNoCase> m_providers;
    std::map<Y_LStringW, ProviderFactory, Y_LessNoCase> m_factories;
};
