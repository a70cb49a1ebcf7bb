#pragma once
#include "HostArgs.h"

// dorv sync: brings every production document up to date with the sales-document stand-in, on a
// worker thread with the progress bar (Ctrl-C stops between two documents). Returns the exit code.
int RunSyncCommand(const HostContext& ctx);
