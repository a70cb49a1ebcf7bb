/*
 * Prints lists, labels and work-preparation lists of selected production orders, and exports
 * orders to a file. Both commands check their options, open the workspace and let the order
 * filters pick the orders. Lists, labels and exports then run in the field services use case,
 * whose dialogs are answered by a PrintResponder installed for that time. Work-preparation lists
 * go another way: they are sent to a production module, and the outcome is read back from the
 * recorded request and the database. The print folder has to be set before a print or export
 * starts.
 */
#include "PrintCommand.h"

#include <cstdio>
#include <filesystem>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragFieldServices.h"
#include "HostMessages.h"
#include "HostQueries.h"
#include "OrderFilters.h"
#include "Workspace.h"

namespace {

// Answers the two dialogs of a print or an export as the command line asked: the form chooser with
// the form named by --form (else the first offered, the system form), the save dialog with --out
// (else the name proposed in the print folder). Every other question goes to the host's responder.
class PrintResponder final : public IY_Responder {
public:
    // Keeps the three pointers without owning them, so the inner responder and the option texts
    // must outlive this object. A null form or out means the option was not given.
    PrintResponder(IY_Responder* inner, const std::string* form, const std::string* out)
        : m_inner(inner), m_form(form), m_out(out) {}

    int AskChoice(const Y_ChoiceQuestion& question) override
    {
        // The form chooser is recognised by its caption in the current language, so both sides of
        // the comparison must come from the same text key.
        if (question.caption != YGetResource()->GetText(Y_PrintFormChooserDef::KeyCaption))
            return m_inner->AskChoice(question);
        // Index 0 is the first form offered; -1 means no choice, which is all that is left when
        // the list is empty.
        if (!m_form) return question.rows.empty() ? -1 : 0;
        // The first cell of a row is the form's name; upper and lower case do not matter, and the
        // first match wins.
        for (std::size_t i = 0; i < question.rows.size(); ++i)
            if (!question.rows[i].empty() && question.rows[i][0].EqualsNoCase(Y_LStringW(*m_form))) return static_cast<int>(i);
        Y_LStringW known;
        for (const auto& row : question.rows) known += (known.IsEmpty() ? "" : ", ") + (row.empty() ? Y_LStringW() : row[0]);
        HostError("there is no print form '%s' (forms: %s)", m_form->c_str(), known.c_str());
        // Remembers that the reason has been told, so HostPrintOrders does not add a second
        // message.
        m_refused = true;
        return -1;
    }
    Y_FileName AskFileName(const Y_FileDialogQuestion& question) override
    {
        // Only save dialogs are answered here; a question for a file to open goes on to the inner
        // responder.
        if (!question.save) return m_inner->AskFileName(question);
        // The command line's name counts from the working folder, not from the dialog's.
        if (m_out) return Y_FileName(Y_LStringW(std::filesystem::absolute(*m_out).string()));
        // Joins the dialog's own folder and proposed name, just as if the user had accepted it
        // unchanged.
        return Y_FileName(Y_LStringW((std::filesystem::path(question.startFolder.str()) / question.defaultName.str()).string()));
    }
    bool Refused() const { return m_refused; }

