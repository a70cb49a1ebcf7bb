// The position chooser over 100,000 positions: a query with an article and a goods-group filter,
// sorted by two columns in memory and read as one page of the grid, beside raw SQLite running one
// statement with the same filter and order over the same file and reading every column of the
// same rows. The last line is "RATIO chooser <ours/raw>".
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchComponent.h"
#include "Dorv/orders/YPacModelDorvFPositionAuswaehlen.h"
#include "Dorv/orders/YUcDorvFPositionAuswaehlen.h"

namespace {

constexpr int kDocuments = 10000;
constexpr int kPerDocument = 10;   // 100,000 positions; one in ten already in an order
constexpr int kRounds = 5;
// The timed page is rows 1000 to 1049, counted from 0, so it lies well inside the result and not
// at its start.
constexpr int kPageFirst = 1000, kPageSize = 50;

using bench::Check;
using bench::RawOpen;
using bench::RawQuery;
using bench::Seconds;

}  // namespace

int main()
{
    bench::Component component("chooser");
    Y_DataBase& db = component.DataBase();
    Y_WorkSpace& ws = component.WorkSpace();
    const std::string& path = component.Path();
    {
        Y_WorkSpace fill(&db);
        Y_DataStore store;
        const char* groups[] = {"FE", "TU", "GLAS", "RL"};
        // Per document p = 1, 2, 4, 5, 7 and 8 get an IV68- article, and group FE needs (p + d) %
        // 4 == 0. Four documents in a row hold 2 + 1 + 1 + 2 = 6 positions with both, so 15,000 of
        // the 100,000 have them.
        for (int d = 0; d < kDocuments; ++d) {
            for (int p = 0; p < kPerDocument; ++p) {
                auto* pos = new Y_DorvFertigungsPosition(Y_YidFactory::GetNewYid(), &fill);
                pos->SetBelegId(Y_ID(1000000 + d));
                // 7919 shares no factor with 10000, so each document gets a number of its own, but
                // out of creation order: d = 1 gives 107919, d = 2 gives 105838.
                pos->SetBelegNr("BA-" + Y_LStringW::FromInt(100000 + (d * 7919) % kDocuments));
                pos->SetBelegArt(Y_AtVKBelegArt::KeyBetriebsAuftrag);
                pos->SetPosNr(Y_LStringW::FromInt(10 * (p + 1)));
                pos->SetPosRang(p + 1);
                // Only the values 0 to 8 occur, so the first sort column is full of ties and the
                // later ones have to decide.
                pos->SetStueck((p * 13 + d) % 9);
                pos->SetArtikelNr(Y_LStringW(p % 3 ? "IV68-" : "TU-") + Y_LStringW::FromInt((p * 31 + d) % 97));
                pos->SetLangText("Fenster zweiflügelig mit Oberlicht");
                pos->SetWarenGruppe(groups[(p + d) % 4]);
                pos->SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
                // These positions have a TU- article, as 9 % 3 is 0, so the IV68- filter alone
                // already leaves them out.
                if (p == 9) pos->SetFAuftragId(Y_ID(42));
                store.Insert(pos);
            }
        }
        // Each step runs only if the one before succeeded, and a failure ends the run before
        // anything is timed.
        Check(fill.BeginTransaction(Y_LockList()) && fill.Store(store) && fill.CommitTransaction(), "fill");
    }
    auto* uc = dynamic_cast<Y_Uc_DorvFPositionAuswaehlen*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFPositionAuswaehlen"));
    Check(uc && uc->GetModel(), "chooser");
    using Model = Y_Pac_Model_DorvFPositionAuswaehlen;
    Model& model = *uc->GetModel();
    model.SetDorvQueryArtikelNr("IV68-*");
    model.GetQueryPattern().SetWarenGruppe("FE");
    Y_SortObject sort;
    sort.AddEntry("Anzahl", false);
    sort.AddEntry("ArtikelNr", true);

    // Copied after the filters are set, so both sides select by the same conditions. The copy's
    // own sorting is switched off because the ORDER BY is appended by hand below.
    Y_DorvFPositionQueryPattern same(&db);
    same = model.GetQueryPattern();
    same.SetSortedColumn("", ISearchPattern::SORTSTATE_NONE);
    std::string sql = same.GetSQLStatement().str();
    Check(!sql.empty(), "statement");
    // Must mirror the sort entries above: false for Anzahl is DESC, true for ArtikelNr is ASC.
    // Changing one side alone makes the two do different work.
    sql += " ORDER BY FAP_POS_STK DESC, FAP_POS_ARTNR COLLATE NOCASE ASC, FAP_BELEGNR ASC, FAP_POSRANG ASC";
    sqlite3* raw = RawOpen(path);

    double bestOurs = 1e9, bestRaw = 1e9;
    int ours = 0, rawRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        bestOurs = std::min(bestOurs, Seconds([&] {
            ws.DiscardLoadedObjects();   // every record is built from its row
            // The query has to fill the list before it can be sorted, and both belong to the
            // measured time.
            Check(model.StartQuery() && model.StartMultiSort(Model::QueryListe, sort), "query");
            ours = model.GetCountDorvFPositionListe(Model::QueryListe);
            for (int row = kPageFirst; row < kPageFirst + kPageSize; ++row) {
                Y_ViewContainer v;
                Check(model.GetQueryDataArtikelNr(Model::QueryListe, row, v), "page");
            }
        }));
        bestRaw = std::min(bestRaw, Seconds([&] { rawRows = RawQuery(raw, sql); }));
        // Checked outside both clocks. Equal counts show that the two filters agree, and a count
        // above 1050 that the whole page existed.
        Check(ours == rawRows && ours > kPageFirst + kPageSize, "row count");
    }
    sqlite3_close(raw);

    std::printf("chooser: %d of %d positions by article and goods group, sorted by pieces and article, a page of %d, best of %d\n",
                ours, kDocuments * kPerDocument, kPageSize, kRounds);
    std::printf("  ours %.3f s   raw %.3f s\n", bestOurs, bestRaw);
    // The two best times may come from different rounds; a value above 1 means the component took
    // longer.
    std::printf("RATIO chooser %.2f\n", bestOurs / bestRaw);
    return 0;
}
