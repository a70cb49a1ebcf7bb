// The production-document window: status tree, query, columns and cells, sorting in the database
// and in memory, and the commands on the selected documents.
#include "Dorv/orders/YPacModelDorvBelegAuswaehlen.h"
#include "Dorv/orders/YUcDorvBelegAuswaehlen.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "selection/SelectionFixture.h"

namespace {

using Uc = Y_Uc_DorvBelegAuswaehlen;
using Model = Y_Pac_Model_DorvBelegAuswaehlen;
using BStatus = Y_AtDorvBelegStatus;

// Each test drives the window through `m_uc` for commands and `m_model` for queries and cells,
// then checks the outcome in three places: the lists, the questions or errors collected by the
// fixture, and the stored rows. The two Stored helpers exist because the objects a test holds
// could show a state that never reached the database.
class BelegAuswaehlen : public SelectionFixture {
protected:
    void SetUp() override
    {
        SelectionFixture::SetUp();
        m_uc = dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them again.
        ASSERT_NE(m_uc, nullptr);
        m_model = m_uc->GetModel();
        ASSERT_NE(m_model, nullptr);
    }

    // Selects the documents (own ids) and returns them.
    void Select(std::initializer_list<const Beleg*> belege)
    {
        // The ids are passed on in the order given, and the selection goes through the use case by
        // id, so a document can be selected without being in any list.
        Y_Yid_Array ids;
        for (const Beleg* b : belege) ids.Add(b->GetYid().Get());
        m_uc->BelegAuswaehlen(ids);
    }

    Y_LStringW StoredStatus(const Beleg& b)
    {
        // Reads through a second workspace on the same database, since `m_ws` may still hold the
        // object the test changed. A document that is not found gives "(gone)" instead of a status
        // key, which lets the deletion tests compare one string.
        Y_WorkSpace fresh(&m_db);
        const Beleg prototype(b.GetBelegId().Get(), true);
        const auto* stored = dynamic_cast<const Beleg*>(fresh.Find(&prototype));
        return stored ? stored->GetFBelegStatusKey().Get() : Y_LStringW("(gone)");
    }

    // Plain SQL gets past position objects already loaded. The result follows FAP_POSRANG, with
    // each stored number turned back into its enum key, and a document without position rows gives
    // an empty vector.
    std::vector<Y_LStringW> StoredPositionStatus(const Beleg& b)
    {
        std::vector<Y_LStringW> out;
        const auto rows = m_ws.DynamicSQLFind(
            "SELECT FAP_IFPOSSTATUS AS S FROM FERTIGUNGSPOSITION WHERE FAP_ID_BELEG = " + b.GetBelegId().Get().ToString() +
                " ORDER BY FAP_POSRANG",
            10);
        for (int i = 0; rows && i < rows->GetAnzahl(); ++i) {
            X_Int64 s;
            rows->GetElement(i)->GetInt64("S", s);
            out.push_back(Y_AtDorvPositionStatus::DBKeyToEnumValue(X_Int32(static_cast<int>(s.Get()))).Get());
        }
        return out;
    }

