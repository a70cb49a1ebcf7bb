// The split rule sets of production and works orders: first demand, editing the rules, storing,
// the number ranges offered and the service that hands the works-order rule set to other modules.
#include "Dorv/settings/YPacModelBelegAufteilEinstellungen.h"
#include "Dorv/settings/YUcBaAufteilEinstellungen.h"
#include "Dorv/settings/YUcFAufteilEinstellungen.h"
#include "SettingsFixture.h"

namespace {

// Builds a complete rule in which only key and group vary. The key also becomes the Kennung and
// the tail of the Bezeichnung, so Regel("B") can be recognised in a list row. The group is a
// parameter so that a test can hand in a field name that gets refused, while filter and sort stay
// valid.
Y_AufteilungsRegel Regel(const char* key, const char* group = "FAP_POSITIONEN/FAP_BELEGNR")
{
    Y_AufteilungsRegel regel;
    regel.SetKey(key);
    regel.SetBezeichnung(Y_LStringW("Regel ") + key);
    regel.SetKennung(key);
    regel.GetFilterQueryObjectForChange().AddEntry(Y_QueryEntry("FAP_POSTYPE", Y_QueryOperator::Equal, {"FENSTER"}));
    regel.GetGruppierungSortObjectForChange().AddEntry(group);
    regel.GetSortObjectForChange().AddEntry("FAP_POSNR");
    return regel;
}

// Joins the keys of the model's working rule set in order and without a separator, so one-letter
// keys make the order readable at a glance: rules A, B and C give "ABC", and an empty set gives an
// empty string.
std::string Keys(const Y_Pac_Model_BelegAufteilEinstellungen& model)
{
    std::string keys;
    for (const Y_AufteilungsRegel& r : model.GetAufteilungsVorschrift()) keys += r.GetKey().str();
    return keys;
}

class SplitSettings : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        m_f = Uc<Y_Uc_FAufteilEinstellungen>("Y_Uc_FAufteilEinstellungen");
        m_ba = Uc<Y_Uc_BaAufteilEinstellungen>("Y_Uc_BaAufteilEinstellungen");
        // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
        // both use cases and their models without checking again.
        ASSERT_NE(m_f, nullptr);
        ASSERT_NE(m_ba, nullptr);
        ASSERT_NE(m_f->GetModel(), nullptr);
        ASSERT_NE(m_ba->GetModel(), nullptr);
    }
    Y_Uc_FAufteilEinstellungen* m_f = nullptr;
    Y_Uc_BaAufteilEinstellungen* m_ba = nullptr;
};

TEST_F(SplitSettings, FirstDemandCreatesBothRowsWithTheirStartValues)
{
    Y_DorvFAufteilEinstellungen* f = m_f->GibFAufteilEinstellungen(nullptr);
    Y_DorvBaAufteilEinstellungen* ba = m_ba->GibBaAufteilEinstellungen(nullptr);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(ba, nullptr);
    EXPECT_EQ(f->GetItemKey().str(), "FAT");
    EXPECT_EQ(ba->GetItemKey().str(), "BAAT");
    // No test line saves anything before this count, so the row can only come from the demand
    // itself.
    EXPECT_EQ(CountRows("DVE_ID = 32911 AND DVE_KEY = 'FAT'"), 1);
    EXPECT_EQ(CountRows("DVE_ID = 32913 AND DVE_KEY = 'BAAT'"), 1);
    // A repeated demand without a caller hands back the same record, not a second object for the
    // same row.
    EXPECT_EQ(m_f->GibFAufteilEinstellungen(nullptr), f);
    EXPECT_EQ(m_f->GetModel()->GetCountAufteilungsRegeln(), 0);
    EXPECT_EQ(m_f->GetBelegArtForAufteilung().str(), Y_AtNummernkreisDokumentArt::KeyFertigungsAufteilung);
    EXPECT_EQ(m_ba->GetBelegArtForAufteilung().str(), Y_AtNummernkreisDokumentArt::KeyBaFertigungsAufteilung);
}