    // From here on everything is passed through, so messages, reports and progress reach the user
    // while this responder is installed.
    int AskMessageBox(const Y_MessageBoxQuestion& q) override { return m_inner->AskMessageBox(q); }
    void ShowReport(const Y_LStringW& file, const Y_LStringW& title) override { m_inner->ShowReport(file, title); }
    void ShowErrorLog(const Y_LStringW& title, const Y_LStringW& text) override { m_inner->ShowErrorLog(title, text); }
    void BeginProgress(const Y_LStringW& caption, int flags) override { m_inner->BeginProgress(caption, flags); }
    void UpdateProgress(int percent, const Y_LStringW& text) override { m_inner->UpdateProgress(percent, text); }
    void ProgressLine(const Y_LStringW& text) override { m_inner->ProgressLine(text); }
    bool IsCancelRequested() override { return m_inner->IsCancelRequested(); }
    void EndProgress() override { m_inner->EndProgress(); }
    void BeginWait(int type) override { m_inner->BeginWait(type); }
    void EndWait() override { m_inner->EndWait(); }

private:
    IY_Responder* m_inner;
    const std::string* m_form;
    const std::string* m_out;
    bool m_refused = false;
};

// Print files and exports go to prints/ unless the command names a file.
void SetPrintFolder(const std::string& dbPath)
{
    // The folder is derived from the database path and stored as a system setting, so it stays in
    // force after the call.
    const std::filesystem::path folder = HostFolderFor(dbPath, "prints");
    YGetSettings()->GetSystemSetting()->SetValue(Y_PrintJob::SettingPrintDirectory, Y_LStringW(folder.string()));
}

// The orders the order filters select (every order without one), in the order listed. -1 when the
// command goes on, else its exit code.
int SelectPrintOrders(const HostContext& ctx, const HostArgs& args, Y_Uc_DorvFAuftragAuswaehlen*& uc,
                      IStorableListe*& orders)
{
    // Hands out two pointers owned elsewhere: the use case and its own list of selected orders.
    // Both are set only when the result is -1, so callers must test the code before using orders.
    uc = HostUseCase<Y_Uc_DorvFAuftragAuswaehlen>();
    if (!uc) {
        HostError("the order window's use case is not registered");
        return 1;
    }
    if (const int rc = SelectOrders(ctx, args, *uc); rc >= 0) return rc;
    orders = uc->GetSelectedFAuftragListe();
    return -1;
}

std::vector<HostOption> WithFilters(std::initializer_list<HostOption> own)
{
    // Works on a copy, so one command's own options do not end up in the shared filter list.
    std::vector<HostOption> options = kOrderFilterOptions;
    options.insert(options.end(), own);
    return options;
}

// Null means that the reason has been told already; callers just stop.
Y_Uc_DorvFAuftragFieldServices* FieldServices()
{
    auto* uc = HostUseCase<Y_Uc_DorvFAuftragFieldServices>();
    if (!uc) HostError("the print use case is not registered");
    return uc;
}

}  // namespace

// Needs a started workspace and leaves written untouched on failure. The forms are installed
// before printing, because the form chooser can offer only what is there.
bool HostPrintOrders(const std::string& dbPath, const IStorableListe& orders, bool labels, const std::string* form,
                     const std::string* out, std::string& written)
{
    Y_Uc_DorvFAuftragFieldServices* uc = FieldServices();
    if (!uc) return false;
    SetPrintFolder(dbPath);
    if (!uc->CreateSystemEntries()) {
        HostError("the print forms could not be installed");
        return false;
    }
    // Takes the responder in force as its inner one, so it must be built before the scope puts it
    // in that place. Being declared first, it is also destroyed after the scope has ended.
    PrintResponder responder(YGetResponder(), form, out);
    Y_ResponderScope scope(&responder);
    if (!(labels ? uc->DruckeFAuftragLabels(orders) : uc->DruckeFAuftragListe(orders))) {
        if (!responder.Refused()) HostError("nothing was printed");
        return false;
    }
    written = uc->GetLastOutputFile().GetFullName().str();
    return true;
}

namespace {

// Sends the selected orders' work-preparation lists and tells which orders went and which are now
// printed; the production module's report is shown (its file named) by the responder.
int PrintAvLists(HostWorkspace& host, Y_Uc_DorvFAuftragAuswaehlen& uc, const Y_LStringW& modul, bool byPlanning)
{
    // The ids are noted before printing, so the report below covers the orders that were selected
    // at the start.
    Y_Yid_Array ids;
    uc.GetSelectedFAuftragID(ids);
    // Drops earlier calls, so that a request found afterwards can only come from this print.
    host.DocumentEntry().ClearCalls();
    const bool printed = uc.AusgewaehlteAVListenDrucken(modul, byPlanning);
    const auto request = host.DocumentEntry().GetLastRequest(Y_DocumentEntryStandIn::ServiceProcessAvListCmd);
    // With no request, or one without the list of orders, sent is null and the line below reports
    // 0.
    const Y_ExchangeItemSequence* sent = request ? request->GetItemSequence("belegliste") : nullptr;
    std::printf("sent to %s: %d of %d orders\n", modul.c_str(), sent ? sent->GetCount() : 0, ids.GetSize());
    for (int i = 0; i < ids.GetSize(); ++i) {
        // Carries just the id and serves as the search key for Find.
        const Y_DorvFertigungsAuftrag prototype(ids.GetAt(i));
        // A new workspace for each order has nothing loaded yet, so the print status shown is the
        // stored one and not that of an object already in memory.
        Y_WorkSpace fresh(&host.DataBase());
        if (const auto* order = dynamic_cast<const Y_DorvFertigungsAuftrag*>(fresh.Find(&prototype)))
            std::printf("  %s  %s\n", order->GetFAuftragNr().c_str(), order->GetDruckStatus().GetT().c_str());
    }
    // Checked only after the listing, so a failed run still tells how many orders were sent and
    // what status each has.
    if (!printed) {
        HostError("the work-preparation lists were not printed");
        return 1;
    }
    return 0;
}

}  // namespace

