// The modules of an order's positions, a document re-rated after its order was removed, and a
// status save that the database refuses after the sales-document module was told.
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "frame/FrameFixture.h"

namespace {

using BStatus = Y_AtDorvBelegStatus;
using PStatus = Y_AtDorvPositionStatus;
using Belege = Y_Uc_DorvBelegBearbeiten;
using Positionen = Y_Uc_DorvFPositionBearbeiten;

// A position to store: its status, the module of its technical key ("" for none), and whether it
// is in an order.
struct Pos {
    // The defaults describe one free, available position without a module, so a bare {} in the
    // case tables below stands for exactly that.
    const char* status = PStatus::KeyVerfuegbar;
    const char* modul = "";
    bool inOrder = false;
};

// The tests write documents through m_ws with Store and check the result with StoredStatus, which
// reads the database through a workspace of its own. A status that changed only in memory
// therefore does not count as stored.
class BelegBearbeitenMore : public FrameFixture {
protected:
    // The cast gives null when the server has no use case of that name or one of another class, so
    // each test asserts the pointer before using it.
    template <class Uc>
    static Uc* UseCase()
    {
        return dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
    }

    // Stores a document of the status with the positions in one transaction; returns the document
    // id and gives the positions' own ids.
    Y_ID Store(const char* nr, const char* status, const std::vector<Pos>& positionen, Y_Yid_Array* ids = nullptr)
    {
        // A document has two ids: its own record id from the constructor and this document id,
        // which its positions carry too. The document id is what the rating calls and StoredStatus
        // take.
        const Y_ID belegId = Y_YidFactory::GetNewYid();
        auto beleg = std::make_unique<Y_DorvFertigungsBeleg>(Y_YidFactory::GetNewYid(), &m_ws);
        beleg->SetBelegId(belegId);
        beleg->SetBelegNr(nr);
        beleg->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
        beleg->SetFBelegStatus(BStatus(Y_LStringW(status)));
        // The data store works with raw pointers, so the objects are kept alive here until the
        // commit.
        std::vector<std::unique_ptr<IStorable>> records;
        Y_DataStore store;
        store.Insert(beleg.get());
        records.push_back(std::move(beleg));
        for (const Pos& spec : positionen) {
            auto p = std::make_unique<Y_DorvFertigungsPosition>(Y_YidFactory::GetNewYid(), &m_ws);
            p->SetLovPosId(Y_YidFactory::GetNewYid());
            p->SetBelegId(belegId);
            p->SetBelegNr(nr);
            p->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
            p->SetStueck(1);   // the rating counts pieces
            p->SetFPosStatus(PStatus(Y_LStringW(spec.status)));
            if (*spec.modul) p->SetTechnicKey(Y_TechnikModulKey(spec.modul, "K", "K"));
            if (spec.inOrder) {
                // Only the reference to an order is set; no order record with this id is stored.
                p->SetFAuftragId(Y_ID(7001));
                p->SetFAuftragNr("FA-1");
            }
            if (ids) ids->Add(p->GetYid().Get());
            store.Insert(p.get());
            records.push_back(std::move(p));
        }
        // The chain stops at the first step that fails. It is an EXPECT because an ASSERT cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(m_ws.BeginTransaction(Y_LockList()) && m_ws.Store(store) && m_ws.CommitTransaction());
        for (auto& r : records) r.release();   // the workspace holds them now
        return belegId;
    }

    std::string StoredStatus(const Y_ID& belegId)
    {
        // A new workspace has loaded nothing yet, so the status comes from the table and not from
        // an object m_ws still holds. The flag on the prototype makes the id count as the document
        // id.
        Y_WorkSpace fresh(&m_db);
        const Y_DorvFertigungsBeleg prototype(belegId, true);
        const auto* b = dynamic_cast<const Y_DorvFertigungsBeleg*>(fresh.Find(&prototype));
        return b ? b->GetFBelegStatusKey().Get().str() : "(none)";
    }

