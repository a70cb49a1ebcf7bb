// dorv: command-line host of the production-order component.
#include <cstdio>
#include <cstring>
#include <string>

#include "Dorv/DorvModul.h"
#include "HostUi.h"
#include "YRL32U.h"

namespace {

void PrintHelp()
{
    std::printf(
        "usage: dorv [--db PATH] [--yes|--no] COMMAND\n"
        "\n"
        "options:\n"
        "  --db PATH   the database file (default: dorv.db in the current folder)\n"
        "  --yes       answer every question with yes (a retry question with cancel)\n"
        "  --no        answer every question with no\n"
        "  --help      show this text\n"
        "\n"
        "commands:\n"
        "  info        open or create the database and list its tables\n");
}

}  // namespace

int main(int argc, char** argv)
{
    std::string db = "dorv.db";
    std::string command;
    HostAnswerMode answers = HostAnswerMode::Ask;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (int r = HostUiOption(a, answers)) { if (r < 0) return 2; continue; }
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) { PrintHelp(); return 0; }
        if (!std::strcmp(a, "--db")) {
            if (i + 1 >= argc) { std::fprintf(stderr, "dorv: --db needs a path\n"); return 2; }
            db = argv[++i];
            continue;
        }
        if (command.empty()) { command = a; continue; }
        std::fprintf(stderr, "dorv: unexpected argument '%s'\n", a);
        return 2;
    }
    HostTerminalResponder responder(answers);
    Y_ResponderScope ui(&responder);
    if (command.empty()) { PrintHelp(); return 2; }
    std::fprintf(stderr, "dorv: unknown command '%s' (see dorv --help)\n", command.c_str());
    return 2;
}
