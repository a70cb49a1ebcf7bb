// The position edit use case on a real database, with the sales-document stand-in answering.
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include <map>

#include "frame/FrameFixture.h"

namespace {

using Pos = Y_DorvFertigungsPosition;
using Uc = Y_Uc_DorvFPositionBearbeiten;

// The tests put positions straight into the database with AddPos, build an order in memory with
// Order, let the use case work on both and read the rows back with Stored. The orders themselves
// are not saved: the positions refer to them by id and number only, so what the use case did is
// read from the position rows.
class FPositionBearbeiten : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        m_uc = dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
        ASSERT_NE(m_uc, nullptr);
    }

    // A stored position of a document; its sales position id and document id are new.
    Y_ID AddPos(const char* belegNr, const char* posNr, const char* status = Y_AtDorvPositionStatus::KeyVerfuegbar,
                const char* modul = "", const Y_DorvFertigungsAuftrag* in = nullptr)
    {
        // The position is created in m_ws, the frame's workspace, so it counts there as already
        // loaded when the use case runs.
        auto p = std::make_unique<Pos>(Y_YidFactory::GetNewYid(), &m_ws);
        p->SetLovPosId(Y_YidFactory::GetNewYid());
        // Positions with the same document number share one document id, which the tests later
        // look for in the set of affected documents.
        p->SetBelegId(BelegId(belegNr));
        p->SetBelegNr(belegNr);
        p->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
        p->SetPosNr(posNr);
        p->SetFPosStatus(Y_AtDorvPositionStatus(Y_LStringW(status)));
        // An empty module name leaves the position without a technical key, which is a case of its
        // own for the check of the modules.
        if (*modul) p->SetTechnicKey(Y_TechnikModulKey(modul, "K", "K"));
        if (in) {
            // These are the reference fields of the main order, filled whatever kind of order is
            // passed in.
            p->SetFAuftragId(in->GetYid().Get());
            p->SetFAuftragNr(in->GetFAuftragNr());
        }
        Y_DataStore store;
        store.Insert(p.get());
        // The chain stops at the first step that fails. The failure is recorded, but the id is
        // returned all the same.
        EXPECT_TRUE(m_ws.BeginTransaction(Y_LockList()) && m_ws.Store(store) && m_ws.CommitTransaction());
        // The id is read before release(), after which p no longer points to the position.
        const Y_ID id = p->GetYid().Get();
        // The stored object stays with the workspace, so the unique_ptr must not delete it.
        p.release();
        return id;
    }

    // The first call for a number generates its id and later calls return the same one, until
    // m_belegIds is cleared. So AddPos("B-7", ...) called four times gives four positions of one
    // document.
    Y_ID BelegId(const std::string& belegNr)
    {
        auto [it, added] = m_belegIds.try_emplace(belegNr, Y_ID());
        if (added) it->second = Y_YidFactory::GetNewYid();
        return it->second;
    }

    // The position as stored, read by a workspace of its own.
    std::unique_ptr<Pos> Stored(const Y_ID& id)
    {
        Y_WorkSpace fresh(&m_db);
        const Pos prototype(id);
        const auto* p = dynamic_cast<const Pos*>(fresh.Find(&prototype));
        // The copy is needed because the found object goes with the local workspace. Null means
        // that no such row is stored, which the deletion test relies on.
        return p ? std::make_unique<Pos>(*p) : nullptr;
    }

    // The order belongs to no workspace and is not stored. The sequence of the selection matters,
    // as the ranks follow from it, and an id in it need not belong to a stored position.
    static std::unique_ptr<Y_DorvFertigungsAuftrag> Order(const Y_AtFAuftragArt& art, const char* nr,
                                                         std::initializer_list<Y_ID> selection)
    {
        auto a = std::make_unique<Y_DorvFertigungsAuftrag>(Y_YidFactory::GetNewYid(), nullptr);
        a->SetFAuftragArt(art);
        a->SetFAuftragNr(nr);
        Y_Yid_Array ids;
        for (const Y_ID& id : selection) ids.Add(id);
        a->SetPositionsSelectionList(ids);
        return a;
    }

    // All entries of the log are gathered into one error, so the key is found whichever entry
    // carries it.
    static bool LogHas(const Y_ErrorLog& log, const char* key)
    {
        Y_Error all;
        log.ToError(all);
        return all.ContainsKey(key);
    }

    Uc* m_uc = nullptr;
    std::map<std::string, Y_ID> m_belegIds;
};

