// The 2D production module's two requests for each of 1,000 production orders of 10 positions:
// the order header ("$Y2DSRV_GET_FERTIGUNGSINFO") and the position list
// ("$Y2DSRV_GET_FERTIGUNGSPOSITIONEN"), answered through the export use case, beside raw SQLite
// reading the same order row and position rows (every column) with prepared statements on the same
// file. Ends with "RATIO export <ours/raw>".
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Dorv/frame/YUcDorvExportieren.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"

namespace {

using bench::Check;
using bench::RawOpen;
using bench::Seconds;

int kOrders = 1000;   // a first argument may ask for fewer
constexpr int kPerOrder = 10;
constexpr int kRounds = 3;

// The fill and both sides' requests build their numbers here, so a request names a stored order: i
// = 0 is FA100000, i = 999 is FA100999.
Y_LStringW OrderNr(int i) { return "FA" + Y_LStringW::FromInt(100000 + i); }

// Steps a prepared statement to its end, reading every column as a caller
// that builds its records would.
int RawRows(sqlite3_stmt* st, sqlite3_int64* firstId = nullptr)
{
    int rows = 0;
    std::string text;
    // An error ends the loop just as the last row does, so callers learn of it only by comparing
    // the row count.
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Only the first row sets the id, and without a row it stays as it was. With SELECT * this
        // relies on the id being the table's first column.
        if (firstId && rows == 0) *firstId = sqlite3_column_int64(st, 0);
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_INTEGER) {
                text = std::to_string(sqlite3_column_int64(st, c));
            } else if (sqlite3_column_type(st, c) != SQLITE_NULL) {
                // SQLite returns a null pointer for a value of length zero, which must not reach
                // assign. The length is asked after the pointer, the order SQLite recommends.
                const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
                text.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
            }
        }
        ++rows;
    }
    // Without the reset the next bind on this statement would be refused. A reset keeps the old
    // bindings, so callers bind again before each run.
    sqlite3_reset(st);
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    // Text that is no number reads as 0 and becomes 1, so there is at least one order to measure.
    if (argc > 1) kOrders = std::max(1, std::atoi(argv[1]));
    // mkdtemp writes the final name over the X's, so this must be a writable array, and the path
    // is taken from it only after the call.
    char tmpl[] = "/tmp/dorv-export-bench-XXXXXX";
    Check(mkdtemp(tmpl) != nullptr, "mkdtemp");
    const std::filesystem::path dir(tmpl);
    const std::string path = (dir / "dorv.db").string();
    Y_CurrentUser::Set({"bench", "BE", Y_ID(7)});
    YGetResource();
    // Declared before the database and the workspaces, so it is destroyed after them and the sink
    // stays valid while they shut down.
    Y_RecordingErrorHandler reports;
    YGetActiveErrorHandler()->SetSink(&reports);

    Y_DataBase db;
    Check(db.Open(path), "open");
    Y_WorkSpace ws(&db);
    Y_Uc_DorvExportieren uc(&ws);
    Check(db.RegisterDataContainerDef(Y_DorvFertigungsPosition::GetStaticDataContainerDef()) &&
              db.RegisterDataContainerDef(Y_DorvFertigungsBeleg::GetStaticDataContainerDef()),
          "register");
    {
        // The records are made in a workspace of their own that ends with this block, apart from
        // the one the export use case works on.
        Y_WorkSpace fill(&db);
        Y_DataStore store;
        for (int i = 0; i < kOrders; ++i) {
            auto* fa = new Y_DorvFertigungsAuftrag(Y_YidFactory::GetNewYid(), &fill);
            fa->SetFAuftragNr(OrderNr(i));
            fa->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
            fa->SetFAuftragStatus(Y_AtDorvAuftragStatus::Erfasst());
            fa->SetDruckStatus(Y_AtDorvAuftragDruckStatus::Ohne());
            fa->SetBezeichnung("Fenster Haus " + Y_LStringW::FromInt(i));
            fa->SetBelegGPIdentNr("K-" + Y_LStringW::FromInt(1000 + i % 50));
            fa->SetErfassungsDatum(Y_Date(2026, 12, 1));
            fa->SetFertigungsBeginn(Y_Date(2027, 1, 11));
            fa->SetLieferDatum(Y_Date(2027, 2, 1));
            fa->GetBelegAnschriftForChange().SetName("Schneider");
            fa->GetBelegAnschriftForChange().SetOrt("Köln");
            store.Insert(fa);
            for (int p = 0; p < kPerOrder; ++p) {
                auto* pos = new Y_DorvFertigungsPosition(Y_YidFactory::GetNewYid(), &fill);
                pos->SetLovPosId(Y_YidFactory::GetNewYid());
                // One document per order: all ten positions of order i share this id and the
                // number set below.
                pos->SetBelegId(Y_ID(5000000 + i));
                pos->SetBelegNr("A-" + Y_LStringW::FromInt(100000 + i));
                pos->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
                pos->SetPosNr(Y_LStringW::FromInt(10 * (p + 1)));
                pos->SetPosType(p % 2 ? "artikel" : "konstruktion");
                pos->SetTechnicKey(Y_TechnikModulKey("veltoro", "holz", "IV68"));
                pos->SetStueck(p + 1);
                pos->SetLangText("Fenster zweiflügelig mit Oberlicht");
                pos->SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
                // The link the raw position query selects by. The order is still read here after
                // its insertion into the store, so it has to stay alive until its positions are
                // built.
                pos->SetFAuftragId(fa->GetYid().Get());
                pos->SetFAuftragNr(fa->GetFAuftragNr());
                // Ranks run against the creation order: p = 0 gets 10 and p = 9 gets 1, so a list
                // ordered by rank is the reverse of the order of insertion.
                pos->SetFAuftragRang(kPerOrder - p);
                store.Insert(pos);
            }
        }
        const bool filled = fill.BeginTransaction(Y_LockList()) && fill.Store(store) && fill.CommitTransaction();
        // The collected errors are printed before the check, because a failed check exits at once
        // and would take the reasons with it.
        for (const Y_Error& e : reports.Errors()) std::fprintf(stderr, "%s\n", e.ToText().c_str());
        Check(filled, "fill");
    }

    // Opened after the fill is committed, so the raw side sees every order and position.
    sqlite3* raw = RawOpen(path);
    sqlite3_stmt* rawOrder = nullptr;
    sqlite3_stmt* rawPositions = nullptr;
    // Both statements are prepared once, outside the clock, and reused in all rounds; the raw time
    // holds only binding, stepping and reading.
    Check(sqlite3_prepare_v2(raw, "SELECT * FROM FERTIGUNGSAUFTRAG WHERE FAX_AUFTRAGNR = ?", -1, &rawOrder, nullptr) ==
              SQLITE_OK,
          "raw prepare");
    // The id settles the order between positions of equal rank.
    Check(sqlite3_prepare_v2(raw,
                             "SELECT * FROM FERTIGUNGSPOSITION WHERE FAP_FAUFTRAG_ID = ? ORDER BY FAP_FAUFTRAGRANG, FAP_ID",
                             -1, &rawPositions, nullptr) == SQLITE_OK,
          "raw prepare");

    double bestOurs = 1e9, bestRaw = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        // Counted anew in each round, so the check at the round's end covers that round alone.
        int oursPositions = 0, rawPositionRows = 0;
        bestOurs = std::min(bestOurs, Seconds([&] {
            for (int i = 0; i < kOrders; ++i) {
                // One request object carrying just the order number serves both services; building
                // it is part of the measured time.
                Y_ExchangeItemClass request("service_data");
                request.AddStringValue("fertigungsnummer", OrderNr(i));
                const auto header = uc.FillExchangeContainer(Y_Uc_DorvExportieren::ServiceFertigungsInfo2D, request, nullptr);
                const auto liste =
                    uc.FillExchangeContainer(Y_Uc_DorvExportieren::ServiceFertigungsPositionen, request, nullptr);
                Check(header && liste, "service");
                // Counting the positions shows that the answers were really filled; each order
                // adds 10.
                oursPositions += liste->GetItemSequence("positionsliste")->GetCount();
            }
        }));
        bestRaw = std::min(bestRaw, Seconds([&] {
            for (int i = 0; i < kOrders; ++i) {
                const std::string nr = OrderNr(i).str();
                // Each of the two requests reads the order's row.
                sqlite3_int64 id = 0;
                for (int request = 0; request < 2; ++request) {
                    // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend
                    // on how long nr lives.
                    sqlite3_bind_text(rawOrder, 1, nr.c_str(), -1, SQLITE_TRANSIENT);
                    // Exactly one row must match, which also guarantees that the id used for the
                    // positions below was set.
                    Check(RawRows(rawOrder, &id) == 1, "raw order");
                }
                sqlite3_bind_int64(rawPositions, 1, id);
                rawPositionRows += RawRows(rawPositions);
            }
        }));
        // With 1,000 orders both sides must reach 10,000 positions, or the times would compare
        // unequal work.
        Check(oursPositions == kOrders * kPerOrder && rawPositionRows == kOrders * kPerOrder, "row count");
    }
    // Statements come first: sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    sqlite3_finalize(rawOrder);
    sqlite3_finalize(rawPositions);
    sqlite3_close(raw);
    std::filesystem::remove_all(dir);

    std::printf("export: order header and position list of %d orders of %d positions, best of %d\n", kOrders, kPerOrder,
                kRounds);
    std::printf("  ours %.3f s   raw %.3f s\n", bestOurs, bestRaw);
    // Each side's best round is picked on its own, which keeps a disturbed round out of the ratio.
    std::printf("RATIO export %.2f\n", bestOurs / bestRaw);
    return 0;
}
