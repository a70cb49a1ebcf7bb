// The module settings: first start, changes, reloads, refusals, the do-not-care flag and import.
#include "Dorv/settings/YPacModelDorvEinstellungen.h"
#include "Dorv/settings/YUcDorvEinstellungen.h"
#include "SettingsFixture.h"
#include "support/ChildProcess.h"

namespace {

class ModuleSettings : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        m_uc = Uc<Y_Uc_DorvEinstellungen>("Y_Uc_DorvEinstellungen");
        ASSERT_NE(m_uc, nullptr);
        m_model = m_uc->GetModel();
        ASSERT_NE(m_model, nullptr);
    }

    // The stored values of row 32900 as another workstation reads them.
    Y_DorvEinstellungen ReadElsewhere()
    {
        // Workstation and use case live only for this call, so the values are copied out before
        // both go away. The record is made on demand: on an empty table this helper would create
        // the row itself, so count rows before using it.
        Workstation other(DbPath());
        Y_Uc_DorvEinstellungen uc(&other.ws);
        Y_DorvEinstellungen copy;
        // SaveData writes from the record into the copy. If no record can be had, the caller gets
        // a default-constructed one.
        if (Y_DorvEinstellungen* r = uc.GibDorvEinstellungen(nullptr)) r->SaveData(&copy);
        return copy;
    }

    Y_Uc_DorvEinstellungen* m_uc = nullptr;
    Y_Pac_Model_DorvEinstellungen* m_model = nullptr;
};

TEST_F(ModuleSettings, FirstStartCreatesTheRowOnceAndHandsOutOneRecord)
{
    // Fetching the use case and its model in SetUp has not touched the table; the row appears with
    // the first demand for the record.
    EXPECT_EQ(CountRows(), 0);
    NoticeRecorder caller(&m_ws);
    Y_DorvEinstellungen* first = m_uc->GibDorvEinstellungen(&caller);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetItemKey().str(), "STD");
    EXPECT_EQ(first->GetTreeAnzKwAC(), 1);
    EXPECT_EQ(first->GetTreeAnzKwBC(), 1);
    EXPECT_FALSE(first->IstModulDoNotCare());
    EXPECT_EQ(CountRows("DVE_ID = 32900 AND DVE_KEY = 'STD'"), 1);
    EXPECT_EQ(m_uc->GibDorvEinstellungen(nullptr), first);
    // Passing a caller to the demand also registers it for change notices.
    EXPECT_TRUE(m_uc->IsOnNotifierList(&caller));
    EXPECT_EQ(CountRows(), 1);
    // The system entries find the row and make no second one.
    EXPECT_TRUE(m_uc->CreateSystemEntries());
    EXPECT_EQ(CountRows(), 1);
}

TEST_F(ModuleSettings, AChangeIsStoredAnnouncedAndReadElsewhere)
{
    NoticeRecorder caller(&m_ws);
    ViewRecorder view;
    m_model->AddObserver(&view);
    ASSERT_NE(m_uc->GibDorvEinstellungen(&caller), nullptr);

    // Takes the working copy that the setters write to. Without it they return false and change
    // nothing.
    ASSERT_TRUE(m_model->GetDorvEinstellungen());
    EXPECT_TRUE(m_model->SetTreeAnzKwAC(3));
    EXPECT_TRUE(m_model->SetExtFertigungPfad("/srv/fertigung"));
    bool restart = false;
    ASSERT_TRUE(m_model->SpeichereDorvEinstellungen(restart));
    // The flag started as false, so the store has set it, because a week count changed along with
    // the path.
    EXPECT_TRUE(restart);
    // A successful store gives up the working copy, so the next edit has to fetch a new one first,
    // as happens below.
    EXPECT_FALSE(m_model->HasWorkingCopy());
    EXPECT_EQ(caller.received, std::vector<std::string>{Y_Uc_DorvEinstellungen::MsgChanged});
    EXPECT_EQ(view.received, std::vector<std::string>{Y_Uc_DorvEinstellungen::MsgChanged});
    EXPECT_EQ(m_uc->GibDorvEinstellungen(nullptr)->GetTreeAnzKwAC(), 3);

    const Y_DorvEinstellungen stored = ReadElsewhere();
    EXPECT_EQ(stored.GetTreeAnzKwAC(), 3);
    EXPECT_EQ(stored.GetExtFertigungPfad().str(), "/srv/fertigung");

    // Only the path: no restart.
    ASSERT_TRUE(m_model->GetDorvEinstellungen());
    m_model->SetExtFertigungPfad("/srv/anders");
    ASSERT_TRUE(m_model->SpeichereDorvEinstellungen(restart));
    // The variable was still true from the first store, so false shows that each store writes its
    // own answer and does not merely leave the flag alone.
    EXPECT_FALSE(restart);
    m_model->RemoveObserver(&view);
}