// The reference triple of each order kind: id, number and rank.
struct Ref {
    X_Id id;
    X_String nr;
    X_Int32 rang;
};
// A position has separate reference fields for each kind of order. The main order is the fallback
// when the kind is neither other nor glass production. The values in braces have to keep the
// sequence of Ref's members.
Ref RefOf(const Pos& p, const Y_AtFAuftragArt& art)
{
    if (art.IstSonstigeFertigung()) return {p.GetSonstFAuftragId(), p.GetSonstFAuftragNr(), p.GetSonstFAuftragRang()};
    if (art.IstGlasFertigung()) return {p.GetGlasFAuftragId(), p.GetGlasFAuftragNr(), p.GetGlasFAuftragRang()};
    return {p.GetFAuftragId(), p.GetFAuftragNr(), p.GetFAuftragRang()};
}

TEST_F(FPositionBearbeiten, ReferencesAndRanksFollowTheSelectionForEveryOrderKind)
{
    for (const Y_AtFAuftragArt& art :
         {Y_AtFAuftragArt::AVFertigung(), Y_AtFAuftragArt::GlasFertigung(), Y_AtFAuftragArt::SonstigeFertigung()}) {
        // Names the order kind in every failure message of this round, since the same assertions
        // run three times.
        SCOPED_TRACE(art.Get().c_str());
        const Y_ID a = AddPos("B-1", "1");
        const Y_ID b = AddPos("B-2", "2");
        // The selection puts b before a, against the sequence in which they were created. Ranks
        // count from 1 here, so b gets 1 and a gets 2, which shows that the selection decides.
        auto order = Order(art, "FA-1", {b, a});
        Y_Yid_Set belege;
        Y_ErrorLog log;
        ASSERT_TRUE(m_uc->UpdateFPositionenInFAuftrag(order.get(), belege, log));
        EXPECT_TRUE(belege.Contains(BelegId("B-1")) && belege.Contains(BelegId("B-2")));
        Ref ra = RefOf(*Stored(a), art);
        Ref rb = RefOf(*Stored(b), art);
        EXPECT_EQ(ra.id.Get(), order->GetYid().Get());
        EXPECT_EQ(ra.nr.Get(), Y_LStringW("FA-1"));
        EXPECT_EQ(ra.rang.Get(), 2);
        EXPECT_EQ(rb.rang.Get(), 1);

        // a leaves the order: the main order loses it, b moves up.
        Y_Yid_Array rest;
        rest.Add(b);
        order->SetPositionsSelectionList(rest);
        // The log is the same as in the first call, so the check that it is empty covers both
        // updates.
        ASSERT_TRUE(m_uc->UpdateFPositionenInFAuftrag(order.get(), belege, log));
        if (art.IstAVFertigung()) {
            EXPECT_TRUE(RefOf(*Stored(a), art).id.IsNull());
            EXPECT_EQ(RefOf(*Stored(b), art).rang.Get(), 1);
        }
        EXPECT_TRUE(log.IsEmpty());
        // Makes the next round generate new document ids for B-1 and B-2, while the rows of this
        // round stay in the database.
        m_belegIds.clear();
    }
}

