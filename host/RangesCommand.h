#pragma once
#include <string>
#include <vector>

#include "HostArgs.h"

// dorv ranges: lists the number ranges of the database (key, description, form, counter).
// dorv ranges create KEY FORMAT [START] [DESCRIPTION]: creates one; START is its first counter
// (also its lowest, where a reset goes back to), 1 by default; a form without a counter is refused.
// Returns the exit code; problems go to stderr.
int RunRangesCommand(const HostContext& ctx);
