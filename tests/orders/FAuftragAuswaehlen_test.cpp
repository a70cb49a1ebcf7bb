// The production-order window: columns and cells, the three searches, sorting by the database and
// in memory, the tree around the turn of the year, saved patterns and query objects, and the bulk
// commands on the selected orders.
#include <map>
#include <type_traits>

#include "Dorv/model/YDorvEinstellungen.h"
#include "Dorv/orders/YPacModelDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "Dorv/settings/YUcDorvEinstellungen.h"
#include "orders/FAuftragBearbeitenFixture.h"
#include "yui/YScriptedResponder.h"

namespace {

using Sel = Y_Uc_DorvFAuftragAuswaehlen;
using Model = Y_Pac_Model_DorvFAuftragAuswaehlen;
using Auftrag = Y_DorvFertigungsAuftrag;
using AStatus = Y_AtDorvAuftragStatus;
using DStatus = Y_AtDorvAuftragDruckStatus;

// Classes that own their lists and models are not copied by accident.
static_assert(!std::is_copy_constructible_v<Sel> && !std::is_copy_assignable_v<Sel>);
static_assert(!std::is_copy_constructible_v<Model> && !std::is_copy_assignable_v<Model>);
static_assert(!std::is_copy_constructible_v<Y_QueryObjectListe>);

// Fixture for the window's tests. It holds the use case and the model obtained from it, stores
// orders straight into the workspace, and reads lists back as order numbers so that a whole result
// can be compared in one expectation.
class FAuftragAuswaehlen : public FAuftragBearbeitenFixture {
protected:
    // The base fixture comes first, since the use case is requested through it. A fatal assertion
    // here makes GoogleTest skip the test body, so the tests can use both pointers without
    // checking them again.
    void SetUp() override
    {
        FAuftragBearbeitenFixture::SetUp();
        m_sel = UseCase<Sel>();
        ASSERT_NE(m_sel, nullptr);
        m_model = m_sel->GetModel();
        ASSERT_NE(m_model, nullptr);
    }
    void TearDown() override
    {
        // Some tests pin the runtime clock to a date. Without this reset that date would carry
        // over to whatever runs next in the same process.
        Y_RuntimeClock::ResetToSystemClock();
        FAuftragBearbeitenFixture::TearDown();
    }

    // An order stored directly, without positions: main production, entered, not printed.
    Auftrag* AddOrder(const char* nr, const std::function<void(Auftrag&)>& set = {})
    {
        // The unique_ptr owns the order until it is stored, so a failed transaction frees it on
        // the way out.
        auto a = std::make_unique<Auftrag>(Y_YidFactory::GetNewYid(), &m_ws);
        a->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
        a->SetFAuftragNr(nr);
        a->SetBezeichnung(nr);
        a->SetFAuftragStatus(AStatus::Erfasst());
        a->SetDruckStatus(DStatus::Ohne());
        // A fixed entry date keeps the cells predictable: column 20 shows it as 10.01.2025 for an
        // order that does not set its own.
        a->SetErfassungsDatum(Y_Date(2025, 1, 10));
        // The callback runs after the defaults and before the insert, so a test can override a
        // default, such as the status or the kind of order, and have the change stored with the
        // order.
        if (set) set(*a);
        Y_DataStore store;
        store.Insert(a.get());
        // The three steps are chained with &&, so a failed begin or store skips the commit, and
        // the caller gets null.
        if (!(m_ws.BeginTransaction(Y_LockList()) && m_ws.Store(store) && m_ws.CommitTransaction())) return nullptr;
        return a.release();
    }

    // Reads the order numbers in list order. A null list gives an empty vector just as an empty
    // list does, so a test that must tell the two apart needs a further check.
    template <class List>
    static std::vector<std::string> Numbers(const List* liste)
    {
        std::vector<std::string> out;
        for (int i = 0; liste && i < liste->GetAnzahl(); ++i) out.push_back(liste->GetElement(i)->GetFAuftragNr().str());
        return out;
    }

    // The pattern search over every order, sorted by the pattern's column; the list found.
    const Y_DorvFertigungsAuftragListe* SearchAll()
    {
        m_model->ResetQueryObject();
        // An EXPECT, because GoogleTest's ASSERT macros return without a value and do not compile
        // in a function that returns a list. After a failed search the test goes on with whatever
        // list the model holds.
        EXPECT_TRUE(m_model->StartPSearch());
        return m_model->GetFAuftragPSearchListe();
    }

    // Selects every row of the pattern-search list.
    void SelectAll()
    {
        // The rows are positions in the pattern-search list, so SearchAll has to run first.
        // Without a list the count is 0 and the selection becomes empty.
        Y_Int32_Array rows;
        for (int i = 0; i < m_model->GetCountFAuftragPSearchListe(); ++i) rows.push_back(i);
        ASSERT_TRUE(m_model->FAuftragAuswaehlen(rows, Model::PSearchListe));
    }

