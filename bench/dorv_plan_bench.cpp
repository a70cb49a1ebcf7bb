// The planning grid of an order with 500 positions and 20 planning columns (every planning unit,
// some with a position filter or match tokens, with FA, HI and TE limits), built and planned by
// the edit model, beside a plain loop computing the same column totals over the same positions.
// The last line is "RATIO plan <ours/plain>".
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchComponent.h"
#include "Dorv/frame/YUcDorv.h"
#include "Dorv/model/YDorvFPlanungEinstellungen.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvPositionFields.h"
#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "Dorv/settings/YUcFPlanungEinstellungen.h"

namespace {

// Every tenth position is an article, so the plain loop adds up 450 of these 500.
constexpr int kPositionen = 500;
constexpr int kSpalten = 20;
constexpr int kRounds = 7;
// One clock reading covers this many fills, so a single short fill is not lost in timer noise.
// Both sides repeat equally often, which leaves the ratio unaffected.
constexpr int kRepeats = 20;

using bench::Check;
using bench::Seconds;

// The features depend on i alone, so each run plans the same data and the totals are reproducible.
Y_TechnikInfos Merkmale(int i)
{
    Y_TechnikMerkmalInfo m;
    // The counts cycle through 0 to 3, shifted by one per kind: position 5 gets (5 + 2) % 4 = 3
    // for count 2. Zeros occur too.
    for (int c = 0; c < Y_TechnikMerkmalInfo::CountCount; ++c)
        m.SetCount(static_cast<Y_TechnikMerkmalInfo::Count>(c), (i + c) % 4);
    // List entries stand between bars, with their number after '#'. PlainUnits parses exactly this
    // shape, so a change here has to be followed there.
    m.SetList(Y_TechnikMerkmalInfo::Beschlagsarten, i % 2 ? "|DK#2|D#1|" : "|DK#1|");
    m.SetList(Y_TechnikMerkmalInfo::Beschlagsgrundtypen, "|AUT|VB|");
    m.SetList(Y_TechnikMerkmalInfo::Sicherheitsstufen, i % 3 ? "|RC1#2|" : "|RC2#1|RC3#1|");
    m.SetList(Y_TechnikMerkmalInfo::GlasArten, "|ISO#2|VSG#1|");
    m.SetList(Y_TechnikMerkmalInfo::IFluegelsystem, "|S1#1|S2#1|");
    // No '#' in this list: PlainUnits then counts the entries themselves, here 1.
    m.SetList(Y_TechnikMerkmalInfo::AFluegelsystem, "|A1|");
    Y_TechnikInfos infos;
    infos.SetTechnikMerkmalInfo(m);
    return infos;
}

// The plain computation: for every position and column the filter, the units of one piece read
// straight from the feature record, the count, the totals.
int PlainUnits(const Y_DorvFertigungsPosition& p, const Y_DorvFPlanung& def, int unit)
{
    // Unit 1 is the piece itself and needs no feature record, so it is answered before the null
    // check. Units 2 to 13 index the counts from 0, units 15 to 20 the lists from 0; 14 and
    // anything outside the range give 0.
    if (unit == 1) return 1;
    const Y_TechnikMerkmalInfo* m = p.GetFPosMerkmale().GetTechnikMerkmalInfo();
    if (!m || unit < 2 || unit > 20 || unit == 14) return 0;
    if (unit <= 13) return m->GetCount(static_cast<Y_TechnikMerkmalInfo::Count>(unit - 2));
    const std::string& text = m->GetList(static_cast<Y_TechnikMerkmalInfo::List>(unit - 15)).str();
    int n = 0;
    if (def.GetAufzFilterListe().IsEmpty()) {
        // Without numbers, each bar after the leading one closes an entry: "|AUT|VB|" gives 2. The
        // empty test comes first because begin() + 1 needs at least one character.
        if (text.find('#') == std::string::npos) return text.empty() ? 0 : static_cast<int>(std::count(text.begin() + 1, text.end(), '|'));
        // Sums the number behind each '#': "|DK#2|D#1|" gives 2 + 1 = 3. atoi stops at the closing
        // bar.
        for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1))
            n += std::atoi(text.c_str() + at + 1);
        return n;
    }
    // With match tokens, each place a token occurs adds the number behind the next '#': "DK" in
    // "|DK#2|D#1|" adds 2 and leaves D out. If no '#' follows, npos + 1 wraps to 0 and atoi,
    // starting at the leading bar, adds 0.
    for (const Y_LStringW& token : def.GetAufzFilterListe())
        for (std::size_t at = text.find(token.str()); at != std::string::npos; at = text.find(token.str(), at + 1))
            n += std::atoi(text.c_str() + text.find('#', at) + 1);
    return n;
}

