#include "InitCommand.h"

#include "Workspace.h"

int RunInitCommand(const std::string& dbPath)
{
    HostWorkspace host;
    if (!host.Open(dbPath)) return 1;
    return host.StartAndReport(dbPath, stdout) ? 0 : 1;
}
