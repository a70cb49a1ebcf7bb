// Batches: one order per document under the save lock, failures per document, cancelling.
#include <map>

#include "FAuftragNeuAnlegenFixture.h"
#include "support/ChildProcess.h"

namespace {

// Asks to stop once the given number of documents was begun.
class StopAfter : public IWorkerThread {
public:
    // The argument is how many documents may begin before the stop is asked for.
    explicit StopAfter(int documents) : m_left(documents) {}
    // Looks at the counter without moving it, so polling here uses up no document.
    bool IsCancelled() const override { return m_left < 0; }
    void RequestCancel() override {}
    // Each call counts as one document begun. With 2 the counter goes to 1, 0 and -1, so the third
    // call is the first to ask for a stop.
    bool HasToAbort() const override { return --m_left < 0; }
    void SetProgress(int) override {}
    void SetProgressText(const Y_LStringW&) override {}

private:
    // Mutable because the interface makes HasToAbort const, yet the call has to count.
    mutable int m_left;
};

class Batch : public FAuftragNeuAnlegenFixture {};

TEST_F(Batch, EachDocumentGetsItsOrderAndAFailureSkipsOnlyItsDocument)
{
    ErrorSinkScope errors;
    AddAndTakeOver("S1", {1, 2});
    AddAndTakeOver("S2", {1});
    AddAndTakeOver("S3", {3});
    // S2 has no free positions left.
    m_uc->Init();
    m_uc->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
    m_uc->SetBelegForAuftragAusBeleg(Y_AtVKBelegArt::KeyAuftrag, "S2");
    m_uc->SetFAuftragNr(NextNumber());
    // Uses up the single position of S2 through the one-document path, so the batch below finds
    // nothing left to order there.
    ASSERT_TRUE(m_uc->ErzeugeFertigungsAuftragAusBeleg());
    // Counted after the order for S2 exists, so the later difference of 2 stands for S1 and S3
    // alone.
    const long long before = Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG");

    // The result is true although S2 and NIX fail: orders for some of the documents are enough.
    EXPECT_TRUE(m_uc->FAuftraegeStapelAnlegen(BatchRequest({"S1", "S2", "S3", "NIX"}).get()));
    Y_String_Array made;
    ASSERT_TRUE(m_uc->GetFAuftragNrListe(made));
    ASSERT_EQ(made.GetSize(), 2);
    // Entries read "document|order number"; rfind with position 0 matches only at the start, so
    // this is a prefix test.
    EXPECT_EQ(made.GetAt(0).str().rfind("S1|", 0), 0u) << made.GetAt(0).str();
    EXPECT_EQ(made.GetAt(1).str().rfind("S3|", 0), 0u) << made.GetAt(1).str();
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyBelegNotFound));
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG"), before + 2);
    // Drops the three characters "S1|" and keeps the order number.
    const Y_LStringW s1 = Y_LStringW(made.GetAt(0).str().substr(3));
    const Y_DorvFertigungsAuftrag* order = StoredOrder(s1);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION WHERE FAP_FAUFTRAGNR = '" + s1.str() + "'"), 2);

    // The save lock is free again: another process can take it.
    ChildProcess holder({BuiltProgram("ydi_helper"), "hold", m_dir.Database("dorv.db"), "named", Uc::SaveLockName});
    EXPECT_EQ(holder.ReadLine(), "HELD");
    holder.Kill();
}

