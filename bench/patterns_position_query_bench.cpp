// The position query restricted to 5,000 chosen documents, sorted by document number and rank,
// beside raw SQLite running the same statement over the same file and reading every column of the
// same rows. The last line is "RATIO position_query <ours/raw>".
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Dorv/patterns/YDorvFPositionQueryPattern.h"

namespace {

constexpr int kDocuments = 10000;    // half of them chosen
constexpr int kPerDocument = 4;      // positions; one of them already in an order
// May not exceed half of kDocuments: only even-numbered documents are chosen, and a shorter list
// would miss the expected row count.
constexpr int kChosen = 5000;
constexpr int kRounds = 5;

using bench::Check;
using bench::RawOpen;
using bench::RawQuery;
using bench::Seconds;

}  // namespace

int main()
{
    const std::filesystem::path dir = bench::FreshDir("patterns_bench");
    const std::string path = (dir / "dorv.db").string();
    bench::SetBenchUser();

    Y_DataBase db;
    Check(db.Open(path), "open");
    // No component is started here, so the position's table definition is registered by hand
    // before the first store.
    Check(db.RegisterDataContainerDef(Y_DorvFertigungsPosition::GetStaticDataContainerDef()), "register");
    Y_Yid_Array chosen;
    {
        Y_WorkSpace ws(&db);
        Y_DataStore store;
        for (int d = 0; d < kDocuments; ++d) {
            const Y_ID belegId(1000000 + d);
            // Every second document is chosen, so the id restriction has to skip rows throughout
            // the table instead of reading one solid block.
            if (d % 2 == 0 && chosen.GetSize() < kChosen) chosen.Add(belegId);
            for (int p = 0; p < kPerDocument; ++p) {
                auto* pos = new Y_DorvFertigungsPosition(Y_YidFactory::GetNewYid(), &ws);
                pos->SetBelegId(belegId);
                pos->SetBelegNr("BA-" + Y_LStringW::FromInt(100000 + d));
                pos->SetBelegArt(Y_AtVKBelegArt::KeyBetriebsAuftrag);
                pos->SetPosNr(Y_LStringW::FromInt(10 * (p + 1)));
                // The rank falls from 4 to 1 while the position number rises from 10 to 40. Rows
                // are therefore inserted against the rank order, and the sort has real work to do.
                pos->SetPosRang(kPerDocument - p);
                pos->SetStueck(p + 1);
                pos->SetArtikelNr("IV68-" + Y_LStringW::FromInt(p));
                pos->SetLangText("Fenster zweiflügelig mit Oberlicht");
                pos->SetWarenGruppe(p == 0 ? "GLAS" : "FE");
                pos->SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
                // The fourth position of each document belongs to an order; the query is expected
                // to leave it out.
                if (p == 3) pos->SetFAuftragId(Y_ID(42));
                store.Insert(pos);
            }
        }
        Check(ws.BeginTransaction(Y_LockList()) && ws.Store(store) && ws.CommitTransaction(), "fill");
    }

    Y_DorvFPositionQueryPattern pattern(&db);
    pattern.SetBelegIdListe(chosen);
    pattern.SetSortByBelegNr(true);
    // Built after the id list and the sort are set, so the raw side gets both as well.
    const std::string sql = pattern.GetSQLStatement().str();
    Check(!sql.empty(), "statement");

    sqlite3* raw = RawOpen(path);

    // 5000 documents with 3 free positions each make 15000 rows.
    const int expected = kChosen * (kPerDocument - 1);
    double bestOurs = 1e9, bestRaw = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        // Reset in each round, so a count left from the round before cannot satisfy the check.
        int ours = 0, rawRows = 0;
        bestOurs = std::min(bestOurs, Seconds([&] {
            // Setting up and tearing down the workspace falls within our time.
            Y_WorkSpace ws(&db);   // fresh: every record is built from its row
            auto found = pattern.FindObjects(&ws);
            Check(found != nullptr, "query");
            ours = found->GetAnzahl();
        }));
        bestRaw = std::min(bestRaw, Seconds([&] { rawRows = RawQuery(raw, sql); }));
        Check(ours == expected && rawRows == expected, "row count");
    }
    // The second connection is closed before its file is deleted.
    sqlite3_close(raw);
    std::filesystem::remove_all(dir);

    std::printf("position query: %d free positions of %d chosen documents (of %d), sorted by number and rank, best of %d\n",
                expected, kChosen, kDocuments, kRounds);
    std::printf("  ours %.3f s   raw %.3f s\n", bestOurs, bestRaw);
    // Above 1 the pattern query is slower than raw SQLite; both figures are the best of five
    // rounds.
    std::printf("RATIO position_query %.2f\n", bestOurs / bestRaw);
    return 0;
}
