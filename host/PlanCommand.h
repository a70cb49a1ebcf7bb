#pragma once
#include "HostArgs.h"

class Y_LStringW;

// dorv plan NR [split ROW N | merge ROW | move ROW up|down | save]: the planning grid of one
// production order as a table, or a change of it that is saved with the order at once. Returns
// the exit code.
int RunPlanCommand(const HostContext& ctx);

// The demo's step: sets up planning columns with limits (when there are none), plans the order
// (a row split and moved), saves the plan and prints the grid. False (reasons told) on failure.
bool DemoPlanOrder(const Y_LStringW& nummer);
