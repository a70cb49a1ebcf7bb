// Synchronising the production documents with the sales-document module on a worker thread.
#include <cstdint>
#include <string>

#include "orders/FAuftragBearbeitenFixture.h"
#include "yui/YScriptedResponder.h"

namespace {

class YpmSync : public FAuftragBearbeitenFixture {};

// A worker that is told to stop before it starts.
class Cancelled : public Y_WorkerThread {
public:
    Cancelled() { RequestCancel(); }

protected:
    int Run() override { return 0; }
};

TEST_F(YpmSync, ChangedDocumentsAreRefreshedDeletedAndLockedOnesAreReportedACancelStops)
{
    for (const char* nr : {"AU-9001", "AU-9002", "AU-9003", "AU-9004"}) AddAndTakeOver(nr, {1});
    // In the sales-document module one is renamed, one deleted; another workstation holds one.
    ASSERT_TRUE(m_db.Execute("UPDATE YPM_BELEG SET YPB_BEZEICHNUNG = 'Umgeplant' WHERE YPB_BELEGNR = 'AU-9001'"));
    ASSERT_TRUE(m_db.Execute("DELETE FROM YPM_BELEG WHERE YPB_BELEGNR = 'AU-9002'"));
    const long long lockedId = Scalar("SELECT FAB_ID AS N FROM FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'AU-9003'");
    LockElsewhere(Y_Uc_DorvBelegBearbeiten::LockKey, Y_ID(lockedId));
    ASSERT_TRUE(m_db.Execute("UPDATE YPM_BELEG SET YPB_BEZEICHNUNG = 'Auch neu' WHERE YPB_BELEGNR = 'AU-9003'"));

    auto* belege = UseCase<Y_Uc_DorvBelegBearbeiten>();
    // Cancelled before the first document: nothing is refreshed.
    {
        const Y_DorvFertigungsBeleg prototype;
        auto liste = m_ws.MultiFind(&prototype, 400, false);
        Cancelled thread;
        EXPECT_FALSE(belege->AuftragListeSynchronisieren(liste.get(), nullptr, &thread));
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG WHERE FAB_BEZEICHNUNG = 'Umgeplant'"), 0);
    }
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    ErrorSinkScope errors;
    EXPECT_TRUE(m_root->YPMAuftraegeSynchronisieren(nullptr));
    ClearInjections();
    EXPECT_EQ(responder.ProgressCaptions().size(), 1u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'AU-9001' AND "
                     "FAB_BEZEICHNUNG = 'Umgeplant'"),
              1);
    // The locked one is left as it was and named in the log shown at the end.
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG WHERE FAB_BEZEICHNUNG = 'Auch neu'"), 0);
    ASSERT_EQ(responder.ErrorLogs().size(), 1u);
    EXPECT_NE(responder.ErrorLogs()[0].text.str().find("AU-9003"), std::string::npos);
    // The one the module no longer has is still held, untouched.
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'AU-9002'"), 1);
}

// Documents the sales-document module left as they were cost reads only; what went stale is still
// rated or refreshed and written, and nothing else.
TEST_F(YpmSync, UnchangedDocumentsAreOnlyReadAStaleStatusIsStillWritten)
{
    for (const char* nr : {"AU-9101", "AU-9102"}) AddAndTakeOver(nr, {1, 2});
    auto* belege = UseCase<Y_Uc_DorvBelegBearbeiten>();
    // The commits that wrote, as the flushes of the database file tell them (a server's go uncounted).
    const auto sync = [&](std::uint64_t writes) {
        const Y_DorvFertigungsBeleg prototype;
        auto liste = m_ws.MultiFind(&prototype, 400, false);
        const std::uint64_t flushes = Y_DataBase::GetDiskFlushCount();
        EXPECT_TRUE(belege->AuftragListeSynchronisieren(liste.get(), nullptr, nullptr));
        if (!TestOnServer()) {
            EXPECT_EQ(Y_DataBase::GetDiskFlushCount() - flushes, writes);
        }
    };
    const long long modDates = Scalar("SELECT COUNT(DISTINCT FAB_MODDATE) AS N FROM FERTIGUNGSBELEG");
    sync(0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM YDI_LOCKS"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT FAB_MODDATE) AS N FROM FERTIGUNGSBELEG"), modDates);

    // Changed behind the loaded copies' back (another workstation): a status gone stale is rated
    // and written, a name the sales module does not know is refreshed.
    ASSERT_TRUE(m_db.Execute("UPDATE FERTIGUNGSBELEG SET FAB_IFBELEGSTATUS = 5 WHERE FAB_BELEGNR = 'AU-9102'"));
    sync(1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG WHERE FAB_IFBELEGSTATUS = 0"), 2);
    ASSERT_TRUE(m_db.Execute("UPDATE FERTIGUNGSBELEG SET FAB_BEZEICHNUNG = 'Fremd' WHERE FAB_BELEGNR = 'AU-9101'"));
    sync(1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG WHERE FAB_BEZEICHNUNG = 'Test'"), 2);
}

}  // namespace
