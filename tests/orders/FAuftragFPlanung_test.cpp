// The planning grid of the order edit model on orders of the sales-document stand-in: rows and
// cells, overload marks and colours, splitting, merging, moving and pasting rows, and the plan
// stored with the order.
#include <string>

#include "Dorv/model/YDorvFPlanungEinstellungen.h"
#include "Dorv/settings/YUcFPlanungEinstellungen.h"
#include "orders/FAuftragBearbeitenFixture.h"

namespace {

using Model = Y_Pac_Model_DorvFAuftragBearbeiten;
constexpr int F = Model::FixedColumnCount;

const Y_RGBA_Value kRot(200, 0, 0), kGelb(200, 200, 0), kBlau(0, 0, 200);

struct Spalte {
    const char* key;
    Y_AtFPlanungsEinheiten unit;
    int maxFA = 0, maxHI = 0, maxTE = 0, teil = 0;
    const char* filter = nullptr;   // "FIELD EQ VALUE"
};

struct Pos {
    const char* type;   // "konstruktion" or "artikel"
    int pieces;
    int breite;         // the stand-in gives a construction with a size frames, fields and sashes
};

class FAuftragFPlanung : public FAuftragBearbeitenFixture {
protected:
    // The planning columns of the settings, stored as the settings window stores them.
    void SetSpalten(const std::vector<Spalte>& spalten)
    {
        auto* uc = UseCase<Y_Uc_FPlanungEinstellungen>();
        Y_DorvFPlanungEinstellungen* record = uc->GibFPlanungEinstellungen(nullptr);
        Y_DorvFPlanungListe liste;
        for (const Spalte& s : spalten) {
            auto def = liste.CreateFPlanung();
            def->SetKey(s.key);
            def->SetPlanungsEinheit(s.unit.GetT());
            def->SetMaxFAMenge(s.maxFA);
            def->SetMaxHIMenge(s.maxHI);
            def->SetMaxTEMenge(s.maxTE);
            def->SetTeilMenge(s.teil);
            def->SetRGB_FarbeFAMenge(kBlau);
            def->SetRGB_FarbeTEMenge(kGelb);
            def->SetRGB_FarbeHIMenge(kRot);
            if (s.filter) {
                const std::string f = s.filter;
                const std::size_t a = f.find(' ');
                def->GetFilterForChange().AddEntry(
                    Y_QueryEntry(Y_LStringW(f.substr(0, a)), Y_QueryOperator::Equal, {Y_LStringW(f.substr(f.rfind(' ') + 1))}));
            }
            liste.AddTail(std::move(def));
        }
        record->SetFPlanungListe(&liste);
        ASSERT_TRUE(uc->SpeichereFPlanungEinstellungen(record));
    }

    // An order of its own document with the positions, opened in the edit model with its grid built.
    void Open(const char* belegNr, const std::vector<Pos>& positionen)
    {
        Ypm_Beleg beleg;
        beleg.belegNr = belegNr;
        beleg.belegArt = Y_AtVKBelegArt::KeyAuftrag;
        beleg.bezeichnung = "Plan";
        beleg.gpNummer = "K-1";
        beleg.anschrift.name = "Kunde";
        std::vector<Ypm_Position> items;
        for (std::size_t i = 0; i < positionen.size(); ++i) {
            Ypm_Position p;
            p.posNummer = Y_LStringW::FromInt(static_cast<int>(i) + 1);
            p.posType = positionen[i].type;
            p.stueck = positionen[i].pieces;
            p.nummer = "FE-" + std::to_string(i + 1);
            p.technikKey = "veltoro|holz|IV68";
            p.tTecKey = "Holz IV68";
            p.breite = positionen[i].breite;
            p.hoehe = positionen[i].breite ? 1200 : 0;
            items.push_back(p);
        }
        Y_Error error;
        ASSERT_TRUE(m_sales->AddBeleg(beleg, items, error)) << error.ToText().c_str();
        m_made.positionen = TakeOver(beleg.belegArt, beleg.belegNr);
        m_uc->Init();
        Y_Yid_Array ids;
        for (const Y_ID& id : m_made.positionen) ids.Add(id);
        ASSERT_TRUE(m_uc->AddSelectedPositionen(ids));
        m_made.nummer = NextNumber();
        m_uc->SetFAuftragNr(m_made.nummer);
        ASSERT_TRUE(m_uc->ErzeugeFertigungsAuftrag(Y_ID(0)));
        m_made.id = m_uc->GetLastFAuftragId().Get();
        Reopen();
    }
    void Reopen()
    {
        ASSERT_TRUE(m_edit->BearbeiteFAuftrag(Loaded(m_made.id)));
        m = m_edit->GetModel();
        ASSERT_TRUE(m->InitFPlanung());
        ASSERT_TRUE(m->FillFPlanungHelperListe());
    }

