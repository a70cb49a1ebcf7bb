/*
 * Turns filter options into a search of the order window's model and makes the rows found its
 * selection. SelectOrders leads: it parses the sort keys, loads a saved pattern or resets the
 * current one, lets ApplyFilters write the options over it, saves the result if asked, runs the
 * search, applies a sort by several columns and selects the rows. The steps that can refuse an
 * option share one convention: -1 means go on, and zero or more is an exit code to hand back at
 * once.
 */
#include "OrderFilters.h"

#include <map>

#include "Dorv/orders/YPacModelDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "HostMessages.h"

namespace {

using Model = Y_Pac_Model_DorvFAuftragAuswaehlen;
using TerminArt = Y_AtDorvFAuftragTerminArt;

// The words here are matched by KeyOf and also listed in the error message for an unknown status,
// so a new entry shows up in both.
const std::map<std::string, const char*> kStatusWords = {
    {"entered", Y_AtDorvAuftragStatus::KeyErfasst},
    {"finished", Y_AtDorvAuftragStatus::KeyFertig},
};
const std::map<std::string, const char*> kPrintWords = {
    {"none", Y_AtDorvAuftragDruckStatus::KeyOhne},
    {"printed", Y_AtDorvAuftragDruckStatus::KeyGedruckt},
};
const std::map<std::string, const char*> kKindWords = {
    {"main", Y_AtFAuftragArt::KeyAVFertigung},
    {"glass", Y_AtFAuftragArt::KeyGlasFertigung},
    {"other", Y_AtFAuftragArt::KeySonstigeFertigung},
};
// The texts of the search mask that --search FIELD:TEXT reaches.
const std::map<std::string, void (Y_DorvFAuftragSearchPattern::*)(const Y_LStringW&)> kSearchFields = {
    {"number", &Y_DorvFAuftragSearchPattern::SetFAuftragNr},
    {"description", &Y_DorvFAuftragSearchPattern::SetBezeichnung},
    {"customer", &Y_DorvFAuftragSearchPattern::SetBelegGPIdentNr},
    {"firstname", &Y_DorvFAuftragSearchPattern::SetBelegVorname},
    {"name", &Y_DorvFAuftragSearchPattern::SetBelegName},
    {"street", &Y_DorvFAuftragSearchPattern::SetBelegStrasse},
    {"postcode", &Y_DorvFAuftragSearchPattern::SetBelegPlz},
    {"town", &Y_DorvFAuftragSearchPattern::SetBelegOrt},
    {"country", &Y_DorvFAuftragSearchPattern::SetBelegLand},
};
// The field the kind filter asks the orders for.
constexpr const char* KindField = "FAX_AUFTRAGART";

// Joins the map's words for an error message. std::map iterates in key order, so the list is
// alphabetical: the kinds come out as "glass, main, other".
template <class Map>
std::string Words(const Map& map)
{
    std::string words;
    for (const auto& [word, value] : map) words += (words.empty() ? "" : ", ") + word;
    return words;
}

// The key a word, a key or a display text of the enumeration names; empty for none.
template <class Enum>
Y_LStringW KeyOf(const std::map<std::string, const char*>& words, const std::string& text)
{
    // An exact, case-sensitive word wins. Failing that, the loop compares the text with the key
    // and the display text of each entry, ignoring case, so only values that appear in the map can
    // be named.
    if (const auto it = words.find(text); it != words.end()) return it->second;
    for (const auto& [word, key] : words)
        if (Y_LStringW(text).EqualsNoCase(key) || Y_LStringW(text).EqualsNoCase(Enum(Y_LStringW(key)).GetT())) return key;
    return {};
}

// Parsing alone is not enough: the date must also report itself valid. The target may already be
// changed when this returns false, so callers give up on failure.
bool ParseDate(const std::string& text, Y_Date& date)
{
    return Y_Date::Parse(Y_LStringW(text), date) && date.IsValid();
}

// "2026-W53": the Monday of that ISO week; false for a week the year does not have.
bool ParseWeek(const std::string& text, Y_Date& monday)
{
    int year = 0, week = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "2026-W5x" gives three conversions instead of two and is
    // refused. The length check refuses "2026-W5", which converts cleanly but has seven
    // characters.
    if (std::sscanf(text.c_str(), "%4d-W%2d%c", &year, &week, &tail) != 2 || text.size() != 8) return false;
    if (year < 1900 || week < 1 || week > 53) return false;
    monday = Y_Date::FromKW(year, week);
    // Reading year and week back from the Monday refuses a week 53 that the year lacks. 2026 has
    // one, starting on 2026-12-28; the Monday after 2025-W52 is 2025-12-29, which already belongs
    // to week 1 of 2026.
    return monday.IsValid() && monday.GetKWYear() == year && monday.GetKW() == week;
}

int Usage(const HostContext& ctx, const std::string& problem) { return HostUsageError(ctx, problem); }

// Fills the pattern and the filter from the options; -1 or the exit code of a usage error.
int ApplyFilters(const HostContext& ctx, const HostArgs& args, Y_DorvFAuftragSearchPattern& pattern, Y_QueryObject& filter)
{
    // An option that is absent leaves its criterion as the pattern has it, so a saved pattern
    // keeps its own status unless --status replaces it. The same holds for the other filters
    // below.
    if (const std::string* status = args.Value("--status")) {
        const Y_LStringW key = KeyOf<Y_AtDorvAuftragStatus>(kStatusWords, *status);
        if (key.IsEmpty()) return Usage(ctx, "unknown order status '" + *status + "' (one of " + Words(kStatusWords) + ")");
        // The pattern is given the display text of the value, not its key, which is why the key
        // goes through the enumeration first.
        pattern.SetFAuftragStatus(Y_AtDorvAuftragStatus(key).GetT());
    }
    if (const std::string* print = args.Value("--print-status")) {
        const Y_LStringW key = KeyOf<Y_AtDorvAuftragDruckStatus>(kPrintWords, *print);
        if (key.IsEmpty()) return Usage(ctx, "unknown print status '" + *print + "' (one of " + Words(kPrintWords) + ")");
        pattern.SetDruckStatus(Y_AtDorvAuftragDruckStatus(key).GetT());
    }
    if (const std::string* kind = args.Value("--kind")) {
        const Y_LStringW key = KeyOf<Y_AtFAuftragArt>(kKindWords, *kind);
        if (key.IsEmpty()) return Usage(ctx, "unknown order kind '" + *kind + "' (one of " + Words(kKindWords) + ")");
        // The kind is no criterion of the search mask: the pattern search's filter picks it.
        for (int i = filter.GetEntryCount() - 1; i >= 0; --i)
            if (filter.GetEntry(i)->GetFieldKey().EqualsNoCase(KindField)) filter.RemoveEntry(i);
        // Any earlier kind entry, such as one from a saved pattern, has just been removed, so the
        // new kind replaces it instead of being combined with it. The loop runs backwards because
        // removing an entry shifts those behind it.
        filter.AddEntry(Y_QueryEntry(KindField, Y_QueryOperator::Equal, {Y_AtFAuftragArt(key).GetT()}));
    }
    if (const std::string* search = args.Value("--search")) {
        // Without a known field word the text goes to the description.
        auto set = &Y_DorvFAuftragSearchPattern::SetBezeichnung;
        std::string text = *search;
        if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
            // Only the first colon splits, and only when a known field stands before it.
            // "town:Ulm" searches the town for "Ulm", while "Gate: left" names no field and is
            // searched whole, colon included, in the description.
            if (const auto it = kSearchFields.find(text.substr(0, colon)); it != kSearchFields.end()) {
                set = it->second;
                text = text.substr(colon + 1);
            }
        }
        (pattern.*set)(Y_LStringW(text));
    }
    const std::string* fromText = args.Value("--from");
    const std::string* toText = args.Value("--to");
    const std::string* weekText = args.Value("--week");
    const std::string* dayText = args.Value("--day");
    // --from and --to count as one choice because they may be combined; together with --week or
    // --day the sum exceeds 1.
    if (int(fromText || toText) + int(weekText != nullptr) + int(dayText != nullptr) > 1)
        return Usage(ctx, "--from/--to, --week and --day exclude each other");
    // These bounds stand in for an end that is left out: --from alone searches up to 9999-12-31,
    // --to alone from 1900-01-01.
    Y_Date from(1900, 1, 1), to(9999, 12, 31);
    if (fromText && !ParseDate(*fromText, from)) return Usage(ctx, "--from takes a date YYYY-MM-DD");
    if (toText && !ParseDate(*toText, to)) return Usage(ctx, "--to takes a date YYYY-MM-DD");
    if (weekText) {
        if (!ParseWeek(*weekText, from)) return Usage(ctx, "--week takes an ISO week YYYY-Www that the year has");
        // Both ends are included, so six days after Monday is the Sunday: 2026-W53 runs from
        // 2026-12-28 to 2027-01-03.
        to = from.AddDays(6);
    }
    if (dayText) {
        if (!ParseDate(*dayText, from)) return Usage(ctx, "--day takes a date YYYY-MM-DD");
        to = from;
    }
    // Without a date option neither the kind of date nor the range is touched, so the dates of a
    // loaded pattern stay in force.
    if (fromText || toText || weekText || dayText) {
        if (to < from) return Usage(ctx, "--to lies before --from");
        pattern.SetTerminArt(TerminArt(Y_LStringW(TerminArt::KeyFertigungsBeginn)).GetT());
        pattern.SetDateFromTo(from, to);
    }
    return -1;
}