TEST_F(FPositionBearbeiten, APositionOfAnotherOrderIsNeitherTakenNorAccepted)
{
    auto other = Order(Y_AtFAuftragArt::AVFertigung(), "FA-OTHER", {});
    // Belongs to another order through its id and number; that order itself is not stored.
    const Y_ID taken = AddPos("B-1", "1", Y_AtDorvPositionStatus::KeyVerfuegbar, "", other.get());
    const Y_ID fremd = AddPos("B-1", "2", Y_AtDorvPositionStatus::KeyInFremdProduktion);
    const Y_ID mirl = AddPos("B-1", "3", Y_AtDorvPositionStatus::KeyVerfuegbar, "veltomirl");
    const Y_ID plain = AddPos("B-1", "4");
    // An id that no stored position has.
    const Y_ID gone = Y_YidFactory::GetNewYid();
    // The three positions to be refused stand between and before the good ones, so the accepted
    // ids show that the check goes on after a refusal.
    auto order = Order(Y_AtFAuftragArt::AVFertigung(), "FA-2", {taken, mirl, fremd, gone, plain});

    Y_Yid_Array accepted;
    accepted.Add(Y_ID(1));   // kept: the list is appended to
    Y_String_Set modules;
    Y_ErrorLog log;
    // One refused position is enough for false, yet the acceptable ones are still added to the
    // list.
    EXPECT_FALSE(m_uc->CheckFPositionenFromFAuftrag(order.get(), accepted, modules, log));
    // The entry from before plus the two acceptable positions, which follow in the sequence of the
    // selection.
    ASSERT_EQ(accepted.GetSize(), 3);
    EXPECT_EQ(accepted.GetAt(1), mirl);
    EXPECT_EQ(accepted.GetAt(2), plain);
    // No position here names veltoro; it is reported although just one position carries a module
    // key, and that is veltomirl.
    EXPECT_TRUE(modules.Contains("veltomirl") && modules.Contains("veltoro"));
    // The three keys belong to the three refusals: taken by another order, in external production,
    // and not stored.
    EXPECT_TRUE(LogHas(log, Uc::KeyNotAvailable));
    EXPECT_TRUE(LogHas(log, Uc::KeyState));
    EXPECT_TRUE(LogHas(log, Uc::KeyPositionNotFound));
    // The check must leave no lock behind.
    EXPECT_TRUE(m_uc->GetCurrentLockList().GetCount() == 0);

    Y_Yid_Set belege;
    Y_ErrorLog log2;
    // The return value is left open here; what counts is that the free position is taken while the
    // one of the other order keeps its reference.
    m_uc->UpdateFPositionenInFAuftrag(order.get(), belege, log2);
    EXPECT_EQ(Stored(taken)->GetFAuftragNr().Get(), Y_LStringW("FA-OTHER"));
    EXPECT_EQ(Stored(plain)->GetFAuftragNr().Get(), Y_LStringW("FA-2"));
}

// The check reads the selection as it is stored now, however long it is: what another workstation
// changed since the positions were loaded counts, and the loaded positions show it afterwards.
TEST_F(FPositionBearbeiten, TheCheckReadsTheWholeSelectionAsStoredNow)
{
    std::vector<Y_ID> ids;
    // The position at index i gets the number i + 1.
    for (int i = 0; i < 70; ++i) ids.push_back(AddPos("B-9", std::to_string(i + 1).c_str()));
    const Y_ID gone = Y_YidFactory::GetNewYid();
    // Changed by another workstation after this one loaded them: one taken by an order, one in
    // external production now.
    auto other = Order(Y_AtFAuftragArt::AVFertigung(), "FA-ELSEWHERE", {});
    {
        // The change goes through a second workspace, so the objects m_ws loaded earlier still
        // show the old values when the check starts.
        Y_WorkSpace elsewhere(&m_db);
        Y_DataStore store;
        const Pos takenProto(ids[66]), fremdProto(ids[3]);
        auto* taken = dynamic_cast<Pos*>(elsewhere.Find(&takenProto));
        auto* fremd = dynamic_cast<Pos*>(elsewhere.Find(&fremdProto));
        ASSERT_TRUE(taken && fremd);
        taken->SetFAuftragId(other->GetYid().Get());
        taken->SetFAuftragNr(other->GetFAuftragNr());
        fremd->SetFPosStatus(Y_AtDorvPositionStatus::InFremdProduktion());
        store.Update(taken);
        store.Update(fremd);
        // An empty lock list is enough here, as nobody else works on these rows in the test.
        ASSERT_TRUE(elsewhere.BeginTransaction(Y_LockList()) && elsewhere.Store(store) && elsewhere.CommitTransaction());
    }
    Y_Yid_Array selection;
    // The test comes before the decrement, so i runs from 69 down to 0 and the loop ends without
    // the unsigned index wrapping into it. The selection is thus the reverse of the creation
    // sequence, with the unknown id placed right after ids[10].
    for (std::size_t i = ids.size(); i-- > 0;) {
        selection.Add(ids[i]);
        if (i == 10) selection.Add(gone);
    }
    auto order = Order(Y_AtFAuftragArt::AVFertigung(), "FA-9", {});
    order->SetPositionsSelectionList(selection);

    Y_Yid_Array accepted;
    Y_String_Set modules;
    Y_ErrorLog log;
    EXPECT_FALSE(m_uc->CheckFPositionenFromFAuftrag(order.get(), accepted, modules, log));
    // The expected list is built by walking the selection, so the comparison checks the sequence
    // as well as the content. Of 71 selected ids, 68 remain: the unknown one and the two changed
    // elsewhere drop out.
    Y_Yid_Array expected;
    for (int i = 0; i < selection.GetSize(); ++i) {
        const Y_ID id = selection.GetAt(i);
        if (id != gone && id != ids[66] && id != ids[3]) expected.Add(id);
    }
    EXPECT_EQ(accepted, expected);
    EXPECT_TRUE(LogHas(log, Uc::KeyNotAvailable));
    EXPECT_TRUE(LogHas(log, Uc::KeyState));
    EXPECT_TRUE(LogHas(log, Uc::KeyPositionNotFound));
    // m_ws loaded this position while it was free. If the other order's number shows up in it now,
    // the check has refreshed the loaded object and not just read the row aside.
    const auto* loaded = dynamic_cast<const Pos*>(m_ws.GetLoadedObject(Pos::GetStaticDataContainerDef()->GetTableName(), ids[66]));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetFAuftragNr().Get(), Y_LStringW("FA-ELSEWHERE"));
}

