/*
 * Walks one database through the component from its start to printed papers, each step building on
 * what the earlier ones stored. Sample sales documents are loaded and taken over as production
 * documents, their free positions become orders, and the number of the first order is carried on
 * through editing, planning, marking as printed and the report. The workflow tasks are stored just
 * before that order is marked printed, and the outbox is printed after it. The first step that
 * fails ends the run with exit code 1, and nothing here takes back what the steps before it
 * stored.
 */
#include "DemoCommand.h"

#include "CreateCommand.h"
#include "DocumentSelection.h"
#include "DocumentsCommand.h"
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
#include "SettingsCommand.h"
#include "Workspace.h"
#include "WorkflowCommand.h"
#include "Dorv/frame/YDorvWorkFlowManager.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"

namespace {

// The sample production file another program could have written (resources/).
Y_LStringW ExterneFertigungSample() { return Y_Resource::GetResourceDirectory() + "/externe_fertigung.xml"; }

void Step(const Y_LStringW& title)
{
    HostFlushReports(false);   // what the last step told, before the next one starts
    std::printf("\n== %s\n", title.c_str());
}

// The documents of the sales-document module, as the component receives them when it asks for a
// document's complete data.
bool ListSalesDocuments(HostWorkspace& host)
{
    // A document that cannot be read is told and left out of the table while the others are still
    // listed; the false at the end then stops the demo before the take-over.
    bool ok = true;
    HostTable table({{HostHeading("BELEG")}, {HostHeading("HOST_BELEGART")}, {HostHeading("HOST_POSITIONEN"), true},
                     {HostHeading("DORV_BEZEICHNUNG")}});
    for (const Ypm_Beleg& beleg : host.Sales().GetBelege()) {
        // A processor of its own for each document, so that m_Error and the reply belong to this
        // document alone.
        Y_DorvServiceCallProcessor processor(&host.WorkSpace());
        if (!AskCompleteBelegData(processor, beleg.belegArt, beleg.belegNr)) {
            HostError("the sales document %s cannot be read: %s", beleg.belegNr.c_str(),
                      HostOneLine(processor.m_Error).c_str());
            ok = false;
            continue;
        }
        // The reply is owned here and has to outlive positionen, which is read from it. A missing
        // reply or a missing list counts as 0 positions.
        const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
        const Y_ExchangeItemSequence* positionen = reply ? reply->GetItemSequence("positionsliste") : nullptr;
        table.AddRow({beleg.belegNr, Y_AtVKBelegArt(beleg.belegArt).GetT(),
                      Y_LStringW::FromInt(positionen ? positionen->GetCount() : 0), beleg.bezeichnung});
    }
    table.Print(stdout);
    return ok;
}

// The ids of the free positions of a production document, at most count of them.
Y_Yid_Array FreePositionen(IWorkSpace& ws, const Y_LStringW& belegNr, int count)
{
    Y_Yid_Array ids;
    const Y_DorvFertigungsBeleg* beleg = FindBelegByNr(ws, belegNr);
    // An unknown document gives the same empty list as one without free positions; the caller
    // cannot tell them apart from the result.
    if (!beleg) return ids;
    // Keeps the order of FreePositionenOfBeleg: with count 2 and five free positions the first two
    // ids are taken and the other three passed over.
    for (const Y_DorvFertigungsPosition* p : FreePositionenOfBeleg(ws, beleg->GetBelegId().Get()))
        if (ids.GetSize() < count) ids.Add(p->GetYid().Get());
    return ids;
}

// The sample documents that are production documents already: the demo ran on the database before.
Y_LStringW TakenOverAlready(HostWorkspace& host)
{
    // Compares by number alone, not by kind, and returns the matches joined as "NR, NR". An empty
    // text means that none was taken over, which is what the demo needs to go on.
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
    // The numbers are fixed, so the documents must have been taken over before. The first order
    // draws on A-2024-1001 and the second on the two other documents, so they do not compete for
    // the same free positions.
    const Y_LStringW document = "A-2024-1001";
    if (!CreateOrderFromDocument(ws, document, {}, {}, first)) return false;
    std::printf("  order %s from the document %s\n", first.c_str(), document.c_str());

    // Up to two ids from one document and one from the other. Those of A-2024-1002 stand first
    // because the order takes its initial data from the document of the first position.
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
    // Both templates are looked up before anything is stored, so a missing one leaves no half of
    // the configuration behind.
    if (!YGetVeltoNachrichtenVorlageServer()->GetVorlageByKey(&host.WorkSpace(), "FA_GEDRUCKT", notice) ||
        !YGetVeltoNachrichtenVorlageServer()->GetVorlageByKey(&host.WorkSpace(), "FA_MAIL_KUNDE", mail))
        return false;
    Y_WorkFlowKonfigEintrag n;
    n.modul = modul;
    n.event = Y_AtYbsEvents::KeyAVDruckOriginal;
    n.task = Y_AtWorkFlowTaskNames::KeyCreateVeltoNotify;
    // The parameters go by position: first the kind of object, then the id of the message template
    // as text.
    n.params = {Y_AtYbsObject::KeyFertigungsAuftrag, notice.id.ToString()};
    Y_MsgRecipientListe recipients;
    recipients.Add(Y_MsgRecipient(Y_MsgRecipient::Art::User, Y_CurrentUser::Get().login));
    n.recipients = recipients.ToBlob();
    Y_WorkFlowKonfigEintrag m;
    m.modul = modul;
    m.event = Y_AtYbsEvents::KeyAVDruckOriginal;
    m.task = Y_AtWorkFlowTaskNames::KeySendEmail;
    // The mail entry sets no recipients. Its address is the third parameter instead, written with
    // placeholders for the customer's name and e-mail, because the customer differs from document
    // to document.
    m.params = {Y_AtYbsObject::KeyFertigungsAuftrag, mail.id.ToString(), "{KUNDE_NAME} <{KUNDE_EMAIL}>"};
    // The notification is stored first; if adding the mail then fails, the notification's entry
    // stays and the function still returns false. The task numbers are printed only after this,
    // since nothing above sets nr.
    if (!Y_WorkFlowKonfiguration::Add(&host.DataBase(), n) || !Y_WorkFlowKonfiguration::Add(&host.DataBase(), m))
        return false;
    std::printf("  task %d: %s to user:%s\n", n.nr, n.task.c_str(), Y_CurrentUser::Get().login.c_str());
    std::printf("  task %d: %s to the customer of each document\n", m.nr, m.task.c_str());
    return true;
}

}  // namespace