TEST_F(ModuleSettings, AReloadTakesAnotherWorkstationsChangeAndKeepsOldRecordsValid)
{
    NoticeRecorder caller(&m_ws);
    Y_DorvEinstellungen* before = m_uc->GibDorvEinstellungen(&caller);
    ASSERT_NE(before, nullptr);
    {
        Workstation other(DbPath());
        Y_Uc_DorvEinstellungen uc(&other.ws);
        Y_DorvEinstellungen* theirs = uc.GibDorvEinstellungen(nullptr);
        ASSERT_NE(theirs, nullptr);
        // Edits the other workstation's cached record directly and stores it through the use case,
        // without a model in between.
        theirs->SetTreeAnzKwBC(7);
        ASSERT_TRUE(uc.SpeichereDorvEinstellungen(theirs));
    }
    EXPECT_EQ(m_uc->GibDorvEinstellungen(nullptr)->GetTreeAnzKwBC(), 1);   // cached
    ASSERT_TRUE(m_uc->AktualisiereDorvEinstellungen());
    Y_DorvEinstellungen* after = m_uc->GibDorvEinstellungen(nullptr);
    ASSERT_NE(after, nullptr);
    // Both records are alive at this point, so different addresses mean different objects. The
    // reload puts a new record in place and keeps the old one for those who still hold a pointer
    // to it.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetTreeAnzKwBC(), 7);
    // The old record is not refreshed: it keeps 1 where the new one has 7. Whoever needs current
    // values must demand the record again after the notice.
    EXPECT_EQ(before->GetTreeAnzKwBC(), 1);
    EXPECT_EQ(before->GetItemKey().str(), "STD");
    EXPECT_EQ(caller.received, std::vector<std::string>{Y_Uc_DorvEinstellungen::MsgChanged});
}

TEST_F(ModuleSettings, TheWeekValidatorTakesOneToFiftyTwo)
{
    std::unique_ptr<Y_Validator> validator = m_model->CreateTreeAnzKwValidator();
    ASSERT_NE(validator, nullptr);
    // The two limits, which belong to the range, and a value between them.
    for (const char* ok : {"1", "52", "26"}) EXPECT_TRUE(validator->IsValid(ok)) << ok;
    // The nearest values outside the range, a negative number, and two texts that are no number:
    // an empty field is refused as well.
    for (const char* bad : {"0", "53", "-1", "", "drei"}) EXPECT_FALSE(validator->IsValid(bad)) << bad;
}

