/*
 * Drives the document window's model from command line words. RunDocumentSelection checks the
 * words of a change before it opens the database, then starts the component, takes the model from
 * the use case and branches into a list, the status tree or a change. For a list the filters go
 * into the model's search pattern, the query runs, and the rows are read back from the model. For
 * a change the documents are first selected through the use case, and the model's methods then
 * work on that selection, so selecting must come first.
 */
#include "DocumentSelection.h"

#include <cstdio>
#include <map>

#include "Dorv/orders/YPacModelDorvBelegAuswaehlen.h"
#include "Dorv/orders/YUcDorvBelegAuswaehlen.h"
#include "HostMessages.h"
#include "HostQueries.h"
#include "HostTable.h"
#include "HostText.h"
#include "ReportCommand.h"
#include "Workspace.h"

namespace {

using Model = Y_Pac_Model_DorvBelegAuswaehlen;
using BStatus = Y_AtDorvBelegStatus;

// The words of the command line for the statuses, the sortable columns and the date kinds.
const std::map<std::string, const char*> kStatusWords = {
    {"available", BStatus::KeyVerfuegbar},
    {"in-production", BStatus::KeyInProduktion},
    {"partly-finished", BStatus::KeyTeilFertig},
    {"finished", BStatus::KeyFertig},
};
// The values are column numbers of the model's column table, the same numbering PrintList uses:
// "start" is 12, the column printed under the heading for the production start. If the column
// table is renumbered, both places have to follow.
const std::map<std::string, int> kSortWords = {
    {"number", 1},     {"kind", 2},      {"description", 3},   {"status", 4},   {"customer", 5},
    {"firstname", 6},  {"name", 7},      {"street", 8},        {"postcode", 9}, {"town", 10},
    {"country", 11},   {"start", 12},    {"starttext", 13},    {"delivery", 14}, {"deliverytext", 15},
    {"glass", 16},     {"glasstext", 17}, {"assembly", 18},    {"assemblytext", 19}, {"tour", 20},
    {"shutter", 21},   {"shuttertext", 22},
};
// The values are passed on as the date class of UpdateBelegTermine, so they must stay spelled
// exactly as the model expects them.
const std::map<std::string, const char*> kDateWords = {
    {"delivery", "Y_LieferTermin"},          {"glass", "Y_GlasLieferTermin"}, {"shutter", "Y_RolladenLieferTermin"},
    {"production", "Y_FertigungsBeginn"},    {"assembly", "Y_MontageTermin"},
};

// Takes any of the word maps here whatever its value type. The words come out in the map's
// alphabetical order, so the statuses read "available, finished, in-production, partly-finished".
std::string Words(const auto& map)
{
    std::string words;
    for (const auto& [word, value] : map) words += (words.empty() ? "" : ", ") + word;
    return words;
}

bool ParseDate(const std::string& text, Y_Date& date)
{
    // Both tests are needed: the text has to parse, and the date it gives has to be a valid one.
    return Y_Date::Parse(Y_LStringW(text), date) && date.IsValid();
}

// The status key of a word, a key or a display text; empty when it names none.
Y_LStringW StatusKey(const std::string& text)
{
    // The command line words must match in case, while keys and display texts are compared without
    // regard to it. The words are tried first, so a word wins over a display text of the same
    // spelling.
    if (const auto it = kStatusWords.find(text); it != kStatusWords.end()) return it->second;
    for (const auto& [word, key] : kStatusWords)
        if (Y_LStringW(text).EqualsNoCase(key) || Y_LStringW(text).EqualsNoCase(BStatus(Y_LStringW(key)).GetT())) return key;
    return {};
}

// The document kind key of a key or display text ("order" and "works-order" too); empty for none.
Y_LStringW KindKey(const std::string& text)
{
    if (text == "order") return Y_AtVKBelegArt::KeyAuftrag;
    if (text == "works-order") return Y_AtVKBelegArt::KeyBetriebsAuftrag;
    // After the two command line words, keys and display texts are tried without regard to case.
    // Only these two kinds are accepted, and the callers turn an empty result into a usage error.
    for (const char* key : {Y_AtVKBelegArt::KeyAuftrag, Y_AtVKBelegArt::KeyBetriebsAuftrag})
        if (Y_LStringW(text).EqualsNoCase(key) || Y_LStringW(text).EqualsNoCase(Y_AtVKBelegArt(Y_LStringW(key)).GetT()))
            return key;
    return {};
}

void PrintList(const Y_DorvFertigungsBelegListe* liste, const Y_DateFormat* dateFormat)
{
    HostTable table({{HostHeading("DORV_BELEGNR")}, {HostHeading("DORV_BELEGART")}, {HostHeading("DORV_BELEGSTATUS")},
                     {HostHeading("DORV_GPNUMMER")}, {HostHeading("DORV_GPNAME")}, {HostHeading("DORV_GPORT")},
                     {HostHeading("DORV_FERTIGUNGSBEGINN")}, {HostHeading("DORV_LIEFERDATUM")}, {HostHeading("DORV_TOUR")},
                     {HostHeading("DORV_BEZEICHNUNG")}});
    // The cells as the window shows them.
    const int columns[] = {1, 2, 4, 5, 7, 10, 12, 14, 20, 3};
    // Without a list the loop does not run and the table is printed with its headings alone.
    for (int row = 0; liste && row < liste->GetAnzahl(); ++row) {
        std::vector<Y_LStringW> values;
        for (int column : columns) {
            Y_ListItemRequestInfo request(row, column);
            Model::GetColumns().AnswerCell(liste, request, dateFormat);
            // AnswerCell leaves the cell's text in request. Of the columns printed here the test
            // meets 12 and 14, the production start and the delivery date: an empty date shows as
            // "-", while an empty tour, column 20, stays blank.
            values.push_back(column >= 12 && column <= 14 && request.GetText().IsEmpty() ? Y_LStringW("-") : request.GetText());
        }
        table.AddRow(std::move(values));
    }
    table.Print(stdout);
}

// The documents the numbers name, as the window's selection; false (told) when one is unknown.
bool Select(IWorkSpace& ws, Y_Uc_DorvBelegAuswaehlen& uc, const std::vector<std::string>& numbers, const Y_LStringW& kind)
{
    // The ids are gathered before anything is selected, so one unknown number among several
    // selects none of them and no change is made to the rest.
    Y_Yid_Array ids;
    for (const std::string& nr : numbers) {
        const Y_DorvFertigungsBeleg* beleg = FindBelegByNr(ws, Y_LStringW(nr), kind);
        if (!beleg) return false;
        // The selection goes by GetYid; the position queries elsewhere go by GetBelegId of the
        // same document, and the two must not be swapped.
        ids.Add(beleg->GetYid().Get());
    }
    return uc.BelegAuswaehlen(ids);
}

// Applies the filters and the sort to the model; false (told) for a value that means nothing.
int ApplyQuery(const HostContext& ctx, const HostArgs& args, Model& model, std::vector<std::pair<int, bool>>& sort)
{
    // Returns -1 when every value was understood and otherwise the exit code of the usage error,
    // which is why the caller tests for 0 or more. The filters are written straight into the
    // model's current pattern.
    Y_DorvBelegSearchPattern& pattern = model.SetCurSearchPattern();
    if (const std::string* status = args.Value("--status")) {
        const Y_LStringW key = StatusKey(*status);
        if (key.IsEmpty()) return HostUsageError(ctx, "unknown status '" + *status + "' (one of " + Words(kStatusWords) + ")");
        // The pattern takes the status as its display text, but the kind below as its key.
        pattern.SetBelegStatus(BStatus(key).GetT());
    }
    if (const std::string* kind = args.Value("--kind")) {
        const Y_LStringW key = KindKey(*kind);
        if (key.IsEmpty()) return HostUsageError(ctx, "unknown document kind '" + *kind + "' (order or works-order)");
        pattern.SetBelegArt(key);
    }
    if (const std::string* text = args.Value("--search")) pattern.SetBezeichnung(Y_LStringW(*text));
    Y_Date from, to;
    const std::string* fromText = args.Value("--from");
    const std::string* toText = args.Value("--to");
    if (fromText && !ParseDate(*fromText, from)) return HostUsageError(ctx, "--from takes a date YYYY-MM-DD");
    if (toText && !ParseDate(*toText, to)) return HostUsageError(ctx, "--to takes a date YYYY-MM-DD");
    if (fromText || toText) {
        // The range is of the production start; an open end reaches far.
        pattern.SetTerminArt(Y_AtDorvFAuftragTerminArt(Y_LStringW(Y_AtDorvFAuftragTerminArt::KeyFertigungsBeginn)).GetT());
        // With only --from 2024-03-01 the range runs from 2024-03-01 to 9999-12-31; with only --to
        // it begins at 1900-01-01.
        pattern.SetDateFromTo(fromText ? from : Y_Date(1900, 1, 1), toText ? to : Y_Date(9999, 12, 31));
    }
    if (const std::string* keys = args.Value("--sort")) {
        for (Y_LStringW word : Y_LStringW(*keys).Split(U',')) {
            word.Trim();
            // A leading minus asks for descending order and is cut off before the lookup.
            // "-delivery,number" gives the pairs (14, false) and (1, true), where the flag means
            // ascending.
            const bool descending = word.str().starts_with("-");
            const std::string name = descending ? word.str().substr(1) : word.str();
            const auto it = kSortWords.find(name);
            if (it == kSortWords.end())
                return HostUsageError(ctx, "unknown sort column '" + name + "' (one of " + Words(kSortWords) + ")");
            sort.emplace_back(it->second, !descending);
        }
    }
    return -1;
}

int RunList(const HostContext& ctx, const HostArgs& args, Model& model)
{
    std::vector<std::pair<int, bool>> sort;
    if (const int rc = ApplyQuery(ctx, args, model, sort); rc >= 0) return rc;
    // The first key sorts in the database; several keys sort the rows found in memory.
    if (!sort.empty()) model.SetOrderInSearchPattern(sort.front().first, sort.front().second);
    // The filters and the first sort key must be in the pattern by now, since the query works from
    // it.
    if (!model.StartQuery()) {
        HostError("the documents could not be searched");
        return 1;
    }
    // A single key was already dealt with by the query, so the sort in memory is needed from two
    // keys on.
    if (sort.size() > 1) {
        Y_SortObject& object = model.GetCurrentSortObjectForChange();
        // Old entries are removed first, so that only the keys of this call count. They are then
        // added in the order typed, the first one leading.
        object.RemoveAllEntries();
        for (const auto& [column, ascending] : sort) object.AddEntry(Model::GetColumns().GetAt(column)->nameKey, ascending);
        if (!model.MultiSortFBelegQueryListe()) {
            HostError("the documents could not be sorted");
            return 1;
        }
    }
    PrintList(model.GetBelegQueryListe(), model.GetDateFormatW());
    return 0;
}

}  // namespace

