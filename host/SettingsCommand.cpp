/*
 * Shows and changes three kinds of stored settings: the module settings, the split rules for
 * production or works orders, and the planning columns. The three Run functions check operands
 * first, then open the workspace and fetch a use case with its model. A plain listing prints
 * without a lock. A change goes through UnderLock: take the lock, reload the stored state, alter
 * the model's working copy, save it, release the lock. An exit code captured by the change lambda
 * carries the result out, and a nonzero code from an edit prevents the save.
 */
#include "SettingsCommand.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Dorv/settings/YPacModelBelegAufteilEinstellungen.h"
#include "Dorv/settings/YPacModelDorvEinstellungen.h"
#include "Dorv/settings/YPacModelFPlanungEinstellungen.h"
#include "Dorv/settings/YUcBaAufteilEinstellungen.h"
#include "Dorv/settings/YUcDorvEinstellungen.h"
#include "Dorv/settings/YUcFAufteilEinstellungen.h"
#include "Dorv/settings/YUcFPlanungEinstellungen.h"
#include "HostMessages.h"
#include "HostTable.h"
#include "Workspace.h"

namespace {

// ---- shared ----

// Runs the change between the lock and its release. The lock's refusal names its holder (the
// component reported it; the message carries it).
bool UnderLock(const char* what, const std::function<bool()>& lock, const std::function<bool()>& unlock,
               const std::function<bool()>& change)
{
    // After a refused lock neither change nor unlock runs. After a granted one unlock follows
    // whatever change returned, so a change reports failure by its result and need not release
    // anything.
    if (!lock()) {
        HostError("the %s are being edited at another workstation", what);
        return false;
    }
    const bool done = change();
    unlock();
    return done;
}

// A position counted from 1 as the lists show it; false (told) when the text is none or the list
// has no such entry.
bool ListIndex(const std::string& text, int count, const char* what, int& index)
{
    long long n = 0;
    // With a count of 3, "3" gives index 2, while "0", "4" and "x" are refused. The range check
    // comes before the cast, so the value fits an int.
    if (!Y_LStringW(text).ToInt64(n) || n < 1 || n > count) {
        if (count == 0) HostError("there is no %s %s: the list is empty", what, text.c_str());
        else HostError("there is no %s %s: the list holds %d, numbered from 1", what, text.c_str(), count);
        return false;
    }
    index = static_cast<int>(n) - 1;
    return true;
}

// Splits at the separator; empty pieces are dropped, blanks around a piece too.
std::vector<Y_LStringW> Split(const std::string& text, char separator)
{
    std::vector<Y_LStringW> parts;
    std::size_t from = 0;
    while (from <= text.size()) {
        // The clamp to the length makes the last piece end at the end of the text, and from then
        // moves past it to end the loop. "a, ,b" gives "a" and "b": the middle piece is blank
        // after trimming and is dropped.
        const std::size_t end = std::min(text.find(separator, from), text.size());
        Y_LStringW part(text.substr(from, end - from));
        part.Trim();
        if (!part.IsEmpty()) parts.push_back(part);
        from = end + 1;
    }
    return parts;
}

// "FIELD OP [VALUE,VALUE...]" conditions joined by ";"; false with the problem.
bool ParseFilter(const std::string& text, Y_QueryObject& filter, std::string& problem)
{
    // On failure the filter keeps the conditions added before the bad one, so callers must discard
    // the object. Since ";" and "," separate conditions and values, neither can be part of a
    // value.
    for (const Y_LStringW& condition : Split(text, ';')) {
        const std::string c = condition.str();
        // a is the end of the field, b the start of the operator, e its end. "STATUS IN 1,2" gives
        // 6, 7 and 9, so the operator is "IN" and the rest splits into "1" and "2".
        const std::size_t a = c.find(' ');
        const std::size_t b = a == std::string::npos ? a : c.find_first_not_of(' ', a);
        const std::size_t e = b == std::string::npos ? b : c.find(' ', b);
        Y_QueryOperator op;
        // Split has trimmed the condition, so b is missing exactly when there is a single word.
        if (b == std::string::npos || !Y_QueryOperatorFromName(c.substr(b, e - b), op)) {
            problem = "the condition '" + c + "' is not FIELD OPERATOR VALUE (operators: EQ NE LT LE GT GE BETWEEN IN LIKE ISNULL NOTNULL)";
            return false;
        }
        std::vector<Y_LStringW> values;
        // Without text after the operator the list stays empty, as ISNULL needs it; AddEntry
        // judges whether the number of values fits.
        if (e != std::string::npos) values = Split(c.substr(e), ',');
        if (!filter.AddEntry(Y_QueryEntry(Y_LStringW(c.substr(0, a)), op, values))) {
            problem = "the condition '" + c + "' has the wrong number of values for its operator";
            return false;
        }
    }
    return true;
}

// "FIELD[:desc],..."
void ParseSort(const std::string& text, Y_SortObject& sort)
{
    for (const Y_LStringW& key : Split(text, ',')) {
        const std::string k = key.str();
        // "A:desc,B" sorts by A descending, then B ascending. Only the suffix "desc", in upper or
        // lower case, is cut off; any other stays part of the field key.
        const std::size_t colon = k.rfind(':');
        const bool desc = colon != std::string::npos && Y_LStringW(k.substr(colon + 1)).EqualsNoCase("desc");
        sort.AddEntry(Y_LStringW(desc ? k.substr(0, colon) : k), !desc);
    }
}

// Writes a filter in the notation ParseFilter reads, for instance "STATUS IN 1,2; NR GT 5".
Y_LStringW FilterText(const Y_QueryObject& filter)
{
    Y_LStringW text;
    for (int i = 0; i < filter.GetEntryCount(); ++i) {
        const Y_QueryEntry* e = filter.GetEntry(i);
        if (!text.IsEmpty()) text += "; ";
        text += e->GetFieldKey() + " " + Y_QueryOperatorName(e->GetOperator());
        // The first value is set off from the operator by a blank, the later ones by commas; an
        // operator without values adds nothing.
        for (std::size_t v = 0; v < e->GetValues().size(); ++v) text += (v ? "," : " ") + e->GetValues()[v];
    }
    return text;
}

// The counterpart of ParseSort: ascending keys stand bare, descending ones get ":desc".
Y_LStringW SortText(const Y_SortObject& sort)
{
    Y_LStringW text;
    for (const Y_SortEntry& e : sort.GetEntries()) {
        if (!text.IsEmpty()) text += ",";
        text += e.fieldKey + (e.ascending ? "" : ":desc");
    }
    return text;
}

// Turns a move's result into an exit code. A false from the model is told as having reached the
// end of the list; index counts from 0 and is shown from 1, so index 0 moved up reads "1 cannot
// move up".
int Moved(bool moved, const std::string& what, int index, const std::string& direction)
{
    if (moved) return 0;
    HostError("the %s %d cannot move %s: it is at the %s already", what.c_str(), index + 1, direction.c_str(),
              direction == "up" ? "top" : "bottom");
    return 1;
}

// ---- module settings ----

struct SettingName {
    // The word typed after "set"; SetSetting compares against the same spelling.
    const char* name;
    const char* meaning;
};
// PrintModuleSettings pairs these rows with its values by position, so both must keep the same
// order and length. A new name also needs its branch in SetSetting and its place in the usage
// message of RunSettingsCommand.
const SettingName kSettings[] = {
    {"path", "folder of external production files"},
    {"weeks-after", "calendar weeks after the current one in the order tree (1-52)"},
    {"weeks-before", "calendar weeks before the current one in the order tree (1-52)"},
    {"key", "key of the settings"},
    {"description", "description of the settings"},
    {"do-not-care", "module not activated yet (yes/no)"},
};

// Accepts the words in upper or lower case. On false the value is left as it was, so callers can
// tell a refusal from "no".
bool ParseYesNo(const std::string& text, bool& value)
{
    const Y_LStringW t(text);
    if (t.EqualsNoCase("yes") || t.EqualsNoCase("on") || t.EqualsNoCase("true") || t == "1") value = true;
    else if (t.EqualsNoCase("no") || t.EqualsNoCase("off") || t.EqualsNoCase("false") || t == "0") value = false;
    else return false;
    return true;
}

// Sets one setting in the model's working copy; 0, or the exit code of a refusal (told).
int SetSetting(Y_Pac_Model_DorvEinstellungen& model, const std::string& name, const std::string& value)
{
    if (name == "weeks-after" || name == "weeks-before") {
        // The model supplies the rule for the weeks; without a validator the text is not checked
        // here.
        std::unique_ptr<Y_Validator> validator = model.CreateTreeAnzKwValidator();
        Y_LStringW why;
        if (validator && validator->Check(value, why) != Y_Validator::Valid) {
            HostError("%s cannot be '%s': %s", name.c_str(), value.c_str(), why.c_str());
            return 1;
        }
        long long weeks = 0;
        Y_LStringW(value).ToInt64(weeks);
        // The setter ending in AC takes the weeks after the current one, the one ending in BC
        // those before it.
        name == "weeks-after" ? model.SetTreeAnzKwAC(static_cast<int>(weeks)) : model.SetTreeAnzKwBC(static_cast<int>(weeks));
    } else if (name == "path") {
        model.SetExtFertigungPfad(value);
    } else if (name == "key") {
        // The allowed length comes from Y_DorvStammdaten, so the limit is not repeated here.
        std::unique_ptr<Y_Validator> validator = Y_Uc_Basis::CreateKeyValidator(Y_DorvStammdaten::GetKeyLength());
        Y_LStringW why;
        if (validator && validator->Check(value, why) != Y_Validator::Valid) {
            HostError("key cannot be '%s': %s", value.c_str(), why.c_str());
            return 1;
        }
        model.SetEinstellungKey(value);
    } else if (name == "description") {
        model.SetBezeichnung(value);
    } else {
        // Reached for any name not matched above. RunSettingsCommand lets only names from
        // kSettings through, which leaves do-not-care; a new name without a branch of its own
        // would land here and switch that setting.
        bool on = false;
        if (!ParseYesNo(value, on)) {
            HostError("do-not-care takes yes or no, not '%s'", value.c_str());
            return 1;
        }
        model.SetModulDoNotCare(on);
    }
    return 0;
}

int ChangeSetting(Y_Uc_DorvEinstellungen& uc, const std::string& name, const std::string& value)
{
    Y_Pac_Model_DorvEinstellungen* model = uc.GetModel();
    // Starts as failure, so a refused lock and unreadable settings both end with 1 without setting
    // it again.
    int rc = 1;
    UnderLock(
        "module settings", [&] { return uc.LockDorvEinstellungen(); }, [&] { return uc.UnlockDorvEinstellungen(); },
        [&] {
            // Under the lock the stored row is what counts, not what this process read before.
            uc.AktualisiereDorvEinstellungen();
            if (!model->GetDorvEinstellungen()) {
                HostError("the module settings cannot be read");
                return false;
            }
            // A refused value leaves before the save, so the stored settings stay as they were.
            if ((rc = SetSetting(*model, name, value)) != 0) return false;
            // Filled by the save; it decides whether the user is told that the tree changes at the
            // next start.
            bool restart = false;
            if (!model->SpeichereDorvEinstellungen(restart)) {
                HostError("the module settings were not stored");
                rc = 1;
                return false;
            }
            std::printf("%s = %s\n", name.c_str(), value.c_str());
            if (restart) std::printf("the order tree shows the new weeks from the next start\n");
            rc = 0;
            return true;
        });
    return rc;
}

// ---- split rule sets ----

// The rule set of the given kind (production unless "works").
Y_Uc_BelegAufteilEinstellungen* RuleSetUseCase(bool works)
{
    // Both use cases are handed out through their common base, so the rule commands work the same
    // for either kind. The result can be null, which RunRulesCommand checks.
    if (works) return HostUseCase<Y_Uc_BaAufteilEinstellungen>();
    return HostUseCase<Y_Uc_FAufteilEinstellungen>();
}

void PrintRuleSet(const Y_BelegAufteilungsVorschrift& set, const Y_LStringW& rangeKey, std::FILE* out)
{
    // rangeKey is used only when the set has a range of its own; RangeKey returns an empty text
    // otherwise.
    std::fprintf(out, "number range: %s; counter reset per run: %s\n",
                 set.HasNummernKreis() ? rangeKey.c_str() : "(the order kind's own)", set.GetZaehlerReset() ? "yes" : "no");
    HostTable table({{HostHeading("HOST_NR"), true}, {HostHeading("KURZBEZEICHNUNG")}, {HostHeading("BEZEICHNUNG")},
                     {HostHeading("KENNUNG")}, {HostHeading("HOST_FILTER")}, {HostHeading("HOST_GRUPPIERUNG")},
                     {HostHeading("HOST_SORTIERUNG")}});
    int n = 0;
    // The numbers run from 1 in stored order and are the ones show, remove and move take through
    // ListIndex.
    for (const Y_AufteilungsRegel& r : set)
        table.AddRow({Y_LStringW::FromInt(++n), r.GetKey(), r.GetBezeichnung(), r.GetKennung(),
                      FilterText(r.GetFilterQueryObject()), SortText(r.GetGruppierungSortObject()),
                      SortText(r.GetSortObject())});
    table.Print(out);
}

Y_LStringW RangeKey(const Y_BelegAufteilungsVorschrift& set)
{
    if (!set.HasNummernKreis()) return {};
    INummernkreis* range = YGetNummernkreisServer()->GetNummernkreis(set.GetNummernkreisID());
    // When the server does not find the range, the key kept in the rule set itself is shown.
    return range ? range->GetKey() : set.GetKeyNummernKreis();
}

// Takes the index from 0 and shows it from 1, matching the listing.
void PrintRule(const Y_AufteilungsRegel& r, int index)
{
    std::printf("rule %d: %s\n", index + 1, r.GetKey().c_str());
    std::printf("  description:    %s\n", r.GetBezeichnung().c_str());
    std::printf("  identification: %s\n", r.GetKennung().c_str());
    std::printf("  filter:         %s\n", FilterText(r.GetFilterQueryObject()).c_str());
    std::printf("  grouping:       %s\n", SortText(r.GetGruppierungSortObject()).c_str());
    std::printf("  sort:           %s\n", SortText(r.GetSortObject()).c_str());
}

// Changes the working copy of the model; 0 when it is to be saved, else the exit code (told).
using RuleChange = std::function<int(Y_Pac_Model_BelegAufteilEinstellungen&)>;

// The frame for add, remove, move and range: change edits the model, and this function locks,
// reloads, saves and prints. The model pointer is taken before the reload and used after it.
int ChangeRules(Y_Uc_BelegAufteilEinstellungen& uc, const RuleChange& change)
{
    Y_Pac_Model_BelegAufteilEinstellungen* model = uc.GetBaseModel();
    int rc = 1;
    UnderLock(
        "split rules", [&] { return uc.LockBelegAufteilEinstellungen(); },
        [&] { return uc.UnlockBelegAufteilEinstellungen(); },
        [&] {
            // Under the lock the stored rules are what counts.
            uc.AktualisiereBelegAufteilEinstellungen();
            // Start is called again after the refresh, so change sees the rules as stored now and
            // not those RunRulesCommand loaded before the lock.
            if (!uc.Start()) {
                HostError("the split rules cannot be read");
                return false;
            }
            // A nonzero code skips the save. That is why a change may fail halfway and leave a
            // partly edited working copy behind.
            if ((rc = change(*model)) != 0) return false;
            if (!model->SaveBelegAufteilEinstellungen()) {
                HostError("the split rules were not stored");
                rc = 1;
                return false;
            }
            // Prints the set after a successful save, so the user sees the new numbering before
            // the next remove or move.
            PrintRuleSet(model->GetAufteilungsVorschrift(), RangeKey(model->GetAufteilungsVorschrift()), stdout);
            return true;
        });
    return rc;
}

// Builds the rule as a local object and inserts it last, so a filter that cannot be read leaves
// the model's list untouched. Returns 2 for bad input and 1 when the model refuses the rule.
int AddRule(const HostArgs& args, const std::string& key, Y_Pac_Model_BelegAufteilEinstellungen& model)
{
    Y_AufteilungsRegel regel;
    regel.SetKey(key);
    // Without a description the key serves as one.
    regel.SetBezeichnung(args.Value("--description") ? *args.Value("--description") : key);
    if (const std::string* k = args.Value("--kennung")) regel.SetKennung(*k);
    std::string problem;
    if (const std::string* f = args.Value("--filter"); f && !ParseFilter(*f, regel.GetFilterQueryObjectForChange(), problem)) {
        HostError("%s", problem.c_str());
        return 2;
    }
    if (const std::string* g = args.Value("--group")) ParseSort(*g, regel.GetGruppierungSortObjectForChange());
    if (const std::string* s = args.Value("--sort")) ParseSort(*s, regel.GetSortObjectForChange());
    if (!model.InsertAufteilungsRegel(regel)) {
        HostError("the rule %s was not added", key.c_str());
        return 1;
    }
    return 0;
}

int SetRange(const std::string& key, const HostArgs& args, Y_Pac_Model_BelegAufteilEinstellungen& model)
{
    // Applied before the range is looked up. If the range is then refused, the nonzero code keeps
    // ChangeRules from saving this as well.
    if (const std::string* reset = args.Value("--reset")) {
        bool on = false;
        if (!ParseYesNo(*reset, on)) {
            HostError("--reset takes on or off, not '%s'", reset->c_str());
            return 2;
        }
        model.SetZaehlerReset(on);
    }
    if (key == "none") {
        // Id 0 takes the range away; the listing then shows the order kind's own.
        model.SetNummernkreisID(Y_ID(0));
        return 0;
    }
    Y_ListItemList ranges;
    if (!model.GetNummernkreisListe(ranges)) {
        HostError("the number ranges cannot be read");
        return 1;
    }
    const Y_ListItem* found = ranges.FindByKey(key);
    // The model's list decides which ranges suit this split. An entry without a valid id cannot be
    // assigned, so it is treated as not found.
    if (!found || !found->GetData().IsValid()) {
        HostError("there is no number range %s for this split (dorv ranges lists them)", key.c_str());
        return 1;
    }
    model.SetNummernkreisID(found->GetData());
    return 0;
}

// ---- planning columns ----

void PrintColumns(const Y_DorvFPlanungListe& list, std::FILE* out)
{
    HostTable table({{HostHeading("HOST_NR"), true}, {HostHeading("DORV_SPALTENNAME")}, {HostHeading("BEZEICHNUNG")},
                     {HostHeading("DORV_SPALTENWERT")}, {HostHeading("HOST_MAXMENGE"), true}, {HostHeading("HOST_FILTER")},
                     {HostHeading("HOST_MAXHI"), true}, {HostHeading("HOST_MAXTE"), true}, {HostHeading("HOST_TEILMENGE"), true},
                     {HostHeading("HOST_EINTRAEGE")}});
    for (int i = 0; i < list.Anzahl(); ++i) {
        // The index from 0 becomes the number from 1 that remove and move expect.
        const Y_DorvFPlanung* c = list.GetElementByIdx(i);
        table.AddRow({Y_LStringW::FromInt(i + 1), c->GetKey(), c->GetBezeichnung(), c->GetPlanungsEinheit(),
                      Y_LStringW::FromInt(c->GetMaxFAMenge()), FilterText(c->GetFilter()),
                      Y_LStringW::FromInt(c->GetMaxHIMenge()), Y_LStringW::FromInt(c->GetMaxTEMenge()),
                      Y_LStringW::FromInt(c->GetTeilMenge()), c->GetAufzaehlungFilter()});
    }
    table.Print(out);
}

// Fills the model's current column in place and puts it into the list with the last call. Each
// refusal on the way returns before InsertDorvFPlanung, and its nonzero code keeps the caller from
// saving. Input refused here gives 2, a refusal by the model 1.
int AddColumn(const HostArgs& args, const std::string& key, Y_Pac_Model_FPlanungEinstellungen& model)
{
    if (!model.CreateDorvFPlanung()) return 1;
    Y_DorvFPlanung* column = model.GetCurDorvFPlanung();
    column->SetKey(key);
    column->SetBezeichnung(args.Value("--description") ? *args.Value("--description") : key);
    if (const std::string* unit = args.Value("--unit")) {
        Y_String_Array units;
        // The column itself names the units it accepts; the option has to match one of them
        // exactly, upper and lower case included as far as the string comparison tells them apart.
        column->GetPlanungsEinheitenListe(units);
        bool known = false;
        for (int i = 0; i < units.GetSize(); ++i) known = known || units.GetAt(i) == Y_LStringW(*unit);
        if (!known) {
            Y_LStringW all;
            // Lists the accepted units in the message, separated by commas.
            for (int i = 0; i < units.GetSize(); ++i) all += (i ? ", " : "") + units.GetAt(i);
            HostError("there is no planning unit '%s' (units: %s)", unit->c_str(), all.c_str());
            return 2;
        }
        column->SetPlanungsEinheit(*unit);
    }
    // The limits of the planning grid's overload marks; 0 switches a mark off.
    const struct {
        // Each option is tied to its setter, so one loop can check all four by the same rule. A
        // further limit needs one more row here and an entry in the options of RunColumnsCommand.
        const char* option;
        void (Y_DorvFPlanung::*set)(const int&);
    } limits[] = {{"--max", &Y_DorvFPlanung::SetMaxFAMenge},
                  {"--max-hi", &Y_DorvFPlanung::SetMaxHIMenge},
                  {"--max-te", &Y_DorvFPlanung::SetMaxTEMenge},
                  {"--part", &Y_DorvFPlanung::SetTeilMenge}};
    for (const auto& limit : limits) {
        const std::string* max = args.Value(limit.option);
        // An option that is not given leaves the column's own value in place.
        if (!max) continue;
        long long n = 0;
        // The upper bound also keeps the cast to int below from losing anything.
        if (!Y_LStringW(*max).ToInt64(n) || n < 0 || n > 1000000) {
            HostError("%s takes a whole number of 0 or more, not '%s'", limit.option, max->c_str());
            return 2;
        }
        (column->*limit.set)(static_cast<int>(n));
    }
    if (const std::string* entries = args.Value("--entries")) column->SetAufzaehlungFilter(*entries);
    if (const std::string* colours = args.Value("--colours")) {
        // FA,TE,HI as RRGGBB each.
        const std::vector<Y_LStringW> parts = Split(*colours, ',');
        // The order must follow the option's text, FA, TE, HI; note that it differs from the
        // limits above, where HI comes before TE.
        void (Y_DorvFPlanung::*const set[])(const Y_RGBA_Value&) = {
            &Y_DorvFPlanung::SetRGB_FarbeFAMenge, &Y_DorvFPlanung::SetRGB_FarbeTEMenge, &Y_DorvFPlanung::SetRGB_FarbeHIMenge};
        // Anything but three pieces fails at once, and the loop stops at the first bad colour.
        // Colours set before it remain on a column that is then not inserted.
        bool ok = parts.size() == 3;
        for (std::size_t i = 0; ok && i < 3; ++i) {
            const std::string c = parts[i].str();
            // Checked before std::stoul, which would accept a shorter number or a prefix and
            // throws when it finds no digit.
            ok = c.size() == 6 && c.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            // "ff8000" becomes 0xffff8000: the six digits fill the lower three bytes and the top
            // byte is set to ff.
            if (ok) (column->*set[i])(Y_RGBA_Value::FromUInt32(0xff000000u | static_cast<std::uint32_t>(std::stoul(c, nullptr, 16))));
        }
        if (!ok) {
            HostError("--colours takes three colours RRGGBB for FA, TE and HI, not '%s'", colours->c_str());
            return 2;
        }
    }
    std::string problem;
    if (const std::string* f = args.Value("--filter"); f && !ParseFilter(*f, column->GetFilterForChange(), problem)) {
        HostError("%s", problem.c_str());
        return 2;
    }
    return model.InsertDorvFPlanung() ? 0 : 1;
}

}  // namespace

