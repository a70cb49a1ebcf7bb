// The position chooser: queries with filters, the document batch order, multi-column sorts and
// rows, against what raw SQL gives on the same database.
#include "Dorv/orders/YPacModelDorvFPositionAuswaehlen.h"
#include "Dorv/orders/YUcDorvFPositionAuswaehlen.h"
#include "selection/SelectionFixture.h"

namespace {

using Uc = Y_Uc_DorvFPositionAuswaehlen;
using Model = Y_Pac_Model_DorvFPositionAuswaehlen;

// Counts the notices of the model by key.
class Recorder : public Y_Observer {
public:
    // Keeps the keys in the order they arrive, repeats included, so comparing the whole vector
    // checks both which notices came and how many.
    void OnModelMsg(Y_Observable*, const IMvcMsg& message) override { keys.push_back(message.GetKey()); }
    std::vector<Y_LStringW> keys;
};

// The use case is fetched from the server by class name and the model is taken from it. Both
// pointers are borrowed, so the tests never delete them.
class FPositionAuswaehlen : public SelectionFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because it brings up the component that the use case
        // lookup below relies on.
        SelectionFixture::SetUp();
        m_uc = dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
        // A fatal failure in SetUp makes the framework skip the test body, which is why the tests
        // use m_uc and m_model without checking them again.
        ASSERT_NE(m_uc, nullptr);
        m_model = m_uc->GetModel();
        ASSERT_NE(m_model, nullptr);
    }

    // Asks the model for its list on each call, so the result follows a list that a new query has
    // replaced. A missing list and an empty one both give an empty vector.
    std::vector<Y_ID> QueryIds() const { return Ids(m_model->GetListe(Model::QueryListe)); }

    Uc* m_uc = nullptr;
    Model* m_model = nullptr;
};

TEST_F(FPositionAuswaehlen, ServesAsNavigatorAndIsRegistered)
{
    EXPECT_FALSE(m_model->ActAsChooser());
    EXPECT_TRUE(m_model->ActAsNavigator());
    // Single selection is the lowest bit of the configuration.
    EXPECT_TRUE(m_uc->SetChooserConfiguration(X_Id(), 3, {}));
    // 3 is binary 11, so its lowest bit is set and selection is single. The 2 below is binary 10,
    // which clears that bit and allows several rows.
    EXPECT_TRUE(m_model->UseSingleSelection());
    EXPECT_TRUE(m_uc->SetChooserConfiguration(X_Id(), 2, {}));
    EXPECT_FALSE(m_model->UseSingleSelection());
}

TEST_F(FPositionAuswaehlen, FiltersHoldingQuotesAndWildcardsFindExactlyTheirRows)
{
    // The index in this array is the row number that the cases below refer to.
    const char* articles[] = {"O'Brien-1", "50%-Rabatt", "A_B", "AxB", "'; DROP TABLE x; --", "plain"};
    Beleg* b = AddBeleg("Q-1");
    const Y_Yid_Array ids = AddPositionen(*b, 6, [&](Position& p, int i) { p.SetArtikelNr(articles[i]); });
    // The table exists so that the DROP TABLE text among the articles and filters would have
    // something to destroy if it ever ran as SQL. The SELECT at the end of the test shows that it
    // is still there.
    ASSERT_TRUE(m_db.Execute("CREATE TABLE x (a INTEGER)"));
    struct Case {
        const char* filter;
        std::vector<int> rows;
    };
    // Only the asterisk is a wildcard, while percent sign and underscore stand for themselves. A_B
    // finds row 2 alone although AxB is stored too, whereas A*B finds rows 2 and 3. The quote
    // filter finds rows 0 and 4, the two articles that hold a quote.
    const Case cases[] = {
        {"*'*", {0, 4}}, {"*%*", {1}}, {"A_B", {2}}, {"*_*", {2}}, {"A*B", {2, 3}},
        {"'; DROP TABLE x; --", {4}}, {"*;*", {4}}, {"50%*", {1}},
    };
    for (const Case& c : cases) {
        m_model->SetDorvQueryArtikelNr(c.filter);
        ASSERT_TRUE(m_model->StartQuery()) << c.filter;
        // The expected ids are built in ascending row order, and the vector comparison makes the
        // query return them in that order as well.
        std::vector<Y_ID> expected;
        for (int row : c.rows) expected.push_back(ids.GetAt(row));
        EXPECT_EQ(QueryIds(), expected) << c.filter;
    }
    EXPECT_TRUE(m_db.Execute("SELECT a FROM x"));
}

