/*
 * Answers dialogs from three scripted queues, one each for message boxes, file names and row
 * choices, and records what was asked or shown. Each question takes the front entry of its own
 * queue; when that queue is empty, a cautious default is returned and the unscripted count goes
 * up. One mutex guards script and record alike, so a test may read while a worker thread asks. It
 * is not recursive, so a method holding it must not call another locking method of the class.
 */
#include "yui/YScriptedResponder.h"

#include "yui/YMessageBox.h"

// Entries are used in the order pushed and are not checked against the button set of the question
// they end up answering.
void Y_ScriptedResponder::PushAnswer(int answer) { std::lock_guard l(m_mutex); m_answers.push_back(answer); }
void Y_ScriptedResponder::PushFileName(const Y_FileName& file) { std::lock_guard l(m_mutex); m_files.push_back(file); }
void Y_ScriptedResponder::PushChoice(int rowIndex) { std::lock_guard l(m_mutex); m_choices.push_back(rowIndex); }
// The threshold replaces an earlier one and stays in force for later runs until Clear.
void Y_ScriptedResponder::CancelAtProgress(int percent) { std::lock_guard l(m_mutex); m_cancelAt = percent; }
// Sticks across runs: BeginProgress does not reset it, so each later run is cancelled too until
// Clear.
void Y_ScriptedResponder::RequestCancel() { std::lock_guard l(m_mutex); m_cancel = true; }

// Hands out a copy made under the lock, so the caller can walk it while a worker adds further
// questions. The other record getters work the same way.
std::vector<Y_ScriptedResponder::AskedQuestion> Y_ScriptedResponder::Questions() const { std::lock_guard l(m_mutex); return m_questions; }
std::vector<Y_FileDialogQuestion> Y_ScriptedResponder::FileQuestions() const { std::lock_guard l(m_mutex); return m_fileQuestions; }
std::vector<Y_ChoiceQuestion> Y_ScriptedResponder::ChoiceQuestions() const { std::lock_guard l(m_mutex); return m_choiceQuestions; }
std::vector<Y_ScriptedResponder::ShownReport> Y_ScriptedResponder::Reports() const { std::lock_guard l(m_mutex); return m_reports; }
std::vector<Y_ScriptedResponder::ShownLog> Y_ScriptedResponder::ErrorLogs() const { std::lock_guard l(m_mutex); return m_logs; }
std::vector<Y_LStringW> Y_ScriptedResponder::ProgressCaptions() const { std::lock_guard l(m_mutex); return m_captions; }
std::vector<int> Y_ScriptedResponder::ProgressFlags() const { std::lock_guard l(m_mutex); return m_flags; }
std::vector<Y_ScriptedResponder::ProgressUpdate> Y_ScriptedResponder::ProgressUpdates() const { std::lock_guard l(m_mutex); return m_updates; }
std::vector<Y_LStringW> Y_ScriptedResponder::ProgressLines() const { std::lock_guard l(m_mutex); return m_lines; }
int Y_ScriptedResponder::ProgressEnds() const { std::lock_guard l(m_mutex); return m_ends; }
int Y_ScriptedResponder::WaitsBegun() const { std::lock_guard l(m_mutex); return m_waitsBegun; }
int Y_ScriptedResponder::WaitsEnded() const { std::lock_guard l(m_mutex); return m_waitsEnded; }
int Y_ScriptedResponder::UnscriptedCount() const { std::lock_guard l(m_mutex); return m_unscripted; }

// Drops the remaining script together with the record, so answers for the next test have to be
// pushed after this call.
void Y_ScriptedResponder::Clear()
{
    std::lock_guard l(m_mutex);
    m_answers.clear();
    m_files.clear();
    m_choices.clear();
    m_choiceQuestions.clear();
    m_cancelAt.reset();
    m_cancel = false;
    m_lastPercent = 0;
    m_questions.clear();
    m_fileQuestions.clear();
    m_reports.clear();
    m_logs.clear();
    m_captions.clear();
    m_flags.clear();
    m_updates.clear();
    m_lines.clear();
    m_ends = m_waitsBegun = m_waitsEnded = m_unscripted = 0;
}