std::vector<long long> PlainTotals(const std::vector<const Y_DorvFertigungsPosition*>& positionen,
                                   const Y_DorvFPlanungListe& spalten)
{
    std::vector<long long> totals(static_cast<std::size_t>(spalten.Anzahl()), 0);
    std::vector<int> units;
    // The unit keys are read once per column, outside the position loop.
    for (int c = 0; c < spalten.Anzahl(); ++c) units.push_back(spalten.GetElementByIdx(c)->GetPEinheitBDKey());
    for (const Y_DorvFertigungsPosition* p : positionen) {
        if (!p->IsKonstruktionsPosition()) continue;
        for (int c = 0; c < spalten.Anzahl(); ++c) {
            const Y_DorvFPlanung& def = *spalten.GetElementByIdx(c);
            bool match = true;
            // A column without filter entries takes every construction. Otherwise Matches has to
            // return true and also leave match true; && guarantees that match is read only after
            // the call has set it.
            if (def.GetFilter().GetEntryCount() > 0 && !(def.GetFilter().Matches(Y_DorvPositionFields(p), match) && match))
                continue;
            // Units are per piece, so 3 pieces with 2 units each add 6. The cast widens before the
            // multiplication, not after it.
            totals[static_cast<std::size_t>(c)] += static_cast<long long>(p->GetStueck().Get()) * PlainUnits(*p, def, units[static_cast<std::size_t>(c)]);
        }
    }
    return totals;
}

}  // namespace

