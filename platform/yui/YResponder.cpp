/*
 * Holds the one responder through which questions, reports and progress reach a person, and stands
 * in when none is installed. YGetResponder never returns null: its fallback answers at once and
 * notes questions, reports and logs to the active error handler, while progress calls do nothing.
 */
#include "yui/YResponder.h"

#include <atomic>

#include "yui/YMessageBox.h"

namespace {

// Answers what nobody can be asked, and says so: a lost question must show up in the diagnostics.
class Y_FallbackResponder final : public IY_Responder {
public:
    int AskMessageBox(const Y_MessageBoxQuestion& q) override
    {
        const int answer = Y_MessageBox::DefaultAnswer(q.buttons);
        Note("no one to answer the question \"" + q.message + "\" (" + q.caption + "); answered " +
             Y_MessageBox::AnswerName(answer));
        return answer;
    }
    Y_FileName AskFileName(const Y_FileDialogQuestion& q) override
    {
        Note("no one to choose a file for \"" + q.title + "\"; dialog cancelled");
        return {};
    }
    int AskChoice(const Y_ChoiceQuestion& q) override
    {
        Note("no one to choose from \"" + q.caption + "\"; dialog closed");
        return -1;
    }
    void ShowReport(const Y_LStringW& htmlFile, const Y_LStringW& title) override
    {
        Note("report \"" + title + "\" written to " + htmlFile);
    }
    void ShowErrorLog(const Y_LStringW& title, const Y_LStringW& text) override { Note(title + ":\n" + text); }
    void BeginProgress(const Y_LStringW&, int) override {}
    void UpdateProgress(int, const Y_LStringW&) override {}
    // Never cancelled, so an unattended run goes on.
    bool IsCancelRequested() override { return false; }
    void EndProgress() override {}

private:
    static void Note(const Y_LStringW& text) { YGetActiveErrorHandler()->ReportText(text); }
};

std::atomic<IY_Responder*> g_responder{nullptr};

}  // namespace

// Returns the previous responder so that a caller can put it back; null restores the fallback. The
// pointer is not owned and must stay valid while installed.
IY_Responder* YSetResponder(IY_Responder* responder) { return g_responder.exchange(responder); }

IY_Responder* YGetResponder()
{
    static Y_FallbackResponder fallback;
    // Loaded once, so the test and the result use the same pointer even if another thread swaps
    // it.
    IY_Responder* r = g_responder.load();
    return r ? r : &fallback;
}

bool YHasResponder() { return g_responder.load() != nullptr; }