TEST_F(FPositionAuswaehlen, BatchOrderFollowsTheDocumentList)
{
    Beleg* a = AddBeleg("A-1");
    Beleg* b = AddBeleg("B-1");
    Beleg* c = AddBeleg("C-1");
    const Y_Yid_Array pa = AddPositionen(*a, 2), pb = AddPositionen(*b, 2), pc = AddPositionen(*c, 1);
    Recorder views;
    m_model->AddObserver(&views);
    m_uc->SetChooserBelegStapelSortierung(true);
    // The order B, A, C differs both from the order of creation and from the order of the numbers,
    // so a query that ignored this list could not give the expected rows.
    m_uc->SetChooserConfigurationForNupa({b->GetBelegId().Get(), a->GetBelegId().Get(), c->GetBelegId().Get()});
    ASSERT_TRUE(m_model->StartQuery());
    EXPECT_EQ(QueryIds(), (std::vector<Y_ID>{pb.GetAt(0), pb.GetAt(1), pa.GetAt(0), pa.GetAt(1), pc.GetAt(0)}));
    EXPECT_EQ(views.keys, (std::vector<Y_LStringW>{"1"}));   // told once, after the last document

    // Sorted by another column: one query over all three, in the pattern's order.
    views.keys.clear();
    // Position numbers repeat across the documents: 1 occurs three times and 2 twice. Only the
    // count of 2 + 2 + 1 = 5 rows is compared, not an order among equals.
    m_model->SetQueryOrderByPositionNr(Model::QueryListe, true);
    ASSERT_TRUE(m_model->StartQuery());
    EXPECT_EQ(QueryIds().size(), 5u);
    EXPECT_EQ(views.keys, (std::vector<Y_LStringW>{"1"}));

    // An empty document list runs no query and keeps the list.
    m_model->SetQueryOrderByBelegNr(Model::QueryListe, true);
    m_uc->SetChooserConfigurationForNupa({});
    // A query with this pattern would find the two positions of A-1. The five rows counted below
    // therefore show that the old list stayed and no query ran.
    m_model->GetQueryPattern().SetBelegIdListe({a->GetBelegId().Get()});
    views.keys.clear();
    EXPECT_TRUE(m_model->StartQuery());
    EXPECT_TRUE(views.keys.empty());
    EXPECT_EQ(QueryIds().size(), 5u);
    // The recorder lives on the stack of this test, while the model holds its address. It has to
    // be taken out before it goes out of scope.
    m_model->RemoveObserver(&views);
}