int Y_ScriptedResponder::AskMessageBox(const Y_MessageBoxQuestion& question)
{
    std::lock_guard l(m_mutex);
    // Starts from the default of the button set; a scripted answer overwrites it below.
    AskedQuestion asked{question, Y_MessageBox::DefaultAnswer(question.buttons), false};
    if (!m_answers.empty()) {
        asked.answer = m_answers.front();
        asked.scripted = true;
        m_answers.pop_front();
    } else {
        ++m_unscripted;
    }
    // Recorded once the answer is settled, so the record shows what the caller really got and
    // whether it came from the script.
    m_questions.push_back(asked);
    return asked.answer;
}

Y_FileName Y_ScriptedResponder::AskFileName(const Y_FileDialogQuestion& question)
{
    std::lock_guard l(m_mutex);
    // Recorded before the queue is looked at, so a dialog that finds no scripted file still
    // appears in the record.
    m_fileQuestions.push_back(question);
    if (m_files.empty()) {
        ++m_unscripted;
        // The empty name means cancelled. A scripted empty name has the same effect on the caller
        // but does not count as unscripted.
        return {};
    }
    Y_FileName f = m_files.front();
    m_files.pop_front();
    return f;
}

int Y_ScriptedResponder::AskChoice(const Y_ChoiceQuestion& question)
{
    std::lock_guard l(m_mutex);
    m_choiceQuestions.push_back(question);
    if (m_choices.empty()) {
        ++m_unscripted;
        return -1;
    }
    // The row is not compared with the rows of the question; an index past the end reaches the
    // caller, who has to check it.
    const int row = m_choices.front();
    m_choices.pop_front();
    return row;
}

void Y_ScriptedResponder::ShowReport(const Y_LStringW& htmlFile, const Y_LStringW& title)
{
    std::lock_guard l(m_mutex);
    m_reports.push_back({htmlFile, title});
}

void Y_ScriptedResponder::ShowErrorLog(const Y_LStringW& title, const Y_LStringW& text)
{
    std::lock_guard l(m_mutex);
    m_logs.push_back({title, text});
}

void Y_ScriptedResponder::BeginProgress(const Y_LStringW& caption, int flags)
{
    std::lock_guard l(m_mutex);
    m_captions.push_back(caption);
    m_flags.push_back(flags);
    // Without this, a run that ended at 100 would make a threshold of 50 cancel the next run
    // before its first update.
    m_lastPercent = 0;
}

void Y_ScriptedResponder::UpdateProgress(int percent, const Y_LStringW& text)
{
    std::lock_guard l(m_mutex);
    m_updates.push_back({percent, text});
    // Keeps the latest value, not the highest: if progress falls back below the threshold, the
    // cancel request lapses unless the caller has already acted on it.
    m_lastPercent = percent;
}

void Y_ScriptedResponder::ProgressLine(const Y_LStringW& text)
{
    std::lock_guard l(m_mutex);
    m_lines.push_back(text);
}

bool Y_ScriptedResponder::IsCancelRequested()
{
    std::lock_guard l(m_mutex);
    // With a threshold of 50, an update to 49 gives false and one to 50 gives true. A threshold of
    // 0 is met at the first poll, because the last percentage starts at 0.
    return m_cancel || (m_cancelAt && m_lastPercent >= *m_cancelAt);
}

void Y_ScriptedResponder::EndProgress() { std::lock_guard l(m_mutex); ++m_ends; }
void Y_ScriptedResponder::BeginWait(int) { std::lock_guard l(m_mutex); ++m_waitsBegun; }
void Y_ScriptedResponder::EndWait() { std::lock_guard l(m_mutex); ++m_waitsEnded; }
