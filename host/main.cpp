// dorv: command-line host of the production-order component.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CreateCommand.h"
#include "DemoCommand.h"
#include "DocumentsCommand.h"
#include "Dorv/DorvModul.h"
#include "HostUi.h"
#include "InitCommand.h"
#include "OrdersCommand.h"
#include "RangesCommand.h"
#include "ReportCommand.h"
#include "Workspace.h"
#include "YAF32U.h"
#include "YDI32U.h"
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
        "  init        create or open the database and start the component on it\n"
        "  demo        walk the main road on the database as far as it is built\n"
        "  info        open or create the database and list its tables\n"
        "  documents   list the production documents; documents NR lists the positions of one (with\n"
        "              the ids that create --positions takes)\n"
        "  create      create --document NR | --positions ID,ID,... [--description TEXT]: creates a\n"
        "              production order from the free positions of a document or from the positions\n"
        "              picked, numbered from the range of main production, and prints its number\n"
        "  orders      list the production orders with kind, number, description, status, print\n"
        "              status and production start\n"
        "  ranges      list the number ranges; ranges create KEY FORMAT [START] [DESCRIPTION] adds one\n"
        "              (FORMAT: text with {N} or {N:width} for the counter, {V} process, {B} document number)\n"
        "  report      report order|document NR [--out DIR] [--open]: writes the HTML report of a\n"
        "              production order or document (default DIR: reports/ beside the database)\n");
}

// What every command gets: the database path given on the command line.
struct HostContext {
    std::string db;
    std::vector<std::string> args;   // what follows the command
};

// dorv info: the tables of the database with their recorded versions and row counts.
int RunInfo(const HostContext& ctx)
{
    Y_DataBase db;
    if (!OpenHostDataBase(db, ctx.db)) return 1;
    std::vector<Y_TableInfo> tables;
    if (!db.GetTableInfos(tables)) {
        std::fprintf(stderr, "dorv: cannot list the tables of '%s'\n", ctx.db.c_str());
        return 1;
    }
    std::printf("database %s\n", ctx.db.c_str());
    std::printf("%-32s %8s %10s\n", "table", "version", "rows");
    for (const Y_TableInfo& t : tables)
        std::printf("%-32s %8s %10lld\n", t.name.c_str(), t.hasVersion ? std::to_string(t.version).c_str() : "-", t.rows);
    return 0;
}

struct HostCommand {
    const char* name;
    int (*run)(const HostContext&);
    bool takesArguments = false;
};

// The commands, in the order of the help text.
const HostCommand kCommands[] = {
    {"init", [](const HostContext& c) { return RunInitCommand(c.db); }},
    {"demo", [](const HostContext& c) { return RunDemoCommand(c.db); }},
    {"info", RunInfo},
    {"documents", [](const HostContext& c) { return RunDocumentsCommand(c.db, c.args); }, true},
    {"create", [](const HostContext& c) { return RunCreateCommand(c.db, c.args); }, true},
    {"orders", [](const HostContext& c) { return RunOrdersCommand(c.db); }},
    {"ranges", [](const HostContext& c) { return RunRangesCommand(c.db, c.args); }, true},
    {"report", [](const HostContext& c) { return RunReportCommand(c.db, c.args); }, true},
};

int RunHost(int argc, char** argv)
{
    std::string db = "dorv.db";
    std::string command;
    std::vector<std::string> args;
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
        args.push_back(a);
    }
    HostTerminalResponder responder(answers);
    Y_ResponderScope ui(&responder);
    if (command.empty()) { PrintHelp(); return 2; }
    const HostContext ctx{db, args};
    for (const HostCommand& c : kCommands) {
        if (command != c.name) continue;
        if (!c.takesArguments && !args.empty()) {
            std::fprintf(stderr, "dorv: unexpected argument '%s'\n", args.front().c_str());
            return 2;
        }
        return c.run(ctx);
    }
    std::fprintf(stderr, "dorv: unknown command '%s' (see dorv --help)\n", command.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Loading the resources first makes every reported error show its texts.
    YGetResource();
    const int rc = RunHost(argc, argv);
    Y_SingletonManager::ReleaseAll();
    return rc;
}
