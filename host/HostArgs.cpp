/*
 * Turns the words after a command into options and operands, and settles the usage errors and the
 * help request that commands share. ParseCommandArgs runs HostArgs::Parse, turns its problem text
 * into a message with exit code 2, then checks the operand count. Has, Value and Operands read
 * what the last Parse stored.
 */
#include "HostArgs.h"

#include <algorithm>
#include <cstdio>

#include "HostMessages.h"

namespace {

const HostOption* FindOption(const std::vector<HostOption>& options, std::string_view name)
{
    for (const HostOption& o : options)
        if (name == o.name || (o.shortName && name == o.shortName)) return &o;
    return nullptr;
}

}  // namespace

bool HostArgs::Parse(const std::vector<std::string>& args, const std::vector<HostOption>& options, bool untilCommand)
{
    m_given.clear();
    m_operands.clear();
    m_problem.clear();
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty argument and a lone "-" are operands too. "-5" is not: it is looked up as an
        // option unless "--" came before it.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            if (untilCommand) {
                m_operands.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
                return true;
            }
            m_operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Only a "--" argument is split, at its first "=": "--kind=A" gives the name "--kind" and
        // the value "A". "-y=1" stays whole and matches no "-y".
        const std::size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
        const std::string name = a.substr(0, eq);
        const HostOption* option = FindOption(options, name);
        if (!option) {
            m_problem = "unknown option '" + name + "'";
            return false;
        }
        // The long name is stored even when the short one was typed, so Has("--help") also finds
        // "-h".
        Given given{option->name, {}};
        if (option->valueName) {
            if (eq != std::string::npos) {
                given.value = a.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                // Stepping i here keeps the loop from reading the value again as an argument.
                given.value = args[++i];
            } else {
                m_problem = std::string(option->name) + " needs " + option->valueName;
                return false;
            }
            if (Has(option->name)) {
                m_problem = std::string(option->name) + " is given twice";
                return false;
            }
        } else if (eq != std::string::npos) {
            m_problem = std::string(option->name) + " takes no value";
            return false;
        }
        m_given.push_back(std::move(given));
    }
    return true;
}

bool HostArgs::Has(std::string_view name) const
{
    return std::any_of(m_given.begin(), m_given.end(), [&](const Given& g) { return g.name == name; });
}

const std::string* HostArgs::Value(std::string_view name) const
{
    for (const Given& g : m_given)
        if (g.name == name) return &g.value;
    return nullptr;
}

int HostUsageError(const HostContext& ctx, const std::string& problem)
{
    HostError("%s (usage: dorv [global options] %s %s)", problem.c_str(), ctx.name, ctx.usage);
    return 2;
}

int ParseCommandArgs(const HostContext& ctx, const std::vector<HostOption>& options, HostArgs& out,
                     std::size_t minOperands, std::size_t maxOperands)
{
    std::vector<HostOption> withHelp = options;
    withHelp.push_back({"--help", nullptr, "-h"});
    if (!out.Parse(ctx.args, withHelp)) return HostUsageError(ctx, out.Problem());
    // Help comes before the operand counts, so it works without the required operands. An unknown
    // option beside it is still an error, because Parse has failed by then.
    if (out.Has("--help")) {
        std::printf("usage: dorv [global options] %s %s\n", ctx.name, ctx.usage);
        return 0;
    }
    const std::size_t n = out.Operands().size();
    if (n < minOperands) return HostUsageError(ctx, n == 0 ? "arguments are missing" : "an argument is missing");
    // maxOperands is also the index of the first surplus operand: with a limit of 1 and the
    // operands A B, B is named.
    if (n > maxOperands) return HostUsageError(ctx, "unexpected argument '" + out.Operands()[maxOperands] + "'");
    return -1;
}
