// Storing an order is one unit of work: a failure injected at each step of it leaves no order,
// no position pointing at a missing order, the documents as they were, the sales-document module
// believing what is stored, the number range where it was and no transaction open.
#include <unistd.h>

#include <functional>
#include <string>

#include "orders/FAuftragNeuAnlegenFixture.h"
#include "yui/YScriptedResponder.h"

namespace {

class FAuftragNeuAnlegenFailures : public FAuftragNeuAnlegenFixture {
protected:
    ErrorSinkScope errors;
};

// A lock row of another workstation that is alive: never taken over.
std::string ForeignLockRow(const char* resource, const Y_ID& id)
{
    return "INSERT INTO YDI_LOCKS (RESOURCE, OBJECT, LOCKKEY, KIND, OWNER, HOST, PID, PSTART, HOLDCOUNT, LOCKTIME) "
           "VALUES ('" + std::string(resource) + "', '" + id.ToString().str() +
           "', '', 'O', 'anna@ws2:4242', " + LiveHolderValues() + ", 1, '2025-01-01T00:00:00')";
}

// A lock row of a process on this host that is gone: whoever checks the lock next deletes it.
std::string StaleLockRow(const char* resource, const Y_ID& id)
{
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return "INSERT INTO YDI_LOCKS (RESOURCE, OBJECT, LOCKKEY, KIND, OWNER, HOST, PID, PSTART, HOLDCOUNT, LOCKTIME) "
           "VALUES ('" + std::string(resource) + "', '" + id.ToString().str() + "', '', 'O', 'gone', '" + host +
           "', 2147483647, 0, 1, '2025-01-01T00:00:00')";
}

TEST_F(FAuftragNeuAnlegenFailures, AFailureAtAnyStepOfTheInsertLeavesNothingHalfWritten)
{
    struct Setup {
        std::vector<Y_ID> positionen;
        Y_LStringW nummer;
        Y_ID otherOrder;   // an order of another workstation, when the case has one
    };
    struct Case {
        const char* what;
        bool finished;   // the positions are finished: the document flips and the module is told
        std::function<std::string(const Setup&)> inject;   // SQL run before the order is created
        const char* expectedKey;   // null: nothing but the lock question
        bool takenBack = false;   // the module was told and then told the old state again
        bool otherHoldsNumber = false;
        bool asksRetry = false;   // the planner is asked whether to try the lock again
        // The other workstation's write is made inside the store's transaction (where nobody else
        // could write) and goes with its roll-back.
        bool writtenInside = false;
        bool narrowsSelection = false;   // the planner's check leaves the positions that passed
        // On a server a store of the unit goes with the next statement: its failure is told by the
        // database layer, and the store's step does not see it.
        const char* serverKey = nullptr;
    };
    const Case cases[] = {
        {"order insert refused", false,
         [](const Setup&) {
             return "CREATE TRIGGER inject BEFORE INSERT ON FERTIGUNGSAUFTRAG BEGIN SELECT RAISE(ABORT, 'inj'); END";
         },
         "YDI_ERR_INSERT"},
        {"position store refused", false,
         [](const Setup&) {
             return "CREATE TRIGGER inject BEFORE UPDATE ON FERTIGUNGSPOSITION BEGIN SELECT RAISE(ABORT, 'inj'); END";
         },
         Y_Uc_DorvFPositionBearbeiten::KeyStoring, false, false, false, false, false, "YDI_ERR_UPDATE"},
        {"document status store refused after the module was told", true,
         [](const Setup&) {
             return "CREATE TRIGGER inject BEFORE UPDATE ON FERTIGUNGSBELEG BEGIN SELECT RAISE(ABORT, 'inj'); END";
         },
         Y_Uc_DorvBelegBearbeiten::KeyStoringStatus, true, false, false, false, false, "YDI_ERR_UPDATE"},
        {"sales-document module refuses the notice", true, [](const Setup&) { return std::string(); },
         Y_Uc_DorvBelegBearbeiten::KeyYpmStatus},
        {"position locked by another workstation before the check", false,
         [](const Setup& s) { return ForeignLockRow(Y_Uc_DorvFPositionBearbeiten::LockKey, s.positionen[0]); },
         nullptr, false, false, true},
        {"position taken by another order meanwhile", false,
         [](const Setup& s) {
             // When the store's transaction begins (it takes a gone process's lock of the order
             // over), before the planner's check reads the positions.
             const Y_ID next(Y_YidFactory::GetNewYid().GetValue() + 1);
             return StaleLockRow(Uc::LockKey, next) +
                    "; CREATE TRIGGER inject AFTER DELETE ON YDI_LOCKS WHEN OLD.RESOURCE = 'FERTIGUNGSAUFTRAG' BEGIN "
                    "UPDATE FERTIGUNGSPOSITION SET FAP_FAUFTRAG_ID = 4711, FAP_FAUFTRAGNR = 'FA-ALT' WHERE FAP_ID = " +
                    s.positionen[1].ToString().str() + "; END";
         },
         Y_Uc_DorvFPositionBearbeiten::KeyNotAvailable, false, false, false, true, true},
        {"typed number stored by another workstation after the check", false,
         [](const Setup& s) {
             // After the planner's number check, when the store takes a gone process's lock of a
             // position over inside its transaction.
             return StaleLockRow(Y_Uc_DorvFPositionBearbeiten::LockKey, s.positionen[0]) +
                    "; CREATE TRIGGER inject AFTER DELETE ON YDI_LOCKS WHEN OLD.RESOURCE = 'FERTIGUNGSPOSITION' BEGIN "
                    "UPDATE FERTIGUNGSAUFTRAG SET FAX_AUFTRAGNR = '" + s.nummer.str() + "' WHERE FAX_ID = " +
                    s.otherOrder.ToString().str() + "; END";
         },
         Y_Uc_DorvFAuftragValidieren::KeyNotUnique, false, true, false, true},
        {"transaction cannot begin", false,
         [](const Setup&) {
             // Taking the order's lock over from a process that is gone fails.
             const Y_ID next(Y_YidFactory::GetNewYid().GetValue() + 1);
             return StaleLockRow(Uc::LockKey, next) +
                    "; CREATE TRIGGER inject BEFORE DELETE ON YDI_LOCKS WHEN OLD.RESOURCE = 'FERTIGUNGSAUFTRAG' BEGIN "
                    "SELECT RAISE(ABORT, 'inj'); END";
         },
         Uc::KeySaveFailed},
        {"commit fails after the module was told", true,
         [](const Setup&) {
             // A deferred reference that the document update leaves broken fails the commit.
             return std::string("PRAGMA foreign_keys = ON; "
                                "CREATE TABLE inject_parent (id INTEGER PRIMARY KEY); "
                                "CREATE TABLE inject_child (ref INTEGER REFERENCES inject_parent(id) "
                                "DEFERRABLE INITIALLY DEFERRED); "
                                "CREATE TRIGGER inject AFTER UPDATE ON FERTIGUNGSBELEG BEGIN "
                                "INSERT INTO inject_child VALUES (999); END");
         },
         Uc::KeySaveFailed, true},
        {"order locked by another workstation", false,
         [](const Setup&) {
             // The id the order will get: ids are handed out one after the other in this process.
             const Y_ID next(Y_YidFactory::GetNewYid().GetValue() + 1);
             return ForeignLockRow(Uc::LockKey, next);
         },
         Uc::KeySaveLocked},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string belegNr = "AU-95" + std::to_string(n++);
        Setup s;
        s.positionen = AddAndTakeOver(belegNr.c_str(), {1, 2});
        ASSERT_EQ(s.positionen.size(), 2u);
        if (c.finished) {
            for (const Y_ID& id : s.positionen) {
                auto* p = dynamic_cast<Y_DorvFertigungsPosition*>(
                    m_ws.FindAndReload(std::make_unique<Y_DorvFertigungsPosition>(id).get()));
                ASSERT_NE(p, nullptr);
                p->SetFPosStatus(Y_AtDorvPositionStatus::Fertig());
                ASSERT_TRUE(m_ws.UpdateObject(p));
            }
        }
        // A number the planner typed is refused when it is taken; the range's proposal is not.
        s.nummer = c.otherHoldsNumber ? Y_LStringW("FA-TIPP1") : NextNumber();
        if (c.otherHoldsNumber) s.otherOrder = StoreOtherOrder("FA-OTHER");
        if (c.expectedKey == Y_Uc_DorvBelegBearbeiten::KeyYpmStatus)
            m_sales->ScriptFailure(Y_Uc_DorvBelegBearbeiten::ServiceFinishBeleg);
        const Y_LStringW belegStatus = StoredBelegStatus(Y_AtVKBelegArt::KeyAuftrag, Y_LStringW(belegNr));
        const long long counter = Counter();
        m_sales->ClearCalls();
        m_nupa.ClearCalls();
        errors.sink.Clear();

        m_uc->Init();
        ASSERT_TRUE(m_uc->AddSelectedPositionen({s.positionen[0], s.positionen[1]}));
        m_uc->SetFAuftragNr(s.nummer);
        const std::string sql = c.inject(s);
        if (!sql.empty()) {
            ASSERT_TRUE(ExecuteTestSql(m_db, sql)) << sql;
        }
        {
            Y_ScriptedResponder responder;   // a lock question is answered with cancel
            Y_ResponderScope scope(&responder);
            EXPECT_FALSE(m_uc->ErzeugeFertigungsAuftrag(Y_ID(0)));
            EXPECT_EQ(responder.Questions().size(), c.asksRetry ? 1u : 0u);
        }
        ExecuteTestSql(m_db, "DROP TRIGGER IF EXISTS inject; DROP TABLE IF EXISTS inject_child; "
                             "DROP TABLE IF EXISTS inject_parent; PRAGMA foreign_keys = OFF");
        m_db.Execute("DELETE FROM YDI_LOCKS WHERE HOST = 'ws2' OR OWNER = 'gone'");
        m_sales->ClearScripts();

        if (const char* key = TestOnServer() && c.serverKey ? c.serverKey : c.expectedKey) {
            EXPECT_TRUE(errors.sink.HasKey(key));
        }
        // Whatever failed, the planner keeps the positions chosen (or those the check let pass).
        EXPECT_EQ(m_uc->GetPosSelectionList().GetSize(), c.narrowsSelection ? 1 : 2);
        EXPECT_FALSE(m_ws.IsInTransaction());
        EXPECT_TRUE(m_uc->GetLastFAuftragId().IsNull());
        if (c.otherHoldsNumber && !c.writtenInside) {
            EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG WHERE FAX_AUFTRAGNR = '" + s.nummer.str() + "'"),
                      1);
            const Y_DorvFertigungsAuftrag* holder = StoredOrder(s.nummer);
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(holder->GetYid().Get(), s.otherOrder);
        } else {
            EXPECT_EQ(StoredOrder(s.nummer), nullptr);
        }
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION WHERE FAP_FAUFTRAG_ID IS NOT NULL"), 0);
        for (const Y_ID& id : s.positionen) {
            // Neither stored nor in memory does a position claim the order.
            const auto* loaded = dynamic_cast<const Y_DorvFertigungsPosition*>(
                m_ws.Find(std::make_unique<Y_DorvFertigungsPosition>(id).get()));
            ASSERT_NE(loaded, nullptr);
            EXPECT_FALSE(loaded->HasFertAuftragRef());
        }
        EXPECT_EQ(StoredBelegStatus(Y_AtVKBelegArt::KeyAuftrag, Y_LStringW(belegNr)).str(), belegStatus.str());
        EXPECT_EQ(m_sales->FindBeleg(Y_LStringW(belegNr), Y_AtVKBelegArt::KeyAuftrag)->fertigStatus.str(),
                  Y_SalesDocumentStandIn::StatusOffen);
        EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvBelegBearbeiten::ServiceReactivateBeleg), c.takenBack ? 1 : 0);
        EXPECT_EQ(Counter(), counter);
        EXPECT_EQ(m_nupa.CountCalls(Uc::ServiceInsertFertigung), 0);
    }
}