TEST_F(FPositionBearbeiten, StatusChangesAreStoredThenToldWithAllSalesPositions)
{
    // The selection stays empty on purpose of the test: the status update finds its positions by
    // the order reference they store, not by this list.
    auto order = Order(Y_AtFAuftragArt::AVFertigung(), "FA-3", {});
    const Y_ID a = AddPos("B-1", "1", Y_AtDorvPositionStatus::KeyVerfuegbar, "", order.get());
    // Already finished, so its status does not change; it serves to tell apart what is changed and
    // what is told.
    const Y_ID b = AddPos("B-2", "2", Y_AtDorvPositionStatus::KeyFertig, "", order.get());
    // The reply has to be scripted before the call that sends the notice.
    m_sales->ScriptReply(Uc::ServiceFinishPositionen, *Y_ScriptedServiceProvider::CreateOkReply());

    Y_Yid_Set belege;
    Y_ErrorLog log;
    ASSERT_TRUE(m_uc->UpdateFStatusListForFAuftrag(order.get(), Y_AtDorvPositionStatus::Fertig(), belege, log));
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_TRUE(Stored(a)->GetFPosStatus().IstFertig());
    EXPECT_TRUE(belege.Contains(BelegId("B-1")));
    EXPECT_FALSE(belege.Contains(BelegId("B-2")));   // unchanged
    ASSERT_EQ(m_sales->CountCalls(Uc::ServiceFinishPositionen), 1);
    Y_Yid_Array told;
    told.FromExchangeItem(m_sales->GetLastRequest(Uc::ServiceFinishPositionen).get());
    // The notice names every position of the order, including b, which needed no change, whereas
    // the set of documents holds only those with a change.
    EXPECT_EQ(told.GetSize(), 2);
    EXPECT_TRUE(told.Contains(Stored(a)->GetLovPosId().Get()) && told.Contains(Stored(b)->GetLovPosId().Get()));

    // The module refuses the notice: the statuses stay, the refusal is logged.
    m_sales->ScriptFailure(Uc::ServiceReactivatePositionen);
    Y_ErrorLog log2;
    {
        ErrorSinkScope sink;
        // True although the notice fails: the statuses are already stored by then, and a refusal
        // by the other module does not take them back.
        EXPECT_TRUE(m_uc->UpdateFStatusListForFAuftrag(order.get(), Y_AtDorvPositionStatus::Verfuegbar(), belege, log2));
    }
    EXPECT_TRUE(LogHas(log2, Uc::KeyStoring));
    EXPECT_TRUE(Stored(a)->GetFPosStatus().IstVerfuegbar());
    EXPECT_TRUE(Stored(b)->GetFPosStatus().IstVerfuegbar());
}