    // From now on the database refuses every change of a document, as a full disk or a broken
    // connection would.
    void RefuseDocumentWrites()
    {
        // Only updates of the document table are refused; inserting and reading documents and
        // changing positions still work. The trigger stays in place for the rest of the test.
        ASSERT_TRUE(ExecuteTestSql(m_db, "CREATE TRIGGER refuse_fbeleg BEFORE UPDATE ON FERTIGUNGSBELEG"
                                         " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }

    static bool LogHas(const Y_ErrorLog& log, const char* key)
    {
        Y_Error all;
        log.ToError(all);
        return all.ContainsKey(key);
    }

    // Both kinds of notice are added up, so zero means that neither service was called.
    int Notices() const
    {
        return m_sales->CountCalls(Belege::ServiceFinishBeleg) + m_sales->CountCalls(Belege::ServiceReactivateBeleg);
    }
};

// Each case stores positions with the given modules, selects them in an order that exists only in
// memory, and compares the module names the use case collects.
TEST_F(BelegBearbeitenMore, ModulesOfTheSelectedPositions)
{
    auto* uc = UseCase<Positionen>();
    ASSERT_NE(uc, nullptr);
    struct Case {
        const char* what;
        std::vector<const char*> moduls;   // of the selected positions, in selection order
        std::vector<const char*> expected;
    };
    // In the last case "ytec" is not one of the two named modules and becomes "veltoro", while
    // "veltoro3d" stays itself, so two names are expected.
    const Case cases[] = {
        {"no selection", {}, {}},
        {"a position without module counts as the construction program", {""}, {Positionen::ModulVeltoro}},
        {"the two named modules name themselves", {"veltomirl", "veltoro3d"}, {"veltomirl", "veltoro3d"}},
        {"a repeated module is named once", {"veltomirl", "veltomirl"}, {"veltomirl"}},
        {"any other module counts as the construction program", {"ytec", "veltoro3d"}, {"veltoro", "veltoro3d"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Pos> positionen;
        for (const char* modul : c.moduls) positionen.push_back({PStatus::KeyVerfuegbar, modul, false});
        Y_Yid_Array ids;
        // All cases share one database, so the counter gives each document a number of its own,
        // from AU-M1 on.
        Store(("AU-M" + std::to_string(++n)).c_str(), BStatus::KeyVerfuegbar, positionen, &ids);
        // In the case without a selection this is the only id in the list, so the empty result
        // there also covers a list of nothing but missing positions.
        ids.Add(Y_YidFactory::GetNewYid());   // a position that is gone is passed over
        Y_DorvFertigungsAuftrag order(Y_YidFactory::GetNewYid(), nullptr);
        order.SetPositionsSelectionList(ids);
        Y_String_Set modules;
        ASSERT_TRUE(uc->GetModulNamesForFAuftrag(&order, modules));
        // The expected names go through the same set type as the result, so the order in which a
        // case lists them does not matter beyond what the set makes of it.
        Y_String_Set expected;
        for (const char* m : c.expected) expected.Add(m);
        EXPECT_EQ(std::vector<Y_LStringW>(modules.begin(), modules.end()),
                  std::vector<Y_LStringW>(expected.begin(), expected.end()));
    }
    Y_String_Set untouched;
    // Without an order the call fails and must leave the caller's set as it was.
    EXPECT_FALSE(uc->GetModulNamesForFAuftrag(nullptr, untouched));
    EXPECT_TRUE(untouched.IsEmpty());
}

TEST_F(BelegBearbeitenMore, ADocumentWhoseOrderWasRemovedIsRatedAndStoredWithoutANotice)
{
    auto* uc = UseCase<Belege>();
    ASSERT_NE(uc, nullptr);
    struct Case {
        const char* what;
        const char* before;
        std::vector<Pos> positionen;
        const char* after;
    };
    // The third case has one free piece and one in an order: the piece in the order decides, and
    // the document goes from finished to in production. In the second, a finished document becomes
    // available, a change that UpdateFBelegStatusListe would report when asked to notify.
    const Case cases[] = {
        {"all pieces free again", BStatus::KeyInProduktion, {{}, {}}, BStatus::KeyVerfuegbar},
        {"finished, now free: the module is not told", BStatus::KeyFertig, {{}}, BStatus::KeyVerfuegbar},
        {"another order still holds a piece", BStatus::KeyFertig, {{}, {PStatus::KeyVerfuegbar, "", true}},
         BStatus::KeyInProduktion},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Y_ID id = Store(("AU-R" + std::to_string(++n)).c_str(), c.before, c.positionen);
        Y_ErrorLog log;
        ASSERT_TRUE(uc->UpdateFBelegStatusOfRemovedFAuftrag(id, log)) << log.ToText().c_str();
        EXPECT_EQ(StoredStatus(id), c.after);
    }
    // The calls are not cleared between the cases, so this covers all of them together.
    EXPECT_EQ(Notices(), 0);

    Y_ErrorLog unknown;
    // No document has this new id, so the call must fail with the key for a missing document
    // instead of passing as nothing to do.
    EXPECT_FALSE(uc->UpdateFBelegStatusOfRemovedFAuftrag(Y_YidFactory::GetNewYid(), unknown));
    EXPECT_TRUE(LogHas(unknown, Belege::KeyBelegIsNull));

    // A refused save is logged and leaves the stored status, also for the document as loaded.
    const Y_ID id = Store("AU-R9", BStatus::KeyInProduktion, {{}});
    // The single free piece would rate the document as available, so there is a changed status to
    // write and the trigger is really hit.
    RefuseDocumentWrites();
    Y_ErrorLog log;
    {
        ErrorSinkScope sink;
        EXPECT_FALSE(uc->UpdateFBelegStatusOfRemovedFAuftrag(id, log));
    }
    EXPECT_TRUE(LogHas(log, Belege::KeyStoringStatus));
    EXPECT_EQ(StoredStatus(id), BStatus::KeyInProduktion);
    const Y_DorvFertigungsBeleg prototype(id, true);
    // This asks m_ws on purpose, not a fresh workspace: an object it holds must not show a rating
    // that was never stored.
    const auto* loaded = dynamic_cast<const Y_DorvFertigungsBeleg*>(m_ws.Find(&prototype));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetFBelegStatusKey().Get().str(), BStatus::KeyInProduktion);
}

TEST_F(BelegBearbeitenMore, ASaveRefusedAfterTheNoticesTakesThemBackAndKeepsTheStoredStatus)
{
    auto* uc = UseCase<Belege>();
    ASSERT_NE(uc, nullptr);
    // One document flips to finished, one back to available, one changes without a notice.
    const Y_ID finished = Store("AU-S1", BStatus::KeyInProduktion, {{PStatus::KeyFertig, "", true}});
    // A finished document with only a free piece becomes available again, which calls for the
    // reactivating notice.
    const Y_ID reopened = Store("AU-S2", BStatus::KeyFertig, {{}});
    // Its only piece is in an order, so it would change from available to in production, a change
    // without a notice. It must stay unstored like the other two.
    const Y_ID quiet = Store("AU-S3", BStatus::KeyVerfuegbar, {{PStatus::KeyVerfuegbar, "", true}});
    RefuseDocumentWrites();
    Y_Yid_Set ids{finished, reopened, quiet};
    Y_ErrorLog log;
    {
        ErrorSinkScope sink;
        EXPECT_FALSE(uc->UpdateFBelegStatusListe(ids, log, true));
    }
    // The notices themselves went through, so the log must name the failed save and not a failed
    // notice.
    EXPECT_TRUE(LogHas(log, Belege::KeyStoringStatus));
    EXPECT_FALSE(LogHas(log, Belege::KeyYpmStatus));
    EXPECT_EQ(StoredStatus(finished), BStatus::KeyInProduktion);
    EXPECT_EQ(StoredStatus(reopened), BStatus::KeyFertig);
    EXPECT_EQ(StoredStatus(quiet), BStatus::KeyVerfuegbar);

    // Each document told of is told the opposite afterwards, the last one first.
    const auto lastNr = [this](const char* service) {
        X_String nr;
        m_sales->GetLastRequest(service)->GetItemValue("belegnr")->GetStringValue(nr);
        return nr.Get().str();
    };
    // Each service is called twice: finish for AU-S1 and reactivate for AU-S2 as notices, then
    // finish for AU-S2 and reactivate for AU-S1 to take them back. The last request of each
    // service is thus the one taking back; without it the two numbers below would be swapped.
    ASSERT_EQ(m_sales->CountCalls(Belege::ServiceFinishBeleg), 2);
    ASSERT_EQ(m_sales->CountCalls(Belege::ServiceReactivateBeleg), 2);
    EXPECT_EQ(lastNr(Belege::ServiceReactivateBeleg), "AU-S1");
    EXPECT_EQ(lastNr(Belege::ServiceFinishBeleg), "AU-S2");
}

// With the position table renamed, a count of positions fails while the documents stay readable. A
// failed count must not be taken for zero, which would allow deleting or give a false rating.
TEST_F(BelegBearbeitenMore, ACountTheDatabaseCannotGiveNeitherAllowsDeletingNorPassesForARating)
{
    auto* belege = UseCase<Belege>();
    ASSERT_NE(belege, nullptr);
    struct Case {
        const char* what;
        bool inProduction;
    };
    for (const Case c : {Case{"in production", true}, Case{"nothing in production", false}}) {
        SCOPED_TRACE(c.what);
        const std::string nr = std::string("AU-77") + (c.inProduction ? "1" : "0");
        const Y_ID belegId = Store(nr.c_str(), BStatus::KeyVerfuegbar, {Pos{PStatus::KeyFertig, "", c.inProduction}});
        Y_DorvFertigungsBeleg prototype(belegId, true);
        auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(m_ws.FindAndReload(&prototype));
        ASSERT_NE(beleg, nullptr);
        // Cleared so that the check for notices at the end covers this case alone.
        m_sales->ClearCalls();
        ASSERT_TRUE(m_db.Execute("ALTER TABLE FERTIGUNGSPOSITION RENAME TO FERTIGUNGSPOSITION_AWAY"));
        // The sink lives to the end of the case and so gathers the errors of both calls below.
        ErrorSinkScope sink;
        EXPECT_FALSE(belege->IsBelegLoeschbar(beleg));
        Y_Yid_Set ids;
        ids.Add(belegId);
        Y_ErrorLog log;
        EXPECT_FALSE(belege->UpdateFBelegStatusListe(ids, log, true));
        // The table has to be back before the next case, which stores positions again.
        ASSERT_TRUE(m_db.Execute("ALTER TABLE FERTIGUNGSPOSITION_AWAY RENAME TO FERTIGUNGSPOSITION"));
        EXPECT_TRUE(sink.sink.HasKey("DORV_ERR_FBELEG_STATUS_COUNT"));
        EXPECT_TRUE(LogHas(log, Belege::KeyStoringStatus));
        EXPECT_EQ(StoredStatus(belegId), BStatus::KeyVerfuegbar);
        EXPECT_EQ(m_sales->CountCalls(Belege::ServiceFinishBeleg), 0);
    }
    // With the count back, the finished position makes the document finishable and deletable.
    const Y_ID belegId = Store("AU-7799", BStatus::KeyVerfuegbar, {Pos{PStatus::KeyFertig}});
    Y_DorvFertigungsBeleg prototype(belegId, true);
    // The counterpart to the refusals above: the same finished position outside an order, now
    // countable, does not stand in the way of deleting.
    EXPECT_TRUE(belege->IsBelegLoeschbar(dynamic_cast<Y_DorvFertigungsBeleg*>(m_ws.FindAndReload(&prototype))));
}

}  // namespace
