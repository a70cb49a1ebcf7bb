#include "DemoCommand.h"

#include "CreateCommand.h"
#include "DocumentSelection.h"
#include "DocumentsCommand.h"
#include "ExportSelectionCommand.h"
#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/orders/YUcDorvBelegAuswaehlen.h"
#include "Dorv/settings/YUcDorvUpgrade.h"
#include "HostMessages.h"
#include "ImportCommand.h"
#include "HostQueries.h"
#include "HostTable.h"
#include "OrderCommand.h"
#include "OrdersCommand.h"
#include "PlanCommand.h"
#include "PositionsCommand.h"
#include "PrintCommand.h"
#include "ReportCommand.h"
#include "SalesCommand.h"
#include "SettingsCommand.h"
#include "Workspace.h"
#include "WorkflowCommand.h"
#include "Dorv/frame/YDorvWorkFlowManager.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YPacModelDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "Dorv/settings/YPacModelBelegAufteilEinstellungen.h"
#include "Dorv/settings/YUcFAufteilEinstellungen.h"

namespace {

// The sample production file another program could have written (resources/).
Y_LStringW ExterneFertigungSample() { return Y_Resource::GetResourceDirectory() + "/externe_fertigung.xml"; }

void Step(const Y_LStringW& title)
{
    HostFlushReports(false);   // what the last step told, before the next one starts
    std::printf("\n== %s\n", title.c_str());
}

// The ids of the free positions of a production document, at most count of them.
Y_Yid_Array FreePositionen(IWorkSpace& ws, const Y_LStringW& belegNr, int count)
{
    Y_Yid_Array ids;
    const Y_DorvFertigungsBeleg* beleg = FindBelegByNr(ws, belegNr);
    if (!beleg) return ids;
    for (const Y_DorvFertigungsPosition* p : FreePositionenOfBeleg(ws, beleg->GetBelegId().Get()))
        if (ids.GetSize() < count) ids.Add(p->GetYid().Get());
    return ids;
}

// The sample documents that are production documents already: the demo ran on the database before.
Y_LStringW TakenOverAlready(HostWorkspace& host)
{
    Y_LStringW numbers;
    for (const Y_DorvFertigungsBeleg* b : LoadBelege(host.WorkSpace()))
        for (const Ypm_Beleg& sample : host.Sales().GetBelege())
            if (sample.belegNr == b->GetBelegNr().Get())
                numbers += (numbers.IsEmpty() ? "" : ", ") + sample.belegNr;
    return numbers;
}

// One order from a whole document, one from positions picked out of two documents.
bool CreateOrders(IWorkSpace& ws, Y_LStringW& first)
{
    const Y_LStringW document = "A-2024-1001";
    if (!CreateOrderFromDocument(ws, document, {}, {}, first)) return false;
    std::printf("  order %s from the document %s\n", first.c_str(), document.c_str());

    Y_Yid_Array picked = FreePositionen(ws, "A-2024-1002", 2);
    const Y_Yid_Array more = FreePositionen(ws, "A-2024-1003", 1);
    for (int i = 0; i < more.GetSize(); ++i) picked.Add(more.GetAt(i));
    Y_LStringW second;
    if (!CreateOrderFromPositions(ws, picked, "Fenster Schneider und Zollhaus", second)) return false;
    Y_LStringW ids;
    for (int i = 0; i < picked.GetSize(); ++i) ids += (i ? Y_LStringW(",") : Y_LStringW()) + picked.GetAt(i).ToString();
    std::printf("  order %s from the positions %s of A-2024-1002 and A-2024-1003\n", second.c_str(), ids.c_str());
    return true;
}

// A notification to the person at the terminal and an e-mail to each document's customer when an
// order's papers are printed.
bool ConfigureWorkflow(HostWorkspace& host)
{
    const Y_LStringW modul = YGetDorvWorkFlowManager().GetModulName();
    Y_VeltoNachrichtenVorlage notice, mail;
    if (!YGetVeltoNachrichtenVorlageServer()->GetVorlageByKey(&host.WorkSpace(), "FA_GEDRUCKT", notice) ||
        !YGetVeltoNachrichtenVorlageServer()->GetVorlageByKey(&host.WorkSpace(), "FA_MAIL_KUNDE", mail))
        return false;
    Y_WorkFlowKonfigEintrag n;
    n.modul = modul;
    n.event = Y_AtYbsEvents::KeyAVDruckOriginal;
    n.task = Y_AtWorkFlowTaskNames::KeyCreateVeltoNotify;
    n.params = {Y_AtYbsObject::KeyFertigungsAuftrag, notice.id.ToString()};
    Y_MsgRecipientListe recipients;
    recipients.Add(Y_MsgRecipient(Y_MsgRecipient::Art::User, Y_CurrentUser::Get().login));
    n.recipients = recipients.ToBlob();
    Y_WorkFlowKonfigEintrag m;
    m.modul = modul;
    m.event = Y_AtYbsEvents::KeyAVDruckOriginal;
    m.task = Y_AtWorkFlowTaskNames::KeySendEmail;
    m.params = {Y_AtYbsObject::KeyFertigungsAuftrag, mail.id.ToString(), "{KUNDE_NAME} <{KUNDE_EMAIL}>"};
    if (!Y_WorkFlowKonfiguration::Add(&host.DataBase(), n) || !Y_WorkFlowKonfiguration::Add(&host.DataBase(), m))
        return false;
    std::printf("  task %d: %s to user:%s\n", n.nr, n.task.c_str(), Y_CurrentUser::Get().login.c_str());
    std::printf("  task %d: %s to the customer of each document\n", m.nr, m.task.c_str());
    return true;
}

// A rule that takes the positions whose short text is like the pattern.
Y_AufteilungsRegel DemoRule(const char* key, const char* bezeichnung, const char* kennung, const char* like)
{
    Y_AufteilungsRegel regel;
    regel.SetKey(key);
    regel.SetBezeichnung(bezeichnung);
    regel.SetKennung(kennung);
    regel.GetFilterQueryObjectForChange().AddEntry(
        Y_QueryEntry("FAP_POSITIONEN/FAP_POS_KURZBEZ", Y_QueryOperator::Like, {like}));
    return regel;
}

// Two rules for production orders: the windows of a document by their article, one order each,
// the largest position numbers first; the doors of all documents together.
bool AddDemoSplitRules()
{
    auto* settings = HostUseCase<Y_Uc_FAufteilEinstellungen>();
    Y_Pac_Model_FAufteilEinstellungen* model = settings ? settings->GetModel() : nullptr;
    if (!model || !settings->Start()) return false;
    Y_AufteilungsRegel fenster = DemoRule("FENSTER", "Fenster nach Artikel", "F", "*fenster*");
    fenster.GetGruppierungSortObjectForChange().AddEntry("FAP_POSITIONEN/FAP_POS_ARTNR");
    fenster.GetSortObjectForChange().AddEntry("FAP_POSNR", false);
    if (!model->InsertAufteilungsRegel(fenster) || !model->InsertAufteilungsRegel(DemoRule("TUEREN", "Türen", "T", "*tür*")) ||
        !model->SaveBelegAufteilEinstellungen())
        return false;
    for (const Y_AufteilungsRegel& r : model->GetAufteilungsVorschrift())
        std::printf("  rule %s: %s\n", r.GetKey().c_str(), r.GetBezeichnung().c_str());
    return true;
}

// Documents that come in later: a batch makes their orders, one is split by the rules, the
// sales-document module cancels a position, changes a document and the two are synchronised.
bool DemoLaterDocuments(HostWorkspace& host)
{
    Step("more sales documents come in");
    Y_Error error;
    if (host.Sales().LoadLaterSampleData(error) != 3) {
        HostError("cannot add the later sales documents: %s", HostOneLine(error).c_str());
        return false;
    }
    for (const char* nr : {"A-2024-1004", "A-2024-1005", "A-2024-1006"})
        if (!TakeOverSalesDocument(host.WorkSpace(), Y_AtVKBelegArt::KeyAuftrag, nr)) {
            HostError("the document %s was not taken over", nr);
            return false;
        }
    std::printf("  A-2024-1004, A-2024-1005 and A-2024-1006 taken over\n");

    Step("a batch: one order for each of A-2024-1001, A-2024-1004 and A-2024-1005");
    const std::string batch = "A-2024-1001,A-2024-1004,A-2024-1005";
    if (CreateBatch(host.WorkSpace(), &batch) != 0) return false;

    Step("split rules of production orders");
    if (!AddDemoSplitRules()) {
        HostError("the split rules were not stored");
        return false;
    }

    Step("split A-2024-1006 by the rules");
    if (CreateSplit(host.WorkSpace(), "production", "A-2024-1006") != 0) return false;

    Step("the sales-document module cancels position 5 of A-2024-1006");
    if (RunSalesOperation(host, {"A-2024-1006", "cancel", "5"}) != 0) return false;
    if (!PrintDocumentPositions(host.WorkSpace(), "A-2024-1006", {}, stdout)) return false;

    Step("the sales-document module renames A-2024-1005 without telling; synchronise");
    if (RunSalesOperation(host, {"A-2024-1005", "change", "--description", "Kellerfenster Vogel, Sicherheitsglas", "--quiet"}) != 0)
        return false;
    if (!host.Root()->YPMAuftraegeSynchronisieren(nullptr)) {
        HostError("the production documents were not synchronised");
        return false;
    }
    std::printf("  production documents synchronised\n");
    return true;
}

}  // namespace

int RunDemoCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {}, args, 0, 0); rc >= 0) return rc;
    const std::string& dbPath = ctx.db;
    HostWorkspace host;
    if (!host.Open(dbPath)) return 1;

    Step("start the component");
    if (!host.StartAndReport(dbPath, stdout)) return 1;

    Step("module settings");
    PrintModuleSettings(host, stdout);

    Step("the database's build");
    Y_UpgradePlan plan;
    auto* upgrade = HostUseCase<Y_Uc_DorvUpgrade>();
    if (!upgrade || !upgrade->MakeUpgradePlan(plan)) {
        HostError("cannot tell the build of the database");
        return 1;
    }
    std::printf("  module %s at build %d: %s\n", plan.module.c_str(), plan.currentBuild,
                plan.needed ? "needs an upgrade" : "nothing to upgrade (dorv upgrade brings older databases here)");

    Step("sales documents of the sales-document module");
    Y_Error error;
    const int added = host.Sales().LoadSampleData(error);
    if (!error.IsEmpty()) {
        HostError("cannot fill the sales documents: %s", HostOneLine(error).c_str());
        return 1;
    }
    if (const Y_LStringW taken = TakenOverAlready(host); !taken.IsEmpty()) {
        HostError("the database holds the demo's documents already (%s); the demo runs on a new database",
                  taken.c_str());
        return 1;
    }
    std::printf("  sample documents added: %d\n", added);
    if (!PrintSalesDocuments(host)) return 1;

    Step("take the sales documents over as production documents");
    for (const Ypm_Beleg& beleg : host.Sales().GetBelege())
        if (!TakeOverSalesDocument(host.WorkSpace(), beleg.belegArt, beleg.belegNr)) {
            HostError("the document %s was not taken over", beleg.belegNr.c_str());
            return 1;
        }
    PrintDocuments(host.WorkSpace(), stdout);

    Step("the document window's status tree");
    auto* selection = HostUseCase<Y_Uc_DorvBelegAuswaehlen>();
    if (!selection || !selection->GetModel() || !PrintDocumentTree(*selection->GetModel())) return 1;

    Step("free positions in the position chooser");
    if (!PrintFreePositions(8)) return 1;

    Step("create production orders");
    Y_LStringW first;
    if (!CreateOrders(host.WorkSpace(), first)) return 1;

    Step("edit, close and reactivate the order " + first);
    if (!DemoEditOrder(first)) return 1;

    Step("plan the order " + first + " in the planning grid");
    if (!DemoPlanOrder(first)) return 1;

    Step("read the external production file " + ExterneFertigungSample());
    Y_LStringW imported;
    if (!ImportProductionFile(*host.Root(), ExterneFertigungSample(), imported)) return 1;
    std::printf("  order %s from the production file\n", imported.c_str());

    Step("production orders");
    PrintOrders(host.WorkSpace(), stdout);

    Step("production documents with their new statuses");
    PrintDocuments(host.WorkSpace(), stdout);

    Step("workflow: tasks when an order's papers are printed");
    if (!ConfigureWorkflow(host)) {
        HostError("the workflow tasks were not configured");
        return 1;
    }

    Step("mark the order " + first + " printed");
    auto* edit = HostUseCase<Y_Uc_DorvFAuftragBearbeiten>();
    Y_ErrorLog log;
    if (!edit || !edit->SetFAuftragGedruckt(first, log)) {
        HostError("the order %s was not marked printed: %s", first.c_str(), log.ToText().c_str());
        return 1;
    }
    std::printf("  %s printed\n", first.c_str());

    Step("production orders after printing");
    PrintOrders(host.WorkSpace(), stdout);

    Step("the order window: the order tree, and the orders by production start, latest first");
    auto* window = HostUseCase<Y_Uc_DorvFAuftragAuswaehlen>();
    if (!window || !window->GetModel() || !PrintOrderTree(*window->GetModel())) return 1;
    Y_Pac_Model_DorvFAuftragAuswaehlen& windowModel = *window->GetModel();
    windowModel.ResetQueryObject();
    windowModel.SortResult(3, false);
    if (!windowModel.StartPSearch()) {
        HostError("the production orders could not be searched");
        return 1;
    }
    PrintOrderList(windowModel, windowModel.GetFAuftragPSearchListe(), {1, 3, 5, 21, 2});

    Step("production data for the sibling modules");
    if (!DemoProductionData(host, first)) return 1;

    Step("outbox");
    PrintOutbox(host.WorkSpace(), stdout);

    Step("HTML report of the order " + first);
    if (!WriteHostReport(host.WorkSpace(), "order", first.str(), DefaultReportFolder(dbPath), false)) return 1;

    if (!DemoLaterDocuments(host)) return 1;

    Step("print the orders as a list and as labels");
    IStorableListe orders;
    for (Y_DorvFertigungsAuftrag* order : LoadFAuftraege(host.WorkSpace())) orders.AddTail(order);
    for (const bool labels : {false, true}) {
        std::string written;
        if (!HostPrintOrders(dbPath, orders, labels, nullptr, nullptr, written)) return 1;
        std::printf("  %s: %s\n", labels ? "labels" : "list", written.c_str());
    }

    Step("production orders at the end");
    PrintOrders(host.WorkSpace(), stdout);

    Step("production documents at the end");
    PrintDocuments(host.WorkSpace(), stdout);
    return 0;
}
