/*
 * Runs the synchronisation on an opened and started workspace and turns its result into the exit
 * code: 1 with a message when opening or synchronising fails, otherwise 0.
 */
#include "SyncCommand.h"

#include <cstdio>

#include "HostMessages.h"
#include "HostQueries.h"
#include "Workspace.h"

int RunSyncCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {}, args, 0, 0); rc >= 0) return rc;
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    if (!host.Root()->YPMAuftraegeSynchronisieren(nullptr)) {
        HostError("the production documents were not synchronised to the end");
        return 1;
    }
    std::printf("production documents synchronised with the sales documents\n");
    return 0;
}
