// Object locks of the base use case against a lock that a second real process holds.
#include <chrono>

#include "FrameFixture.h"
#include "support/ChildProcess.h"

namespace {

constexpr const char* kKind = "YDITEST";   // the object kind the helper process locks
constexpr long long kId = 4711;

using Retry = Y_Uc_DorvBasis::At_Retry;

// The helper process takes the lock of the object and keeps it until it is killed; "HELD" or
// "REFUSED" tells whether it got it.
std::unique_ptr<ChildProcess> TryHold(const std::string& db, std::string& answer)
{
    auto holder = std::make_unique<ChildProcess>(
        std::vector<std::string>{BuiltProgram("ydi_helper"), "hold", db, "object", std::to_string(kId)});
    answer = holder->ReadLine();
    return holder;
}

// Frees the lock (its holder goes away) when the user is asked for the first time.
class FreeingResponder : public Y_ScriptedResponder {
public:
    explicit FreeingResponder(ChildProcess& holder) : m_holder(holder) {}
    int AskMessageBox(const Y_MessageBoxQuestion& question) override
    {
        m_holder.Kill();
        return Y_ScriptedResponder::AskMessageBox(question);
    }

private:
    ChildProcess& m_holder;
};

class LockRetry : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        std::string answer;
        m_holder = TryHold(m_dir.Database("dorv.db"), answer);
        ASSERT_EQ(answer, "HELD");
    }
    void TearDown() override
    {
        m_holder.reset();
        YGetSettings()->RemoveAllUsers();
        FrameFixture::TearDown();
    }

    static bool Lock(TestUseCase& uc, int retry)
    {
        return uc.StartDataAccess(Y_ID(kId), kKind, true, static_cast<Retry>(retry));
    }

    std::unique_ptr<ChildProcess> m_holder;
};

TEST_F(LockRetry, SilentModeTriesSevenTimesWithShortPausesAndSaysNothing)
{
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    TestUseCase uc(&m_ws);
    EXPECT_FALSE(Lock(uc, Y_Uc_DorvBasis::RetrySilent));
    ASSERT_EQ(uc.pauses.size(), 6u);   // 7 attempts
    for (int pause : uc.pauses) {
        EXPECT_GE(pause, 50);
        EXPECT_LE(pause, 1049);
    }
    EXPECT_TRUE(responder.Questions().empty());
    EXPECT_TRUE(uc.GetCurrentLockList().IsEmpty());
    EXPECT_TRUE(uc.EndDataAccess());
}

TEST_F(LockRetry, SilentModeReallyWaitsBetweenAttempts)
{
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    TestUseCase uc(&m_ws);
    uc.sleepForReal = true;
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(Lock(uc, Y_Uc_DorvBasis::RetrySilent));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
    ASSERT_EQ(uc.pauses.size(), 6u);
    int planned = 0;
    for (int pause : uc.pauses) planned += pause;
    EXPECT_GE(waited.count(), planned);
    EXPECT_TRUE(responder.Questions().empty());
}

TEST_F(LockRetry, ReportModeShowsTheOwnerOnceAndFails)
{
    // The owner is followed by the user's name in parentheses only when the user manager knows a name.
    struct Case {
        const char* name;   // null: the user is unknown
        bool withName;
    };
    for (const Case& c : {Case{"Hanna Helper", true}, Case{nullptr, false}, Case{"", false}}) {
        YGetSettings()->RemoveAllUsers();
        if (c.name) YGetSettings()->AddUser(Y_User("helper", c.name, Y_ID(5)));
        Y_ScriptedResponder responder;
        Y_ResponderScope scope(&responder);
        TestUseCase uc(&m_ws);
        EXPECT_FALSE(Lock(uc, Y_Uc_DorvBasis::RetryReport));
        const auto questions = responder.Questions();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].question.buttons, Y_MessageBox::ButtonsOk);
        const std::string message = questions[0].question.message.str();
        const std::string owner = "helper@";
        EXPECT_NE(message.find(owner), std::string::npos) << message;
        EXPECT_EQ(message.find("(Hanna Helper)") != std::string::npos, c.withName) << message;
        if (!c.withName) {
            EXPECT_EQ(message.find('('), std::string::npos) << message;
        }
        EXPECT_TRUE(uc.pauses.empty());
        EXPECT_TRUE(uc.GetCurrentLockList().IsEmpty());
    }
}

