// The planning columns: the use case's record, the list model's working list with its current
// column, and the edit model of one column.
#include "Dorv/settings/YPacModelDorvFPlanung.h"
#include "Dorv/settings/YPacModelFPlanungEinstellungen.h"
#include "Dorv/settings/YUcFPlanungEinstellungen.h"
#include "SettingsFixture.h"

namespace {

class PlanningColumns : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        m_uc = Uc<Y_Uc_FPlanungEinstellungen>("Y_Uc_FPlanungEinstellungen");
        ASSERT_NE(m_uc, nullptr);
        m_model = m_uc->GetModel();
        ASSERT_NE(m_model, nullptr);
    }

    // Adds a column with the key to the working list.
    void Add(const char* key)
    {
        // A failed assertion here leaves only this helper, not the test that called it; the test
        // goes on and fails at its own checks.
        ASSERT_TRUE(m_model->CreateDorvFPlanung());
        m_model->GetCurDorvFPlanung()->SetKey(key);
        // Needs a working list, so Keys() or another list request has to come first. The inserted
        // column stays the current one, which lets a test read its id right after Add.
        ASSERT_TRUE(m_model->InsertDorvFPlanung());
    }

    // Joins the keys in list order; "?" marks a failed request, so it cannot be mistaken for an
    // empty list. The request also creates the working list if there is none, and several tests
    // call this method for that effect before they add columns.
    std::string Keys()
    {
        std::string keys;
        Y_ListItemList rows;
        if (!m_model->GetDorvFPlanungListe(rows)) return "?";
        for (int i = 0; i < rows.GetCount(); ++i) keys += rows.GetAt(i)->GetText(0).str();
        return keys;
    }

    Y_Uc_FPlanungEinstellungen* m_uc = nullptr;
    Y_Pac_Model_FPlanungEinstellungen* m_model = nullptr;
};

TEST_F(PlanningColumns, TheFirstListRequestMakesTheRowAndShowsNoColumns)
{
    Y_ListItemList rows;
    ASSERT_TRUE(m_model->GetDorvFPlanungListe(rows));
    EXPECT_EQ(rows.GetCount(), 0);
    EXPECT_EQ(CountRows("DVE_ID = 32912 AND DVE_KEY = 'FPL'"), 1);

    Y_DorvFPlanungEinstellungen* first = m_uc->GibFPlanungEinstellungen(nullptr);
    EXPECT_EQ(m_uc->GibFPlanungEinstellungen(nullptr), first);
    NoticeRecorder caller(&m_ws);
    Y_DorvFPlanungEinstellungen* fresh = m_uc->GibFPlanungEinstellungen(&caller);
    EXPECT_NE(fresh, first);   // a caller that names itself gets the row read anew
    EXPECT_EQ(first->GetItemKey().str(), "FPL");   // and the earlier record stays valid
    EXPECT_EQ(CountRows(), 1);
}

TEST_F(PlanningColumns, ColumnsAreAddedSavedAndReadElsewhere)
{
    NoticeRecorder caller(&m_ws);
    // Registers the caller before any edit, so that the save below has somebody to tell.
    ASSERT_NE(m_uc->GibFPlanungEinstellungen(&caller), nullptr);
    EXPECT_EQ(Keys(), "");
    // Made and dropped: nothing changes.
    ASSERT_TRUE(m_model->CreateDorvFPlanung());
    // A column that was created but not inserted belongs to no list and can be dropped without a
    // trace.
    EXPECT_TRUE(m_model->RemoveDorvFPlanung());
    EXPECT_EQ(m_model->GetCurDorvFPlanung(), nullptr);
    EXPECT_EQ(Keys(), "");

    Add("RAHMEN");
    // Read before the next Add, which makes FLUEGEL the current column.
    const Y_ID id = m_model->GetIdCurDorvFPlanung();
    EXPECT_TRUE(id.IsValid());
    Add("FLUEGEL");
    ASSERT_TRUE(m_model->SaveFPlanungEinstellungen());
    EXPECT_EQ(caller.received, std::vector<std::string>{Y_Uc_FPlanungEinstellungen::MsgChanged});

    Workstation other(DbPath());
    Y_Uc_FPlanungEinstellungen theirs(&other.ws);
    Y_DorvFPlanungEinstellungen* stored = theirs.GibFPlanungEinstellungen(nullptr);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetFPlanungListe()->Anzahl(), 2);
    EXPECT_EQ(stored->GetFPlanungListe()->GetElementByIdx(0)->GetKey().str(), "RAHMEN");
    // The id given when the column was made survives the save and the reading by another
    // workstation, so it can serve as a lasting reference.
    EXPECT_EQ(stored->GetFPlanungListe()->GetElementByIdx(0)->GetYid(), id);
}

