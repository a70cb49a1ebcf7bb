#pragma once
#include "HostArgs.h"

// dorv upgrade [--check]: shows the build the database records and the component's, the tables
// with their recorded and current versions, and runs the upgrade steps with the progress bar,
// printing each step; with --check it only tells what would run. Returns the exit code.
int RunUpgradeCommand(const HostContext& ctx);
