#pragma once
#include "HostArgs.h"

// dorv call MODULE SERVICE [--request FILE.xml]: delivers the request (an exchange item in its XML
// form; an empty "service_data" without one) to the component as the sibling module MODULE would:
// the module's key travels with the call, so a handler can refuse a module it does not serve. The
// reply is printed in the exchange XML. Exit 0 when a reply came, 1 when the call failed.
int RunCallCommand(const HostContext& ctx);
