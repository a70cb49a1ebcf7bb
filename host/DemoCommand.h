#pragma once
#include <string>

// dorv demo: walks the main road on the database as far as the component goes, printing each step.
// Returns the exit code.
int RunDemoCommand(const std::string& dbPath);
