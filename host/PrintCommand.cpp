#include "PrintCommand.h"

#include <cstdio>
#include <filesystem>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/orders/YUcDorvFAuftragFieldServices.h"
#include "HostMessages.h"
#include "HostQueries.h"
#include "Workspace.h"

namespace {

// Answers the two dialogs of a print or an export as the command line asked: the form chooser with
// the form named by --form (else the first offered, the system form), the save dialog with --out
// (else the name proposed in the print folder). Every other question goes to the host's responder.
class PrintResponder final : public IY_Responder {
public:
    PrintResponder(IY_Responder* inner, const std::string* form, const std::string* out)
        : m_inner(inner), m_form(form), m_out(out) {}

    int AskChoice(const Y_ChoiceQuestion& question) override
    {
        if (question.caption != YGetResource()->GetText(Y_PrintFormChooserDef::KeyCaption))
            return m_inner->AskChoice(question);
        if (!m_form) return question.rows.empty() ? -1 : 0;
        for (std::size_t i = 0; i < question.rows.size(); ++i)
            if (!question.rows[i].empty() && question.rows[i][0].EqualsNoCase(Y_LStringW(*m_form))) return static_cast<int>(i);
        Y_LStringW known;
        for (const auto& row : question.rows) known += (known.IsEmpty() ? "" : ", ") + (row.empty() ? Y_LStringW() : row[0]);
        HostError("there is no print form '%s' (forms: %s)", m_form->c_str(), known.c_str());
        m_refused = true;
        return -1;
    }
    Y_FileName AskFileName(const Y_FileDialogQuestion& question) override
    {
        if (!question.save) return m_inner->AskFileName(question);
        // The command line's name counts from the working folder, not from the dialog's.
        if (m_out) return Y_FileName(Y_LStringW(std::filesystem::absolute(*m_out).string()));
        return Y_FileName(Y_LStringW((std::filesystem::path(question.startFolder.str()) / question.defaultName.str()).string()));
    }
    bool Refused() const { return m_refused; }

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

// Print files and exports go to prints/ beside the database unless the command names a file.
void SetPrintFolder(const std::string& dbPath)
{
    const std::filesystem::path db(dbPath);
    const std::filesystem::path folder =
        std::filesystem::absolute(db).parent_path() / "prints";
    YGetSettings()->GetSystemSetting()->SetValue(Y_PrintJob::SettingPrintDirectory, Y_LStringW(folder.string()));
}

// The orders the operands name (every order without one), in the order given; false with the
// unknown numbers told.
bool CollectOrders(HostWorkspace& host, const std::vector<std::string>& numbers, IStorableListe& orders)
{
    if (numbers.empty()) {
        for (Y_DorvFertigungsAuftrag* order : LoadFAuftraege(host.WorkSpace())) orders.AddTail(order);
        return true;
    }
    bool ok = true;
    for (const std::string& number : numbers) {
        Y_DorvFertigungsAuftrag* order = FindFAuftragByNr(host.WorkSpace(), Y_LStringW(number));
        if (!order) {
            HostError("there is no production order %s", number.c_str());
            ok = false;
            continue;
        }
        if (orders.FindYid(order->GetYid().Get()) < 0) orders.AddTail(order);
    }
    return ok;
}

Y_Uc_DorvFAuftragFieldServices* FieldServices()
{
    auto* uc = HostUseCase<Y_Uc_DorvFAuftragFieldServices>();
    if (!uc) HostError("the print use case is not registered");
    return uc;
}

}  // namespace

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
    PrintResponder responder(YGetResponder(), form, out);
    Y_ResponderScope scope(&responder);
    if (!(labels ? uc->DruckeFAuftragLabels(orders) : uc->DruckeFAuftragListe(orders))) {
        if (!responder.Refused()) HostError("nothing was printed");
        return false;
    }
    written = uc->GetLastOutputFile().GetFullName().str();
    return true;
}

int RunPrintCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {{"--form", "NAME"}, {"--out", "FILE.pdf"}}, args, 1); rc >= 0) return rc;
    const std::string what = args.Operands()[0];
    if (what != "list" && what != "labels") return HostUsageError(ctx, "print list or labels");
    const std::vector<std::string> numbers(args.Operands().begin() + 1, args.Operands().end());

    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    IStorableListe orders;
    if (!CollectOrders(host, numbers, orders)) return 1;
    std::string written;
    if (!HostPrintOrders(ctx.db, orders, what == "labels", args.Value("--form"), args.Value("--out"), written)) return 1;
    std::printf("%s\n", written.c_str());
    return 0;
}

int RunExportCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {{"--out", "FILE.csv"}}, args); rc >= 0) return rc;
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    Y_Uc_DorvFAuftragFieldServices* uc = FieldServices();
    if (!uc) return 1;
    IStorableListe orders;
    if (!CollectOrders(host, args.Operands(), orders)) return 1;
    SetPrintFolder(ctx.db);
    PrintResponder responder(YGetResponder(), nullptr, args.Value("--out"));
    Y_ResponderScope scope(&responder);
    if (!uc->ExportiereFAuftrage(orders)) {
        HostError("nothing was exported");
        return 1;
    }
    std::printf("%s\n", uc->GetLastOutputFile().GetFullName().c_str());
    return 0;
}