void PrintModuleSettings(HostWorkspace&, std::FILE* out)
{
    // The use case is fetched through HostUseCase, so the workspace parameter is not read, though
    // callers need one that is started.
    Y_Uc_DorvEinstellungen* uc = HostUseCase<Y_Uc_DorvEinstellungen>();
    const Y_DorvEinstellungen* s = uc ? uc->GibDorvEinstellungen(nullptr) : nullptr;
    if (!s) {
        HostError("the module settings cannot be read");
        return;
    }
    // In the order of kSettings: path, weeks after, weeks before, key, description, do-not-care.
    // The loop below joins the two by index, so a value out of place would appear under the wrong
    // name.
    const Y_LStringW values[] = {s->GetExtFertigungPfad(), Y_LStringW::FromInt(s->GetTreeAnzKwAC()),
                                 Y_LStringW::FromInt(s->GetTreeAnzKwBC()), s->GetItemKey(), s->GetLangBezeichnung(),
                                 s->IstModulDoNotCare() ? "yes" : "no"};
    HostTable table({{HostHeading("HOST_EINSTELLUNG")}, {HostHeading("HOST_WERT")}, {HostHeading("HOST_BEDEUTUNG")}});
    for (std::size_t i = 0; i < std::size(kSettings); ++i) table.AddRow({kSettings[i].name, values[i], kSettings[i].meaning});
    table.Print(out);
}

int RunSettingsCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {}, args, 0, 3); rc >= 0) return rc;
    const std::vector<std::string>& ops = args.Operands();
    // Past this check the operands are either empty or exactly "set", a name and a value, so
    // ops[1] and ops[2] can be read.
    if (!ops.empty() && (ops[0] != "set" || ops.size() != 3))
        return HostUsageError(ctx, ops[0] == "set" ? "set needs NAME and VALUE" : "unknown argument '" + ops[0] + "'");
    if (!ops.empty()) {
        // The name has to be checked before SetSetting, which does not recognise an unknown one.
        bool known = false;
        for (const SettingName& s : kSettings) known = known || ops[1] == s.name;
        if (!known)
            return HostUsageError(ctx, "there is no setting '" + ops[1] +
                                           "' (path, weeks-after, weeks-before, key, description, do-not-care)");
    }
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    Y_Uc_DorvEinstellungen* uc = HostUseCase<Y_Uc_DorvEinstellungen>();
    if (!uc) {
        HostError("the module settings are not available");
        return 1;
    }
    if (ops.empty()) {
        PrintModuleSettings(host, stdout);
        return 0;
    }
    return ChangeSetting(*uc, ops[1], ops[2]);
}

int RunRulesCommand(const HostContext& ctx)
{
    HostArgs args;
    const std::vector<HostOption> options = {{"--description", "TEXT"}, {"--kennung", "TEXT"}, {"--filter", "CONDITIONS"},
                                             {"--group", "FIELDS"},     {"--sort", "FIELDS"},   {"--reset", "on|off"}};
    if (const int rc = ParseCommandArgs(ctx, options, args, 0, 4); rc >= 0) return rc;
    // A copy, because the optional kind word is removed below.
    std::vector<std::string> ops = args.Operands();
    bool works = false;
    // "works move 2 up" sets works and leaves "move 2 up", so the verb is ops[0] with or without
    // the kind. Without the word the production rules are meant.
    if (!ops.empty() && (ops[0] == "production" || ops[0] == "works")) {
        works = ops[0] == "works";
        ops.erase(ops.begin());
    }
    const std::string verb = ops.empty() ? "" : ops[0];
    // The count includes the verb: 3 for "move N up", 2 for the other verbs.
    const std::size_t wanted = verb.empty() ? 0 : verb == "move" ? 3 : 2;
    if (!verb.empty() && verb != "show" && verb != "add" && verb != "remove" && verb != "move" && verb != "range")
        return HostUsageError(ctx, "unknown argument '" + verb + "'");
    if (ops.size() != (verb.empty() ? 0 : wanted)) return HostUsageError(ctx, verb + " needs " + (verb == "move" ? "N up|down" : verb == "add" ? "KEY" : verb == "range" ? "KEY|none" : "N"));
    if (verb == "move" && ops[2] != "up" && ops[2] != "down") return HostUsageError(ctx, "move goes up or down, not '" + ops[2] + "'");

    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    Y_Uc_BelegAufteilEinstellungen* uc = RuleSetUseCase(works);
    // Start loads the rules for the listing and show; a change loads them again under the lock.
    if (!uc || !uc->GetBaseModel() || !uc->Start()) {
        HostError("the split rules cannot be read");
        return 1;
    }
    Y_Pac_Model_BelegAufteilEinstellungen& model = *uc->GetBaseModel();
    const Y_BelegAufteilungsVorschrift& set = model.GetAufteilungsVorschrift();
    if (verb.empty()) {
        std::printf("split rules of %s\n", works ? "works orders" : "production orders");
        PrintRuleSet(set, RangeKey(set), stdout);
        return 0;
    }
    if (verb == "show") {
        int index = 0;
        // Reads the rules without a lock, as nothing is changed.
        if (!ListIndex(ops[1], set.GetCountRegeln(), "rule", index)) return 1;
        PrintRule(*set.GetRegelAt(index), index);
        return 0;
    }
    return ChangeRules(*uc, [&](Y_Pac_Model_BelegAufteilEinstellungen& m) {
        if (verb == "add") return AddRule(args, ops[1], m);
        if (verb == "range") return SetRange(ops[1], args, m);
        int index = 0;
        // Counted against the reloaded rules in m. Another workstation may have changed the list
        // since it was printed, and the number applies to the list as it is now.
        if (!ListIndex(ops[1], m.GetCountAufteilungsRegeln(), "rule", index)) return 1;
        // The model deletes by id, so the position is turned into the rule's id first.
        if (verb == "remove") return m.DeleteAufteilungsRegel(m.GetAufteilungsVorschrift().GetRegelAt(index)->GetYid()) ? 0 : 1;
        return Moved(ops[2] == "up" ? m.MoveUpAufteilungsRegel(index) : m.MoveDownAufteilungsRegel(index), "rule", index, ops[2]);
    });
}