TEST_F(FPositionAuswaehlen, RowsSelectionAndNoListLeftDangling)
{
    Beleg* b = AddBeleg("R-1");
    const Y_Yid_Array ids = AddPositionen(*b, 5);
    ASSERT_TRUE(m_model->StartQuery());
    // The order of the selection is kept: the first row given, 4, becomes the current one, and the
    // chosen ids come back as row 4, then row 2.
    ASSERT_TRUE(m_model->SetSelectedDorvFPosition({4, 2}, Model::QueryListe));
    EXPECT_EQ(m_model->GetCurIdxDetailListe(), 4);
    Y_Yid_Array chosen;
    m_uc->GetSelectedDorvFPositions(chosen);
    EXPECT_EQ(chosen.GetSize(), 2);
    EXPECT_EQ(chosen.GetAt(0), ids.GetAt(4));
    EXPECT_EQ(chosen.GetAt(1), ids.GetAt(2));
    // A row below 0 or at the end is refused, in a selection and in every cell.
    for (int row : {-1, 5}) {
        // Five rows make 0 to 4 the valid range, so -1 and 5 lie just outside it. Row 0 is valid,
        // yet one bad row refuses the whole selection.
        EXPECT_FALSE(m_model->SetSelectedDorvFPosition({0, row}, Model::QueryListe)) << row;
        Y_ViewContainer v;
        EXPECT_FALSE(m_model->GetQueryDataPositionNr(Model::QueryListe, row, v)) << row;
        Y_ID id;
        EXPECT_FALSE(m_model->GetEntryFromQueryListe(row, Model::QueryListe, id)) << row;
    }
    Y_ViewContainer v;
    // A caller value that names no list is refused too, even for a row that exists in the query
    // list.
    EXPECT_FALSE(m_model->GetQueryDataPositionNr(static_cast<Model::AT_Caller>(7), 0, v));
    ASSERT_TRUE(m_model->GetQueryDataBelegNr(Model::QueryListe, 0, v));
    ASSERT_EQ(v.GetCount(), 4);
    EXPECT_EQ(v.GetAt(0)->id, ids.GetAt(0));
    EXPECT_EQ(v.GetText(), Y_LStringW("R-1"));

    // The left list is the query list once made active; a new query leaves no view pointing at the
    // list it replaced.
    m_model->SetQueryListAsActive();
    // Compares pointers: the left side shows the very same list object and no copy, so it must be
    // let go when a query replaces that list.
    EXPECT_EQ(m_model->GetListe(Model::LeftListe), m_model->GetListe(Model::QueryListe));
    EXPECT_EQ(m_model->GetHeadline(Model::LeftListe), YGetResource()->GetText("SUCHERGEBNIS", {}));
    ASSERT_TRUE(m_model->StartQuery());
    EXPECT_EQ(m_model->GetListe(Model::LeftListe), nullptr);
    EXPECT_EQ(m_uc->GetActiveListe(), nullptr);
    EXPECT_EQ(m_model->GetHeadline(Model::LeftListe), Y_LStringW());
    m_model->SetQueryListAsActive();
    // Repeating the query of the left side also replaces the list, but here both sides end up on
    // the new one, with all five rows.
    ASSERT_TRUE(m_model->RepeatLeftSidedQuery());
    EXPECT_EQ(m_model->GetListe(Model::LeftListe), m_model->GetListe(Model::QueryListe));
    EXPECT_EQ(m_model->GetCountDorvFPositionListe(Model::LeftListe), 5);
}

