// The production-order window over 20,000 orders: the pattern search of the entered orders whose
// description starts with "Fenster", sorted by town and then production start (latest first),
// through the use case and its model, beside raw SQLite running the same statement with that
// ORDER BY over the same file and reading every column of the same rows. The last line is
// "RATIO order_search <ours/raw>".
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchComponent.h"
#include "Dorv/orders/YPacModelDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"

namespace {

constexpr int kOrders = 20000;
constexpr int kRounds = 5;

using bench::Check;
using bench::RawOpen;
using bench::RawQuery;
using bench::Seconds;

}  // namespace

int main()
{
    bench::Component component("order_search");
    Y_DataBase& db = component.DataBase();
    Y_WorkSpace& ws = component.WorkSpace();
    const std::string& path = component.Path();
    {
        Y_WorkSpace fill(&db);
        Y_DataStore store;
        const char* towns[] = {"München", "köln", "Augsburg", "ulm", "Bonn", "Zürich", "aachen"};
        for (int i = 0; i < kOrders; ++i) {
            auto* a = new Y_DorvFertigungsAuftrag(Y_YidFactory::GetNewYid(), &fill);
            a->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
            a->SetFAuftragNr("FA" + Y_LStringW::FromInt(100000 + (i * 7919) % kOrders));
            a->SetBezeichnung(Y_LStringW(i % 2 ? "Fenster " : "Haustür ") + Y_LStringW::FromInt(i));
            a->SetFAuftragStatus(i % 10 ? Y_AtDorvAuftragStatus::Erfasst() : Y_AtDorvAuftragStatus::Fertig());
            a->SetDruckStatus(Y_AtDorvAuftragDruckStatus::Ohne());
            a->SetErfassungsDatum(Y_Date(2025, 1, 1).AddDays(i % 300));
            if (i % 7) a->SetFertigungsBeginn(Y_Date(2025, 3, 1).AddDays((i * 13) % 200));
            a->GetBelegAnschriftForChange().SetName("Kunde " + Y_LStringW::FromInt(i % 500));
            a->GetBelegAnschriftForChange().SetOrt(towns[i % 7]);
            a->SetBelegGPIdentNr("K-" + Y_LStringW::FromInt(10000 + i % 500));
            store.Insert(a);
        }
        Check(fill.BeginTransaction(Y_LockList()) && fill.Store(store) && fill.CommitTransaction(), "fill");
    }
    auto* uc = dynamic_cast<Y_Uc_DorvFAuftragAuswaehlen*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFAuftragAuswaehlen"));
    Check(uc && uc->GetModel(), "order window");
    using Model = Y_Pac_Model_DorvFAuftragAuswaehlen;
    Model& model = *uc->GetModel();
    Y_DorvFAuftragSearchPattern& pattern = model.GetActiveSearchPatternForChange();
    pattern.SetFAuftragStatus(Y_AtDorvAuftragStatus::Erfasst().GetT());
    pattern.SetBezeichnung("Fenster*");
    // The first key sorts the search, both keys the rows found.
    Model::GetColumns().ApplyOrder(pattern, 12, true);
    model.SortResult(12, true);
    model.GetCurrentSortObjectForChange().AddEntry("DORV_GPORT", true);
    model.GetCurrentSortObjectForChange().AddEntry("DORV_FERTIGUNGSBEGINN", false);

    Y_DorvFAuftragSearchPattern same(&db);
    same = pattern;
    same.SetSortedColumn("", ISearchPattern::SORTSTATE_NONE);
    std::string sql = same.GetSQLStatement().str();
    Check(!sql.empty(), "statement");
    sql += std::string(" ORDER BY FAX_BELEG_ORT COLLATE ") + Y_DataBase::CollationNoCase +
           " ASC, FAX_FERTIGUNGBEGINN DESC, FAX_ID ASC";
    sqlite3* raw = RawOpen(path);
    Check(Y_DataBase::RegisterCollations(raw), "raw collation");

    double bestOurs = 1e9, bestRaw = 1e9;
    int ours = 0, rawRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        bestOurs = std::min(bestOurs, Seconds([&] {
            ws.DiscardLoadedObjects();   // every order is built from its row
            Check(model.StartPSearch() && model.MultiSortFAuftragPSearchListe(), "search");
            ours = model.GetCountFAuftragPSearchListe();
        }));
        bestRaw = std::min(bestRaw, Seconds([&] { rawRows = RawQuery(raw, sql); }));
        Check(ours == rawRows && ours > kOrders / 3, "row count");
    }
    sqlite3_close(raw);

    std::printf("order_search: %d of %d orders entered with \"Fenster*\", sorted by town and start, best of %d\n", ours,
                kOrders, kRounds);
    std::printf("  ours %.3f s   raw %.3f s\n", bestOurs, bestRaw);
    std::printf("RATIO order_search %.2f\n", bestOurs / bestRaw);
    return 0;
}
