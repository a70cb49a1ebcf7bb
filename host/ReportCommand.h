#pragma once
#include <string>
#include <vector>

// dorv report order NR | document NR [--out DIR] [--open]: writes the HTML report of the
// production order or production document with that number, with its position pictures, into
// DIR (default: a reports/ folder beside the database) and prints the file's path; --open also
// hands the file to the desktop's browser.
// Returns the exit code; problems go to stderr.
int RunReportCommand(const std::string& dbPath, const std::vector<std::string>& args);
