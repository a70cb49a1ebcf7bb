#pragma once
// A second real process for the tests: a helper that holds a lock while the test runs, or a program
// run to its end with its output.
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    // Starts the program (args[0]) with its standard output on a pipe; stderr stays the test's. With
    // a folder it runs there (the working folder, where dorv writes its files on a database server).
    explicit ChildProcess(std::vector<std::string> args, const std::string& folder = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool IsRunning() const { return m_pid > 0; }
    // One line of its output without the line break; empty at the end of the output.
    std::string ReadLine();
    std::string ReadAll();
    // Waits for the end; the exit code, or 128 + signal.
    int Wait();
    void Kill();

private:
    pid_t m_pid = -1;
    std::FILE* m_out = nullptr;
};

struct ProgramRun {
    int exitCode = -1;
    std::string output;   // standard output
};

// Runs the program to its end, in the folder when one is given.
ProgramRun RunProgram(std::vector<std::string> args, const std::string& folder = {});
