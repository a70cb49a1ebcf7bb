/*
 * Builds the HTML report of one production order or production document and writes it into a
 * folder. RunReportCommand checks the arguments and opens the workspace; WriteHostReport then
 * redirects the report and picture folders, lets the builder for the kind fill a Y_Report, and
 * passes it to the viewer, which writes the file. The redirection lives in the shared system
 * settings, so HostOutputFolders has to exist before the report is built and until the file is
 * written. The builders return false to stop before anything is written.
 */
#include "ReportCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "Dorv/frame/YDorvReporter.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "HostMessages.h"
#include "HostQueries.h"
#include "Workspace.h"
#include "YCS32U.h"

namespace fs = std::filesystem;

namespace {

using Position = Y_DorvFertigungsPosition;

struct ReportRequest {
    std::string kind;     // "order" or "document"
    std::string number;
    fs::path out;
    bool open = false;
    Y_LStringW belegArt;   // of a document, when two share the number
};

// The records as the list the reporter takes; the workspace keeps owning them.
std::unique_ptr<Y_DorvFertigungsPositionListe> AsListe(IWorkSpace& ws, const std::vector<Position*>& positionen)
{
    // AddElement gets the bare pointers, so the list must not be used after the workspace that
    // holds the records is gone.
    auto list = std::make_unique<Y_DorvFertigungsPositionListe>(&ws);
    for (Position* p : positionen) list->AddElement(p);
    return list;
}

bool BuildOrderReport(IWorkSpace& ws, const ReportRequest& request, Y_DorvReporter& reporter, Y_Report& report,
                      Y_LStringW& title)
{
    const Y_DorvFertigungsAuftrag* fAuftrag = FindFAuftragByNr(ws, Y_LStringW(request.number));
    if (!fAuftrag) {
        HostError("no production order with the number '%s'", request.number.c_str());
        return false;
    }
    const auto positionen = AsListe(ws, LoadPositionenOfFAuftrag(ws, *fAuftrag));
    // The planning grid as the edit window shows it; without it the report has none.
    Y_Pac_Model_DorvFAuftragBearbeiten* plan = nullptr;
    // The plan is optional: a missing use case, an order that cannot be taken into editing, or a
    // planning list that cannot be filled leaves it null, and the report is built without it.
    auto* edit = HostUseCase<Y_Uc_DorvFAuftragBearbeiten>();
    Y_DorvFertigungsAuftrag* held = edit ? edit->GetFertigungsAuftragByKey(Y_LStringW(request.number), false) : nullptr;
    if (held && edit->BearbeiteFAuftrag(held)) {
        plan = edit->GetModel();
        // Both calls have to succeed, in this order; a half prepared model is dropped instead of
        // being passed to the reporter.
        if (!plan->InitFPlanung() || !plan->FillFPlanungHelperListe()) plan = nullptr;
    }
    // An order without positions still shows its header and info lines; only a report that could
    // not be started at all is a failure.
    if (!reporter.BuildFAuftragReport(fAuftrag, positionen.get(), report, plan) && report.IsEmpty()) return false;
    title = report.GetTitle();
    return true;
}

bool BuildDocumentReport(IWorkSpace& ws, const ReportRequest& request, Y_DorvReporter& reporter, Y_Report& report,
                         Y_LStringW& title)
{
    const Y_DorvFertigungsBeleg* beleg = FindBelegByNr(ws, Y_LStringW(request.number), request.belegArt);
    // Nothing is told here when the lookup finds no document; the caller just gets false.
    if (!beleg) return false;
    const auto positionen = AsListe(ws, LoadPositionenOfBeleg(ws, beleg->GetBelegId().Get()));
    // Unlike an order, a document without positions is refused, before the reporter is asked.
    if (positionen->GetAnzahl() == 0) {
        HostError("the production document '%s' has no positions", request.number.c_str());
        return false;
    }
    if (!reporter.BuildBelegReport(beleg, positionen.get(), report)) return false;
    title = report.GetTitle();
    return true;
}

}  // namespace

