#pragma once
#include "HostArgs.h"

// dorv positions [--free] [filters] [--sort KEYS] [--pattern NAME | --save-pattern NAME]
// [--offset N] [--limit N] [--ids]: the free positions as the position chooser shows them. Returns
// the exit code.
int RunPositionsCommand(const HostContext& ctx);

// Prints the first free positions as the chooser lists them (by document and rank); false when the
// query fails.
bool PrintFreePositions(int limit);
