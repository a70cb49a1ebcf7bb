// Creating 2,000 production orders, one from each of 2,000 documents of 5 positions, through the
// order creation use case as the host's create command drives it (initial data from the
// sales-document module, a number from the range, the order built, checked and stored, its
// positions and document updated), beside raw SQLite writing the same rows with one transaction per
// order: the order inserted, its positions and its document updated, the range's counter moved.
// Both sides run on a copy of the same database with the same journal and synchronous settings.
// Ends with "RATIO create <ours/raw>".
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchDocuments.h"

namespace {

using namespace bench;

int kBelege = 2000;   // a first argument may ask for fewer, for a quick look

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) kBelege = std::max(1, std::atoi(argv[1]));
    BenchRun run("dorv-create-bench");
    const std::string& ours = run.ours;
    const std::string& raw = run.raw;

    std::vector<std::int64_t> orderIds;
    std::int64_t rangeId = 0;
    double oursSeconds = 0;
    {
        Component component(ours);
        const std::vector<Ypm_Beleg> belege = component.AddAndTakeOver(kBelege);
        run.CopyForRaw();   // the raw side starts from the same documents and positions
        const std::uint64_t flushes = Y_DataBase::GetDiskFlushCount();
        oursSeconds = Seconds([&] { orderIds = CreateOrders(belege); });
        std::fprintf(stderr, "disk flushes per order: %.2f\n",
                     static_cast<double>(Y_DataBase::GetDiskFlushCount() - flushes) / kBelege);
        rangeId = component.RangeId();
    }
    if (!run.Clean(program_invocation_short_name)) return 1;

    const std::vector<OrderRows> written = ReadOrderRows(ours, orderIds, rangeId);
    const double rawSeconds = ReplayOrders(raw, written, rangeId);

    std::printf("create: %d orders from %d documents of %d positions, one transaction per order on the raw side"
                " (WAL, synchronous FULL)\n",
                kBelege, kBelege, kPositionen);
    std::printf("  ours %.3f s   raw %.3f s\n", oursSeconds, rawSeconds);
    std::printf("RATIO create %.2f\n", oursSeconds / rawSeconds);
    run.End();
    return 0;
}
