#include "DocumentsCommand.h"

#include <map>
#include <memory>

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "HostQueries.h"
#include "HostText.h"
#include "Workspace.h"

namespace {

// The order a position is in, whichever kind: main, glass or other production.
Y_LStringW OrderOf(const Y_DorvFertigungsPosition& p)
{
    for (const X_String* nr : {&p.GetFAuftragNr(), &p.GetGlasFAuftragNr(), &p.GetSonstFAuftragNr()})
        if (!nr->IsNull() && !nr->Get().IsEmpty()) return nr->Get();
    return "-";
}

}  // namespace

bool AskCompleteBelegData(Y_DorvServiceCallProcessor& processor, const Y_LStringW& belegArt, const Y_LStringW& belegNr)
{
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
    if (!positionen || !belege) {
        std::fprintf(stderr, "dorv: the position and document edit use cases are not registered\n");
        return false;
    }
    Y_DorvServiceCallProcessor processor(&ws);
    if (!AskCompleteBelegData(processor, belegArt, belegNr)) {
        processor.m_Error.AddHeadErrKey(Y_Uc_DorvBasis::KeyYpmServiceCall);
        processor.m_Error.HandleErrors();
        return false;
    }
    const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
    // The positions first, so that the document is rated on its new positions.
    Y_ID belegId;
    return reply && positionen->BearbeiteFPositionenFromYPM(reply.get(), belegArt, belegNr, belegId) &&
           belege->UpdateFertigungsBeleg(belegArt, belegNr, reply.get());
}

void PrintDocuments(IWorkSpace& ws, std::FILE* out)
{
    std::map<Y_ID, int> counts;
    for (const Y_DorvFertigungsPosition* p : LoadWhere<Y_DorvFertigungsPosition>(ws, "1 = 1"))
        ++counts[p->GetBelegId().Get()];
    std::fprintf(out, "%s %s %s %9s %s %s\n", Column("document", 14).c_str(), Column("kind", 16).c_str(),
                 Column("status", 24).c_str(), "positions", Column("start", 10).c_str(), "description");
    for (const Y_DorvFertigungsBeleg* b : LoadBelege(ws))
        std::fprintf(out, "%s %s %s %9d %s %s\n", Column(b->GetBelegNr().Get(), 14).c_str(),
                     Column(b->GetBelegArtT(), 16).c_str(), Column(b->GetFBelegStatus().GetT(), 24).c_str(),
                     counts[b->GetBelegId().Get()], Column(DateText(b->GetFertigungsBeginn()), 10).c_str(),
                     b->GetBezeichnung().Get().c_str());
}

bool PrintDocumentPositions(IWorkSpace& ws, const Y_LStringW& belegNr, std::FILE* out)
{
    const Y_DorvFertigungsBeleg* beleg = FindBelegByNr(ws, belegNr);
    if (!beleg) return false;
    std::fprintf(out, "%s %s %s %6s %s %s\n", Column("id", 20).c_str(), Column("position", 8).c_str(),
                 Column("status", 24).c_str(), "pieces", Column("order", 10).c_str(), "description");
    for (const Y_DorvFertigungsPosition* p : LoadPositionenOfBeleg(ws, beleg->GetBelegId().Get()))
        std::fprintf(out, "%s %s %s %6d %s %s\n", Column(p->GetYid().Get().ToString(), 20).c_str(),
                     Column(p->GetPosNr().Get(), 8).c_str(), Column(p->GetFPosStatus().GetT(), 24).c_str(),
                     p->GetStueck().Get(), Column(OrderOf(*p), 10).c_str(), p->GetKurzBez().Get().c_str());
    return true;
}

int RunDocumentsCommand(const std::string& dbPath, const std::vector<std::string>& args)
{
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: dorv [--db PATH] documents [NR]\n");
        return 2;
    }
    HostWorkspace host;
    if (!host.OpenAndStart(dbPath)) return 1;
    if (args.empty()) {
        PrintDocuments(host.WorkSpace(), stdout);
        return 0;
    }
    return PrintDocumentPositions(host.WorkSpace(), Y_LStringW(args[0]), stdout) ? 0 : 1;
}
