#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "YRL32U.h"

class Y_Pac_Basis;

// A piece of work that runs on a thread of its own under the modal progress dialog
// (Y_ThreadProgressDlg::RunThread). A subclass supplies the body, Run, which returns the exit code:
// 0 success, anything else (by custom 1) failure. The body asks HasToAbort between items; it reports
// progress with SetProgress / SetProgressText, or through the active error handler's progress text.
class Y_WorkerThread : public IWorkerThread, public IObject {
public:
    Y_WorkerThread() = default;
    ~Y_WorkerThread() override = default;
    Y_WorkerThread(const Y_WorkerThread&) = delete;
    Y_WorkerThread& operator=(const Y_WorkerThread&) = delete;

    Y_LStringW ClassName() const override { return "Y_WorkerThread"; }

    bool IsCancelled() const override { return m_cancelled.load(); }
    void RequestCancel() override { m_cancelled.store(true); }
    void SetProgress(int percent) override;
    void SetProgressText(const Y_LStringW& text) override;

    int GetProgress() const { return m_percent.load(); }
    Y_LStringW GetProgressText() const;
    // Grows with every progress change, so a watcher sees whether anything is new.
    unsigned GetProgressSerial() const { return m_serial.load(); }
    // The body's exit code after a run; -1 before.
    int GetExitCode() const { return m_exitCode.load(); }

    // True on a thread that runs a worker's body (such code must not start a further run).
    static bool IsInWorkerThread();
    // The worker whose body runs on the calling thread, or null.
    static Y_WorkerThread* GetCurrentWorkerThread();

protected:
    virtual int Run() = 0;

private:
    friend class Y_ThreadProgressDlg;
    // Runs the body on the calling thread, marked as a worker thread; an exception ends it with 1
    // and is reported.
    int Execute();

    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_percent{0};
    std::atomic<unsigned> m_serial{0};
    std::atomic<int> m_exitCode{-1};
    mutable std::mutex m_textMutex;
    Y_LStringW m_text;
};

// How the progress dialog of a run looks.
class Y_ThreadProgressDlgSettings {
public:
    // The person cannot cancel the run (no cancel button; Ctrl-C ends the host instead).
    static constexpr unsigned FlagNoCancel = 1;
    // No percentage is known in advance: the bar shows activity until a percentage arrives.
    static constexpr unsigned FlagIndeterminate = 2;
    // Step messages of the run are listed beneath the bar.
    static constexpr unsigned FlagShowDetailLines = 4;

    Y_ThreadProgressDlgSettings() = default;
    explicit Y_ThreadProgressDlgSettings(unsigned flags) : m_flags(flags) {}

    void SetFlag(unsigned flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    bool HasFlag(unsigned flag) const { return (m_flags & flag) != 0; }
    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags; }

private:
    unsigned m_flags = 0;
};

// The modal progress dialog that runs a worker thread. RunThread starts the body on a new thread,
// waits until it ends and returns its exit code. Meanwhile it shows the caption (the resource text of
// the key with the parameters) and the worker's progress through the responder, and forwards a
// cancellation of the person to the worker. Around the run the active error handler gathers what is
// reported (from any thread) and flushes it to its sink when the run has ended. One run at a time: a
// second RunThread while one is running (or from inside a worker) is refused with
// "YUI_ERR_WORKER_ALREADY_RUNNING" and exit code 1, and its body does not run.
class Y_ThreadProgressDlg {
public:
    // The caller keeps the thread and may read it after the run.
    static int RunThread(Y_Pac_Basis* parent, const Y_LStringW& captionKey, const Y_StringParam_List& params,
                         Y_WorkerThread& thread, const Y_ThreadProgressDlgSettings& settings);
    // The dialog takes the thread over and deletes it after the run; a null thread gives exit code 1.
    static int RunThread(Y_Pac_Basis* parent, const Y_LStringW& captionKey, const Y_StringParam_List& params,
                         std::unique_ptr<Y_WorkerThread> thread, const Y_ThreadProgressDlgSettings& settings);

    static bool IsRunning();
};