// Counts by running one query per status: each child of the root is made the model's current tree
// item, and the size of the resulting list is printed. Afterwards the model is left on the last
// child and its list.
bool PrintDocumentTree(Model& model)
{
    Y_TreeItemList items;
    model.GetBelegTree(items);
    const Y_TreeViewItem* root = items.GetAt(0);
    if (!root) return false;
    std::printf("%s\n", root->GetText().c_str());
    for (int i = 0; i < root->GetChildCount(); ++i) {
        const Y_TreeViewItem* item = root->GetChild(i);
        // The item must be set before StartTreeQuery, which fills the list for the current item.
        model.SetIdBelegTreeItem(item->GetData());
        if (!model.StartTreeQuery()) {
            HostError("the documents could not be searched");
            return false;
        }
        std::printf("  %s (%d)\n", item->GetText().c_str(), model.GetCountBelegTreeListe());
    }
    return true;
}

namespace {

int RunTree(const HostContext& ctx, const HostArgs& args, Model& model)
{
    // The operands include the word "tree" itself, so one operand means the whole tree and two
    // mean the documents of one status.
    if (args.Operands().size() > 2) return HostUsageError(ctx, "documents tree takes at most one status");
    Y_TreeItemList items;
    model.GetBelegTree(items);
    if (args.Operands().size() == 2) {
        const Y_LStringW key = StatusKey(args.Operands()[1]);
        if (key.IsEmpty())
            return HostUsageError(ctx, "unknown status '" + args.Operands()[1] + "' (one of " + Words(kStatusWords) + ")");
        // The tree items are matched by the text they show, so the status key is first turned into
        // its display text. Flatten brings in the items below the root.
        for (const Y_TreeViewItem* item : items.Flatten())
            if (item->GetText() == YGetResource()->GetText(key, {})) model.SetIdBelegTreeItem(item->GetData());
        if (!model.StartTreeQuery()) {
            HostError("the documents could not be searched");
            return 1;
        }
        PrintList(model.GetBelegTreeListe(), model.GetDateFormatW());
        return 0;
    }
    return PrintDocumentTree(model) ? 0 : 1;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be private to this source file and DocumentsCommand.cpp could not link to
// it.
const std::vector<HostOption> kDocumentSelectionOptions = {
    {"--kind", "KIND"},  {"--status", "STATUS"}, {"--from", "DATE"}, {"--to", "DATE"}, {"--search", "TEXT"},
    {"--sort", "COLUMNS"}, {"--text", "TEXT"},   {"--out", "DIR"},
};

bool IsDocumentSelection(const HostArgs& args)
{
    const auto& ops = args.Operands();
    // Without operands only a filter or a sort leads to the window. --text and --out do not count,
    // so the caller can refuse them for the plain list.
    if (ops.empty())
        return args.Has("--status") || args.Has("--kind") || args.Has("--from") || args.Has("--to") ||
               args.Has("--search") || args.Has("--sort");
    // A single operand that is none of the four words is a document number and goes to the plain
    // list of positions. "close" alone still comes here, to get its usage error.
    return ops[0] == "tree" || ops[0] == "close" || ops[0] == "reactivate" || ops[0] == "delete" || ops.size() >= 2;
}

int RunDocumentSelection(const HostContext& ctx, const HostArgs& args)
{
    const auto& ops = args.Operands();
    const Y_LStringW kind = args.Has("--kind") ? KindKey(*args.Value("--kind")) : Y_LStringW();
    if (args.Has("--kind") && kind.IsEmpty())
        return HostUsageError(ctx, "unknown document kind '" + *args.Value("--kind") + "' (order or works-order)");
    // "close NR NR" is a command on several documents, "NR tour TOUR" a change to one; "tree" and
    // the empty form are neither.
    const bool command = !ops.empty() && (ops[0] == "close" || ops[0] == "reactivate" || ops[0] == "delete");
    const bool perDocument = !ops.empty() && !command && ops[0] != "tree";
    if (command && ops.size() < 2) return HostUsageError(ctx, "documents " + ops[0] + " takes document numbers");
    if (perDocument) {
        // ops[1] exists as long as IsDocumentSelection was true for these arguments: it lets a
        // single operand pass only for the four words, which do not get here.
        const std::string& what = ops[1];
        // The number of operands with the document number counted in: "NR date KIND DATE" makes 4,
        // "NR tour TOUR" 3 and "NR report" 2. 0 marks an unknown word.
        const std::size_t wanted = what == "date" ? 4 : what == "tour" ? 3 : what == "report" ? 2 : 0;
        if (!wanted) return HostUsageError(ctx, "'" + what + "' is none of date, tour, report");
        if (ops.size() != wanted) return HostUsageError(ctx, "documents NR " + what + " takes " +
                                                             (what == "date" ? "KIND DATE" : what == "tour" ? "TOUR" : "nothing more"));
    }
    Y_Date date;
    const char* dateClass = nullptr;
    if (perDocument && ops[1] == "date") {
        const auto it = kDateWords.find(ops[2]);
        if (it == kDateWords.end()) return HostUsageError(ctx, "unknown date kind '" + ops[2] + "' (one of " + Words(kDateWords) + ")");
        dateClass = it->second;
        if (!ParseDate(ops[3], date)) return HostUsageError(ctx, "the date takes the form YYYY-MM-DD");
    }

    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    auto* uc = HostUseCase<Y_Uc_DorvBelegAuswaehlen>();
    if (!uc || !uc->GetModel()) {
        HostError("the document window's use case is not registered");
        return 1;
    }
    Model& model = *uc->GetModel();
    // The empty form must be dealt with first, because the lines after it read ops[0].
    if (ops.empty()) return RunList(ctx, args, model);
    if (ops[0] == "tree") return RunTree(ctx, args, model);

    IWorkSpace& ws = host.WorkSpace();
    if (command) {
        if (!Select(ws, *uc, {ops.begin() + 1, ops.end()}, kind)) return 1;
        // The three methods take no documents as arguments; they work on the selection made just
        // above.
        const bool ok = ops[0] == "close" ? model.SchliesseBelegAb()
                        : ops[0] == "reactivate" ? model.ReaktiviereBeleg()
                                                 : model.LoescheBeleg();
        if (!ok) {
            HostError("not every document was %s", ops[0] == "close" ? "closed" : ops[0] == "reactivate" ? "reactivated" : "deleted");
            return 1;
        }
        HostFlushReports(false);
        return 0;
    }
    if (!Select(ws, *uc, {ops[0]}, kind)) return 1;
    if (ops[1] == "date") {
        Y_Termin termin(date);
        if (const std::string* text = args.Value("--text")) termin.SetBemerkung(Y_LStringW(*text));
        // No result is looked at here or for the tour; a failure is noticed further down by the
        // reports still pending. dateClass was set by the check before the database was opened.
        model.UpdateBelegTermine(dateClass, termin, nullptr);
    } else if (ops[1] == "tour") {
        model.UpdateBelegTour(Y_LStringW(ops[2]), nullptr);
    } else {
        const std::filesystem::path out = args.Value("--out") ? std::filesystem::path(*args.Value("--out")) : DefaultReportFolder(ctx.db);
        // Not named again, but it has to be constructed before ViewBelegReport: it is the only way
        // the chosen folder reaches the report.
        const HostOutputFolders folders(out);
        if (!model.ViewBelegReport()) {
            HostError("the report of '%s' could not be written", ops[0].c_str());
            return 1;
        }
        return 0;
    }
    // A single document that failed is told, and the command fails with it.
    if (HostHasPendingReports()) {
        HostError("the document '%s' was not changed", ops[0].c_str());
        return 1;
    }
    return 0;
}