int RunColumnsCommand(const HostContext& ctx)
{
    HostArgs args;
    // AddColumn reads these options; remove and move work from their operands alone.
    const std::vector<HostOption> options = {{"--description", "TEXT"}, {"--unit", "UNIT"},       {"--max", "N"},
                                             {"--max-hi", "N"},         {"--max-te", "N"},         {"--part", "N"},
                                             {"--entries", "TERMS"},    {"--colours", "FA,TE,HI"}, {"--filter", "CONDITIONS"}};
    if (const int rc = ParseCommandArgs(ctx, options, args, 0, 3); rc >= 0) return rc;
    const std::vector<std::string>& ops = args.Operands();
    const std::string verb = ops.empty() ? "" : ops[0];
    if (!verb.empty() && verb != "add" && verb != "remove" && verb != "move")
        return HostUsageError(ctx, "unknown argument '" + verb + "'");
    // Guards the reads of ops[1] and ops[2] below: two operands for add and remove, three for
    // move.
    if (ops.size() != (verb.empty() ? 0u : verb == "move" ? 3u : 2u))
        return HostUsageError(ctx, verb + " needs " + (verb == "move" ? "N up|down" : verb == "add" ? "KEY" : "N"));
    if (verb == "move" && ops[2] != "up" && ops[2] != "down") return HostUsageError(ctx, "move goes up or down, not '" + ops[2] + "'");

    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    Y_Uc_FPlanungEinstellungen* uc = HostUseCase<Y_Uc_FPlanungEinstellungen>();
    Y_Pac_Model_FPlanungEinstellungen* model = uc ? uc->GetModel() : nullptr;
    Y_ListItemList rows;
    // This first read serves the listing and shows early that the columns can be read; a change
    // reads them again.
    if (!model || !model->GetDorvFPlanungListe(rows)) {
        HostError("the planning columns cannot be read");
        return 1;
    }
    if (verb.empty()) {
        PrintColumns(*model->GetWorkingList(), stdout);
        return 0;
    }
    // Stays 1 when the lock is refused or the second read fails, as neither sets it.
    int rc = 1;
    UnderLock(
        "planning columns", [&] { return uc->LockFPlanungEinstellungen(); }, [&] { return uc->UnlockFPlanungEinstellungen(); },
        [&] {
            // Under the lock the stored columns are what counts.
            uc->AktualisiereFPlanungEinstellungen();
            // The model's list is reset after the refresh and read anew, so that rows and the
            // model's positions both reflect the stored columns.
            model->ResetDorvFPlanungListe();
            if (!model->GetDorvFPlanungListe(rows)) return false;
            int index = 0;
            if (verb == "add") {
                rc = AddColumn(args, ops[1], *model);
            } else if (!ListIndex(ops[1], rows.GetCount(), "column", index)) {
                rc = 1;
            } else if (verb == "remove") {
                // DeleteDorvFPlanung takes no argument and works on the current column, so the one
                // to remove has to be selected first; if that fails, nothing is deleted.
                rc = model->SetCurDorvFPlanung(rows.GetAt(index)->GetData()) && model->DeleteDorvFPlanung() ? 0 : 1;
            } else {
                rc = Moved(ops[2] == "up" ? model->MoveUpDorvFPlanung(index) : model->MoveDownDorvFPlanung(index), "column",
                           index, ops[2]);
            }
            // A single gate for all three verbs: the working copy is saved only when the edit
            // returned 0.
            if (rc != 0) return false;
            if (!model->SaveFPlanungEinstellungen()) {
                HostError("the planning columns were not stored");
                rc = 1;
                return false;
            }
            // Shows the columns with their new numbers, which the next remove or move has to use.
            PrintColumns(*model->GetWorkingList(), stdout);
            return true;
        });
    return rc;
}