TEST_F(PlanningColumns, ColumnsMoveOnlyWhereANeighbourIs)
{
    struct Case {
        int columns;
        bool up;
        int index;
        bool moved;
        const char* after;
    };
    // Besides both ends and indexes outside the list, this covers a list of one and an empty list,
    // where no index has a neighbour. Example: moving index 0 down in "ABC" gives "BAC".
    const Case cases[] = {
        {3, true, 0, false, "ABC"}, {3, false, 2, false, "ABC"}, {3, true, 2, true, "ACB"},
        {3, false, 0, true, "BAC"}, {3, true, 5, false, "ABC"},  {3, false, -2, false, "ABC"},
        {1, true, 0, false, "A"},   {1, false, 0, false, "A"},   {0, false, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.up ? "up " : "down ") + std::to_string(c.index) + " of " + std::to_string(c.columns));
        m_model->ResetDorvFPlanungListe();
        // More than a check: after the reset there is no working list, and this call makes a new
        // one. Without it the inserts in Add would be refused. It is empty because no case saves
        // its columns.
        EXPECT_EQ(Keys(), "");
        const char* keys[] = {"A", "B", "C"};
        for (int i = 0; i < c.columns; ++i) Add(keys[i]);
        int index = c.index;
        EXPECT_EQ(c.up ? m_model->MoveUpDorvFPlanung(index) : m_model->MoveDownDorvFPlanung(index), c.moved);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(Keys(), c.after);
    }
}

TEST_F(PlanningColumns, TheCurrentColumnIsOwnedOnce)
{
    // No working list yet, no current column: nothing to insert.
    EXPECT_FALSE(m_model->InsertDorvFPlanung());
    EXPECT_EQ(Keys(), "");
    EXPECT_FALSE(m_model->InsertDorvFPlanung());
    Add("A");
    // Inserted already: not a second time, and not dropped while the list holds it.
    EXPECT_FALSE(m_model->InsertDorvFPlanung());
    EXPECT_FALSE(m_model->RemoveDorvFPlanung());
    EXPECT_EQ(Keys(), "A");
    // Selected from the list: the same.
    Y_ListItemList rows;
    m_model->GetDorvFPlanungListe(rows);
    // The data of a list row is the column's id, which is what the selection takes.
    ASSERT_TRUE(m_model->SetCurDorvFPlanung(rows.GetAt(0)->GetData()));
    EXPECT_FALSE(m_model->InsertDorvFPlanung());
    EXPECT_FALSE(m_model->RemoveDorvFPlanung());
    EXPECT_EQ(Keys(), "A");
    // An unknown id is refused and the selection stays as it was: the delete that follows still
    // finds column A as the current one.
    EXPECT_FALSE(m_model->SetCurDorvFPlanung(Y_ID(424242)));
    // Deleting removes it and leaves no current column.
    EXPECT_TRUE(m_model->DeleteDorvFPlanung());
    EXPECT_TRUE(m_model->GetIdCurDorvFPlanung().IsEmpty());
    EXPECT_FALSE(m_model->DeleteDorvFPlanung());
    EXPECT_EQ(Keys(), "");
    // A reset drops a current column of the list with it; a new one outlives it.
    Add("B");
    EXPECT_TRUE(m_model->ResetDorvFPlanungListe());
    EXPECT_EQ(m_model->GetCurDorvFPlanung(), nullptr);
    ASSERT_TRUE(m_model->CreateDorvFPlanung());
    EXPECT_TRUE(m_model->ResetDorvFPlanungListe());
    EXPECT_NE(m_model->GetCurDorvFPlanung(), nullptr);
    // The refusal does not cost the new column. It stays current, and the same insert succeeds
    // once Keys() has made a working list.
    EXPECT_FALSE(m_model->InsertDorvFPlanung());   // no working list
    EXPECT_EQ(Keys(), "");
    EXPECT_TRUE(m_model->InsertDorvFPlanung());
    EXPECT_EQ(m_model->GetWorkingList()->Anzahl(), 1);
}

