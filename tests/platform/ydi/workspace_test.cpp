// The workspace against real SQLite files: round trips, refused writes, data stores, transactions,
// lookups and the identity map.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "YDI32U.h"
#include "support/TestSupport.h"
#include "YdiTestRecord.h"

namespace {

class WorkSpaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousSink = YGetActiveErrorHandler()->SetSink(&m_errors);
        m_name = m_dir.Database("test.db");
        ASSERT_TRUE(m_db.Open(m_name));
        ASSERT_TRUE(m_db.RegisterDataContainerDef(Y_TestRecord::CreateDef().get()));
        m_ws.SetDataBase(&m_db);
        Y_CurrentUser::Set({"planer", "PL", Y_ID(77)});
        Y_RuntimeClock::SetFixedNow(Y_DateTime(Y_Date(2024, 3, 5), 10, 30, 0));
    }
    void TearDown() override
    {
        Y_RuntimeClock::ResetToSystemClock();
        Y_CurrentUser::Set({});
        YGetActiveErrorHandler()->SetSink(m_previousSink);
    }

    // A new record that the workspace will own once it is inserted.
    Y_TestRecord* NewRecord(const char* name)
    {
        auto* r = new Y_TestRecord(Y_YidFactory::GetNewYid(), &m_ws);
        r->name = name;
        return r;
    }
    // Two stored records; the second deleted behind the workspace's back, so that an update of it
    // finds no row.
    void StoreKeptAndVanished(Y_TestRecord*& kept, Y_TestRecord*& vanished)
    {
        kept = NewRecord("kept");
        vanished = NewRecord("vanished");
        ASSERT_TRUE(m_ws.InsertObject(kept));
        ASSERT_TRUE(m_ws.InsertObject(vanished));
        ASSERT_TRUE(m_db.Execute("DELETE FROM YDITEST WHERE T_NAME = 'vanished'"));
    }
    long long Count(const char* where = "1=1")
    {
        auto rows = m_ws.DynamicSQLFind(Y_LStringW("SELECT COUNT(*) AS N FROM YDITEST WHERE ") + where, 1);
        X_Int64 n;
        return rows && rows->GetElement(0) && rows->GetElement(0)->GetInt64("N", n) ? n.Get() : -1;
    }
    // Reads the stored record in a workspace of its own, so nothing comes from this one's memory.
    std::unique_ptr<Y_WorkSpace> FreshWorkSpace() { return std::make_unique<Y_WorkSpace>(&m_db); }

    TempDir m_dir;
    std::string m_name;
    Y_RecordingErrorHandler m_errors;
    IErrorHandler* m_previousSink = nullptr;
    Y_DataBase m_db;
    Y_WorkSpace m_ws;
};

TEST_F(WorkSpaceTest, EveryColumnKindMakesTheRoundTripAndNullStaysNull)
{
    struct Case {
        const char* what;
        bool filled;
    };
    for (const Case& c : {Case{"all values", true}, Case{"every nullable column null", false}}) {
        SCOPED_TRACE(c.what);
        Y_TestRecord* r = NewRecord("Ä€-1234567");   // ten code points, more bytes
        if (c.filled) {
            r->note = "a note\nwith lines and 'quotes'";
            r->count = -123456;
            r->day = Y_Date(2024, 2, 29);
            r->ref = Y_ID(0x7fffffffffffLL);
            r->data = X_Blob(std::vector<std::uint8_t>{0, 1, 2, 255, 0});
        }
        ASSERT_TRUE(m_ws.InsertObject(r));
        EXPECT_EQ(r->GetModUser().Get(), Y_ID(77));
        EXPECT_EQ(r->GetTimestamp().Get(), Y_DateTime(Y_Date(2024, 3, 5), 10, 30, 0));

        auto fresh = FreshWorkSpace();
        Y_TestRecord proto(r->GetYid().Get(), fresh.get());
        auto* back = dynamic_cast<Y_TestRecord*>(fresh->Find(&proto));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->name, r->name);
        EXPECT_EQ(back->note, r->note);
        EXPECT_EQ(back->count, r->count);
        EXPECT_EQ(back->day, r->day);
        EXPECT_EQ(back->ref, r->ref);
        EXPECT_TRUE(back->data.Equals(r->data));
        EXPECT_EQ(back->note.IsNull(), !c.filled);
        EXPECT_EQ(back->data.IsNull(), !c.filled);
        EXPECT_EQ(back->GetModUser(), r->GetModUser());
        EXPECT_EQ(back->GetTimestamp(), r->GetTimestamp());
    }
    EXPECT_TRUE(m_errors.Errors().empty());
}

TEST_F(WorkSpaceTest, AViolatingWriteFailsReportsAndLeavesTheDatabaseAsItWas)
{
    Y_TestRecord* stored = NewRecord("stored");
    ASSERT_TRUE(m_ws.InsertObject(stored));
    const X_DateTime storedTime = stored->GetTimestamp();

    struct Case {
        const char* what;
        bool insert;
        bool nullName;   // else an eleven-character name
        const char* key;
    };
    for (const Case& c : {Case{"insert, null name", true, true, "YDI_ERR_NOT_NULL"},
                          Case{"insert, name too long", true, false, "YDI_ERR_TOO_LONG"},
                          Case{"update, null name", false, true, "YDI_ERR_NOT_NULL"},
                          Case{"update, name too long", false, false, "YDI_ERR_TOO_LONG"}}) {
        SCOPED_TRACE(c.what);
        m_errors.Clear();
        Y_RuntimeClock::SetFixedNow(Y_DateTime(Y_Date(2024, 3, 6), 8, 0, 0));
        std::unique_ptr<Y_TestRecord> fresh(c.insert ? NewRecord("x") : nullptr);
        Y_TestRecord* r = c.insert ? fresh.get() : stored;
        if (c.nullName) r->name.SetNull();
        else r->name = "ÄÖÜäöüß-890";
        const bool ok = c.insert ? m_ws.InsertObject(r) : m_ws.UpdateObject(r);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(m_errors.HasKey(c.key));
        EXPECT_EQ(Count(), 1);
        EXPECT_EQ(Count("T_NAME = 'stored'"), 1);
        if (!c.insert) {
            EXPECT_EQ(stored->GetTimestamp(), storedTime);   // the failed write did not touch it
        } else {
            EXPECT_EQ(m_ws.GetLoadedObject(Y_TestRecord::Table, fresh->GetYid().Get()), nullptr);
        }
        stored->name = "stored";
    }
}