    // Raw pointers that this class does not delete. The model is reached through the use case, so
    // it must not be used after the use case is gone.
    Sel* m_sel = nullptr;
    Model* m_model = nullptr;
};

// One order is stored and its cells are requested by row and column, the way a virtual list
// control asks for them. The indexes run from 0 to 25; the requests outside that range and below
// the last row come at the end.
TEST_F(FAuftragAuswaehlen, TheColumnsAndTheirCells)
{
    Y_ListViewColumnDefArray defs;
    m_model->GetFAuftragPSearchListeDisplayables(defs);
    ASSERT_EQ(defs.size(), 26u);
    EXPECT_EQ(defs[0].name, "MIRTENAL_LEERTEXT");
    EXPECT_EQ(defs[1].name, "DORV_FAUFTRAGSNR");
    EXPECT_EQ(defs[23].width, 30);
    EXPECT_EQ(defs[25].name, "DORV_ROLLADENLIEFERTEXT");
    // The flag is expected for column 0, the one without a heading text, and for none of the other
    // 25.
    for (std::size_t i = 0; i < defs.size(); ++i) EXPECT_EQ(defs[i].flag, i == 0) << i;

    AddOrder("FA-1", [](Auftrag& a) {
        a.SetFertigungsBeginn(Y_Date(2025, 3, 3));
        a.SetDruckStatus(DStatus::Gedruckt());
        a.GetBelegAnschriftForChange().SetName("Weiß");
        a.SetRolladenLieferText("später");
    });
    const Y_DorvFertigungsAuftragListe* liste = SearchAll();
    ASSERT_EQ(Numbers(liste), std::vector<std::string>{"FA-1"});
    std::unique_ptr<Y_PictureList> pictures = m_model->CreateResultPictureList();
    ASSERT_NE(pictures, nullptr);
    // The print-status pictures do not start at index 0 of the combined picture list. Mapping
    // picture 0 gives the distance, which is then added to the status's own picture id to get the
    // id expected in column 21.
    const int offset = m_model->MapDruckStatusPictureID(0);
    EXPECT_GT(offset, 0);
    // Kept in a named string because the table below stores a bare pointer to its characters.
    // Taking c_str() from a temporary would leave that pointer dangling.
    const std::string printed = DStatus::Gedruckt().GetT().str();
    struct Case {
        int column;
        const char* text;
    };
    // Cells the order did not set itself show the defaults of AddOrder, such as "Erfasst" in
    // column 5, or stay empty. The umlauts in columns 9 and 25 show that the texts pass through
    // storage unchanged.
    const Case cases[] = {
        {0, "FA-1"}, {1, "FA-1"}, {3, "03.03.2025"}, {5, "Erfasst"}, {9, "Weiß"},
        {14, ""},    // no delivery date: empty
        {20, "10.01.2025"}, {21, printed.c_str()}, {23, ""}, {24, ""}, {25, "später"},
    };
    for (const Case& c : cases) {
        Y_ListItemRequestInfo request(0, c.column);
        m_model->GetTextForFAuftragPSearchVListItem(request);
        EXPECT_EQ(request.GetText().str(), c.text) << c.column;
    }
    Y_ListItemRequestInfo print(0, 21);
    m_model->GetTextForFAuftragPSearchVListItem(print);
    EXPECT_EQ(print.GetPictureID(), DStatus::Gedruckt().GetPictureID() + offset);
    // A column past the last and a row past the end.
    Y_ListItemRequestInfo past(0, 26);
    // Index 26 is one past the last column, so the request is refused and stays unanswered. The
    // row past the end is checked differently: there it is the empty text that counts.
    EXPECT_FALSE(m_model->GetTextForFAuftragPSearchVListItem(past));
    EXPECT_FALSE(past.IsAnswered());
    Y_ListItemRequestInfo below(1, 1);
    m_model->GetTextForFAuftragPSearchVListItem(below);
    EXPECT_EQ(below.GetText().str(), "");
    // While the host holds a transaction the lists show nothing.
    m_sel->SetInTransaction(true);
    Y_ListItemRequestInfo held(0, 1);
    m_model->GetTextForFAuftragPSearchVListItem(held);
    EXPECT_EQ(held.GetText().str(), "");
    // Selecting nothing still succeeds while the transaction is held, and the list then has no
    // current row, which is reported as -1.
    ASSERT_TRUE(m_sel->FAuftragAuswaehlen({}));
    EXPECT_EQ(m_model->GetCurListIdxFromFAuftragListe(Model::PSearchListe), -1);
    m_sel->SetInTransaction(false);
}

// Every column sorts the same way in the database (the query) and in memory (the pattern search):
// texts without regard to letter case, nulls first ascending and last descending, equal values by id.
TEST_F(FAuftragAuswaehlen, EachColumnSortsAlikeInTheDatabaseAndInMemory)
{
    // The four numbers differ in letter case on purpose. A plain byte comparison would give FA-A,
    // FA-C, Fa-d, fa-b, while ignoring case gives FA-A, fa-b, FA-C, Fa-d. The order of creation
    // matters too, because equal values are expected in the order of their ids.
    AddOrder("fa-b", [](Auftrag& a) {
        a.SetBezeichnung("birne");
        a.SetFertigungsBeginn(Y_Date(2025, 3, 3));
        a.GetBelegAnschriftForChange().SetOrt("Ulm");
        a.SetBelegISOLand("DE");
        a.SetLieferText("Ärger");
    });
    AddOrder("FA-A", [](Auftrag& a) {
        a.SetBezeichnung("Apfel");
        a.SetFAuftragStatus(AStatus::Fertig());
        a.SetFAuftragStatusDatum(Y_Date(2025, 2, 1));
        a.GetBelegAnschriftForChange().SetOrt("augsburg");
        a.SetBelegISOLand("AT");
        a.SetLieferText("ärger");
        a.SetDruckStatus(DStatus::Gedruckt());
        a.SetDruckStatusDatum(Y_Date(2025, 2, 2));
    });
    AddOrder("FA-C", [](Auftrag& a) {
        a.SetBezeichnung("Cello");
        a.SetFertigungsBeginn(Y_Date(2025, 1, 3));
        a.SetMontageBeginn(Y_Date(2025, 4, 1));
        a.GetBelegAnschriftForChange().SetOrt("Ulm");
        a.SetLieferText("zebra");
    });
    AddOrder("Fa-d", [](Auftrag& a) {
        a.SetBezeichnung("apfel");
        a.SetLieferText("Apfel");
        a.SetErfassungsDatum(Y_Date(2024, 12, 31));
        a.SetRolladenLieferDatum(Y_Date(2025, 5, 5));
    });
    // Column 0 is left out because sorting covers 1 to 25. Both directions are tried for each,
    // which makes 50 comparisons. Many columns hold equal or missing values here, so the tie-break
    // by id and the place of the nulls are tested as well.
    for (int column = 1; column <= 25; ++column) {
        for (bool ascending : {true, false}) {
            SCOPED_TRACE(std::to_string(column) + (ascending ? " asc" : " desc"));
            m_model->SetOrderInSearchPattern(column, ascending);
            // The query is sorted by the database, using the column just set in the pattern. Its
            // list stays in place as the yardstick while the pattern search runs.
            ASSERT_TRUE(m_model->StartQuery());
            // SortResult runs before SearchAll, so the list compared below is a fresh one that has
            // to come out in the requested order by itself, not a list rearranged afterwards.
            m_model->SortResult(column, ascending);
            SearchAll();
            EXPECT_EQ(Numbers(m_model->GetFAuftragPSearchListe()), Numbers(m_model->GetFAuftragQueryListe()));
        }
    }
    // What the two agree on is the expected order.
    struct Case {
        int column;
        bool ascending;
        std::vector<std::string> numbers;
    };
    // Agreement alone would also hold if both sides were wrong in the same way, so some orders are
    // spelled out. Column 3 ascending: FA-A and Fa-d have no start date and come first by id, then
    // FA-C with 3 January and fa-b with 3 March. Descending turns the dates round and moves the
    // two nulls to the end, but their ids still ascend.
    const Case cases[] = {
        {1, true, {"FA-A", "fa-b", "FA-C", "Fa-d"}},      // letter case ignored
        {2, true, {"FA-A", "Fa-d", "fa-b", "FA-C"}},      // "Apfel" and "apfel" equal: by id
        {3, true, {"FA-A", "Fa-d", "FA-C", "fa-b"}},      // no start first
        {3, false, {"fa-b", "FA-C", "FA-A", "Fa-d"}},     // and last descending, still by id
        {13, true, {"FA-C", "Fa-d", "FA-A", "fa-b"}},     // the country by its code
        {15, true, {"Fa-d", "FA-C", "fa-b", "FA-A"}},     // "Ärger" and "ärger" equal, after "zebra"
        {5, false, {"FA-A", "fa-b", "FA-C", "Fa-d"}},     // finished first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        m_model->SetOrderInSearchPattern(c.column, c.ascending);
        ASSERT_TRUE(m_model->StartQuery());
        EXPECT_EQ(Numbers(m_model->GetFAuftragQueryListe()), c.numbers);
    }
    // A column outside 1 to 25 leaves the pattern-search list as it is.
    m_model->SortResult(2, true);
    // The list is put in a known order first. The two calls then ask for descending, so a sort
    // that took place despite the bad column would be likely to show.
    const std::vector<std::string> before = Numbers(m_model->GetFAuftragPSearchListe());
    for (int column : {0, 26}) {
        m_model->SortResult(column, false);
        EXPECT_EQ(Numbers(m_model->GetFAuftragPSearchListe()), before);
    }
}

TEST_F(FAuftragAuswaehlen, SeveralColumnsSortAsTheDatabaseDoes)
{
    // Towns that differ in letter case, one empty, and dates on the odd indexes make both keys and
    // the tie-break matter. By town ascending and date descending the result is FA-3, then FA-4
    // and FA-2 for Bonn without dates, then FA-1 (5 June), FA-5 (1 June) and FA-6 (no date) for
    // Ulm.
    const char* towns[] = {"Ulm", "ulm", "Bonn", "", "bonn", "Ulm"};
    for (int i = 0; i < 6; ++i) {
        // The numbers count down while the orders are created, from FA-6 to FA-1. A tie broken by
        // number instead of by id would therefore come out the wrong way round.
        const std::string nr = "FA-" + std::to_string(6 - i);
        AddOrder(nr.c_str(), [&](Auftrag& a) {
            a.GetBelegAnschriftForChange().SetOrt(towns[i]);
            if (i % 2) a.SetLieferDatum(Y_Date(2025, 6, i));
        });
    }
    SearchAll();
    // The entries rank in the order they are added: the town decides first, and the delivery date
    // counts among equal towns.
    Y_SortObject& sort = m_model->GetCurrentSortObjectForChange();
    sort.AddEntry("DORV_GPORT", true);
    sort.AddEntry("DORV_LIEFERDATUM", false);
    ASSERT_TRUE(m_model->MultiSortFAuftragPSearchListe());
    std::vector<std::string> raw;
    // The yardstick is a statement written out by hand, so it does not depend on how the model
    // builds its own. The id as last key makes the result unambiguous and matches the tie-break in
    // memory.
    const auto rows = m_ws.DynamicSQLFind(
        "SELECT FAX_AUFTRAGNR AS NR FROM FERTIGUNGSAUFTRAG ORDER BY FAX_BELEG_ORT COLLATE YNOCASE ASC,"
        " FAX_LIEFERDATUM DESC, FAX_ID ASC",
        10);
    for (int i = 0; rows && i < rows->GetAnzahl(); ++i) {
        X_String nr;
        rows->GetElement(i)->GetString("NR", nr);
        raw.push_back(nr.Get().str());
    }
    // A statement that fails leaves no rows and so an empty vector. The size check stops here
    // instead of letting a comparison with nothing mislead.
    ASSERT_EQ(raw.size(), 6u);
    EXPECT_EQ(Numbers(m_model->GetFAuftragPSearchListe()), raw);
    // Without keys nothing moves; without a list there is nothing to sort.
    sort.RemoveAllEntries();
    // An empty set of keys counts as success and leaves the rows alone. The tree list is missing
    // because no tree search ran in this test, and sorting a missing list is reported as a
    // failure.
    EXPECT_TRUE(m_model->MultiSortFAuftragPSearchListe());
    EXPECT_FALSE(m_model->MultiSortFAuftragTreeListe());
}

TEST_F(FAuftragAuswaehlen, TheThreeSearchesTheirListsAndAReload)
{
    // Each order is built to be found by one of the searches: FA-1 by its start date of today in
    // the tree, FA-2 by its kind in the pattern search, FA-3 by its status in the query.
    AddOrder("FA-1", [](Auftrag& a) { a.SetFertigungsBeginn(Y_Date::GetCurrentDate()); });
    AddOrder("FA-2", [](Auftrag& a) { a.SetFAuftragArt(Y_AtFAuftragArt::GlasFertigung()); });
    AddOrder("FA-3", [](Auftrag& a) { a.SetFAuftragStatus(AStatus::Fertig()); });
    // The pattern search: the pattern's statement, then the filter in memory.
    m_model->GetCurPSearchObjectForChange().AddEntry(
        Y_QueryEntry("FAX_AUFTRAGART", Y_QueryOperator::Equal, {Y_AtFAuftragArt::GlasFertigung().GetT()}));
    ASSERT_TRUE(m_model->StartPSearch());
    EXPECT_EQ(Numbers(m_model->GetFAuftragPSearchListe()), std::vector<std::string>{"FA-2"});
    // The use case's current list follows the search that ran last. The same check is repeated
    // after the tree search and after the query list has been filled by id.
    EXPECT_EQ(m_sel->GetCurrentListe(), m_sel->GetFAuftragPSearchListe());
    // A filter naming a field no order has fails the search and keeps the old list.
    const Y_DorvFertigungsAuftragListe* kept = m_model->GetFAuftragPSearchListe();
    // The entry is added to the filter already there and stays in it after the failure. The later
    // searches of this test do not use this filter and so are not affected by it.
    m_model->GetCurPSearchObjectForChange().AddEntry(Y_QueryEntry("NO_SUCH_FIELD", Y_QueryOperator::IsNull));
    EXPECT_FALSE(m_model->StartPSearch());
    // The pointers are compared, not the contents: a failed search must leave the very same list
    // object in place, so that a window showing it stays valid.
    EXPECT_EQ(m_model->GetFAuftragPSearchListe(), kept);
    // The query: the search mask copied and searched.
    m_model->SetCurSearchPattern().SetFAuftragStatus(AStatus::Fertig().GetT());
    ASSERT_TRUE(m_model->StartQuery());
    EXPECT_EQ(Numbers(m_model->GetFAuftragQueryListe()), std::vector<std::string>{"FA-3"});
    // The tree: today's day item.
    Y_TreeItemList items;
    ASSERT_TRUE(m_model->GetFertigungsAuftragTree(items));
    // Today's day item is found by its looks. The current week is bold too but has children, and
    // the item for finished orders is ruled out by its text. What remains is the bold leaf, whose
    // data is the id that the tree search needs.
    for (const Y_TreeViewItem* item : items.Flatten())
        if (item->IsBold() && item->GetChildCount() == 0 && item->GetText() != AStatus::Fertig().GetT())
            m_model->SetIdFAuftragTreeItem(item->GetData());
    ASSERT_TRUE(m_model->StartTreeQuery());
    // FA-2 and FA-3 were stored without a start date, so the search for one day leaves them out.
    EXPECT_EQ(Numbers(m_model->GetFAuftragTreeListe()), std::vector<std::string>{"FA-1"});
    EXPECT_EQ(m_sel->GetCurrentListe(), m_sel->GetFAuftragTreeListe());

    // A reload keeps the list it names, searched again, and drops the others.
    AddOrder("FA-4", [](Auftrag& a) { a.SetFAuftragStatus(AStatus::Fertig()); });
    // The mask still asks for finished orders, so the new FA-4 turns up if the search really runs
    // again and not merely if the old rows are kept.
    ASSERT_TRUE(m_sel->ReloadFAuftragData(Sel::QueryListe));
    EXPECT_EQ(Numbers(m_model->GetFAuftragQueryListe()), (std::vector<std::string>{"FA-3", "FA-4"}));
    // The dropped lists are gone from the use case and from the model, and the count of a missing
    // list is 0. A list pointer fetched before a reload should not be used after it.
    EXPECT_EQ(m_sel->GetFAuftragTreeListe(), nullptr);
    EXPECT_EQ(m_sel->GetFAuftragPSearchListe(), nullptr);
    EXPECT_EQ(m_model->GetFAuftragTreeListe(), nullptr);
    EXPECT_EQ(m_model->GetCountFAuftragPSearchListe(), 0);

    // One order by id into the query list.
    const Y_DorvFertigungsAuftrag* one = StoredOrder("FA-2");
    // FA-2 is not finished and so does not match the current mask. Loading by id passes over the
    // mask and replaces the two rows found before.
    ASSERT_TRUE(m_sel->SetFAuftragInQueryListe(one->GetYid().Get()));
    EXPECT_EQ(Numbers(m_model->GetFAuftragQueryListe()), std::vector<std::string>{"FA-2"});
    EXPECT_EQ(m_sel->GetCurrentListe(), m_sel->GetFAuftragQueryListe());
}

TEST_F(FAuftragAuswaehlen, SearchTextsReachTheDatabaseOnlyAsValues)
{
    // The two names differ just where a wildcard would hide the difference: "100%" against "1000"
    // and "fertig_a" against "fertigXa". If "%" or "_" reached LIKE as wildcards, both orders
    // would be found.
    AddOrder("FA-1", [](Auftrag& a) { a.SetBezeichnung("Haus 100% fertig_a"); });
    AddOrder("FA-2", [](Auftrag& a) { a.SetBezeichnung("Haus 1000 fertigXa"); });
    struct Case {
        const char* text;
        std::vector<std::string> numbers;
    };
    // The first text would match both orders if it were pasted into the statement. Bound as a
    // value it is a name that no order has, and the query still succeeds with an empty list.
    const Case cases[] = {
        {"x' OR '1'='1", {}},
        {"*100%*", {"FA-1"}},        // "%" is no wildcard
        {"*fertig_a", {"FA-1"}},     // nor is "_"
        {"Haus*", {"FA-1", "FA-2"}},
        {"haus*", {}},               // a search text keeps its letter case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears what the previous round left in the mask, so that each text is tested alone.
        m_model->ResetPattern();
        m_model->SetCurSearchPattern().SetBezeichnung(c.text);
        ASSERT_TRUE(m_model->StartQuery());
        EXPECT_EQ(Numbers(m_model->GetFAuftragQueryListe()), c.numbers);
    }
}

TEST_F(FAuftragAuswaehlen, TheTreeAroundTheTurnOfTheYearListsExactlyTheWeekOrDayChosen)
{
    struct Case {
        Y_Date today;
        std::vector<std::string> weeks;   // text of each week item
        Y_Date firstMonday;
    };
    // The tree shows the week before today's, today's and the one after. For 30 December 2026, a
    // Wednesday, the current week starts on Monday the 28th, so the first Monday shown is the
    // 21st.
    const Case cases[] = {
        // 2026 has a week 53; the week after it is week 1 of 2027.
        {Y_Date(2026, 12, 30), {"52. KW", "53. KW", "1. KW"}, Y_Date(2026, 12, 21)},
        // Week 1 of 2025 starts on Monday 30 December 2024.
        {Y_Date(2024, 12, 31), {"52. KW", "1. KW", "2. KW"}, Y_Date(2024, 12, 23)},
        // 1 January 2027 is in week 53 of 2026.
        {Y_Date(2027, 1, 1), {"52. KW", "53. KW", "1. KW"}, Y_Date(2026, 12, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.ToDisplayString().str());
        Y_RuntimeClock::SetFixedNow(Y_DateTime(c.today, 12));
        // The use case from SetUp was made under the system clock, so a new one is created after
        // the date is pinned. It owns the model referred to below and has to outlive that
        // reference.
        const std::unique_ptr<Y_Uc_Basis> own(Sel::Create(&m_ws));
        Model& model = *static_cast<Sel*>(own.get())->GetModel();
        Y_TreeItemList items;
        ASSERT_TRUE(model.GetFertigungsAuftragTree(items));
        const auto flat = items.Flatten();
        // Three weeks of eight items each, the week and its seven days, make 24. Four items stand
        // outside the weeks, which gives 28 with ids from 0 to 27.
        ASSERT_EQ(flat.size(), 28u);
        const Y_TreeViewItem* production = flat[2];
        ASSERT_EQ(production->GetChildCount(), 3);
        for (int w = 0; w < 3; ++w) {
            const Y_TreeViewItem* week = production->GetChild(w);
            EXPECT_EQ(week->GetText().str(), c.weeks[static_cast<std::size_t>(w)]);
            // With one week before the current one, the current week is at index 1.
            EXPECT_EQ(week->IsBold(), w == 1);
            ASSERT_EQ(week->GetChildCount(), 7);
            // The day is counted on from the first Monday. For 30 December 2026 the distance from
            // the 21st is 9 days, 7 * 1 + 2, so the bold item is the third day of the middle week
            // and no other.
            for (int d = 0; d < 7; ++d)
                EXPECT_EQ(week->GetChild(d)->IsBold(), c.firstMonday.AddDays(7 * w + d) == c.today) << w << "/" << d;
        }
        EXPECT_EQ(flat.back()->GetData(), Y_ID(27));
    }
    // Orders on the days around the new year of 2025; today is 31 December 2024.
    Y_RuntimeClock::SetFixedNow(Y_DateTime(Y_Date(2024, 12, 31), 12));
    // The dates sit on the edges of the weeks: 29 December is the Sunday that ends week 52, 30
    // December and 5 January are the first and last day of week 1, and 6 January is the Monday of
    // week 2. An error of one day at either end would move an order into the wrong week.
    const Y_Date days[] = {Y_Date(2024, 12, 29), Y_Date(2024, 12, 30), Y_Date(2025, 1, 1), Y_Date(2025, 1, 5),
                           Y_Date(2025, 1, 6)};
    for (const Y_Date& d : days) {
        const std::string nr = "FA-" + d.ToISO().str();
        AddOrder(nr.c_str(), [&](Auftrag& a) { a.SetFertigungsBeginn(d); });
    }
    // Shares its start date with another order. It must be missing from that day and its week and
    // appear under the item for finished orders.
    AddOrder("FA-fertig", [](Auftrag& a) {
        a.SetFertigungsBeginn(Y_Date(2025, 1, 1));
        a.SetFAuftragStatus(AStatus::Fertig());
    });
    // Created after the clock was pinned to the new date, for the same reason as in the loop
    // above.
    const std::unique_ptr<Y_Uc_Basis> own(Sel::Create(&m_ws));
    Model& model = *static_cast<Sel*>(own.get())->GetModel();
    Y_TreeItemList items;
    ASSERT_TRUE(model.GetFertigungsAuftragTree(items));
    const auto flat = items.Flatten();
    struct Choice {
        int id;
        std::vector<std::string> numbers;   // null: no search
        bool searched;
    };
    // The week items have the ids 3, 11 and 19, each followed by its seven days. Wednesday of the
    // middle week is therefore 11 + 3 = 14, today, the Tuesday, is 13, and 10 is the Sunday that
    // closes the first week.
    const Choice choices[] = {
        {11, {"FA-2024-12-30", "FA-2025-01-01", "FA-2025-01-05"}, true},   // week 1 of 2025
        {14, {"FA-2025-01-01"}, true},                                    // its Wednesday
        {13, {}, true},                                                   // today
        {10, {"FA-2024-12-29"}, true},                                    // the Sunday before
        {19, {"FA-2025-01-06"}, true},                                    // week 2
        {1, {"FA-2024-12-29", "FA-2024-12-30", "FA-2025-01-01", "FA-2025-01-05", "FA-2025-01-06"}, true},
        {27, {"FA-fertig"}, true},
        {0, {}, false},                                                   // the root searches nothing
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.id);
        model.SetIdFAuftragTreeItem(Y_ID(c.id));
        // An empty list and a missing one look alike to Numbers, so the return value separates a
        // day without orders from the root, which starts no search. The root comes last, after a
        // search that found an order, and so also shows that the old result does not stay behind.
        EXPECT_EQ(model.StartTreeQuery(), c.searched);
        EXPECT_EQ(Numbers(model.GetFAuftragTreeListe()), c.numbers);
    }
}

TEST_F(FAuftragAuswaehlen, TheWeeksAroundTheCurrentOneComeFromTheModuleSettings)
{
    auto* settings = UseCase<Y_Uc_DorvEinstellungen>();
    Y_DorvEinstellungen* record = settings->GibDorvEinstellungen(nullptr);
    ASSERT_NE(record, nullptr);
    // Two weeks before and three after differ from the one on either side that the other tests
    // see, and from each other, so that swapped values would show.
    record->SetTreeAnzKwBC(2);
    record->SetTreeAnzKwAC(3);
    ASSERT_TRUE(settings->SpeichereDorvEinstellungen(record));
    // The manager reads the settings when it is made.
    Y_SingletonManager::ReleaseModule(GetDorvModulName());
    // A new use case is needed because the one from SetUp was made before the settings were saved
    // and the module's singletons released.
    const std::unique_ptr<Y_Uc_Basis> own(Sel::Create(&m_ws));
    Model& model = *static_cast<Sel*>(own.get())->GetModel();
    // The tree is built twice because the ids must come out the same each time. A selection is
    // remembered by id, and it would point to another item if the numbering ran on from the first
    // build.
    Y_TreeItemList items, again;
    ASSERT_TRUE(model.GetFertigungsAuftragTree(items));
    ASSERT_TRUE(model.GetFertigungsAuftragTree(again));
    const auto flat = items.Flatten();
    // 2 + 1 + 3 gives six weeks of eight items, and with the four items outside the weeks that
    // makes 52. The current week follows the two earlier ones and so is child 2.
    ASSERT_EQ(flat.size(), 52u);
    EXPECT_EQ(flat[2]->GetChildCount(), 6);
    EXPECT_EQ(flat.back()->GetData(), Y_ID(51));
    EXPECT_TRUE(flat[2]->GetChild(2)->IsBold());
    const auto second = again.Flatten();
    ASSERT_EQ(second.size(), flat.size());
    for (std::size_t i = 0; i < flat.size(); ++i) EXPECT_EQ(second[i]->GetData(), flat[i]->GetData());
    // The next manager reads the settings of whatever database comes next.
    Y_SingletonManager::ReleaseModule(GetDorvModulName());
}

TEST_F(FAuftragAuswaehlen, SavedPatternsAndQueryObjectsAndTheirArchives)
{
    AddOrder("FA-1");
    AddOrder("FA-2", [](Auftrag& a) { a.SetFAuftragArt(Y_AtFAuftragArt::GlasFertigung()); });
    // A search mask saved, listed, loaded, removed.
    m_model->SetCurSearchPattern().SetFAuftragNr("FA-1");
    ASSERT_TRUE(m_model->SavePattern("eins"));
    // Empties the mask so that the number seen after loading must come from the saved pattern.
    m_model->ResetPattern();
    Y_String_Array names;
    m_model->GetPatternNames(names);
    ASSERT_EQ(names.GetSize(), 1);
    ASSERT_TRUE(m_model->LoadPattern("eins"));
    EXPECT_EQ(m_model->GetCurSearchPattern().GetFAuftragNr().str(), "FA-1");
    EXPECT_FALSE(m_model->LoadPattern("keins"));
    // Deleting a name that does not exist counts as success and leaves the mask alone. Deleting
    // the pattern that is loaded clears the mask as well, which the empty number further down
    // shows.
    ASSERT_TRUE(m_model->DelPattern("andere"));
    EXPECT_EQ(m_model->GetCurSearchPattern().GetFAuftragNr().str(), "FA-1");
    ASSERT_TRUE(m_model->DelPattern("eins"));
    EXPECT_EQ(m_model->GetCurSearchPattern().GetFAuftragNr().str(), "");
    m_model->GetPatternNames(names);
    EXPECT_EQ(names.GetSize(), 0);

    // A query object with its pattern: saved, loaded (both come back), exported and imported.
    m_model->GetActiveSearchPatternForChange().SetFAuftragNr("FA-*");
    m_model->GetCurPSearchObjectForChange().AddEntry(
        Y_QueryEntry("FAX_AUFTRAGART", Y_QueryOperator::Equal, {Y_AtFAuftragArt::GlasFertigung().GetT()}));
    ASSERT_TRUE(m_model->SaveQueryObject("glas"));
    // The filter is cleared first, so that the name, the entry and the pattern checked below can
    // come only from the stored object.
    ASSERT_TRUE(m_model->ResetQueryObject());
    ASSERT_TRUE(m_model->LoadQueryObject("glas"));
    EXPECT_EQ(m_model->GetCurPSearchObject().GetName().str(), "glas");
    EXPECT_EQ(m_model->GetCurPSearchObject().GetEntryCount(), 1);
    EXPECT_EQ(m_model->GetActiveSearchPattern().GetFAuftragNr().str(), "FA-*");
    ASSERT_TRUE(m_model->StartPSearch());
    // The pattern "FA-*" matches both orders and the filter then drops FA-1, so this one result
    // shows that both halves of the saved object are in effect.
    EXPECT_EQ(Numbers(m_model->GetFAuftragPSearchListe()), std::vector<std::string>{"FA-2"});
    Y_Archive exported;
    ASSERT_TRUE(m_model->ExportQueryObject("glas", exported));
    ASSERT_TRUE(m_model->DelQueryObject("glas"));
    EXPECT_EQ(m_model->GetCurPSearchObject().GetEntryCount(), 0);
    ASSERT_TRUE(m_model->GetQueryObjectNames(names));
    EXPECT_EQ(names.GetSize(), 0);
    // The import reads from an archive of its own. The exported one keeps its bytes, from which
    // the damaged variants are made below.
    Y_Archive copy(exported.GetBytes());
    ASSERT_TRUE(m_model->ImportQueryObject("wieder", copy));
    EXPECT_EQ(m_model->GetCurPSearchObject().GetName().str(), "wieder");
    EXPECT_EQ(m_model->GetActiveSearchPattern().GetFAuftragNr().str(), "FA-*");
    // Saving without a name uses the current one, "wieder", which the import has set. The loop
    // over the refused archives loads it by that name.
    ASSERT_TRUE(m_model->SaveQueryObject());

    // Archives that are refused: nothing of them is taken, the filter is reset.
    auto bytes = exported.GetBytes();
    std::vector<std::uint8_t> otherVersion = bytes;
    // The first byte holds the version of the archive format. The rest stays intact, so the
    // refusal can come only from this byte.
    otherVersion[0] = 9;
    // Both lists work on the same database and differ in their key. The archive is well formed,
    // but it belongs to "FB" and not to the "FA" list that the model uses.
    Y_QueryObjectListe otherList(&m_db, "FB");
    Y_Archive fromOther;
    ASSERT_TRUE(otherList.ExportQueryObject("x", m_model->GetCurPSearchObject(), m_model->GetActiveSearchPattern(), fromOther));
    Y_QueryObjectListe sameList(&m_db, "FA");
    Y_Archive otherPattern;
    // Here the list matches but the pattern is the tree's, a different one from that of the
    // pattern search, so the refusal has to name the pattern and not the list.
    ASSERT_TRUE(sameList.ExportQueryObject("x", m_model->GetCurPSearchObject(), m_model->GetTreePattern(), otherPattern));
    struct Bad {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* key;
    };
    // The table pairs each archive with the message expected for it, so a refusal for the wrong
    // reason fails the test too. The empty archive checks that reading stops cleanly before the
    // first byte.
    const Bad bad[] = {
        {"truncated", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 3), "YAF_ERR_QUERYOBJECT_IMPORT"},
        {"empty", {}, "YAF_ERR_QUERYOBJECT_IMPORT"},
        {"unknown version", otherVersion, Y_QueryObjectListe::KeyVersion},
        {"another list", fromOther.GetBytes(), Y_QueryObjectListe::KeyOtherList},
        {"another pattern", otherPattern.GetBytes(), Y_QueryObjectListe::KeyOtherPattern},
    };
    // An archive whose pattern names a sort "column" that is SQL loads, but its statement is refused.
    Y_DorvFAuftragSearchPattern hostile(&m_db);
    hostile.SetSortedColumn("FAX_ID; DROP TABLE FERTIGUNGSAUFTRAG", ISearchPattern::SORTSTATE_ASCENDING);
    Y_Archive hostileAr;
    ASSERT_TRUE(sameList.ExportQueryObject("x", Y_QueryObject(), hostile, hostileAr));
    // The import accepts the archive because the column name is just data at this point. It is
    // checked when the statement is built, so the search is where the refusal shows.
    ASSERT_TRUE(m_model->ImportQueryObject("boese", hostileAr));
    {
        ErrorSinkScope errors;
        EXPECT_FALSE(m_model->StartPSearch());
        EXPECT_TRUE(errors.sink.HasKey("YAF_ERR_SEARCHPATTERN_SORTCOLUMN"));
    }
    EXPECT_NE(StoredOrder("FA-1"), nullptr);
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        // Loaded again in each round so that the name, the entry and the pattern are filled before
        // the import. Otherwise the empty values checked below would prove nothing after the first
        // round.
        ASSERT_TRUE(m_model->LoadQueryObject("wieder"));
        ErrorSinkScope errors;
        Y_Archive ar(b.bytes);
        EXPECT_FALSE(m_model->ImportQueryObject("neu", ar));
        EXPECT_TRUE(errors.sink.HasKey(b.key)) << Reported(errors.sink);
        EXPECT_EQ(m_model->GetCurPSearchObject().GetEntryCount(), 0);
        EXPECT_EQ(m_model->GetCurPSearchObject().GetName().str(), "");
        EXPECT_EQ(m_model->GetActiveSearchPattern().GetFAuftragNr().str(), "");
    }
}

