#include "siblings/SiblingStandIns.h"

std::vector<Y_ScriptedServiceProvider*> Y_SiblingStandIns::Modules()
{
    return {&m_sales, &m_capacity, &m_partners, &m_positionTables, &m_processes, &m_documentEntry};
}

bool Y_SiblingStandIns::Register(Y_Error& error)
{
    if (!m_sales.Init(error)) return false;
    for (Y_ScriptedServiceProvider* p : Modules()) {
        if (!p->RegisterWithRegistry()) {
            error.AddTailErrKey(KeyModuleTaken, {p->GetModuleKey()});
            // Also reaches modules not registered yet, which UnregisterFromRegistry leaves alone.
            Unregister();
            return false;
        }
    }
    return true;
}

void Y_SiblingStandIns::Unregister()
{
    for (Y_ScriptedServiceProvider* p : Modules()) p->UnregisterFromRegistry();
}
