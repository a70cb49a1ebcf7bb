/*
 * Lists the number ranges of a database or creates a new one. RunRangesCommand checks the operands
 * before it opens the database, then hands the shared number range server to List or Create.
 * Create fills a data record from the operands, refuses forms and start counters it cannot use,
 * and leaves storing to the server. Usage problems and refused input end with 2 or the usage exit
 * code, failed reads and writes with 1.
 */
#include "RangesCommand.h"

#include <cstdio>
#include <string>

#include "HostMessages.h"
#include "HostTable.h"
#include "Workspace.h"
#include "YCS32U.h"
#include "ycs/YNummernkreisServer.h"

namespace {

int List(Y_UC_Nummernkreise& server)
{
    std::vector<Y_NummernkreisDaten> ranges;
    if (!server.GetAllNummernkreise(ranges)) {
        HostError("cannot read the number ranges");
        return 1;
    }
    HostTable table({{HostHeading("HOST_NKREIS_KEY")}, {HostHeading("DORV_BEZEICHNUNG")}, {HostHeading("HOST_NKREIS_FORMAT")},
                     {HostHeading("HOST_NKREIS_ZAEHLER"), true}, {HostHeading("HOST_NKREIS_HOECHSTER"), true}});
    for (const Y_NummernkreisDaten& d : ranges)
        table.AddRow({d.key, d.bezeichnung, d.format, Y_LStringW::FromInt(d.zaehler), Y_LStringW::FromInt(d.maxZaehler)});
    table.Print(stdout);
    return 0;
}

int Create(const HostContext& ctx, Y_UC_Nummernkreise& server, const std::vector<std::string>& args)
{
    Y_NummernkreisDaten d;
    d.key = args[1];
    d.format = args[2];
    // CreateNummernkreis takes the record as it stands, so fields not set here keep the defaults
    // of Y_NummernkreisDaten; without START that includes the counter.
    d.maxZaehler = 0;   // as far as the form goes
    // The ranges made here number production orders: a form without a counter would give every
    // order the same number.
    Y_NKreisFormat format;
    // Only a form that parses and lacks a counter is refused here. One that does not parse goes on
    // to CreateNummernkreis, whose failure gives exit code 1.
    if (format.Parse(d.format) && !format.HasCounter()) {
        HostError("the form '%s' has no counter ({N}); every order would get the same number", d.format.c_str());
        return 2;
    }
    if (args.size() > 3) {
        long long start = 0;
        if (!Y_LStringW(args[3]).ToInt64(start) || start < 0)
            return HostUsageError(ctx, "the start counter '" + args[3] + "' is no whole number of 0 or more");
        d.zaehler = d.minZaehler = start;
    }
    d.bezeichnung = args.size() > 4 ? Y_LStringW(args[4]) : d.key;
    Y_ID id;
    if (!server.CreateNummernkreis(d, id)) {
        HostError("the number range %s was not created", d.key.c_str());
        return 1;
    }
    std::printf("created number range %s: format %s, counter %lld\n", d.key.c_str(), d.format.c_str(), d.zaehler);
    return 0;
}

}  // namespace

int RunRangesCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {}, args, 0, 5); rc >= 0) return rc;
    const std::vector<std::string>& operands = args.Operands();
    if (!operands.empty() && operands[0] != "create") return HostUsageError(ctx, "unknown argument '" + operands[0] + "'");
    // Create reads args[1] and args[2] unchecked, so this line must stay ahead of it: "create A"
    // has two operands and stops here.
    if (operands.size() == 1 || operands.size() == 2) return HostUsageError(ctx, "create needs KEY and FORMAT");
    Y_DataBase db;
    if (!OpenHostDataBase(db, ctx.db)) return 1;
    Y_UC_Nummernkreise* server = YGetNummernkreisServer();
    return operands.empty() ? List(*server) : Create(ctx, *server, operands);
}