TEST_F(FPositionBearbeiten, APositionThatLeftTheOrderBeforeTheLockKeepsItsStatusAndIsNotTold)
{
    auto order = Order(Y_AtFAuftragArt::AVFertigung(), "FA-4", {});
    const Y_ID stays = AddPos("B-4", "1", Y_AtDorvPositionStatus::KeyVerfuegbar, "", order.get());
    const Y_ID leaves = AddPos("B-4", "2", Y_AtDorvPositionStatus::KeyVerfuegbar, "", order.get());
    // Another workstation takes the position out of the order between the search and the lock.
    ASSERT_TRUE(ExecuteTestSql(m_db, "CREATE TRIGGER away AFTER INSERT ON YDI_LOCKS BEGIN UPDATE FERTIGUNGSPOSITION SET "
                                     "FAP_FAUFTRAG_ID = NULL, FAP_FAUFTRAGNR = NULL WHERE FAP_ID = " +
                                     leaves.ToString().str() + "; END"));
    Y_Yid_Set belege;
    Y_ErrorLog log;
    // The trigger fires with the first lock row, which is after the search found both positions.
    // So the use case has to look at the order reference again once it holds the locks.
    ASSERT_TRUE(m_uc->UpdateFStatusListForFAuftrag(order.get(), Y_AtDorvPositionStatus::Fertig(), belege, log));
    // Left in place, the trigger would fire again on any later lock.
    ExecuteTestSql(m_db, "DROP TRIGGER away");
    EXPECT_TRUE(Stored(stays)->GetFPosStatus().IstFertig());
    EXPECT_TRUE(Stored(leaves)->GetFPosStatus().IstVerfuegbar());
    Y_Yid_Array told;
    told.FromExchangeItem(m_sales->GetLastRequest(Uc::ServiceFinishPositionen).get());
    // Two positions were found, but one had left by the time of the lock, so a single sales id is
    // told.
    EXPECT_EQ(told.GetSize(), 1);
    EXPECT_TRUE(told.Contains(Stored(stays)->GetLovPosId().Get()));
}

TEST_F(FPositionBearbeiten, ARefusedStatusSaveLeavesNothingChangedInMemory)
{
    auto order = Order(Y_AtFAuftragArt::AVFertigung(), "FA-5", {});
    const Y_ID a = AddPos("B-5", "1", Y_AtDorvPositionStatus::KeyVerfuegbar, "", order.get());
    ASSERT_TRUE(ExecuteTestSql(m_db, "CREATE TRIGGER refuse BEFORE UPDATE ON FERTIGUNGSPOSITION BEGIN "
                                     "SELECT RAISE(ABORT, 'refused'); END"));
    Y_Yid_Set belege;
    Y_ErrorLog log;
    {
        // Catches the error reported for the refused save within this block only.
        ErrorSinkScope sink;
        EXPECT_FALSE(m_uc->UpdateFStatusListForFAuftrag(order.get(), Y_AtDorvPositionStatus::Fertig(), belege, log));
    }
    ExecuteTestSql(m_db, "DROP TRIGGER refuse");
    // What the workspace holds is what is stored.
    const Pos prototype(a);
    // The search goes through m_ws and not through Stored, because the object in memory is what is
    // in question: it was set to finished for the save and must show the old status again.
    const auto* loaded = dynamic_cast<const Pos*>(m_ws.Find(&prototype));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->GetFPosStatus().IstVerfuegbar());
    // No notice may go out for statuses that were not stored.
    EXPECT_EQ(m_sales->CountCalls(Uc::ServiceFinishPositionen), 0);
}

TEST_F(FPositionBearbeiten, AnOrderWithoutPositionsSendsNothing)
{
    auto order = Order(Y_AtFAuftragArt::AVFertigung(), "FA-4", {});
    Y_Yid_Set belege;
    Y_ErrorLog log;
    // Having nothing to change counts as success, whereas a missing order below gives false.
    EXPECT_TRUE(m_uc->UpdateFStatusListForFAuftrag(order.get(), Y_AtDorvPositionStatus::Fertig(), belege, log));
    EXPECT_EQ(m_sales->CountCalls(Uc::ServiceFinishPositionen), 0);
    EXPECT_FALSE(m_uc->UpdateFStatusListForFAuftrag(nullptr, Y_AtDorvPositionStatus::Fertig(), belege, log));
    EXPECT_FALSE(m_uc->UpdateFPositionenInFAuftrag(nullptr, belege, log));
}

