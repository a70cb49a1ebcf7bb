/*
 * Shows and changes one production order from the command line. RunOrderCommand opens the
 * workspace and passes the operands to Run, which finds the order by its number and chooses the
 * operation by the next word. Showing, setting fields, positions, contacts and constructions first
 * load the order into the edit model; closing, reactivating, deleting and the print status go
 * through the use case with the order or its number. Changes to fields and positions stay in the
 * model until Save stores them under the order's lock. DemoEditOrder takes the same path without
 * operands.
 */
#include "OrderCommand.h"

#include <cstdio>
#include <functional>
#include <map>

#include "CreateCommand.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "HostMessages.h"
#include "HostQueries.h"
#include "HostTable.h"
#include "HostText.h"
#include "Workspace.h"
#include "YUI32U.h"

namespace {

using Model = Y_Pac_Model_DorvFAuftragBearbeiten;

// Reads a null as empty, so callers can test for emptiness alone.
Y_LStringW Text(const X_String& v) { return v.IsNull() ? Y_LStringW() : v.Get(); }

void PrintAnschrift(const char* title, const Y_Anschrift& a, const Y_LStringW& land)
{
    std::printf("%s:\n", HostHeading(title).c_str());
    // One line per part, in the order of a letter's address; null and empty parts leave no gap.
    // Get() is reached only for a part with text, so never for a null.
    for (const X_String* part : {&a.GetAnrede(), &a.GetVorname(), &a.GetName(), &a.GetZusatz(), &a.GetZusatz2(),
                                 &a.GetStrasse(), &a.GetPostfach()}) {
        if (!Text(*part).IsEmpty()) std::printf("  %s\n", part->Get().c_str());
    }
    Y_LStringW ort = Text(a.GetPlzStrasse()) + " " + Text(a.GetOrt());
    // Trim works on ort itself. With no postal code the leading blank goes, and with neither code
    // nor town nothing is left and the line is dropped.
    if (!ort.Trim().IsEmpty()) std::printf("  %s\n", ort.c_str());
    if (!land.IsEmpty()) std::printf("  %s\n", land.c_str());
}

// Expects a model that BearbeiteFAuftrag has already loaded with the order.
void PrintOrder(const Model& model)
{
    const Y_DorvFertigungsAuftrag& a = *model.GetFAuftrag();
    std::printf("%s  %s\n", a.GetFAuftragNr().c_str(), a.GetBezeichnung().c_str());
    HostTable head({{HostHeading("HOST_FELD")}, {HostHeading("HOST_WERT")}});
    // Date and user of the print follow the status only where they are set, each with its own
    // leading blank, so a status alone has no trailing blank.
    const Y_LStringW druck = a.GetDruckStatus().GetT() +
                             (a.GetDruckStatusDatum().IsValid() ? " " + DateText(X_Date(a.GetDruckStatusDatum())) : "") +
                             (a.GetDruckStatusUser().IsEmpty() ? "" : " " + a.GetDruckStatusUser());
    head.AddRow({HostHeading("HOST_FAUFTRAGART"), a.GetFAuftragArt().GetT()});
    head.AddRow({HostHeading("DORV_FAUFTRAGSTATUS"), a.GetFAuftragStatus().GetT()});
    head.AddRow({HostHeading("DORV_DRUCKSTATUS"), druck});
    const struct {
        const char* key;
        Y_Date date;
        Y_LStringW text;
    } dates[] = {
        {"DORV_FERTIGUNGSBEGINN", a.GetFertigungsBeginn(), a.GetFertigungsText()},
        {"HOST_LIEFERDATUM", a.GetLieferDatum(), a.GetLieferText()},
        {"HOST_GLASLIEFERDATUM", a.GetGlasLieferDatum(), a.GetGlasLieferText()},
        {"HOST_ROLLADENLIEFERDATUM", a.GetRolladenLieferDatum(), a.GetRolladenLieferText()},
        {"HOST_MONTAGEBEGINN", a.GetMontageBeginn(), a.GetMontageText()},
    };
    for (const auto& d : dates) {
        // DateText gives "-" for a missing date, so a text without a date still shows, as in "-
        // by phone".
        Y_LStringW v = DateText(X_Date(d.date));
        if (!d.text.IsEmpty()) v = v + "  " + d.text;
        head.AddRow({HostHeading(d.key), v});
    }
    head.Print(stdout);
    PrintAnschrift("HOST_ANSCHRIFT", a.GetBelegAnschrift(), model.GetBelegLand());
    PrintAnschrift("HOST_LIEFERANSCHRIFT", a.GetLieferAnschrift(), model.GetLieferLand());
    HostTable kontakte({{HostHeading("HOST_KONTAKT")}, {HostHeading("ITKONTAKT_ART")}, {HostHeading("ITKONTAKT_WERT")},
                        {HostHeading("ITKONTAKT_BEZ")}});
    // Contacts of the document address come first, then those of the delivery address, all in one
    // table; the key in the first column tells them apart and is what "contact" takes.
    for (bool liefer : {false, true}) {
        Y_ListItemList rows;
        if (liefer) model.GetLieferITKontaktListe(rows);
        else model.GetBelegITKontaktListe(rows);
        for (int i = 0; i < rows.GetSize(); ++i) {
            const Y_ListItem* r = rows.GetAt(i);
            // Text 1 is the number or address itself. A row without it has nothing to show and is
            // left out.
            if (!r->GetText(1).IsEmpty()) kontakte.AddRow({r->GetKey(), r->GetText(0), r->GetText(1), r->GetText(2)});
        }
    }
    kontakte.Print(stdout);
    HostTable positionen({{HostHeading("HOST_ZEILE"), true}, {HostHeading("HOST_ID"), true}, {HostHeading("BELEG")},
                          {HostHeading("POSITION")}, {HostHeading("HOST_ARTIKEL")}, {HostHeading("DORV_STUECK"), true},
                          {HostHeading("HOST_RANG"), true}, {HostHeading("HOST_STATUS")}});
    for (int i = 0; i < model.GetCountPositionsListe(); ++i) {
        const Y_DorvFertigungsPosition* p = model.GetPosition(i);
        // Rows count from 1 here, and "construction" takes this same number. Missing piece counts
        // and ranks stay empty, so that they are not read as 0.
        positionen.AddRow({Y_LStringW::FromInt(i + 1), p->GetYid().Get().ToString(), Text(p->GetBelegNr()),
                           Text(p->GetPosNr()), Text(p->GetArtikelNr()),
                           p->GetStueck().IsNull() ? Y_LStringW() : Y_LStringW::FromInt(p->GetStueck().Get()),
                           p->GetFAuftragRang().IsNull() ? Y_LStringW() : Y_LStringW::FromInt(p->GetFAuftragRang().Get()),
                           p->GetFPosStatus().GetT()});
    }
    positionen.Print(stdout);
}

// A date of the command line: YYYY-MM-DD, or "-" (or nothing) for none where the date may be empty.
bool ReadDate(const std::string& value, Y_Date& date, bool& none)
{
    // When none comes back true, date has not been written; callers must look at none before they
    // use date.
    none = value.empty() || value == "-";
    return none || Y_Date::Parse(Y_LStringW(value), date);
}

// The fields "order NR set" takes: the header, the dates, both addresses and their contacts.
using Setter = std::function<bool(Model&, const std::string&)>;
// Maps each field name to a function that puts a value into the model and returns false for a
// value it cannot take. Nothing is stored here; the caller saves. The map keeps its names sorted,
// which also orders the list in the usage error.
std::map<std::string, Setter> Fields()
{
    std::map<std::string, Setter> f;
    auto text = [&f](const char* name, void (Model::*set)(const Y_LStringW&)) {
        // The stored function copies the member pointer and must not refer to f or to this helper,
        // as both are gone when it is called.
        f[name] = [set](Model& m, const std::string& v) { (m.*set)(Y_LStringW(v)); return true; };
    };
    // A null clear marks a date that has to be there: "-" or an empty value is then refused
    // instead of clearing it.
    auto date = [&f](const char* name, void (Model::*set)(const Y_Date&), void (Model::*clear)()) {
        f[name] = [set, clear](Model& m, const std::string& v) {
            Y_Date d;
            bool none = false;
            if (!ReadDate(v, d, none) || (none && !clear)) return false;
            if (none) (m.*clear)();
            else (m.*set)(d);
            return true;
        };
    };
    text("bezeichnung", &Model::SetBezeichnung);
    // The start of production is the one date that cannot be emptied.
    date("fertigungsbeginn", &Model::SetFertigungsBeginn, nullptr);
    text("fertigungstext", &Model::SetFertigungsText);
    date("lieferdatum", &Model::SetLieferDatum, &Model::SetLieferDatumNull);
    text("liefertext", &Model::SetLieferText);
    date("glaslieferdatum", &Model::SetGlasLieferDatum, &Model::SetGlasLieferDatumNull);
    text("glasliefertext", &Model::SetGlasLieferText);
    date("rolladenlieferdatum", &Model::SetRolladenLieferDatum, &Model::SetRolladenLieferDatumNull);
    text("rolladenliefertext", &Model::SetRolladenLieferText);
    date("montagebeginn", &Model::SetMontageBeginn, &Model::SetMontageBeginnNull);
    text("montagetext", &Model::SetMontageText);
    // Every address field exists twice, for example "beleg.ort" for the document address and
    // "liefer.ort" for the delivery address.
    for (bool liefer : {false, true}) {
        const std::string prefix = liefer ? "liefer." : "beleg.";
        const struct {
            const char* name;
            void (Y_AnschriftBase::*set)(const X_String&);
        } parts[] = {{"anrede", &Y_AnschriftBase::SetAnrede},       {"vorname", &Y_AnschriftBase::SetVorname},
                     {"name", &Y_AnschriftBase::SetName},           {"zusatz", &Y_AnschriftBase::SetZusatz},
                     {"zusatz2", &Y_AnschriftBase::SetZusatz2},     {"strasse", &Y_AnschriftBase::SetStrasse},
                     {"plz", &Y_AnschriftBase::SetPlzStrasse},      {"postfach", &Y_AnschriftBase::SetPostfach},
                     {"plzpostfach", &Y_AnschriftBase::SetPlzPostfach}, {"ort", &Y_AnschriftBase::SetOrt}};
        for (const auto& p : parts) {
            // Copied out of the table, because parts ends with this loop pass while the setter
            // lives on in the map.
            auto set = p.set;
            f[prefix + p.name] = [liefer, set](Model& m, const std::string& v) {
                Y_Anschrift* a = m.GetAnschriftForChange(liefer);
                // Without an address to change, the value is refused and nothing is saved.
                if (!a) return false;
                (a->*set)(X_String(Y_LStringW(v)));
                return true;
            };
        }
        f[prefix + "land"] = [liefer](Model& m, const std::string& v) {
            // Starts as the "no entry" id, so "-" or an empty value takes the country away.
            // Otherwise the value must be an ISO code that the country server knows.
            Y_ID id = Y_YidFactory::GetYidKeinenEintrag();
            if (!v.empty() && v != "-") {
                const ILand* land = YGetLandServer()->GetLandByIsoCode(Y_LStringW(v));
                if (!land) return false;
                id = land->GetId();
            }
            if (liefer) m.SetIdLieferLand(id);
            else m.SetIdBelegLand(id);
            return true;
        };
        // A contact's value or its text; the other half stays.
        for (const char* row : {"Telefon1", "Telefon2", "EMail"}) {
            // The key names the contact row, the field name is what the user types:
            // "BelegTelefon1" is set through "beleg.telefon1" for the number and
            // "beleg.telefon1text" for its text.
            const std::string key = std::string(liefer ? "Liefer" : "Beleg") + row;
            for (bool isText : {false, true}) {
                const std::string name = prefix + Y_LStringW(row).ToLower().str() + (isText ? "text" : "");
                f[name] = [liefer, key, isText](Model& m, const std::string& v) {
                    // Read when the setter runs, not when the map is built, so the half that stays
                    // is the model's current one.
                    Y_ListItemList rows;
                    if (liefer) m.GetLieferITKontaktListe(rows);
                    else m.GetBelegITKontaktListe(rows);
                    const Y_ListItem* r = rows.FindByKey(Y_LStringW(key));
                    if (!r) return false;
                    // SetITKontakt takes value and text together. Setting "beleg.email" therefore
                    // passes the row's present text 2 along, and "beleg.emailtext" its present
                    // text 1.
                    return m.SetITKontakt(Y_LStringW(key), isText ? r->GetText(1) : Y_LStringW(v),
                                          isText ? Y_LStringW(v) : r->GetText(2));
                };
            }
        }
    }
    return f;
}

std::string FieldNames()
{
    std::string names;
    for (const auto& [name, setter] : Fields()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

bool Save(Model& model) { return SaveOrderUnderLock(model, &Model::SpeichereFAuftrag); }

// Gives the index in the model's current list, or -1 for a position that is not in the order.
// Adding, removing or moving positions can make an index obtained earlier point to another row.
int RowOf(const Model& model, const Y_ID& id)
{
    for (int i = 0; i < model.GetCountPositionsListe(); ++i) {
        if (model.GetPosition(i)->GetYid().Get() == id) return i;
    }
    return -1;
}

// The positions list as the edit window's positions tab shows it, cell by cell.
void PrintPositionCells(const Model& model)
{
    using Cell = bool (Model::*)(int, Y_ViewContainer&) const;
    HostTable table({{HostHeading("HOST_ZEILE"), true}, {HostHeading("HOST_ID"), true}, {HostHeading("BELEG")},
                     {HostHeading("POSITION")}, {HostHeading("DORV_POSITIONLVNR")}, {HostHeading("HOST_ARTIKEL")},
                     {HostHeading("DORV_STUECK"), true}, {HostHeading("HOST_MENGE")}, {HostHeading("HOST_WARENGRUPPE")},
                     {HostHeading("HOST_TECHNIK")}, {HostHeading("HOST_LANGTEXT")}});
    for (int row = 0; row < model.GetCountPositionsListe(); ++row) {
        // Fills a new container with one cell of the current row and returns its text; for columns
        // that need nothing but the text.
        auto text = [&](Cell cell) {
            Y_ViewContainer v;
            (model.*cell)(row, v);
            return v.GetText();
        };
        // These three cells are kept whole, because more than their text is used: the second entry
        // of beleg carries the position's id and that of stueck the count as a number.
        Y_ViewContainer beleg, stueck, artikel;
        model.GetPosListe_FAuftragNr(row, beleg);
        model.GetPosListe_Anzahl(row, stueck);
        model.GetPosListe_ArtikelNr(row, artikel);
        // Null when the cell has no second entry; the column then stays empty.
        const Y_ViewContainer::Value* id = beleg.GetAt(1);
        const Y_ViewContainer::Value* n = stueck.GetAt(1);
        // A cell with a picture shows it in place of the article number: here it is named.
        const bool bild = artikel.GetCount() > 0 && artikel.GetAt(0)->number == 256;
        Y_LStringW langtext = text(&Model::GetPosListe_Beschreibung);
        // A line break would tear the table row apart, so "a" and "b" on two lines become "a | b".
        langtext.Replace("\n", " | ");
        table.AddRow({Y_LStringW::FromInt(row + 1), id ? id->id.ToString() : Y_LStringW(), beleg.GetText(),
                      text(&Model::GetPosListe_PositionNr), text(&Model::GetPosListe_PositionLvNr),
                      bild ? YGetResource()->GetText("HOST_BILD") : artikel.GetText(),
                      n ? Y_LStringW::FromInt(static_cast<int>(n->number)) : Y_LStringW(), text(&Model::GetPosListe_Menge),
                      text(&Model::GetPosListe_Warengruppe), text(&Model::GetPosListe_TechnikKey), langtext});
    }
    table.Print(stdout);
}

// What the workstation's contact service was asked to reach, a line each.
void PrintConnections(const char* indent)
{
    // Lists everything asked for since the service was last cleared, so callers clear it before
    // they connect.
    for (const Y_ItKontaktConnector::Connection& c : YGetItKontaktConnector()->GetConnections()) {
        const bool mail = c.verbindungsArt == Model::KindEMail;
        // The comment and its colon appear only if there is one: "call 12 (Empfang)" or "call 12
        // (Empfang): Rückruf".
        std::printf("%s%s %s (%s)%s%s\n", indent, mail ? "mail to" : "call", c.wert.c_str(), c.name.c_str(),
                    c.kommentar.IsEmpty() ? "" : ": ", c.kommentar.c_str());
    }
}

// Reaches the contact of a row ("BelegTelefon1" ... "LieferEMail") as the edit window's contact
// button does, and tells what the workstation's contact service was asked.
int Contact(const HostContext& ctx, Model& model, const std::vector<std::string>& ops)
{
    // Collected before the operands are checked, since both the usage error and the refusal below
    // name the rows.
    std::string keys;
    for (bool liefer : {false, true}) {
        Y_ListItemList rows;
        if (liefer) model.GetLieferITKontaktListe(rows);
        else model.GetBelegITKontaktListe(rows);
        for (int i = 0; i < rows.GetSize(); ++i) keys += (keys.empty() ? "" : ", ") + rows.GetAt(i)->GetKey().str();
    }
    if (ops.size() != 2) return HostUsageError(ctx, "contact takes the key of a contact row (" + keys + ")");
    Y_ItKontaktConnector* service = YGetItKontaktConnector();
    // Drops earlier requests, so that only the one made here is printed.
    service->Clear();
    if (!model.ConnectCurItKontakt(Y_LStringW(ops[1]))) {
        HostError("the contact '%s' cannot be reached (rows: %s; an empty one has nothing to reach)", ops[1].c_str(),
                  keys.c_str());
        return 1;
    }
    PrintConnections("");
    return 0;
}

int Positions(const HostContext& ctx, Model& model, const std::vector<std::string>& ops)
{
    // ops[0] is the word "positions" itself. Alone it only lists, and nothing is saved.
    if (ops.size() == 1) {
        PrintPositionCells(model);
        return 0;
    }
    if (ops.size() < 3) return HostUsageError(ctx, "positions needs add|remove ID,... or move ID up|down");
    const std::string& what = ops[1];
    if (what == "add" || what == "remove") {
        if (ops.size() != 3) return HostUsageError(ctx, "positions " + what + " takes one list of ids");
        Y_Yid_Array ids;
        if (!ParseIds(ops[2], ids)) return HostUsageError(ctx, "'" + ops[2] + "' is no list of position ids");
        if (what == "add") {
            if (!model.AddToFPositionsListe(ids)) {
                HostError("the positions were not added");
                return 1;
            }
        } else {
            // All ids are turned into rows before anything is removed: removing shifts the rows
            // behind, and one unknown id ends the command with the order unchanged.
            std::vector<int> rows;
            for (int i = 0; i < ids.GetSize(); ++i) {
                const int row = RowOf(model, ids.GetAt(i));
                if (row < 0) {
                    HostError("the position %s is not in the order", ids.GetAt(i).ToString().c_str());
                    return 1;
                }
                rows.push_back(row);
            }
            // Removing acts on the selection, so the rows have to be selected first.
            model.SetSelectedPosition(rows);
            model.RemoveFromFPositionsListe();
        }
    } else if (what == "move") {
        Y_ID id;
        // The count is tested first, as the later tests read ops[2] and ops[3].
        if (ops.size() != 4 || !Y_ID::FromString(Y_LStringW(ops[2]), id) || (ops[3] != "up" && ops[3] != "down"))
            return HostUsageError(ctx, "positions move takes an id and up or down");
        const int row = RowOf(model, id);
        if (row < 0) {
            HostError("the position %s is not in the order", ops[2].c_str());
            return 1;
        }
        model.SetSelectedPosition({row});
        if (ops[3] == "up") model.MoveUpInFPositionsListe();
        else model.MoveDownInFPositionsListe();
    } else {
        return HostUsageError(ctx, "positions needs add, remove or move");
    }
    // The one place where add, remove and move are stored; the returns above leave without saving.
    return Save(model) ? 0 : 1;
}

int Run(const HostContext& ctx, HostWorkspace& host, const std::vector<std::string>& ops)
{
    auto* edit = HostUseCase<Y_Uc_DorvFAuftragBearbeiten>();
    if (!edit) {
        HostError("the order editing is not available");
        return 1;
    }
    const Y_LStringW nummer(ops[0]);
    Y_DorvFertigungsAuftrag* order = edit->GetFertigungsAuftragByKey(nummer, false);
    if (!order) {
        HostError("there is no production order %s", ops[0].c_str());
        return 1;
    }
    // Holds the operation and what follows it, without the order number. The counts below include
    // the operation, so noMore(3) for "set" means the word, a field and a value.
    const std::vector<std::string> rest(ops.begin() + 1, ops.end());
    const std::string verb = rest.empty() ? "" : rest[0];
    auto noMore = [&](std::size_t n) { return rest.size() == n; };
    // Only these operations need the order in the edit model. An unknown word is not opened and
    // ends at the usage error at the bottom.
    if (verb.empty() || verb == "set" || verb == "positions" || verb == "construction" || verb == "contact") {
        if (!edit->BearbeiteFAuftrag(order)) {
            HostError("the order %s cannot be opened", ops[0].c_str());
            return 1;
        }
    }
    Model& model = *edit->GetModel();
    if (verb.empty()) {
        PrintOrder(model);
        return 0;
    }
    if (verb == "set") {
        if (!noMore(3)) return HostUsageError(ctx, "set takes a field and a value");
        // Kept in a variable because find and end must come from the same map, and each call of
        // Fields builds a new one.
        const auto fields = Fields();
        const auto field = fields.find(rest[1]);
        if (field == fields.end())
            return HostUsageError(ctx, "unknown field '" + rest[1] + "' (fields: " + FieldNames() + ")");
        // A refused value returns before Save, so the stored order stays as it was.
        if (!field->second(model, rest[2])) return HostUsageError(ctx, "'" + rest[2] + "' is no value for " + rest[1]);
        return Save(model) ? 0 : 1;
    }
    if (verb == "positions") return Positions(ctx, model, rest);
    if (verb == "contact") return Contact(ctx, model, rest);
    if (verb == "close" || verb == "reactivate") {
        if (!noMore(1)) return HostUsageError(ctx, verb + " takes nothing more");
        Y_Error error;
        const bool ok = verb == "close" ? edit->SchliesseFAuftragAb(order, error) : edit->ReaktiviereFAuftrag(order, error);
        // Reported whether or not the operation went through, so a remark on a successful one is
        // shown too; ok alone decides the exit code.
        if (!error.IsEmpty()) YGetActiveErrorHandler()->ReportError(error);
        if (!ok) {
            HostError("the order %s was not %s", ops[0].c_str(), verb == "close" ? "closed" : "reactivated");
            return 1;
        }
        std::printf("%s %s\n", ops[0].c_str(), order->GetFAuftragStatus().GetT().c_str());
        return 0;
    }
    if (verb == "delete") {
        if (!noMore(1)) return HostUsageError(ctx, "delete takes nothing more");
        Y_LStringW question;
        // Puts the order number into the question's text.
        EvaluateString(question, YGetResource()->GetText("HOST_FAUFTRAG_LOESCHEN_FRAGE"), {nummer});
        Y_MessageBox box(question, YGetResource()->GetText("DORV_FAUFTRAG_LOESCHEN"), Y_MessageBox::IconQuestion,
                         Y_MessageBox::ButtonsYesNo);
        // Any answer but yes keeps the order and ends with exit code 1, so a script can tell that
        // nothing was deleted.
        if (box.RunModal() != Y_MessageBox::AnswerYes) {
            HostWarning("the order %s was not deleted", ops[0].c_str());
            return 1;
        }
        Y_Yid_Array deleted;
        if (!edit->LoescheFAuftrag(order, deleted, nullptr)) {
            HostError("the order %s was not deleted", ops[0].c_str());
            return 1;
        }
        // Uses the number from the command line; order is not touched again once it has been
        // deleted.
        std::printf("%s deleted\n", ops[0].c_str());
        return 0;
    }
    if (verb == "printed" || verb == "reset-print") {
        if (!noMore(1)) return HostUsageError(ctx, verb + " takes nothing more");
        Y_ErrorLog log;
        // Setting goes by number and fills the log, resetting goes by the order and leaves the log
        // empty.
        const bool ok = verb == "printed" ? edit->SetFAuftragGedruckt(nummer, log) : edit->ResetFAuftragDruckStatus(order);
        if (!log.IsEmpty()) {
            Y_Error error;
            log.ToError(error);
            YGetActiveErrorHandler()->ReportError(error);
        }
        if (!ok) {
            HostError("the print status of %s was not changed", ops[0].c_str());
            return 1;
        }
        // The status is read after the change, so the line shows the new one.
        std::printf("%s %s\n", ops[0].c_str(), order->GetDruckStatus().GetT().c_str());
        return 0;
    }
    if (verb == "construction") {
        long long row = 0;
        // Rows count from 1 as in the printed table. The upper bound is tested on the 64-bit
        // value, before it is narrowed to int; row 1 becomes index 0.
        if (!noMore(2) || !Y_LStringW(rest[1]).ToInt64(row) || row < 1 || row > 100000)
            return HostUsageError(ctx, "construction takes the row of a position (1, 2, ...)");
        // Forgets earlier calls, so that the last request read below can only come from this one.
        host.DocumentEntry().ClearCalls();
        if (!model.ViewKonstruktionsPosition(static_cast<int>(row) - 1)) {
            HostError("the construction of row %lld was not opened", row);
            return 1;
        }
        const auto command = host.DocumentEntry().GetLastRequest(Y_DocumentEntryStandIn::ServiceProcessPosCmd);
        Y_LStringW xml;
        Y_Error error;
        if (command && Y_ExchangeItemXMLWriter::WriteToXMLString(*command, xml, error)) std::printf("%s", xml.c_str());
        return 0;
    }
    return HostUsageError(ctx, "unknown operation '" + verb + "'");
}

}  // namespace

int RunOrderCommand(const HostContext& ctx)
{
    HostArgs args;
    // At least one operand is demanded: Run reads the order number from ops[0] without testing for
    // it.
    if (const int rc = ParseCommandArgs(ctx, {}, args, 1); rc >= 0) return rc;
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    return Run(ctx, host, args.Operands());
}

// Takes the lock, runs the given save method and releases the lock again. The method is a
// parameter so that other ways of saving the same model can use the same frame. False if either
// the lock or the save fails, with the error already told.
bool SaveOrderUnderLock(Y_Pac_Model_DorvFAuftragBearbeiten& model, bool (Y_Pac_Model_DorvFAuftragBearbeiten::*save)())
{
    if (!model.SetLockOnSaveFAuftrag()) {
        HostError("the order was not saved");
        return false;
    }
    const bool saved = (model.*save)();
    // Released after a failed save as well, otherwise the order would stay locked.
    model.ResetLockOnSaveFAuftrag();
    if (!saved) HostError("the order was not saved");
    return saved;
}

bool DemoEditOrder(const Y_LStringW& nummer)
{
    auto* edit = HostUseCase<Y_Uc_DorvFAuftragBearbeiten>();
    Y_DorvFertigungsAuftrag* order = edit ? edit->GetFertigungsAuftragByKey(nummer, false) : nullptr;
    // Without the use case order is null, so the test stops before edit is used.
    if (!order || !edit->BearbeiteFAuftrag(order)) {
        HostError("the order %s cannot be opened", nummer.c_str());
        return false;
    }
    Model& model = *edit->GetModel();
    model.SetFertigungsText("Maße vor Ort geprüft");
    if (!Save(model)) return false;
    // Reads the text from the order, not from the model, to show what the save brought there.
    std::printf("  %s saved with the production text \"%s\"\n", nummer.c_str(), order->GetFertigungsText().c_str());
    std::printf("  the positions tab of %s:\n", nummer.c_str());
    PrintPositionCells(model);
    // The first contact of the document address that has a number or address.
    YGetItKontaktConnector()->Clear();
    Y_ListItemList kontakte;
    model.GetBelegITKontaktListe(kontakte);
    for (int i = 0; i < kontakte.GetSize(); ++i) {
        // An empty contact is skipped without being tried, and one that cannot be reached gives
        // way to the next; the break ends the search after the first that works.
        if (kontakte.GetAt(i)->GetText(1).IsEmpty() || !model.ConnectCurItKontakt(kontakte.GetAt(i)->GetKey())) continue;
        std::printf("  contact %s: ", kontakte.GetAt(i)->GetKey().c_str());
        PrintConnections("");
        break;
    }
    Y_Error error;
    // Closes first and reactivates second, so a full pass leaves the order reactivated. If closing
    // fails, reactivating is not tried.
    for (bool schliessen : {true, false}) {
        const bool ok = schliessen ? edit->SchliesseFAuftragAb(order, error) : edit->ReaktiviereFAuftrag(order, error);
        if (!ok) {
            YGetActiveErrorHandler()->ReportError(error);
            HostError("the order %s was not %s", nummer.c_str(), schliessen ? "closed" : "reactivated");
            return false;
        }
        std::printf("  %s %s: %s\n", nummer.c_str(), schliessen ? "closed" : "reactivated",
                    order->GetFAuftragStatus().GetT().c_str());
    }
    return true;
}