TEST_F(ModuleSettings, ARefusedChangeLeavesRowCacheAndWorkingCopyAsTheyWere)
{
    ErrorSinkScope errors;
    NoticeRecorder caller(&m_ws);
    Y_DorvEinstellungen* cached = m_uc->GibDorvEinstellungen(&caller);
    ASSERT_NE(cached, nullptr);

    // Refused by the validator: nothing is written.
    ASSERT_TRUE(m_model->GetDorvEinstellungen());
    // The setter takes 53 without complaint; the range is checked only when storing.
    m_model->SetTreeAnzKwAC(53);
    // Starts as true so that the check below proves that a refused store sets it to false.
    bool restart = true;
    EXPECT_FALSE(m_model->SpeichereDorvEinstellungen(restart));
    EXPECT_FALSE(restart);
    EXPECT_TRUE(errors.sink.HasKey(Y_Pac_Model_DorvEinstellungen::KeyTreeAnzKw));
    // The refused value stays in the working copy, so the user's entry is still there to be
    // corrected.
    EXPECT_EQ(m_model->GetTreeAnzKwAC(), 53);
    EXPECT_EQ(cached->GetTreeAnzKwAC(), 1);

    // Refused by the database (a description longer than its column): the cache holds what is
    // stored, the working copy stays for another attempt, nobody is told.
    m_model->SetTreeAnzKwAC(4);
    m_model->SetBezeichnung(Y_LStringW(std::string(51, 'x')));
    // The week count of 4 passes the validator, so this attempt gets as far as the database and
    // fails there because of the description.
    EXPECT_FALSE(m_model->SpeichereDorvEinstellungen(restart));
    EXPECT_TRUE(m_model->HasWorkingCopy());
    EXPECT_EQ(m_model->GetTreeAnzKwAC(), 4);
    EXPECT_EQ(cached->GetTreeAnzKwAC(), 1);
    EXPECT_EQ(cached->GetLangBezeichnung().str(), "DorvEinstellungen");
    EXPECT_EQ(ReadElsewhere().GetTreeAnzKwAC(), 1);
    EXPECT_TRUE(caller.received.empty());

    // The same copy, mended, goes through.
    m_model->SetBezeichnung("Werk Nord");
    EXPECT_TRUE(m_model->SpeichereDorvEinstellungen(restart));
    // Only the description was mended, so the 4 comes from the attempt that failed. The pointer
    // was fetched before it, which shows that a store updates the cached record in place, while a
    // reload replaces it.
    EXPECT_EQ(cached->GetTreeAnzKwAC(), 4);
}

TEST_F(ModuleSettings, ATransactionThatCannotBeginStopsTheStore)
{
    ErrorSinkScope errors;
    NoticeRecorder caller(&m_ws);
    Y_DorvEinstellungen* cached = m_uc->GibDorvEinstellungen(&caller);
    ASSERT_NE(cached, nullptr);
    ASSERT_TRUE(m_ws.BeginTransaction(Y_LockList()));   // somebody else's unit of work is open
    // Changes the cached record itself, so after the refusal the use case has to bring the stored
    // value back; otherwise the cache would show 9 while the row holds 1.
    cached->SetTreeAnzKwAC(9);
    EXPECT_FALSE(m_uc->SpeichereDorvEinstellungen(cached));
    // The failed store must not end a transaction that it did not begin, so the rollback is left
    // to this test.
    EXPECT_TRUE(m_ws.IsInTransaction());
    EXPECT_TRUE(m_ws.RollbackTransaction());
    EXPECT_TRUE(caller.received.empty());
    EXPECT_EQ(cached->GetTreeAnzKwAC(), 1);
    EXPECT_EQ(ReadElsewhere().GetTreeAnzKwAC(), 1);
}

TEST_F(ModuleSettings, WithoutAWorkingCopyTheModelRefusesAndSaysSo)
{
    ErrorSinkScope errors;
    EXPECT_FALSE(m_model->SetTreeAnzKwAC(3));
    EXPECT_FALSE(m_model->SetEinstellungKey("X"));
    // Without a working copy the getters answer with neutral values, 0 and an empty text, and do
    // not load the record.
    EXPECT_EQ(m_model->GetTreeAnzKwAC(), 0);
    EXPECT_TRUE(m_model->GetExtFertigungPfad().IsEmpty());
    bool restart = true;
    EXPECT_FALSE(m_model->SpeichereDorvEinstellungen(restart));
    EXPECT_TRUE(errors.sink.HasKey(Y_Pac_Model_DorvEinstellungen::KeyNoWorkingCopy));
    // None of the refused calls has made the row as a side effect.
    EXPECT_EQ(CountRows(), 0);
}