    // Borrowed pointers: the tests do not delete them, and SetUp fetches them for each test.
    Uc* m_uc = nullptr;
    Model* m_model = nullptr;
};

// B-1 keeps the status a new document gets, while B-2 and B-3 are given others, so each document
// belongs under a different tree item.
TEST_F(BelegAuswaehlen, StatusTreeAndTreeQuery)
{
    AddBeleg("B-1");
    AddBeleg("B-2", [](Beleg& b) { b.SetFBelegStatus(BStatus::Fertig()); });
    AddBeleg("B-3", [](Beleg& b) { b.SetFBelegStatus(BStatus::TeilFertig()); });

    Y_TreeItemList items;
    ASSERT_TRUE(m_model->GetBelegTree(items));
    // Built a second time because the item ids must start at 0 again and not run on from the first
    // call.
    Y_TreeItemList again;
    ASSERT_TRUE(m_model->GetBelegTree(again));
    const auto flat = items.Flatten();
    ASSERT_EQ(flat.size(), 5u);
    ASSERT_EQ(again.Flatten().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(flat[static_cast<std::size_t>(i)]->GetData(), Y_ID(i));
        EXPECT_EQ(again.Flatten()[static_cast<std::size_t>(i)]->GetData(), Y_ID(i));
        EXPECT_TRUE(flat[static_cast<std::size_t>(i)]->IsBold());
    }
    // One root and four children make up the five flattened items, so there is no deeper level.
    EXPECT_EQ(items.GetAt(0)->GetChildCount(), 4);

    struct Case {
        int item;
        bool found;
        std::vector<const char*> numbers;
    };
    // The bool says whether the item can be searched, not whether anything was found: item 2
    // returns true with an empty list. Items 0 and 9 come after item 4, which leaves B-2 in the
    // list, so a null list afterwards shows that old hits were dropped.
    const Case cases[] = {
        {1, true, {"B-1"}}, {2, true, {}}, {3, true, {"B-3"}}, {4, true, {"B-2"}}, {0, false, {}}, {9, false, {}},
    };
    for (const Case& c : cases) {
        m_model->SetIdBelegTreeItem(Y_ID(c.item));
        EXPECT_EQ(m_model->StartTreeQuery(), c.found) << c.item;
        std::vector<Y_LStringW> numbers;
        for (int i = 0; i < m_model->GetCountBelegTreeListe(); ++i)
            numbers.push_back(m_model->GetBelegTreeListe()->GetElement(i)->GetBelegNr().Get());
        EXPECT_EQ(numbers, std::vector<Y_LStringW>(c.numbers.begin(), c.numbers.end())) << c.item;
        // Choosing the root or an unknown item empties the list instead of searching.
        if (!c.found) {
            EXPECT_EQ(m_model->GetBelegTreeListe(), nullptr);
        }
    }
}

TEST_F(BelegAuswaehlen, ColumnsAndCells)
{
    // Nearly every field gets a value of its own, so two columns mixed up in the cell code show as
    // a wrong text. The start of production is left unset for the empty date cell.
    Beleg* b = AddBeleg("B-7", [](Beleg& d) {
        d.SetBezeichnung("Fenster Süd");
        d.SetGPIdentNr("K-1");
        d.GetAnschriftForChange().SetVorname("Jürgen");
        d.GetAnschriftForChange().SetName("Müller");
        d.GetAnschriftForChange().SetStrasse("Hauptstraße 1");
        d.GetAnschriftForChange().SetPlzStrasse("01234");
        d.GetAnschriftForChange().SetOrt("Görlitz");
        d.SetLand("Deutschland");
        d.SetLieferDatum(Y_Date(2027, 3, 1));
        d.SetLieferText("vormittags");
        d.SetTour("Nord");
        d.SetFBelegStatus(BStatus::InProduktion());
    });
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(m_model->StartQuery());
    ASSERT_EQ(m_model->GetCountBelegQueryListe(), 1);

    Y_ListViewColumnDefArray defs;
    m_model->GetBelegQueryListeDisplayables(defs);
    // Valid column indexes are therefore 0 to 22, and the request for column 23 further down is
    // the first one past the end.
    ASSERT_EQ(defs.size(), 23u);
    // Column 0 is one unit wide and the flag is set on it but not on column 1. Its cell still
    // answers with the document number, as the first case below shows.
    EXPECT_EQ(defs[0].name, Y_LStringW("MIRTENAL_LEERTEXT"));
    EXPECT_EQ(defs[0].width, 1);
    EXPECT_TRUE(defs[0].flag);
    EXPECT_FALSE(defs[1].flag);
    EXPECT_EQ(defs[22].name, Y_LStringW("DORV_ROLLADENLIEFERTEXT"));

    struct Case {
        int column;
        Y_LStringW text;
    };
    // Columns 12 and 22 were never filled and must give an empty text. Kind and status are
    // compared with their translated texts, not with their keys.
    const Case cases[] = {
        {0, "B-7"}, {1, "B-7"}, {2, Y_AtVKBelegArt::Auftrag().GetT()}, {3, "Fenster Süd"},
        {4, BStatus::InProduktion().GetT()}, {5, "K-1"}, {6, "Jürgen"}, {7, "Müller"}, {8, "Hauptstraße 1"},
        {9, "01234"}, {10, "Görlitz"}, {11, "Deutschland"}, {12, ""}, {14, "01.03.2027"}, {15, "vormittags"},
        {20, "Nord"}, {22, ""},
    };
    for (const Case& c : cases) {
        Y_ListItemRequestInfo request(0, c.column);
        m_model->GetTextForBelegQueryVListItem(request);
        EXPECT_EQ(request.GetText(), c.text) << c.column;
    }
    // A status cell carries a picture besides its text, and both come from the same request.
    Y_ListItemRequestInfo status(0, 4);
    m_model->GetTextForBelegQueryVListItem(status);
    EXPECT_EQ(status.GetPictureID(), BStatus::InProduktion().GetPictureID());
    // An unset date has to arrive as a null date as well as an empty text, so that it cannot be
    // taken for a real day.
    Y_ListItemRequestInfo noStart(0, 12);
    m_model->GetTextForBelegQueryVListItem(noStart);
    EXPECT_TRUE(noStart.GetDate().IsNull());
    Y_ListItemRequestInfo delivery(0, 14);
    m_model->GetTextForBelegQueryVListItem(delivery);
    EXPECT_EQ(delivery.GetDate().Get(), Y_Date(2027, 3, 1));

    // Rows the list does not hold and columns it does not have.
    for (int row : {-1, 1, 100}) {
        Y_ListItemRequestInfo request(row, 1);
        EXPECT_FALSE(m_model->GetTextForBelegQueryVListItem(request));
        EXPECT_TRUE(request.GetText().IsEmpty());
    }
    Y_ListItemRequestInfo beyond(0, 23);
    EXPECT_FALSE(m_model->GetTextForBelegQueryVListItem(beyond));
    EXPECT_FALSE(beyond.IsAnswered());

    // The date cells are written as the client's regional scheme writes dates; a window opened for
    // a client without a scheme, or with one not known, writes the standard.
    struct Scheme {
        const char* scheme;
        const char* delivery;
    };
    // 1 March tells the orders apart: month first gives 03/01, day first gives 01/03. The list
    // also covers a name written with a hyphen, and the last two rows fall back to the same form
    // as de_AT.
    const Scheme schemes[] = {
        {"en_US", "03/01/2027"}, {"en_GB", "01/03/2027"}, {"sv_SE", "2027-03-01"}, {"nl-NL", "01-03-2027"},
        {"de_AT", "01.03.2027"}, {"", "01.03.2027"},        {"xx_YY", "01.03.2027"},
    };
    for (const Scheme& c : schemes) {
        YGetMandantenServer()->SetMandant(std::make_unique<Y_Mandant>("2", "Zweig", c.scheme));
        // A new window is opened in each round after the client is set, because the one from SetUp
        // was opened under another client.
        Uc window(&m_ws);
        ASSERT_TRUE(window.GetModel()->StartQuery());
        Y_ListItemRequestInfo request(0, 14);
        window.GetModel()->GetTextForBelegQueryVListItem(request);
        EXPECT_EQ(request.GetText().str(), c.delivery) << c.scheme;
        // Only the text follows the scheme; the date value in the same cell stays the same for all
        // of them.
        EXPECT_EQ(request.GetDate().Get(), Y_Date(2027, 3, 1)) << c.scheme;
    }
    // The client server is shared, so the standard client is put back for whatever runs next.
    YGetMandantenServer()->SetMandant(Y_UC_Mandanten::CreateStandardMandant());
}

// Each sortable column sorts the same in the database and in memory, both ways.
TEST_F(BelegAuswaehlen, EveryColumnSortsInOneOrderInTheDatabaseAndInMemory)
{
    // Three documents whose values of each column lie in a different order than their numbers.
    const char* kinds[] = {Y_AtVKBelegArt::KeyLieferschein, Y_AtVKBelegArt::KeyAuftrag, Y_AtVKBelegArt::KeyBetriebsAuftrag};
    const BStatus stati[] = {BStatus::TeilFertig(), BStatus::Verfuegbar(), BStatus::Fertig()};
    // In ascending order these are anfang, mitte, zuletzt, which puts the documents as N-2, N-3,
    // N-1, while their numbers would give N-1, N-2, N-3.
    const char* texts[] = {"mitte", "anfang", "zuletzt"};
    const Y_Date dates[] = {Y_Date(2027, 5, 2), Y_Date(2027, 1, 9), Y_Date(2027, 12, 1)};
    for (int i = 0; i < 3; ++i) {
        const Y_LStringW t = texts[i];
        AddBeleg(("N-" + std::to_string(3 - i)).c_str(), [&](Beleg& b) {
            b.SetBelegArt(kinds[i]);
            b.SetFBelegStatus(stati[i]);
            b.SetBezeichnung(t);
            b.SetGPIdentNr(t);
            b.GetAnschriftForChange().SetVorname(t);
            b.GetAnschriftForChange().SetName(t);
            b.GetAnschriftForChange().SetStrasse(t);
            b.GetAnschriftForChange().SetPlzStrasse(t);
            b.GetAnschriftForChange().SetOrt(t);
            b.SetLand(t);
            b.SetFertigungsBeginn(dates[i]);
            b.SetFertigungsText(t);
            // The dates are shifted by one against the texts: N-3 gets 9 January, N-1 gets 2 May
            // and N-2 gets 1 December. Sorting by delivery date thus gives N-3, N-1, N-2, an order
            // the text columns do not produce.
            b.SetLieferDatum(dates[(i + 1) % 3]);
            b.SetLieferText(t);
            b.SetGlasLieferDatum(dates[i]);
            b.SetGlasLieferText(t);
            b.SetMontageBeginn(dates[(i + 2) % 3]);
            b.SetMontageText(t);
            b.SetTour(t);
            b.SetRolladenLieferDatum(dates[i]);
            b.SetRolladenLieferText(t);
        });
    }
    const auto& columns = Model::GetColumns();
    // Starts at 1 because column 0 has no order of its own; its behaviour is checked after the
    // loop.
    for (int column = 1; column < Model::ColumnCount; ++column) {
        for (bool ascending : {true, false}) {
            m_model->SetOrderInSearchPattern(column, ascending);
            ASSERT_TRUE(m_model->StartQuery());
            const std::vector<Y_ID> byDatabase = Ids(m_model->GetBelegQueryListe());
            ASSERT_EQ(byDatabase.size(), 3u);
            // The same rows from another order, sorted in memory by the column alone.
            m_model->SetOrderInSearchPattern(column == 1 ? 3 : 1, !ascending);
            ASSERT_TRUE(m_model->RepeatQuery());
            Y_SortObject& sort = m_model->GetCurrentSortObjectForChange();
            // The sort object lives on in the model between rounds. Without clearing it, the
            // column of the previous round would remain the first entry and decide the order.
            sort.RemoveAllEntries();
            sort.AddEntry(columns.GetAt(column)->nameKey, ascending);
            ASSERT_TRUE(m_model->MultiSortFBelegQueryListe());
            // The database order is the yardstick: the in-memory sort has to reproduce it id by
            // id, so differences in collation or in date comparison show up here.
            EXPECT_EQ(Ids(m_model->GetBelegQueryListe()), byDatabase) << column << (ascending ? " asc" : " desc");
        }
    }
    m_model->GetCurrentSortObjectForChange().RemoveAllEntries();
    // Column 0 keeps the order the patterns had.
    m_model->SetOrderInSearchPattern(3, true);
    ASSERT_TRUE(m_model->StartQuery());
    const std::vector<Y_ID> byText = Ids(m_model->GetBelegQueryListe());
    // Passing false would reverse the rows if column 0 were taken as a sort column. The ids must
    // instead match those of column 3 ascending, so neither column nor direction may change.
    m_model->SetOrderInSearchPattern(0, false);
    ASSERT_TRUE(m_model->StartQuery());
    EXPECT_EQ(Ids(m_model->GetBelegQueryListe()), byText);
}

// The first entry added is the main sort key and later ones decide only between equal values. M-3
// and M-4 have tour Nord, M-1 and M-2 have Süd; Nord comes first, and descending numbers within
// each tour give M-4, M-3, M-2, M-1.
TEST_F(BelegAuswaehlen, MultiSortByTwoColumnsAndWithoutARegionalScheme)
{
    for (const char* nr : {"M-3", "M-1", "M-2", "M-4"})
        AddBeleg(nr, [nr](Beleg& b) {
            // Wrapping `nr` in a std::string compares the characters; two char pointers would be
            // compared by address.
            b.SetTour(std::string(nr) < "M-3" ? "Süd" : "Nord");
        });
    ASSERT_TRUE(m_model->StartQuery());
    Y_SortObject& sort = m_model->GetCurrentSortObjectForChange();
    sort.AddEntry("DORV_TOUR", true);
    sort.AddEntry("DORV_BELEGNR", false);
    ASSERT_TRUE(m_model->MultiSortFBelegQueryListe());
    std::vector<Y_LStringW> numbers;
    for (int i = 0; i < m_model->GetCountBelegQueryListe(); ++i)
        numbers.push_back(m_model->GetBelegQueryListe()->GetElement(i)->GetBelegNr().Get());
    EXPECT_EQ(numbers, (std::vector<Y_LStringW>{"M-4", "M-3", "M-2", "M-1"}));

    ErrorSinkScope errors;
    // Without a client there is no regional scheme to sort by. The sort must then return false and
    // report the missing scheme instead of falling back to some order.
    YGetMandantenServer()->SetMandant(nullptr);
    EXPECT_FALSE(m_model->MultiSortFBelegQueryListe());
    EXPECT_TRUE(errors.sink.HasKey("UXE_ERR_MANDANT_REGSCHEMA_MISSING_KEY"));
    YGetMandantenServer()->SetMandant(Y_UC_Mandanten::CreateStandardMandant());
}

// Only the asterisk is a wildcard in a search text. Percent sign, underscore and quote have a
// meaning in SQL but have to match as plain characters here.
TEST_F(BelegAuswaehlen, SearchTextsMatchTheirCharactersAndNothingElse)
{
    const char* descriptions[] = {"O'Brien", "50% Rabatt", "A_B", "AxB", "'; DROP TABLE x; --", "plain"};
    for (int i = 0; i < 6; ++i) {
        const Y_LStringW d = descriptions[i];
        AddBeleg(("S-" + std::to_string(i)).c_str(), [&](Beleg& b) { b.SetBezeichnung(d); });
    }
    // This table is what the description of S-4 would drop if its text were ever run as SQL. The
    // SELECT at the end succeeds only while the table still exists.
    ASSERT_TRUE(m_db.Execute("CREATE TABLE x (a INTEGER)"));
    struct Case {
        const char* filter;
        std::vector<const char*> found;
    };
    // "A_B" finds S-2 alone, whereas an underscore acting as a LIKE wildcard would bring in AxB as
    // well. "A*B" finds both, because the asterisk does stand for any characters.
    const Case cases[] = {
        {"*'*", {"S-0", "S-4"}},   {"*%*", {"S-1"}},   {"A_B", {"S-2"}},          {"*_*", {"S-2"}},
        {"'; DROP TABLE x; --", {"S-4"}}, {"*DROP*", {"S-4"}}, {"O'Brien", {"S-0"}}, {"A*B", {"S-2", "S-3"}},
    };
    for (const Case& c : cases) {
        // Clears the pattern so that each filter acts alone and nothing from the previous case
        // narrows the result.
        m_model->SetCurSearchPattern().Reset();
        m_model->SetCurSearchPattern().SetBezeichnung(c.filter);
        ASSERT_TRUE(m_model->StartQuery()) << c.filter;
        std::vector<Y_LStringW> found;
        for (int i = 0; i < m_model->GetCountBelegQueryListe(); ++i)
            found.push_back(m_model->GetBelegQueryListe()->GetElement(i)->GetBelegNr().Get());
        EXPECT_EQ(found, std::vector<Y_LStringW>(c.found.begin(), c.found.end())) << c.filter;
    }
    EXPECT_TRUE(m_db.Execute("SELECT a FROM x"));
}

TEST_F(BelegAuswaehlen, DeletingAsksOnceAndDeletesOnlyOnYes)
{
    // For the length of the test, questions go to `m_responder`, which returns the answers pushed
    // beforehand and records what was asked.
    Y_ResponderScope scope(&m_responder);
    // Nothing selected: nothing asked.
    EXPECT_TRUE(m_uc->LoescheBelege());
    EXPECT_TRUE(m_responder.Questions().empty());

    Beleg* a = AddBeleg("D-1");
    Beleg* b = AddBeleg("D-2");
    AddPositionen(*a, 2);
    ASSERT_TRUE(m_model->StartQuery());
    struct Case {
        std::vector<const Beleg*> selected;
        int answer;
        const char* question;
    };
    // The number of selected documents picks the wording: one document uses the single question,
    // two use the multi one.
    const Case refused[] = {
        {{a}, Y_MessageBox::AnswerNo, Uc::KeyDeleteSingle},
        {{a, b}, Y_MessageBox::AnswerCancel, Uc::KeyDeleteMulti},   // a closed question counts as no
    };
    for (const Case& c : refused) {
        Y_Yid_Array ids;
        for (const Beleg* d : c.selected) ids.Add(d->GetYid().Get());
        m_uc->BelegAuswaehlen(ids);
        m_responder.PushAnswer(c.answer);
        // The count is taken before the command so that the check proves exactly one question per
        // call, even with two documents selected.
        const std::size_t before = m_responder.Questions().size();
        EXPECT_TRUE(m_uc->LoescheBelege());
        ASSERT_EQ(m_responder.Questions().size(), before + 1);
        EXPECT_EQ(m_responder.Questions().back().question.message, YGetResource()->GetText(c.question, {}));
        // A refusal is not an error: the command returns true, the stored document keeps its
        // status and both rows stay in the list.
        EXPECT_EQ(StoredStatus(*a), Y_LStringW(BStatus::KeyVerfuegbar));
        EXPECT_EQ(m_model->GetCountBelegQueryListe(), 2);
    }
    Select({a, b});
    m_responder.PushAnswer(Y_MessageBox::AnswerYes);
    EXPECT_TRUE(m_uc->LoescheBelege());
    EXPECT_EQ(StoredStatus(*a), Y_LStringW("(gone)"));
    EXPECT_EQ(StoredStatus(*b), Y_LStringW("(gone)"));
    // The two positions of D-1 have to go with their document; rows left behind would belong to a
    // document that no longer exists.
    EXPECT_TRUE(StoredPositionStatus(*a).empty());
    EXPECT_EQ(m_model->GetCountBelegQueryListe(), 0);
    // The selection is emptied too, as it would otherwise hold ids of deleted documents.
    EXPECT_EQ(m_uc->GetCountSelectedBeleg(), 0);
    // One reset notice per deleted document. The total of two also shows that the refused rounds
    // before sent none.
    EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvBelegBearbeiten::ServiceResetBeleg), 2);
}

