// dorv: command-line host of the production-order component.
//
// The shared pieces every command uses: HostArgs.h (the command line: global options, command
// options, "--"), HostMessages.h ("error:" / "warning:" lines on stderr, with what the component
// reported), HostTable.h (tables as wide as their values, headings from the display texts).
// A new command is one line in kCommands plus its help text; its run function reads its own
// arguments with ParseCommandArgs.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CallCommand.h"
#include "ExportSelectionCommand.h"
#include "CreateCommand.h"
#include "DemoCommand.h"
#include "DocumentsCommand.h"
#include "Dorv/DorvModul.h"
#include "HostArgs.h"
#include "HostMessages.h"
#include "HostTable.h"
#include "HostUi.h"
#include "InitCommand.h"
#include "OrderCommand.h"
#include "OrdersCommand.h"
#include "PlanCommand.h"
#include "PositionsCommand.h"
#include "PrintCommand.h"
#include "RangesCommand.h"
#include "ImportCommand.h"
#include "ReportCommand.h"
#include "SettingsCommand.h"
#include "SyncCommand.h"
#include "SalesCommand.h"
#include "UpgradeCommand.h"
#include "Workspace.h"
#include "WorkflowCommand.h"
#include "YAF32U.h"
#include "YDI32U.h"
#include "YRL32U.h"
#include "ydi/YConnectString.h"

namespace {

// dorv info: the tables of the database with their recorded versions and row counts.
int RunInfo(const HostContext& ctx)
{
    // A result of 0 or more means that parsing has already settled the command, and it becomes the
    // exit code; a negative one lets the command go on.
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {}, args, 0, 0); rc >= 0) return rc;
    Y_DataBase db;
    // Only the database is opened here: no workspace is set up and the component is not started,
    // so the tables are listed as they stand. A database that needs the upgrade is still refused,
    // because forUpgrade keeps its default of false.
    if (!OpenHostDataBase(db, ctx.db)) return 1;
    // Both the error and the heading use this masked form, so a password in a server connection
    // does not reach the output.
    const std::string shown = HostShownDataBase(ctx.db);
    std::vector<Y_TableInfo> tables;
    // The list is fetched before the first line is printed, so a failure leaves nothing on stdout
    // and ends with exit code 1.
    if (!db.GetTableInfos(tables)) {
        HostError("cannot list the tables of '%s'", shown.c_str());
        return 1;
    }
    std::printf("database %s\n", shown.c_str());
    HostTable table({{HostHeading("HOST_TABELLE")}, {HostHeading("HOST_VERSION"), true}, {HostHeading("HOST_ZEILEN"), true}});
    // A table without a recorded version shows "-" in that column, which keeps it apart from a
    // table whose recorded version is 0.
    for (const Y_TableInfo& t : tables)
        table.AddRow({t.name, t.hasVersion ? Y_LStringW::FromInt(t.version) : Y_LStringW("-"), Y_LStringW::FromInt(t.rows)});
    table.Print(stdout);
    return 0;
}

// One entry of the command table. RunHost looks it up by name, PrintHelp prints it, and the
// strings are literals, so pointers to them stay valid for the whole run.
struct HostCommand {
    const char* name;
    // Gets the context built in RunHost and returns the exit code of the process: 0 done, 1
    // failed, 2 wrong usage.
    int (*run)(const HostContext&);
    // Empty for a command without arguments, never null, because PrintHelp reads its first
    // character. It is also handed to the command in its context. Line breaks in it are printed as
    // they are, so continuation lines carry their own indent.
    const char* usage;   // the command's arguments
    // Continuation lines need no indent here, unlike in usage, because PrintHelp indents each line
    // itself.
    const char* help;    // what it does; lines apart by "\n"
    // Last, with a default, so that an entry can leave it out; only init and demo set it to true.
    // It matters for files only, since RunHost does not apply the check to a server connection.
    bool createsDatabase = false;   // the others refuse a database file that does not exist
};