// The holder named in a message is the one the refusal met: read again afterwards, the lock may
// have been let go meanwhile and the message would name nobody.
TEST_F(LockRetry, TheRefusalKeepsItsHolderAfterTheHolderLetGo)
{
    Y_LockList locks;
    locks.AddTail(YGetLockFactory()->CreateLock(Y_ID(kId), kKind, true));
    ASSERT_FALSE(YGetLockCtrl()->ApplyLockList(locks));
    m_holder->Kill();
    EXPECT_TRUE(YGetLockCtrl()->GetLockOwner(*locks.GetHead()).IsEmpty());
    EXPECT_TRUE(Y_LockCtrl::RefusalOwner(YGetLockCtrl()->GetLastError()).StartsWith("helper@"))
        << YGetLockCtrl()->GetLastError().ToText().str();
    // Another failure than a refusal names nobody.
    Y_Error other;
    other.AddTailErrKey("YDI_ERR_LOCK_TABLE");
    EXPECT_TRUE(Y_LockCtrl::RefusalOwner(other).IsEmpty());
}

TEST_F(LockRetry, AskModeRetriesAsLongAsTheUserWants)
{
    // 2 is what callers pass; any value but 0 and 1 asks as well.
    for (int mode : {2, 5}) {
        Y_ScriptedResponder responder;
        Y_ResponderScope scope(&responder);
        responder.PushAnswer(Y_MessageBox::AnswerRetry);
        responder.PushAnswer(Y_MessageBox::AnswerRetry);
        responder.PushAnswer(Y_MessageBox::AnswerCancel);
        TestUseCase uc(&m_ws);
        EXPECT_FALSE(Lock(uc, mode)) << mode;
        const auto questions = responder.Questions();
        ASSERT_EQ(questions.size(), 3u) << mode;
        for (const auto& q : questions) EXPECT_EQ(q.question.buttons, Y_MessageBox::ButtonsRetryCancel);
        EXPECT_TRUE(uc.GetCurrentLockList().IsEmpty());
    }
}

TEST_F(LockRetry, AskModeSucceedsOnceTheLockIsFreedAndADestroyedUseCaseReleasesIt)
{
    FreeingResponder responder(*m_holder);
    Y_ResponderScope scope(&responder);
    responder.PushAnswer(Y_MessageBox::AnswerRetry);
    std::string answer;
    {
        TestUseCase uc(&m_ws);
        ASSERT_TRUE(Lock(uc, Y_Uc_DorvBasis::RetryAsk));
        EXPECT_EQ(responder.Questions().size(), 1u);
        EXPECT_EQ(uc.GetCurrentLockList().GetCount(), 1);
        auto other = TryHold(m_dir.Database("dorv.db"), answer);
        EXPECT_EQ(answer, "REFUSED");
        // The use case goes away without EndDataAccess.
    }
    m_holder = TryHold(m_dir.Database("dorv.db"), answer);
    EXPECT_EQ(answer, "HELD");
}

TEST_F(LockRetry, EndDataAccessFreesTheLockForOthers)
{
    m_holder.reset();
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    TestUseCase uc(&m_ws);
    Y_Yid_Array ids;
    ids.Add(Y_ID(kId));
    ids.Add(Y_ID(kId + 1));
    ASSERT_TRUE(uc.StartDataAccess(ids, kKind, true, Y_Uc_DorvBasis::RetryReport));
    EXPECT_EQ(uc.GetCurrentLockList().GetCount(), 2);
    std::string answer;
    auto other = TryHold(m_dir.Database("dorv.db"), answer);
    EXPECT_EQ(answer, "REFUSED");
    EXPECT_TRUE(uc.EndDataAccess());
    EXPECT_TRUE(uc.GetCurrentLockList().IsEmpty());
    other = TryHold(m_dir.Database("dorv.db"), answer);
    EXPECT_EQ(answer, "HELD");
}

TEST_F(LockRetry, ASecondStartReleasesTheLocksOfTheFirst)
{
    m_holder.reset();
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    TestUseCase uc(&m_ws);
    std::string answer;
    // The same object again: still held in between and after.
    ASSERT_TRUE(Lock(uc, Y_Uc_DorvBasis::RetryReport));
    ASSERT_TRUE(Lock(uc, Y_Uc_DorvBasis::RetryReport));
    auto other = TryHold(m_dir.Database("dorv.db"), answer);
    EXPECT_EQ(answer, "REFUSED");
    // Another object: the first one is given back without EndDataAccess.
    ASSERT_TRUE(uc.StartDataAccess(Y_ID(kId + 1), kKind, true, Y_Uc_DorvBasis::RetryReport));
    EXPECT_EQ(uc.GetCurrentLockList().GetCount(), 1);
    other = TryHold(m_dir.Database("dorv.db"), answer);
    EXPECT_EQ(answer, "HELD");
    EXPECT_TRUE(responder.Questions().empty());
}

}  // namespace