// Four orders closed together: one is locked by another workstation, one cannot be stored. The
// other two are closed, the two failures are in one log, and the failing ones are left as they were.
TEST_F(FAuftragAuswaehlen, ClosingGoesOnPastFailuresAndReportsThemInOneLog)
{
    const Made a = MakeOrder("AU-1", {1});
    const Made b = MakeOrder("AU-2", {1, 2});
    const Made c = MakeOrder("AU-3", {1});
    const Made d = MakeOrder("AU-4", {1});
    LockElsewhere(Edit::LockKey, b.id);
    // The trigger aborts the update of this one order inside the database. It fails while being
    // stored, whereas the locked order fails on its lock, so the command meets two different kinds
    // of failure.
    ASSERT_TRUE(ExecuteTestSql(m_db, "CREATE TRIGGER inject BEFORE UPDATE ON FERTIGUNGSAUFTRAG WHEN OLD.FAX_AUFTRAGNR = '" +
                                     c.nummer.str() + "' BEGIN SELECT RAISE(ABORT, 'inj'); END"));
    // The state of the positions of the two failing orders is recorded beforehand, to show later
    // that nothing of a half-done closing remains on them.
    std::map<Y_ID, std::string> before;
    for (const Made& m : {b, c})
        for (const Y_ID& p : m.positionen) before[p] = StoredRef(p);
    SearchAll();
    SelectAll();
    ASSERT_EQ(m_sel->GetCountSelectedFAuftrag(), 4);
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    // One answer is queued for four orders, so the question has to be asked once for the whole
    // command.
    responder.PushAnswer(Y_MessageBox::AnswerYes);   // the capacity-planning module follows orders
    // The command returns true although two orders fail. What became of the orders is in the
    // outcome, and a caller that looks at the return value alone will not notice the failures.
    ASSERT_TRUE(m_model->SchliesseFAuftragAb());
    // Takes away the foreign lock and the trigger. The reactivation below needs both gone to reach
    // all four orders.
    ClearInjections();
    const Sel::Outcome& outcome = m_sel->GetLastOutcome();
    EXPECT_TRUE(outcome.asked && outcome.confirmed);
    EXPECT_EQ(outcome.done, 2);
    ASSERT_EQ(outcome.failed.size(), 2u);
    // The failures are listed in the order of the selection, b before c.
    EXPECT_EQ(outcome.failed[0].first, b.nummer);
    EXPECT_EQ(outcome.failed[1].first, c.nummer);
    ASSERT_EQ(responder.Reports().size(), 1u);
    for (const Made& m : {a, d}) EXPECT_TRUE(AStatus().IstFertig(StoredOrder(m.nummer)->GetFAuftragStatusKey().Get()));
    for (const Made& m : {b, c}) {
        EXPECT_TRUE(AStatus().IstErfasst(StoredOrder(m.nummer)->GetFAuftragStatusKey().Get()));
        for (const Y_ID& p : m.positionen) EXPECT_EQ(StoredRef(p), before[p]);
    }
    // Reactivating the closed ones asks nothing.
    responder.Clear();
    ASSERT_TRUE(m_model->ReaktiviereFAuftrag());
    EXPECT_EQ(responder.Questions().size(), 0u);
    // Four and not two: b and c were still open, and reactivating an open order counts as done. It
    // also shows that closing keeps the selection, since nothing is selected again in between.
    EXPECT_EQ(m_sel->GetLastOutcome().done, 4);
    for (const Made& m : {a, b, c, d}) EXPECT_TRUE(AStatus().IstErfasst(StoredOrder(m.nummer)->GetFAuftragStatusKey().Get()));
}

