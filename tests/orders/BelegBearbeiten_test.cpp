// The document edit use case on a real database, with the sales-document stand-in answering.
#include <map>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "frame/FrameFixture.h"

namespace {

using Uc = Y_Uc_DorvBelegBearbeiten;
using BStatus = Y_AtDorvBelegStatus;
using PStatus = Y_AtDorvPositionStatus;

// AddBeleg stores a document in a chosen state, a test calls the use case, and StoredStatus reads
// back what reached the database. The calls recorded by m_sales show what the sales module was
// told.
class BelegBearbeiten : public FrameFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the use case is looked up in the environment it
        // prepares. If the assertion below fails, the test body does not run.
        FrameFixture::SetUp();
        m_uc = dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
        ASSERT_NE(m_uc, nullptr);
    }

    // A stored document with its status and positions (status, in an order); returns its document id.
    Y_ID AddBeleg(const char* nr, const char* status, std::vector<std::pair<const char*, bool>> positionen)
    {
        // This id links the document and its positions and is what the rating calls take. The
        // record's own id, made in the next line, is a different one, and the calls for dates and
        // tours need that one.
        const Y_ID belegId = Y_YidFactory::GetNewYid();
        auto b = std::make_unique<Y_DorvFertigungsBeleg>(Y_YidFactory::GetNewYid(), &m_ws);
        b->SetBelegId(belegId);
        b->SetBelegNr(nr);
        b->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
        b->SetFBelegStatus(BStatus(Y_LStringW(status)));
        Y_DataStore store;
        store.Insert(b.get());
        // The store gets raw pointers only, so these owners must outlive the transaction.
        std::vector<std::unique_ptr<Y_DorvFertigungsPosition>> made;
        for (const auto& [pStatus, inOrder] : positionen) {
            auto p = std::make_unique<Y_DorvFertigungsPosition>(Y_YidFactory::GetNewYid(), &m_ws);
            p->SetLovPosId(Y_YidFactory::GetNewYid());
            p->SetBelegId(belegId);
            p->SetBelegNr(nr);
            p->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
            // The rating counts pieces, so every position brings exactly one and the case tables
            // can be read as piece counts.
            p->SetStueck(1);
            p->SetFPosStatus(PStatus(Y_LStringW(pStatus)));
            if (inOrder) {
                // The position only refers to order 7001; no order record is stored. A test that
                // needs the order builds one with the same id.
                p->SetFAuftragId(Y_ID(7001));
                p->SetFAuftragNr("FA-1");
            }
            store.Insert(p.get());
            made.push_back(std::move(p));
        }
        // A step that fails keeps the later ones from running, and the failure is reported without
        // leaving this function, which must return an id.
        EXPECT_TRUE(m_ws.BeginTransaction(Y_LockList()) && m_ws.Store(store) && m_ws.CommitTransaction());
        // The workspace holds the objects after the commit, so ownership is given up here;
        // otherwise they would be deleted a second time.
        b.release();
        for (auto& p : made) p.release();
        return belegId;
    }

    // The stored status of the document, read by a workspace of its own.
    Y_LStringW StoredStatus(const Y_ID& belegId)
    {
        // The new workspace cannot answer from objects that m_ws has already loaded.
        Y_WorkSpace fresh(&m_db);
        const Y_DorvFertigungsBeleg prototype(belegId, true);
        const auto* b = dynamic_cast<const Y_DorvFertigungsBeleg*>(fresh.Find(&prototype));
        // The text for a missing document differs from every status key, so a test can also check
        // that a document is gone.
        return b ? b->GetFBelegStatusKey().Get() : Y_LStringW("(none)");
    }

    // The sum of both services shows at once whether a notice of either kind went out.
    int Notices() const
    {
        return m_sales->CountCalls(Uc::ServiceFinishBeleg) + m_sales->CountCalls(Uc::ServiceReactivateBeleg);
    }

    // Looked up from the use case server in SetUp; the tests only borrow it.
    Uc* m_uc = nullptr;
};

// In the tables below each position is a pair of status and whether it is in an order: {V, true}
// is an available piece already taken into an order, {F, true} a finished one.
constexpr const char* V = PStatus::KeyVerfuegbar;
constexpr const char* F = PStatus::KeyFertig;