TEST_F(FPositionAuswaehlen, TextsAsTheGridAndTheFiltersShowThem)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Nine parts go in and seven lines come out, each ended by a line feed, with h and i dropped.
    // A tab turns into a blank. A shorter text gets no line feed at its end, and a text without a
    // bar stays as it is.
    const Case cases[] = {
        {"a|b|c|d|e|f|g|h|i", "a\nb\nc\nd\ne\nf\ng\n"},
        {"x\ty|z", "x y\nz"},
        {"eins", "eins"},
    };
    for (const Case& c : cases) {
        // ParseEntryLangtext rewrites its argument in place, so each case works on a copy.
        Y_LStringW text = c.in;
        EXPECT_TRUE(Model::ParseEntryLangtext(text));
        EXPECT_EQ(text, Y_LStringW(c.out)) << c.in;
    }
    // The pattern keeps a line break as a bar, and the getter turns it back into CR LF, so the
    // filter field shows what was typed.
    m_model->SetDorvQueryArtikelText("Zeile 1\r\nZeile 2");
    EXPECT_EQ(m_model->GetQueryPattern().GetArtikelText(), Y_LStringW("Zeile 1|Zeile 2"));
    EXPECT_EQ(m_model->GetDorvQueryArtikelText(), Y_LStringW("Zeile 1\r\nZeile 2"));
    m_model->SetDorvQueryBelegNr("B-9");
    EXPECT_EQ(m_model->GetDorvQueryBelegNr(false), Y_LStringW("B-9"));
    // The text that the getter gives for true, when set as a filter, leaves the filter empty.
    // Handing a shown text back therefore does not narrow the query.
    m_model->SetDorvQueryBelegNr(m_model->GetDorvQueryBelegNr(true));
    EXPECT_TRUE(m_model->GetDorvQueryBelegNr(false).IsEmpty());

    // The group server is reached through a global function and shared between tests, so it is
    // emptied before use and again after the checks.
    YGetWarenGruppenServer()->RemoveAll();
    YGetWarenGruppenServer()->AddWarenGruppe(Y_ID(55), "Fenster");
    EXPECT_EQ(m_model->GetDorvQueryWarenGruppe(), Y_YidFactory::GetYidAlleEintraege());
    // The pattern stores the name of the group, not its id. The getter finds the id again through
    // the group server, and the id for all entries stands for an empty filter.
    m_model->SetDorvQueryWarenGruppe(Y_ID(55));
    EXPECT_EQ(m_model->GetQueryPattern().GetWarenGruppe(), Y_LStringW("Fenster"));
    EXPECT_EQ(m_model->GetDorvQueryWarenGruppe(), Y_ID(55));
    m_model->SetDorvQueryWarenGruppe(Y_YidFactory::GetYidAlleEintraege());
    EXPECT_TRUE(m_model->GetQueryPattern().GetWarenGruppe().IsEmpty());
    YGetWarenGruppenServer()->RemoveAll();

    // A picture registered twice under one name keeps the second.
    auto first = std::shared_ptr<const Y_Picture>();
    m_model->RegisterGridPicture(Model::QueryListe, "stand", first);
    m_model->RegisterGridPicture(Model::QueryListe, "stand", first);
    EXPECT_EQ(m_model->GetPictureRegistry().GetCount(), 1);
}

TEST_F(FPositionAuswaehlen, SavedPatternsAndHintLines)
{
    Beleg* b = AddBeleg("H-1");
    AddPositionen(*b, 3, [](Position& p, int i) {
        p.SetArtikelNr(i == 1 ? "FE-1" : "TU-1");
        p.SetFAuftragNr("FA-7");
        // The indices 0, 1, 2 get the ranks 3, 2, 1, so the order by rank is the reverse of the
        // order of storing.
        p.SetFAuftragRang(3 - i);
    });
    m_model->SetDorvQueryArtikelNr("FE-*");
    ASSERT_TRUE(m_model->SaveQueryPattern("Fenster"));
    // Clears the filter first, so that the FE-* read back below can only come from the saved
    // pattern.
    m_model->ResetQueryPattern();
    EXPECT_FALSE(m_model->LoadQueryPattern("keins"));
    // Saved as Fenster and loaded as fenster: the name is matched without case. The headline
    // search below does look at case and expects the spelling used here.
    ASSERT_TRUE(m_model->LoadQueryPattern("fenster"));
    EXPECT_EQ(m_model->GetDorvQueryArtikelNr(), Y_LStringW("FE-*"));
    EXPECT_EQ(m_model->GetHeadline(Model::QueryListe).str().find("fenster") != std::string::npos, true);
    ASSERT_TRUE(m_model->DelQueryPattern("fenster"));
    EXPECT_TRUE(m_model->GetCurQueryPatternName().IsEmpty());
    Y_String_Array names;
    m_model->GetQueryPatternNames(names);
    EXPECT_EQ(names.GetSize(), 0);

    Y_String_Array lines;
    lines.Add("davor");
    // The lines are appended to what the array already holds: one line from before plus three
    // positions make four. An unknown order succeeds as well and adds nothing.
    ASSERT_TRUE(m_uc->GetFAuftragPositionsStringArray("FA-7", lines));
    ASSERT_EQ(lines.GetSize(), 4);
    EXPECT_EQ(lines.GetAt(0), Y_LStringW("davor"));
    // By rank in the order: position 3 first.
    EXPECT_NE(lines.GetAt(1).str().find("H-1"), std::string::npos);
    EXPECT_NE(lines.GetAt(1).str().find("3"), std::string::npos);
    ASSERT_TRUE(m_uc->GetFAuftragPositionsStringArray("FA-unbekannt", lines));
    EXPECT_EQ(lines.GetSize(), 4);
}

