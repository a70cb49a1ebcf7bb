/*
 * Decides whether a document event leads to a new status. The list asks its triggers in the order
 * they were added; Fits compares class, document kind and status, then leaves the event itself to
 * SameEvent of the concrete class. The matching trigger's result status is written into the probe.
 */
#include "yaf/YBelegStatusTrigger.h"

bool Y_BelegStatusTrigger::Fits(const Y_BelegStatusTrigger& probe) const
{
    // A close trigger must not fire on a print event that happens to name the same statuses.
    if (!ClassName().EqualsNoCase(probe.ClassName())) return false;
    return m_belegArt.EqualsNoCase(probe.m_belegArt) && m_status.EqualsNoCase(probe.m_status) && SameEvent(probe);
}

bool Y_BelegStatusTrigger_ByStatus::SameEvent(const Y_BelegStatusTrigger& probe) const
{
    // The cast relies on Fits having compared the class names first.
    const auto& p = static_cast<const Y_BelegStatusTrigger_ByStatus&>(probe);
    return m_statusBefore.EqualsNoCase(p.m_statusBefore) && m_statusAfter.EqualsNoCase(p.m_statusAfter);
}

bool Y_BelegStatusTrigger_ByFunction::SameEvent(const Y_BelegStatusTrigger& probe) const
{
    return m_function == static_cast<const Y_BelegStatusTrigger_ByFunction&>(probe).m_function;
}

bool Y_BelegStatusTriggerListe::AddTrigger(std::unique_ptr<Y_BelegStatusTrigger> trigger)
{
    if (!trigger) return false;
    m_triggers.push_back(std::move(trigger));
    return true;
}

const Y_BelegStatusTrigger* Y_BelegStatusTriggerListe::GetAt(int index) const
{
    return (index >= 0 && index < GetCount()) ? m_triggers[static_cast<std::size_t>(index)].get() : nullptr;
}

bool Y_BelegStatusTriggerListe::HasBelegStatusChanged(Y_BelegStatusTrigger& probe) const
{
    // When several triggers fit, the one added first wins. The probe's own result status takes no
    // part in the match.
    for (const auto& trigger : m_triggers) {
        if (trigger->Fits(probe)) {
            probe.SetResultStatus(trigger->GetResultStatus());
            return true;
        }
    }
    return false;
}
