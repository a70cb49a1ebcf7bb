/*
 * Runs a command line through the shell inside a test's folder and collects its exit code, output
 * and messages. RunDorv builds such a line for the dorv program and passes it to RunInShell;
 * FirstColumn picks values out of a printed table.
 */
#include "support/HostRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

DorvRun RunInShell(const TempDir& dir, const std::string& command)
{
    const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
    const int status =
        std::system(("cd '" + dir.Path().string() + "' && " + command + " >'" + out + "' 2>'" + err + "' </dev/null").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
}

DorvRun RunDorv(const TempDir& dir, const std::string& db, const std::string& args)
{
    return RunInShell(dir, BuiltProgram("dorv") + " --db '" + db + "' " + args);
}

std::vector<std::string> FirstColumn(const std::string& table)
{
    std::vector<std::string> values;
    std::istringstream in(table);
    std::string line;
    // The heading is read and dropped.
    std::getline(in, line);
    while (std::getline(in, line))
        if (!line.empty()) values.push_back(line.substr(0, line.find(' ')));
    return values;
}
