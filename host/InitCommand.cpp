/*
 * Opens the database first and starts the component on it second; either failing gives exit code
 * 1.
 */
#include "InitCommand.h"

#include "Workspace.h"

int RunInitCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {}, args, 0, 0); rc >= 0) return rc;
    HostWorkspace host;
    if (!host.Open(ctx.db)) return 1;
    return host.StartAndReport(ctx.db, stdout) ? 0 : 1;
}