TEST_F(WorkSpaceTest, ADataStoreWhoseThirdWriteFailsLeavesNoneOfItsWrites)
{
    Y_TestRecord* keep = NewRecord("keep");
    Y_TestRecord* gone = NewRecord("gone");
    ASSERT_TRUE(m_ws.InsertObject(keep));
    ASSERT_TRUE(m_ws.InsertObject(gone));

    keep->name = "changed";
    std::unique_ptr<Y_TestRecord> added(NewRecord("added"));
    std::unique_ptr<Y_TestRecord> bad(NewRecord("bad"));
    bad->name.SetNull();
    Y_DataStore store;
    store.Update(keep);
    store.Delete(gone);
    store.Insert(added.get());
    store.Insert(bad.get());
    EXPECT_FALSE(m_ws.Store(store));

    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("T_NAME = 'keep'"), 1);
    EXPECT_EQ(Count("T_NAME = 'gone'"), 1);
    EXPECT_EQ(Count("T_NAME = 'added'"), 0);
    // Nothing of the store went into the workspace either: the caller still owns what it inserted.
    EXPECT_EQ(m_ws.GetLoadedObject(Y_TestRecord::Table, added->GetYid().Get()), nullptr);
    EXPECT_EQ(m_ws.GetLoadedObject(Y_TestRecord::Table, gone->GetYid().Get()), gone);

    // The same store without the bad record is written as a whole.
    keep->name = "changed";
    Y_DataStore good;
    good.Update(keep);
    good.Delete(gone);
    good.Insert(added.get());
    ASSERT_TRUE(m_ws.Store(good));
    added.release();   // the workspace holds it now
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("T_NAME IN ('changed', 'added')"), 2);
}