TEST_F(BelegAuswaehlen, ADocumentInProductionStaysAndAFailedNoticeIsReportedAsSuch)
{
    Y_ResponderScope scope(&m_responder);
    ErrorSinkScope errors;
    Beleg* busy = AddBeleg("P-1");
    // A piece in an order is in production.
    AddPositionen(*busy, 1, [](Position& p, int) {
        // The order id on the piece is what blocks the deletion: the document's own status is
        // still KeyVerfuegbar, so a check of that status alone would let it through.
        p.SetFAuftragId(Y_ID(7001));
        p.SetFAuftragNr("FA-1");
    });
    Beleg* free = AddBeleg("P-2");
    ASSERT_TRUE(m_model->StartQuery());
    Select({busy, free});
    m_responder.PushAnswer(Y_MessageBox::AnswerYes);
    // One blocked document does not hold back the others: P-2 is deleted, P-1 stays, and false
    // reports that not everything went through.
    EXPECT_FALSE(m_uc->LoescheBelege());
    EXPECT_EQ(StoredStatus(*busy), Y_LStringW(BStatus::KeyVerfuegbar));
    EXPECT_EQ(StoredStatus(*free), Y_LStringW("(gone)"));
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyDelete));
    EXPECT_TRUE(errors.sink.HasKey(Y_Uc_DorvBelegBearbeiten::KeyInProduktion));
    EXPECT_EQ(m_model->GetCountBelegQueryListe(), 1);

    // The module does not take the reset notice: the document is gone here all the same, and the
    // person learns that the module was not told.
    errors.sink.Clear();
    Beleg* told = AddBeleg("P-3");
    // Makes the reset notice fail on the sales side, while nothing in the document itself stands
    // in the way of deleting it.
    m_sales->ScriptFailure(Y_Uc_DorvBelegBearbeiten::ServiceResetBeleg);
    Select({told});
    m_responder.PushAnswer(Y_MessageBox::AnswerYes);
    EXPECT_FALSE(m_uc->LoescheBelege());
    EXPECT_EQ(StoredStatus(*told), Y_LStringW("(gone)"));
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyGeloeschtOhneMeldung));
    bool nichtLoeschbar = false;
    // Goes through every entry of every collected error, as the message that the document could
    // not be deleted may not appear anywhere: it would contradict what has happened.
    for (const Y_Error& e : errors.sink.Errors())
        for (const Y_ErrorEntry& entry : e.GetEntries())
            if (entry.text.EqualsNoCase(Uc::KeyNichtLoeschbar)) nichtLoeschbar = true;
    EXPECT_FALSE(nichtLoeschbar);
}

