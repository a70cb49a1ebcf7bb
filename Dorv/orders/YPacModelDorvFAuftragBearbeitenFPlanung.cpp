// The planning tab of the order edit window: how much work each row brings to each planning column,
// the overload marks and colours, and splitting, removing and moving rows.
#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>
#include <unordered_map>

#include "Dorv/model/YDorvFPlanungEinstellungen.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvPositionFields.h"
#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "Dorv/settings/YUcFPlanungEinstellungen.h"
#include "YUI32U.h"

namespace {

using Row = Y_DorvFPlanungHelper_Row;
using Col = Y_DorvFPlanungHelper_Col;

// Products and sums of units stay within an int: a count typed in by mistake must not wrap round.
int Clamped(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// A count that is null is taken as 0, so a row made from such a position starts with no pieces.
int Stueck(const Y_DorvFertigungsPosition& p) { return p.GetStueck().IsNull() ? 0 : p.GetStueck().Get(); }

// The count written after "#" up to the end of the view; 0 when it is no whole number.
int CountOf(std::string_view text)
{
    // from_chars leaves value untouched on failure, and the check on end rejects trailing
    // characters: "12" gives 12, while "12x", an empty view and a number too big for an int give
    // 0.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The count of the entry an occurrence at `from` lies in: the number between the first "#" and the
// first "|" after it; 0 when the entry has no "#".
int CountAfter(std::string_view text, std::size_t from)
{
    // Both searches start at the same point, so a "|" found before the "#" means the entry ends
    // without a count. In "|A#2|B|" a search from 1 reads "2", while one from the B gives 0.
    const std::size_t hash = text.find('#', from);
    const std::size_t bar = text.find('|', from);
    if (hash == std::string_view::npos || bar == std::string_view::npos || hash > bar) return 0;
    return CountOf(text.substr(hash + 1, bar - hash - 1));
}

// Calls f with the start of every occurrence of the token; occurrences may overlap.
template <class F>
void ForEachOccurrence(std::string_view text, std::string_view token, F f)
{
    if (token.empty()) return;   // an empty token would match everywhere
    // Going on from at + 1, not from the end of the match, lets neighbours share a bar: "|A|" is
    // found twice in "|A|A|", at 0 and at 2.
    for (std::size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, at + 1)) f(at);
}

// An article gets one fixed text. A construction position gets the text of its section, compared
// without regard to case, or its own technik key when the section is not in the table.
Y_LStringW MaterialText(const Y_DorvFertigungsPosition& p)
{
    static const struct {
        const char* section;
        const char* key;
    } kMaterial[] = {{"holz", "MATERIALART_HOLZ"},
                     {"alu", "MATERIALART_ALU"},
                     {"kunststoff", "MATERIALART_KUNST"},
                     {"holzalu", "MATERIALART_HOALU"}};
    if (!p.IsKonstruktionsPosition()) return YGetResource()->GetText("DORV_POSTYPE_ARTIKEL");
    for (const auto& m : kMaterial)
        if (p.GetTechnicKey().GetSection().EqualsNoCase(m.section)) return YGetResource()->GetText(m.key);
    return p.GetTTechnikKey().IsNull() ? Y_LStringW() : p.GetTTechnikKey().Get();
}

// The fixed columns: name, width and the view's second setting (1: a number).
constexpr struct {
    const char* name;
    int width;
    int setting;
} kFixedColumns[] = {{"DORV_BELEGNR", 80, 0},
                     {"DORV_POSITIONNR", 80, 0},
                     {"DORV_ARTIKELNR", 80, 0},
                     {"DORV_ANZAHL", 40, 1},
                     {"DORV_TECHNIKKEY", 80, 0}};

// The values are indexes into the list built by CreateFPlanungPictureList, so both must keep the
// same order.
enum Picture { PictureMain = 0, PictureLeer = 1, PictureParent = 2, PictureChild = 3 };

}  // namespace

// ---- planning columns ----

bool Y_Pac_Model_DorvFAuftragBearbeiten::InitFPlanung()
{
    // Reset first, so that a failed lookup leaves no old settings behind; GetFPlanungSpalten then
    // returns null and the other methods work without planning columns.
    m_fPlanungEinstellungen = nullptr;
    auto* settings = dynamic_cast<Y_Uc_FPlanungEinstellungen*>(
        YGetUcServer()->GetUseCase(Y_Uc_FPlanungEinstellungen::StaticClassName()));
    if (!settings) return false;
    m_fPlanungEinstellungen = settings->GibFPlanungEinstellungen(nullptr);
    return true;
}

const Y_DorvFPlanungListe* Y_Pac_Model_DorvFAuftragBearbeiten::GetFPlanungSpalten() const
{
    return m_fPlanungEinstellungen ? m_fPlanungEinstellungen->GetFPlanungListe() : nullptr;
}

int Y_Pac_Model_DorvFAuftragBearbeiten::GetFPlanungSumme(int c) const
{
    // An index outside the totals gives 0, which callers cannot tell from a column without work.
    return c >= 0 && c < static_cast<int>(m_fPlanungSummen.size()) ? m_fPlanungSummen[static_cast<std::size_t>(c)] : 0;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::HasFPlanungFAKonflikt(int c) const
{
    const Y_DorvFPlanungListe* spalten = GetFPlanungSpalten();
    const Y_DorvFPlanung* def = spalten ? spalten->GetElementByIdx(c) : nullptr;
    // A limit below 1 switches the check off. The total must exceed the limit: with a limit of 10,
    // a total of 10 is still accepted and 11 is a conflict.
    return def && c < static_cast<int>(m_fPlanungSummen.size()) && def->GetMaxFAMenge() >= 1 &&
           GetFPlanungSumme(c) > def->GetMaxFAMenge();
}

// ---- rows ----

bool Y_Pac_Model_DorvFAuftragBearbeiten::FillFPlanungHelperListe()
{
    // The rows are added to the totals one by one below, so without this reset a second fill would
    // count each of them twice.
    m_fPlanungSummen.clear();
    m_fPlanungRows = std::make_unique<Y_DorvFPlanungHelperRowListe>();
    Positionen* positionen = GetFPositionsListe();
    if (!positionen) return false;
    // A stored plan decides the rows, their order and their splits; without one, each position
    // gets a single row with its full count.
    if (m_fAuftrag->HasFPlanungListe()) {
        std::unordered_map<Y_ID, Y_DorvFertigungsPosition*> byId;
        for (Y_DorvFertigungsPosition* p : *positionen) byId.emplace(p->GetYid().Get(), p);
        for (const auto& stored : *m_fAuftrag->GetFPlanungListe()) {
            const auto found = byId.find(stored->GetIdFPosition());
            // A row whose position left the order goes with it.
            if (found == byId.end()) continue;
            // The grid gets its own copy, since splitting and moving change rows and their links.
            std::unique_ptr<Row> row = stored->CreateCopy();
            // The position must be set before the units are worked out, because
            // FillRowPlanungsEinheiten reads it from the row.
            row->SetFPosition(found->second);
            FillRowPlanungsEinheiten(*row, true);
            m_fPlanungRows->AddTail(std::move(row));
        }
    } else {
        for (Y_DorvFertigungsPosition* p : *positionen) {
            auto row = std::make_unique<Row>(p, Stueck(*p));
            FillRowPlanungsEinheiten(*row, true);
            m_fPlanungRows->AddTail(std::move(row));
        }
    }
    // The marks depend on neighbouring rows, so they can only be set once all rows are in place.
    return PlaneFPlanungListe();
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::FillRowPlanungsEinheiten(Y_DorvFPlanungHelper_Row& row, bool addToTotals)
{
    const Y_DorvFPlanungListe* spalten = GetFPlanungSpalten();
    if (!spalten) return true;
    const Y_DorvFertigungsPosition* position = row.GetFPosition();
    for (int c = 0; c < spalten->Anzahl(); ++c) {
        // The total is added even for a column without a definition, so that index c means the
        // same column in the totals as in the settings.
        if (static_cast<int>(m_fPlanungSummen.size()) < c + 1) m_fPlanungSummen.push_back(0);
        const Y_DorvFPlanung* def = spalten->GetElementByIdx(c);
        if (!def) continue;
        // Cell c belongs to column c, whatever cells the row has.
        while (row.GetAnzahlCol() <= c) row.AddNewPlanungCol();
        // Articles get the cell too, but no units are worked out for them.
        Col* cell = row.GetPlanungColForChange(c);
        if (position && position->IsKonstruktionsPosition())
            SetPlanungsEinheiten(*def, *position, row.GetFPAnzahl(), *cell, c, addToTotals);
    }
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::SetPlanungsEinheiten(const Y_DorvFPlanung& definition,
                                                              const Y_DorvFertigungsPosition& position,
                                                              int const& count, Y_DorvFPlanungHelper_Col& cell,
                                                              int const& column, bool addToTotals)
{
    // Stays true when the definition has no filter entries, so such a column takes in each
    // construction position.
    bool counts = true;
    if (definition.GetFilter().GetEntryCount() > 0) {
        // The filter is copied because it needs a comparator set and the definition is const here.
        Y_QueryObject filter;
        filter.CopyFrom(definition.GetFilter());
        const IWorkSpace* ws = m_useCase ? m_useCase->GetWorkSpace() : nullptr;
        filter.SetComparator(ws ? ws->GetComparator() : nullptr);
        const Y_Mandant* mandant = YGetMandantenServer()->GetMandant();
        Y_FieldContainerInfo info =
            Y_SimpleFormatContext(mandant ? mandant->GetRegionalSchema() : Y_LStringW()).CreateFieldContainerInfo();
        // A filter that cannot decide leaves the cell as it was; nobody is told.
        Y_Error quiet;
        bool match = false;
        // Both results are needed: the return value says whether the filter could be evaluated,
        // match says whether the position passed.
        counts = filter.Matches(Y_DorvPositionFields(&position), match, &quiet, &info) && match;
    }
    if (counts) {
        // The units for one piece are kept beside the product, because the TE check in
        // PlaneFPlanungListe works piece by piece. A row of 4 pieces with 3 units each stores 3
        // and 12.
        const int jeStueck = GetPlanungsEinheiten(position, definition.GetPEinheitBDKey(), definition.GetAufzFilterListe());
        cell.SetFPAnzahlJeStueck(jeStueck);
        cell.SetAnzahlEinheiten(Clamped(static_cast<long long>(count) * jeStueck));
    }
    // This is the count of the whole position, not of the row, so the parts of a split row carry
    // the same number.
    cell.SetAnzahlFenster(Stueck(position));
    // Callers pass false when pieces only change rows, since their units are already in the total.
    if (addToTotals && column >= 0 && column < static_cast<int>(m_fPlanungSummen.size())) {
        int& summe = m_fPlanungSummen[static_cast<std::size_t>(column)];
        summe = Clamped(static_cast<long long>(summe) + cell.GetAnzahlEinheiten());
    }
    return true;
}

int Y_Pac_Model_DorvFAuftragBearbeiten::GetPlanungsEinheiten(const Y_DorvFertigungsPosition& position,
                                                             int const& unit, const Y_String_Array& tokens)
{
    // Unit 1 counts the piece itself and needs no feature record, so it is answered before the
    // record is fetched.
    if (unit == 1) return 1;
    const Y_TechnikMerkmalInfo* info = position.GetFPosMerkmale().GetTechnikMerkmalInfo();
    // A position without a record, or a unit outside 2 to 20, brings no work instead of failing.
    if (!info || unit < 2 || unit > 20) return 0;
    // Units 2 to 13 are the record's counts and 15 to 20 its lists, both in the record's order.
    if (unit <= 13) return info->GetCount(static_cast<Y_TechnikMerkmalInfo::Count>(unit - 2));
    // Unit 14 lies between the counts and the lists and belongs to neither, so it gives 0. Its
    // neighbours map to count index 11 (unit 13) and list index 0 (unit 15).
    if (unit == 14) return 0;
    return GetAnzahlFromMerkmalInfo(info->GetList(static_cast<Y_TechnikMerkmalInfo::List>(unit - 15)), tokens);
}

int Y_Pac_Model_DorvFAuftragBearbeiten::GetAnzahlFromMerkmalInfo(const Y_LStringW& text, const Y_String_Array& tokens)
{
    // "|" and "#" are single bytes in UTF-8 and no byte of another character equals them, so the
    // text is searched as bytes.
    const std::string_view s = text.str();
    // One "#" anywhere after the first character switches the whole text to counted entries; an
    // entry without its own count then adds 0, not 1.
    const bool mitAnzahl = s.size() > 1 && s.find('#', 1) != std::string_view::npos;
    long long summe = 0;
    if (tokens.IsEmpty()) {
        // Without tokens or counts each "|" after the first character closes one entry, so "|A|B|"
        // gives 2. The empty text is caught first, as begin() + 1 would be out of range.
        if (!mitAnzahl) return Clamped(s.empty() ? 0 : std::count(s.begin() + 1, s.end(), '|'));
        // Each bar is taken as the start of an entry. "|A#2|B#3|" gives 2 and 3, and the last bar
        // adds 0 because no "#" follows it, so the sum is 5.
        for (std::size_t bar = s.find('|'); bar != std::string_view::npos; bar = s.find('|', bar + 1))
            summe += CountAfter(s, bar + 1);
        return Clamped(summe);
    }
    // The tokens are counted independently, so an entry that matches two of them is added twice.
    for (const Y_LStringW& token : tokens) {
        if (mitAnzahl) {
            // The search starts one past the match so that a leading "|" of the token is not taken
            // for the end of the entry. Token "|A#" in "|A#2|" then finds the bar after the 2 and
            // adds 2.
            ForEachOccurrence(s, token.str(), [&](std::size_t at) { summe += CountAfter(s, at + 1); });
        } else {
            // In a text without counts an entry ends in "|" where the token has "#", so "|A#" is
            // searched as "|A|" and each hit counts as one.
            std::string plain = token.str();
            std::replace(plain.begin(), plain.end(), '#', '|');
            ForEachOccurrence(s, plain, [&](std::size_t) { ++summe; });
        }
    }
    return Clamped(summe);
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::AddToFPlanungListe(const Y_Yid_Array& ids, int& insertIndex,
                                                            Y_Yid_Array& newRowIds)
{
    // The clipboard holds row indexes, not rows, and inserting shifts them, so old entries would
    // point at other rows.
    m_fPlanungClipboard.clear();
    if (!m_fPlanungRows) m_fPlanungRows = std::make_unique<Y_DorvFPlanungHelperRowListe>();
    return AddFPositionen(ids, [&](Y_DorvFertigungsPosition* position) {
        auto row = std::make_unique<Row>(position, Stueck(*position));
        // The id has to be read before the row is moved into the list.
        newRowIds.Add(row->GetKid());
        FillRowPlanungsEinheiten(*row, true);
        if (insertIndex >= 0 && insertIndex < m_fPlanungRows->Anzahl()) {
            m_fPlanungRows->InsertBefore(insertIndex, std::move(row));
            // Stepping past the new row keeps several positions in their given order: two of them
            // inserted at 2 land at 2 and 3, and the caller gets 4 back.
            ++insertIndex;
        } else {
            // -1 and an index past the rows append; a past index stays past the rows.
            m_fPlanungRows->AddTail(std::move(row));
            if (insertIndex >= 0) insertIndex = m_fPlanungRows->Anzahl();
        }
    });
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GettFAuftragFPlanungDisplayables(Y_ListViewColumnDefArray& columns)
{
    for (const auto& fixed : kFixedColumns) columns.Add(fixed.name, fixed.width, fixed.setting);
    // GetFPlanungItemColor subtracts this count to turn a grid column into a planning column, so
    // the columns must be set up before colours are asked for.
    m_fixedColumnCount = FixedColumnCount;
    if (const Y_DorvFPlanungListe* spalten = GetFPlanungSpalten()) {
        for (int c = 0; c < spalten->Anzahl(); ++c)
            if (const Y_DorvFPlanung* def = spalten->GetElementByIdx(c)) columns.Add(def->GetKey(), 60, 1, true);
    }
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetFAuftragFPlanungListe(Y_ListItemList& list) const
{
    list.RemoveAll();
    if (!m_fPlanungRows) return true;
    for (const auto& row : *m_fPlanungRows) {
        const Y_DorvFertigungsPosition* p = row->GetFPosition();
        if (!p) continue;
        const bool konstruktion = p->IsKonstruktionsPosition();
        auto item = std::make_unique<Y_ListItem>();
        // The item carries the row's own id, not the position's, because the parts of a split
        // position share the latter.
        item->SetData(row->GetKid());
        int picture = PictureLeer;
        if (konstruktion) {
            // The parent is tested first, so a row in the middle of a split chain shows as a
            // child; only the head of a chain shows as a parent.
            picture = SplitParentInGrid(*row) ? PictureChild : SplitChildInGrid(*row) ? PictureParent : PictureMain;
        }
        // The text indexes 0 to 4 follow the order of kFixedColumns, and the planning cells start
        // right after them.
        item->SetPicture(0, picture);
        item->SetText(0, p->GetBelegNr().IsNull() ? Y_LStringW() : p->GetBelegNr().Get());
        item->SetText(1, p->GetPosNr().IsNull() ? Y_LStringW() : p->GetPosNr().Get());
        item->SetText(2, p->GetArtikelNr().IsNull() ? Y_LStringW() : p->GetArtikelNr().Get());
        item->SetText(3, Y_LStringW::FromInt(row->GetFPAnzahl()));
        item->SetText(4, MaterialText(*p));
        for (int c = 0; c < row->GetAnzahlCol(); ++c) {
            const Col* cell = row->GetPlanungCol(c);
            // For an article the cell stays blank, which sets it apart from a construction
            // position that brings 0 units.
            item->SetText(FixedColumnCount + c,
                          konstruktion && cell ? Y_LStringW::FromInt(cell->GetAnzahlEinheiten()) : Y_LStringW());
        }
        list.AddTail(std::move(item));
    }
    // The totals line comes after the last row, where GetFPlanungItemColor expects it. Its id is
    // the one for "no entry", so it does not refer to any row.
    if (m_fPlanungRows->Anzahl() > 0) {
        auto summe = std::make_unique<Y_ListItem>();
        summe->SetData(Y_YidFactory::GetYidKeinenEintrag());
        summe->SetPicture(0, PictureLeer);
        for (int c = 0; c < 4; ++c) summe->SetText(c, Y_LStringW());
        summe->SetText(4, YGetResource()->GetText("SUMME"));
        for (std::size_t c = 0; c < m_fPlanungSummen.size(); ++c)
            summe->SetText(FixedColumnCount + static_cast<int>(c), Y_LStringW::FromInt(m_fPlanungSummen[c]));
        list.AddTail(std::move(summe));
    }
    return true;
}

int Y_Pac_Model_DorvFAuftragBearbeiten::GetAnzahlFPlanungItem(int const& row) const
{
    const Row* r = FPlanungRow(row);
    return r ? r->GetFPAnzahl() : 0;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::FAuftragWithFPlanungListe() const
{
    return m_fAuftrag && m_fAuftrag->HasFPlanungListe();
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::ResetFAuftragFPlanungListe() const
{
    if (!m_fAuftrag) return false;
    // Only the plan held by the order is dropped; the rows already in the grid stay until the next
    // fill.
    m_fAuftrag->ResetFPlanungListe();
    return true;
}

std::unique_ptr<Y_PictureList> Y_Pac_Model_DorvFAuftragBearbeiten::CreateFPlanungPictureList()
{
    auto pictures = std::make_unique<Y_PictureList>();
    // The order must match the Picture values, which are used as indexes into this list.
    for (const char* name : {"DORV_FLUEGEL_MAIN", "LEER_BILD", "DORV_FLUEGEL_PARENT", "DORV_FLUEGEL_CHILD"})
        pictures->Add(name);
    return pictures;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::RegisterGridPicture(const Y_LStringW& name, const Y_PictureRef& picture)
{
    // An existing picture of this name is taken out first, so registering a name again replaces
    // its picture.
    if (m_pictureRegistry.HasPicture(name)) m_pictureRegistry.RemovePicture(name);
    return m_pictureRegistry.RegisterPicture(name, picture, -1);
}

// ---- overloads and colours ----

bool Y_Pac_Model_DorvFAuftragBearbeiten::PlaneFPlanungListe()
{
    // Adding, splitting, removing and moving rows do not call this method, so the marks keep their
    // old state until it runs again.
    const Y_DorvFPlanungListe* spalten = GetFPlanungSpalten();
    if (!spalten || !m_fPlanungRows) return true;
    const int n = m_fPlanungRows->Anzahl();
    std::vector<Y_DorvFPlanungHelper_Item> items;
    for (int c = 0; c < spalten->Anzahl(); ++c) {
        const Y_DorvFPlanung* def = spalten->GetElementByIdx(c);
        if (!def) continue;
        // Old marks are cleared even when a limit is switched off, so that a row which is no
        // longer overloaded loses its colour.
        for (const auto& row : *m_fPlanungRows) {
            if (Col* cell = row->GetPlanungColForChange(c)) {
                cell->SetKonfliktTEMenge(false);
                cell->SetKonfliktHIMenge(false);
            }
        }
        const int maxHI = def->GetMaxHIMenge();
        const int maxTE = def->GetMaxTEMenge();
        const int teil = def->GetTeilMenge();
        // The TE check needs both a limit and a window length; with either at 0 or below the
        // column is skipped.
        const bool te = maxTE > 0 && teil > 0;
        items.clear();

        // HI: runs of consecutive rows that each bring work to the column.
        int runFirst = -1;
        int runLast = -1;
        long long runSumme = 0;
        // A run is judged as a whole. With a limit of 10 and units 4, 5, 3, 0, 8 the first three
        // rows sum to 12 and are all marked, while the 8 after the gap stands alone and is not.
        const auto closeRun = [&] {
            if (runFirst >= 0 && runSumme > maxHI) {
                for (int r = runFirst; r <= runLast; ++r)
                    if (Col* cell = m_fPlanungRows->GetElementByIdx(r)->GetPlanungColForChange(c)) cell->SetKonfliktHIMenge(true);
            }
            runFirst = runLast = -1;
            runSumme = 0;
        };
        for (int r = 0; r < n; ++r) {
            Row* row = m_fPlanungRows->GetElementByIdx(r);
            const Col* cell = row->GetPlanungCol(c);
            if (maxHI > 0) {
                const int units = cell ? cell->GetAnzahlEinheiten() : 0;
                if (units >= 1) {
                    if (runFirst < 0) runFirst = r;
                    runLast = r;
                    runSumme += units;
                } else {
                    // A row without work ends the run, so the sum starts again at the next row
                    // that has some.
                    closeRun();
                }
            }
            const Y_DorvFertigungsPosition* p = row->GetFPosition();
            if (te && p && p->IsKonstruktionsPosition()) {
                const int jeStueck = cell ? cell->GetFPAnzahlJeStueck() : 0;
                // Each row is unrolled into single pieces that remember their row index: a row of
                // 3 pieces gives 3 items. A window can therefore begin or end inside a row.
                for (int k = 0; k < row->GetFPAnzahl(); ++k) items.emplace_back(r, jeStueck);
            }
        }
        // The last run has no empty row after it, so it must be closed here or it would never be
        // checked.
        if (maxHI > 0) closeRun();
        if (!te) continue;

        // TE: windows of `teil` consecutive pieces. Prefix sums give each window's sum, and the last
        // piece with units at or before an item bounds what a window marks; since windows only move
        // on, nothing needs marking twice.
        const std::size_t m = items.size();
        // prefix[i] is the sum of the first i pieces, so a window from i up to end sums to
        // prefix[end] - prefix[i]. The extra entry at the front makes this hold for i = 0.
        std::vector<long long> prefix(m + 1, 0);
        std::vector<long long> lastPositive(m, -1);
        for (std::size_t i = 0; i < m; ++i) {
            prefix[i + 1] = prefix[i] + items[i].GetFPAnzahlJeStueck();
            lastPositive[i] = items[i].GetFPAnzahlJeStueck() > 0 ? static_cast<long long>(i) : (i ? lastPositive[i - 1] : -1);
        }
        long long markedTo = -1;
        for (std::size_t i = 0; i < m; ++i) {
            // A window that starts on a piece without units can be skipped: the one starting at
            // the next piece with units covers at least the same work.
            if (items[i].GetFPAnzahlJeStueck() <= 0) continue;
            // Near the end of the list the window is cut short, so the last pieces are checked
            // with fewer than teil pieces.
            const std::size_t end = std::min(m, i + static_cast<std::size_t>(teil));
            // With teil 3, a limit of 4 and pieces 2, 2, 2, 0 the first window sums to 6 and marks
            // pieces 0 to 2; the second sums to exactly 4 and marks nothing.
            if (prefix[end] - prefix[i] <= maxTE) continue;
            // Marking starts after the last piece already marked and ends at the window's last
            // piece with units. Pieces without units in between are marked, those trailing the
            // window are not.
            for (long long j = std::max<long long>(static_cast<long long>(i), markedTo + 1); j <= lastPositive[end - 1]; ++j) {
                Y_DorvFPlanungHelper_Item& item = items[static_cast<std::size_t>(j)];
                item.SetKonflikt_Marker(true);
                if (Col* cell = m_fPlanungRows->GetElementByIdx(item.GetRowIdx())->GetPlanungColForChange(c))
                    cell->SetKonfliktTEMenge(true);
            }
            markedTo = std::max(markedTo, lastPositive[end - 1]);
        }
    }
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetFPlanungItemColor(int const& row, int const& column, Y_ColorValue& colour)
{
    // The index just past the rows is the totals line, which has one colour across all columns,
    // the fixed ones included.
    const int n = GetAnzahlFPlanungRows();
    if (n > 0 && row == n) {
        if (!m_fPlanungSumColor) m_fPlanungSumColor = std::make_unique<Y_ColorValue>(200, 200, 200);
        colour = *m_fPlanungSumColor;
        return true;
    }
    // False leaves the colour untouched for fixed columns and negative rows.
    if (row < 0 || column < m_fixedColumnCount) return false;
    const int c = column - m_fixedColumnCount;
    const Y_DorvFPlanungListe* spalten = GetFPlanungSpalten();
    const Row* r = FPlanungRow(row);
    if (r && spalten && c < spalten->Anzahl() && c < static_cast<int>(m_fPlanungSummen.size())) {
        const Y_DorvFPlanung* def = spalten->GetElementByIdx(c);
        const Col* cell = r->GetPlanungCol(c);
        // The order of the checks sets the priority: a cell with several conflicts shows HI before
        // TE, and both before FA. HI and TE belong to the single cell, while FA colours the whole
        // column.
        if (def && cell && cell->HasKonfliktHIMenge()) {
            colour.SetRGB(def->GetRGB_FarbeHIMenge());
            return true;
        }
        if (def && cell && cell->HasKonfliktTEMenge()) {
            colour.SetRGB(def->GetRGB_FarbeTEMenge());
            return true;
        }
        if (def && HasFPlanungFAKonflikt(c)) {
            colour.SetRGB(def->GetRGB_FarbeFAMenge());
            return true;
        }
    }
    // Outside the rows and the planning columns: the background (set by the view).
    if (m_fPlanungBackColor) colour = *m_fPlanungBackColor;
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::SetFPlanungBackColor(Y_ColorValue colour)
{
    // Only the first colour is kept; later calls change nothing and still return true.
    if (!m_fPlanungBackColor) m_fPlanungBackColor = std::make_unique<Y_ColorValue>(colour);
    return true;
}

// ---- split, remove, move, paste ----

Y_DorvFPlanungHelper_Row* Y_Pac_Model_DorvFAuftragBearbeiten::FPlanungRow(int row) const
{
    return m_fPlanungRows ? m_fPlanungRows->GetElementByIdx(row) : nullptr;
}

Y_DorvFPlanungHelper_Row* Y_Pac_Model_DorvFAuftragBearbeiten::SplitParentInGrid(const Y_DorvFPlanungHelper_Row& row) const
{
    // A row may carry the id of a parent that is not in the grid, so the link only counts when
    // that row is found.
    return row.HasSplitParent() && m_fPlanungRows ? m_fPlanungRows->GetElementByKid(row.GetIdSplitParent()) : nullptr;
}

Y_DorvFPlanungHelper_Row* Y_Pac_Model_DorvFAuftragBearbeiten::SplitChildInGrid(const Y_DorvFPlanungHelper_Row& row) const
{
    return row.HasSplitChild() && m_fPlanungRows ? m_fPlanungRows->GetElementByKid(row.GetIdSplitChild()) : nullptr;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::IsFPlanungRowSplit(int row) const
{
    const Row* r = FPlanungRow(row);
    return r && (SplitParentInGrid(*r) || SplitChildInGrid(*r));
}

Y_Int32_Array Y_Pac_Model_DorvFAuftragBearbeiten::ValidFPlanungRows(const Y_Int32_Array& rows) const
{
    Y_Int32_Array valid;
    for (int r : rows)
        if (r >= 0 && r < GetAnzahlFPlanungRows()) valid.push_back(r);
    // Callers rely on ascending order without duplicates: they use front() and back() as the
    // block's limits, and a repeated index would extract two different rows.
    std::sort(valid.begin(), valid.end());
    valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
    return valid;
}

std::vector<std::unique_ptr<Y_DorvFPlanungHelper_Row>> Y_Pac_Model_DorvFAuftragBearbeiten::ExtractFPlanungRows(
    const Y_Int32_Array& rows)
{
    std::vector<std::unique_ptr<Row>> taken(rows.size());
    // Taking rows from the highest index down keeps the lower indexes valid. Filling taken[i] from
    // the back still returns them in grid order. The indexes must come from ValidFPlanungRows.
    for (std::size_t i = rows.size(); i-- > 0;) taken[i] = m_fPlanungRows->ExtractAliveAt(rows[i]);
    return taken;
}

void Y_Pac_Model_DorvFAuftragBearbeiten::InsertFPlanungRows(int at, std::vector<std::unique_ptr<Y_DorvFPlanungHelper_Row>> rows)
{
    // The position is meant for the list after the extraction, which is shorter, so it is limited
    // to the current row count.
    at = std::clamp(at, 0, m_fPlanungRows->Anzahl());
    for (auto& row : rows) m_fPlanungRows->InsertBefore(at++, std::move(row));
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::SplitItemInFPlanungListe(int const& row, int const& count)
{
    m_fPlanungClipboard.clear();
    Row* r = FPlanungRow(row);
    // At least one piece must stay in the old row and one must go to the new one: a row of 5 can
    // give away 1 to 4, and a row of 1 cannot be split.
    if (!r || !r->GetFPosition() || count < 1 || count > r->GetFPAnzahl() - 1) return false;
    r->SetFPAnzahl(r->GetFPAnzahl() - count);
    auto part = std::make_unique<Row>(r->GetFPosition(), count);
    part->SetIdSplitParent(r->GetKid());
    // The new part goes into the chain right behind the split row. If that row already had a
    // child, the child now follows the part, and both directions of the link are updated.
    if (Row* child = SplitChildInGrid(*r)) {
        part->SetIdSplitChild(child->GetKid());
        child->SetIdSplitParent(part->GetKid());
    }
    r->SetIdSplitChild(part->GetKid());
    // The pointer is kept because part is empty after the move, while the units are still to be
    // worked out.
    Row* added = part.get();
    m_fPlanungRows->InsertAfter(row, std::move(part));
    // The two counts add up to the old one: the totals stay.
    FillRowPlanungsEinheiten(*r, false);
    FillRowPlanungsEinheiten(*added, false);
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::RemoveFromFPlanungListe(Y_Int32_Array& rows, Y_ID& nextId)
{
    m_fPlanungClipboard.clear();
    const Y_Int32_Array valid = ValidFPlanungRows(rows);
    // Removal runs from the bottom up so that the remaining indexes stay right. Links are looked
    // up afresh for each row, as an earlier removal may have changed them.
    for (std::size_t i = valid.size(); i-- > 0;) {
        Row* row = m_fPlanungRows->GetElementByIdx(valid[i]);
        Row* parent = SplitParentInGrid(*row);
        Row* child = SplitChildInGrid(*row);
        if (parent) {
            // The pieces of a split part go back to its parent, so the position keeps its count
            // and the column totals do not change. The parent is then linked to the removed row's
            // child, if there is one.
            parent->SetFPAnzahl(parent->GetFPAnzahl() + row->GetFPAnzahl());
            parent->SetIdSplitChild(child ? child->GetKid() : Y_YidFactory::GetYidKeinenEintrag());
            if (child) child->SetIdSplitParent(parent->GetKid());
            FillRowPlanungsEinheiten(*parent, false);
        } else if (child) {
            // The head of a chain hands its pieces to its child, which becomes the new head.
            child->SetFPAnzahl(child->GetFPAnzahl() + row->GetFPAnzahl());
            child->SetIdSplitParent(Y_YidFactory::GetYidKeinenEintrag());
            FillRowPlanungsEinheiten(*child, false);
        } else {
            // The whole position leaves the grid and, when saved, the order.
            for (int c = 0; c < row->GetAnzahlCol() && c < static_cast<int>(m_fPlanungSummen.size()); ++c) {
                int& summe = m_fPlanungSummen[static_cast<std::size_t>(c)];
                summe = Clamped(static_cast<long long>(summe) - row->GetPlanungCol(c)->GetAnzahlEinheiten());
            }
            const auto at = std::find_if(m_positionen.begin(), m_positionen.end(), [&](const Y_DorvFertigungsPosition* p) {
                return p->GetYid().Get() == row->GetIdFPosition();
            });
            if (at != m_positionen.end()) m_positionen.erase(at);
        }
        // The row is released only here, because its units, ids and links are read above.
        m_fPlanungRows->RemoveAt(valid[i]);
    }
    const int n = GetAnzahlFPlanungRows();
    // The selection moves to the row that took the place of the topmost removed one, or to the
    // last row. Removing rows 3 and 4 of 5 leaves 3 rows and picks index 2. With nothing removed,
    // nextId is unchanged.
    if (n > 0 && !valid.empty()) nextId = m_fPlanungRows->GetElementByIdx(std::min(valid.front(), n - 1))->GetKid();
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::MoveUpInFPlanungListe(Y_Int32_Array& rows)
{
    m_fPlanungClipboard.clear();
    const Y_Int32_Array valid = ValidFPlanungRows(rows);
    // The first row cannot go higher: nothing moves.
    if (valid.empty() || valid.front() == 0) return true;
    // Separate rows are gathered into one block: moving C and E up in A B C D E gives A C E B D.
    InsertFPlanungRows(valid.front() - 1, ExtractFPlanungRows(valid));
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::MoveDownInFPlanungListe(Y_Int32_Array& rows)
{
    m_fPlanungClipboard.clear();
    const Y_Int32_Array valid = ValidFPlanungRows(rows);
    // If the lowest selected row is already last, the whole selection stays where it is.
    if (valid.empty() || valid.back() == GetAnzahlFPlanungRows() - 1) return true;
    // The block starts one below its topmost row, counted in the list without the block: moving B
    // and D down in A B C D E gives A C B D E.
    InsertFPlanungRows(valid.front() + 1, ExtractFPlanungRows(valid));
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::CopyFPlanungToClipboard(Y_Int32_Array& rows)
{
    // Only the indexes are stored and the rows stay in the grid until the paste, which is why each
    // change to the rows empties the clipboard.
    m_fPlanungClipboard = rows;
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::PasteFPlanungClipboard(int& target, Y_Int32_Array& rows)
{
    // Rows passed in replace the clipboard; an empty array means that the copied ones are used.
    if (!rows.empty()) m_fPlanungClipboard = rows;
    const Y_Int32_Array valid = ValidFPlanungRows(m_fPlanungClipboard);
    // The indexes are stale once the rows have moved, so a second paste without rows does nothing.
    m_fPlanungClipboard.clear();
    if (valid.empty()) return true;
    for (int r : valid)
        if (r < target) --target;
    std::vector<std::unique_ptr<Row>> taken = ExtractFPlanungRows(valid);
    // -1 and a target past the rows left after the cut append.
    const int at = target < 0 || target >= GetAnzahlFPlanungRows() ? GetAnzahlFPlanungRows() : target;
    InsertFPlanungRows(at, std::move(taken));
    return true;
}

// ---- saving the plan ----

bool Y_Pac_Model_DorvFAuftragBearbeiten::SpeichereFPlanungAuftrag()
{
    if (!m_useCase || !m_fAuftrag) return false;
    // If the positions were not loaded or the grid was never filled, the order is saved with the
    // selection and plan it already has; otherwise an empty grid would overwrite them.
    if (m_positionenLoaded && m_fPlanungRows) {
        // The head of each split chain stands for its position, in the grid's order.
        Y_Yid_Array ids;
        for (const auto& row : *m_fPlanungRows) {
            // Parts of a split are skipped because their head already names the position, and the
            // search keeps a position from being listed twice.
            if (!SplitParentInGrid(*row) && ids.Find(row->GetIdFPosition()) < 0) ids.Add(row->GetIdFPosition());
        }
        m_fAuftrag->SetPositionsSelectionList(ids);
        m_fAuftrag->SetFPlanungListe(m_fPlanungRows.get());
    }
    // Selection and plan must be set on the order before this call, as it is the order that gets
    // saved.
    return m_useCase->SpeichereFAuftrag(m_fAuftrag.get());
}
