/*
 * Runs the "orders" command: lists production orders, prints the order window's tree, manages
 * saved patterns or applies a bulk change. RunOrdersCommand checks the combination of arguments
 * and the columns before it opens the database, then branches. Filtered lists and bulk commands
 * both go through SelectOrders, which leaves the orders found as the use case's selection;
 * PrintList shows them, while RunBulk lets a model method work on them and reports from the use
 * case's last outcome.
 */
#include "OrdersCommand.h"

#include <fstream>
#include <iterator>

#include "Dorv/orders/YPacModelDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "HostMessages.h"
#include "HostQueries.h"
#include "HostTable.h"
#include "HostText.h"
#include "HostUi.h"
#include "OrderFilters.h"
#include "Workspace.h"

namespace {

using Model = Y_Pac_Model_DorvFAuftragAuswaehlen;
using Uc = Y_Uc_DorvFAuftragAuswaehlen;

// The columns a filtered list shows unless --columns names others.
const std::vector<int> kDefaultColumns = {1, 2, 5, 21, 3, 7, 9, 12, 14};

// Returns -1 to go on or a usage error's exit code. Order and repeats are kept as typed:
// "status,number" gives {5, 1}.
int ParseColumns(const HostContext& ctx, const HostArgs& args, std::vector<int>& columns)
{
    columns = kDefaultColumns;
    const std::string* text = args.Value("--columns");
    if (!text) return -1;
    columns.clear();
    for (Y_LStringW word : Y_LStringW(*text).Split(U',')) {
        word.Trim();
        const int column = OrderColumnOfWord(word.str());
        if (column < 0) {
            std::string all;
            for (const auto& [w, c] : OrderColumnWords()) all += (all.empty() ? "" : ", ") + w;
            return HostUsageError(ctx, "unknown column '" + word.str() + "' (one of " + all + ")");
        }
        columns.push_back(column);
    }
    return -1;
}

// The rows of the list, in the window's cells.
void PrintList(const Model& model, const Y_DorvFertigungsAuftragListe* liste, const std::vector<int>& columns)
{
    std::vector<HostTable::Column> headings;
    // The heading comes from the model's own column table, so the number that picks a cell's text
    // also picks its heading.
    for (int column : columns) headings.push_back({HostHeading(Model::GetColumns().GetAt(column)->nameKey)});
    HostTable table(std::move(headings));
    // A null list is treated like an empty one: the table is printed with headings and no rows.
    for (int row = 0; liste && row < liste->GetAnzahl(); ++row) {
        std::vector<Y_LStringW> values;
        for (int column : columns) {
            // The request names row and column; the model writes the cell's text into it, and it
            // is read back afterwards.
            Y_ListItemRequestInfo request(row, column);
            model.GetTextForListItem(liste->GetElement(row), request);
            values.push_back(request.GetText());
        }
        table.AddRow(std::move(values));
    }
    table.Print(stdout);
}

// Prints the tree, each item with the number of orders choosing it lists.
bool PrintTree(Model& model)
{
    Y_TreeItemList items;
    model.GetFertigungsAuftragTree(items);
    struct Walk {
        Model& model;
        bool ok = true;
        void Print(const Y_TreeViewItem* item, int depth)
        {
            // The tree query works on the item set as current, so this must come before
            // StartTreeQuery, and the count must be read before the next item replaces the result.
            model.SetIdFAuftragTreeItem(item->GetData());
            const bool searched = model.StartTreeQuery();
            const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
            if (searched) std::printf("%s%s (%d)\n", indent.c_str(), item->GetText().c_str(), model.GetCountFAuftragTreeListe());
            else std::printf("%s%s\n", indent.c_str(), item->GetText().c_str());
            // A query that did not start may simply mean an item that lists no orders. Only when
            // reports are pending does it count as a failure; the walk then goes on, but the
            // result stays false.
            if (!searched && HostHasPendingReports()) ok = false;
            for (int i = 0; i < item->GetChildCount(); ++i) Print(item->GetChild(i), depth + 1);
        }
    } walk{model};
    // Top items start at depth 0 and each level adds two blanks, so a grandchild is indented by
    // four.
    for (int i = 0; i < items.GetCount(); ++i) walk.Print(items.GetAt(i), 0);
    return walk.ok;
}

// The bulk commands and what their summary calls what they did.
struct BulkCommand {
    // The operand that picks the command. The method in run works on the model's current
    // selection, and done completes messages such as "3 of 5 production orders closed".
    const char* name;
    bool (Model::*run)();
    const char* done;
};
const BulkCommand kBulkCommands[] = {
    {"close", &Model::SchliesseFAuftragAb, "closed"},
    {"reactivate", &Model::ReaktiviereFAuftrag, "reactivated"},
    {"delete", &Model::LoescheFAuftrag, "deleted"},
    {"reset-print", &Model::ResetFAuftragDruckStatus, "reset to not printed"},
};

// Needs the selection that SelectOrders made. Returns 0 when nothing matched, when the question
// was declined or when no order failed, and 1 when an order failed or the command did not run.
int RunBulk(const BulkCommand& command, Uc& uc)
{
    // Read before the command runs, as the total for the summary, because the command may change
    // the selection.
    const int selected = uc.GetCountSelectedFAuftrag();
    if (selected == 0) {
        std::printf("no production order matches\n");
        return 0;
    }
    const bool ran = (uc.GetModel()->*command.run)();
    // Left behind by the run just made, so it must not be read earlier.
    const Uc::Outcome& outcome = uc.GetLastOutcome();
    // A declined question is the user's choice, not an error, so this ends with 0 before any
    // summary.
    if (outcome.asked && !outcome.confirmed) {
        std::printf("nothing %s: not confirmed\n", command.done);
        return 0;
    }
    // What the component reported on the way comes first, then the summary.
    HostFlushReports(!outcome.failed.empty() || !ran);
    // With five orders selected and one refused this prints "4 of 5 production orders closed",
    // then the number of the refused one, and the exit code is 1.
    std::printf("%d of %d production orders %s\n", outcome.done, selected, command.done);
    if (!outcome.failed.empty()) {
        std::string numbers;
        for (const auto& failed : outcome.failed) numbers += (numbers.empty() ? "" : ", ") + failed.first.str();
        std::printf("not %s (see above): %s\n", command.done, numbers.c_str());
    }
    if (!ran) {
        HostError("the command could not run");
        return 1;
    }
    return outcome.failed.empty() ? 0 : 1;
}

// orders patterns [remove NAME | export NAME FILE | import NAME FILE]
int RunPatterns(const HostContext& ctx, const std::vector<std::string>& ops, Model& model)
{
    // ops[0] is the word "patterns" itself, so a size of 1 means no further operand, and names and
    // files start at ops[2].
    if (ops.size() == 1) {
        Y_String_Array names;
        model.GetQueryObjectNames(names);
        for (int i = 0; i < names.GetSize(); ++i) std::printf("%s\n", names.GetAt(i).c_str());
        return 0;
    }
    const std::string& what = ops[1];
    // The name is looked up first, ignoring case, because the result of the deletion is not
    // examined: an unknown name has to be reported from here.
    if (what == "remove" && ops.size() == 3) {
        Y_String_Array names;
        model.GetQueryObjectNames(names);
        bool known = false;
        for (int i = 0; i < names.GetSize(); ++i) known = known || names.GetAt(i).EqualsNoCase(Y_LStringW(ops[2]));
        if (!known) {
            HostError("there is no saved pattern '%s'", ops[2].c_str());
            return 1;
        }
        model.DelQueryObject(Y_LStringW(ops[2]));
        return 0;
    }
    if (what == "export" && ops.size() == 4) {
        // Loading first proves that the pattern exists before the output file is opened, since
        // opening empties a file already there.
        if (!model.LoadQueryObject(Y_LStringW(ops[2]))) {
            HostError("there is no saved pattern '%s'", ops[2].c_str());
            return 1;
        }
        Y_Archive ar;
        std::ofstream out(ops[3], std::ios::binary);
        // The order of the conditions matters: the export fills the archive, then the stream is
        // checked, and only then are the archive's bytes written.
        if (!model.ExportQueryObject(Y_LStringW(ops[2]), ar) || !out ||
            !out.write(reinterpret_cast<const char*>(ar.GetBytes().data()), static_cast<std::streamsize>(ar.GetSize()))) {
            HostError("the pattern '%s' could not be written to '%s'", ops[2].c_str(), ops[3].c_str());
            return 1;
        }
        return 0;
    }
    if (what == "import" && ops.size() == 4) {
        std::ifstream in(ops[3], std::ios::binary);
        if (!in) {
            HostError("cannot read '%s'", ops[3].c_str());
            return 1;
        }
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. Default iterators mark the end, so the whole file is read.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Y_Archive ar(std::move(bytes));
        if (!model.ImportQueryObject(Y_LStringW(ops[2]), ar)) {
            HostError("'%s' holds no pattern of the order window", ops[3].c_str());
            return 1;
        }
        // Importing only brings the pattern into the model; this call stores it under the name.
        if (!model.SaveQueryObject(Y_LStringW(ops[2]))) {
            HostError("the pattern '%s' could not be saved", ops[2].c_str());
            return 1;
        }
        return 0;
    }
    // Also reached by a known word with the wrong number of operands, such as "remove" without a
    // name.
    return HostUsageError(ctx, "orders patterns takes nothing, remove NAME, export NAME FILE or import NAME FILE");
}

}  // namespace

