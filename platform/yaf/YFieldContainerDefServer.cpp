/*
 * Keeps named field definitions in one map behind a mutex and hands out the process-wide server
 * through a singleton slot. The lock covers the map access only: a pointer from a lookup is used
 * after it is released and holds until that name is removed.
 */
#include "yaf/YFieldContainerDefServer.h"

#include "yrl/YSingletonManager.h"

namespace {
// Declared ahead because the slot takes its address while the body uses the slot.
void ReleaseServer(bool byManager);
// With constinit the slot is ready before any dynamic initialisation runs, so start-up code
// elsewhere can already ask for it.
constinit Y_SingletonSlot<Y_FieldContainerDefServer> s_server(&ReleaseServer, "YAF32U");
void ReleaseServer(bool byManager) { s_server.Release(byManager); }
}  // namespace

Y_FieldContainerDefServer* YGetFieldContainerDefServer() { return s_server.Get(); }

const Y_FieldContainerDef* Y_FieldContainerDefServer::GetFieldContainerDef(const Y_LStringW& name) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_defs.find(name);
    return it == m_defs.end() ? nullptr : it->second.get();
}

bool Y_FieldContainerDefServer::RegisterFieldContainerDef(const Y_LStringW& name,
                                                          std::unique_ptr<Y_FieldContainerDef> def)
{
    if (name.IsEmpty() || !def) return false;
    std::lock_guard lock(m_mutex);
    return m_defs.emplace(name, std::move(def)).second;
}

std::unique_ptr<Y_FieldContainerDef> Y_FieldContainerDefServer::RemoveFieldContainerDef(const Y_LStringW& name)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_defs.find(name);
    if (it == m_defs.end()) return nullptr;
    // Ownership leaves the map before the erase, which would otherwise delete the definition.
    std::unique_ptr<Y_FieldContainerDef> def = std::move(it->second);
    m_defs.erase(it);
    return def;
}

int Y_FieldContainerDefServer::GetCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_defs.size());
}