// Each case stores a document with an old status, has it rated from its positions, and checks both
// the new status and the notice.
TEST_F(BelegBearbeiten, RatingAndTheNoticeOfAFlippedFinishedState)
{
    struct Case {
        const char* what;
        const char* before;
        std::vector<std::pair<const char*, bool>> positionen;
        const char* after;
        const char* notice;   // null: none
    };
    // A notice depends on more than leaving the finished state: a finished document with one
    // finished and one free piece becomes partly finished and nothing is sent, while one with only
    // a free piece becomes available and is reactivated.
    const Case cases[] = {
        {"last free piece put into an order", BStatus::KeyVerfuegbar, {{V, true}, {V, true}}, BStatus::KeyInProduktion,
         nullptr},
        {"finished", BStatus::KeyInProduktion, {{F, true}}, BStatus::KeyFertig, Uc::ServiceFinishBeleg},
        {"back to partly finished", BStatus::KeyFertig, {{F, true}, {V, false}}, BStatus::KeyTeilFertig, nullptr},
        {"back to available", BStatus::KeyFertig, {{V, false}}, BStatus::KeyVerfuegbar, Uc::ServiceReactivateBeleg},
        {"unchanged", BStatus::KeyVerfuegbar, {{V, false}}, BStatus::KeyVerfuegbar, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Y_LStringW nr = "AU-" + Y_LStringW::FromInt(++n);
        const Y_ID id = AddBeleg(nr.c_str(), c.before, c.positionen);
        // The cases share one recorder, so it is emptied for the counts below to start at zero.
        m_sales->ClearCalls();
        Y_Yid_Set ids;
        ids.Add(id);
        Y_ErrorLog log;
        ASSERT_TRUE(m_uc->UpdateFBelegStatusListe(ids, log, true)) << log.ToText().c_str();
        EXPECT_EQ(StoredStatus(id), Y_LStringW(c.after));
        if (c.notice) {
            ASSERT_EQ(m_sales->CountCalls(c.notice), 1);
            Y_ExchangeValue const* sentNr = m_sales->GetLastRequest(c.notice)->GetItemValue("belegnr");
            ASSERT_NE(sentNr, nullptr);
            X_String text;
            sentNr->GetStringValue(text);
            EXPECT_EQ(text.Get(), nr);
        }
        // Besides the expected notice there must be no other, so a call of the opposite service
        // fails the case too.
        EXPECT_EQ(Notices(), c.notice ? 1 : 0);
    }
}

// The change from available to finished would call for a notice. With the last argument false the
// status is stored all the same and the sales module hears nothing.
TEST_F(BelegBearbeiten, WithoutNotifyNothingIsSent)
{
    const Y_ID id = AddBeleg("AU-9", BStatus::KeyVerfuegbar, {{F, true}});
    Y_Yid_Set ids;
    ids.Add(id);
    Y_ErrorLog log;
    ASSERT_TRUE(m_uc->UpdateFBelegStatusListe(ids, log, false));
    EXPECT_EQ(StoredStatus(id), Y_LStringW(BStatus::KeyFertig));
    EXPECT_EQ(Notices(), 0);
}

TEST_F(BelegBearbeiten, AFailedNoticeStoresNothingAndTakesBackWhatWasTold)
{
    // Ids in set order: the first flips to finished (told), the second back to available (refused).
    const Y_ID first = AddBeleg("AU-1", BStatus::KeyInProduktion, {{F, true}});
    // Its piece is free again, so its notice goes to the reactivating service, the one made to
    // fail below.
    const Y_ID second = AddBeleg("AU-2", BStatus::KeyFertig, {{V, false}});
    const Y_ID third = AddBeleg("AU-3", BStatus::KeyVerfuegbar, {{V, true}});
    // The expected counts rest on this order. Were the second document handled first, its refusal
    // would come before the first had been told, and no finish notice would be counted.
    ASSERT_LT(first, second);
    ASSERT_LT(second, third);
    m_sales->ScriptFailure(Uc::ServiceReactivateBeleg);
    Y_Yid_Set ids;
    ids.Add(first);
    ids.Add(second);
    ids.Add(third);
    Y_ErrorLog log;
    {
        ErrorSinkScope sink;
        EXPECT_FALSE(m_uc->UpdateFBelegStatusListe(ids, log, true));
    }
    Y_Error all;
    log.ToError(all);
    EXPECT_TRUE(all.ContainsKey(Uc::KeyYpmStatus));
    // None of the three is stored, not even the third, which needs no notice of its own: the list
    // is saved as a whole or not at all.
    EXPECT_EQ(StoredStatus(first), Y_LStringW(BStatus::KeyInProduktion));
    EXPECT_EQ(StoredStatus(second), Y_LStringW(BStatus::KeyFertig));
    EXPECT_EQ(StoredStatus(third), Y_LStringW(BStatus::KeyVerfuegbar));
    // One finish notice, for the first document. The refused notice of the second never took
    // effect, so it is not taken back, which would have been a second finish.
    EXPECT_EQ(m_sales->CountCalls(Uc::ServiceFinishBeleg), 1);
    // The refused notice of the second, then the first taken back.
    ASSERT_EQ(m_sales->CountCalls(Uc::ServiceReactivateBeleg), 2);

    // A rating that is stored after all reads the documents anew.
    m_sales->ClearScripts();
    Y_ErrorLog log2;
    // The same ids now go through without notices. The first and third get the ratings that were
    // held back before.
    ASSERT_TRUE(m_uc->UpdateFBelegStatusListe(ids, log2, false));
    EXPECT_EQ(StoredStatus(first), Y_LStringW(BStatus::KeyFertig));
    EXPECT_EQ(StoredStatus(third), Y_LStringW(BStatus::KeyInProduktion));
}

// An id without a document makes the whole call fail with its own key, not with a failed notice or
// save.
TEST_F(BelegBearbeiten, AnUnknownDocumentFails)
{
    Y_Yid_Set ids;
    ids.Add(Y_YidFactory::GetNewYid());
    Y_ErrorLog log;
    EXPECT_FALSE(m_uc->UpdateFBelegStatusListe(ids, log, true));
    Y_Error all;
    log.ToError(all);
    EXPECT_TRUE(all.ContainsKey(Uc::KeyBelegIsNull));
}

TEST_F(BelegBearbeiten, ClosingADocumentLeavesThePositionsOfOrdersAlone)
{
    // One position is in an order and one is free; only the free one may be closed.
    const Y_ID id = AddBeleg("AU-5", BStatus::KeyVerfuegbar, {{V, true}, {V, false}});
    Y_DorvFertigungsBeleg prototype(id, true);
    auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(m_ws.Find(&prototype));
    ASSERT_NE(beleg, nullptr);
    Y_ErrorLog log;
    ASSERT_TRUE(m_uc->UpdateFStatusListForFBeleg(beleg, PStatus::Fertig(), log));
    Y_WorkSpace fresh(&m_db);
    Y_DorvFertigungsPosition pp;
    // The prototype is searched by document number, which finds both positions, whatever their
    // status.
    pp.SetBelegNr("AU-5");
    auto list = fresh.MultiFind(&pp, 100, true);
    ASSERT_NE(list, nullptr);
    int fertig = 0;
    for (int i = 0; i < list->GetAnzahl(); ++i) {
        const auto* p = dynamic_cast<const Y_DorvFertigungsPosition*>(list->GetElement(i));
        if (p->GetFPosStatus().IstFertig()) {
            ++fertig;
            EXPECT_FALSE(p->HasFertAuftragRef());
        }
    }
    // The exact count matters: had the call changed nothing, the check inside the loop would never
    // have run and the test would pass.
    EXPECT_EQ(fertig, 1);
    // The locks taken for the change must be released again by the time the call returns.
    EXPECT_EQ(m_uc->GetCurrentLockList().GetCount(), 0);
}

TEST_F(BelegBearbeiten, DeletingRemovesTheDocumentWithItsPositionsThenResetsIt)
{
    const Y_ID id = AddBeleg("AU-6", BStatus::KeyVerfuegbar, {{V, false}, {V, false}});
    // A second document with a position of its own shows that deleting touches only the one asked
    // for.
    const Y_ID other = AddBeleg("AU-7", BStatus::KeyVerfuegbar, {{V, false}});
    Y_DorvFertigungsBeleg prototype(id, true);
    auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(m_ws.Find(&prototype));
    ASSERT_NE(beleg, nullptr);
    // Read before the deletion, since the object is not used after it. The call reports this
    // record id, not the document id.
    const Y_ID ownId = beleg->GetYid().Get();
    EXPECT_TRUE(m_uc->IsBelegLoeschbar(beleg));
    Y_Yid_Array deleted;
    Y_ErrorLog log;
    ASSERT_TRUE(m_uc->BelegLoeschen(beleg, deleted, log)) << log.ToText().c_str();
    ASSERT_EQ(deleted.GetSize(), 1);
    EXPECT_EQ(deleted.GetAt(0), ownId);
    EXPECT_EQ(StoredStatus(id), Y_LStringW("(none)"));
    EXPECT_EQ(StoredStatus(other), Y_LStringW(BStatus::KeyVerfuegbar));
    Y_WorkSpace fresh(&m_db);
    Y_DorvFertigungsPosition pp;
    pp.SetBelegNr("AU-6");
    auto list = fresh.MultiFind(&pp, 100, true);
    ASSERT_NE(list, nullptr);
    // The positions are looked up on their own, because the missing document alone would not show
    // that they were removed with it.
    EXPECT_EQ(list->GetAnzahl(), 0);
    // The sales module is told to reset the document, once for the one deleted.
    EXPECT_EQ(m_sales->CountCalls(Uc::ServiceResetBeleg), 1);
}

// Every case starts with an available piece in an order and then changes one thing about it in the
// table. None of these changes may make the document deletable.
TEST_F(BelegBearbeiten, ADocumentWithAPositionInAnOrderIsNotDeletable)
{
    // Whatever its pieces, status or kind of order: deleting the document would take it from the order.
    using P = Y_DorvFertigungsPosition;
    // The second text of a pair is an UPDATE without a condition; the loop adds the WHERE for the
    // document's number. An empty text leaves the position as stored. The glass case clears the
    // normal order id and sets the glass order id instead.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"in production", ""},
        {"no pieces", "UPDATE FERTIGUNGSPOSITION SET " + P::GetColNameStueck().str() + " = 0"},
        {"finished", "UPDATE FERTIGUNGSPOSITION SET " + P::GetColNameFPosStatus().str() + " = 9"},
        {"in a glass order", "UPDATE FERTIGUNGSPOSITION SET " + P::GetColNameFAuftragID().str() + " = NULL, " +
                                 P::GetColNameGlasFAuftragID().str() + " = 7002"},
    };
    int n = 0;
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        const std::string nr = "AU-8" + std::to_string(n++);
        const Y_ID id = AddBeleg(nr.c_str(), BStatus::KeyInProduktion, {{V, true}});
        if (!change.empty()) {
            // The condition keeps the change to this case's document, as those of the earlier
            // cases are still in the table.
            ASSERT_TRUE(m_db.Execute(change + " WHERE " + P::GetColNameBelegNr().str() + " = '" + nr + "'"));
        }
        Y_DorvFertigungsBeleg prototype(id, true);
        auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(m_ws.Find(&prototype));
        ASSERT_NE(beleg, nullptr);
        ErrorSinkScope sink;
        EXPECT_FALSE(m_uc->IsBelegLoeschbar(beleg));
        // Checked first, because back() on an empty list is undefined.
        ASSERT_FALSE(sink.sink.Errors().empty());
        EXPECT_TRUE(sink.sink.Errors().back().ContainsKey(Uc::KeyNichtLoeschbar));
        EXPECT_TRUE(sink.sink.Errors().back().ContainsKey(Uc::KeyInProduktion));
    }
}

