// Creating 10,000 production orders from 10,000 documents of 5 positions in one batch, as the
// creation use case runs it (on its worker thread, under the save lock, one order stored whole per
// document), beside raw SQLite writing the same rows with one transaction per order. Ends with
// "RATIO batch <ours/raw>" and "RATIO batch_memory <peak after all orders / peak after 1,000>":
// memory stays flat however long the batch is.
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchDocuments.h"

namespace {

using namespace bench;

int kBelege = 10000;   // a first argument may ask for fewer, for a quick look
int kEarly = 1000;      // at most half of them

// The process's peak resident memory so far, in kB (VmHWM).
long PeakKb()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Lets the peak start again from what the process holds now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) kBelege = std::max(2, std::atoi(argv[1]));
    kEarly = std::min(kEarly, kBelege / 2);
    BenchRun run("dorv-batch-bench");
    const std::string& ours = run.ours;
    const std::string& raw = run.raw;

    std::vector<std::int64_t> orderIds;
    std::int64_t rangeId = 0;
    double oursSeconds = 0;
    long startKb = 0, earlyKb = 0, lateKb = 0;
    {
        Component component(ours);
        const std::vector<Ypm_Beleg> belege = component.AddAndTakeOver(kBelege);
        run.CopyForRaw();

        auto request = std::make_unique<Y_ExchangeItemClass>("service_data");
        Y_ExchangeItemSequence* liste = request->AddSequence("belegliste");
        for (const Ypm_Beleg& b : belege) {
            Y_ExchangeItemClass* item = liste->AddItem(std::make_unique<Y_ExchangeItemClass>("beleg"));
            item->AddStringValue("belegart", b.belegArt);
            item->AddStringValue("belegnr", b.belegNr);
        }
        // Each order asks the sales-document module for its document's data once: the peak is read
        // as the order after the early ones begins. The stand-ins' records of the calls they got are
        // not the component's memory and are dropped as the batch goes.
        std::atomic<int> asked{0};
        component.Sales().SetCallObserver([&](const Y_LStringW& service, const Y_ExchangeItemClass&) {
            if (!service.EqualsNoCase(Y_Uc_DorvFAuftragNeuAnlegen::ServiceBelegInfo)) return;
            if (++asked == kEarly + 1) earlyKb = PeakKb();
            component.Sales().ClearCalls();
            component.CapacityPlanning().ClearCalls();
        });
        auto* uc = GetUseCase<Y_Uc_DorvFAuftragNeuAnlegen>();
        Check(uc != nullptr, "the creation use case");
        ResetPeak();
        startKb = PeakKb();
        const std::uint64_t flushes = Y_DataBase::GetDiskFlushCount();
        bool ok = false;
        oursSeconds = Seconds([&] { ok = uc->FAuftraegeStapelAnlegen(request.get()); });
        lateKb = PeakKb();
        component.Sales().SetCallObserver(nullptr);
        Check(ok, "the batch");
        std::fprintf(stderr, "disk flushes per order: %.2f\n",
                     static_cast<double>(Y_DataBase::GetDiskFlushCount() - flushes) / kBelege);
        rangeId = component.RangeId();
    }
    if (!run.Clean(program_invocation_short_name)) return 1;
    {
        sqlite3* db = RawOpen(ours);
        sqlite3_stmt* st = nullptr;
        Check(sqlite3_prepare_v2(db, "SELECT FAX_ID FROM FERTIGUNGSAUFTRAG ORDER BY FAX_AUFTRAGNR", -1, &st, nullptr) ==
                  SQLITE_OK,
              "the orders' ids");
        while (sqlite3_step(st) == SQLITE_ROW) orderIds.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    Check(static_cast<int>(orderIds.size()) == kBelege, "one order per document");
    const std::vector<OrderRows> written = ReadOrderRows(ours, orderIds, rangeId);
    const double rawSeconds = ReplayOrders(raw, written, rangeId);

    std::printf("batch: %d orders from %d documents of %d positions in one batch, one transaction per order on the"
                " raw side (WAL, synchronous FULL)\n",
                kBelege, kBelege, kPositionen);
    std::printf("  ours %.3f s   raw %.3f s\n", oursSeconds, rawSeconds);
    std::printf("  peak memory: %ld kB at the start, %ld kB after %d orders, %ld kB after %d\n", startKb, earlyKb, kEarly,
                lateKb, kBelege);
    std::printf("RATIO batch %.2f\n", oursSeconds / rawSeconds);
    std::printf("RATIO batch_memory %.2f\n", static_cast<double>(lateKb) / static_cast<double>(earlyKb));
    run.End();
    return 0;
}
