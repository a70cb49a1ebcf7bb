#pragma once
#include "YRL32U.h"

class Y_Pac_Basis;

// Busy indicator for the lifetime of the object (type 0: the plain hourglass). Inside a worker thread
// it shows nothing: the progress dialog of the run is already up.
class Y_WaitIndicator {
public:
    explicit Y_WaitIndicator(int type = 0);
    ~Y_WaitIndicator();
    Y_WaitIndicator(const Y_WaitIndicator&) = delete;
    Y_WaitIndicator& operator=(const Y_WaitIndicator&) = delete;
private:
    bool m_shown;
};

// A progress bar over a counted loop: given the number of rows (SetRange) and advanced once per row
// (StepIt). It is built with (range, updates, parent): the initial range and how many times at most
// the bar is redrawn over the whole range (100: once per percent). Inside a worker thread it drives
// the progress of that thread's dialog instead of a bar of its own.
class Y_ProgressWaitIndicator {
public:
    Y_ProgressWaitIndicator(int range = 100, int updates = 100, Y_Pac_Basis* parent = nullptr);
    ~Y_ProgressWaitIndicator();
    Y_ProgressWaitIndicator(const Y_ProgressWaitIndicator&) = delete;
    Y_ProgressWaitIndicator& operator=(const Y_ProgressWaitIndicator&) = delete;

    void SetRange(int range);
    void SetPos(int pos);
    void StepIt() { SetPos(m_pos + 1); }
    void SetText(const Y_LStringW& text);

    int GetRange() const { return m_range; }
    int GetPos() const { return m_pos; }
    int GetPercent() const;

private:
    void Show(bool force);

    int m_range;
    int m_updates;
    int m_pos = 0;
    int m_lastBucket = -1;
    Y_LStringW m_text;
    IWorkerThread* m_worker;   // set when running inside a worker thread
};