TEST_F(BelegBearbeiten, DatesAndToursAreStoredThenTold)
{
    const Y_ID id = AddBeleg("AU-10", BStatus::KeyVerfuegbar, {});
    Y_DorvFertigungsBeleg prototype(id, true);
    const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(m_ws.Find(&prototype));
    ASSERT_NE(beleg, nullptr);
    // The calls for dates and tours take the record's own id, not the document id that AddBeleg
    // returns.
    const Y_ID ownId = beleg->GetYid().Get();

    Y_Termin termin(Y_Date(2027, 5, 3));
    termin.SetBemerkung("vormittags");
    // Filled by the calls with the number of the document they changed.
    Y_LStringW belegNr;
    Y_ErrorLog log;
    // The name picks which date of the document is set: here the value ends up in the start and
    // the text of the assembly date.
    ASSERT_TRUE(m_uc->UpdateFBelegTermin(ownId, "y_montagetermin", termin, belegNr, log)) << log.ToText().c_str();
    EXPECT_EQ(belegNr, Y_LStringW("AU-10"));
    ASSERT_TRUE(m_uc->UpdateFBelegTour(ownId, "Nord", belegNr, log)) << log.ToText().c_str();
    {
        // This workspace ends with the block. The check after the refused notice uses another one,
        // so it cannot be answered with the tour loaded here.
        Y_WorkSpace fresh(&m_db);
        const auto* stored = dynamic_cast<const Y_DorvFertigungsBeleg*>(fresh.Find(&prototype));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetMontageBeginn().Get(), Y_Date(2027, 5, 3));
        EXPECT_EQ(stored->GetMontageText().Get(), Y_LStringW("vormittags"));
        EXPECT_EQ(stored->GetTour().Get(), Y_LStringW("Nord"));
    }
    ASSERT_EQ(m_sales->CountCalls(Uc::ServiceTerminChanged), 1);
    EXPECT_NE(m_sales->GetLastRequest(Uc::ServiceTerminChanged)->GetItemSequence("techniktermine"), nullptr);
    ASSERT_EQ(m_sales->CountCalls(Uc::ServiceTourChanged), 1);
    EXPECT_NE(m_sales->GetLastRequest(Uc::ServiceTourChanged)->GetItemClass("tour"), nullptr);

    // A refused notice leaves the new tour stored.
    m_sales->ScriptFailure(Uc::ServiceTourChanged);
    Y_ErrorLog log2;
    {
        ErrorSinkScope sink;
        // The call reports failure although the tour was saved, because here the save comes before
        // the notice. The status list works the other way round: there a refused notice keeps
        // everything from being stored.
        EXPECT_FALSE(m_uc->UpdateFBelegTour(ownId, "Süd", belegNr, log2));
    }
    Y_Error all;
    log2.ToError(all);
    EXPECT_TRUE(all.ContainsKey("ERR_DORV_UPDATE_YPM_TOUR"));
    Y_WorkSpace fresh(&m_db);
    const auto* stored = dynamic_cast<const Y_DorvFertigungsBeleg*>(fresh.Find(&prototype));
    EXPECT_EQ(stored->GetTour().Get(), Y_LStringW("Süd"));
}