    std::vector<int> Counts() const
    {
        std::vector<int> counts;
        for (int r = 0; r < m->GetAnzahlFPlanungRows(); ++r) counts.push_back(m->GetAnzahlFPlanungItem(r));
        return counts;
    }
    const Y_DorvFPlanungHelper_Row* RowAt(int r) const { return m->GetFPlanungRows()->GetElementByIdx(r); }
    int Units(int r, int c) const { return RowAt(r)->GetPlanungCol(c)->GetAnzahlEinheiten(); }
    std::vector<int> Summen() const
    {
        std::vector<int> s;
        for (int c = 0; c < m->GetFPlanungSpalten()->Anzahl(); ++c) s.push_back(m->GetFPlanungSumme(c));
        return s;
    }
    // The totals agree with the cells they sum.
    void ExpectTotalsOfCells() const
    {
        for (int c = 0; c < m->GetFPlanungSpalten()->Anzahl(); ++c) {
            int sum = 0;
            for (int r = 0; r < m->GetAnzahlFPlanungRows(); ++r) sum += Units(r, c);
            EXPECT_EQ(sum, m->GetFPlanungSumme(c)) << "column " << c;
        }
    }
    // One letter per row of the cell colours of a column: H, T, F, background "-", sum row "S".
    std::string Colours(int c)
    {
        m->SetFPlanungBackColor(Y_ColorValue(255, 255, 255));
        std::string out;
        for (int r = 0; r <= m->GetAnzahlFPlanungRows(); ++r) {
            Y_ColorValue colour(1, 2, 3);
            EXPECT_TRUE(m->GetFPlanungItemColor(r, F + c, colour));
            out += colour == Y_ColorValue(200, 200, 200) ? 'S'
                   : colour == Y_ColorValue(200, 0, 0)   ? 'H'
                   : colour == Y_ColorValue(200, 200, 0) ? 'T'
                   : colour == Y_ColorValue(0, 0, 200)   ? 'F'
                   : colour == Y_ColorValue(255, 255, 255) ? '-'
                                                          : '?';
        }
        return out;
    }
    Y_ID RowId(int r) const { return RowAt(r)->GetKid(); }

