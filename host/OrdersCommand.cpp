#include "OrdersCommand.h"

#include "HostQueries.h"
#include "HostTable.h"
#include "HostText.h"
#include "Workspace.h"

void PrintOrders(IWorkSpace& ws, std::FILE* out)
{
    HostTable table({{HostHeading("HOST_FAUFTRAGART")}, {HostHeading("FAUFTRAG")}, {HostHeading("DORV_BEZEICHNUNG")},
                     {HostHeading("DORV_FAUFTRAGSTATUS")}, {HostHeading("DORV_DRUCKSTATUS")},
                     {HostHeading("DORV_FERTIGUNGSBEGINN")}});
    for (const Y_DorvFertigungsAuftrag* a : LoadFAuftraege(ws))
        table.AddRow({a->GetFAuftragArt().GetT(), a->GetFAuftragNr(), a->GetBezeichnung(), a->GetFAuftragStatus().GetT(),
                      a->GetDruckStatus().GetT(), DateText(X_Date(a->GetFertigungsBeginn()))});
    table.Print(out);
}

int RunOrdersCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {}, args, 0, 0); rc >= 0) return rc;
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    PrintOrders(host.WorkSpace(), stdout);
    return 0;
}