// Many positions: what the chooser shows, filtered, sorted by two columns and read page by page,
// is what one raw statement gives.
TEST_F(FPositionAuswaehlen, FiltersMultiSortAndPagesGiveTheRowsOfRawSql)
{
    constexpr int Belege = 200, PerBeleg = 100;   // 20,000 positions
    const char* groups[] = {"Fenster", "Tueren", "Rollladen", "Glas"};
    for (int d = 0; d < Belege; ++d) {
        // 37 and 200 have no common factor, so the remainders run through 0 to 199 once each and
        // every number is unique. Document 1 becomes V-1037 and document 6 becomes V-1022, so the
        // order of storing is not the order of the numbers.
        Beleg* b = AddBeleg(("V-" + std::to_string(1000 + (d * 37) % Belege)).c_str());
        ASSERT_NE(b, nullptr);
        AddPositionen(*b, PerBeleg, [&](Position& p, int i) {
            p.SetArtikelNr(std::string(i % 3 ? "FE-" : "TU-") + std::to_string((i * 7919 + d) % 97));
            p.SetWarenGruppe(groups[(i + d) % 4]);
            // Only nine different piece counts, 0 to 8, occur, so the first sort column leaves
            // many ties for the second one to settle.
            p.SetStueck((i * 13 + d) % 9);
            if (i % 10 == 0) {   // some are taken by an order already
                p.SetFAuftragId(Y_ID(1));
                p.SetFAuftragNr("FA-1");
            }
        });
    }
    m_model->SetDorvQueryArtikelNr("FE-*");
    m_model->GetQueryPattern().SetWarenGruppe("Fenster");
    ASSERT_TRUE(m_model->StartQuery());
    Y_SortObject sort;
    // false sorts downwards and true upwards, which corresponds to DESC and ASC in the raw
    // statement.
    sort.AddEntry("Anzahl", false);
    sort.AddEntry("ArtikelNr", true);
    ASSERT_TRUE(m_model->StartMultiSort(Model::QueryListe, sort));
    // Document number and position rank close the ORDER BY, so no two rows tie and the order is
    // fully determined. Per document 60 indices are neither a multiple of 3 nor of 10, and each
    // one falls into the group Fenster in 50 of the 200 documents, which gives 3000 rows.
    const std::vector<Y_ID> raw = RawIds(
        "SELECT FAP_ID AS ID FROM FERTIGUNGSPOSITION WHERE FAP_POS_ARTNR GLOB 'FE-*' AND FAP_POS_WARENGRP = 'Fenster'"
        " AND FAP_IFPOSSTATUS = 0 AND FAP_FAUFTRAG_ID IS NULL"
        " ORDER BY FAP_POS_STK DESC, FAP_POS_ARTNR COLLATE NOCASE ASC, FAP_BELEGNR ASC, FAP_POSRANG ASC");
    ASSERT_GT(raw.size(), 1000u);
    ASSERT_EQ(m_model->GetCountDorvFPositionListe(Model::QueryListe), static_cast<int>(raw.size()));
    constexpr int PageSize = 250;
    for (std::size_t first = 0; first < raw.size(); first += PageSize) {
        // The upper bound is cut to the list size, so a last page that is only partly filled would
        // not read past the end.
        for (std::size_t row = first; row < std::min(raw.size(), first + PageSize); ++row) {
            Y_ID id;
            ASSERT_TRUE(m_model->GetEntryFromQueryListe(static_cast<int>(row), Model::QueryListe, id));
            ASSERT_EQ(id, raw[row]) << row;
        }
    }
}

}  // namespace