// The sort keys of --sort as column and direction; -1 or the exit code of a usage error.
int ParseSort(const HostContext& ctx, const HostArgs& args, std::vector<std::pair<int, bool>>& sort)
{
    const std::string* keys = args.Value("--sort");
    if (!keys) return -1;
    // "-start,number" becomes {3, false}, {1, true}: the second value means ascending, and the
    // order of the keys is their rank.
    for (Y_LStringW word : Y_LStringW(*keys).Split(U',')) {
        word.Trim();
        // Trimming comes first, so a blank after a comma does not hide the minus sign.
        const bool descending = word.str().starts_with("-");
        const std::string name = descending ? word.str().substr(1) : word.str();
        const int column = OrderColumnOfWord(name);
        if (column < 0) {
            std::string all;
            for (const auto& [w, c] : OrderColumnWords()) all += (all.empty() ? "" : ", ") + w;
            return Usage(ctx, "unknown sort column '" + name + "' (one of " + all + ")");
        }
        sort.emplace_back(column, !descending);
    }
    return -1;
}

}  // namespace

// HasOrderFilters walks this same list, so an option added here also counts as a filter there.
const std::vector<HostOption> kOrderFilterOptions = {
    {"--status", "STATUS"}, {"--kind", "KIND"}, {"--print-status", "STATUS"}, {"--from", "DATE"},
    {"--to", "DATE"},       {"--week", "WEEK"}, {"--day", "DATE"},            {"--search", "TEXT"},
    {"--sort", "COLUMNS"},  {"--pattern", "NAME"}, {"--save-pattern", "NAME"},
};