TEST_F(WorkSpaceTest, AnUpdateWritesTheColumnsWhoseValuesChangedAndTheModificationTime)
{
    // A server takes the whole row (a read before each update would cost it a round trip).
    DORV_SKIP_ON_SERVER("updates of the changed columns alone");
    Y_TestRecord* r = NewRecord("abc");
    r->note = "note";
    r->count = 5;
    r->day = Y_Date(2024, 1, 2);
    r->ref = Y_ID(9);
    r->data = X_Blob(std::vector<std::uint8_t>{1, 2, 3});
    ASSERT_TRUE(m_ws.InsertObject(r));
    // Every column an UPDATE sets leaves its name behind, changed or not.
    ASSERT_TRUE(m_db.Execute("CREATE TABLE written (col TEXT)"));
    for (const char* col : {"T_MODUSER", "T_MODDATE", "T_NAME", "T_NOTE", "T_COUNT", "T_DAY", "T_REF", "T_DATA"})
        ASSERT_TRUE(ExecuteTestSql(m_db, std::string("CREATE TRIGGER w_") + col + " AFTER UPDATE OF " + col +
                                             " ON YDITEST BEGIN INSERT INTO written VALUES ('" + col + "'); END"));
    struct Case {
        const char* what;
        std::function<void(Y_TestRecord&)> change;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"nothing changed", [](Y_TestRecord&) {}, {"T_MODDATE"}},
        {"only the letter case", [](Y_TestRecord& t) { t.name = "ABC"; }, {"T_MODDATE", "T_NAME"}},
        {"a text cleared", [](Y_TestRecord& t) { t.note.SetNull(); }, {"T_MODDATE", "T_NOTE"}},
        {"a null filled", [](Y_TestRecord& t) { t.note = ""; }, {"T_MODDATE", "T_NOTE"}},
        {"a number, a day and one byte of a blob",
         [](Y_TestRecord& t) {
             t.count = 6;
             t.day = Y_Date(2024, 1, 3);
             t.data = X_Blob(std::vector<std::uint8_t>{1, 2, 4});
         },
         {"T_COUNT", "T_DATA", "T_DAY", "T_MODDATE"}},
        {"another user", [](Y_TestRecord&) { Y_CurrentUser::Set({"meister", "ME", Y_ID(78)}); }, {"T_MODDATE", "T_MODUSER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_db.Execute("DELETE FROM written"));
        c.change(*r);
        ASSERT_TRUE(m_ws.UpdateObject(r));
        auto rows = m_ws.DynamicSQLFind(Y_LStringW("SELECT col FROM written ORDER BY col"), 8);
        ASSERT_TRUE(rows);
        std::vector<std::string> written;
        for (int i = 0; i < rows->GetAnzahl(); ++i) written.push_back(rows->GetElement(i)->GetAt("col")->ToString().str());
        EXPECT_EQ(written, c.written);
        // What is stored is the record as it stands.
        auto fresh = FreshWorkSpace();
        Y_TestRecord proto(r->GetYid().Get(), fresh.get());
        auto* back = dynamic_cast<Y_TestRecord*>(fresh->Find(&proto));
        ASSERT_NE(back, nullptr);
        Y_DataContainer mine, stored;
        r->ToDataContainer(&mine);
        back->ToDataContainer(&stored);
        ASSERT_EQ(mine.GetCount(), stored.GetCount());
        for (int i = 0; i < mine.GetCount(); ++i) EXPECT_TRUE(mine.GetAt(i)->Equals(*stored.GetAt(i))) << "column " << i;
    }

    // A row that another deleted is not found, as before.
    ASSERT_TRUE(m_db.Execute("DELETE FROM YDITEST"));
    r->name = "gone";
    EXPECT_FALSE(m_ws.UpdateObject(r));
    EXPECT_TRUE(m_errors.HasKey("YDI_ERR_NOT_FOUND"));
}

TEST_F(WorkSpaceTest, AFailedCommitLeavesNoOpenTransaction)
{
    // A deferred foreign key is checked at commit: the one way to make a commit itself fail.
    ASSERT_TRUE(m_db.Execute("CREATE TABLE PARENT (ID INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(m_db.Execute("CREATE TABLE CHILD (ID INTEGER PRIMARY KEY, P INTEGER REFERENCES PARENT(ID) DEFERRABLE INITIALLY DEFERRED)"));

    ASSERT_TRUE(m_ws.BeginTransaction(Y_LockList()));
    std::unique_ptr<Y_TestRecord> r(NewRecord("in tx"));
    ASSERT_TRUE(m_ws.InsertObject(r.get()));
    ASSERT_TRUE(m_db.Execute("INSERT INTO CHILD (ID, P) VALUES (1, 42)"));
    EXPECT_FALSE(m_ws.CommitTransaction());
    EXPECT_TRUE(m_errors.HasKey("YDI_ERR_COMMIT"));

    EXPECT_FALSE(m_ws.IsInTransaction());
    EXPECT_FALSE(m_db.IsInTransaction());
    EXPECT_EQ(Count(), 0);
    // The record was handed back (the caller deletes it), and the connection takes a new transaction.
    EXPECT_EQ(m_ws.GetLoadedObject(Y_TestRecord::Table, r->GetYid().Get()), nullptr);
    ASSERT_TRUE(m_ws.BeginTransaction(Y_LockList()));
    ASSERT_TRUE(m_ws.InsertObject(r.release()));
    EXPECT_TRUE(m_ws.CommitTransaction());
    EXPECT_EQ(Count(), 1);
}

// A unit of work is given up at its first failure. On a server its stores go with the next
// statement, so a failure can show at the store, at the next read or at the commit; wherever it
// shows, nothing of the unit is stored and the workspace holds none of its inserts.
TEST_F(WorkSpaceTest, AUnitOfWorkIsStoredWholeOrNotAtAll)
{
    Y_TestRecord* kept = nullptr;
    Y_TestRecord* vanished = nullptr;
    ASSERT_NO_FATAL_FAILURE(StoreKeptAndVanished(kept, vanished));

    struct Case {
        const char* what;
        std::function<bool()> store;
        const char* key;
    };
    std::unique_ptr<Y_TestRecord> twin;
    const Case cases[] = {
        {"an update that finds no row", [&] { vanished->name = "again"; return m_ws.UpdateObject(vanished); }, "YDI_ERR_NOT_FOUND"},
        {"an insert the table refuses", [&] {
             twin.reset(NewRecord("twin"));
             twin->SetYid(kept->GetYid());   // the primary key is taken
             return m_ws.InsertObject(twin.get());
         }, "YDI_ERR_INSERT"},
        {"a delete that finds no row", [&] { return m_ws.DeleteObject(vanished); }, "YDI_ERR_NOT_FOUND"},
        {"one of a store's updates finding no row", [&] {
             Y_DataStore updates;
             vanished->name = "again";
             updates.Update(kept);
             updates.Update(vanished);
             return m_ws.Store(updates);
         }, "YDI_ERR_NOT_FOUND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_errors.Clear();
        ASSERT_TRUE(m_ws.BeginUnitOfWork(Y_LockList()));
        std::unique_ptr<Y_TestRecord> first(NewRecord("first"));
        kept->name = "changed";
        bool ok = m_ws.InsertObject(first.get()) && m_ws.UpdateObject(kept) && c.store();
        // A read inside the unit sees its own stores (or fails with the one that failed).
        ok = ok && Count("T_NAME IN ('first', 'changed')") == 2;
        if (ok) {
            EXPECT_FALSE(m_ws.CommitTransaction());
        } else {
            m_ws.RollbackTransaction();
        }
        EXPECT_TRUE(m_errors.HasKey(c.key));
        EXPECT_FALSE(m_ws.IsInTransaction());
        EXPECT_FALSE(m_db.IsInTransaction());
        EXPECT_EQ(m_ws.GetLoadedObject(Y_TestRecord::Table, first->GetYid().Get()), nullptr);
        EXPECT_EQ(Count(), 1);
        EXPECT_EQ(Count("T_NAME = 'kept'"), 1);
        kept->name = "kept";
    }

    // A store refused before anything of it was sent is taken back alone: the unit goes on.
    m_errors.Clear();
    ASSERT_TRUE(m_ws.BeginUnitOfWork(Y_LockList()));
    std::unique_ptr<Y_TestRecord> added(NewRecord("added"));
    std::unique_ptr<Y_TestRecord> tooLong(NewRecord("much too long"));
    EXPECT_TRUE(m_ws.InsertObject(added.get()));
    EXPECT_FALSE(m_ws.InsertObject(tooLong.get()));
    EXPECT_TRUE(m_errors.HasKey("YDI_ERR_TOO_LONG"));
    added.release();   // the workspace holds it now
    EXPECT_TRUE(m_ws.CommitTransaction());
    EXPECT_EQ(Count("T_NAME = 'added'"), 1);
    EXPECT_EQ(Count(), 2);

    // A unit given up sends nothing of its stores; on a server they cost no round trip of their own.
    const std::uint64_t trips = Y_DataBase::GetServerRoundTripCount();
    ASSERT_TRUE(m_ws.BeginUnitOfWork(Y_LockList()));
    const std::uint64_t begun = Y_DataBase::GetServerRoundTripCount();
    std::unique_ptr<Y_TestRecord> undone(NewRecord("undone"));
    kept->name = "undone too";
    EXPECT_TRUE(m_ws.InsertObject(undone.get()) && m_ws.UpdateObject(kept));
    EXPECT_EQ(Y_DataBase::GetServerRoundTripCount(), begun);
    EXPECT_TRUE(m_ws.RollbackTransaction());
    if (TestOnServer()) {
        EXPECT_LE(Y_DataBase::GetServerRoundTripCount() - trips, 3u);   // the begin, the roll-back
    }
    EXPECT_EQ(Count("T_NAME LIKE 'undone%'"), 0);
    EXPECT_EQ(m_ws.GetLoadedObject(Y_TestRecord::Table, undone->GetYid().Get()), nullptr);

    // A store's updates of one table are all stored, one record twice among them.
    Y_TestRecord* other = NewRecord("other");
    ASSERT_TRUE(m_ws.InsertObject(other));
    ASSERT_TRUE(m_ws.BeginUnitOfWork(Y_LockList()));
    Y_DataStore updates;
    kept->name = "one";
    other->name = "two";
    updates.Update(kept);
    updates.Update(other);
    kept->count = 3;
    updates.Update(kept);
    EXPECT_TRUE(m_ws.Store(updates));
    EXPECT_TRUE(m_ws.CommitTransaction());
    EXPECT_EQ(Count("T_NAME = 'one' AND T_COUNT = 3"), 1);
    EXPECT_EQ(Count("T_NAME = 'two'"), 1);

    // An insert and a run of updates of the same table in one unit, the runs of every length.
    std::vector<Y_TestRecord*> many;
    for (int i = 0; i < 16; ++i) {
        many.push_back(NewRecord("many"));
        ASSERT_TRUE(m_ws.InsertObject(many.back()));
    }
    for (std::size_t n = 1; n <= many.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(m_ws.BeginUnitOfWork(Y_LockList()));
        EXPECT_TRUE(m_ws.InsertObject(NewRecord("inserted")));
        Y_DataStore run;
        for (std::size_t k = 0; k < n; ++k) {
            many[k]->count = static_cast<int>(n);
            run.Update(many[k]);
        }
        EXPECT_TRUE(m_ws.Store(run));
        EXPECT_TRUE(m_ws.CommitTransaction());
        EXPECT_EQ(Count(("T_NAME = 'many' AND T_COUNT = " + std::to_string(n)).c_str()), static_cast<long long>(n));
    }
    EXPECT_EQ(Count("T_NAME = 'inserted'"), static_cast<long long>(many.size()));
}

// On a server a unit's changes go ahead of the next command: one that fails there is told with it,
// and a roll-back right after it, of the unit or of a nested level, still undoes the unit.
TEST_F(WorkSpaceTest, ARollBackRightAfterAChangeThatFailsOnTheServerUndoesTheUnit)
{
    Y_TestRecord* kept = nullptr;
    Y_TestRecord* vanished = nullptr;
    ASSERT_NO_FATAL_FAILURE(StoreKeptAndVanished(kept, vanished));
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "a nested level" : "the unit");
        m_errors.Clear();
        ASSERT_TRUE(m_ws.BeginUnitOfWork(Y_LockList()));
        kept->name = "changed";
        ASSERT_TRUE(m_ws.UpdateObject(kept));
        if (nested) {
            ASSERT_TRUE(m_db.BeginTransaction());
        }
        vanished->name = "again";
        m_ws.UpdateObject(vanished);   // fails on the server, or here
        if (nested) {
            EXPECT_TRUE(m_db.RollbackTransaction());
            EXPECT_TRUE(m_db.IsInTransaction());
        }
        EXPECT_TRUE(m_ws.RollbackTransaction());
        EXPECT_FALSE(m_ws.IsInTransaction());
        EXPECT_FALSE(m_db.IsInTransaction());
        EXPECT_EQ(Count("T_NAME = 'kept'"), 1);
        kept->name = "kept";
    }
    // The connection goes on as before.
    ASSERT_TRUE(m_ws.BeginUnitOfWork(Y_LockList()));
    kept->name = "stored";
    EXPECT_TRUE(m_ws.UpdateObject(kept));
    EXPECT_TRUE(m_ws.CommitTransaction());
    EXPECT_EQ(Count("T_NAME = 'stored'"), 1);
}

TEST_F(WorkSpaceTest, RollBackUndoesTheTransactionButIdsDrawnInItAreNotHandedOutAgain)
{
    Y_DataBase small;
    Y_DataBaseSettings settings;
    settings.idBlockSize = 5;
    ASSERT_TRUE(small.Open(m_dir.Database("ids.db"), settings));
    ASSERT_TRUE(small.RegisterDataContainerDef(Y_TestRecord::CreateDef().get()));
    Y_WorkSpace ws(&small);
    ASSERT_TRUE(ws.BeginTransaction(Y_LockList()));
    std::vector<Y_ID> drawn;
    for (int i = 0; i < 12; ++i) drawn.push_back(Y_YidFactory::GetNewYid());   // several blocks, inside the transaction
    std::unique_ptr<Y_TestRecord> r(new Y_TestRecord(drawn.back(), &ws));
    r->name = "undone";
    ASSERT_TRUE(ws.InsertObject(r.get()));
    EXPECT_TRUE(ws.RollbackTransaction());
    EXPECT_EQ(ws.GetLoadedObject(Y_TestRecord::Table, drawn.back()), nullptr);

    // Another connection draws next: it must start behind everything handed out above.
    Y_DataBase other;
    ASSERT_TRUE(other.Open(m_dir.Database("ids.db"), settings));
    std::int64_t first = 0;
    ASSERT_TRUE(other.DrawIdBlock(5, first));
    EXPECT_GT(first, drawn.back().GetValue());
    auto rows = ws.DynamicSQLFind("SELECT COUNT(*) AS N FROM YDITEST", 1);
    X_Int64 n;
    ASSERT_TRUE(rows && rows->GetElement(0)->GetInt64("N", n));
    EXPECT_EQ(n.Get(), 0);
}

TEST_F(WorkSpaceTest, TwoThreadsOnOneDatabaseKeepTheirTransactionsApart)
{
    // Each thread commits every other transaction and rolls back the rest; a write of one thread that
    // slipped into the other's transaction would be lost with its roll-back.
    auto work = [this](const char* prefix) {
        Y_WorkSpace ws(&m_db);
        std::vector<std::unique_ptr<Y_TestRecord>> handedBack;
        for (int t = 0; t < 60; ++t) {
            ASSERT_TRUE(ws.BeginTransaction(Y_LockList()));
            std::vector<Y_TestRecord*> inserted;
            for (int i = 0; i < 10; ++i) {
                auto* r = new Y_TestRecord(Y_YidFactory::GetNewYid(), &ws);
                r->name = Y_LStringW(prefix) + Y_LStringW::FromInt(t * 10 + i);
                ASSERT_TRUE(ws.InsertObject(r));
                inserted.push_back(r);
                std::this_thread::yield();   // give the other thread its chance inside this transaction
            }
            if (t % 2) {
                ASSERT_TRUE(ws.RollbackTransaction());
                for (Y_TestRecord* r : inserted) handedBack.emplace_back(r);
            } else {
                ASSERT_TRUE(ws.CommitTransaction());
            }
        }
    };
    std::thread a(work, "a");
    std::thread b(work, "b");
    a.join();
    b.join();
    EXPECT_EQ(Count("T_NAME LIKE 'a%'"), 300);
    EXPECT_EQ(Count("T_NAME LIKE 'b%'"), 300);
    EXPECT_FALSE(m_db.IsInTransaction());
    EXPECT_TRUE(m_errors.Errors().empty());
}

// Many records at once by a condition with bound values: a loaded one refreshed, a new one loaded.
TEST_F(WorkSpaceTest, ABulkReadByBoundValuesRefreshesWhatIsLoaded)
{
    auto* kept = NewRecord("kept");
    ASSERT_TRUE(m_ws.InsertObject(kept));
    auto other = FreshWorkSpace();
    auto* added = NewRecord("added");
    ASSERT_TRUE(other->InsertObject(added));
    auto* keptThere = dynamic_cast<Y_TestRecord*>(other->Find(kept));
    ASSERT_NE(keptThere, nullptr);
    keptThere->count = 7;
    ASSERT_TRUE(other->UpdateObject(keptThere));

    Y_SqlQuery ids;
    ids.SetText("T_ID IN (" + ids.Bind(added->GetYid().Get().GetValue()) + ", " + ids.Bind(kept->GetYid().Get().GetValue()) +
                ", " + ids.Bind(std::int64_t{-1}) + ")");
    Y_TestRecord prototype(&m_ws);
    auto both = m_ws.MultiFindAndReload(&prototype, ids, 3);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetAnzahl(), 2);
    EXPECT_EQ(kept->count.Get(), 7);
    Y_TestRecord addedById(added->GetYid().Get(), &m_ws);
    auto* loaded = dynamic_cast<Y_TestRecord*>(m_ws.Find(&addedById));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name.Get().str(), "added");
    EXPECT_EQ(m_ws.MultiFindAndReload(&prototype, Y_SqlQuery(), 1), nullptr);
}

