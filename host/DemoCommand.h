#pragma once
#include "HostArgs.h"

// dorv demo: walks the main road on the database as far as the component goes, printing each step;
// a database that holds its documents already is refused.
// Returns the exit code.
int RunDemoCommand(const HostContext& ctx);