// The numbers are column positions in the model's GetColumns(), used for sorting, headings and
// cell texts alike, so they must agree with that table. A vector keeps the words in column order
// for the error messages.
const std::vector<std::pair<std::string, int>>& OrderColumnWords()
{
    static const std::vector<std::pair<std::string, int>> words = {
        {"number", 1},       {"description", 2},  {"start", 3},         {"starttext", 4},     {"status", 5},
        {"statusdate", 6},   {"customer", 7},     {"firstname", 8},     {"name", 9},          {"street", 10},
        {"postcode", 11},    {"town", 12},        {"country", 13},      {"delivery", 14},     {"deliverytext", 15},
        {"glass", 16},       {"glasstext", 17},   {"assembly", 18},     {"assemblytext", 19}, {"entered", 20},
        {"print-status", 21}, {"printdate", 22},  {"planned", 23},      {"shutter", 24},      {"shuttertext", 25},
    };
    return words;
}

// Matches the word exactly, including case. Callers treat -1 as unknown and must not pass it on as
// a column.
int OrderColumnOfWord(const std::string& word)
{
    for (const auto& [w, column] : OrderColumnWords())
        if (w == word) return column;
    return -1;
}

// Sort and pattern options count as well, so "orders --sort number" goes through the pattern
// search rather than the plain table.
bool HasOrderFilters(const HostArgs& args)
{
    for (const HostOption& o : kOrderFilterOptions)
        if (args.Has(o.name)) return true;
    return false;
}

