#pragma once
#include <csignal>
#include <cstdio>
#include <mutex>

#include "YUI32U.h"

// How the host answers the questions of the component.
enum class HostAnswerMode {
    Ask,   // ask the person on the terminal
    Yes,   // --yes: answer every question with OK or yes (a retry question with cancel)
    No,    // --no: answer every question with no or cancel
};

// The host's responder: asks the person on the terminal (questions and messages on the error stream,
// answers read from the input), tells a problem log as a report of the component (HostMessages.h), draws the progress of a worker-thread run as a bar on stderr when that
// is a terminal and as plain lines otherwise, and turns Ctrl-C during a run into a cancellation of the
// run; a second Ctrl-C ends the program. At the end of the input every question gets its default
// answer.
class HostTerminalResponder final : public IY_Responder {
public:
    explicit HostTerminalResponder(HostAnswerMode mode, std::FILE* in = stdin, std::FILE* out = stderr);
    ~HostTerminalResponder() override;
    HostTerminalResponder(const HostTerminalResponder&) = delete;
    HostTerminalResponder& operator=(const HostTerminalResponder&) = delete;

    int AskMessageBox(const Y_MessageBoxQuestion& question) override;
    Y_FileName AskFileName(const Y_FileDialogQuestion& question) override;
    void ShowReport(const Y_LStringW& htmlFile, const Y_LStringW& title) override;
    void ShowErrorLog(const Y_LStringW& title, const Y_LStringW& text) override;
    void BeginProgress(const Y_LStringW& caption, int flags) override;
    void UpdateProgress(int percent, const Y_LStringW& text) override;
    void ProgressLine(const Y_LStringW& text) override;
    bool IsCancelRequested() override;
    void EndProgress() override;

private:
    // Callers hold m_mutex.
    bool ReadLine(Y_LStringW& line);
    void ClearBar();
    void DrawBar();
    void Print(const Y_LStringW& text);

    HostAnswerMode m_mode;
    std::FILE* m_in;
    std::FILE* m_out;
    bool m_tty;
    std::recursive_mutex m_mutex;

    int m_depth = 0;
    Y_LStringW m_caption;
    int m_flags = 0;
    int m_percent = -1;
    Y_LStringW m_text;
    bool m_barShown = false;
    int m_plainDecade = -1;
    Y_LStringW m_plainText;

    bool m_sigintInstalled = false;
    struct sigaction m_oldSigint {};
};