TEST_F(BelegBearbeiten, TakingOverAndRefreshingADocumentOfTheSalesModule)
{
    Ypm_Beleg ypm;
    ypm.belegNr = "AU-20";
    ypm.belegArt = Y_AtVKBelegArt::KeyAuftrag;
    ypm.bezeichnung = "Neubau";
    Ypm_Position p;
    p.posNummer = p.posNrArchitekt = "1";
    p.posType = "DORV_POSTYPE_ARTIKEL";
    p.menge = "1";
    p.nummer = "ART-1";
    // Both positions are copies with the same number and article; only the ids set below tell them
    // apart.
    std::vector<Ypm_Position> positionen = {p, p};
    positionen[0].id = Y_YidFactory::GetNewYid();
    positionen[1].id = Y_YidFactory::GetNewYid();
    Y_Error error;
    ASSERT_TRUE(m_sales->AddBeleg(ypm, positionen, error)) << error.ToText().c_str();

    auto* fpos = dynamic_cast<Y_Uc_DorvFPositionBearbeiten*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFPositionBearbeiten"));
    ASSERT_NE(fpos, nullptr);
    // The document is taken over first and its positions second, both from the same data, and a
    // failure of the first step skips the second. The data is created anew on each call.
    auto takeOver = [&] {
        auto item = m_sales->CreateBelegData(ypm, true);
        Y_ID belegId;
        return m_uc->UpdateFertigungsBeleg(ypm.belegArt, ypm.belegNr, item.get()) &&
               fpos->BearbeiteFPositionenFromYPM(item.get(), ypm.belegArt, ypm.belegNr, belegId);
    };
    ASSERT_TRUE(takeOver());
    EXPECT_EQ(StoredStatus(ypm.id), Y_LStringW(BStatus::KeyVerfuegbar));
    ASSERT_TRUE(takeOver());   // again: refreshed, not doubled

    Y_WorkSpace fresh(&m_db);
    // Searched by number and kind, not by id, so a second record under another id would be found
    // as well.
    const Y_DorvFertigungsBeleg byNumber(ypm.belegNr, ypm.belegArt);
    auto belege = fresh.MultiFind(&byNumber, 10, true);
    ASSERT_NE(belege, nullptr);
    EXPECT_EQ(belege->GetAnzahl(), 1);
    Y_DorvFertigungsPosition pp;
    pp.SetBelegNr(ypm.belegNr);
    auto list = fresh.MultiFind(&pp, 100, true);
    ASSERT_NE(list, nullptr);
    // Two takeovers of two positions must still give two, not four.
    EXPECT_EQ(list->GetAnzahl(), 2);
}