// Inside a transaction a search read ahead finds what the search itself finds, also when something
// was written after it was asked for; on a server it goes with the next statement and the search
// then costs no round trip of its own. What a unit of work reads first goes with the check of its
// locks.
TEST_F(WorkSpaceTest, ASearchReadAheadFindsWhatTheSearchItselfFinds)
{
    auto* alpha = NewRecord("alpha");
    ASSERT_TRUE(m_ws.InsertObject(alpha));
    Y_TestRecord byName(&m_ws);
    byName.name = "alpha";
    Y_SqlQuery ids;
    ids.SetText("T_ID IN (" + ids.Bind(alpha->GetYid().Get().GetValue()) + ")");
    Y_TestRecord any(&m_ws);
    const auto count = [&](std::unique_ptr<IStorableSequenz> found) { return found ? found->GetAnzahl() : -1; };
    Y_SqlQuery named;
    named.SetText("SELECT COUNT(*) AS N FROM YDITEST WHERE T_NAME = " + named.Bind(Y_LStringW("alpha")));
    const auto countNamed = [&] {
        const std::unique_ptr<Y_DynamicDataObjectSequence> rows = m_ws.DynamicSQLFind(named, 1);
        X_Int64 n;
        if (!rows || rows->GetAnzahl() != 1 || !rows->GetElement(0)->GetInt64("N", n)) return -1LL;
        return static_cast<long long>(n.Get());
    };

    EXPECT_EQ(Count("T_NAME = 'alpha'"), 1);   // prepared and described once
    EXPECT_EQ(countNamed(), 1);
    ASSERT_TRUE(m_ws.BeginTransaction(Y_LockList()));
    m_ws.ReadAhead(&byName, nullptr);
    m_ws.ReadAhead(&any, &ids);
    m_ws.ReadAhead(named);
    const std::uint64_t before = Y_DataBase::GetServerRoundTripCount();
    EXPECT_EQ(Count("T_NAME = 'alpha'"), 1);   // takes the reads ahead along
    const std::uint64_t carried = Y_DataBase::GetServerRoundTripCount();
    EXPECT_EQ(count(m_ws.MultiFind(&byName, 10, false)), 1);
    EXPECT_EQ(count(m_ws.MultiFindAndReload(&any, ids, 1)), 1);
    EXPECT_EQ(countNamed(), 1);
    if (TestOnServer()) {
        EXPECT_EQ(carried - before, 1u);
        EXPECT_EQ(Y_DataBase::GetServerRoundTripCount(), carried);
    }

    // Written in between: the search reads again and finds the change.
    m_ws.ReadAhead(&byName, nullptr);
    EXPECT_EQ(Count(), 1);
    alpha->name = "changed";
    ASSERT_TRUE(m_ws.UpdateObject(alpha));
    EXPECT_EQ(count(m_ws.MultiFind(&byName, 10, false)), 0);
    // A change made while the read ahead still waits goes after it, and is what the search finds.
    m_ws.ReadAhead(&byName, nullptr);
    alpha->name = "alpha";
    m_errors.Clear();
    ASSERT_TRUE(m_ws.UpdateObject(alpha));
    EXPECT_TRUE(m_errors.Errors().empty());
    EXPECT_EQ(count(m_ws.MultiFind(&byName, 10, false)), 1);
    alpha->name = "changed";
    ASSERT_TRUE(m_ws.UpdateObject(alpha));
    // Another value is another search.
    m_ws.ReadAhead(&byName, nullptr);
    byName.name = "changed";
    EXPECT_EQ(count(m_ws.MultiFind(&byName, 10, false)), 1);
    ASSERT_TRUE(m_ws.CommitTransaction());

    // A read ahead dies with its transaction.
    ASSERT_TRUE(m_ws.BeginTransaction(Y_LockList()));
    m_ws.ReadAhead(&byName, nullptr);
    EXPECT_EQ(Count(), 1);
    ASSERT_TRUE(m_ws.CommitTransaction());
    ASSERT_TRUE(ExecuteTestSql(m_db, "UPDATE YDITEST SET T_NAME = 'elsewhere'"));
    EXPECT_EQ(count(m_ws.MultiFind(&byName, 10, false)), 0);

    // A unit of work: read first, then its locks are checked, in one round trip.
    Y_LockList locks;
    locks.AddTail(YGetLockFactory()->CreateLock(Y_LStringW("unit"), true));
    byName.name = "elsewhere";
    ASSERT_TRUE(m_ws.BeginUnitOfWork(locks));   // the check is prepared
    ASSERT_TRUE(m_ws.CommitTransaction());
    bool readFirst = false;
    const std::uint64_t start = Y_DataBase::GetServerRoundTripCount();
    ASSERT_TRUE(m_ws.BeginUnitOfWork(locks, [&] {
        readFirst = true;
        m_ws.ReadAhead(&byName, nullptr);
    }));
    const std::uint64_t begun = Y_DataBase::GetServerRoundTripCount();
    EXPECT_TRUE(readFirst);
    EXPECT_EQ(count(m_ws.MultiFind(&byName, 10, false)), 1);
    if (TestOnServer()) {
        EXPECT_EQ(begun - start, 1u);
        EXPECT_EQ(Y_DataBase::GetServerRoundTripCount(), begun);
    }
    ASSERT_TRUE(m_ws.CommitTransaction());
}

