#pragma once
#include <atomic>

#include "siblings/ScriptedServiceProvider.h"

// Stand-in of the capacity-planning module (technical module "veltonupa"). It says whether it wants
// to hear about production orders and takes the order notices, answering each with "return";
// what it was sent stays readable through the recorded calls.
class Y_CapacityPlanningStandIn : public Y_ScriptedServiceProvider {
public:
    static constexpr const char* ModuleKey = "veltonupa";
    static constexpr const char* ServiceNeedsNotify = "$needs_fertigung_notify";
    static constexpr const char* ServiceInsert = "$insert_fertigung";
    static constexpr const char* ServiceUpdate = "$update_fertigung";
    static constexpr const char* ServiceCanDelete = "$can_delete_fertigung";
    static constexpr const char* ServiceDelete = "$delete_fertigung";

    Y_CapacityPlanningStandIn() : Y_ScriptedServiceProvider(ModuleKey) {}

    // The answer to "$needs_fertigung_notify" (default: yes).
    void SetNeedsNotify(bool on) { m_needsNotify = on; }
    bool GetNeedsNotify() const { return m_needsNotify; }
    // The answer to "$can_delete_fertigung" (default: yes).
    void SetCanDelete(bool on) { m_canDelete = on; }

protected:
    bool Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error) override;

private:
    std::atomic<bool> m_needsNotify{true};
    std::atomic<bool> m_canDelete{true};
};