// Opens the storing step to the test, past the planner's position check.
class StoringUc : public Y_Uc_DorvFAuftragNeuAnlegen {
public:
    using Y_Uc_DorvFAuftragNeuAnlegen::InsertFertigungsAuftrag;
    using Y_Uc_DorvFAuftragNeuAnlegen::Y_Uc_DorvFAuftragNeuAnlegen;
};

// Notes for each question whether the workspace was in a transaction when it was asked.
class TransactionWatchingResponder : public Y_ScriptedResponder {
public:
    explicit TransactionWatchingResponder(const IWorkSpace& ws) : m_ws(ws) {}
    int AskMessageBox(const Y_MessageBoxQuestion& question) override
    {
        inTransaction.push_back(m_ws.IsInTransaction());
        if (whileAsked) whileAsked();
        return Y_ScriptedResponder::AskMessageBox(question);
    }
    std::vector<bool> inTransaction;
    std::function<void()> whileAsked;

private:
    const IWorkSpace& m_ws;
};

TEST_F(FAuftragNeuAnlegenFailures, ALockedPositionIsAskedAboutBeforeTheTransactionAndARetryCanSucceed)
{
    const std::vector<Y_ID> positionen = AddAndTakeOver("AU-9600", {1, 2});
    ASSERT_EQ(positionen.size(), 2u);
    StoringUc uc(&m_ws);
    for (const int answer : {Y_MessageBox::AnswerCancel, Y_MessageBox::AnswerRetry}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(m_db.Execute(ForeignLockRow(Y_Uc_DorvFPositionBearbeiten::LockKey, positionen[1])));
        uc.Init();
        uc.SetFAuftragNr(NextNumber());
        ASSERT_TRUE(uc.AddSelectedPositionen({positionen[0], positionen[1]}));
        auto fAuftrag = std::make_unique<Y_DorvFertigungsAuftrag>(Y_YidFactory::GetNewYid(), &m_ws);
        fAuftrag->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
        fAuftrag->SetFAuftragNr(uc.GetFAuftragNr());
        fAuftrag->SetErfassungsDatum(Y_Date::GetCurrentDate());
        fAuftrag->SetFAuftragStatus(Y_AtDorvAuftragStatus::Erfasst());
        fAuftrag->SetDruckStatus(Y_AtDorvAuftragDruckStatus::Ohne());
        fAuftrag->SetPositionsSelectionList(uc.GetPosSelectionList());

        TransactionWatchingResponder responder(m_ws);
        responder.PushAnswer(answer);
        if (answer == Y_MessageBox::AnswerRetry) {
            // The other workstation lets go while the planner reads the question: it can, since
            // no transaction holds the database.
            responder.whileAsked = [this] { EXPECT_TRUE(m_db.Execute("DELETE FROM YDI_LOCKS WHERE HOST = 'ws2'")); };
        }
        Y_ResponderScope scope(&responder);
        const bool stored = uc.InsertFertigungsAuftrag(fAuftrag.get(), Y_ID(0));
        ASSERT_EQ(responder.inTransaction, std::vector<bool>{false});
        EXPECT_FALSE(m_ws.IsInTransaction());
        if (answer == Y_MessageBox::AnswerCancel) {
            EXPECT_FALSE(stored);
            EXPECT_EQ(StoredOrder(uc.GetFAuftragNr()), nullptr);
            EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION WHERE FAP_FAUFTRAG_ID IS NOT NULL"), 0);
            m_db.Execute("DELETE FROM YDI_LOCKS WHERE HOST = 'ws2'");
        } else {
            ASSERT_TRUE(stored);
            fAuftrag.release();   // the workspace holds it now
            EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION WHERE FAP_FAUFTRAG_ID IS NOT NULL"), 2);
        }
        // No lock of this workstation outlives the store.
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM YDI_LOCKS"), 0);
    }
}

