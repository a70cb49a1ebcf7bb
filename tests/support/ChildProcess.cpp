/*
 * Starts a program with posix_spawn, reads its standard output through a pipe and reaps it with
 * waitpid. A positive m_pid marks a child not yet reaped: Wait resets it and Kill checks it, so
 * the destructor may follow either. RunProgram chains these steps for a program run to its end.
 */
#include "ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildProcess::ChildProcess(std::vector<std::string> args, const std::string& folder)
{
    int fds[2];
    if (args.empty() || pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go, or reads would wait for more output after the child has
    // ended.
    close(fds[1]);
    m_out = fdopen(fds[0], "r");
}

ChildProcess::~ChildProcess()
{
    Kill();
    if (m_out) std::fclose(m_out);
}

std::string ChildProcess::ReadLine()
{
    char buf[512];
    if (!m_out || !std::fgets(buf, sizeof buf, m_out)) return {};
    std::string line(buf);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

std::string ChildProcess::ReadAll()
{
    std::string s;
    char buf[4096];
    std::size_t n;
    while (m_out && (n = std::fread(buf, 1, sizeof buf, m_out)) > 0) s.append(buf, n);
    return s;
}

int ChildProcess::Wait()
{
    if (m_pid <= 0) return -1;
    int status = 0;
    if (waitpid(m_pid, &status, 0) != m_pid) return -1;
    // The system may reuse a reaped pid, so it is forgotten here and a later Kill does nothing.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::Kill()
{
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    Wait();
}

ProgramRun RunProgram(std::vector<std::string> args, const std::string& folder)
{
    ChildProcess child(std::move(args), folder);
    ProgramRun run;
    // Read before waiting: a child facing a full pipe would block and not end.
    run.output = child.ReadAll();
    run.exitCode = child.Wait();
    return run;
}