int RunDemoCommand(const HostContext& ctx)
{
    HostArgs args;
    // A result of 0 or more is an exit code and ends the command; a negative one means carry on.
    if (const int rc = ParseCommandArgs(ctx, {}, args, 0, 0); rc >= 0) return rc;
    const std::string& dbPath = ctx.db;
    HostWorkspace host;
    if (!host.Open(dbPath)) return 1;

    Step("start the component");
    if (!host.StartAndReport(dbPath, stdout)) return 1;

    Step("module settings");
    PrintModuleSettings(host, stdout);

    Step("the database's build");
    // Only the plan is made and shown. The demo goes on even when plan.needed is set, and applies
    // no upgrade itself.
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
    // Failure shows in the error text, not in the count: 0 documents added with an empty error is
    // no failure.
    if (!error.IsEmpty()) {
        HostError("cannot fill the sales documents: %s", HostOneLine(error).c_str());
        return 1;
    }
    // This has to stand between loading and take-over: it compares with the sales documents just
    // loaded, and after the take-over it would find a match on a new database too.
    if (const Y_LStringW taken = TakenOverAlready(host); !taken.IsEmpty()) {
        HostError("the database holds the demo's documents already (%s); the demo runs on a new database",
                  taken.c_str());
        return 1;
    }
    std::printf("  sample documents added: %d\n", added);
    if (!ListSalesDocuments(host)) return 1;

    Step("take the sales documents over as production documents");
    // Goes over everything GetBelege returns, not just what was added above, and stops at the
    // first document that fails.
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
    // Shown before any order is created, while the positions of all documents taken over are still
    // free.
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
    // The tasks are tied to the print event, so they must be stored before the order is marked
    // printed below; added later they would miss it.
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

    Step("outbox");
    PrintOutbox(host.WorkSpace(), stdout);

    Step("HTML report of the order " + first);
    if (!WriteHostReport(host.WorkSpace(), "order", first.str(), DefaultReportFolder(dbPath), false)) return 1;

    Step("print the orders as a list and as labels");
    IStorableListe orders;
    // Loaded after the order was marked printed, so the papers are made from the state after that
    // step. The one list serves both passes of the loop, first the list and then the labels.
    for (Y_DorvFertigungsAuftrag* order : LoadFAuftraege(host.WorkSpace())) orders.AddTail(order);
    for (const bool labels : {false, true}) {
        std::string written;
        if (!HostPrintOrders(dbPath, orders, labels, nullptr, nullptr, written)) return 1;
        std::printf("  %s: %s\n", labels ? "labels" : "list", written.c_str());
    }
    return 0;
}