TEST_F(SplitSettings, RulesMoveOnlyWhereANeighbourIs)
{
    Y_Pac_Model_FAufteilEinstellungen* model = m_f->GetModel();
    // The start sets are built once and copied into the model before each case, so no case
    // inherits the order that an earlier move left behind.
    Y_BelegAufteilungsVorschrift three;
    for (const char* key : {"A", "B", "C"}) ASSERT_TRUE(three.InsertAufteilungsRegel(Regel(key)));
    Y_BelegAufteilungsVorschrift one;
    ASSERT_TRUE(one.InsertAufteilungsRegel(Regel("A")));
    struct Case {
        const Y_BelegAufteilungsVorschrift* start;
        bool up;
        int index;
        bool moved;
        const char* after;
    };
    // Covers both ends, the indexes just outside (3 and -1), one far outside (99) and a set of
    // one, where neither direction has a neighbour. Example: moving index 2 up in "ABC" swaps C
    // with B and gives "ACB"; moving index 0 down swaps A with B and gives "BAC".
    const Case cases[] = {
        {&three, true, 0, false, "ABC"},  {&three, false, 2, false, "ABC"}, {&three, true, 1, true, "BAC"},
        {&three, true, 2, true, "ACB"},   {&three, false, 0, true, "BAC"},  {&three, false, 1, true, "ACB"},
        {&three, true, 3, false, "ABC"},  {&three, false, -1, false, "ABC"}, {&three, true, 99, false, "ABC"},
        {&one, true, 0, false, "A"},      {&one, false, 0, false, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.up ? "up " : "down ") + std::to_string(c.index) + " of " + Keys(*model));
        model->SetAufteilungsVorschrift(*c.start);
        // The index goes in as a separate variable so that the check after the call can show that
        // it is left alone, even when the rule has moved and now sits at another position.
        int index = c.index;
        EXPECT_EQ(c.up ? model->MoveUpAufteilungsRegel(index) : model->MoveDownAufteilungsRegel(index), c.moved);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(Keys(*model), c.after);
    }
}

TEST_F(SplitSettings, RulesAreAddedChangedAndRemovedAndListed)
{
    ErrorSinkScope errors;
    Y_Pac_Model_FAufteilEinstellungen* model = m_f->GetModel();
    ASSERT_TRUE(model->InsertAufteilungsRegel(Regel("A")));
    ASSERT_TRUE(model->InsertAufteilungsRegel(Regel("B")));
    // Regel sets no id, yet the rule held by the model has a valid one. Update, delete and the
    // list rows below all rely on it.
    const Y_ID idA = model->GetAufteilungsVorschrift().GetRegelAt(0)->GetYid();
    EXPECT_TRUE(idA.IsValid());
    // This is a copy, so the new text reaches the model only through the update. The copy keeps
    // the rule's id, which is why row 0 of the list still carries idA and there are still two
    // rows.
    Y_AufteilungsRegel changed = *model->GetAufteilungsRegel(idA);
    changed.SetBezeichnung("Fenster nach Beleg");
    EXPECT_TRUE(model->UpdateAufteilungsRegel(changed));

    Y_ListItemList rows;
    ASSERT_TRUE(model->GetAufteilungsRegelListe(rows));
    ASSERT_EQ(rows.GetCount(), 2);
    EXPECT_EQ(rows.GetAt(0)->GetData(), idA);
    // The text index of a row matches the index in the column array: text 1 is the Bezeichnung,
    // and columns[1] below is named BEZEICHNUNG.
    EXPECT_EQ(rows.GetAt(0)->GetText(1).str(), "Fenster nach Beleg");
    EXPECT_EQ(rows.GetAt(1)->GetText(2).str(), "B");
    Y_ListViewColumnDefArray columns;
    model->GetAufteilungsRegelDisplayables(columns);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1].name.str(), "BEZEICHNUNG");
    EXPECT_EQ(columns[1].width, 220);

    EXPECT_TRUE(model->DeleteAufteilungsRegel(idA));
    // The id is gone after the first delete, so the second call finds nothing and reports false
    // instead of removing another rule.
    EXPECT_FALSE(model->DeleteAufteilungsRegel(idA));
    EXPECT_EQ(Keys(*model), "B");

    // A field the positions do not have: refused, said, nothing changed.
    EXPECT_FALSE(model->InsertAufteilungsRegel(Regel("X", "GIBT_ES_NICHT")));
    EXPECT_TRUE(errors.sink.HasKey(Y_Pac_Model_BelegAufteilEinstellungen::KeyUnknownField));
    Y_AufteilungsRegel unknownFilter = Regel("Y");
    // The same name is accepted as the first part of the default group
    // "FAP_POSITIONEN/FAP_BELEGNR", but alone it is no field to filter on, so the insert is
    // refused.
    unknownFilter.GetFilterQueryObjectForChange().AddEntry(Y_QueryEntry("FAP_POSITIONEN", Y_QueryOperator::IsNull));
    EXPECT_FALSE(model->InsertAufteilungsRegel(unknownFilter));
    Y_AufteilungsRegel b = *model->GetAufteilungsVorschrift().GetRegelAt(0);
    b.GetSortObjectForChange().AddEntry("FAP_NIX");
    EXPECT_FALSE(model->UpdateAufteilungsRegel(b));
    EXPECT_EQ(Keys(*model), "B");
    // The refused copy has two sort entries, FAP_POSNR from Regel and FAP_NIX. The model's rule
    // still has one, so a refused update leaves no part of the change behind.
    EXPECT_EQ(model->GetAufteilungsVorschrift().GetRegelAt(0)->GetSortObject().GetEntryCount(), 1);
}

