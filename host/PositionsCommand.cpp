/*
 * Searches the production positions through the position chooser's model and prints the hits as a
 * table or as one line of ids. RunPositionsCommand checks counts and sort words first, then opens
 * the workspace, fills the model's query pattern from the options, runs the query and prints a
 * window of its result. Pattern, options and first sort key must all be in the model before
 * StartQuery; further sort keys are applied to the list afterwards. PrintFreePositions is the
 * short way for a caller that already has a workspace, and shares PrintRows with the command.
 */
#include "PositionsCommand.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "Dorv/orders/YPacModelDorvFPositionAuswaehlen.h"
#include "Dorv/orders/YUcDorvFPositionAuswaehlen.h"
#include "HostMessages.h"
#include "HostTable.h"
#include "Workspace.h"

namespace {

using Model = Y_Pac_Model_DorvFPositionAuswaehlen;
using Setter = bool (Model::*)(Model::AT_Caller, bool);

// The sort words of the command line: the pattern's sort in the database, and the field of the
// multi-column sort in memory.
struct SortWord {
    // Its bool parameter is true for ascending, false for descending.
    Setter set;
    // Points to a string literal, so copies of the struct can be kept freely.
    const char* field;
};
// The map keeps its words in alphabetical order, so SortWords lists them from article to technik
// whatever the order written here.
const std::map<std::string, SortWord> kSortWords = {
    {"pieces", {&Model::SetQueryOrderByAnzahl, "Anzahl"}},
    {"article", {&Model::SetQueryOrderByArtikelNr, "ArtikelNr"}},
    {"kind", {&Model::SetQueryOrderByBelegArt, "BelegArt"}},
    {"document", {&Model::SetQueryOrderByBelegNr, "BelegNr"}},
    {"description", {&Model::SetQueryOrderByDescription, "Description"}},
    {"lv", {&Model::SetQueryOrderByPositionLvNr, "PositionLvNr"}},
    {"position", {&Model::SetQueryOrderByPositionNr, "PositionNr"}},
    {"technik", {&Model::SetQueryOrderByTechnikKey, "TechnikKey"}},
    {"origin", {&Model::SetQueryOrderByUrAuftragNr, "UrAuftragNr"}},
    {"group", {&Model::SetQueryOrderByWarengruppe, "Warengruppe"}},
};

std::string SortWords()
{
    std::string words;
    for (const auto& [word, s] : kSortWords) words += (words.empty() ? "" : ", ") + word;
    return words;
}

// An absent option leaves value at the caller's default and counts as success. The whole text must
// be a number: "12a" stops early and fails, "-1" parses but is refused as negative, and an empty
// or overflowing text gives an error code.
bool ParseCount(const std::string* text, int& value)
{
    if (!text) return true;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    return ec == std::errc() && end == text->data() + text->size() && value >= 0;
}

// One text cell of the grid.
Y_LStringW Cell(const Model& model, bool (Model::*cell)(Model::AT_Caller, int, Y_ViewContainer&) const, int row)
{
    // The getters fill a view container and do not return the text, and they share one signature.
    // Passing the getter as a member pointer lets one function serve all the text columns.
    Y_ViewContainer v;
    (model.*cell)(Model::QueryListe, row, v);
    return v.GetText();
}

// The rows of the query list from offset up to end, as the grid shows them; with every position
// listed, also the order each one is in and its status.
void PrintRows(const Model& model, int offset, int end, bool withOrder = false)
{
    // These headings and the cells built in the loop must stay in the same order, and withOrder
    // has to add the same two columns in both places.
    std::vector<HostTable::Column> columns = {{HostHeading("HOST_ID")}, {HostHeading("BELEG")}, {HostHeading("DORV_BELEGART")},
                                       {HostHeading("POSITION")}, {HostHeading("DORV_STUECK"), true}, {HostHeading("HOST_ARTIKEL")},
                                       {HostHeading("HOST_WARENGRUPPE")}, {HostHeading("HOST_URAUFTRAG")}};
    if (withOrder) columns.insert(columns.end(), {{HostHeading("FAUFTRAG")}, {HostHeading("HOST_STATUS")}});
    HostTable table(std::move(columns));
    // Indexed with the same row numbers as the query list, to reach the position object behind a
    // row.
    const Y_DorvFertigungsPositionListe* liste = model.GetListe(Model::QueryListe);
    for (int row = offset; row < end; ++row) {
        Y_ID id;
        // A row without an entry is left out, so the table can be shorter than end - offset. When
        // offset is not below end, the loop does not run at all.
        if (!model.GetEntryFromQueryListe(row, Model::QueryListe, id)) continue;
        Y_ViewContainer pieces;
        model.GetQueryDataAnzahl(Model::QueryListe, row, pieces);
        // The piece count is taken as a number, not as text; a missing value is shown as 0.
        const Y_ViewContainer::Value* n = pieces.GetAt(1);
        std::vector<Y_LStringW> cells = {
            id.ToString(), Cell(model, &Model::GetQueryDataBelegNr, row), Cell(model, &Model::GetQueryDataBelegArt, row),
            Cell(model, &Model::GetQueryDataPositionNr, row), Y_LStringW::FromInt(n ? static_cast<int>(n->number) : 0),
            Cell(model, &Model::GetQueryDataArtikelNr, row), Cell(model, &Model::GetQueryDataWarengruppe, row),
            Cell(model, &Model::GetQueryDataUrAuftragNr, row)};
        if (withOrder) {
            // Without a position object both cells stay empty; a position that is in no order
            // shows its status but no order number.
            const Y_DorvFertigungsPosition* p = liste ? liste->GetElement(row) : nullptr;
            cells.push_back(p && !p->GetFAuftragNr().IsNull() ? p->GetFAuftragNr().Get() : Y_LStringW());
            cells.push_back(p ? p->GetFPosStatus().GetT() : Y_LStringW());
        }
        table.AddRow(std::move(cells));
    }
    table.Print(stdout);
}

}  // namespace