TEST_F(Batch, ANumberTakenMeanwhileCostsNoOtherDocumentItsOrderAndIsNeverStoredTwice)
{
    ErrorSinkScope errors;
    AddAndTakeOver("S1", {1});
    const std::vector<Y_ID> s2 = AddAndTakeOver("S2", {1, 2});
    AddAndTakeOver("S3", {1});
    Y_LStringW taken;
    // Another workstation stores an order under the number drawn for S2 after it was checked,
    // before S2's order is stored; its range's counter moves along, as a creation moves it.
    m_sales->SetCallObserver([&](const Y_LStringW& service, const Y_ExchangeItemClass& request) {
        const Y_ExchangeValue* nr = request.GetItemValueNotNull("belegnr");
        if (!taken.IsEmpty() || !service.EqualsNoCase(Uc::ServiceBelegInfo) || !nr || !nr->HasKind(X_TypeKind::String) ||
            nr->GetStringValue() != "S2")
            return;
        // Filling taken before the two calls below closes the guard above, so a further request
        // about S2 does not store a second foreign order.
        taken = m_uc->GetFAuftragNr();
        StoreOtherOrder(taken);
        UseCase<Y_Uc_DorvNummernkreis>()->UpdateNummernKreis(Y_AtFAuftragArt::AVFertigung(), taken);
    });
    const bool ran = m_uc->FAuftraegeStapelAnlegen(BatchRequest({"S1", "S2", "S3"}).get());
    // The observer holds references to locals of this test, so it is removed as soon as the batch
    // is done.
    m_sales->SetCallObserver(nullptr);
    EXPECT_TRUE(ran);
    // Without this the test could pass with no collision having happened at all.
    ASSERT_FALSE(taken.IsEmpty());

    std::map<std::string, std::string> made;
    Y_String_Array liste;
    ASSERT_TRUE(m_uc->GetFAuftragNrListe(liste));
    for (int i = 0; i < liste.GetSize(); ++i) {
        const std::string line = liste.GetAt(i).str();
        // Splits at the first "|" into document and order number, so the checks below don't depend
        // on the position in the list.
        made[line.substr(0, line.find('|'))] = line.substr(line.find('|') + 1);
    }
    EXPECT_TRUE(made.count("S1") && made.count("S3"));
    // The one row is the foreign order; a second would mean that the batch stored the same number
    // again.
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG WHERE FAX_AUFTRAGNR = '" + taken.str() + "'"), 1);
    // S2 is skipped and told, or goes on under another number; its positions follow it whole.
    const long long inOrder = Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION WHERE FAP_BELEGNR = 'S2'"
                                       " AND COALESCE(FAP_FAUFTRAGNR, '') <> ''");
    if (made.count("S2")) {
        EXPECT_NE(made["S2"], taken.str());
        EXPECT_EQ(inOrder, 2);
        const Y_DorvFertigungsPosition* p = StoredPosition(s2[1]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetFAuftragNr().Get().str(), made["S2"]);
    } else {
        // A skipped S2 must leave neither of its positions tied to an order, not even to the
        // foreign one.
        EXPECT_EQ(inOrder, 0);
        EXPECT_FALSE(errors.sink.Errors().empty());
    }
}

TEST_F(Batch, NothingIsMadeForABadRequestALockHeldElsewhereOrNoKnownDocument)
{
    ErrorSinkScope errors;
    AddAndTakeOver("S1", {1});
    const long long before = Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG");
    EXPECT_FALSE(m_uc->FAuftraegeStapelAnlegen(BatchRequest({"S1"}, false).get()));
    EXPECT_TRUE(errors.sink.HasKey("YAF_ERR_MISSING_XVALUE"));
    // With no document known the result is false, unlike a batch in which at least one order is
    // made.
    EXPECT_FALSE(m_uc->FAuftraegeStapelAnlegen(BatchRequest({"NIX", "NADA"}).get()));
    EXPECT_FALSE(m_uc->FAuftraegeStapelAnlegen(nullptr));
    {
        ChildProcess holder({BuiltProgram("ydi_helper"), "hold", m_dir.Database("dorv.db"), "named", Uc::SaveLockName});
        // Waiting for HELD makes sure the other process has the lock before the batch tries for
        // it.
        ASSERT_EQ(holder.ReadLine(), "HELD");
        EXPECT_FALSE(m_uc->FAuftraegeStapelAnlegen(BatchRequest({"S1"}).get()));
        EXPECT_TRUE(errors.sink.HasKey(Uc::KeySaveLocked));
        holder.Kill();
    }
    // One count covers all four refused calls above.
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG"), before);
    // Once free, the same batch runs.
    EXPECT_TRUE(m_uc->FAuftraegeStapelAnlegen(BatchRequest({"S1"}).get()));
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG"), before + 1);
}

TEST_F(Batch, ACancelLeavesExactlyTheDocumentsBefore)
{
    std::vector<Y_ID> ids;
    for (const char* nr : {"S1", "S2", "S3", "S4"}) {
        AddAndTakeOver(nr, {1});
        // This entry point takes document ids instead of numbers, so they are looked up by number.
        ids.push_back(Y_ID(Scalar(std::string("SELECT FAB_ID_BELEG AS N FROM FERTIGUNGSBELEG WHERE FAB_BELEGNR = '") + nr + "'")));
    }
    Y_Yid_Array belegIds;
    for (const Y_ID& id : ids) belegIds.Add(id);
    StopAfter stop(2);
    // A cancelled run returns false even though the orders made before the stop remain and are
    // listed.
    EXPECT_FALSE(m_uc->StapelFAuftragListeAnlegen(belegIds, nullptr, &stop));
    Y_String_Array made;
    ASSERT_TRUE(m_uc->GetFAuftragNrListe(made));
    ASSERT_EQ(made.GetSize(), 2);
    // The second entry being S2 shows that the documents were handled in the order given.
    EXPECT_EQ(made.GetAt(1).str().rfind("S2|", 0), 0u);
}

}  // namespace