TEST_F(FAuftragAuswaehlen, AResetPrintStatusThatFailsIsToldAtOnceWithTheOrdersNumber)
{
    const Made a = MakeOrder("AU-1", {1});
    const Made b = MakeOrder("AU-2", {1});
    Y_ErrorLog log;
    // Both orders are marked as printed first, so that the reset has something to undo and the
    // locked order can be seen to keep its status.
    ASSERT_TRUE(m_edit->SetFAuftragGedruckt(a.nummer, log));
    ASSERT_TRUE(m_edit->SetFAuftragGedruckt(b.nummer, log));
    LockElsewhere(Edit::LockKey, a.id);
    SearchAll();
    SelectAll();
    // Declared outside the block because the sink ends with its scope. The errors are copied out
    // so they can be examined after the injected lock is gone.
    std::vector<Y_Error> reported;
    {
        ErrorSinkScope errors;
        ASSERT_TRUE(m_model->ResetFAuftragDruckStatus());
        reported = errors.sink.Errors();
    }
    ClearInjections();
    ASSERT_EQ(reported.size(), 1u);
    // Checked as fatal because the parameters are read through this pointer a few lines further
    // down.
    ASSERT_NE(reported[0].GetAt(0), nullptr);
    EXPECT_EQ(reported[0].GetFirstKey().str(), Sel::KeyDruckStatusNichtReset);
    EXPECT_EQ(reported[0].GetAt(0)->params, std::vector<Y_LStringW>{a.nummer});
    EXPECT_EQ(m_sel->GetLastOutcome().done, 1);
    EXPECT_TRUE(DStatus().IstGedruckt(StoredOrder(a.nummer)->GetDruckStatusKey().Get()));
    EXPECT_FALSE(DStatus().IstGedruckt(StoredOrder(b.nummer)->GetDruckStatusKey().Get()));
}