// Two workstations that were proposed the same number: the one that stores second gets the range's
// next free number inside its storing transaction, and is told so.
TEST_F(FAuftragNeuAnlegenFailures, ARangeProposalTakenMeanwhileIsReplacedByTheNextFreeNumber)
{
    const std::vector<Y_ID> positionen = AddAndTakeOver("AU-970", {1, 2});
    const Y_LStringW proposal = NextNumber();
    const Y_ID other = StoreOtherOrder("FA-OTHER");
    const long long counter = Counter();
    // The other workstation stores the proposal after the planner's number check: when the store
    // takes a gone process's lock of a position over.
    ASSERT_TRUE(ExecuteTestSql(m_db, StaleLockRow(Y_Uc_DorvFPositionBearbeiten::LockKey, positionen[0]) +
                                     "; CREATE TRIGGER inject AFTER DELETE ON YDI_LOCKS WHEN OLD.RESOURCE = 'FERTIGUNGSPOSITION' "
                                     "BEGIN UPDATE FERTIGUNGSAUFTRAG SET FAX_AUFTRAGNR = '" + proposal.str() +
                                     "' WHERE FAX_ID = " + other.ToString().str() + "; END"));
    m_uc->Init();
    ASSERT_TRUE(m_uc->AddSelectedPositionen({positionen[0], positionen[1]}));
    m_uc->SetFAuftragNr(proposal);
    ASSERT_TRUE(m_uc->ErzeugeFertigungsAuftrag(Y_ID(0)));
    ExecuteTestSql(m_db, "DROP TRIGGER inject");

    const Y_LStringW got = m_uc->GetFAuftragNr();
    EXPECT_NE(got, proposal);
    const Y_DorvFertigungsAuftrag* order = StoredOrder(got);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetYid().Get(), m_uc->GetLastFAuftragId().Get());
    for (const Y_ID& id : positionen) {
        const Y_DorvFertigungsPosition* p = StoredPosition(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetFAuftragNr().Get(), got);
    }
    EXPECT_EQ(StoredOrder(proposal)->GetYid().Get(), other);
    EXPECT_EQ(Counter(), counter + 2);   // past the number the order got
    const auto notices = errors.sink.Errors();
    ASSERT_FALSE(notices.empty());
    const Y_LStringW text = notices.back().ToText();
    EXPECT_TRUE(notices.back().ContainsKey(Uc::KeyNrReplaced));
    EXPECT_NE(text.str().find(proposal.str()), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(got.str()), std::string::npos) << text.str();
    EXPECT_FALSE(m_ws.IsInTransaction());
}