TEST_F(BelegAuswaehlen, ClosingAndReactivating)
{
    Y_ResponderScope scope(&m_responder);
    Beleg* b = AddBeleg("C-1");
    AddPositionen(*b, 2);
    ASSERT_TRUE(m_model->StartQuery());
    Select({b});
    // With capacity-planning notices on, "no" (and a closed question) keeps the document open.
    for (int answer : {Y_MessageBox::AnswerNo, Y_MessageBox::AnswerCancel}) {
        m_responder.PushAnswer(answer);
        EXPECT_TRUE(m_uc->SchliesseBelegAb());
        EXPECT_EQ(StoredStatus(*b), Y_LStringW(BStatus::KeyVerfuegbar));
    }
    m_responder.PushAnswer(Y_MessageBox::AnswerYes);
    // Yes and no both return true, so only the stored state tells whether the document was closed.
    EXPECT_TRUE(m_uc->SchliesseBelegAb());
    EXPECT_EQ(StoredStatus(*b), Y_LStringW(BStatus::KeyFertig));
    // Closing reaches down to the positions: both must be stored as finished together with their
    // document.
    EXPECT_EQ(StoredPositionStatus(*b),
              (std::vector<Y_LStringW>{Y_AtDorvPositionStatus::KeyFertig, Y_AtDorvPositionStatus::KeyFertig}));
    EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvBelegBearbeiten::ServiceFinishBeleg), 1);
    // Closing a closed document changes nothing and asks nothing more than the question.
    m_responder.PushAnswer(Y_MessageBox::AnswerYes);
    EXPECT_TRUE(m_uc->SchliesseBelegAb());
    EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvBelegBearbeiten::ServiceFinishBeleg), 1);

    const std::size_t asked = m_responder.Questions().size();
    EXPECT_TRUE(m_uc->ReaktiviereBeleg());
    EXPECT_EQ(m_responder.Questions().size(), asked);   // reactivating asks nothing
    EXPECT_EQ(StoredStatus(*b), Y_LStringW(BStatus::KeyVerfuegbar));
    EXPECT_EQ(StoredPositionStatus(*b), (std::vector<Y_LStringW>{Y_AtDorvPositionStatus::KeyVerfuegbar,
                                                                 Y_AtDorvPositionStatus::KeyVerfuegbar}));
    // The list shows the new state.
    Y_ListItemRequestInfo status(0, 4);
    m_model->GetTextForBelegQueryVListItem(status);
    EXPECT_EQ(status.GetText(), BStatus::Verfuegbar().GetT());
}