TEST_F(SplitSettings, ASaveIsStoredAndAnnouncedOnlyWhenItCommits)
{
    ErrorSinkScope errors;
    NoticeRecorder caller(&m_ws);
    ViewRecorder view;
    Y_Pac_Model_FAufteilEinstellungen* model = m_f->GetModel();
    // The view lives on this test's stack and the model does not, so it has to be taken off the
    // observer list before the test ends.
    model->AddObserver(&view);
    // Naming the caller here is what makes it receive the change notice after the later save.
    Y_DorvFAufteilEinstellungen* record = m_f->GibFAufteilEinstellungen(&caller);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(model->InsertAufteilungsRegel(Regel("A")));
    model->SetZaehlerReset(true);

    // An open transaction makes the save fail, because it cannot begin its own. It must be rolled
    // back before the second attempt, which would otherwise fail for the same reason.
    ASSERT_TRUE(m_ws.BeginTransaction(Y_LockList()));
    EXPECT_FALSE(model->SaveBelegAufteilEinstellungen());
    m_ws.RollbackTransaction();
    EXPECT_TRUE(caller.received.empty());
    // The record and the model's working copy are separate: after the failed save the record still
    // has no rules while the working copy holds A.
    EXPECT_EQ(record->GetFAufteilungsVorschrift().GetCountRegeln(), 0);
    EXPECT_EQ(Keys(*model), "A");   // the working copy stays

    // The same working copy is saved without further edits. Each recorder then holds exactly one
    // notice, so the failed attempt added none.
    ASSERT_TRUE(model->SaveBelegAufteilEinstellungen());
    EXPECT_EQ(caller.received, std::vector<std::string>{Y_Uc_FAufteilEinstellungen::MsgChanged});
    EXPECT_EQ(view.received, std::vector<std::string>{Y_Uc_FAufteilEinstellungen::MsgChanged});
    EXPECT_EQ(record->GetFAufteilungsVorschrift(), model->GetAufteilungsVorschrift());
    {
        // A second workstation with its own use case has no share in the first one's cached
        // record, so what it returns was read from the database.
        Workstation other(DbPath());
        Y_Uc_FAufteilEinstellungen uc(&other.ws);
        Y_DorvFAufteilEinstellungen* theirs = uc.GibFAufteilEinstellungen(nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(theirs->GetFAufteilungsVorschrift(), model->GetAufteilungsVorschrift());
        // The flag was set before the failed save, so it has survived that attempt in the working
        // copy and reached the row with the second one.
        EXPECT_TRUE(theirs->GetFAufteilungsVorschrift().GetZaehlerReset());
    }
    // The works-order rule set is another row: untouched.
    EXPECT_EQ(m_ba->GibBaAufteilEinstellungen(nullptr)->GetAufteilungsVorschrift().GetCountRegeln(), 0);
    model->RemoveObserver(&view);
}

TEST_F(SplitSettings, TheWorksOrderServiceAnswersWithExactlyItsRuleSet)
{
    ErrorSinkScope errors;
    Y_ExchangeItemClass request("service_data");
    // First call on an empty table: the row is made, the set is empty.
    std::unique_ptr<Y_ExchangeItemClass> first = m_ba->FillExchangeContainer("$GET_BA_SPLIT_RULESET", &request, nullptr);
    ASSERT_NE(first, nullptr);
    // The answer carries the name of the request container that was passed in.
    EXPECT_EQ(first->GetName().str(), "service_data");
    EXPECT_EQ(CountRows("DVE_ID = 32913 AND DVE_KEY = 'BAAT'"), 1);
    Y_BelegAufteilungsVorschrift read;
    ASSERT_TRUE(read.FromExchangeItem(first.get(), nullptr));
    EXPECT_EQ(read.GetCountRegeln(), 0);

    Y_Pac_Model_BelegAufteilEinstellungen* model = m_ba->GetBaseModel();
    // A rule with a key but no filter, grouping or sort entries passes the field check, as there
    // is no field name to refuse.
    Y_AufteilungsRegel regel;
    regel.SetKey("BA1");
    ASSERT_TRUE(model->InsertAufteilungsRegel(regel));
    ASSERT_TRUE(model->SaveBelegAufteilEinstellungen());
    // A production rule set that differs must not leak into the answer.
    ASSERT_TRUE(m_f->GetModel()->InsertAufteilungsRegel(Regel("F1")));
    ASSERT_TRUE(m_f->GetModel()->SaveBelegAufteilEinstellungen());

    // Cleared so that the last check of this test speaks only for the calls that follow.
    errors.sink.Clear();
    // The service name matches regardless of case, and a missing request container does not
    // prevent an answer.
    std::unique_ptr<Y_ExchangeItemClass> reply = m_ba->FillExchangeContainer("$get_ba_split_ruleset", nullptr, nullptr);
    ASSERT_NE(reply, nullptr);
    ASSERT_TRUE(read.FromExchangeItem(reply.get(), nullptr));
    EXPECT_EQ(read, m_ba->GibBaAufteilEinstellungen(nullptr)->GetAufteilungsVorschrift());
    EXPECT_EQ(read.GetCountRegeln(), 1);

    // A name that this use case does not serve gives null and reports no error, so the caller can
    // tell "not mine" from a failure.
    EXPECT_EQ(m_ba->FillExchangeContainer("$get_split_ruleset", &request, nullptr), nullptr);
    EXPECT_TRUE(errors.sink.Errors().empty());
}

TEST_F(SplitSettings, TheNumberRangesOfTheSplitKindFollowTheOrderKindsOwnEntry)
{
    Y_NummernkreisDaten range;
    range.key = "BA_SPLIT";
    range.bezeichnung = "Betriebsaufträge geteilt";
    // The document kind ties the range to the split of works orders; it decides which of the two
    // models offers the range.
    range.dokumentArt = Y_AtNummernkreisDokumentArt::KeyBaFertigungsAufteilung;
    range.format = "BA{N:5}";
    Y_ID id;
    ASSERT_TRUE(YGetNummernkreisServer()->CreateNummernkreis(range, id));

    Y_ListItemList list;
    ASSERT_TRUE(m_ba->GetBaseModel()->GetNummernkreisListe(list));
    // Two rows: the fixed entry for the order kind itself, which carries id 0 and its resource
    // text in angle brackets, then the range created above under its own id.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetText(0).str(), "<" + YGetResource()->GetText("BETRIEBSAUFTRAG").str() + ">");
    EXPECT_EQ(list.GetAt(0)->GetData(), Y_ID(0));
    EXPECT_EQ(list.GetAt(1)->GetData(), id);

    ASSERT_TRUE(m_f->GetModel()->GetNummernkreisListe(list));
    // The list still held two rows from the call before, so a count of one shows both that the
    // call replaces the contents and that the works-order range is not offered for production
    // orders.
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetText(0).str(), "<" + YGetResource()->GetText("DORV_FERTIGUNGSAUFTRAG").str() + ">");
}

}  // namespace