    ErrorSinkScope errors;
    Made m_made;
    Model* m = nullptr;
};

TEST_F(FAuftragFPlanung, RowsColumnsAndCellsOfTheGrid)
{
    SetSpalten({{"Stk", Y_AtFPlanungsEinheiten::StueckPosition()},
                {"Fel", Y_AtFPlanungsEinheiten::StueckFelder()},
                {"Pos2", Y_AtFPlanungsEinheiten::StueckPosition(), 0, 0, 0, 0, "FAP_POSNR EQ 2"},
                {"Bes", Y_AtFPlanungsEinheiten::StueckBeschlagArt()}});
    Open("AU-PL-1", {{"konstruktion", 3, 1500}, {"konstruktion", 2, 1000}, {"artikel", 4, 0}});

    Y_ListViewColumnDefArray columns;
    ASSERT_TRUE(m->GettFAuftragFPlanungDisplayables(columns));
    ASSERT_EQ(columns.size(), std::size_t(F + 4));
    EXPECT_EQ(columns[3].name.str(), "DORV_ANZAHL");
    EXPECT_EQ(columns[3].attribute, 1);
    EXPECT_EQ(columns[F + 1].name.str(), "Fel");
    EXPECT_TRUE(columns[F + 1].flag);

    // Pieces per position; fields of a wide construction 2 per piece; the filtered column only for
    // position 2; nothing for the article.
    EXPECT_EQ(Counts(), (std::vector<int>{3, 2, 4}));
    EXPECT_EQ(Units(0, 0), 3);
    EXPECT_EQ(Units(0, 1), 6);
    EXPECT_EQ(Units(1, 1), 2);
    EXPECT_EQ(Units(0, 2), 0);
    EXPECT_EQ(Units(1, 2), 2);
    EXPECT_EQ(Units(2, 0), 0);
    EXPECT_EQ(RowAt(0)->GetPlanungCol(1)->GetAnzahlFenster(), 3);
    EXPECT_EQ(Summen(), (std::vector<int>{5, 8, 2, 0}));

    Y_ListItemList list;
    ASSERT_TRUE(m->GetFAuftragFPlanungListe(list));
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list.GetAt(0)->GetPicture(0), 0);
    EXPECT_EQ(list.GetAt(0)->GetText(4).str(), YGetResource()->GetText("MATERIALART_HOLZ").str());
    EXPECT_EQ(list.GetAt(0)->GetText(F + 1).str(), "6");
    EXPECT_EQ(list.GetAt(2)->GetPicture(0), 1);   // an article: no planning cells
    EXPECT_EQ(list.GetAt(2)->GetText(4).str(), YGetResource()->GetText("DORV_POSTYPE_ARTIKEL").str());
    EXPECT_EQ(list.GetAt(2)->GetText(F).str(), "");
    EXPECT_EQ(list.GetAt(3)->GetData(), Y_YidFactory::GetYidKeinenEintrag());
    EXPECT_EQ(list.GetAt(3)->GetText(4).str(), YGetResource()->GetText("SUMME").str());
    EXPECT_EQ(list.GetAt(3)->GetText(F + 1).str(), "8");

    // A fitting-kind list set on the position: 3 pieces of 2 + 1 units give 9 in the cell.
    Y_TechnikMerkmalInfo merkmale;
    merkmale.SetList(Y_TechnikMerkmalInfo::Beschlagsarten, "|DK#2|D#1|");
    Y_TechnikInfos infos;
    infos.SetTechnikMerkmalInfo(merkmale);
    m_edit->GetFPosition(m_made.positionen[0])->SetFPosMerkmale(infos);
    ASSERT_TRUE(m->FillFPlanungHelperListe());
    EXPECT_EQ(RowAt(0)->GetPlanungCol(3)->GetFPAnzahlJeStueck(), 3);
    EXPECT_EQ(Units(0, 3), 9);