// Outside a transaction a read ahead is as fresh as a read made with the command it went with: the
// search right after takes it, after any other command it reads again (another workstation may have
// stored since).
TEST_F(WorkSpaceTest, OutsideATransactionAReadAheadLastsUntilTheNextCommand)
{
    ASSERT_TRUE(m_ws.InsertObject(NewRecord("alpha")));
    Y_TestRecord byName(&m_ws);
    byName.name = "alpha";
    const auto count = [&] {
        const std::unique_ptr<IStorableSequenz> found = m_ws.MultiFind(&byName, 10, false);
        return found ? found->GetAnzahl() : -1;
    };
    Y_DataBase other;
    ASSERT_TRUE(other.Open(m_name));
    EXPECT_EQ(count(), 1);   // prepared
    EXPECT_EQ(Count(), 1);

    m_ws.ReadAhead(&byName, nullptr);
    EXPECT_EQ(Count(), 1);   // takes the read ahead along
    const std::uint64_t carried = Y_DataBase::GetServerRoundTripCount();
    EXPECT_EQ(count(), 1);
    if (TestOnServer()) {
        EXPECT_EQ(Y_DataBase::GetServerRoundTripCount(), carried);
    }

    m_ws.ReadAhead(&byName, nullptr);
    EXPECT_EQ(Count(), 1);
    ASSERT_TRUE(ExecuteTestSql(other, "UPDATE YDITEST SET T_NAME = 'elsewhere'"));
    EXPECT_EQ(Count("T_NAME = 'elsewhere'"), 1);   // another command
    EXPECT_EQ(count(), 0);
}

