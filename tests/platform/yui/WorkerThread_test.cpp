/*
 * Runs worker threads under the progress dialog's RunThread and checks what comes back: exit
 * codes, cancellation, gathered errors and progress. Each test supplies the worker's body as a
 * lambda, which runs on another thread while RunThread blocks the caller, so locals captured by
 * reference stay alive and are read after the run. The fixture puts a scripted responder in place
 * of the person and a recording sink behind the active error handler. Messages reported during a
 * run are gathered and reach the sink only when the gathering ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "YUI32U.h"

namespace {

// A worker whose body is a test's lambda.
class LambdaWorker : public Y_WorkerThread {
public:
    // The body gets the worker itself, so it can set progress and ask for cancellation. The flag
    // behind destroyed must outlive the worker, because the destructor writes to it.
    explicit LambdaWorker(std::function<int(LambdaWorker&)> body, bool* destroyed = nullptr)
        : m_body(std::move(body)), m_destroyed(destroyed)
    {
    }
    ~LambdaWorker() override
    {
        if (m_destroyed) *m_destroyed = true;
    }
    Y_LStringW ClassName() const override { return "LambdaWorker"; }

protected:
    int Run() override { return m_body(*this); }

private:
    std::function<int(LambdaWorker&)> m_body;
    bool* m_destroyed;
};

// Waits (bounded) until the worker is asked to stop; true when it was.
bool WaitForAbort(const IWorkerThread& w)
{
    // The limit turns a lost cancellation into a failed test instead of a hang. The steady clock
    // is not affected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!w.HasToAbort()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class WorkerThreadTest : public ::testing::Test {
protected:
    // The responder is declared before m_scope, so it exists when the scope takes its address and
    // outlives the scope on the way out.
    WorkerThreadTest() : m_scope(&responder) { m_previousSink = YGetActiveErrorHandler()->SetSink(&sink); }
    // The destructor body runs before the members are destroyed, so the handler lets go of the
    // sink while it still exists.
    ~WorkerThreadTest() override { YGetActiveErrorHandler()->SetSink(m_previousSink); }

    int Run(LambdaWorker& w, unsigned flags = 0)
    {
        return Y_ThreadProgressDlg::RunThread(nullptr, "PROCESS_TEST", {}, w, Y_ThreadProgressDlgSettings(flags));
    }

    Y_ScriptedResponder responder;
    Y_RecordingErrorHandler sink;

private:
    Y_ResponderScope m_scope;
    IErrorHandler* m_previousSink = nullptr;
};

}  // namespace

TEST_F(WorkerThreadTest, ExitCodeReachesTheCallerAndTheBodyRunsOnAnotherThread)
{
    // Both codes are tried so that a fixed result cannot pass. Each pass is a run of its own,
    // hence the two captions and two ends counted below.
    for (int expected : {0, 1}) {
        const auto caller = std::this_thread::get_id();
        std::thread::id ranOn;
        bool inWorker = false;
        // Capturing w inside its own initialiser is fine, since the body touches it only once the
        // run has started.
        LambdaWorker w([&](LambdaWorker&) {
            ranOn = std::this_thread::get_id();
            inWorker = Y_WorkerThread::IsInWorkerThread() && Y_WorkerThread::GetCurrentWorkerThread() == &w;
            return expected;
        });
        EXPECT_EQ(Run(w), expected);
        EXPECT_EQ(w.GetExitCode(), expected);
        EXPECT_NE(ranOn, caller);
        EXPECT_TRUE(inWorker);
        EXPECT_FALSE(Y_WorkerThread::IsInWorkerThread());
    }
    EXPECT_EQ(responder.ProgressCaptions().size(), 2u);
    EXPECT_EQ(responder.ProgressEnds(), 2);
}

TEST_F(WorkerThreadTest, HandedOverThreadIsDeletedAfterTheRun)
{
    bool destroyed = false;
    auto w = std::make_unique<LambdaWorker>([](LambdaWorker&) { return 0; }, &destroyed);
    // This overload takes ownership: the worker is gone when the call returns, whereas the
    // overload taking a reference leaves it to the caller.
    EXPECT_EQ(Y_ThreadProgressDlg::RunThread(nullptr, "PROCESS_TEST", {}, std::move(w), {}), 0);
    EXPECT_TRUE(destroyed);
    // A null worker is answered with the failure code 1.
    EXPECT_EQ(Y_ThreadProgressDlg::RunThread(nullptr, "PROCESS_TEST", {}, std::unique_ptr<Y_WorkerThread>(), {}), 1);
}

TEST_F(WorkerThreadTest, CancellationOfThePersonReachesTheRunningWorker)
{
    // Arranged before the run starts, so that the cancellation comes once the worker reports 50
    // percent.
    responder.CancelAtProgress(50);
    bool sawAbort = false;
    LambdaWorker w([&](LambdaWorker& self) {
        self.SetProgress(50);
        self.SetProgressText("Document 1 of 2");
        // Cancelling does not stop the thread by force; the body has to notice the request and
        // return by itself.
        sawAbort = WaitForAbort(self);
        return sawAbort ? 1 : 0;
    });
    EXPECT_EQ(Run(w), 1);
    EXPECT_TRUE(sawAbort);
    EXPECT_TRUE(w.IsCancelled());
    const auto updates = responder.ProgressUpdates();
    ASSERT_FALSE(updates.empty());
    // Setting the text keeps the percentage, so the last update carries both values.
    EXPECT_EQ(updates.back().percent, 50);
    EXPECT_EQ(updates.back().text, "Document 1 of 2");
}

TEST_F(WorkerThreadTest, NoCancelRunIgnoresTheCancelButton)
{
    responder.RequestCancel();
    LambdaWorker w([](LambdaWorker& self) {
        // Gives the cancel request, made before the run, time to arrive if it were wrongly passed
        // on.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return self.IsCancelled() ? 1 : 0;
    });
    EXPECT_EQ(Run(w, Y_ThreadProgressDlgSettings::FlagNoCancel), 0);
}

TEST_F(WorkerThreadTest, HandlerGathersDuringTheRunAndFlushesAfterwards)
{
    Y_ActiveErrorHandler& handler = *YGetActiveErrorHandler();
    ASSERT_FALSE(handler.IsGathering());
    bool gatheringInside = false;
    // Starts at a value other than 0, so that a body that never ran cannot look like an empty
    // sink.
    std::size_t reachedSinkDuringRun = 99;
    LambdaWorker w([&](LambdaWorker&) {
        gatheringInside = handler.IsGathering();
        Y_Error err;
        err.AddTailErrKey("DORV_ERR_TEST", {"4711"});
        handler.ReportError(err);
        handler.ReportText("document 4711 refreshed");
        handler.SetProgressText("Order : 4711");
        // Counted inside the body, while the handler is still gathering; after the run the same
        // messages must be in the sink.
        reachedSinkDuringRun = sink.Errors().size() + sink.Texts().size();
        return 0;
    });
    EXPECT_EQ(Run(w), 0);
    EXPECT_TRUE(gatheringInside);
    EXPECT_EQ(reachedSinkDuringRun, 0u);
    EXPECT_FALSE(handler.IsGathering());
    EXPECT_TRUE(sink.HasKey("DORV_ERR_TEST"));
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_EQ(sink.Texts()[0], "document 4711 refreshed");
    // The progress text went to the dialog (and on to the sink, which records it).
    EXPECT_EQ(responder.ProgressUpdates().back().text, "Order : 4711");
    EXPECT_EQ(sink.ProgressTexts().size(), 1u);
}

TEST_F(WorkerThreadTest, RunInsideAGatheringStarterLeavesTheFlushToTheStarter)
{
    Y_ActiveErrorHandler& handler = *YGetActiveErrorHandler();
    // The starter is already gathering, so the run must neither end that state nor flush. The
    // worker's text stays back until the starter restores its own saved state.
    const Y_ErrorHandlerState outer = handler.SaveStateAndGather();
    LambdaWorker w([&](LambdaWorker&) {
        handler.ReportText("from the worker");
        return 0;
    });
    EXPECT_EQ(Run(w), 0);
    EXPECT_TRUE(handler.IsGathering());
    EXPECT_TRUE(sink.Texts().empty());
    handler.RestoreStateAndFlush(outer);
    EXPECT_FALSE(handler.IsGathering());
    ASSERT_EQ(sink.Texts().size(), 1u);
}

TEST_F(WorkerThreadTest, SecondRunFromInsideAWorkerIsRefused)
{
    bool innerRan = false;
    // Neither 0 nor 1, so the code 1 checked below must come from the refused call.
    int innerCode = -1;
    LambdaWorker outer([&](LambdaWorker&) {
        LambdaWorker inner([&](LambdaWorker&) {
            innerRan = true;
            return 0;
        });
        // Called on the outer worker's thread while its run is still active. The refusal returns 1
        // without starting the inner body, and the outer run still ends with 0.
        innerCode = Run(inner);
        return 0;
    });
    EXPECT_EQ(Run(outer), 0);
    EXPECT_FALSE(innerRan);
    EXPECT_EQ(innerCode, 1);
    EXPECT_TRUE(sink.HasKey("YUI_ERR_WORKER_ALREADY_RUNNING"));
    EXPECT_FALSE(Y_ThreadProgressDlg::IsRunning());
}

TEST_F(WorkerThreadTest, ExceptionInTheBodyEndsTheRunWithFailure)
{
    // The return type has to be spelled out: a lambda that only throws is deduced as void and
    // would not fit a function returning int.
    LambdaWorker w([](LambdaWorker&) -> int { throw std::runtime_error("disk full"); });
    EXPECT_EQ(Run(w), 1);
    ASSERT_TRUE(sink.HasKey("YUI_ERR_WORKER_EXCEPTION"));
    // Find gives a position, so 0 or more means that the exception's text is part of the reported
    // error.
    EXPECT_GE(sink.Errors().back().ToText().Find("disk full"), 0);
}

TEST_F(WorkerThreadTest, StepMessagesAreListedWhenTheSettingsAskForIt)
{
    // One body serves two workers, so only the flag differs between the quiet run and the listed
    // one.
    auto body = [](LambdaWorker&) {
        YGetActiveErrorHandler()->StepMessage("Rule 1");
        YGetActiveErrorHandler()->StepMessage("Rule 2");
        return 0;
    };
    LambdaWorker quiet(body);
    EXPECT_EQ(Run(quiet), 0);
    EXPECT_TRUE(responder.ProgressLines().empty());
    LambdaWorker listed(body);
    EXPECT_EQ(Run(listed, Y_ThreadProgressDlgSettings::FlagShowDetailLines), 0);
    EXPECT_EQ(responder.ProgressLines(), (std::vector<Y_LStringW>{"Rule 1", "Rule 2"}));
    EXPECT_EQ(responder.ProgressFlags().back(), 4);
}

TEST_F(WorkerThreadTest, ProgressIndicatorInsideAWorkerDrivesTheRunsDialog)
{
    LambdaWorker w([](LambdaWorker& self) {
        {
            // The block ends both indicators before the progress is read, so the value must
            // outlast them. Two steps in a range of 4 make 50 percent.
            Y_WaitIndicator wait(0);
            Y_ProgressWaitIndicator progress(100, 100, nullptr);
            progress.SetRange(4);
            progress.StepIt();
            progress.StepIt();
        }
        return self.GetProgress() == 50 ? 0 : 1;
    });
    EXPECT_EQ(Run(w), 0);
    EXPECT_EQ(responder.ProgressEnds(), 1);   // only the run's own dialog
    // The wait indicator opens no display of its own inside a worker.
    EXPECT_EQ(responder.WaitsBegun(), 0);
}
