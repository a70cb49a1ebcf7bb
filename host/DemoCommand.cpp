#include "DemoCommand.h"

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "DocumentsCommand.h"
#include "Workspace.h"

namespace {

void Step(const char* title) { std::printf("\n== %s\n", title); }

// The documents of the sales-document module, as the component receives them when it asks for a
// document's complete data.
bool ListSalesDocuments(HostWorkspace& host)
{
    bool ok = true;
    for (const Ypm_Beleg& beleg : host.Sales().GetBelege()) {
        Y_DorvServiceCallProcessor processor(&host.WorkSpace());
        Y_ExchangeItemClass request("service_data");
        request.AddStringValue("belegnr", beleg.belegNr);
        request.AddStringValue("belegart", beleg.belegArt);
        Y_ExchangeContainerInfo info(true);
        if (!processor.ProcessYpmServiceCall(Y_SalesDocumentStandIn::ServiceGetCompleteBelegData, request, &info)) {
            std::fprintf(stderr, "dorv: document %s: %s\n", beleg.belegNr.c_str(), processor.m_Error.ToText().c_str());
            ok = false;
            continue;
        }
        const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
        const Y_ExchangeItemSequence* positionen = reply ? reply->GetItemSequence("positionsliste") : nullptr;
        std::printf("  %-12s %-16s %2d positions  %s\n", beleg.belegNr.c_str(),
                    Y_AtVKBelegArt(beleg.belegArt).GetT().c_str(), positionen ? positionen->GetCount() : 0,
                    beleg.bezeichnung.c_str());
    }
    return ok;
}

}  // namespace

int RunDemoCommand(const std::string& dbPath)
{
    HostWorkspace host;
    if (!host.Open(dbPath)) return 1;

    Step("start the component");
    if (!host.StartAndReport(dbPath, stdout)) return 1;

    Step("sales documents of the sales-document module");
    Y_Error error;
    const int added = host.Sales().LoadSampleData(error);
    if (!error.IsEmpty()) {
        std::fprintf(stderr, "dorv: cannot fill the sales documents: %s\n", error.ToText().c_str());
        return 1;
    }
    std::printf("  sample documents added: %d\n", added);
    if (!ListSalesDocuments(host)) return 1;

    Step("take the sales documents over as production documents");
    for (const Ypm_Beleg& beleg : host.Sales().GetBelege())
        if (!TakeOverSalesDocument(host.WorkSpace(), beleg.belegArt, beleg.belegNr)) {
            std::fprintf(stderr, "dorv: the document %s was not taken over\n", beleg.belegNr.c_str());
            return 1;
        }
    PrintDocuments(host.WorkSpace(), stdout);
    return 0;
}