TEST_F(BelegAuswaehlen, AFailedNoticeLeavesTheDocumentAndItsPositionsAsTheyWere)
{
    Y_ResponderScope scope(&m_responder);
    ErrorSinkScope errors;
    m_nupa.SetNeedsNotify(false);   // no question
    Beleg* b = AddBeleg("F-1");
    AddPositionen(*b, 3);
    // No query has been run, so the command has to work from the selected id alone, without a
    // list.
    Select({b});
    m_sales->ScriptFailure(Y_Uc_DorvBelegBearbeiten::ServiceFinishBeleg);
    // The notice is part of closing: if it fails, the whole step counts as failed and is undone.
    // This differs from deletion, where a failed notice leaves the document deleted.
    EXPECT_FALSE(m_uc->SchliesseBelegAb());
    EXPECT_TRUE(m_responder.Questions().empty());
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyNichtAbschliessbar));
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyClose));
    EXPECT_EQ(StoredStatus(*b), Y_LStringW(BStatus::KeyVerfuegbar));
    EXPECT_EQ(StoredPositionStatus(*b), std::vector<Y_LStringW>(3, Y_AtDorvPositionStatus::KeyVerfuegbar));
    // What is loaded agrees with what is stored.
    EXPECT_EQ(b->GetFBelegStatusKey().Get(), Y_LStringW(BStatus::KeyVerfuegbar));
}