TEST_F(WorkSpaceTest, LookupsKeepOneObjectPerIdAndOnlyTheSecondReadsAgain)
{
    Y_TestRecord* r = NewRecord("one");
    r->count = 1;
    ASSERT_TRUE(m_ws.InsertObject(r));
    const Y_ID id = r->GetYid().Get();

    Y_TestRecord byId(id, &m_ws);
    EXPECT_EQ(m_ws.Find(&byId), r);
    Y_TestRecord byName(&m_ws);
    byName.name = "one";
    EXPECT_EQ(m_ws.Find(&byName), r);

    // Another process changes the row.
    auto other = FreshWorkSpace();
    auto* copy = dynamic_cast<Y_TestRecord*>(other->Find(&byId));
    ASSERT_NE(copy, nullptr);
    copy->count = 2;
    ASSERT_TRUE(other->UpdateObject(copy));

    EXPECT_EQ(dynamic_cast<Y_TestRecord*>(m_ws.Find(&byId))->count.Get(), 1);
    EXPECT_EQ(m_ws.FindAndReload(&byId), r);
    EXPECT_EQ(r->count.Get(), 2);

    bool changed = true;
    EXPECT_TRUE(m_ws.ReloadObject(r, changed));
    EXPECT_FALSE(changed);
    copy->count = 3;
    ASSERT_TRUE(other->UpdateObject(copy));
    EXPECT_TRUE(m_ws.ReloadObject(r, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(r->count.Get(), 3);

    ASSERT_TRUE(other->DeleteObject(copy));
    EXPECT_FALSE(m_ws.ReloadObject(r, changed));
    EXPECT_EQ(m_ws.FindAndReload(&byId), nullptr);

    Y_TestRecord nothing(&m_ws);   // a prototype without keys names no record
    EXPECT_EQ(m_ws.Find(&nothing), nullptr);


    // A result that holds a record twice gives one object, in a workspace that had none loaded too.
    Y_TestRecord* two = NewRecord("two");
    ASSERT_TRUE(m_ws.InsertObject(two));
    auto reader = FreshWorkSpace();
    Y_TestRecord any(reader.get());
    auto twice = reader->MultiFindWhere(&any, "SELECT * FROM YDITEST UNION ALL SELECT * FROM YDITEST", 0, false);
    ASSERT_NE(twice, nullptr);
    ASSERT_EQ(twice->GetAnzahl(), 2);
    EXPECT_EQ(twice->GetElement(0), twice->GetElement(1));
    EXPECT_EQ(reader->GetLoadedObject(Y_TestRecord::Table, two->GetYid().Get()), twice->GetElement(0));
    EXPECT_EQ(reader->GetLoadedCount(), 1);
}

TEST_F(WorkSpaceTest, QueryByPrototypeMatchesItsValuesAndSortsByTheMarkedColumn)
{
    for (int i = 0; i < 5; ++i) {
        Y_TestRecord* r = NewRecord(i % 2 ? "odd" : "even");
        r->count = 10 - i;
        ASSERT_TRUE(m_ws.InsertObject(r));
    }
    Y_TestRecord proto(&m_ws);
    proto.name = "even";
    proto.sort.SetSortColNbr(2, true);
    auto list = m_ws.MultiFind(&proto, 400, false);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetAnzahl(), 3);
    EXPECT_TRUE(list->IsLoadComplete());
    std::vector<int> counts;
    for (int i = 0; i < list->GetAnzahl(); ++i) counts.push_back(dynamic_cast<Y_TestRecord*>(list->GetElement(i))->count.Get());
    EXPECT_EQ(counts, (std::vector<int>{6, 8, 10}));

    proto.sort.SetSortColNbr(2, false);
    proto.name.SetNull();
    list = m_ws.MultiFind(&proto, 400, false);
    ASSERT_EQ(list->GetAnzahl(), 5);
    EXPECT_EQ(dynamic_cast<Y_TestRecord*>(list->GetElement(0))->count.Get(), 10);
    // The elements are the workspace's records: a list dies, they stay.
    IStorable* first = list->GetElement(0);
    list.reset();
    EXPECT_EQ(m_ws.GetLoadedObject(Y_TestRecord::Table, first->GetYid().Get()), first);
    EXPECT_EQ(m_ws.GetLoadedCount(), 5);
    m_ws.DiscardLoadedObjects();
    EXPECT_EQ(m_ws.GetLoadedCount(), 0);
}

TEST_F(WorkSpaceTest, RegistrationCreatesTablesAndIndexesAndRecordsTheVersion)
{
    int version = 0;
    ASSERT_TRUE(m_db.GetTableVersion(Y_TestRecord::Table, version));
    EXPECT_EQ(version, 3);
    {
        Y_DbStatement idx = m_db.Prepare(
            TestOnServer() ? "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname = 'yditest_name'"
                           : "SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'YDITEST_NAME'",
            false);
        EXPECT_EQ(idx.Step(), Y_DbStatement::Row);
    }

    // A later definition does not move the recorded version: that is the upgrade's step.
    auto newer = Y_TestRecord::CreateDef();
    newer->SetVersionNumber(4);
    ASSERT_TRUE(m_db.RegisterDataContainerDef(newer.get()));
    ASSERT_TRUE(m_db.GetTableVersion(Y_TestRecord::Table, version));
    EXPECT_EQ(version, 3);
    ASSERT_TRUE(m_db.SetTableVersion(Y_TestRecord::Table, 4));
    ASSERT_TRUE(m_db.GetTableVersion(Y_TestRecord::Table, version));
    EXPECT_EQ(version, 4);
    EXPECT_FALSE(m_db.GetTableVersion("NOSUCHTABLE", version));

    std::vector<Y_TableInfo> infos;
    ASSERT_TRUE(m_db.GetTableInfos(infos));
    bool seen = false;
    for (const auto& t : infos)
        if (t.name == Y_TestRecord::Table) seen = t.hasVersion && t.version == 4 && t.rows == 0;
    EXPECT_TRUE(seen);

    // Definitions refuse what could not go into SQL as a name.
    Y_DataContainerDef def("T");
    EXPECT_NE(def.AddYidColumnPrimaryKey("ID"), nullptr);
    EXPECT_EQ(def.AddYidColumnPrimaryKey("ID2"), nullptr);
    EXPECT_EQ(def.AddIntColumn("id"), nullptr);
    EXPECT_EQ(def.AddIntColumn("X; DROP TABLE T"), nullptr);
    EXPECT_FALSE(def.AddIndex(new Y_IndexDef("T_X", "NOCOLUMN", false, true)));
}

}  // namespace

