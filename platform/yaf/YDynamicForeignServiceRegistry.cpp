/*
 * Keeps one provider per module key and builds missing ones on demand from registered factories.
 * Ready providers and factory-built ones both enter through Insert, which never replaces an
 * existing entry. One mutex guards both maps and is not recursive, so it is released before a
 * factory runs and before removed providers are destroyed. Lookups hand out plain pointers that
 * stay usable only as long as the provider itself lives.
 */
#include "yaf/YDynamicForeignServiceRegistry.h"

namespace {
void ReleaseRegistry(bool byManager);
constinit Y_SingletonSlot<Y_DynamicForeignServiceRegistry> s_registry(&ReleaseRegistry, "YAF32U");
void ReleaseRegistry(bool byManager) { s_registry.Release(byManager); }
}  // namespace

Y_DynamicForeignServiceRegistry* Y_DynamicForeignServiceRegistry::GetInstance()
{
    return s_registry.Get();
}

// Takes the lock itself, so a caller must not hold it. The result is false for an empty key, a
// slot without provider or a key already present; an owned provider is then destroyed with its
// slot.
bool Y_DynamicForeignServiceRegistry::Insert(const Y_LStringW& key, Slot slot)
{
    if (key.IsEmpty() || !slot.provider) return false;
    std::lock_guard lock(m_mutex);
    return m_providers.emplace(key, std::move(slot)).second;
}

bool Y_DynamicForeignServiceRegistry::RegisterService(std::unique_ptr<IForeignServiceProvider> provider)
{
    if (!provider) return false;
    Slot slot;
    // The pointer and the key are both read before the move below, which leaves provider null.
    slot.provider = provider.get();
    Y_LStringW key = provider->GetModuleKey();
    slot.owned = std::move(provider);
    return Insert(key, std::move(slot));
}

bool Y_DynamicForeignServiceRegistry::RegisterExternalService(IForeignServiceProvider* provider)
{
    if (!provider) return false;
    Slot slot;
    // The owned member stays empty, so removing the entry does not delete the provider.
    slot.provider = provider;
    return Insert(provider->GetModuleKey(), std::move(slot));
}

bool Y_DynamicForeignServiceRegistry::UnRegisterService(const Y_LStringW& moduleKey)
{
    Slot gone;  // destroyed after the lock is released: a provider's destructor may use the registry
    std::lock_guard lock(m_mutex);
    auto it = m_providers.find(moduleKey);
    if (it == m_providers.end()) return false;
    gone = std::move(it->second);
    m_providers.erase(it);
    return true;
}

bool Y_DynamicForeignServiceRegistry::IsServiceRegistered(const Y_LStringW& moduleKey) const
{
    std::lock_guard lock(m_mutex);
    return m_providers.count(moduleKey) > 0;
}

void Y_DynamicForeignServiceRegistry::RegisterServiceFactory(const Y_LStringW& moduleKey, ProviderFactory factory)
{
    std::lock_guard lock(m_mutex);
    // An empty factory removes the entry, so a stored factory can be called without a further
    // check.
    if (factory)
        m_factories[moduleKey] = std::move(factory);
    else
        m_factories.erase(moduleKey);
}

bool Y_DynamicForeignServiceRegistry::UnRegisterServiceFactory(const Y_LStringW& moduleKey)
{
    std::lock_guard lock(m_mutex);
    return m_factories.erase(moduleKey) > 0;
}

bool Y_DynamicForeignServiceRegistry::HasServiceFactory(const Y_LStringW& moduleKey) const
{
    std::lock_guard lock(m_mutex);
    return m_factories.count(moduleKey) > 0;
}

bool Y_DynamicForeignServiceRegistry::InitService(const Y_LStringW& moduleKey, bool reportErrors,
                                                  const Y_LStringW& moduleName, IWorkSpace* workSpace, Y_Error& error)
{
    // The factory is copied under the lock, so another thread may replace or remove the entry
    // while this copy runs. Two threads can therefore both build a provider for the same key.
    ProviderFactory factory;
    {
        std::lock_guard lock(m_mutex);
        // A registered provider wins over a factory, and no build takes place.
        if (m_providers.count(moduleKey)) return true;
        auto it = m_factories.find(moduleKey);
        if (it != m_factories.end()) factory = it->second;
    }
    if (!factory) {
        if (reportErrors) error.AddTailErrKey("YAF_ERR_FOREIGNSERVICE_UNKNOWN", {moduleKey, moduleName});
        return false;
    }
    // The factory runs unlocked: building a provider may look up other providers.
    Y_Error buildError;
    std::unique_ptr<IForeignServiceProvider> provider = factory(moduleName, workSpace, buildError);
    if (!provider) {
        if (reportErrors) {
            // The general entry with key and module goes in first, followed by the factory's own
            // reason. The factory stays registered, so a later call tries again.
            error.AddTailErrKey("YAF_ERR_FOREIGNSERVICE_INIT", {moduleKey, moduleName});
            error.AddTailError(buildError);
        }
        return false;
    }
    Slot slot;
    slot.provider = provider.get();
    slot.owned = std::move(provider);
    // Registered under the key asked for, whatever the provider calls itself. When another thread
    // was quicker, its provider stays and ours is dropped.
    Insert(moduleKey, std::move(slot));
    // Asks the map instead of using Insert's result, because losing the race to another thread
    // still leaves the key served.
    return IsServiceRegistered(moduleKey);
}

IForeignServiceProvider* Y_DynamicForeignServiceRegistry::FindServiceProvider(const Y_LStringW& moduleKey) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_providers.find(moduleKey);
    // The lock ends with this return, so the caller must see to it that the provider is not
    // unregistered while the pointer is in use.
    return it == m_providers.end() ? nullptr : it->second.provider;
}

IForeignServiceProvider* Y_DynamicForeignServiceRegistry::GetServiceProvider(const Y_LStringW& moduleKey, Y_Error& error) const
{
    IForeignServiceProvider* p = FindServiceProvider(moduleKey);
    if (!p) error.AddTailErrKey("YAF_ERR_FOREIGNSERVICE_NOT_REGISTERED", {moduleKey});
    return p;
}

Y_String_Array Y_DynamicForeignServiceRegistry::GetRegisteredKeys() const
{
    std::lock_guard lock(m_mutex);
    Y_String_Array keys;
    for (const auto& [key, slot] : m_providers) keys.Add(key);
    return keys;
}

void Y_DynamicForeignServiceRegistry::RemoveAll()
{
    // Declared before the lock and therefore destroyed after it, so provider destructors run with
    // the mutex free.
    std::map<Y_LStringW, Slot, Y_LessNoCase> gone;
    std::lock_guard lock(m_mutex);
    gone.swap(m_providers);
    m_factories.clear();
}
