/*
 * Lists production documents and their positions, and brings sales documents into production. For
 * a take-over, AskCompleteBelegData sends the document's number and kind to the sales-document
 * service through a processor, which keeps the reply or the error for the caller; the document use
 * case then stores what the reply holds. The documents command prints the plain lists itself and
 * hands every other form to the document window.
 */
#include "DocumentsCommand.h"

#include <map>
#include <memory>

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "HostMessages.h"
#include "DocumentSelection.h"
#include "HostQueries.h"
#include "HostTable.h"
#include "HostText.h"
#include "Workspace.h"

namespace {

// The order a position is in, whichever kind: main, glass or other production.
Y_LStringW OrderOf(const Y_DorvFertigungsPosition& p)
{
    // The first number that is set and not empty wins, in the order main, glass, other. Null is
    // tested before the value is read.
    for (const X_String* nr : {&p.GetFAuftragNr(), &p.GetGlasFAuftragNr(), &p.GetSonstFAuftragNr()})
        if (!nr->IsNull() && !nr->Get().IsEmpty()) return nr->Get();
    return "-";
}

}  // namespace

bool AskCompleteBelegData(Y_DorvServiceCallProcessor& processor, const Y_LStringW& belegArt, const Y_LStringW& belegNr)
{
    // The result tells only whether the call worked. The data stay in the processor until
    // TakeReply, and the reason for a failure is in its m_Error.
    Y_ExchangeItemClass request("service_data");
    request.AddStringValue("belegnr", belegNr);
    request.AddStringValue("belegart", belegArt);
    Y_ExchangeContainerInfo info(true);
    return processor.ProcessYpmServiceCall(Y_SalesDocumentStandIn::ServiceGetCompleteBelegData, request, &info);
}

bool TakeOverSalesDocument(IWorkSpace& ws, const Y_LStringW& belegArt, const Y_LStringW& belegNr)
{
    auto* positionen = HostUseCase<Y_Uc_DorvFPositionBearbeiten>();
    auto* belege = HostUseCase<Y_Uc_DorvBelegBearbeiten>();
    // Only belege is called below; testing positionen as well makes the take-over fail before the
    // service is asked when the position use case is missing.
    if (!positionen || !belege) {
        HostError("the position and document edit use cases are not registered");
        return false;
    }
    Y_DorvServiceCallProcessor processor(&ws);
    if (!AskCompleteBelegData(processor, belegArt, belegNr)) {
        // The general heading goes in front of the service's own error before both are reported.
        processor.m_Error.AddHeadErrKey(Y_Uc_DorvBasis::KeyYpmServiceCall);
        processor.m_Error.HandleErrors();
        return false;
    }
    // The reply stays owned here while the use case reads it through a plain pointer. Without a
    // reply nothing is stored and the result is false.
    const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
    return reply && belege->UebernehmeBelegFromYPM(reply.get(), belegArt, belegNr);
}

void PrintDocuments(IWorkSpace& ws, std::FILE* out)
{
    // One pass over all positions counts them per document, which saves a query for each row of
    // the table.
    std::map<Y_ID, int> counts;
    for (const Y_DorvFertigungsPosition* p : LoadWhere<Y_DorvFertigungsPosition>(ws, "1 = 1"))
        ++counts[p->GetBelegId().Get()];
    HostTable table({{HostHeading("BELEG")}, {HostHeading("HOST_BELEGART")}, {HostHeading("DORV_FAUFTRAGSTATUS")},
                     {HostHeading("HOST_POSITIONEN"), true}, {HostHeading("DORV_FERTIGUNGSBEGINN")},
                     {HostHeading("DORV_BEZEICHNUNG")}});
    // A document without positions has no entry in counts, and the lookup then yields 0.
    for (const Y_DorvFertigungsBeleg* b : LoadBelege(ws))
        table.AddRow({b->GetBelegNr().Get(), b->GetBelegArtT(), b->GetFBelegStatus().GetT(),
                      Y_LStringW::FromInt(counts[b->GetBelegId().Get()]), DateText(b->GetFertigungsBeginn()),
                      b->GetBezeichnung().Get()});
    table.Print(out);
}

bool PrintDocumentPositions(IWorkSpace& ws, const Y_LStringW& belegNr, const Y_LStringW& belegArt, std::FILE* out)
{
    const Y_DorvFertigungsBeleg* beleg = FindBelegByNr(ws, belegNr, belegArt);
    // An unknown document prints no table at all, whereas one without positions prints the
    // headings and counts as success.
    if (!beleg) return false;
    HostTable table({{HostHeading("HOST_ID")}, {HostHeading("POSITION")}, {HostHeading("DORV_FAUFTRAGSTATUS")},
                     {HostHeading("DORV_STUECK"), true}, {HostHeading("FAUFTRAG")}, {HostHeading("DORV_BEZEICHNUNG")}});
    for (const Y_DorvFertigungsPosition* p : LoadPositionenOfBeleg(ws, beleg->GetBelegId().Get()))
        table.AddRow({p->GetYid().Get().ToString(), p->GetPosNr().Get(), p->GetFPosStatus().GetT(),
                      Y_LStringW::FromInt(p->GetStueck().Get()), OrderOf(*p), p->GetKurzBez().Get()});
    table.Print(out);
    return true;
}

int RunDocumentsCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, kDocumentSelectionOptions, args); rc >= 0) return rc;
    // Must come before the workspace is opened, because RunDocumentSelection opens its own.
    if (IsDocumentSelection(args)) return RunDocumentSelection(ctx, args);
    // These two options do not lead to the document window by themselves, so they can still turn
    // up here, where the plain lists have no use for them.
    for (const char* option : {"--text", "--out"})
        if (args.Has(option)) return HostUsageError(ctx, std::string(option) + " goes with a command on a document");
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    if (args.Operands().empty()) {
        PrintDocuments(host.WorkSpace(), stdout);
        return 0;
    }
    const Y_LStringW kind = args.Has("--kind") ? Y_LStringW(*args.Value("--kind")) : Y_LStringW();
    return PrintDocumentPositions(host.WorkSpace(), Y_LStringW(args.Operands()[0]), kind, stdout) ? 0 : 1;
}