// A search by a column that names a few rows and one that most rows share goes by the former's
// index once the database has seen the table grow, whichever index was declared last.
TEST(DataBaseStatistics, SearchesGoByTheSelectiveIndexOnceTheTableHasGrown)
{
    DORV_SKIP_ON_SERVER("SQLite's query planner and its statistics");
    TempDir dir;
    Y_DataBase db;
    ASSERT_TRUE(db.Open(dir.Database("plan.db")));
    ASSERT_TRUE(db.Execute("CREATE TABLE DOCS (ID INTEGER PRIMARY KEY, NR TEXT NOT NULL, KIND INTEGER NOT NULL)"));
    ASSERT_TRUE(db.Execute("CREATE INDEX DOCS_NR ON DOCS (NR)"));
    ASSERT_TRUE(db.Execute("CREATE INDEX DOCS_KIND ON DOCS (KIND)"));
    const std::string search = "SELECT ID FROM DOCS WHERE NR = ? AND KIND = ?";
    auto plan = [&] {
        Y_DbStatement st = db.Prepare("EXPLAIN QUERY PLAN " + search, false);
        std::string text;
        while (st.IsValid() && st.Step() == Y_DbStatement::Row) text += st.ColumnText(3);
        return text;
    };
    // Documents of five rows each, one writing transaction apiece, each followed by its search.
    for (int doc = 0; doc < 150; ++doc) {
        const std::string nr = "A-" + std::to_string(doc);
        ASSERT_TRUE(db.BeginTransaction());
        for (int row = 0; row < 5; ++row) {
            Y_DbStatement insert = db.Prepare("INSERT INTO DOCS (NR, KIND) VALUES (?, 20)");
            insert.BindText(0, nr);
            ASSERT_EQ(insert.Step(), Y_DbStatement::Done);
        }
        ASSERT_TRUE(db.CommitTransaction());
        Y_DbStatement st = db.Prepare(search);
        st.BindText(0, nr);
        st.BindInt64(1, 20);
        int found = 0;
        while (st.Step() == Y_DbStatement::Row) ++found;
        ASSERT_EQ(found, 5);
    }
    EXPECT_NE(plan().find("DOCS_NR"), std::string::npos) << plan();
}

// Statistics sampled while no row referred to anything count every row as holding one value (NULL),
// and each index's sample may tell another size of the table: a search by a reference still goes by
// its index, it never reads the whole table.
TEST(DataBaseStatistics, ASearchByAReferenceGoesByItsIndexWhenTheStatisticsSayEveryRowSharesIt)
{
    DORV_SKIP_ON_SERVER("SQLite's statistics table and raw statement handles");
    TempDir dir;
    Y_DataBase db;
    ASSERT_TRUE(db.Open(dir.Database("refs.db")));
    auto def = Y_TestRecord::CreateDef();
    def->AddIndex(new Y_IndexDef("YDITEST_REF", "T_REF", false, true));
    ASSERT_TRUE(db.RegisterDataContainerDef(def.get()));
    Y_WorkSpace ws(&db);
    const Y_ID order = Y_YidFactory::GetNewYid();
    ASSERT_TRUE(ws.BeginTransaction(Y_LockList()));
    for (int i = 0; i < 405; ++i) {
        auto* r = new Y_TestRecord(Y_YidFactory::GetNewYid(), &ws);
        r->name = "pos";
        if (i >= 400) r->ref = order;
        ASSERT_TRUE(ws.InsertObject(r));
    }
    ASSERT_TRUE(ws.CommitTransaction());
    // What a sampled analysis of 400 rows per index left behind.
    ASSERT_TRUE(db.Execute("ANALYZE"));
    ASSERT_TRUE(db.Execute("DELETE FROM sqlite_stat1"));
    ASSERT_TRUE(db.Execute("INSERT INTO sqlite_stat1 VALUES ('YDITEST', 'YDITEST_REF', '495 401'),"
                           " ('YDITEST', 'YDITEST_NAME', '215 215')"));
    ASSERT_TRUE(db.Execute("ANALYZE sqlite_schema"));

    Y_TestRecord proto(&ws);
    proto.ref = order;
    auto list = ws.MultiFind(&proto, 10, false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetAnzahl(), 5);
    // The steps of whole-table scans that the connection's search statement made.
    Y_DbStatement probe = db.Prepare("SELECT 1", false);
    sqlite3* raw = sqlite3_db_handle(probe.Handle());
    int searches = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(raw, nullptr); st; st = sqlite3_next_stmt(raw, st)) {
        const std::string sql = sqlite3_sql(st);
        if (sql.find("SELECT") != 0 || sql.find("T_REF") == std::string::npos || sql.find("WHERE") == std::string::npos)
            continue;
        ++searches;
        EXPECT_EQ(sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0), 0) << sql;
    }
    EXPECT_EQ(searches, 1);
}

namespace {

// The id counter at the end of its range and after losing its row.
TEST_F(WorkSpaceTest, IdsNeverRepeatAtTheEndOfTheRangeOrAfterTheCounterRowIsLost)
{
    constexpr long long kMax = 9223372036854775807LL;
    ASSERT_TRUE(m_db.Execute("UPDATE YDI_IDCOUNTER SET NEXTID = " + std::to_string(kMax - 1500)));
    std::int64_t first = 0;
    ASSERT_TRUE(m_db.DrawIdBlock(1000, first));
    EXPECT_EQ(first, kMax - 1500);
    // The next block does not fit: refused and reported, the counter stays an integer where it was.
    EXPECT_FALSE(m_db.DrawIdBlock(1000, first));
    EXPECT_TRUE(m_errors.HasKey("YDI_ERR_ID_EXHAUSTED"));
    // On SQLite the column could hold another storage class; the server's column is a whole number by its type.
    auto rows = m_ws.DynamicSQLFind(TestOnServer() ? "SELECT NEXTID AS N FROM YDI_IDCOUNTER"
                                                   : "SELECT typeof(NEXTID) AS T, NEXTID AS N FROM YDI_IDCOUNTER",
                                    1);
    ASSERT_TRUE(rows && rows->GetAnzahl() == 1);
    X_Int64 next;
    EXPECT_TRUE(rows->GetElement(0)->GetInt64("N", next));
    EXPECT_EQ(next.Get(), kMax - 500);
    if (!TestOnServer()) {
        X_String type;
        EXPECT_TRUE(rows->GetElement(0)->GetString("T", type));
        EXPECT_EQ(type.Get().str(), "integer");
    }

    // A lost row is not set up again at 1 when the database is opened, but above the stored ids.
    ASSERT_TRUE(m_db.Execute("INSERT INTO YDITEST (T_ID, T_MODUSER, T_MODDATE, T_NAME) VALUES (5000, 1, '2024-03-05T10:30:00', 'x')"));
    ASSERT_TRUE(m_db.Execute("DELETE FROM YDI_IDCOUNTER"));
    m_ws.SetDataBase(nullptr);
    m_db.Close();
    ASSERT_TRUE(m_db.Open(m_dir.Database("test.db")));
    ASSERT_TRUE(m_db.RegisterDataContainerDef(Y_TestRecord::CreateDef().get()));
    m_ws.SetDataBase(&m_db);
    ASSERT_TRUE(m_db.DrawIdBlock(10, first));
    EXPECT_EQ(first, 5001);
}

// Opening a database in use, and registering its tables again, only reads: a writer holding a long
// transaction keeps nobody from opening it.
// Written past the library, an INTEGER column may hold another storage class; reading it as a
// number would make one up (0, or a cut fraction).
TEST_F(WorkSpaceTest, AWholeNumberColumnOfAnotherStorageClassIsReportedAndReadAsEmpty)
{
    DORV_SKIP_ON_SERVER("a typed column of the server holds no other storage class");
    Y_TestRecord* r = NewRecord("n");
    r->count = 5;
    r->ref = Y_ID(9);
    ASSERT_TRUE(m_ws.InsertObject(r));
    const std::string id = r->GetYid().Get().ToString().str();
    struct Case {
        const char* value;
        const char* storage;
    };
    for (const Case& c : {Case{"'abc'", "text"}, Case{"x'0102'", "blob"}, Case{"2.5", "floating-point"}}) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(m_db.Execute(std::string("UPDATE YDITEST SET T_COUNT = ") + c.value + ", T_REF = 9 WHERE T_ID = " + id));
        m_errors.Clear();
        auto fresh = FreshWorkSpace();
        Y_TestRecord proto(r->GetYid().Get(), fresh.get());
        auto* back = dynamic_cast<Y_TestRecord*>(fresh->Find(&proto));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->count.IsNull());
        EXPECT_EQ(back->ref.Get(), Y_ID(9));   // the other columns read as stored
        const auto errors = m_errors.Errors();
        ASSERT_EQ(errors.size(), 1u);
        ASSERT_TRUE(errors[0].ContainsKey("YDI_ERR_STORAGE_CLASS"));
        EXPECT_EQ(errors[0].GetAt(0)->params.at(1), Y_LStringW("T_COUNT"));
        EXPECT_EQ(errors[0].GetAt(0)->params.at(2), Y_LStringW(c.storage));
    }
}

