/*
 * Turns the lifetime of an object into begin and end calls on the installed responder. On a worker
 * thread the plain indicator stays silent and the progress one feeds the worker, whose dialog does
 * the showing.
 */
#include "yui/YWaitIndicator.h"

#include <algorithm>

#include "yui/YResponder.h"
#include "yui/YWorkerThread.h"

Y_WaitIndicator::Y_WaitIndicator(int type) : m_shown(!Y_WorkerThread::IsInWorkerThread())
{
    if (m_shown) YGetResponder()->BeginWait(type);
}

Y_WaitIndicator::~Y_WaitIndicator()
{
    // Uses the decision made at construction, so begin and end calls stay paired.
    if (m_shown) YGetResponder()->EndWait();
}

Y_ProgressWaitIndicator::Y_ProgressWaitIndicator(int range, int updates, Y_Pac_Basis*)
    : m_range(std::max(range, 0)), m_updates(std::max(updates, 1)), m_worker(Y_WorkerThread::GetCurrentWorkerThread())
{
    if (!m_worker) YGetResponder()->BeginProgress({}, 0);
    Show(true);
}

Y_ProgressWaitIndicator::~Y_ProgressWaitIndicator()
{
    if (!m_worker) YGetResponder()->EndProgress();
}

void Y_ProgressWaitIndicator::SetRange(int range)
{
    m_range = std::max(range, 0);
    m_pos = std::min(m_pos, m_range);
    Show(true);
}

void Y_ProgressWaitIndicator::SetPos(int pos)
{
    m_pos = std::clamp(pos, 0, m_range);
    Show(false);
}

void Y_ProgressWaitIndicator::SetText(const Y_LStringW& text)
{
    m_text = text;
    Show(true);
}

int Y_ProgressWaitIndicator::GetPercent() const
{
    // Widened before multiplying: position 30,000,000 times 100 would overflow an int.
    return m_range > 0 ? static_cast<int>(static_cast<long long>(m_pos) * 100 / m_range) : 0;
}

void Y_ProgressWaitIndicator::Show(bool force)
{
    // A loop over a million rows must not redraw a million times.
    const int bucket = m_range > 0 ? static_cast<int>(static_cast<long long>(m_pos) * m_updates / m_range) : 0;
    // With range 1000 and 100 updates, positions 0 to 9 share bucket 0 and position 10 opens
    // bucket 1, so only every tenth step is shown.
    if (!force && bucket == m_lastBucket) return;
    m_lastBucket = bucket;
    if (m_worker) {
        m_worker->SetProgress(GetPercent());
        if (force && !m_text.IsEmpty()) m_worker->SetProgressText(m_text);
    } else {
        YGetResponder()->UpdateProgress(GetPercent(), m_text);
    }
}
