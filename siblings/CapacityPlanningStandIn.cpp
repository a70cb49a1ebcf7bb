/*
 * Picks a boolean for the two question services from atomic flags, acknowledges the three order
 * notices with true, and refuses a service name outside these five before any reply is created.
 */
#include "siblings/CapacityPlanningStandIn.h"

bool Y_CapacityPlanningStandIn::Answer(const Y_LStringW& service, const Y_ExchangeItemClass&,
                                       std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    bool answer = true;
    if (service.EqualsNoCase(ServiceNeedsNotify)) answer = m_needsNotify;
    else if (service.EqualsNoCase(ServiceCanDelete)) answer = m_canDelete;
    else if (!service.EqualsNoCase(ServiceInsert) && !service.EqualsNoCase(ServiceUpdate) &&
             !service.EqualsNoCase(ServiceDelete))
        return RefuseUnknown(service, error);
    reply = CreateServiceData();
    AppendReturn(*reply, answer);
    return true;
}
