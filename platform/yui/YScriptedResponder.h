#pragma once
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "yui/YResponder.h"

// A responder for tests: answers from a script and records every question and everything shown.
// A question with no scripted answer left gets the default answer (cancel or no; OK for a message)
// and is counted as unscripted. Safe to use from worker threads.
class Y_ScriptedResponder : public IY_Responder {
public:
    struct AskedQuestion {
        Y_MessageBoxQuestion question;
        int answer = 0;
        bool scripted = false;
    };
    struct ShownReport {
        Y_LStringW file;
        Y_LStringW title;
    };
    struct ShownLog {
        Y_LStringW title;
        Y_LStringW text;
    };
    struct ProgressUpdate {
        int percent = 0;
        Y_LStringW text;
    };

    // Script.
    void PushAnswer(int answer);
    void PushFileName(const Y_FileName& file);   // an empty name cancels the dialog
    void PushChoice(int rowIndex);               // -1 closes the choice without a row
    // Asks to cancel a run once it reports at least this percentage (0: as soon as it runs).
    void CancelAtProgress(int percent);
    void RequestCancel();

    // Record.
    std::vector<AskedQuestion> Questions() const;
    std::vector<Y_FileDialogQuestion> FileQuestions() const;
    std::vector<Y_ChoiceQuestion> ChoiceQuestions() const;
    std::vector<ShownReport> Reports() const;
    std::vector<ShownLog> ErrorLogs() const;
    std::vector<Y_LStringW> ProgressCaptions() const;
    std::vector<int> ProgressFlags() const;
    std::vector<ProgressUpdate> ProgressUpdates() const;
    std::vector<Y_LStringW> ProgressLines() const;
    int ProgressEnds() const;
    int WaitsBegun() const;
    int WaitsEnded() const;
    int UnscriptedCount() const;
    void Clear();

    // IY_Responder
    int AskMessageBox(const Y_MessageBoxQuestion& question) override;
    Y_FileName AskFileName(const Y_FileDialogQuestion& question) override;
    int AskChoice(const Y_ChoiceQuestion& question) override;
    void ShowReport(const Y_LStringW& htmlFile, const Y_LStringW& title) override;
    void ShowErrorLog(const Y_LStringW& title, const Y_LStringW& text) override;
    void BeginProgress(const Y_LStringW& caption, int flags) override;
    void UpdateProgress(int percent, const Y_LStringW& text) override;
    void ProgressLine(const Y_LStringW& text) override;
    bool IsCancelRequested() override;
    void EndProgress() override;
    void BeginWait(int type) override;
    void EndWait() override;

private:
    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::deque<Y_FileName> m_files;
    std::deque<int> m_choices;
    std::optional<int> m_cancelAt;
    bool m_cancel = false;
    int m_lastPercent = 0;

    std::vector<AskedQuestion> m_questions;
    std::vector<Y_FileDialogQuestion> m_fileQuestions;
    std::vector<Y_ChoiceQuestion> m_choiceQuestions;
    std::vector<ShownReport> m_reports;
    std::vector<ShownLog> m_logs;
    std::vector<Y_LStringW> m_captions;
    std::vector<int> m_flags;
    std::vector<ProgressUpdate> m_updates;
    std::vector<Y_LStringW> m_lines;
    int m_ends = 0;
    int m_waitsBegun = 0;
    int m_waitsEnded = 0;
    int m_unscripted = 0;
};