// Lists the orders straight from the workspace, without the window's model or a search. The cells
// of a row must keep the order of the six headings.
void PrintOrders(IWorkSpace& ws, std::FILE* out)
{
    HostTable table({{HostHeading("HOST_FAUFTRAGART")}, {HostHeading("FAUFTRAG")}, {HostHeading("DORV_BEZEICHNUNG")},
                     {HostHeading("DORV_FAUFTRAGSTATUS")}, {HostHeading("DORV_DRUCKSTATUS")},
                     {HostHeading("DORV_FERTIGUNGSBEGINN")}});
    for (const Y_DorvFertigungsAuftrag* a : LoadFAuftraege(ws))
        table.AddRow({a->GetFAuftragArt().GetT(), a->GetFAuftragNr(), a->GetBezeichnung(), a->GetFAuftragStatus().GetT(),
                      a->GetDruckStatus().GetT(), DateText(X_Date(a->GetFertigungsBeginn()))});
    table.Print(out);
}

int RunOrdersCommand(const HostContext& ctx)
{
    // A copy, so that the options added here do not reach the other commands that share the filter
    // list.
    std::vector<HostOption> options = kOrderFilterOptions;
    options.push_back({"--columns", "COLUMNS"});
    options.push_back({"--yes", nullptr, "-y"});
    options.push_back({"--no"});
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, options, args); rc >= 0) return rc;
    const std::vector<std::string>& ops = args.Operands();
    const BulkCommand* bulk = nullptr;
    // bulk stays null unless the first operand names a bulk command; the checks below use it as a
    // flag too.
    for (const BulkCommand& b : kBulkCommands)
        if (!ops.empty() && ops[0] == b.name) bulk = &b;
    const bool tree = !ops.empty() && ops[0] == "tree";
    const bool patterns = !ops.empty() && ops[0] == "patterns";
    if (!ops.empty() && !bulk && !tree && !patterns)
        return HostUsageError(ctx, "unexpected argument '" + ops[0] + "' (tree, patterns, close, reactivate, delete or reset-print)");
    // A bulk command over every order must say so (--search '*'): no filter is no licence.
    if (bulk && !HasOrderFilters(args))
        return HostUsageError(ctx, "orders " + ops[0] + " takes filters (--search '*' selects every order)");
    // The patterns command is left out here because it takes operands and checks them itself.
    if ((bulk || tree) && ops.size() > 1) return HostUsageError(ctx, "orders " + ops[0] + " takes filters, no operands");
    if ((tree || patterns) && HasOrderFilters(args)) return HostUsageError(ctx, "orders " + ops[0] + " takes no filters");
    if (args.Has("--yes") && args.Has("--no")) return HostUsageError(ctx, "--yes and --no exclude each other");
    if (!bulk && (args.Has("--yes") || args.Has("--no"))) return HostUsageError(ctx, "--yes and --no go with a bulk command");
    std::vector<int> columns;
    // Checked before the workspace is opened, so a mistyped column is reported without touching
    // the database. The filter values are checked later, in SelectOrders.
    if (const int rc = ParseColumns(ctx, args, columns); rc >= 0) return rc;

    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    // Plain "orders" needs no search. With --columns alone it takes the longer way through
    // SelectOrders, because PrintOrders has fixed columns.
    if (ops.empty() && !HasOrderFilters(args) && !args.Has("--columns")) {
        PrintOrders(host.WorkSpace(), stdout);
        return 0;
    }
    Uc* uc = HostUseCase<Uc>();
    if (!uc || !uc->GetModel()) {
        HostError("the order window's use case is not registered");
        return 1;
    }
    Model& model = *uc->GetModel();
    if (tree) return PrintTree(model) ? 0 : 1;
    if (patterns) return RunPatterns(ctx, ops, model);
    // Any result of zero or more ends the command here, so a bulk change cannot run after a failed
    // search or a bad filter.
    if (const int rc = SelectOrders(ctx, args, *uc); rc >= 0) return rc;
    if (!bulk) {
        PrintList(model, SelectedOrderList(*uc), columns);
        return 0;
    }
    // Answers given after the command stand for its questions.
    std::unique_ptr<HostTerminalResponder> answers;
    // Declared after the responder it points to, so it is destroyed first and the scope ends while
    // the responder still exists. Both stay empty without --yes or --no.
    std::unique_ptr<Y_ResponderScope> scope;
    if (args.Has("--yes") || args.Has("--no")) {
        answers = std::make_unique<HostTerminalResponder>(args.Has("--yes") ? HostAnswerMode::Yes : HostAnswerMode::No);
        scope = std::make_unique<Y_ResponderScope>(answers.get());
    }
    return RunBulk(*bulk, *uc);
}
