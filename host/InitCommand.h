#pragma once
#include "HostArgs.h"

// dorv init: creates or opens the database, brings the component up on it (tables, use cases, own
// service provider) and reports the outcome. Returns the exit code.
int RunInitCommand(const HostContext& ctx);