TEST_F(BelegBearbeiten, TheDocumentsOfAnOrderAreRefreshedFromTheSalesModule)
{
    // A production document whose positions are in order 7001; the sales module knows it with a
    // newer customer number.
    const Y_ID id = AddBeleg("AU-30", BStatus::KeyInProduktion, {{V, true}});
    Ypm_Beleg ypm;
    ypm.id = id;
    ypm.belegNr = "AU-30";
    ypm.belegArt = Y_AtVKBelegArt::KeyAuftrag;
    ypm.gpNummer = "K-77";
    std::vector<Ypm_Position> none;
    Y_Error error;
    ASSERT_TRUE(m_sales->AddBeleg(ypm, none, error)) << error.ToText().c_str();

    // An order in memory is enough: its id matches the one AddBeleg puts into the position, and
    // that leads to the document.
    Y_DorvFertigungsAuftrag order(Y_ID(7001), nullptr);
    ErrorSinkScope sink;
    EXPECT_TRUE(m_uc->BelegFertigungsStatusUpdate(&order, nullptr));
    // The order has one document, so the sales module is asked for data once.
    EXPECT_EQ(m_sales->CountCalls("$fert_get_beleg_info"), 1);
    Y_WorkSpace fresh(&m_db);
    const Y_DorvFertigungsBeleg prototype(id, true);
    const auto* stored = dynamic_cast<const Y_DorvFertigungsBeleg*>(fresh.Find(&prototype));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetGPIdentNr().Get(), Y_LStringW("K-77"));
    // The refresh brings in the customer number but must not reset the production status, which
    // belongs to this side.
    EXPECT_EQ(stored->GetFBelegStatusKey().Get(), Y_LStringW(BStatus::KeyInProduktion));
}