    // Removing every row leaves no rows and no sum row.
    Y_Int32_Array all{0, 1, 2};
    Y_ID next;
    ASSERT_TRUE(m->RemoveFromFPlanungListe(all, next));
    ASSERT_TRUE(m->GetFAuftragFPlanungListe(list));
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(m->GetCountPositionsListe(), 0);
    EXPECT_EQ(Summen(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(FAuftragFPlanung, OverloadsMarkAndColourTheCells)
{
    // Fields per piece: 1 for the narrow constructions, 2 for the wide one; the article brings 0.
    SetSpalten({{"HI", Y_AtFPlanungsEinheiten::StueckPosition(), 0, 10},
                {"Alle", Y_AtFPlanungsEinheiten::StueckFelder(), 10, 10, 3, 2},
                {"HI7", Y_AtFPlanungsEinheiten::StueckFelder(), 10, 7, 3, 2},
                {"FA0", Y_AtFPlanungsEinheiten::StueckFelder(), 0},
                {"TE", Y_AtFPlanungsEinheiten::StueckFelder(), 0, 0, 3, 3}});
    // The last construction has no size, so no features: 0 fields per piece.
    Open("AU-PL-2", {{"konstruktion", 6, 1000}, {"konstruktion", 5, 1000}, {"artikel", 2, 0}, {"konstruktion", 4, 1500},
                     {"konstruktion", 2, 0}});
    ASSERT_EQ(Summen(), (std::vector<int>{17, 19, 19, 19, 19}));

    // HI: 6 + 5 > 10 marks the first run; 4 + 2 does not.
    EXPECT_EQ(Colours(0), "HH---S");
    // HI before TE before FA: the run of 11, the cells without units in the overloaded column, the
    // wide row whose pairs of pieces bring 4 > 3, the grey sum row.
    EXPECT_EQ(Colours(1), "HHFTFS");
    // A row with both marks shows HI.
    EXPECT_TRUE(RowAt(3)->GetPlanungCol(2)->HasKonfliktTEMenge());
    EXPECT_EQ(Colours(2), "HHFHFS");
    // Without a maximum FA quantity no cell is coloured for the total.
    EXPECT_EQ(Colours(3), "-----S");

    // Indices outside the grid: false for a row below 0 and a fixed column, the background past
    // the sum row and past the planning columns; the colour is left alone where false.
    Y_ColorValue colour(1, 2, 3);
    EXPECT_FALSE(m->GetFPlanungItemColor(-1, F, colour));
    EXPECT_FALSE(m->GetFPlanungItemColor(0, F - 1, colour));
    EXPECT_EQ(colour, Y_ColorValue(1, 2, 3));
    EXPECT_TRUE(m->GetFPlanungItemColor(6, F, colour));
    EXPECT_EQ(colour, Y_ColorValue(255, 255, 255));
    colour = Y_ColorValue(1, 2, 3);
    EXPECT_TRUE(m->GetFPlanungItemColor(0, F + 5, colour));
    EXPECT_EQ(colour, Y_ColorValue(255, 255, 255));
    m->SetFPlanungBackColor(Y_ColorValue(0, 0, 0));   // the first background stays
    EXPECT_TRUE(m->GetFPlanungItemColor(0, F + 3, colour));
    EXPECT_EQ(colour, Y_ColorValue(255, 255, 255));

    // TE, window 3, pieces bringing 1 x 6, 1 x 5, 2 x 4, 0 x 2: windows across the narrow and the
    // wide rows and within the wide row are over 3; the window that reaches into the pieces without
    // units marks only up to the last piece with units.
    EXPECT_EQ(Colours(4), "-T-T-S");

    // The run of HI is closed after the last row too: the article first, then 6, 5, 4, 2.
    Y_Int32_Array article{2};
    ASSERT_TRUE(m->MoveUpInFPlanungListe(article));
    article = {1};
    ASSERT_TRUE(m->MoveUpInFPlanungListe(article));
    ASSERT_TRUE(m->PlaneFPlanungListe());
    EXPECT_EQ(Colours(0), "-HHHHS");

    // Split, merge and move change where the marks fall, never the totals.
    const std::vector<int> before = Summen();
    ASSERT_TRUE(m->SplitItemInFPlanungListe(1, 2));
    ASSERT_TRUE(m->PlaneFPlanungListe());
    EXPECT_EQ(Counts(), (std::vector<int>{2, 4, 2, 5, 4, 2}));
    EXPECT_EQ(Summen(), before);
    ExpectTotalsOfCells();
    Y_Int32_Array up{2};
    ASSERT_TRUE(m->MoveUpInFPlanungListe(up));
    Y_ID next;
    Y_Int32_Array part{1};   // the split-off part, moved above its parent: its pieces go back
    ASSERT_TRUE(m->RemoveFromFPlanungListe(part, next));
    ASSERT_TRUE(m->PlaneFPlanungListe());
    EXPECT_EQ(Summen(), before);
    ExpectTotalsOfCells();
    EXPECT_EQ(Counts(), (std::vector<int>{2, 6, 5, 4, 2}));
}

TEST_F(FAuftragFPlanung, SplitAndMergeKeepTheChainAndTheStoredPlan)
{
    SetSpalten({{"Stk", Y_AtFPlanungsEinheiten::StueckPosition()}});
    Open("AU-PL-3", {{"konstruktion", 5, 1000}, {"konstruktion", 3, 1000}});
    const Y_ID head = RowId(0);

    // 2 off 5 gives 3 and 2, the part right below as the row's child.
    ASSERT_TRUE(m->SplitItemInFPlanungListe(0, 2));
    EXPECT_EQ(Counts(), (std::vector<int>{3, 2, 3}));
    EXPECT_EQ(RowAt(0)->GetIdSplitChild(), RowId(1));
    EXPECT_EQ(RowAt(1)->GetIdSplitParent(), head);
    EXPECT_FALSE(RowAt(1)->HasSplitChild());
    // Again 1 off the first: 2, 1, 2 with the new part between them in the chain.
    ASSERT_TRUE(m->SplitItemInFPlanungListe(0, 1));
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 2, 3}));
    EXPECT_EQ(RowAt(0)->GetIdSplitChild(), RowId(1));
    EXPECT_EQ(RowAt(1)->GetIdSplitChild(), RowId(2));
    EXPECT_EQ(RowAt(2)->GetIdSplitParent(), RowId(1));
    Y_ListItemList list;
    ASSERT_TRUE(m->GetFAuftragFPlanungListe(list));
    EXPECT_EQ(list.GetAt(0)->GetPicture(0), 2);
    EXPECT_EQ(list.GetAt(1)->GetPicture(0), 3);
    EXPECT_EQ(list.GetAt(3)->GetPicture(0), 0);

