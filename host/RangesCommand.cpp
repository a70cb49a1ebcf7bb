#include "RangesCommand.h"

#include <cstdio>
#include <string>

#include "HostText.h"
#include "Workspace.h"
#include "YCS32U.h"
#include "ycs/YNummernkreisServer.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: dorv [--db PATH] ranges [create KEY FORMAT [START] [DESCRIPTION]]\n");
    return 2;
}

int List(Y_UC_Nummernkreise& server)
{
    std::vector<Y_NummernkreisDaten> ranges;
    if (!server.GetAllNummernkreise(ranges)) return 1;
    std::printf("%s %s %s %12s %12s\n", Column("key", 20).c_str(), Column("description", 40).c_str(),
                Column("format", 20).c_str(), "counter", "highest");
    for (const Y_NummernkreisDaten& d : ranges)
        std::printf("%s %s %s %12lld %12lld\n", Column(d.key, 20).c_str(), Column(d.bezeichnung, 40).c_str(),
                    Column(d.format, 20).c_str(), d.zaehler, d.maxZaehler);
    return 0;
}

int Create(Y_UC_Nummernkreise& server, const std::vector<std::string>& args)
{
    if (args.size() < 3 || args.size() > 5) return Usage();
    Y_NummernkreisDaten d;
    d.key = args[1];
    d.format = args[2];
    d.maxZaehler = 0;   // as far as the form goes
    if (args.size() > 3) {
        long long start = 0;
        if (!Y_LStringW(args[3]).ToInt64(start) || start < 0) {
            std::fprintf(stderr, "dorv: the start counter '%s' is no whole number of 0 or more\n", args[3].c_str());
            return 2;
        }
        d.zaehler = d.minZaehler = start;
    }
    d.bezeichnung = args.size() > 4 ? Y_LStringW(args[4]) : d.key;
    Y_ID id;
    if (!server.CreateNummernkreis(d, id)) return 1;
    std::printf("created number range %s: format %s, counter %lld\n", d.key.c_str(), d.format.c_str(), d.zaehler);
    return 0;
}

}  // namespace

int RunRangesCommand(const std::string& dbPath, const std::vector<std::string>& args)
{
    if (!args.empty() && args[0] != "create") return Usage();
    Y_DataBase db;
    if (!OpenHostDataBase(db, dbPath)) return 1;
    Y_UC_Nummernkreise* server = YGetNummernkreisServer();
    return args.empty() ? List(*server) : Create(*server, args);
}
