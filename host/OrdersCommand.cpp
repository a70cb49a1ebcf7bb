#include "OrdersCommand.h"

#include "HostQueries.h"
#include "HostText.h"
#include "Workspace.h"

void PrintOrders(IWorkSpace& ws, std::FILE* out)
{
    std::fprintf(out, "%s %s %s %s %s %s\n", Column("kind", 20).c_str(), Column("order", 10).c_str(),
                 Column("description", 50).c_str(), Column("status", 20).c_str(), Column("print status", 16).c_str(),
                 "start");
    for (const Y_DorvFertigungsAuftrag* a : LoadFAuftraege(ws))
        std::fprintf(out, "%s %s %s %s %s %s\n", Column(a->GetFAuftragArt().GetT(), 20).c_str(),
                     Column(a->GetFAuftragNr(), 10).c_str(), Column(a->GetBezeichnung(), 50).c_str(),
                     Column(a->GetFAuftragStatus().GetT(), 20).c_str(), Column(a->GetDruckStatus().GetT(), 16).c_str(),
                     DateText(X_Date(a->GetFertigungsBeginn())).c_str());
}

int RunOrdersCommand(const std::string& dbPath)
{
    HostWorkspace host;
    if (!host.OpenAndStart(dbPath)) return 1;
    PrintOrders(host.WorkSpace(), stdout);
    return 0;
}