// Opened for reading (a file the user may only read), the database reads and registers what is
// there, and refuses to begin a transaction instead of failing somewhere inside one. The name is a
// path as it stands, never a URI or SQLite's name of a database in memory.
TEST_F(WorkSpaceTest, AReadOnlyDatabaseReadsAndRefusesWritesAndNamesArePlainPaths)
{
    DORV_SKIP_ON_SERVER("database files and their names");
    ASSERT_TRUE(m_ws.InsertObject(NewRecord("kept")));
    Y_DataBaseSettings readOnly;
    readOnly.readOnly = true;
    Y_DataBase reader;
    ASSERT_TRUE(reader.Open(m_dir.Database("test.db"), readOnly));
    EXPECT_TRUE(reader.IsReadOnly());
    EXPECT_TRUE(reader.RegisterDataContainerDef(Y_TestRecord::CreateDef().get()));
    Y_WorkSpace ws(&reader);
    auto rows = ws.DynamicSQLFind("SELECT COUNT(*) AS N FROM YDITEST", 1);
    X_Int64 n;
    ASSERT_TRUE(rows && rows->GetElement(0) && rows->GetElement(0)->GetInt64("N", n));
    EXPECT_EQ(n.Get(), 1);
    m_errors.Clear();
    EXPECT_FALSE(reader.BeginTransaction());
    EXPECT_FALSE(reader.IsInTransaction());
    EXPECT_TRUE(m_errors.HasKey("YDI_ERR_READ_ONLY"));
    reader.Close();
    Y_DataBase missing;
    EXPECT_FALSE(missing.Open(m_dir.File("absent.db"), readOnly));   // reading creates nothing
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("absent.db")));

    // "file:" names and ":memory:" are files in the working folder like any other name.
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
    for (const char* name : {"file:uri.db?mode=memory", ":memory:"}) {
        SCOPED_TRACE(name);
        {
            Y_DataBase db;
            ASSERT_TRUE(db.Open(name));
            ASSERT_TRUE(db.RegisterDataContainerDef(Y_TestRecord::CreateDef().get()));
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(m_dir.Path() / name));
    }
    std::filesystem::current_path(here);
    EXPECT_FALSE(Y_DataBase().Open(""));
    ASSERT_TRUE(m_db.Open(m_dir.Database("test.db")));   // the test's own is the default again
}

// After a full disk SQLite undoes the whole transaction by itself, savepoints and all: the
// roll-back and the commit that follow say so (not that a savepoint is missing) and leave no
// transaction open; the ids drawn in it stay drawn.
TEST_F(WorkSpaceTest, ATransactionTheDatabaseUndidByItselfIsToldAsSuchAndEndsCleanly)
{
    DORV_SKIP_ON_SERVER("fills the database file to its page limit");
    std::int64_t pages = 0;
    {
        Y_DbStatement st = m_db.Prepare("PRAGMA page_count", false);
        ASSERT_TRUE(st.IsValid() && st.Step() == Y_DbStatement::Row);
        pages = st.ColumnInt64(0);
    }
    ASSERT_TRUE(m_db.BeginTransaction());
    ASSERT_TRUE(m_db.BeginTransaction());
    const Y_ID drawn = Y_YidFactory::GetNewYid();
    ASSERT_TRUE(m_db.Execute("PRAGMA max_page_count = " + std::to_string(pages + 2)));
    Y_TestRecord* big = NewRecord("big");
    big->note = Y_LStringW(std::string(200000, 'x'));
    EXPECT_FALSE(m_ws.InsertObject(big));
    delete big;
    m_errors.Clear();
    EXPECT_TRUE(m_db.RollbackTransaction());
    EXPECT_FALSE(m_db.CommitTransaction());
    EXPECT_FALSE(m_db.IsInTransaction());
    const auto errors = m_errors.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].ContainsKey("YDI_ERR_TRANSACTION_LOST")) << errors[0].ToText().str();
    ASSERT_TRUE(m_db.Execute("PRAGMA max_page_count = 1073741823"));
    EXPECT_GT(Y_YidFactory::GetNewYid().GetValue(), drawn.GetValue());
    ASSERT_TRUE(m_ws.InsertObject(NewRecord("after")));
    EXPECT_EQ(Count(), 1);
}

TEST_F(WorkSpaceTest, OpeningADatabaseInUseWaitsForNoWriter)
{
    Y_DataBase writer;
    ASSERT_TRUE(writer.Open(m_dir.Database("test.db")));
    ASSERT_TRUE(writer.BeginTransaction());
    ASSERT_TRUE(writer.Execute("DELETE FROM YDITEST"));
    Y_DataBaseSettings impatient;
    impatient.busyTimeoutMs = 100;
    Y_DataBase reader;
    EXPECT_TRUE(reader.Open(m_dir.Database("test.db"), impatient));
    EXPECT_TRUE(reader.RegisterDataContainerDef(Y_TestRecord::CreateDef().get()));
    EXPECT_TRUE(writer.RollbackTransaction());
    reader.Close();
    writer.Close();
    // Open made the last opened database the default; the test's own goes on with its ids.
    ASSERT_TRUE(m_db.Open(m_dir.Database("test.db")));
}

}  // namespace