    // Counts outside 1 to count - 1, and rows that are none, are refused and change nothing.
    for (const auto& [row, count] : std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {0, -1}, {1, 1}, {-1, 1}, {4, 1}}) {
        EXPECT_FALSE(m->SplitItemInFPlanungListe(row, count)) << row << " " << count;
    }
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 2, 3}));

    // The plan is stored with the order and read back as it was saved.
    ASSERT_TRUE(m->SpeichereFPlanungAuftrag());
    const std::vector<int> counts = Counts();
    std::vector<std::vector<Y_ID>> links;
    for (int r = 0; r < m->GetAnzahlFPlanungRows(); ++r)
        links.push_back({RowId(r), RowAt(r)->GetIdSplitParent(), RowAt(r)->GetIdSplitChild()});
    const Y_DorvFertigungsAuftrag* stored = StoredOrder(m_made.nummer);
    ASSERT_TRUE(stored && stored->HasFPlanungListe());
    EXPECT_EQ(stored->GetFPlanungListe()->Anzahl(), 4);
    // The chain's head stands for its position: each position once, in the grid's order.
    EXPECT_EQ(StoredRef(m_made.positionen[0]), m_made.nummer.str() + "#1 DORV_0_VERFUEGBAR");
    EXPECT_EQ(StoredRef(m_made.positionen[1]), m_made.nummer.str() + "#2 DORV_0_VERFUEGBAR");
    Reopen();
    EXPECT_EQ(Counts(), counts);
    for (int r = 0; r < m->GetAnzahlFPlanungRows(); ++r) {
        EXPECT_EQ(RowId(r), links[static_cast<std::size_t>(r)][0]);
        EXPECT_EQ(RowAt(r)->GetIdSplitParent(), links[static_cast<std::size_t>(r)][1]);
        EXPECT_EQ(RowAt(r)->GetIdSplitChild(), links[static_cast<std::size_t>(r)][2]);
    }
    EXPECT_EQ(Summen(), (std::vector<int>{8}));

    // The middle part gives its piece to the head, which is then linked to the last part; removing
    // the head makes the next part the chain's head.
    Y_ID next;
    Y_Int32_Array middle{1};
    ASSERT_TRUE(m->RemoveFromFPlanungListe(middle, next));
    EXPECT_EQ(Counts(), (std::vector<int>{3, 2, 3}));
    EXPECT_EQ(RowAt(0)->GetIdSplitChild(), RowId(1));
    EXPECT_EQ(RowAt(1)->GetIdSplitParent(), head);
    EXPECT_EQ(next, RowId(1));
    Y_Int32_Array first{0};
    ASSERT_TRUE(m->RemoveFromFPlanungListe(first, next));
    EXPECT_EQ(Counts(), (std::vector<int>{5, 3}));
    EXPECT_FALSE(RowAt(0)->HasSplitParent());
    EXPECT_EQ(m->GetCountPositionsListe(), 2);

    // A chain of splits merges in one step.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m->SplitItemInFPlanungListe(0, 1));
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 1, 1, 3}));
    Y_Int32_Array parts{1, 2, 3};
    ASSERT_TRUE(m->RemoveFromFPlanungListe(parts, next));
    EXPECT_EQ(Counts(), (std::vector<int>{5, 3}));
    EXPECT_FALSE(RowAt(0)->HasSplitChild());
    EXPECT_EQ(next, RowId(1));
    EXPECT_EQ(Summen(), (std::vector<int>{8}));

    // An unsplit row takes its units off the totals and its position out of the order.
    Y_Int32_Array last{1};
    ASSERT_TRUE(m->RemoveFromFPlanungListe(last, next));
    EXPECT_EQ(Summen(), (std::vector<int>{5}));
    EXPECT_EQ(m->GetCountPositionsListe(), 1);
    EXPECT_EQ(next, RowId(0));   // past the end: the last row
}