TEST_F(FAuftragAuswaehlen, ClosingNeedsAnExplicitYesWhileCapacityPlanningFollows)
{
    const Made a = MakeOrder("AU-1", {1});
    SearchAll();
    SelectAll();
    struct Case {
        int answer;
        bool closes;
    };
    // Any answer other than yes, including 0 and -1, leaves the order open. The yes must come
    // last: it closes the order, and the rounds before it expect to find it open.
    for (const Case& c : {Case{Y_MessageBox::AnswerNo, false}, Case{0, false}, Case{-1, false}, Case{Y_MessageBox::AnswerYes, true}}) {
        SCOPED_TRACE(c.answer);
        Y_ScriptedResponder responder;
        Y_ResponderScope scope(&responder);
        responder.PushAnswer(c.answer);
        // A declined question is not an error, so the command returns true in all four rounds and
        // the stored status shows what happened.
        ASSERT_TRUE(m_model->SchliesseFAuftragAb());
        ASSERT_EQ(responder.Questions().size(), 1u);
        EXPECT_EQ(AStatus().IstFertig(StoredOrder(a.nummer)->GetFAuftragStatusKey().Get()), c.closes);
    }
    // Without notices (a use case asks the module once) nothing is asked.
    m_nupa.SetNeedsNotify(false);
    // The use case from SetUp may already have its answer from the module, so the change is tested
    // on one created after the switch.
    const std::unique_ptr<Y_Uc_Basis> own(Sel::Create(&m_ws));
    auto* fresh = static_cast<Sel*>(own.get());
    Y_Yid_Array ids;
    ids.Add(a.id);
    fresh->FAuftragAuswaehlen(ids);
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    // The loop ended with the order closed. It is opened again first, so that the closing that
    // follows has real work to do and counts 1.
    ASSERT_TRUE(fresh->ReaktiviereFAuftrag());
    ASSERT_TRUE(fresh->SchliesseFAuftragAb());
    EXPECT_EQ(responder.Questions().size(), 0u);
    EXPECT_EQ(fresh->GetLastOutcome().done, 1);
}