// The commands, in the order of the help text.
const HostCommand kCommands[] = {
    {"init", RunInitCommand, "", "create or open the database and start the component on it", true},
    {"demo", RunDemoCommand, "", "walk the main road on a new database as far as it is built", true},
    {"info", RunInfo, "", "list the tables of the database with their versions and row counts"},
    {"documents", RunDocumentsCommand,
     "[NR [--kind KIND]] | [--status S] [--kind KIND] [--from DATE] [--to DATE] [--search TEXT]\n"
     "          [--sort COL,-COL...] | tree [STATUS] | close|reactivate|delete NR... |\n"
     "          NR date KIND DATE [--text TEXT] | NR tour TOUR | NR report [--out DIR]",
     "list the production documents; with NR the positions of one (with the ids that\n"
     "create --positions takes); --kind picks one of two documents of that number.\n"
     "With filters or --sort the document window's query: STATUS available, in-production,\n"
     "partly-finished or finished; KIND order or works-order; --from/--to the production\n"
     "start; --search the description (* is any text); COL number, kind, description, status,\n"
     "customer, name, town, start, delivery, tour, ... (-COL descending; the first sorts in the\n"
     "database, more sort the rows in memory). tree: the status tree with counts, or the\n"
     "documents of one status. close, reactivate, delete: the documents, after the window's\n"
     "question. date KIND (delivery, glass, shutter, production, assembly), tour and report:\n"
     "one document, as the window sets and shows them"},
    {"create", RunCreateCommand,
     "--document NR [--kind KIND] | --positions ID,ID,... [--description TEXT] | --batch NR,NR,... | --batch-free"
     " | --split RULESET --documents NR,NR,...",
     "create a production order from the free positions of a document or from the positions\n"
     "picked, numbered from the range of main production, and print its number;\n"
     "--batch NR,NR,... or --batch-free (every document with free positions): one order per\n"
     "document on a worker thread, a line \"document | order\" each and a summary;\n"
     "--split production --documents NR,...: the documents' free positions split over orders by\n"
     "the production split rules (see rules), each order printed with its positions"},
    {"positions", RunPositionsCommand,
     "[--free] [--document NR] [--article TEXT] [--text TEXT] [--position NR] [--group GROUP]\n"
     "          [--kind KIND] [--technik TEXT] [--sort KEY,-KEY...] [--pattern NAME | --save-pattern NAME]\n"
     "          [--offset N] [--limit N] [--ids]",
     "list the positions as the position chooser shows them: every position the filters find,\n"
     "with its order and status, or with --free only those free for a new order (the chooser's\n"
     "offer), filtered (* is any text) and sorted (KEY document, position,\n"
     "article, pieces, group, kind, lv, technik, origin, description; the first sorts in the\n"
     "database, more sort the rows in memory); --pattern loads a saved query, --save-pattern\n"
     "saves this one; --ids prints one line of ids that create --positions takes"},
    {"orders", RunOrdersCommand,
     "[FILTERS] [--columns COL,...] | tree | close|reactivate|delete|reset-print FILTERS [--yes|--no] | patterns [...]",
     "list the production orders with kind, number, description, status, print status and\n"
     "production start; with FILTERS the order window's search: --status entered|finished,\n"
     "--kind main|glass|other, --print-status none|printed, --from DATE --to DATE, --week YYYY-Www or\n"
     "--day DATE (production start), --search TEXT (the description, * is any text; FIELD:TEXT for\n"
     "number, customer, name, town, ...), --sort COL,-COL... (-COL descending; COL number,\n"
     "description, start, status, customer, name, town, delivery, entered, print-status, ...),\n"
     "--columns COL,... what to print, --pattern NAME / --save-pattern NAME a saved pattern.\n"
     "tree: the order tree (status, weeks and days of production start) with the number of orders\n"
     "under each item. close, reactivate, delete, reset-print: every order the filters select,\n"
     "after the window's question, with a summary of what was done and what failed.\n"
     "patterns [remove NAME | export NAME FILE | import NAME FILE]: the saved patterns; export\n"
     "and import write and read one as a file"},
    {"order", RunOrderCommand,
     "NR [OPERATION]",
     "show one production order (header, dates, addresses, contacts, positions), or change it:\n"
     "set FIELD VALUE (a header, date or address field; an unknown FIELD lists them),\n"
     "positions (the positions tab, cell by cell)  positions add|remove ID,...\n"
     "positions move ID up|down  contact KEY (reach a contact row: BelegTelefon1 ... LieferEMail)\n"
     "close  reactivate\n"
     "delete (asks first)  printed  reset-print\n"
     "construction ROW (opens the position's construction; prints the command handed over)"},
    {"plan", RunPlanCommand, "NR [split ROW N | merge ROW | move ROW up|down | save]",
     "show the planning grid of a production order: a row per position or split part, a column\n"
     "per planning column (see columns) with the units each row brings, the sum row last;\n"
     "overloads are marked [HI] [TE] [FA] (and coloured on a colour terminal). split ROW N takes\n"
     "N pieces off a row into a new row below it, merge ROW gives a part's pieces back to its\n"
     "split chain, move ROW up|down; each change is saved with the order, save stores the grid\n"
     "as shown"},
    {"call", RunCallCommand, "MODULE SERVICE [--request FILE.xml]",
     "deliver a request to the component as the sibling module MODULE would (ypm, veltonupa, y2d,\n"
     "tamv) and print the reply in the exchange XML; the handlers answer only the module they serve;\n"
     "sample requests of the production-data services are in resources/requests/"},
    {"export-selection", RunExportSelectionCommand, "NR ... | --all",
     "list what exporting the orders takes along: the orders, their production documents and\n"
     "their positions; --all counts the objects of a complete export"},
    {"sync", RunSyncCommand, "", "refresh every production document from the sales-document module and rate it again\n"
                                 "(progress bar; Ctrl-C stops between two documents)"},
    {"sales", RunSalesCommand, "[NR change [--description TEXT] [--tour TEXT] [--quiet] | NR cancel POS,... | NR delete]",
     "list the documents of the sales-document module, or change one there: a new description\n"
     "or tour, cancelled positions (by position number) or the whole document deleted; the module\n"
     "tells the component and keeps its change only when the component agrees (--quiet: changed\n"
     "without telling, for sync to find)"},
    {"ranges", RunRangesCommand, "[create KEY FORMAT [START] [DESCRIPTION]]",
     "list the number ranges, or add one (FORMAT: text with {N} or {N:width} for the counter,\n"
     "{V} process, {B} document number)"},
    {"settings", RunSettingsCommand, "[set NAME VALUE]",
     "print the module settings, or change one (NAME: path, weeks-after, weeks-before, key,\n"
     "description, do-not-care)"},
    {"rules", RunRulesCommand,
     "[production|works] [show N | add KEY [--description TEXT] [--kennung TEXT] [--filter CONDITIONS]"
     " [--group FIELDS] [--sort FIELDS] | remove N | move N up|down | range KEY|none [--reset on|off]]",
     "list or edit a split rule set (default: production); CONDITIONS: \"FIELD OP VALUE[,VALUE]\" joined\n"
     "by \";\" (OP: EQ NE LT LE GT GE BETWEEN IN LIKE ISNULL NOTNULL); FIELDS: FIELD[:desc],...;\n"
     "range: the number range of the split orders, --reset: its counter starts anew each run"},
    {"columns", RunColumnsCommand,
     "[add KEY [--description TEXT] [--unit UNIT] [--max N] [--max-hi N] [--max-te N --part N]\n"
     "          [--entries TERMS] [--colours FA,TE,HI] [--filter CONDITIONS] | remove N | move N up|down]",
     "list or edit the planning columns of the planning grid (see plan): --max the most units of\n"
     "the column's total (FA), --max-hi of a run of rows that each bring units (HI), --max-te of\n"
     "any --part consecutive pieces (TE); --entries the feature-list entries a list unit counts\n"
     "(\"DK;*RC*\": ; between terms, * an open end); --colours RRGGBB of the three marks"},
    {"import", RunImportCommand, "[FILE.xml]",
     "create the production order an external production file prescribes and print its number;\n"
     "without FILE it asks for the file, starting in the module settings' folder"},
    {"report", RunReportCommand, "order|document NR [--kind KIND] [--out DIR] [--open]",
     "write the HTML report of a production order or document (default DIR: reports/ beside\n"
     "the database file, in the working folder for a server); --open hands it to the browser"},
    {"print", RunPrintCommand,
     "list|labels [FILTERS] [--form NAME] [--out FILE.pdf] | av-lists FILTERS [--module veltoro|veltomirl] [--by-planning]",
     "print the production orders the filters select (those of orders; every order without a\n"
     "filter) as a list or as labels into a PDF file and print its path (default: prints/ beside\n"
     "the database file, in the working folder for a server); --form picks a print form by name\n"
     "(default: the system form).\n"
     "av-lists: send the printable selected orders to the production module (2D veltoro, 3D\n"
     "veltomirl) for their work-preparation lists and mark those it printed; shows its report"},
    {"export", RunExportCommand, "[FILTERS] [--out FILE.csv|FILE.xml]",
     "export the production orders the filters select with every print field as CSV (RFC 4180,\n"
     "UTF-8) or, for a name ending in .xml, as exchange XML, and print the path (default:\n"
     "prints/, as for print)"},
    {"workflow", RunWorkflowCommand,
     "[add EVENT TASK PARAMETERS... [--to RECIPIENTS] [--if MARK=VALUE,...] | remove N | raise EVENT ORDER |\n"
     "         recipient user|group KEY [NAME] [--group GROUP] [--email ADDRESS]]",
     "list the workflow tasks of the events, the message templates and the recipients; add a\n"
     "task (TASK CreateVeltoNotify or CreateVeltoTask: FertigungsAuftrag TEMPLATE; SendEmail:\n"
     "FertigungsAuftrag TEMPLATE RECIPIENTS [YES to attach the references]; TEMPLATE by id or\n"
     "key; RECIPIENTS user:LOGIN, group:KEY, mail:ADDRESS, mark:NAME or for e-mails addresses\n"
     "with text marks such as {KUNDE_EMAIL}), remove task N, raise an event (AVDruckOriginal,\n"
     "AVDruckReset) for an order, or store a user or group that messages can go to"},
    {"outbox", RunOutboxCommand, "[show N]",
     "list the notifications, task messages and e-mails of the outbox with their references and\n"
     "the e-mail files (in the folder NAME-outbox beside the database NAME.db, outbox/ in the\n"
     "working folder for a server); show N one whole"},
    {"upgrade", RunUpgradeCommand, "[--check]",
     "bring a database of an older build to the current tables, step by step, showing the\n"
     "recorded and the current versions; --check only tells what would run. Every other\n"
     "command refuses an older database until it is upgraded"},
};

