/*
 * Runs a worker's body on its own thread while the calling thread serves the dialog. The worker
 * leaves percentage and text in guarded fields and raises a serial number; the calling thread
 * polls these, passes changes to the responder and carries a cancel request back. For the
 * duration, the active error handler gathers errors and uses a temporary sink that turns its
 * progress texts and step messages into dialog output. The setup is undone in a fixed order once
 * the worker has been joined.
 */
#include "yui/YWorkerThread.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "yui/YResponder.h"

namespace {

// Set per thread by Execute, so code deep inside a body can find its worker without being handed
// it.
thread_local Y_WorkerThread* t_current = nullptr;
// Process-wide claim on the single run; taken and released in RunThread.
std::atomic<bool> g_running{false};

constexpr auto kPollInterval = std::chrono::milliseconds(50);

void ReportRunError(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail = {})
{
    Y_Error err;
    err.AddTailErrKey(key, std::move(params));
    if (!detail.IsEmpty()) err.AddTailDetailError(detail);
    YGetActiveErrorHandler()->ReportError(err);
}

// Sink of the active error handler while a run lasts. Progress texts and step messages of the run go
// to the dialog (and on to the previous sink, which may record them); errors and texts are gathered
// by the handler meanwhile and only reach this sink if someone reports past the gathering.
class RunSink final : public IErrorHandler {
public:
    RunSink(IErrorHandler* previous, Y_WorkerThread& thread, bool detailLines)
        : m_previous(previous), m_thread(thread), m_detailLines(detailLines)
    {
    }

    void ReportError(const Y_Error& error) override
    {
        if (m_previous) m_previous->ReportError(error);
        else std::fprintf(stderr, "error: %s\n", error.ToText().c_str());
    }
    void ReportText(const Y_LStringW& text) override
    {
        if (m_previous) m_previous->ReportText(text);
        else std::fprintf(stderr, "note: %s\n", text.c_str());
    }
    void SetProgressText(const Y_LStringW& text) override
    {
        m_thread.SetProgressText(text);
        if (m_previous) m_previous->SetProgressText(text);
    }
    void StepMessage(const Y_LStringW& text) override
    {
        // A step message also becomes the progress text, so it shows even when detail lines are
        // off.
        m_thread.SetProgressText(text);
        if (m_detailLines) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(text);
        }
        if (m_previous) m_previous->StepMessage(text);
    }

    std::vector<Y_LStringW> TakeLines()
    {
        std::lock_guard lock(m_mutex);
        std::vector<Y_LStringW> out;
        // Swapping empties the list in the same locked step, so each line is delivered once and
        // the responder is called without this lock held.
        out.swap(m_lines);
        return out;
    }

private:
    IErrorHandler* m_previous;
    Y_WorkerThread& m_thread;
    bool m_detailLines;
    std::mutex m_mutex;
    std::vector<Y_LStringW> m_lines;
};

// Shows what is new of the run's progress; called on the dialog's thread only.
class ProgressPump {
public:
    ProgressPump(IY_Responder& responder, Y_WorkerThread& thread, RunSink& sink)
        : m_responder(responder), m_thread(thread), m_sink(sink)
    {
    }
    void Pump()
    {
        const unsigned serial = m_thread.GetProgressSerial();
        // A worker that has not reported anything still has serial 0, equal to the initial m_seen,
        // so no update is sent for it.
        if (serial != m_seen) {
            m_seen = serial;
            m_responder.UpdateProgress(m_thread.GetProgress(), m_thread.GetProgressText());
        }
        for (const auto& line : m_sink.TakeLines()) m_responder.ProgressLine(line);
    }
private:
    IY_Responder& m_responder;
    Y_WorkerThread& m_thread;
    RunSink& m_sink;
    unsigned m_seen = 0;
};

}  // namespace

void Y_WorkerThread::SetProgress(int percent)
{
    m_percent.store(percent < 0 ? 0 : (percent > 100 ? 100 : percent));
    // Raised after the value is stored: a watcher that sees the new serial also finds the new
    // percentage. The other order could leave the last change unshown.
    ++m_serial;
}

void Y_WorkerThread::SetProgressText(const Y_LStringW& text)
{
    {
        std::lock_guard lock(m_textMutex);
        m_text = text;
    }
    ++m_serial;
}

Y_LStringW Y_WorkerThread::GetProgressText() const
{
    std::lock_guard lock(m_textMutex);
    return m_text;
}

bool Y_WorkerThread::IsInWorkerThread() { return t_current != nullptr; }

Y_WorkerThread* Y_WorkerThread::GetCurrentWorkerThread() { return t_current; }