TEST_F(FAuftragNeuAnlegenFailures, TheSaveLockHeldElsewhereIsReportedWithItsHolderAndNotAskedAbout)
{
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    ASSERT_TRUE(m_db.Execute("INSERT INTO YDI_LOCKS (RESOURCE, OBJECT, LOCKKEY, KIND, OWNER, HOST, PID, PSTART, "
                             "HOLDCOUNT, LOCKTIME) VALUES ('', 'ASAVEFAUFTRAG', '', 'N', 'anna@ws2:4242', " + LiveHolderValues() +
                             ", 1, '2025-01-01T00:00:00')"));
    EXPECT_FALSE(m_uc->SetLockOnSaveFAuftrag());
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeySaveLocked));
    EXPECT_TRUE(responder.Questions().empty());

    ASSERT_TRUE(m_db.Execute("DELETE FROM YDI_LOCKS WHERE HOST = 'ws2'"));
    errors.sink.Clear();
    ASSERT_TRUE(m_uc->SetLockOnSaveFAuftrag());
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM YDI_LOCKS WHERE OBJECT = 'ASAVEFAUFTRAG'"), 1);
    EXPECT_TRUE(m_uc->ResetLockOnSaveFAuftrag());
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM YDI_LOCKS"), 0);
    EXPECT_TRUE(errors.sink.Errors().empty());
}

}  // namespace
