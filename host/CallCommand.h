#pragma once
#include <memory>

#include "HostArgs.h"

// dorv call MODULE SERVICE [--request FILE.xml]: delivers the request (an exchange item in its XML
// form; an empty "service_data" without one) to the component as the sibling module MODULE would:
// the module's key travels with the call, so a handler can refuse a module it does not serve. The
// reply is printed in the exchange XML. Exit 0 when a reply came, 1 when the call failed.
int RunCallCommand(const HostContext& ctx);

class HostWorkspace;
class Y_ExchangeItemClass;
class Y_LStringW;

// Delivers the request to the component's service provider as the module would send it; the reply
// when one came. False (told as an error) when the call failed or gave no reply.
bool DeliverToComponent(HostWorkspace& host, const Y_LStringW& module, const Y_LStringW& service,
                        const Y_ExchangeItemClass& request, std::unique_ptr<Y_ExchangeItemClass>& reply);