// Runs the query with the pattern as the model holds it and sets no filter itself. A limit beyond
// the result is cut to it: limit 10 with 4 hits prints 4 rows.
bool PrintFreePositions(int limit)
{
    auto* uc = HostUseCase<Y_Uc_DorvFPositionAuswaehlen>();
    if (!uc || !uc->GetModel() || !uc->GetModel()->StartQuery()) {
        HostError("the positions could not be searched");
        return false;
    }
    const Model& model = *uc->GetModel();
    PrintRows(model, 0, std::min(limit, model.GetCountDorvFPositionListe(Model::QueryListe)));
    return true;
}

int RunPositionsCommand(const HostContext& ctx)
{
    HostArgs args;
    const std::vector<HostOption> options = {
        {"--free"},           {"--document", "NR"},   {"--article", "TEXT"}, {"--text", "TEXT"},
        {"--position", "NR"}, {"--group", "GROUP"},   {"--kind", "KIND"},    {"--technik", "TEXT"},
        {"--sort", "KEYS"},   {"--pattern", "NAME"},  {"--save-pattern", "NAME"},
        {"--offset", "N"},    {"--limit", "N"},       {"--ids"},
    };
    if (const int rc = ParseCommandArgs(ctx, options, args, 0, 0); rc >= 0) return rc;
    if (args.Has("--pattern") && args.Has("--save-pattern"))
        return HostUsageError(ctx, "--pattern and --save-pattern exclude each other");
    // The -1 means no limit. It cannot be typed in, because ParseCount refuses negative numbers.
    int offset = 0, limit = -1;
    if (!ParseCount(args.Value("--offset"), offset)) return HostUsageError(ctx, "--offset takes a count");
    if (args.Has("--limit") && !ParseCount(args.Value("--limit"), limit)) return HostUsageError(ctx, "--limit takes a count");
    // Holds the keys in the order typed, each with true for ascending.
    std::vector<std::pair<SortWord, bool>> sort;
    if (const std::string* keys = args.Value("--sort")) {
        for (Y_LStringW word : Y_LStringW(*keys).Split(U',')) {
            word.Trim();
            // The minus is looked for after the trim, so "article, -pieces" works: article
            // ascending, then pieces descending.
            const bool descending = word.str().starts_with("-");
            const std::string name = descending ? word.str().substr(1) : word.str();
            const auto it = kSortWords.find(name);
            if (it == kSortWords.end()) return HostUsageError(ctx, "unknown sort key '" + name + "' (one of " + SortWords() + ")");
            sort.emplace_back(it->second, !descending);
        }
    }

    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    auto* uc = HostUseCase<Y_Uc_DorvFPositionAuswaehlen>();
    if (!uc || !uc->GetModel()) {
        HostError("the position chooser's use case is not registered");
        return 1;
    }
    Model& model = *uc->GetModel();
    // The pattern is loaded first because the settings below go on top of it. That includes the
    // choice of free positions, which follows --free alone, whatever the pattern had stored.
    if (const std::string* name = args.Value("--pattern"); name && !model.LoadQueryPattern(Y_LStringW(*name))) {
        HostError("no saved position query '%s'", name->c_str());
        return 1;
    }
    // Without --free every position the filters find is listed, in an order or not; with it only
    // those the chooser offers for a new order.
    model.GetQueryPattern().SetNurFreiePositionen(args.Has("--free"));
    // The options fill in the chooser's fields (on top of a loaded pattern).
    if (const std::string* v = args.Value("--document")) model.SetDorvQueryBelegNr(Y_LStringW(*v));
    if (const std::string* v = args.Value("--article")) model.SetDorvQueryArtikelNr(Y_LStringW(*v));
    if (const std::string* v = args.Value("--text")) model.SetDorvQueryArtikelText(Y_LStringW(*v));
    if (const std::string* v = args.Value("--position")) model.SetDorvQueryPositionNr(Y_LStringW(*v));
    if (const std::string* v = args.Value("--group")) model.GetQueryPattern().SetWarenGruppe(Y_LStringW(*v));
    if (const std::string* v = args.Value("--technik")) model.SetDorvQueryDescription(Y_LStringW(*v));
    if (const std::string* v = args.Value("--kind")) {
        // The two words stand for the texts the model knows; any other value is handed over as
        // typed.
        const Y_LStringW text = *v == "order" ? Y_AtVKBelegArt::Auftrag().GetT()
                                : *v == "works-order" ? Y_AtVKBelegArt::BetriebsAuftrag().GetT()
                                                      : Y_LStringW(*v);
        model.SetDorvQueryBelegArt(text);
        // The setter reports nothing back, so the field is read again: a text the model did not
        // take over is an unknown kind.
        if (model.GetDorvQueryBelegArt() != text) return HostUsageError(ctx, "unknown document kind '" + *v + "'");
    }
    // The query itself takes just the first key. It is set before the pattern is saved and before
    // the query runs.
    if (!sort.empty()) (model.*sort.front().first.set)(Model::QueryListe, sort.front().second);
    if (const std::string* name = args.Value("--save-pattern"); name && !model.SaveQueryPattern(Y_LStringW(*name))) {
        HostError("the position query could not be saved as '%s'", name->c_str());
        return 1;
    }
    if (!model.StartQuery()) {
        HostError("the positions could not be searched");
        return 1;
    }
    // A single key was already handled by the query. With more, the loaded list is sorted again by
    // all of them, the first one included.
    if (sort.size() > 1) {
        Y_SortObject object;
        for (const auto& [word, ascending] : sort) object.AddEntry(word.field, ascending);
        if (!model.StartMultiSort(Model::QueryListe, object)) {
            HostError("the positions could not be sorted");
            return 1;
        }
    }
    const int count = model.GetCountDorvFPositionListe(Model::QueryListe);
    // With 25 hits, offset 20 and limit 10 the end is 25, so rows 20 to 24 are shown. A limit of 0
    // shows none.
    const int end = limit < 0 ? count : std::min(count, offset + limit);
    if (args.Has("--ids")) {
        // One line that create --positions takes as it stands.
        std::string line;
        for (int row = offset; row < end; ++row) {
            Y_ID id;
            // The comma goes in front of every id but the first, and rows without an entry add
            // nothing. An empty result still prints its empty line.
            if (model.GetEntryFromQueryListe(row, Model::QueryListe, id)) line += (line.empty() ? "" : ",") + id.ToString().str();
        }
        std::printf("%s\n", line.c_str());
        return 0;
    }
    PrintRows(model, offset, end, !args.Has("--free"));
    return 0;
}

