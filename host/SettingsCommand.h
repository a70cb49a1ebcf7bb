#pragma once
#include <cstdio>

#include "HostArgs.h"

class HostWorkspace;

// dorv settings [set NAME VALUE]: the module settings.
int RunSettingsCommand(const HostContext& ctx);
// dorv rules [production|works] [show N | add KEY ... | remove N | move N up|down | range KEY|none]:
// the split rule sets.
int RunRulesCommand(const HostContext& ctx);
// dorv columns [add KEY ... | remove N | move N up|down]: the planning columns.
int RunColumnsCommand(const HostContext& ctx);

// The module settings as "dorv settings" prints them (the demo shows them too).
void PrintModuleSettings(HostWorkspace& host, std::FILE* out);
