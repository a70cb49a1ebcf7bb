#pragma once
// Running the dorv host from a test: its exit code, and its output and messages apart.
#include <string>
#include <vector>

#include "support/TestSupport.h"

struct DorvRun {
    int exitCode = -1;
    std::string out, err;
};

// The text of a file; empty when it cannot be read.
std::string ReadText(const std::string& path);

// Runs the shell command in the folder, as a user working there would, with its output and messages
// in files of the folder and no input; the exit code is -1 when it did not end normally. (On a
// database server the files dorv writes go to the working folder; beside the database file, which
// the tests keep in the folder too, otherwise.)
DorvRun RunInShell(const TempDir& dir, const std::string& command);

// Runs dorv on the database with the arguments (shell words, quoted by the caller).
DorvRun RunDorv(const TempDir& dir, const std::string& db, const std::string& args);

// The first column of every line of a table after its heading.
std::vector<std::string> FirstColumn(const std::string& table);
