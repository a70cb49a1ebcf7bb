#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The host's command line: dorv [global options] COMMAND [command options and operands].
// Options before the command are the host's own (main.cpp), those after it belong to the command.
// Every command reads what follows its name with ParseCommandArgs:
//   --name VALUE or --name=VALUE  an option with a value: the next argument is its value, whatever
//                                 it looks like ("--description --x" describes with "--x")
//   --name                        a flag
//   --                            ends the options; everything after it is an operand
//   --help                        every command's own usage on stdout, exit 0
// Anything else that starts with "-" is an unknown option: a usage error ("error: ...", exit 2).

struct HostOption {
    const char* name;                  // "--document"
    const char* valueName = nullptr;   // "NR" for an option with a value; null for a flag
    const char* shortName = nullptr;   // "-y", if any
};

class HostArgs {
public:
    // Reads args against the options. With untilCommand the first operand ends the options and it
    // and all after it are kept as operands unread (the host's own options before the command).
    // False with the message in Problem() on a usage error.
    bool Parse(const std::vector<std::string>& args, const std::vector<HostOption>& options, bool untilCommand = false);

    bool Has(std::string_view name) const;
    // The option's value, or null when it was not given.
    const std::string* Value(std::string_view name) const;
    const std::vector<std::string>& Operands() const { return m_operands; }
    const std::string& Problem() const { return m_problem; }

private:
    struct Given {
        std::string name, value;
    };
    std::vector<Given> m_given;
    std::vector<std::string> m_operands;
    std::string m_problem;
};

// What every command gets: the database given before it, what follows its name, and its usage line.
struct HostContext {
    std::string db;
    std::vector<std::string> args;
    const char* name = "";
    const char* usage = "";   // after "dorv [global options] NAME "
};

// Reads the command's arguments into out. Returns -1 when the command goes on; else the exit code
// the command returns at once: 0 after --help (its usage printed), 2 after a usage error (told on
// stderr, with the usage).
int ParseCommandArgs(const HostContext& ctx, const std::vector<HostOption>& options, HostArgs& out,
                     std::size_t minOperands = 0, std::size_t maxOperands = std::numeric_limits<std::size_t>::max());

// Tells a usage error of the command with its usage line; returns the exit code 2.
int HostUsageError(const HostContext& ctx, const std::string& problem);