int SelectOrders(const HostContext& ctx, const HostArgs& args, Y_Uc_DorvFAuftragAuswaehlen& uc)
{
    Model* model = uc.GetModel();
    if (!model) {
        HostError("the order window's use case has no model");
        return 1;
    }
    std::vector<std::pair<int, bool>> sort;
    // Parsed before the model is touched, so an unknown sort column leaves its query as it was.
    if (const int rc = ParseSort(ctx, args, sort); rc >= 0) return rc;
    if (const std::string* name = args.Value("--pattern")) {
        if (!model->LoadQueryObject(Y_LStringW(*name))) {
            HostError("there is no saved pattern '%s' (orders patterns lists them)", name->c_str());
            return 1;
        }
    } else {
        // Starts from a reset query, so criteria the model already held do not mix with the
        // options.
        model->ResetQueryObject();
    }
    // Taken after the load or reset, so that the options change the pattern that is now active.
    Y_DorvFAuftragSearchPattern& pattern = model->GetActiveSearchPatternForChange();
    if (const int rc = ApplyFilters(ctx, args, pattern, model->GetCurPSearchObjectForChange()); rc >= 0) return rc;
    // The first key sorts the search (the database and the rows found alike), further keys the
    // rows found by several columns.
    if (!sort.empty()) {
        Model::GetColumns().ApplyOrder(pattern, sort.front().first, sort.front().second);
        model->SortResult(sort.front().first, sort.front().second);
    }
    // Saving comes after the filters and the first sort key are in the pattern, but before the
    // search, so a pattern stays saved even if the search then fails. The sort by several columns
    // is set up later.
    if (const std::string* name = args.Value("--save-pattern")) {
        if (!model->SaveQueryObject(Y_LStringW(*name))) {
            HostError("the pattern '%s' could not be saved", name->c_str());
            return 1;
        }
    }
    if (!model->StartPSearch()) {
        HostError("the production orders could not be searched");
        return 1;
    }
    // The sort object is rebuilt from all keys, the first included, so that it keeps the highest
    // rank and the others break ties. This needs the rows, hence its place after the search.
    if (sort.size() > 1) {
        Y_SortObject& object = model->GetCurrentSortObjectForChange();
        object.RemoveAllEntries();
        for (const auto& [column, ascending] : sort) object.AddEntry(Model::GetColumns().GetAt(column)->nameKey, ascending);
        if (!model->MultiSortFAuftragPSearchListe()) {
            HostError("the production orders could not be sorted");
            return 1;
        }
    }
    // Selects every row found, by index 0 to count - 1. A null list gives an empty index array,
    // and the selection call is still made with it.
    const Y_DorvFertigungsAuftragListe* found = model->GetFAuftragPSearchListe();
    Y_Int32_Array rows;
    for (int i = 0; found && i < found->GetAnzahl(); ++i) rows.push_back(i);
    model->FAuftragAuswaehlen(rows, Model::PSearchListe);
    return -1;
}

const Y_DorvFertigungsAuftragListe* SelectedOrderList(const Y_Uc_DorvFAuftragAuswaehlen& uc)
{
    return uc.GetFAuftragPSearchListe();
}