int Y_WorkerThread::Execute()
{
    Y_WorkerThread* outer = t_current;
    t_current = this;
    // Stays 1 when Run throws, so an exception counts as failure. Nothing may escape from here,
    // since an exception leaving a thread's function terminates the process.
    int code = 1;
    try {
        code = Run();
    } catch (const std::exception& e) {
        ReportRunError("YUI_ERR_WORKER_EXCEPTION", {ClassName()}, e.what());
    } catch (...) {
        ReportRunError("YUI_ERR_WORKER_EXCEPTION", {ClassName()}, "...");
    }
    t_current = outer;
    m_exitCode.store(code);
    return code;
}

bool Y_ThreadProgressDlg::IsRunning() { return g_running.load(); }

int Y_ThreadProgressDlg::RunThread(Y_Pac_Basis*, const Y_LStringW& captionKey, const Y_StringParam_List& params,
                                   Y_WorkerThread& thread, const Y_ThreadProgressDlgSettings& settings)
{
    bool expected = false;
    // The exchange tests and claims the flag in one step, so of two threads starting at once only
    // one gets through. A refusal comes before anything on the worker or the handler is changed.
    if (Y_WorkerThread::IsInWorkerThread() || !g_running.compare_exchange_strong(expected, true)) {
        ReportRunError("YUI_ERR_WORKER_ALREADY_RUNNING", {thread.ClassName()});
        return 1;
    }
    // Releases the claim on every way out of the function, including an exception.
    struct RunningGuard {
        ~RunningGuard() { g_running.store(false); }
    } runningGuard;

    const Y_LStringW caption =
        captionKey.IsEmpty() ? Y_LStringW() : Y_Error::EntryText({Y_ErrorEntry::Kind::Key, captionKey, params});
    IY_Responder& responder = *YGetResponder();
    Y_ActiveErrorHandler& handler = *YGetActiveErrorHandler();
    const bool canCancel = !settings.HasFlag(Y_ThreadProgressDlgSettings::FlagNoCancel);

    // Each run starts afresh: a thread object run again does not inherit the last run's cancellation.
    thread.m_exitCode.store(-1);
    thread.m_cancelled.store(false);
    const Y_ErrorHandlerState saved = handler.SaveStateAndGather();
    RunSink sink(handler.GetSink(), thread, settings.HasFlag(Y_ThreadProgressDlgSettings::FlagShowDetailLines));
    IErrorHandler* previousSink = handler.SetSink(&sink);
    responder.BeginProgress(caption, static_cast<int>(settings.GetFlags()));

    // The worker's lambda refers to these locals, so they must outlive it; the join below ensures
    // that.
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    int code = 1;
    ProgressPump pump(responder, thread, sink);
    std::thread worker;
    try {
        worker = std::thread([&] {
            // Runs without the mutex held; otherwise the dialog loop could not wake to show
            // progress or ask for a cancellation.
            thread.Execute();
            std::lock_guard lock(mutex);
            done = true;
            cv.notify_all();
        });
    } catch (const std::system_error& e) {
        ReportRunError("YUI_ERR_WORKER_NOT_STARTED", {thread.ClassName()}, e.what());
    }
    if (worker.joinable()) {
        for (;;) {
            {
                std::unique_lock lock(mutex);
                // Wakes at once when the body ends, otherwise after 50 ms for a round of polling.
                // The predicate covers a body that finished before the wait began.
                if (cv.wait_for(lock, kPollInterval, [&] { return done; })) break;
            }
            // Once the worker is marked cancelled the responder is not asked again. This is only a
            // request: the loop goes on until the body returns.
            if (canCancel && !thread.IsCancelled() && responder.IsCancelRequested()) thread.RequestCancel();
            pump.Pump();
        }
        worker.join();
        code = thread.GetExitCode();
    }
    // Shows what arrived between the last poll and the end of the body; a short run may have no
    // other pump.
    pump.Pump();
    responder.EndProgress();

    // Someone who installed a sink of their own meanwhile keeps it.
    if (handler.GetSink() == &sink) handler.SetSink(previousSink);
    // Must follow the sink change: what was gathered is flushed to the sink now set, and the local
    // one is about to be destroyed.
    handler.RestoreStateAndFlush(saved);
    return code;
}

int Y_ThreadProgressDlg::RunThread(Y_Pac_Basis* parent, const Y_LStringW& captionKey, const Y_StringParam_List& params,
                                   std::unique_ptr<Y_WorkerThread> thread, const Y_ThreadProgressDlgSettings& settings)
{
    if (!thread) {
        ReportRunError("YUI_ERR_WORKER_MISSING", {});
        return 1;
    }
    // The parameter owns the worker until this call returns, so the reference stays valid for the
    // whole run.
    return RunThread(parent, captionKey, params, *thread, settings);
}