// Deleting through the pattern-search list takes the orders out of the tree and query lists as
// well, and out of the selection.
TEST_F(FAuftragAuswaehlen, DeletedOrdersLeaveEveryListAndTheSelection)
{
    const Made a = MakeOrder("AU-1", {1});
    const Made b = MakeOrder("AU-2", {1});
    const Made c = MakeOrder("AU-3", {1});
    m_nupa.SetNeedsNotify(false);
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    // Nothing selected: nothing asked.
    ASSERT_TRUE(m_model->LoescheFAuftrag());
    EXPECT_EQ(responder.Questions().size(), 0u);

    // All three lists are filled before anything is deleted, so that each has a row to lose. The
    // counts below make sure of this.
    ASSERT_TRUE(m_model->StartQuery());
    Y_TreeItemList items;
    m_model->GetFertigungsAuftragTree(items);
    m_model->SetIdFAuftragTreeItem(Y_ID(1));
    ASSERT_TRUE(m_model->StartTreeQuery());
    SearchAll();
    ASSERT_EQ(m_model->GetCountFAuftragTreeListe(), 3);
    ASSERT_EQ(m_model->GetCountFAuftragQueryListe(), 3);

    // One order: the single question; no keeps everything.
    ASSERT_TRUE(m_model->FAuftragAuswaehlen({0}, Model::PSearchListe));
    // With one order selected the text for a single order is asked, with three the one for
    // several. The expected text is taken from the resource by its key, so the test does not
    // depend on the wording.
    responder.PushAnswer(Y_MessageBox::AnswerNo);
    ASSERT_TRUE(m_model->LoescheFAuftrag());
    ASSERT_EQ(responder.Questions().size(), 1u);
    EXPECT_EQ(responder.Questions()[0].question.message.str(), YGetResource()->GetText(Sel::KeyDeleteSingle, {}).str());
    EXPECT_NE(StoredOrder(a.nummer), nullptr);

    // Three, one of which cannot be deleted.
    ASSERT_TRUE(ExecuteTestSql(m_db, "CREATE TRIGGER inject BEFORE DELETE ON FERTIGUNGSAUFTRAG WHEN OLD.FAX_AUFTRAGNR = '" +
                                     b.nummer.str() + "' BEGIN SELECT RAISE(ABORT, 'inj'); END"));
    SelectAll();
    // Drops the questions recorded so far, so that index 0 below is the question of this second
    // attempt.
    responder.Clear();
    responder.PushAnswer(Y_MessageBox::AnswerYes);
    std::vector<Y_Error> reported;
    {
        ErrorSinkScope errors;
        ASSERT_TRUE(m_model->LoescheFAuftrag());
        reported = errors.sink.Errors();
    }
    ClearInjections();
    EXPECT_EQ(responder.Questions()[0].question.message.str(), YGetResource()->GetText(Sel::KeyDeleteMulti, {}).str());
    // The deletion goes on past the order the trigger protects: two of three are gone, and one
    // error covers what was left.
    EXPECT_EQ(m_sel->GetLastOutcome().done, 2);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].GetFirstKey().str(), Sel::KeySomeNotDeleted);
    EXPECT_EQ(StoredOrder(a.nummer), nullptr);
    EXPECT_NE(StoredOrder(b.nummer), nullptr);
    EXPECT_EQ(StoredOrder(c.nummer), nullptr);
    const std::vector<std::string> left = {b.nummer.str()};
    EXPECT_EQ(Numbers(m_model->GetFAuftragPSearchListe()), left);
    EXPECT_EQ(Numbers(m_model->GetFAuftragQueryListe()), left);
    EXPECT_EQ(Numbers(m_model->GetFAuftragTreeListe()), left);
    // The selection is empty although AU-2 still exists in the database and in the lists. Someone
    // who wants to try again has to select it anew.
    EXPECT_EQ(m_sel->GetCountSelectedFAuftrag(), 0);
    EXPECT_EQ(m_sel->GetSelectedFAuftragListe()->GetCount(), 0);
}

