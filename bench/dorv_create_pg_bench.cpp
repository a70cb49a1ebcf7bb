// Creating 2,000 production orders, one from each of 2,000 documents of 5 positions, through the
// order creation use case on a PostgreSQL database, beside raw libpq writing the same rows on the
// same server with one transaction per order: the order inserted, its positions and its document
// updated, the range's counter moved, each statement prepared once and run with bound parameters.
// Each side has a database of its own on the server, the raw side's a copy of the component's
// before the orders; the server's durability settings apply to both alike and are told.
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
    std::vector<std::int64_t> orderIds;
    double oursSeconds = 0;
    {
        Component component(databases.Ours());
        const std::uint64_t trips = Y_DataBase::GetServerRoundTripCount();
        oursSeconds = Seconds([&] { orderIds = CreateOrders(belege); });
        std::fprintf(stderr, "server round trips per order: %.2f (raw side: %d)\n",
                     static_cast<double>(Y_DataBase::GetServerRoundTripCount() - trips) / kBelege, kRawRoundTrips);
    }
    if (!run.Clean(program_invocation_short_name)) return 1;

    std::vector<OrderRows> written;
    {
        PgConnection ours(databases.Ours());
        std::vector<std::int64_t> created = orderIds;
        std::sort(created.begin(), created.end());
        Check(StoredOrderIds(ours) == created, "one stored order per document");
        written = CollectOrderRows(ours, orderIds, rangeId);
    }
    double rawSeconds = 0;
    {
        PgConnection raw(databases.Raw());
        PgWriter writer(raw);
        rawSeconds = WriteOrders(writer, raw, written, rangeId);
    }

    std::printf("create_pg: %d orders from %d documents of %d positions, one transaction per order on the raw side"
                " (server: %s, for both sides)\n",
                kBelege, kBelege, kPositionen, databases.Durability().c_str());
    std::printf("  ours %.3f s   raw %.3f s\n", oursSeconds, rawSeconds);
    std::printf("RATIO create_pg %.2f\n", oursSeconds / rawSeconds);
    run.End();
    return 0;
}
