/*
 * Builds use cases on first request and keeps them in one process-wide server under a normalised
 * key. Names pass through ClassPart or InstanceName before a lookup, so a registration is found by
 * the class alone and an instance by its full key. One recursive mutex guards the lists. Use cases
 * leave the lists under that lock but are destroyed only after it is released.
 */
#include "yaf/YUcServer.h"

#include <algorithm>

namespace {
void ReleaseUcServer(bool byManager);
constinit Y_SingletonSlot<Y_UcServer> s_server(&ReleaseUcServer, "YAF32U");
// The use cases go before the slot gives up the server, so a destructor that asks the server runs
// while the server object still exists.
void ReleaseUcServer(bool byManager)
{
    if (Y_UcServer* s = s_server.Peek()) s->RemoveAll();
    s_server.Release(byManager);
}

// "Class|Instance" -> "Class"; a plain name stays as it is.
Y_LStringW ClassPart(const Y_LStringW& name)
{
    int bar = name.Find("|");
    Y_LStringW c = bar < 0 ? name : name.Left(bar);
    return c.Trim();
}

// The name an instance is kept under: "Class" or "Class|Instance" (an empty instance name is the class).
Y_LStringW InstanceName(const Y_LStringW& name)
{
    int bar = name.Find("|");
    if (bar < 0) return ClassPart(name);
    // Both parts are trimmed, so " Konto | 2 " is kept as "Konto|2" and "Konto| " as "Konto". Only
    // the first bar splits the name.
    Y_LStringW inst = name.Mid(bar + 1);
    inst.Trim();
    return inst.IsEmpty() ? ClassPart(name) : ClassPart(name) + "|" + inst;
}
}  // namespace

Y_UcServer* YGetUcServer() { return s_server.Get(); }

bool Y_UcServer::RegisterUseCase(const Y_LStringW& className, Factory factory, IWorkSpace* workSpace)
{
    Y_LStringW name = ClassPart(className);
    // A bar is refused here because lookups cut the name at it: a class registered as "A|B" could
    // not be found again.
    if (name.IsEmpty() || !factory || className.Find("|") >= 0) return false;
    std::lock_guard lock(m_mutex);
    if (m_registrations.count(name)) return false;
    m_registrations.emplace(name, Registration{std::move(factory), workSpace});
    m_order.push_back(name);
    return true;
}

// Needs no registration and does not call Start. The use case is taken by value, so one that is
// refused is destroyed with the parameter.
bool Y_UcServer::AddUseCase(const Y_LStringW& name, std::unique_ptr<Y_Uc_Basis> useCase)
{
    Y_LStringW key = InstanceName(name);
    if (key.IsEmpty() || !useCase) return false;
    std::lock_guard lock(m_mutex);
    if (FindInstance(key)) return false;
    m_instances.push_back(std::make_unique<Instance>(Instance{key, std::move(useCase)}));
    return true;
}

bool Y_UcServer::UnRegisterUseCase(const Y_LStringW& className)
{
    Y_LStringW name = ClassPart(className);
    std::vector<std::unique_ptr<Instance>> gone;
    {
        std::lock_guard lock(m_mutex);
        bool known = m_registrations.erase(name) > 0;
        std::erase_if(m_order, [&](const Y_LStringW& n) { return n.EqualsNoCase(name); });
        // Instances are moved out in order of creation. With A, B and A|2 in the list,
        // unregistering A leaves B and destroys A|2 before A.
        for (auto it = m_instances.begin(); it != m_instances.end();) {
            if (ClassPart((*it)->name).EqualsNoCase(name)) {
                gone.push_back(std::move(*it));
                it = m_instances.erase(it);
                known = true;
            } else {
                ++it;
            }
        }
        if (!known) return false;
    }
    // Destroyed outside the lock (a destructor may ask the server), newest first.
    while (!gone.empty()) gone.pop_back();
    return true;
}

// Takes no lock itself, so callers hold m_mutex.
Y_UcServer::Instance* Y_UcServer::FindInstance(const Y_LStringW& name) const
{
    for (const auto& i : m_instances)
        if (i->name.EqualsNoCase(name)) return i.get();
    return nullptr;
}

Y_Uc_Basis* Y_UcServer::FindUseCase(const Y_LStringW& name) const
{
    std::lock_guard lock(m_mutex);
    Instance* i = FindInstance(InstanceName(name));
    return i ? i->useCase.get() : nullptr;
}

Y_Uc_Basis* Y_UcServer::GetUseCase(const Y_LStringW& name)
{
    Y_LStringW key = InstanceName(name);
    if (key.IsEmpty()) return nullptr;
    // The lock is held while the use case is built, so two threads never build the same one;
    // it is recursive because a use case's constructor may ask for other use cases.
    std::lock_guard lock(m_mutex);
    if (Instance* i = FindInstance(key)) return i->useCase.get();
    auto reg = m_registrations.find(ClassPart(key));
    if (reg == m_registrations.end()) return nullptr;
    auto same = [&](const Y_LStringW& n) { return n.EqualsNoCase(key); };
    // Stops a circle: when the constructor of A asks for B and that of B asks for A, the inner
    // request for A gets null instead of building a second A.
    if (std::any_of(m_creating.begin(), m_creating.end(), same)) return nullptr;

    m_creating.push_back(key);
    std::unique_ptr<Y_Uc_Basis> made(reg->second.factory(reg->second.workSpace));
    std::erase_if(m_creating, same);
    if (!made) return nullptr;
    Y_Uc_Basis* p = made.get();
    // A use case requested by the constructor is already in the list at this point, so it stands
    // before its user and is destroyed after it.
    m_instances.push_back(std::make_unique<Instance>(Instance{key, std::move(made)}));
    // Started only once it is in the list, so a Start that leads back to this name finds the
    // instance.
    if (m_startOnCreate) p->Start();
    return p;
}

bool Y_UcServer::IsRegistered(const Y_LStringW& className) const
{
    std::lock_guard lock(m_mutex);
    return m_registrations.count(ClassPart(className)) > 0;
}

Y_String_Array Y_UcServer::GetRegisteredNames() const
{
    std::lock_guard lock(m_mutex);
    Y_String_Array names;
    for (const Y_LStringW& n : m_order) names.Add(n);
    return names;
}

int Y_UcServer::GetInstanceCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_instances.size());
}

void Y_UcServer::RemoveAll()
{
    std::vector<std::unique_ptr<Instance>> gone;
    {
        std::lock_guard lock(m_mutex);
        // The lists are emptied before the first destructor runs, so a destructor that asks for a
        // use case gets null and nothing is created again.
        gone.swap(m_instances);
        m_registrations.clear();
        m_order.clear();
    }
    while (!gone.empty()) gone.pop_back();
}