TEST_F(FAuftragFPlanung, RowsWithoutTheirPartnersCountAsUnsplit)
{
    SetSpalten({{"Stk", Y_AtFPlanungsEinheiten::StueckPosition()}});
    Open("AU-PL-4", {{"konstruktion", 5, 1000}, {"konstruktion", 3, 1000}});
    // A stored plan whose first row names a parent and the second a child that no row is.
    Y_DorvFPlanungHelperRowListe rows;
    for (int i = 0; i < 2; ++i) {
        rows.AddTail(std::make_unique<Y_DorvFPlanungHelper_Row>(m_edit->GetFPosition(m_made.positionen[i]), 5 - 2 * i));
    }
    rows.GetElementByIdx(0)->SetIdSplitParent(Y_ID(987654));
    rows.GetElementByIdx(1)->SetIdSplitChild(Y_ID(987655));
    Y_DorvFertigungsAuftrag* order = Loaded(m_made.id);
    order->SetFPlanungListe(&rows);
    ASSERT_TRUE(m_edit->BearbeiteFAuftrag(order));
    m = m_edit->GetModel();
    ASSERT_TRUE(m->FillFPlanungHelperListe());

    Y_ListItemList list;
    ASSERT_TRUE(m->GetFAuftragFPlanungListe(list));
    EXPECT_EQ(list.GetAt(0)->GetPicture(0), 0);
    EXPECT_EQ(list.GetAt(1)->GetPicture(0), 0);
    // Saved, both rows stand for their positions, which stay in the order.
    ASSERT_TRUE(m->SpeichereFPlanungAuftrag());
    EXPECT_EQ(StoredRef(m_made.positionen[0]), m_made.nummer.str() + "#1 DORV_0_VERFUEGBAR");
    EXPECT_EQ(StoredRef(m_made.positionen[1]), m_made.nummer.str() + "#2 DORV_0_VERFUEGBAR");
    // Removed, the first takes its pieces and its position with it.
    Y_Int32_Array first{0};
    Y_ID next;
    ASSERT_TRUE(m->RemoveFromFPlanungListe(first, next));
    EXPECT_EQ(Summen(), (std::vector<int>{3}));
    EXPECT_EQ(m->GetCountPositionsListe(), 1);
}

