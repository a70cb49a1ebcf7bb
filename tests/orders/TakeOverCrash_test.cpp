// A workstation that dies (SIGKILL) while it takes documents over with their positions, holding
// locks: the next one takes the locks over and finds every document taken over whole or not at all.
#include <chrono>
#include <string>
#include <thread>

#include "orders/FAuftragNeuAnlegenFixture.h"
#include "support/ChildProcess.h"

namespace {

class TakeOverCrash : public FAuftragNeuAnlegenFixture {
protected:
    ErrorSinkScope errors;
};

TEST_F(TakeOverCrash, AKilledTakeOverLeavesEachDocumentWholeOrAbsentAndItsLocksAreTakenOver)
{
    constexpr int kBelege = 12;
    const std::string path = m_dir.Database("dorv.db");
    // Killed among the first documents (new ones, no locks), then while it takes the stored ones
    // over again (their positions locked); each kill lands somewhere in the next take-over.
    int round = 0;
    for (int took : {1, 2, 3, 5, 8, 9, 10, kBelege + 1, kBelege + 4, kBelege + 6, 2 * kBelege + 7}) {
        SCOPED_TRACE(took);
        ChildProcess helper({BuiltProgram("takeover_helper"), path, std::to_string(kBelege)});
        for (int n = 1; n <= took; ++n) ASSERT_EQ(helper.ReadLine(), "TOOK " + std::to_string(n));
        // A little later each round, so that the kills spread over the steps of a take-over.
        std::this_thread::sleep_for(std::chrono::microseconds(300 * (round++ % 8)));
        helper.Kill();

        // Its locks are free for the next process: the save lock and what it locked besides.
        ExpectLocksTakenOver();

        EXPECT_EQ(IntegrityCheck(), "ok");
        // Whole or absent: five positions and their document, or neither.
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM (SELECT FAP_BELEGNR FROM FERTIGUNGSPOSITION"
                         " GROUP BY FAP_BELEGNR HAVING COUNT(*) <> 5) AS d"),
                  0);
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION p WHERE NOT EXISTS (SELECT 1 FROM"
                         " FERTIGUNGSBELEG b WHERE b.FAB_BELEGNR = p.FAP_BELEGNR)"),
                  0);
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG b WHERE NOT EXISTS (SELECT 1 FROM"
                         " FERTIGUNGSPOSITION p WHERE p.FAP_BELEGNR = b.FAB_BELEGNR)"),
                  0);
        EXPECT_GE(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG"), std::min(took, kBelege));
    }
    // The documents taken over last are still whole for the next take-over here.
    EXPECT_FALSE(TakeOver(Y_AtVKBelegArt::KeyAuftrag, "K-1000").empty());
}

}  // namespace