// The lock row is written straight into the lock table under a foreign owner, so the use case
// meets it as if another workstation held the document.
TEST_F(BelegBearbeiten, ADocumentLockedElsewhereIsNotDeleted)
{
    const Y_ID id = AddBeleg("AU-40", BStatus::KeyVerfuegbar, {{V, false}});
    Y_DorvFertigungsBeleg prototype(id, true);
    auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(m_ws.Find(&prototype));
    ASSERT_NE(beleg, nullptr);
    // A workstation elsewhere holds the document.
    ASSERT_TRUE(m_db.Execute("INSERT INTO YDI_LOCKS (RESOURCE, OBJECT, LOCKKEY, KIND, OWNER, HOST, PID, PSTART,"
                             " HOLDCOUNT, LOCKTIME) VALUES ('FERTIGUNGSBELEG', '" +
                             beleg->GetYid().Get().ToString().ToUpper().str() +
                             "', '', 'O', 'anna@elsewhere:1', " + LiveHolderValues() + ", 1, '2027-01-01T00:00:00')"));
    Y_Yid_Array deleted;
    Y_ErrorLog log;
    Y_ScriptedResponder responder;
    // While this scope lives, the responder answers message boxes and records them for the checks
    // at the end.
    Y_ResponderScope scope(&responder);
    EXPECT_FALSE(m_uc->BelegLoeschen(beleg, deleted, log));
    EXPECT_EQ(deleted.GetSize(), 0);
    // The sales module must not be told of a reset for a document that still exists.
    EXPECT_EQ(m_sales->CountCalls(Uc::ServiceResetBeleg), 0);
    EXPECT_EQ(StoredStatus(id), Y_LStringW(BStatus::KeyVerfuegbar));
    // The holder is named once, without a question to retry.
    const auto questions = responder.Questions();
    ASSERT_EQ(questions.size(), 1u);
    // An OK button alone means that the user is informed and not asked to try again.
    EXPECT_EQ(questions[0].question.buttons, Y_MessageBox::ButtonsOk);
    EXPECT_NE(questions[0].question.message.str().find("anna@elsewhere"), std::string::npos);
}

}  // namespace
