// Creating 2,000 production orders, one from each of 2,000 documents of 5 positions, through the
// order creation use case on a PostgreSQL database, beside raw libpq writing the same rows on the
// same server with one transaction per order: the order inserted, its positions and its document
// updated, the range's counter moved, each statement prepared once and run with bound parameters.
// Each side has a database of its own on the server, the raw side's a copy of the component's
// before the orders; the server's durability settings apply to both alike and are told.
// The two sides take turns, a block of documents at a time (the raw side writes what the
// component stored of the block just done): a machine whose speed drifts over the run slows both
// alike, where one side after the other would measure the drift as much as the two sides.
// The server: DORV_BENCH_PG, else DORV_TEST_PG (a connection string); without either the benchmark
// says so and ends without a ratio. Ends with "RATIO create_pg <ours/raw>".
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPg.h"

namespace {

using namespace bench;

int kBelege = 2000;   // a first argument may ask for fewer, for a quick look
constexpr int kBlock = 100;   // documents a side does in one turn
// BEGIN, the order, its positions and document, the counter, COMMIT: one command each.
constexpr int kRawRoundTrips = kPositionen + 5;

// The ids of the orders in the component's database, ascending.
std::vector<std::int64_t> StoredOrderIds(PgConnection& db)
{
    PGresult* r = PQexec(db.Get(), "SELECT FAX_ID FROM FERTIGUNGSAUFTRAG ORDER BY FAX_ID");
    std::vector<std::int64_t> ids;
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r); ++i) ids.push_back(std::strtoll(PQgetvalue(r, i, 0), nullptr, 10));
    PQclear(r);
    return ids;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) kBelege = std::max(1, std::atoi(argv[1]));
    const std::string server = BenchServer();
    if (server.empty()) {
        std::printf("create_pg: no PostgreSQL server named (DORV_BENCH_PG or DORV_TEST_PG); not run\n");
        return 0;
    }
    BenchRun run("dorv-create-pg-bench");
    PgDatabases databases(server);

    std::vector<Ypm_Beleg> belege;
    std::int64_t rangeId = 0;
    {
        Component component(databases.Ours());
        belege = component.AddAndTakeOver(kBelege);
        rangeId = component.RangeId();
    }
    // The copy needs the component's database to itself: the component starts again on it, as a
    // workstation would, before the clock runs.
    databases.CopyForRaw();
    double oursSeconds = 0, rawSeconds = 0;
    std::uint64_t trips = 0;
    {
        Component component(databases.Ours());
        PgConnection source(databases.Ours());
        PgConnection raw(databases.Raw());
        PgWriter writer(raw);
        std::vector<std::int64_t> orderIds;
        for (int first = 0; first < kBelege; first += kBlock) {
            const std::vector<Ypm_Beleg> block(belege.begin() + first, belege.begin() + std::min(kBelege, first + kBlock));
            std::vector<std::int64_t> ids;
            const std::uint64_t tripsBefore = Y_DataBase::GetServerRoundTripCount();
            oursSeconds += Seconds([&] { ids = CreateOrders(block); });
            trips += Y_DataBase::GetServerRoundTripCount() - tripsBefore;
            const std::vector<OrderRows> written = CollectOrderRows(source, ids, rangeId);
            rawSeconds += WriteOrders(writer, raw, written, rangeId, static_cast<std::int64_t>(orderIds.size()));
            orderIds.insert(orderIds.end(), ids.begin(), ids.end());
        }
        std::sort(orderIds.begin(), orderIds.end());
        Check(StoredOrderIds(source) == orderIds, "one stored order per document");
    }
    if (!run.Clean(program_invocation_short_name)) return 1;
    std::fprintf(stderr, "server round trips per order: %.2f (raw side: %d)\n", static_cast<double>(trips) / kBelege,
                 kRawRoundTrips);

    std::printf("create_pg: %d orders from %d documents of %d positions, one transaction per order on the raw side,"
                " the sides taking turns by %d"
                " (server: %s, for both sides)\n",
                kBelege, kBelege, kPositionen, kBlock, databases.Durability().c_str());
    std::printf("  ours %.3f s   raw %.3f s\n", oursSeconds, rawSeconds);
    std::printf("RATIO create_pg %.2f\n", oursSeconds / rawSeconds);
    run.End();
    return 0;
}
