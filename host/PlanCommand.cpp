/*
 * Shows the planning grid of one production order as a table, or applies one split, merge or move
 * and stores the result. Run checks the wording, OpenPlan loads the order into the edit model and
 * builds the grid, the change is made on that model, and SaveAndPrint plans, saves and prints it.
 * The model comes from the use case and is shared by these steps; nothing here frees it. Rows
 * count from 1 on the command line and from 0 in the model. The demo step takes the same path once
 * planning columns exist.
 */
#include "PlanCommand.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YPacModelDorvFPlanungSplitEdit.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "Dorv/settings/YPacModelFPlanungEinstellungen.h"
#include "Dorv/settings/YUcFPlanungEinstellungen.h"
#include "HostMessages.h"
#include "HostTable.h"
#include "OrderCommand.h"
#include "Workspace.h"
#include "YUI32U.h"

namespace {

using Model = Y_Pac_Model_DorvFAuftragBearbeiten;

// The cells the model leaves in the background are not painted: white stands for "no colour".
const Y_ColorValue kKeineFarbe(255, 255, 255);

// Colours only for a terminal that shows them: not into a file or a pipe, not for TERM=dumb, not
// when NO_COLOR asks for none.
bool ColourTerminal()
{
    const char* term = std::getenv("TERM");
    return isatty(STDOUT_FILENO) && term && *term && std::strcmp(term, "dumb") != 0 && !std::getenv("NO_COLOR");
}

// The background in the cell's colour, the text black or white, whichever reads better on it.
std::string Style(const Y_ColorValue& c)
{
    // The weights add up to 1000, so the limit 128000 stands for a mid grey of 128. The demo's
    // (230, 90, 80) gives 68770 + 52830 + 9120 = 130720, which is not dark, so its text is black.
    const bool dark = 299 * c.GetRed() + 587 * c.GetGreen() + 114 * c.GetBlue() < 128000;
    // With components of up to three digits the longest result is 38 characters plus the
    // terminating zero.
    char text[64];
    std::snprintf(text, sizeof text, "\x1b[48;2;%d;%d;%dm\x1b[38;2;%s", c.GetRed(), c.GetGreen(), c.GetBlue(),
                  dark ? "255;255;255m" : "0;0;0m");
    return text;
}

// The marks of a cell as the table shows them: "12 [HI TE]"; the sum row marks a total over the
// column's maximum with FA.
Y_LStringW Marked(const Y_LStringW& value, bool hi, bool te, bool fa)
{
    Y_LStringW marks;
    // The order of the pairs fixes the order of the marks, and a space goes only between two of
    // them. A cell without marks keeps its bare value, without brackets.
    for (const auto& [set, name] : {std::pair{hi, "HI"}, std::pair{te, "TE"}, std::pair{fa, "FA"}})
        if (set) marks += (marks.IsEmpty() ? "" : " ") + Y_LStringW(name);
    return marks.IsEmpty() ? value : value + " [" + marks + "]";
}

// Needs a model whose grid OpenPlan has filled. The items are the grid rows followed by the sum
// row, which is recognised by its index being equal to the row count.
void PrintPlan(Model& model, std::FILE* out)
{
    const bool colour = ColourTerminal();
    const Y_DorvFertigungsAuftrag* fAuftrag = model.GetFAuftrag();
    std::fprintf(out, "%s  %s\n", fAuftrag->GetFAuftragNr().c_str(),
                 model.FAuftragWithFPlanungListe() ? "stored plan" : "plan from the positions (not stored yet)");
    Y_ListViewColumnDefArray defs;
    model.GettFAuftragFPlanungDisplayables(defs);
    std::vector<HostTable::Column> columns{{HostHeading("HOST_ZEILE"), true}};
    for (std::size_t i = 0; i < defs.size(); ++i) {
        // The fixed columns come first and carry text keys that HostHeading turns into headings;
        // the planning columns behind them are shown under their own names.
        const bool fixed = i < static_cast<std::size_t>(Model::FixedColumnCount);
        columns.push_back({fixed ? HostHeading(defs[i].name.c_str()) : defs[i].name, defs[i].attribute == 1});
    }
    HostTable table(columns);
    Y_ListItemList items;
    model.GetFAuftragFPlanungListe(items);
    // Has to be set before the colours are asked for below, so that a cell left in the background
    // compares equal to white and stays unpainted.
    model.SetFPlanungBackColor(kKeineFarbe);
    const int rows = model.GetAnzahlFPlanungRows();
    bool marked = false;
    for (int r = 0; r < items.GetSize(); ++r) {
        const Y_ListItem* item = items.GetAt(r);
        const bool summe = r == rows;
        // The sum row has no planning row behind it. Its cells therefore get neither HI nor TE,
        // and it alone is tested for FA.
        const Y_DorvFPlanungHelper_Row* row = summe ? nullptr : model.GetFPlanungRows()->GetElementByIdx(r);
        std::vector<Y_LStringW> values{summe ? Y_LStringW() : Y_LStringW::FromInt(r + 1)};
        // One entry more than the model has columns, because the row number stands in front; grid
        // column i is painted through styles[i + 1].
        std::vector<std::string> styles(defs.size() + 1);
        for (std::size_t i = 0; i < defs.size(); ++i) {
            const int column = static_cast<int>(i);
            // The index among the planning columns. It is negative for a fixed column, which is
            // how those are kept out of the marking.
            const int c = column - Model::FixedColumnCount;
            Y_LStringW text = item->GetText(column);
            if (c >= 0) {
                const Y_DorvFPlanungHelper_Col* cell = row ? row->GetPlanungCol(c) : nullptr;
                const bool hi = cell && cell->HasKonfliktHIMenge(), te = cell && cell->HasKonfliktTEMenge();
                const bool fa = summe && model.HasFPlanungFAKonflikt(c);
                marked = marked || hi || te || fa;
                text = Marked(text, hi, te, fa);
            }
            values.push_back(text);
            Y_ColorValue painted = kKeineFarbe;
            // Without a colour terminal the model is not asked at all and the styles stay empty;
            // the marks in brackets still tell the conflicts.
            if (colour && model.GetFPlanungItemColor(r, column, painted) && !(painted == kKeineFarbe))
                styles[i + 1] = Style(painted);
        }
        // The sum row's number cell is empty, so it borrows the colour of the first grid column
        // and the painted band starts at the left edge.
        if (summe) styles[0] = styles[1];
        table.AddRow(values, styles);
    }
    table.Print(out);
    if (marked) {
        std::fprintf(out, "%s: HI a run of rows over the column's maximum, TE pieces over the maximum within a "
                          "window of pieces, FA the column's total over its maximum\n",
                     HostHeading("HOST_MARKEN").c_str());
    }
}

// A row of the command line: 1 up to the number of rows.
bool ReadRow(const std::string& text, const Model& model, int& row)
{
    long long n = 0;
    // The range is tested on the 64-bit value, before it is narrowed to int, so a huge number is
    // refused and not cut down to some valid row.
    if (!Y_LStringW(text).ToInt64(n) || n < 1 || n > model.GetAnzahlFPlanungRows()) {
        HostError("there is no row '%s' in the grid (rows 1 to %d)", text.c_str(), model.GetAnzahlFPlanungRows());
        return false;
    }
    // "3" becomes index 2. On a refusal row keeps the value it had.
    row = static_cast<int>(n) - 1;
    return true;
}

// Opens the order in the edit model and builds its grid; null (told) when that fails.
Model* OpenPlan(const Y_LStringW& nummer)
{
    auto* edit = HostUseCase<Y_Uc_DorvFAuftragBearbeiten>();
    Y_DorvFertigungsAuftrag* order = edit ? edit->GetFertigungsAuftragByKey(nummer, false) : nullptr;
    if (!order) {
        HostError("there is no production order %s", nummer.c_str());
        return nullptr;
    }
    if (!edit->BearbeiteFAuftrag(order)) {
        HostError("the order %s cannot be opened", nummer.c_str());
        return nullptr;
    }
    Model* model = edit->GetModel();
    // Missing columns only cause a warning, since the grid can still be built from the positions.
    // The columns are read before the fill below; a failure there leaves no grid to work on and
    // ends in null.
    if (!model->InitFPlanung()) HostWarning("the planning columns cannot be read; the grid has none");
    else if (!model->GetFPlanungSpalten() || model->GetFPlanungSpalten()->Anzahl() == 0)
        HostWarning("no planning columns are set up (dorv columns add ...)");
    if (!model->FillFPlanungHelperListe()) {
        HostError("the positions of the order %s cannot be read", nummer.c_str());
        return nullptr;
    }
    return model;
}

// The table is printed only after the save went through, so it never shows a change that was not
// stored. When no change came before, as with the verb save, the plan goes in as the grid was
// opened.
bool SaveAndPrint(Model& model)
{
    model.PlaneFPlanungListe();
    if (!SaveOrderUnderLock(model, &Model::SpeichereFPlanungAuftrag)) return false;
    PrintPlan(model, stdout);
    return true;
}

// The count the split dialog takes for a row: 1 up to the row's count minus 1.
bool SplitRow(Model& model, int row, const std::string& count)
{
    Y_Pac_Model_DorvFPlanungSplitEdit dialog;
    const int pieces = model.GetAnzahlFPlanungItem(row);
    // Both parts must keep at least one piece: a row of 4 accepts 1 to 3.
    dialog.SetValidator(std::make_unique<Y_IntegerValidator>(1, pieces - 1));
    dialog.SetNewValue(Y_LStringW(count));
    Y_LStringW why;
    long long n = 0;
    // A row of fewer than two pieces is refused first, because its range would be 1 to 0. The
    // number is read only once the dialog has accepted the text, so n is set when the split below
    // uses it.
    if (pieces < 2 || !dialog.IsNewValueValid(why) || !dialog.GetNewValue().ToInt64(n)) {
        HostError("row %d plans %d piece(s): a split takes 1 to %d off it, not '%s'", row + 1, pieces,
                  std::max(pieces - 1, 0), count.c_str());
        return false;
    }
    if (!model.SplitItemInFPlanungListe(row, static_cast<int>(n))) {
        HostError("row %d was not split", row + 1);
        return false;
    }
    return true;
}

// Expects the order number in ops[0], which the minimum of one operand in RunPlanCommand ensures.
// Wording errors are reported before the order is opened, so they change nothing.
int Run(const HostContext& ctx, const std::vector<std::string>& ops)
{
    const std::vector<std::string> rest(ops.begin() + 1, ops.end());
    const std::string verb = rest.empty() ? "" : rest[0];
    // The count includes the verb itself: "merge 2" makes two words, "split 2 1" and "move 2 up"
    // three.
    const std::size_t wanted = verb.empty() || verb == "save" ? 1 : verb == "merge" ? 2 : 3;
    if (!verb.empty() && verb != "split" && verb != "merge" && verb != "move" && verb != "save")
        return HostUsageError(ctx, "unknown operation '" + verb + "' (split, merge, move, save)");
    if (!verb.empty() && rest.size() != wanted)
        return HostUsageError(ctx, verb == "split"  ? "split takes a row and a count"
                                   : verb == "move" ? "move takes a row and up or down"
                                   : verb == "merge" ? "merge takes a row"
                                                     : "save takes nothing more");
    if (verb == "move" && rest[2] != "up" && rest[2] != "down")
        return HostUsageError(ctx, "move goes up or down, not '" + rest[2] + "'");

    Model* model = OpenPlan(Y_LStringW(ops[0]));
    if (!model) return 1;
    if (verb.empty()) {
        PrintPlan(*model, stdout);
        return 0;
    }
    // The row can be checked only now, because its upper limit is known once the grid is built.
    // For save it stays 0 and is not used.
    int row = 0;
    if (verb != "save" && !ReadRow(rest[1], *model, row)) return 1;
    Y_Int32_Array rows{row};
    if (verb == "split" && !SplitRow(*model, row, rest[2])) return 1;
    if (verb == "merge") {
        // Removing an unsplit row would take its position out of the order: that is not a merge.
        if (!model->IsFPlanungRowSplit(row)) {
            HostError("row %d is no part of a split position", row + 1);
            return 1;
        }
        Y_ID next;
        model->RemoveFromFPlanungListe(rows, next);
    }
    if (verb == "move") {
        const bool up = rest[2] == "up";
        // At the edge the grid is printed without saving, and the command still succeeds. With 5
        // rows, index 0 cannot go up and index 4 cannot go down.
        if (up ? row == 0 : row == model->GetAnzahlFPlanungRows() - 1) {
            HostWarning("row %d is the %s row already; nothing moved", row + 1, up ? "first" : "last");
            PrintPlan(*model, stdout);
            return 0;
        }
        if (up) model->MoveUpInFPlanungListe(rows);
        else model->MoveDownInFPlanungListe(rows);
    }
    return SaveAndPrint(*model) ? 0 : 1;
}

// The demo's planning columns: frames against a total, sashes against runs of rows, fields
// against windows of two pieces.
bool DemoColumns()
{
    auto* uc = HostUseCase<Y_Uc_FPlanungEinstellungen>();
    Y_Pac_Model_FPlanungEinstellungen* settings = uc ? uc->GetModel() : nullptr;
    // From here on the lock is held, so the steps below record a failure in ok and run on to the
    // unlock at the end; none of them returns early.
    if (!settings || !uc->LockFPlanungEinstellungen()) return false;
    // Under the lock the stored columns are what counts.
    uc->AktualisiereFPlanungEinstellungen();
    Y_ListItemList stored;
    bool ok = settings->ResetDorvFPlanungListe() && settings->GetDorvFPlanungListe(stored);
    // Each entry sets the limit of one kind of check and leaves the other two at 0; teil is the
    // window that goes with the te limit.
    const struct {
        const char* key;
        Y_AtFPlanungsEinheiten unit;
        int fa, hi, te, teil;
    } columns[] = {{"Rahmen", Y_AtFPlanungsEinheiten::StueckRahmen(), 3, 0, 0, 0},
                   {"Flügel", Y_AtFPlanungsEinheiten::StueckFuegel(), 0, 5, 0, 0},
                   {"Felder", Y_AtFPlanungsEinheiten::StueckFelder(), 0, 0, 3, 2}};
    // Columns are created only into an empty list, so running the demo again neither doubles nor
    // alters what is stored.
    if (ok && settings->GetWorkingList() && settings->GetWorkingList()->Anzahl() == 0) {
        for (const auto& c : columns) {
            // The assignment inside the condition is intended: a failed step leaves ok false,
            // which ends the loop and skips the save.
            if (!(ok = settings->CreateDorvFPlanung())) break;
            Y_DorvFPlanung* column = settings->GetCurDorvFPlanung();
            column->SetKey(c.key);
            column->SetBezeichnung(c.key);
            column->SetPlanungsEinheit(c.unit.GetT());
            column->SetMaxFAMenge(c.fa);
            column->SetMaxHIMenge(c.hi);
            column->SetMaxTEMenge(c.te);
            column->SetTeilMenge(c.teil);
            column->SetRGB_FarbeFAMenge(Y_RGBA_Value(120, 170, 230));
            column->SetRGB_FarbeTEMenge(Y_RGBA_Value(250, 210, 90));
            column->SetRGB_FarbeHIMenge(Y_RGBA_Value(230, 90, 80));
            if (!(ok = settings->InsertDorvFPlanung())) break;
            std::printf("  planning column %s (%s)\n", c.key, c.unit.GetT().c_str());
        }
        ok = ok && settings->SaveFPlanungEinstellungen();
    }
    uc->UnlockFPlanungEinstellungen();
    return ok;
}

}  // namespace

int RunPlanCommand(const HostContext& ctx)
{
    HostArgs args;
    // A code of 0 or more ends the command here, a negative one means go on. The operands range
    // from the order number alone to number, verb and two values.
    if (const int rc = ParseCommandArgs(ctx, {}, args, 1, 4); rc >= 0) return rc;
    // Must live until Run has returned, because the use case and the model are reached through the
    // started workspace.
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    return Run(ctx, args.Operands());
}

bool DemoPlanOrder(const Y_LStringW& nummer)
{
    // The columns come before OpenPlan, which reads them while it builds the grid. No workspace is
    // opened here, so the caller has to have one running.
    if (!DemoColumns()) {
        HostError("the planning columns were not set up");
        return false;
    }
    Model* model = OpenPlan(nummer);
    if (!model) return false;
    // The first construction's two pieces apart: one of them after the next row.
    if (!SplitRow(*model, 0, "1")) return false;
    // Relies on the split-off piece standing right behind row 0, at index 1; moving it down puts
    // it after the next position's row.
    Y_Int32_Array part{1};
    model->MoveDownInFPlanungListe(part);
    std::printf("  row 1 split into 1 + 1, the part moved below the next row\n");
    return SaveAndPrint(*model);
}