// The two old folders are read through m_settings, so it has to be initialised first. The
// declaration order in the class decides that, not the order written here.
HostOutputFolders::HostOutputFolders(const fs::path& out)
    : m_settings(YGetSettings()->GetSystemSetting()),
      m_reports(m_settings->GetReportDirectory()),
      m_pictures(m_settings->GetPictureDirectory())
{
    // The old values were saved in the initialisers above; from here on whatever reads the
    // settings sees the output folder.
    m_settings->SetValue(ISystemSettings::KeyReportDirectory, Y_LStringW(out.string()));
    m_settings->SetValue(ISystemSettings::KeyPictureDirectory, Y_LStringW((out / "pictures").string()));
}

HostOutputFolders::~HostOutputFolders()
{
    // Puts the saved folders back on every way out of the scope, early returns included.
    m_settings->SetValue(ISystemSettings::KeyReportDirectory, m_reports);
    m_settings->SetValue(ISystemSettings::KeyPictureDirectory, m_pictures);
}

fs::path DefaultReportFolder(const std::string& dbPath) { return HostFolderFor(dbPath, "reports"); }

bool WriteHostReport(IWorkSpace& ws, const std::string& kind, const std::string& number,
                     const std::filesystem::path& out, bool open, const Y_LStringW& belegArt)
{
    const ReportRequest request{kind, number, out, open, belegArt};
    // Declared ahead of the reporter and the report, so it is destroyed after them and the folders
    // stay redirected while either exists.
    const HostOutputFolders folders(request.out);
    Y_DorvReporter reporter;
    Y_Report report;
    Y_LStringW title;
    const bool built = request.kind == "order" ? BuildOrderReport(ws, request, reporter, report, title)
                                               : BuildDocumentReport(ws, request, reporter, report, title);
    if (!built) return false;

    const Y_LStringW prefix = request.kind == "order" ? "FAuftrag_" : "Beleg_";
    Y_ReportViewerDefaults defaults;
    // For order 12 the name FAuftrag_12 goes through YMakeSafeFileName before ".htm" is added, so
    // characters in the number that do not suit a file name cannot disturb the path.
    defaults.SetDefaultFileName(
        Y_LStringW((request.out / (YMakeSafeFileName(prefix + request.number, 200).str() + ".htm")).string()));
    defaults.SetOfferSave(true);
    Y_FileName written;
    if (!Y_ReportViewer::ViewReport(report, title, &defaults, Y_ReportViewer::ModeModeless, nullptr, nullptr,
                                    &written))
        return false;
    // With open set, the browser's result decides: false can then be returned although the file
    // has been written.
    return !request.open || Y_ReportViewer::OpenInBrowser(written);
}

int RunReportCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {{"--out", "DIR"}, {"--open"}, {"--kind", "KIND"}}, args, 2, 2); rc >= 0)
        return rc;
    const std::string& what = args.Operands()[0];
    const std::string& number = args.Operands()[1];
    if (what != "order" && what != "document") return HostUsageError(ctx, "'" + what + "' is neither order nor document");
    if (number.empty()) return HostUsageError(ctx, "the number is empty");
    // An order is looked up by its number alone, so a kind would have no effect there.
    if (what == "order" && args.Has("--kind")) return HostUsageError(ctx, "--kind goes with a document");
    const std::string* out = args.Value("--out");
    if (out && out->empty()) return HostUsageError(ctx, "--out needs a folder");
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    // An empty kind means that none was given.
    const Y_LStringW kind = args.Has("--kind") ? Y_LStringW(*args.Value("--kind")) : Y_LStringW();
    if (!WriteHostReport(host.WorkSpace(), what, number, out ? fs::path(*out) : DefaultReportFolder(ctx.db),
                         args.Has("--open"), kind)) {
        // What the component reported is the reason; a missing record was told already.
        if (HostHasPendingReports()) HostError("the report of the %s %s was not written", what.c_str(), number.c_str());
        return 1;
    }
    return 0;
}