TEST_F(PlanningColumns, AFailedSaveKeepsTheWorkingListAndTheStoredColumns)
{
    ErrorSinkScope errors;
    NoticeRecorder caller(&m_ws);
    Y_DorvFPlanungEinstellungen* record = m_uc->GibFPlanungEinstellungen(&caller);
    // Drops whatever arrived while the record was fetched, so that the later check for no notices
    // speaks only for the failed save.
    caller.received.clear();
    // Makes the working list that Add needs.
    EXPECT_EQ(Keys(), "");
    Add("A");
    // The open transaction keeps the save from beginning its own, and is rolled back before the
    // record is checked and the save repeated.
    ASSERT_TRUE(m_ws.BeginTransaction(Y_LockList()));
    EXPECT_FALSE(m_model->SaveFPlanungEinstellungen());
    m_ws.RollbackTransaction();
    EXPECT_EQ(record->GetFPlanungListe()->Anzahl(), 0);
    EXPECT_TRUE(caller.received.empty());
    EXPECT_EQ(Keys(), "A");
    EXPECT_TRUE(m_model->SaveFPlanungEinstellungen());
    // The pointer was fetched before both saves, so the successful one has updated that record in
    // place.
    EXPECT_EQ(record->GetFPlanungListe()->Anzahl(), 1);
}

TEST_F(PlanningColumns, TheColumnEditModelWorksOnItsOwnColumn)
{
    // This model works without a use case or database row. Until it is given a column, getters
    // return neutral values, setters have no effect, and saving, copying out and the list of units
    // are refused.
    Y_Pac_Model_DorvFPlanung edit;
    EXPECT_EQ(edit.GetMaxFAMenge(), 0);
    EXPECT_TRUE(edit.GetKey().IsEmpty());
    EXPECT_EQ(edit.GetRGB_FarbeTEMenge(), Y_RGBA_Value(0, 0, 0, 255));
    edit.SetKey("X");
    edit.SetMaxFAMenge(5);
    EXPECT_TRUE(edit.GetKey().IsEmpty());
    EXPECT_FALSE(edit.SaveDorvPlanung());
    Y_DorvFPlanung target(Y_ID(77));
    EXPECT_FALSE(edit.GetDorvPlanung(&target));
    Y_String_Array units;
    EXPECT_FALSE(edit.GetPlanungsEinheitenListe(units));

    auto column = std::make_unique<Y_DorvFPlanung>(Y_ID(12));
    column->GetFilterForChange().AddEntry(Y_QueryEntry("FAP_POSTYPE", Y_QueryOperator::Equal, {"FENSTER"}));
    // The model takes ownership and the local pointer is null from here on, so the test reaches
    // the column through GetColumn().
    edit.SetDorvPlanung(std::move(column));
    edit.SetKey("RAHMEN");
    edit.SetMaxFAMenge(40);
    edit.SetRGB_FarbeFAMenge(Y_RGBA_Value(200, 0, 0));
    // Goes to a filter that the model keeps beside the column. The rows shown already count two
    // entries, FAP_POSTYPE and FAP_POSNR, while the column has one until the save copies the
    // filter over.
    edit.GetDorvPlanung_FilterForChange().AddEntry(Y_QueryEntry("FAP_POSNR", Y_QueryOperator::Like, {"1*"}));
    Y_ListItemList filterRows;
    edit.GetFilterItemListe(filterRows);
    EXPECT_EQ(filterRows.GetCount(), 2);
    EXPECT_EQ(edit.GetColumn()->GetFilter().GetEntryCount(), 1);   // not before the save
    EXPECT_TRUE(edit.SaveDorvPlanung());
    ASSERT_TRUE(edit.GetDorvPlanung(&target));
    // Copying out transfers the values but not the identity: the target keeps its id 77 and does
    // not take 12 from the edited column.
    EXPECT_EQ(target.GetYid(), Y_ID(77));
    EXPECT_EQ(target.GetKey().str(), "RAHMEN");
    EXPECT_EQ(target.GetMaxFAMenge(), 40);
    EXPECT_EQ(target.GetFilter().GetEntryCount(), 2);
    EXPECT_TRUE(edit.GetPlanungsEinheitenListe(units));
    EXPECT_GT(units.GetSize(), 0);
    edit.ResetDorvPlanung();
    // After the reset the model is back in its state without a column, so the key reads as empty
    // again.
    EXPECT_TRUE(edit.GetKey().IsEmpty());
}

}  // namespace