TEST_F(ModuleSettings, DoNotCareIsReadFreshAndResetUnderTheTableLock)
{
    ErrorSinkScope errors;
    ASSERT_TRUE(m_model->GetDorvEinstellungen());
    m_model->SetModulDoNotCare(true);
    bool restart = false;
    ASSERT_TRUE(m_model->SpeichereDorvEinstellungen(restart));
    EXPECT_TRUE(m_uc->IstModulDoNotCare());

    {
        // The lock is held by another process, so it is a foreign lock for this workstation.
        ChildProcess holder({BuiltProgram("ydi_helper"), "hold", DbPath(), "table", "DorvEinstellungen"});
        // Waiting for this line makes sure that the lock is in place before the reset is tried;
        // without it the outcome would depend on timing.
        ASSERT_EQ(holder.ReadLine(), "HELD");
        EXPECT_FALSE(m_uc->ResetDoNotCare());
        EXPECT_TRUE(errors.sink.HasKey("YAF_ERR_TABLELOCKED"));
        EXPECT_TRUE(m_uc->IstModulDoNotCare());
        // Ending the process frees the table, so the same reset succeeds right after this block.
        holder.Kill();
    }
    EXPECT_TRUE(m_uc->ResetDoNotCare());
    EXPECT_FALSE(m_uc->IstModulDoNotCare());
    EXPECT_FALSE(ReadElsewhere().IstModulDoNotCare());
}

TEST_F(ModuleSettings, AnImportIsTakenOnlyWhenItsKeyAndVersionPass)
{
    ErrorSinkScope errors;
    Y_DorvEinstellungen* record = m_uc->GibDorvEinstellungen(nullptr);
    ASSERT_NE(record, nullptr);
    // Builds a node that is valid apart from the key and version asked for. The week count of 5
    // differs from the start value 1, so a taken import can be told from a refused one.
    auto item = [&](const std::string& key, int version) {
        Y_DorvEinstellungen source(Y_DorvEinstellungen::GetBasicYid(), nullptr);
        source.SetzeDorvEinstellungenStartWerte();
        source.SetItemKey(Y_LStringW(key));
        source.SetTreeAnzKwAC(5);
        auto node = std::make_unique<Y_ExchangeItemClass>("einstellungen");
        source.ToExchangeItem(node.get(), nullptr);
        // Version 1 is left as ToExchangeItem writes it; only another version gets an entry of its
        // own.
        if (version != 1) node->AddVersionEntry(version);
        return node;
    };
    struct Case {
        std::string key;
        int version;
        bool taken;
    };
    // All cases share one record, so the order matters: the two refusals come first and expect
    // "STD" and 1, and the accepted import comes last because it overwrites both. A refused import
    // must leave key and value alike untouched.
    for (const Case& c : {Case{std::string(21, 'K'), 1, false}, Case{"WERK", 9, false}, Case{"WERK", 1, true}}) {
        SCOPED_TRACE(c.key + " v" + std::to_string(c.version));
        auto node = item(c.key, c.version);
        EXPECT_EQ(m_uc->FromExchangeItem(node.get(), record, nullptr), c.taken);
        EXPECT_EQ(record->GetItemKey().str(), c.taken ? "WERK" : "STD");
        EXPECT_EQ(record->GetTreeAnzKwAC(), c.taken ? 5 : 1);
    }
    EXPECT_FALSE(m_uc->FromExchangeItem(nullptr, record, nullptr));
    auto out = std::make_unique<Y_ExchangeItemClass>("out");
    EXPECT_TRUE(m_uc->ToExchangeItem(out.get(), record, nullptr));
    EXPECT_FALSE(m_uc->ToExchangeItem(out.get(), nullptr, nullptr));
}

TEST_F(ModuleSettings, TheObjectListHoldsEveryRowOfTheTable)
{
    ASSERT_NE(m_uc->GibDorvEinstellungen(nullptr), nullptr);
    std::unique_ptr<Y_DorvStammdatenListe> list = m_uc->CreateObjectListe();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetAnzahl(), CountRows());
    // Guards the comparison above, which would also hold if list and table were both empty.
    EXPECT_GE(list->GetAnzahl(), 1);
}

}  // namespace