// Every conflict between options is reported before the workspace is opened, so a wrong call
// touches no data.
int RunPrintCommand(const HostContext& ctx)
{
    HostArgs args;
    const std::vector<HostOption> options =
        WithFilters({{"--form", "NAME"}, {"--out", "FILE.pdf"}, {"--module", "MODULE"}, {"--by-planning"}});
    if (const int rc = ParseCommandArgs(ctx, options, args, 1, 1); rc >= 0) return rc;
    // There is exactly one operand, because the parser was given 1 as both minimum and maximum.
    const std::string what = args.Operands()[0];
    const bool avLists = what == "av-lists";
    if (what != "list" && what != "labels" && !avLists) return HostUsageError(ctx, "print list, labels or av-lists");
    if (avLists && (args.Has("--form") || args.Has("--out")))
        return HostUsageError(ctx, "the production module prints the av-lists: --form and --out do not apply");
    if (!avLists && (args.Has("--module") || args.Has("--by-planning")))
        return HostUsageError(ctx, "--module and --by-planning go with av-lists");
    // The lists mark orders printed: which ones must be said (--search '*' for every order).
    if (avLists && !HasOrderFilters(args)) return HostUsageError(ctx, "print av-lists takes filters (--search '*' selects every order)");
    // The default applies only when --module is absent; for list and labels the value is not used.
    const std::string modul = args.Value("--module") ? *args.Value("--module") : "veltoro";
    if (avLists && modul != "veltoro" && modul != "veltomirl")
        return HostUsageError(ctx, "--module is veltoro (2D) or veltomirl (3D)");

    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    Y_Uc_DorvFAuftragAuswaehlen* selection = nullptr;
    IStorableListe* orders = nullptr;
    if (const int rc = SelectPrintOrders(ctx, args, selection, orders); rc >= 0) return rc;
    // The work-preparation lists use the selection's use case and its ids; lists and labels below
    // need just the list of orders.
    if (avLists) return PrintAvLists(host, *selection, Y_LStringW(modul), args.Has("--by-planning"));
    std::string written;
    if (!HostPrintOrders(ctx.db, *orders, what == "labels", args.Value("--form"), args.Value("--out"), written)) return 1;
    std::printf("%s\n", written.c_str());
    return 0;
}

// Takes no operand, and without filters it exports every order. The use case is fetched before the
// selection, so its absence is told before any order is searched.
int RunExportCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, WithFilters({{"--out", "FILE.csv"}}), args, 0, 0); rc >= 0) return rc;
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    Y_Uc_DorvFAuftragFieldServices* uc = FieldServices();
    if (!uc) return 1;
    Y_Uc_DorvFAuftragAuswaehlen* selection = nullptr;
    IStorableListe* orders = nullptr;
    if (const int rc = SelectPrintOrders(ctx, args, selection, orders); rc >= 0) return rc;
    SetPrintFolder(ctx.db);
    // No form is passed, so a form question would get the first row and no refusal can arise; the
    // message below is then the only one needed.
    PrintResponder responder(YGetResponder(), nullptr, args.Value("--out"));
    Y_ResponderScope scope(&responder);
    if (!uc->ExportiereFAuftrage(*orders)) {
        HostError("nothing was exported");
        return 1;
    }
    std::printf("%s\n", uc->GetLastOutputFile().GetFullName().c_str());
    return 0;
}
