#include "siblings/SiblingStandIns.h"

bool Y_SiblingStandIns::Register(Y_Error& error)
{
    if (!m_sales.Init(error)) return false;
    for (Y_ScriptedServiceProvider* p : {static_cast<Y_ScriptedServiceProvider*>(&m_sales),
                                         static_cast<Y_ScriptedServiceProvider*>(&m_capacity)}) {
        if (!p->RegisterWithRegistry()) {
            error.AddTailErrKey(KeyModuleTaken, {p->GetModuleKey()});
            Unregister();
            return false;
        }
    }
    return true;
}

void Y_SiblingStandIns::Unregister()
{
    m_sales.UnregisterFromRegistry();
    m_capacity.UnregisterFromRegistry();
}
