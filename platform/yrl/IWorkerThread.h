#pragma once
#include "yrl/YLStringW.h"

// What a running worker thread offers to the code it calls back: cancellation and progress.
// Implemented by the UI toolkit's Y_WorkerThread; passed around as a plain pointer (may be null
// when work runs on the calling thread).
class IWorkerThread {
public:
    virtual ~IWorkerThread() = default;
    // True once cancellation was requested (the person pressed cancel, or Ctrl-C in the host).
    virtual bool IsCancelled() const = 0;
    virtual void RequestCancel() = 0;
    // The question long loops ask before each item: stop now?
    virtual bool HasToAbort() const { return IsCancelled(); }
    // Progress in percent (0..100) and the text shown beside it.
    virtual void SetProgress(int percent) = 0;
    virtual void SetProgressText(const Y_LStringW& text) = 0;
};