TEST_F(FPositionBearbeiten, PositionsOfADocument)
{
    auto first = Order(Y_AtFAuftragArt::AVFertigung(), "FA-5", {});
    auto second = Order(Y_AtFAuftragArt::AVFertigung(), "FA-6", {});
    AddPos("B-7", "1", Y_AtDorvPositionStatus::KeyVerfuegbar, "", first.get());
    AddPos("B-7", "2", Y_AtDorvPositionStatus::KeyVerfuegbar, "", first.get());
    AddPos("B-7", "3", Y_AtDorvPositionStatus::KeyVerfuegbar, "", second.get());
    // This position is in no order, so it adds no number to the result, yet it is deleted with its
    // document.
    const Y_ID free = AddPos("B-7", "4");
    // Belongs to another document and has to survive the deletion.
    const Y_ID elsewhere = AddPos("B-8", "1");

    Y_String_Set nummern;
    // The set is emptied before it is filled, unlike the list of accepted ids in the check, which
    // is appended to.
    nummern.Add("stale");
    Y_ErrorLog log;
    ASSERT_TRUE(m_uc->GetIncludedFAuftraegeInBeleg(Y_AtVKBelegArt::KeyAuftrag, "B-7", nummern, log));
    // Three positions in orders, but two of them share FA-5, so two numbers remain.
    EXPECT_EQ(nummern.GetSize(), 2);
    EXPECT_TRUE(nummern.Contains("FA-5") && nummern.Contains("FA-6"));

    Y_DataStore store;
    // Only registers the deletions in the store; the caller has to save them in a transaction, as
    // happens below.
    ASSERT_TRUE(m_uc->FPositionenLoeschenOfBeleg(&m_ws, Y_AtVKBelegArt::KeyAuftrag, "B-7", store, log));
    EXPECT_TRUE(Stored(free) != nullptr);   // registered only, not yet deleted
    ASSERT_TRUE(m_ws.BeginTransaction(Y_LockList()) && m_ws.Store(store) && m_ws.CommitTransaction());
    EXPECT_EQ(Stored(free), nullptr);
    EXPECT_NE(Stored(elsewhere), nullptr);
    // Without a workspace the call is refused.
    EXPECT_FALSE(m_uc->FPositionenLoeschenOfBeleg(nullptr, Y_AtVKBelegArt::KeyAuftrag, "B-7", store, log));
}

TEST_F(FPositionBearbeiten, APositionLockedElsewhereIsNotChangedWhenTheUserGivesUp)
{
    auto order = Order(Y_AtFAuftragArt::AVFertigung(), "FA-7", {});
    const Y_ID a = AddPos("B-1", "1", Y_AtDorvPositionStatus::KeyVerfuegbar, "", order.get());
    const Y_ID b = AddPos("B-1", "2", Y_AtDorvPositionStatus::KeyVerfuegbar, "", order.get());
    // Plants a lock on b under a foreign owner. The object is the id in upper case, and
    // LiveHolderValues supplies the values for HOST, PID and PSTART. Position a stays free, so the
    // request as a whole is only partly blocked.
    ASSERT_TRUE(m_db.Execute("INSERT INTO YDI_LOCKS (RESOURCE, OBJECT, LOCKKEY, KIND, OWNER, HOST, PID, PSTART,"
                             " HOLDCOUNT, LOCKTIME) VALUES ('FERTIGUNGSPOSITION', '" + b.ToString().ToUpper().str() +
                             "', '', 'O', 'anna@elsewhere:1', " + LiveHolderValues() + ", 1, '2027-01-01T00:00:00')"));
    Y_ScriptedResponder responder;   // asked to retry, the user says no
    // Puts the responder in charge of questions to the user until the end of the test.
    Y_ResponderScope scope(&responder);
    Y_Yid_Set belege;
    Y_ErrorLog log;
    EXPECT_FALSE(m_uc->UpdateFStatusListForFAuftrag(order.get(), Y_AtDorvPositionStatus::Fertig(), belege, log));
    // One refusal ends the attempt, without a second question.
    EXPECT_EQ(responder.Questions().size(), 1u);
    // Giving up is the user's decision and not an error, so the call returns false with an empty
    // log.
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_TRUE(belege.IsEmpty());
    // Position a could have been locked, but it is not changed when b cannot be.
    EXPECT_TRUE(Stored(a)->GetFPosStatus().IstVerfuegbar());   // all or nothing
    EXPECT_EQ(m_sales->CountCalls(Uc::ServiceFinishPositionen), 0);
}

}  // namespace