TEST_F(BelegAuswaehlen, DatesAndToursGoOnPastAFailingDocument)
{
    ErrorSinkScope errors;
    Beleg* a = AddBeleg("T-1");
    Beleg* b = AddBeleg("T-2");
    Y_Yid_Array ids;
    ids.Add(a->GetYid().Get());
    // The unknown id sits between the two real ones. T-2 can only receive the date and the tour if
    // the loop carries on after the failure.
    ids.Add(Y_ID(987654321));   // no such document
    ids.Add(b->GetYid().Get());
    m_uc->BelegAuswaehlen(ids);
    Y_Termin termin(Y_Date(2027, 6, 7));
    // The date to change is chosen by its property name. The call returns true although one
    // document failed, so the caller learns of that only from the reported errors.
    EXPECT_TRUE(m_uc->PlanungsTerminUpdate("Y_FertigungsBeginn", termin, nullptr));
    EXPECT_TRUE(m_uc->BelegTourUpdate("Tour Ost", nullptr));
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyTerminNicht));
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyTourNicht));
    Y_WorkSpace fresh(&m_db);
    for (const Beleg* d : {a, b}) {
        // With false the prototype is searched by its Yid, while StoredStatus passes true and
        // searches by the document id.
        const Beleg prototype(d->GetYid().Get(), false);
        const auto* stored = dynamic_cast<const Beleg*>(fresh.Find(&prototype));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetFertigungsBeginn().Get(), Y_Date(2027, 6, 7));
        EXPECT_EQ(stored->GetTour().Get(), Y_LStringW("Tour Ost"));
    }
    // Nothing selected: nothing to do.
    m_uc->KeinBelegAusgewaehlt();
    // An empty selection gives false here, whereas LoescheBelege returns true in the same
    // situation.
    EXPECT_FALSE(m_uc->BelegTourUpdate("X", nullptr));
}

