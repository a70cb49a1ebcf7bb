#pragma once
#include "HostArgs.h"
#include "YRL32U.h"

class HostWorkspace;

// dorv export-selection NR ...: what exporting the orders takes along: the orders, their production documents
// and their positions, one line each. dorv export-selection --all: how many objects of each kind a complete
// export holds. Exit 1 when an order is unknown.
int RunExportSelectionCommand(const HostContext& ctx);

// The demo's step: the production data of the order as the sibling modules ask for them, through
// the component's service provider under each module's key; false when a request goes unanswered.
bool DemoProductionData(HostWorkspace& host, const Y_LStringW& fAuftragNr);