TEST_F(FAuftragFPlanung, MovesPastesAndAddedRowsStayInTheGrid)
{
    SetSpalten({{"Stk", Y_AtFPlanungsEinheiten::StueckPosition()}});
    Open("AU-PL-5", {{"konstruktion", 1, 1000}, {"konstruktion", 2, 1000}, {"konstruktion", 3, 1000},
                     {"konstruktion", 4, 1000}, {"konstruktion", 5, 1000}, {"konstruktion", 6, 1000}});

    // At the edge nothing moves; a block moves by one place.
    Y_Int32_Array top{0, 1}, bottom{5}, block{1, 2};
    ASSERT_TRUE(m->MoveUpInFPlanungListe(top));
    ASSERT_TRUE(m->MoveDownInFPlanungListe(bottom));
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(m->MoveDownInFPlanungListe(block));
    EXPECT_EQ(Counts(), (std::vector<int>{1, 4, 2, 3, 5, 6}));
    Y_Int32_Array back{2, 3};
    ASSERT_TRUE(m->MoveUpInFPlanungListe(back));
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // Rows 1 and 2 pasted at 4 go before the row that was at 4; the target follows it.
    Y_Int32_Array rows{1, 2};
    ASSERT_TRUE(m->CopyFPlanungToClipboard(rows));
    EXPECT_EQ(m->GetAnzahlClipboardEntry(), 2);
    int target = 4;
    Y_Int32_Array none;
    ASSERT_TRUE(m->PasteFPlanungClipboard(target, none));
    EXPECT_EQ(target, 2);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 4, 2, 3, 5, 6}));
    EXPECT_EQ(m->GetAnzahlClipboardEntry(), 0);
    // -1 and a target past the rows left after the cut append, in order.
    const struct {
        int target;
        Y_Int32_Array rows;
        std::vector<int> expected;
    } pastes[] = {
        {5, {0, 5}, {4, 2, 3, 5, 1, 6}},   // target 4 after the cut, with 4 rows left
        {-1, {0, 1}, {3, 5, 1, 6, 4, 2}},
        {99, {0}, {5, 1, 6, 4, 2, 3}},
    };
    for (const auto& p : pastes) {
        target = p.target;
        Y_Int32_Array selected = p.rows;
        ASSERT_TRUE(m->PasteFPlanungClipboard(target, selected));
        EXPECT_EQ(Counts(), p.expected) << p.target;
    }

    // Positions added as rows: before the row at the index, keeping their order; an index past the
    // rows appends; a position of the order already is reported and skipped.
    const Made other = MakeOrder("AU-PL-6", {7, 8});
    const std::vector<int> before = Summen();
    Y_Yid_Array ids;
    ids.Add(other.positionen[0]);
    ids.Add(m_made.positionen[0]);
    ids.Add(other.positionen[1]);
    int index = 99;
    Y_Yid_Array newRows;
    ASSERT_TRUE(m->AddToFPlanungListe(ids, index, newRows));
    EXPECT_EQ(Counts(), (std::vector<int>{5, 1, 6, 4, 2, 3, 7, 8}));
    EXPECT_EQ(newRows.GetSize(), 2);
    EXPECT_EQ(newRows.GetAt(1), RowId(7));
    EXPECT_TRUE(errors.sink.HasKey(Model::KeyDoppeltePosition));
    EXPECT_EQ(Summen()[0], before[0] + 15);
    Y_Int32_Array added{6, 7};
    Y_ID next;
    ASSERT_TRUE(m->RemoveFromFPlanungListe(added, next));
    index = 1;
    newRows = Y_Yid_Array();
    ASSERT_TRUE(m->AddToFPlanungListe(ids, index, newRows));
    EXPECT_EQ(Counts(), (std::vector<int>{5, 7, 8, 1, 6, 4, 2, 3}));
    EXPECT_EQ(index, 3);
}

}  // namespace