TEST_F(BelegAuswaehlen, ReportsForACallerOutside)
{
    ErrorSinkScope errors;
    // Both documents carry the same original order number, so a search by that number finds two,
    // while the document id singles out one.
    Beleg* a = AddBeleg("R-1", [](Beleg& b) { b.SetUrAuftragNr("A-77"); });
    Beleg* b = AddBeleg("R-2", [](Beleg& d) {
        d.SetUrAuftragNr("A-77");
        d.SetBelegArt(Y_AtVKBelegArt::KeyBetriebsAuftrag);
    });
    AddPositionen(*a, 2);
    AddPositionen(*b, 1);
    auto request = [](Y_ID id, const char* nr) {
        Y_ExchangeItemClass r("service_data");
        r.AddYidValue("belegid", id);
        r.AddStringValue("belegnr", nr);
        return r;
    };
    Y_LStringW auftrag = Uc::ReportAuftrag;
    {
        Y_Report report;
        // The id takes precedence: although A-77 fits both documents, only R-1 may appear in the
        // report.
        EXPECT_TRUE(m_uc->GetBelegReportFromExtern(auftrag, request(a->GetBelegId().Get(), "A-77"), report));
        const std::string html = report.RenderHtml().str();
        EXPECT_NE(html.find("R-1"), std::string::npos);
        EXPECT_EQ(html.find("R-2"), std::string::npos);
    }
    {
        Y_Report report;
        // No document has this id, so the order report falls back to the number, takes in both
        // documents and puts A-77 in its title.
        EXPECT_TRUE(m_uc->GetBelegReportFromExtern(auftrag, request(Y_ID(4242), "A-77"), report));
        const std::string html = report.RenderHtml().str();
        const std::string title = (YGetResource()->GetText("AUFTRAG", {}) + ": A-77").str();
        EXPECT_NE(html.find(title), std::string::npos);
        EXPECT_LT(html.find("R-1"), html.find("R-2"));
    }
    Y_LStringW other = "report_beleg";
    Y_Report report;
    // The fallback to the number belongs to the order report alone. Under any other name such as
    // this one, an unknown id ends in a not-found error.
    EXPECT_FALSE(m_uc->GetBelegReportFromExtern(other, request(Y_ID(4242), "A-77"), report));
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyNotFound));
    // The id value must be present in the request even though the number alone could find
    // documents; leaving it out is an error, not a reason to fall back.
    Y_ExchangeItemClass missing("service_data");
    missing.AddStringValue("belegnr", "A-77");
    EXPECT_FALSE(m_uc->GetBelegReportFromExtern(auftrag, missing, report));
    EXPECT_TRUE(errors.sink.HasKey("YAF_ERR_MISSING_XVALUE"));
}