TEST_F(FAuftragAuswaehlen, SelectionByRowsAndWhatItHandsOut)
{
    AddOrder("FA-1");
    AddOrder("FA-2");
    SearchAll();
    // A row past the end selects the null id beside the valid ones.
    ASSERT_TRUE(m_model->FAuftragAuswaehlen({1, 5}, Model::PSearchListe));
    // The ids keep the order of the chosen rows. Row 5 does not exist and takes its place as a
    // null id, so a caller has to expect one among them.
    Y_Yid_Array ids;
    ASSERT_TRUE(m_sel->GetSelectedFAuftragID(ids));
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids.GetAt(0), StoredOrder("FA-2")->GetYid().Get());
    EXPECT_EQ(ids.GetAt(1), Y_ID());
    // The current row belongs to the list it was chosen in. The tree list, where nothing was
    // chosen, answers -1.
    EXPECT_EQ(m_model->GetCurListIdxFromFAuftragListe(Model::PSearchListe), 1);
    EXPECT_EQ(m_model->GetCurListIdxFromFAuftragListe(Model::TreeListe), -1);
    EXPECT_EQ(m_model->GetCurListIdx(), -1);
    // The id without an order is told and skipped.
    {
        ErrorSinkScope errors;
        // Turning the ids into orders is where the null id drops out: one order remains of the two
        // ids, and the sink receives the message for the other.
        EXPECT_EQ(m_sel->GetSelectedFAuftragListe()->GetCount(), 1);
        EXPECT_TRUE(errors.sink.HasKey(Sel::KeyNotFound));
    }
    ASSERT_TRUE(m_model->FAuftragAuswaehlen({0, 1}, Model::PSearchListe));
    std::unique_ptr<Y_ExchangeItem> item;
    ASSERT_TRUE(m_sel->GetSelectedFAuftrag(item));
    // The selection is handed out through the base type, so the cast also checks that a sequence
    // was delivered and not a single item.
    const auto* sequence = dynamic_cast<const Y_ExchangeItemSequence*>(item.get());
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->GetName().str(), "fauftragliste");
    EXPECT_EQ(sequence->GetCount(), 2);
    // With this setting one order is handed out although two are selected. The selection itself
    // does not shrink, as the "2 markiert" of the status bar shows.
    m_sel->SetChooserConfiguration(1);
    ASSERT_TRUE(m_sel->GetSelectedFAuftrag(item));
    EXPECT_EQ(dynamic_cast<const Y_ExchangeItemSequence*>(item.get())->GetCount(), 1);
    EXPECT_EQ(m_model->GetRowCountForStatusBar().str(), "2 markiert");
    int command = 0;
    // Outside the chooser a double click does not confirm the dialog, and the command passed in
    // keeps its value of 0. Once the chooser is named as the user, the same call fills in the OK
    // command.
    EXPECT_FALSE(m_model->UseDblClickAsDlgOK(command));
    EXPECT_EQ(command, 0);
    m_sel->SetUsingPac("Y_Pac_Chooser");
    EXPECT_TRUE(m_model->UseDblClickAsDlgOK(command));
    EXPECT_EQ(command, Model::DlgOkCommand);
    EXPECT_FALSE(m_model->WithContextMenu());
}

}  // namespace