int main()
{
    const std::filesystem::path dir = bench::FreshDir("plan_bench");
    const std::string path = (dir / "dorv.db").string();
    bench::SetBenchUser();
    Y_DataBase db;
    Check(db.Open(path), "open");
    Y_WorkSpace ws(&db);
    bench::StartComponent(ws);

    // The order and its positions, nine in ten of them constructions.
    const Y_ID orderId = Y_YidFactory::GetNewYid();
    {
        // This workspace lives only for the block; the edit use case later looks the order up by
        // its number.
        Y_WorkSpace fill(&db);
        Y_DataStore store;
        auto* order = new Y_DorvFertigungsAuftrag(orderId, &fill);
        order->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
        order->SetFAuftragNr("FA-BENCH");
        order->SetErfassungsDatum(Y_Date::GetCurrentDate());
        order->SetFAuftragStatus(Y_AtDorvAuftragStatus::Erfasst());
        order->SetFAuftragStatusDatum(Y_Date::GetCurrentDate());
        order->SetDruckStatus(Y_AtDorvAuftragDruckStatus::Ohne());
        store.Insert(order);
        for (int i = 0; i < kPositionen; ++i) {
            auto* pos = new Y_DorvFertigungsPosition(Y_YidFactory::GetNewYid(), &fill);
            // Ten consecutive positions share a document: i = 37 belongs to document 1000003,
            // number A-1003, as its position 8, with 2 pieces of article IV68-3.
            pos->SetBelegId(Y_ID(1000000 + i / 10));
            pos->SetBelegNr("A-" + Y_LStringW::FromInt(1000 + i / 10));
            pos->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
            pos->SetPosNr(Y_LStringW::FromInt(i % 10 + 1));
            pos->SetPosType(i % 10 == 9 ? "artikel" : "konstruktion");
            pos->SetStueck(1 + i % 3);
            pos->SetArtikelNr("IV68-" + Y_LStringW::FromInt(i % 17));
            pos->SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
            pos->SetFAuftragId(orderId);
            pos->SetFAuftragNr("FA-BENCH");
            pos->SetFAuftragRang(i + 1);
            pos->SetFPosMerkmale(Merkmale(i));
            store.Insert(pos);
        }
        // The chain stops at the first step that fails, so nothing is committed after a failed
        // store.
        Check(fill.BeginTransaction(Y_LockList()) && fill.Store(store) && fill.CommitTransaction(), "fill");
    }

    // Twenty columns: every planning unit, some counting only matching positions or entries.
    auto* settings = dynamic_cast<Y_Uc_FPlanungEinstellungen*>(YGetUcServer()->GetUseCase("Y_Uc_FPlanungEinstellungen"));
    Check(settings != nullptr, "settings");
    Y_DorvFPlanungEinstellungen* record = settings->GibFPlanungEinstellungen(nullptr);
    Y_DorvFPlanungListe spalten;
    for (int c = 0; c < kSpalten; ++c) {
        auto def = spalten.CreateFPlanung();
        def->SetKey("S" + Y_LStringW::FromInt(c + 1));
        // c + 1 runs through units 1 to 20, the range PlainUnits distinguishes.
        def->SetPlanungsEinheit(Y_AtFPlanungsEinheiten(c + 1).GetT());
        def->SetMaxFAMenge(800);
        // The two moduli mix the limits: column index 0 has neither HI nor TE above zero, 1 has
        // both, 2 only TE and 3 only HI.
        def->SetMaxHIMenge(c % 2 ? 12 : 0);
        def->SetMaxTEMenge(c % 3 ? 5 : 0);
        def->SetTeilMenge(4);
        // Indexes 14 and 16 are units 15 and 17, which PlainUnits reads from lists, so these
        // tokens take its token branch.
        if (c == 14) def->SetAufzaehlungFilter("DK");
        if (c == 16) def->SetAufzaehlungFilter("RC*");
        // Four columns (index 0, 5, 10, 15) get a position filter. Of the 17 article numbers it
        // fits IV68-1 and IV68-10 to IV68-16.
        if (c % 5 == 0) def->GetFilterForChange().AddEntry(Y_QueryEntry("FAP_POSITIONEN/FAP_POS_ARTNR", Y_QueryOperator::Like, {"IV68-1*"}));
        // The list takes ownership, so def must be complete by now and is not used afterwards.
        spalten.AddTail(std::move(def));
    }
    record->SetFPlanungListe(&spalten);
    // Saved before the order is opened, because InitFPlanung below has to come up with these
    // twenty columns.
    Check(settings->SpeichereFPlanungEinstellungen(record), "columns");

    auto* edit = dynamic_cast<Y_Uc_DorvFAuftragBearbeiten*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFAuftragBearbeiten"));
    // A failed cast leaves order null as well, so the next check catches both cases before edit is
    // dereferenced.
    Y_DorvFertigungsAuftrag* order = edit ? edit->GetFertigungsAuftragByKey("FA-BENCH", false) : nullptr;
    Check(order && edit->BearbeiteFAuftrag(order), "open");
    Y_Pac_Model_DorvFAuftragBearbeiten& model = *edit->GetModel();
    Check(model.InitFPlanung() && model.GetFPlanungSpalten() && model.GetFPlanungSpalten()->Anzahl() == kSpalten, "init");
    // Borrowed pointers to the model's own positions: both sides compute on the same objects, and
    // collecting them is not timed.
    std::vector<const Y_DorvFertigungsPosition*> positionen;
    for (int i = 0; i < model.GetCountPositionsListe(); ++i) positionen.push_back(model.GetPosition(i));
    Check(static_cast<int>(positionen.size()) == kPositionen, "positions");

    double bestOurs = 1e9, bestPlain = 1e9;
    std::vector<long long> plain;
    for (int round = 0; round < kRounds; ++round) {
        bestOurs = std::min(bestOurs, Seconds([&] {
            for (int r = 0; r < kRepeats; ++r) Check(model.FillFPlanungHelperListe(), "fill");
        }));
        bestPlain = std::min(bestPlain, Seconds([&] {
            for (int r = 0; r < kRepeats; ++r) plain = PlainTotals(positionen, *model.GetFPlanungSpalten());
        }));
    }
    int marks = 0;
    for (int c = 0; c < kSpalten; ++c) {
        // Compared after 7 x 20 = 140 fills, so each fill has to start its sums afresh; totals
        // carried over from an earlier one would fail here.
        Check(model.GetFPlanungSumme(c) == plain[static_cast<std::size_t>(c)], "totals of column " + std::to_string(c + 1));
        for (int r = 0; r < model.GetAnzahlFPlanungRows(); ++r) {
            const Y_DorvFPlanungHelper_Col* cell = model.GetFPlanungRows()->GetElementByIdx(r)->GetPlanungCol(c);
            marks += cell->HasKonfliktHIMenge() + cell->HasKonfliktTEMenge();
        }
    }
    // The use cases go while the workspace and database they were started with still exist, and
    // before the directory is deleted.
    YGetUcServer()->RemoveAll();
    std::filesystem::remove_all(dir);

    std::printf("plan: %d positions x %d planning columns filled and planned (%d marks), %d times, best of %d\n",
                kPositionen, kSpalten, marks, kRepeats, kRounds);
    // Both times are for all repeats of one round, not for a single fill.
    std::printf("  ours %.4f s   plain loop %.4f s\n", bestOurs, bestPlain);
    std::printf("RATIO plan %.2f\n", bestOurs / bestPlain);
    return 0;
}