// Goes to stdout when help was asked for and to stderr when the command is missing, so a script
// that reads stdout does not take the usage text for a result.
void PrintHelp(std::FILE* out)
{
    std::fprintf(out,
                 "usage: dorv [global options] COMMAND [command options]\n"
                 "\n"
                 "global options (before the command):\n"
                 "  --db DB     the database: a file (embedded SQLite; default: dorv.db in the current\n"
                 "              folder) or a PostgreSQL server's database, as a URI (postgresql://USER@HOST/NAME)\n"
                 "              or a libpq keyword string ('host=HOST dbname=NAME user=USER'); a password\n"
                 "              best comes from ~/.pgpass or PGPASSWORD\n"
                 "  --yes, -y   answer every question with yes (a retry question with cancel)\n"
                 "  --no        answer every question with no\n"
                 "  --help, -h  show this text; COMMAND --help shows the command's usage\n"
                 "  --          ends the options\n"
                 "\n"
                 "commands:\n");
    for (const HostCommand& c : kCommands) {
        // The blank is printed only when there is a usage text, so a command such as "info" gets
        // no trailing space.
        std::fprintf(out, "  %s%s%s\n", c.name, *c.usage ? " " : "", c.usage);
        std::string help = c.help;
        // Cuts the help text at its line breaks. For "ab\ncd", of length 5, the first pass finds
        // the break at 2 and prints "ab", the next starts at 3, finds none, prints "cd" and sets
        // from to 6, which ends the loop. With <= an empty text still prints one line.
        for (std::size_t from = 0; from <= help.size();) {
            // find gives npos when no break is left; min turns that into the text's length, so the
            // last piece ends there and end + 1 cannot wrap round to 0.
            const std::size_t end = std::min(help.find('\n', from), help.size());
            std::fprintf(out, "      %s\n", help.substr(from, end - from).c_str());
            from = end + 1;
        }
    }
    std::fprintf(out, "\nexit codes: 0 done, 1 failed, 2 wrong usage\n");
}

