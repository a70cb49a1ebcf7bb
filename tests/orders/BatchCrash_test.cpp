// A workstation killed (SIGKILL) in the middle of a batch, at random moments: every order whole or
// absent, no position pointing at a missing order, no number twice, and the next batch takes the
// dead process's locks over.
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "orders/FAuftragNeuAnlegenFixture.h"
#include "support/ChildProcess.h"

namespace {

class BatchCrash : public FAuftragNeuAnlegenFixture {
protected:
    // The documents with free positions, by number.
    std::vector<std::string> FreeDocuments()
    {
        Y_WorkSpace fresh(&m_db);
        const auto rows = fresh.DynamicSQLFind("SELECT DISTINCT FAP_BELEGNR AS NR FROM FERTIGUNGSPOSITION WHERE"
                                               " COALESCE(FAP_FAUFTRAGNR, '') = '' ORDER BY FAP_BELEGNR",
                                               1000);
        std::vector<std::string> numbers;
        for (int i = 0; rows && i < rows->GetAnzahl(); ++i) {
            X_String nr;
            if (rows->GetElement(i)->GetString("NR", nr)) numbers.push_back(nr.Get().str());
        }
        return numbers;
    }

    ErrorSinkScope errors;
};

TEST_F(BatchCrash, AKilledBatchLeavesEachOrderWholeOrAbsentAndItsLocksAreTakenOver)
{
    constexpr int kTrials = 20, kOffered = 3;
    for (int i = 0; i < kTrials * kOffered + 2; ++i)
        AddAndTakeOver(("K-" + std::to_string(1000 + i)).c_str(), {1, 1, 1, 1, 1});
    const std::string path = m_dir.Database("dorv.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<std::string> free = FreeDocuments();
        ASSERT_GE(free.size(), 2u);
        free.resize(std::min<std::size_t>(free.size(), kOffered));
        std::vector<std::string> args = {BuiltProgram("batch_helper"), path};
        args.insert(args.end(), free.begin(), free.end());
        const long long before = Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG");
        ChildProcess helper(args);
        // Killed while it stores the first, second or third document's order, somewhere in it.
        const int storing = std::uniform_int_distribution<int>(1, kOffered)(random);
        for (int n = 0; n < storing; ++n) ASSERT_EQ(helper.ReadLine(), "STORING");
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 15000)(random)));
        helper.Kill();

        // Its locks are free for the next process: the save lock and what it locked besides.
        ExpectLocksTakenOver();

        EXPECT_EQ(IntegrityCheck(), "ok");
        // Whole or absent: every position of a document in its order, or none.
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM (SELECT FAP_BELEGNR FROM FERTIGUNGSPOSITION GROUP BY FAP_BELEGNR"
                         " HAVING SUM(CASE WHEN COALESCE(FAP_FAUFTRAGNR, '') <> '' THEN 1 ELSE 0 END) NOT IN (0, COUNT(*))) AS d"),
                  0);
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION p WHERE COALESCE(p.FAP_FAUFTRAGNR, '') <> ''"
                         " AND NOT EXISTS (SELECT 1 FROM FERTIGUNGSAUFTRAG a WHERE a.FAX_AUFTRAGNR = p.FAP_FAUFTRAGNR)"),
                  0);
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG a WHERE NOT EXISTS (SELECT 1 FROM"
                         " FERTIGUNGSPOSITION p WHERE p.FAP_FAUFTRAGNR = a.FAX_AUFTRAGNR)"),
                  0);
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM (SELECT FAX_AUFTRAGNR FROM FERTIGUNGSAUFTRAG GROUP BY"
                         " FAX_AUFTRAGNR HAVING COUNT(*) > 1) AS n"),
                  0);
        // The orders of the documents before the one it was storing are there.
        EXPECT_GE(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG"), before + storing - 1);
    }
    // What is left is made by a batch here, in full.
    std::vector<std::string> left = FreeDocuments();
    ASSERT_GE(left.size(), 2u);
    EXPECT_TRUE(m_uc->FAuftraegeStapelAnlegen(BatchRequest(left).get()));
    EXPECT_TRUE(FreeDocuments().empty());
}

}  // namespace