TEST_F(BelegAuswaehlen, SelectionRowsAndSavedPatterns)
{
    Beleg* a = AddBeleg("L-1");
    AddBeleg("L-2");
    ASSERT_TRUE(m_model->StartQuery());
    // Rows beyond the list give empty ids.
    EXPECT_TRUE(m_model->BelegAuswaehlen({1, 5, -1}, Model::QueryListe));
    Y_Yid_Array ids;
    m_uc->GetSelectedBelegID(ids);
    // Invalid rows keep their place: the list has rows 0 and 1, so rows 1, 5 and -1 give one real
    // id followed by two empty ones, and entry n still belongs to requested row n.
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_FALSE(ids.GetAt(1).IsValid());
    EXPECT_FALSE(ids.GetAt(2).IsValid());
    m_model->BelegAuswaehlen({0}, Model::QueryListe);
    EXPECT_EQ(m_model->GetSelectedBeleg(), a);
    EXPECT_EQ(m_model->GetCurListIdxFromBelegListe(Model::QueryListe), 0);
    // The current row counts only for the list the selection was made in; the tree list answers -1
    // although a document is selected.
    EXPECT_EQ(m_model->GetCurListIdxFromBelegListe(Model::TreeListe), -1);
    m_model->KeinBelegAusgewaehlt();
    EXPECT_EQ(m_model->GetCurListIdxFromBelegListe(Model::QueryListe), -1);

    m_model->SetCurSearchPattern().SetBelegNr("L-2");
    ASSERT_TRUE(m_model->SavePattern("nur zwei"));
    // Clears the filter so that the single hit below can come only from the loaded pattern, not
    // from what was set before saving.
    m_model->ResetPattern();
    EXPECT_FALSE(m_model->LoadPattern("keins"));
    // Pattern names are matched without regard to case, whereas an unknown name just gives false.
    ASSERT_TRUE(m_model->LoadPattern("NUR ZWEI"));
    ASSERT_TRUE(m_model->StartQuery());
    EXPECT_EQ(m_model->GetCountBelegQueryListe(), 1);
    Y_String_Array names;
    m_model->GetPatternNames(names);
    EXPECT_EQ(names.GetSize(), 1);
    m_model->DelPattern("nur zwei");
    m_model->GetPatternNames(names);
    EXPECT_EQ(m_model->GetCurSearchPattern().GetBelegNr(), Y_LStringW("L-2"));   // another name: kept
}

}  // namespace