// Takes a command line to its exit code: parse the global options, find the command, build its
// context, check that the database may be used, then run it with a responder in place for its
// questions. The checks that fail before the database check are usage errors and return 2; a
// missing database file returns 1.
int RunHost(int argc, char** argv)
{
    HostArgs global;
    // The program name in argv[0] is left out, so the first operand is the command.
    const std::vector<std::string> all(argv + 1, argv + argc);
    // Only the global options are declared here. The command's own options are not known at this
    // point and have to stay among the operands, from where they are handed on below.
    if (!global.Parse(all, {{"--db", "DB"}, {"--yes", nullptr, "-y"}, {"--no"}, {"--help", nullptr, "-h"}}, true)) {
        HostError("%s (see dorv --help)", global.Problem().c_str());
        return 2;
    }
    // Help is answered before the other checks, so "dorv --help" works without a command and
    // returns 0 even when --yes and --no are both given.
    if (global.Has("--help")) {
        PrintHelp(stdout);
        return 0;
    }
    // Refused here so that choosing the answer mode further down has no conflict to resolve.
    if (global.Has("--yes") && global.Has("--no")) {
        HostError("--yes and --no exclude each other");
        return 2;
    }
    // This check has to come before front() is called below, which needs at least one operand.
    if (global.Operands().empty()) {
        PrintHelp(stderr);
        return 2;
    }
    // A reference into global, which lives until the end of the function and is not parsed again,
    // so it stays valid.
    const std::string& command = global.Operands().front();
    const HostCommand* found = nullptr;
    // The comparison is exact and by content, since command is a std::string: upper case or a
    // shortened name is not found. The loop does not stop at a match, which makes no difference
    // while the names in the table are distinct.
    for (const HostCommand& c : kCommands)
        if (command == c.name) found = &c;
    if (!found) {
        HostError("unknown command '%s' (see dorv --help)", command.c_str());
        return 2;
    }
    // Null when the option was not given, which is kept apart from an empty value: the first
    // selects dorv.db, the second is refused below.
    const std::string* db = global.Value("--db");
    // The command name is cut off and the rest goes to the command untouched. "dorv --db a.db plan
    // 12 save" gives the database a.db, the arguments 12 and save, and the name and usage of plan.
    HostContext ctx{db ? *db : "dorv.db", {global.Operands().begin() + 1, global.Operands().end()}, found->name,
                    found->usage};
    // Reached for --db "", as a shell passes it for an unset variable in quotes. It is caught here
    // as wrong usage, before the file check could report a missing database with an empty name.
    if (ctx.db.empty()) {
        HostError("--db needs a database file or connection");
        return 2;
    }
    // A mistyped --db must not leave an empty database file behind (a server's database is never
    // created by the host: it must exist).
    std::error_code ec;
    // The overload with the error code does not throw; a path that cannot be examined counts as
    // missing. With a mistyped file, "orders" stops here with 1, while "init" goes on and creates
    // it.
    if (!found->createsDatabase && !Y_ConnectString::IsServer(ctx.db) && !std::filesystem::exists(ctx.db, ec)) {
        HostError("the database '%s' does not exist (dorv init creates it)", ctx.db.c_str());
        return 1;
    }
    // Without either option the questions are put to the user. The mode is fixed for the whole run
    // of the command.
    const HostAnswerMode answers = global.Has("--yes") ? HostAnswerMode::Yes
                                   : global.Has("--no") ? HostAnswerMode::No
                                                        : HostAnswerMode::Ask;
    // Declared before the scope that points to it, so it is destroyed after that scope has ended
    // and the scope does not refer to a dead responder.
    HostTerminalResponder responder(answers);
    Y_ResponderScope ui(&responder);
    // Runs while both the responder and the report sink set up in main are in place, so the
    // command can ask questions and the component can report errors.
    const int rc = found->run(ctx);
    // Called after the command on success as well as on failure, and told which of the two it was.
    // It has to happen before the return, while the sink in main still exists.
    HostFlushReports(rc != 0);
    return rc;
}

}  // namespace

// Sets up what has to surround a whole run and takes it down in reverse: output buffering,
// resources and the report sink before RunHost, the singletons released last. The exit code of
// RunHost is passed on unchanged.
int main(int argc, char** argv)
{
    // Lines reach a shared file in the order they were written, the output's among the messages'.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Loading the resources first makes every reported error show its texts.
    YGetResource();
    // Declared outside the block so that the code outlives the sink and can be returned after the
    // release.
    int rc;
    {
        // The inner block ends the sink's life before the singletons are released; without it the
        // sink would last until main returns and be destroyed after them.
        HostReportSink sink;
        rc = RunHost(argc, argv);
    }
    // Comes after RunHost has returned, when its responder and scope are gone too, so these locals
    // are not destroyed after the singletons they may have been used with.
    Y_SingletonManager::ReleaseAll();
    return rc;
}
