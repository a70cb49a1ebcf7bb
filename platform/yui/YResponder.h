#pragma once
#include <vector>

#include "YRL32U.h"
#include "yui/YFileDialog.h"
#include "yui/YFileName.h"

// A question of a message box as the responder sees it. Icon, button set and answer values are those
// of Y_MessageBox.
struct Y_MessageBoxQuestion {
    Y_LStringW message;
    Y_LStringW caption;
    int icon = 0;
    int buttons = 0;
};

// A choice among the rows of a list (a combo picker): each row is shown as its column texts.
struct Y_ChoiceQuestion {
    Y_LStringW caption;
    std::vector<std::vector<Y_LStringW>> rows;
};

struct Y_FileDialogQuestion {
    bool save = false;
    Y_LStringW title;
    Y_LStringW startFolder;
    Y_LStringW defaultName;   // save dialogs: the proposed file name
    Y_FileFilter filter;
};

// Whoever answers the dialogs of a headless process: the host's terminal responder asks the person, a
// test's Y_ScriptedResponder answers from a script. Message boxes and file dialogs may be asked from a
// worker thread; progress and wait calls come from the thread that runs the dialog.
class IY_Responder {
public:
    virtual ~IY_Responder() = default;

    // Returns the answer value (Y_MessageBox::AnswerOk ...).
    virtual int AskMessageBox(const Y_MessageBoxQuestion& question) = 0;
    // Returns the chosen file, or an empty name when the dialog was cancelled.
    virtual Y_FileName AskFileName(const Y_FileDialogQuestion& question) = 0;
    // Returns the index of the chosen row, or -1 when the dialog was closed without a choice. A
    // responder that cannot show lists closes the dialog.
    virtual int AskChoice(const Y_ChoiceQuestion& /*question*/) { return -1; }
    // A report written to an HTML file, to be shown under the title.
    virtual void ShowReport(const Y_LStringW& htmlFile, const Y_LStringW& title) = 0;
    // A problem list (error logs) as readable text, to be shown under the title.
    virtual void ShowErrorLog(const Y_LStringW& title, const Y_LStringW& text) = 0;

    // The progress dialog of a worker-thread run (flags: Y_ThreadProgressDlgSettings).
    virtual void BeginProgress(const Y_LStringW& caption, int flags) = 0;
    virtual void UpdateProgress(int percent, const Y_LStringW& text) = 0;
    // A detail line written beneath the progress (step messages of the run).
    virtual void ProgressLine(const Y_LStringW& /*text*/) {}
    // Polled while the run lasts; true once the person asked to cancel it.
    virtual bool IsCancelRequested() = 0;
    virtual void EndProgress() = 0;

    // Busy indicators of short waits (searches); type 0 is the plain hourglass.
    virtual void BeginWait(int /*type*/) {}
    virtual void EndWait() {}
};

// Installs the process's responder (null: none). Returns the previous one. The caller keeps ownership
// and keeps it alive while installed.
IY_Responder* YSetResponder(IY_Responder* responder);
// The installed responder, or the fallback that answers every question with its default (cancel or
// no, OK for a plain message), shows nothing and reports each unanswered question as a diagnostic text
// to the active error handler, so that a process without anybody to ask never waits.
IY_Responder* YGetResponder();
bool YHasResponder();

// Installs a responder for the lifetime of the scope and puts the previous one back afterwards.
class Y_ResponderScope {
public:
    explicit Y_ResponderScope(IY_Responder* responder) : m_previous(YSetResponder(responder)) {}
    ~Y_ResponderScope() { YSetResponder(m_previous); }
    Y_ResponderScope(const Y_ResponderScope&) = delete;
    Y_ResponderScope& operator=(const Y_ResponderScope&) = delete;
private:
    IY_Responder* m_previous;
};
