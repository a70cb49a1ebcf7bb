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

// What storing one order wrote: the order, its positions, its document, the range's counter.
struct OrderRows {
    Row fAuftrag;
    std::vector<Row> positionen;
    std::vector<Row> belege;
    std::int64_t counter = 0;
};

// One order from the free positions of each document; the orders' ids in order of creation.
std::vector<std::int64_t> CreateOrders(const std::vector<Ypm_Beleg>& belege)
{
    auto* uc = GetUseCase<Y_Uc_DorvFAuftragNeuAnlegen>();
    auto* numbers = GetUseCase<Y_Uc_DorvNummernkreis>();
    Check(uc && numbers, "creation use cases");
    std::vector<std::int64_t> ids;
    for (const Ypm_Beleg& b : belege) {
        uc->ResetBelegSelection();
        uc->Init();
        uc->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
        uc->SetBelegForAuftragAusBeleg(b.belegArt, b.belegNr);
        uc->GetInitialFertigungsAuftragsData();
        const Y_LStringW number = numbers->ReturnOrGenerateNextNr(uc->GetFAuftragArt());
        Check(!number.IsEmpty(), "order number");
        uc->SetFAuftragNr(number);
        uc->SetBezeichnung(b.bezeichnung);
        Check(uc->ErzeugeFertigungsAuftragAusBeleg(), "creating the order of " + b.belegNr.str());
        Check(!uc->GetLastFAuftragId().IsNull(), "the stored order's id");
        ids.push_back(uc->GetLastFAuftragId().Get().GetValue());
    }
    return ids;
}


}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) kBelege = std::max(1, std::atoi(argv[1]));
    char tmpl[] = "/tmp/dorv-create-bench-XXXXXX";
    Check(mkdtemp(tmpl) != nullptr, "mkdtemp");
    const std::filesystem::path dir(tmpl);
    const std::string ours = (dir / "ours.db").string(), raw = (dir / "raw.db").string();
    Y_CurrentUser::Set({"bench", "BE", Y_ID(7)});
    YGetResource();
    // What the component reports on the way is kept, so that a problem fails the run.
    Y_RecordingErrorHandler reports;
    YGetActiveErrorHandler()->SetSink(&reports);

    std::vector<std::int64_t> orderIds;
    std::int64_t rangeId = 0;
    double oursSeconds = 0;
    {
        Component component(ours);
        std::vector<Ypm_Beleg> belege;
        const double setup = Seconds([&] {
            belege = component.AddDocuments(kBelege);
            component.TakeOver(belege, component.CompleteData(belege));
        });
        std::fprintf(stderr, "documents taken over in %.1f s\n", setup);
        // The raw side starts from the same documents and positions.
        sqlite3* copy = RawOpen(ours);
        RawExec(copy, "VACUUM INTO '" + raw + "'");
        sqlite3_close(copy);
        const std::uint64_t flushes = Y_DataBase::GetDiskFlushCount();
        oursSeconds = Seconds([&] { orderIds = CreateOrders(belege); });
        std::fprintf(stderr, "disk flushes per order: %.2f\n",
                     static_cast<double>(Y_DataBase::GetDiskFlushCount() - flushes) / kBelege);
        rangeId = component.RangeId();
    }
    if (!reports.Errors().empty()) {
        std::fprintf(stderr, "dorv_create_bench: %s\n", reports.Errors().front().ToText().c_str());
        return 1;
    }

    // The rows the component wrote for each order, read before the raw clock runs.
    std::vector<OrderRows> written;
    {
        sqlite3* db = RawOpen(ours);
        const std::int64_t counter0 = ScalarInt(db, std::string("SELECT NK_ZAEHLER FROM ") + Y_UC_Nummernkreise::TableName +
                                                        " WHERE NK_ID = " + std::to_string(rangeId)) -
                                      static_cast<std::int64_t>(orderIds.size());
        for (std::size_t i = 0; i < orderIds.size(); ++i) {
            OrderRows o;
            auto orders = ReadRows(db, Y_DorvFertigungsAuftrag::GetLockTableName().str(), "FAX_ID", orderIds[i]);
            Check(orders.size() == 1, "the stored order");
            o.fAuftrag = std::move(orders.front());
            o.positionen = ReadRows(db, Y_DorvFertigungsPosition::GetLockTableName().str(), "FAP_FAUFTRAG_ID", orderIds[i]);
            Check(o.positionen.size() == static_cast<std::size_t>(kPositionen), "the order's positions");
            o.belege = ReadRows(db, Y_DorvFertigungsBeleg::GetLockTableName().str(), "FAB_ID_BELEG",
                                Field(o.positionen.front(), "FAP_ID_BELEG").integer);
            Check(o.belege.size() == 1, "the order's document");
            o.counter = counter0 + static_cast<std::int64_t>(i) + 1;
            written.push_back(std::move(o));
        }
        sqlite3_close(db);
    }

    sqlite3* db = RawOpen(raw);
    double rawSeconds = 0;
    {
        Statements statements(db);
        rawSeconds = Seconds([&] {
            for (const OrderRows& o : written) {
                RawExec(db, "BEGIN IMMEDIATE");
                Insert(statements, o.fAuftrag);
                for (const Row& p : o.positionen) Update(statements, p);
                for (const Row& b : o.belege) Update(statements, b);
                sqlite3_stmt* st = statements.Get(std::string("UPDATE ") + Y_UC_Nummernkreise::TableName +
                                                  " SET NK_ZAEHLER = ?, NK_MODDATE = ? WHERE NK_ID = ?");
                sqlite3_bind_int64(st, 1, o.counter);
                sqlite3_bind_text(st, 2, "2024-03-05T10:30:00", -1, SQLITE_STATIC);
                sqlite3_bind_int64(st, 3, rangeId);
                Run(st, "raw counter");
                RawExec(db, "COMMIT");
            }
        });
    }
    Check(ScalarInt(db, "SELECT COUNT(*) FROM FERTIGUNGSAUFTRAG") == kBelege, "raw orders");
    Check(ScalarInt(db, "SELECT COUNT(*) FROM FERTIGUNGSPOSITION WHERE FAP_FAUFTRAG_ID IS NOT NULL") ==
              kBelege * kPositionen,
          "raw positions");
    sqlite3_close(db);
    YGetActiveErrorHandler()->SetSink(nullptr);
    std::filesystem::remove_all(dir);

    std::printf("create: %d orders from %d documents of %d positions, one transaction per order on the raw side"
                " (WAL, synchronous FULL)\n",
                kBelege, kBelege, kPositionen);
    std::printf("  ours %.3f s   raw %.3f s\n", oursSeconds, rawSeconds);
    std::printf("RATIO create %.2f\n", oursSeconds / rawSeconds);
    Y_SingletonManager::ReleaseAll();
    return 0;
}
