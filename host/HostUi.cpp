/*
 * Puts the component's questions, messages and progress on a terminal and brings the answers back.
 * One recursive mutex keeps output of several threads apart, and text printed while a bar stands
 * erases the bar first and draws it again below. BeginProgress and EndProgress come in pairs that
 * may nest: only the outermost pair starts and ends the run and swaps the Ctrl-C handler in and
 * out. The first Ctrl-C sets a flag that the worker polls through IsCancelRequested.
 */
#include "HostUi.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Holds only 0 or 1. The handler writes it while other code reads it, hence volatile and
// sig_atomic_t.
volatile std::sig_atomic_t g_interrupts = 0;

// Ctrl-C during a run: the first asks the run to stop, the second ends the program.
extern "C" void OnInterrupt(int)
{
    // A handler may interrupt stdio in the middle of a call, so fprintf and exit are ruled out
    // here; write and _exit are allowed. The exit code 130 is 128 plus the signal number 2.
    if (g_interrupts > 0) {
        static const char msg[] = "\nerror: interrupted\n";
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, msg, sizeof msg - 1);
        ::_exit(130);
    }
    g_interrupts = 1;
    static const char msg[] = "\nwarning: cancelling (press Ctrl-C again to quit)\n";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, msg, sizeof msg - 1);
}

int TerminalWidth(std::FILE* out)
{
    winsize ws{};
    // The call fails when out is no terminal, and some terminals report 0 columns; both cases, and
    // widths up to 20, count as 80.
    if (::ioctl(::fileno(out), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 20) return ws.ws_col;
    return 80;
}

// A negative percent means unknown progress and gives one "~" followed by dots. Otherwise the
// division rounds down: at width 24, 50 percent fills 12 places and 99 percent fills 23, so the
// bar is full only from 100 on.
Y_LStringW Bar(int percent, int width)
{
    Y_LStringW bar("[");
    const int filled = percent < 0 ? 0 : percent * width / 100;
    for (int i = 0; i < width; ++i) bar += (i < filled ? "#" : (percent < 0 && i == 0 ? "~" : "."));
    bar += "]";
    return bar;
}

}  // namespace

HostTerminalResponder::HostTerminalResponder(HostAnswerMode mode, std::FILE* in, std::FILE* out)
    : m_mode(mode), m_in(in), m_out(out), m_tty(::isatty(::fileno(out)) != 0)
{
}

HostTerminalResponder::~HostTerminalResponder()
{
    // Covers a run that never reached its EndProgress; the process would otherwise keep this
    // handler.
    if (m_sigintInstalled) ::sigaction(SIGINT, &m_oldSigint, nullptr);
}

void HostTerminalResponder::Print(const Y_LStringW& text)
{
    ClearBar();
    std::fprintf(m_out, "%s\n", text.c_str());
    std::fflush(m_out);
    DrawBar();
}

// False at the end of the input or on a failed or interrupted read; line is then left as it was.
bool HostTerminalResponder::ReadLine(Y_LStringW& line)
{
    char* buf = nullptr;
    std::size_t cap = 0;
    const ssize_t n = ::getline(&buf, &cap, m_in);
    if (n < 0) {
        // getline may have allocated the buffer even when it fails.
        std::free(buf);
        return false;
    }
    std::string s(buf, static_cast<std::size_t>(n));
    std::free(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    line = Y_LStringW(std::move(s));
    return true;
}

int HostTerminalResponder::AskMessageBox(const Y_MessageBoxQuestion& q)
{
    // Held while waiting for the answer too, so progress from a worker stands still until the
    // question is settled.
    std::lock_guard lock(m_mutex);
    ClearBar();
    const Y_LStringW head = q.caption.IsEmpty() ? q.message : q.caption + ": " + q.message;
    int answer = Y_MessageBox::DefaultAnswer(q.buttons);
    if (q.buttons == Y_MessageBox::ButtonsOk) {
        // A plain message needs nobody to press OK.
        std::fprintf(m_out, "%s\n", head.c_str());
        answer = Y_MessageBox::AnswerOk;
    } else if (m_mode != HostAnswerMode::Ask) {
        answer = m_mode == HostAnswerMode::Yes ? Y_MessageBox::AffirmativeAnswer(q.buttons)
                                               : Y_MessageBox::NegativeAnswer(q.buttons);
        std::fprintf(m_out, "%s -> %s (%s)\n", head.c_str(), Y_MessageBox::AnswerName(answer).c_str(),
                     m_mode == HostAnswerMode::Yes ? "--yes" : "--no");
    } else {
        std::fprintf(m_out, "%s\n", head.c_str());
        for (;;) {
            std::fprintf(m_out, "%s? ", Y_MessageBox::ChoicesText(q.buttons).c_str());
            std::fflush(m_out);
            Y_LStringW line;
            if (!ReadLine(line)) {
                std::fprintf(m_out, "\n(no answer: %s)\n", Y_MessageBox::AnswerName(answer).c_str());
                break;
            }
            if (Y_MessageBox::ParseAnswer(q.buttons, line, answer)) break;
        }
    }
    std::fflush(m_out);
    DrawBar();
    return answer;
}

Y_FileName HostTerminalResponder::AskFileName(const Y_FileDialogQuestion& q)
{
    std::lock_guard lock(m_mutex);
    ClearBar();
    Y_FileName chosen;
    if (m_mode == HostAnswerMode::Ask) {
        std::fprintf(m_out, "%s\n", q.title.c_str());
        if (!q.startFolder.IsEmpty()) std::fprintf(m_out, "  folder: %s\n", q.startFolder.c_str());
        for (const auto& f : q.filter.GetItems())
            std::fprintf(m_out, "  %s (*%s)\n", f.GetName().c_str(), f.GetExtension().c_str());
        if (q.save && !q.defaultName.IsEmpty()) std::fprintf(m_out, "file name [%s]: ", q.defaultName.c_str());
        else std::fprintf(m_out, "file name (empty to cancel): ");
        std::fflush(m_out);
        Y_LStringW line;
        if (ReadLine(line)) {
            line.Trim();
            // An empty line takes the proposed name only when saving; when opening it cancels. At
            // the end of the input chosen stays empty, which cancels in both cases.
            chosen = line.IsEmpty() && q.save ? Y_FileName(q.defaultName) : Y_FileName(line);
        } else {
            std::fprintf(m_out, "\n");
        }
    } else if (m_mode == HostAnswerMode::Yes && q.save) {
        // Unattended, only a proposed file name can be taken.
        chosen = Y_FileName(q.defaultName);
    }
    if (chosen.IsEmpty()) std::fprintf(m_out, "%s: cancelled\n", q.title.c_str());
    std::fflush(m_out);
    DrawBar();
    return chosen;
}

void HostTerminalResponder::ShowReport(const Y_LStringW& htmlFile, const Y_LStringW& title)
{
    std::lock_guard lock(m_mutex);
    Print("report \"" + title + "\": " + htmlFile);
}

void HostTerminalResponder::ShowErrorLog(const Y_LStringW& title, const Y_LStringW& text)
{
    // One line like every other message; the command decides whether it is an error or a warning.
    YGetActiveErrorHandler()->ReportText(title + ": " + text);
}

void HostTerminalResponder::BeginProgress(const Y_LStringW& caption, int flags)
{
    std::lock_guard lock(m_mutex);
    if (m_depth++ > 0) return;   // a bar inside a run shows in the run's bar
    m_caption = caption;
    m_flags = flags;
    m_percent = (flags & static_cast<int>(Y_ThreadProgressDlgSettings::FlagIndeterminate)) ? -1 : 0;
    m_text.Empty();
    // No decade is -1 in a run with percentages, so its first update prints a line even at 0
    // percent.
    m_plainDecade = -1;
    m_plainText.Empty();
    if (!m_tty && !caption.IsEmpty()) std::fprintf(m_out, "%s ...\n", caption.c_str());
    if (!(flags & static_cast<int>(Y_ThreadProgressDlgSettings::FlagNoCancel)) && !m_sigintInstalled) {
        // Cleared before the handler goes in, so that an earlier press cannot cancel the new run.
        g_interrupts = 0;
        struct sigaction sa {};
        sa.sa_handler = OnInterrupt;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;   // no restart: a question waiting for input sees the interruption
        m_sigintInstalled = ::sigaction(SIGINT, &sa, &m_oldSigint) == 0;
    }
    DrawBar();
}

void HostTerminalResponder::UpdateProgress(int percent, const Y_LStringW& text)
{
    std::lock_guard lock(m_mutex);
    if (m_depth == 0) return;
    // A run without percentages (-1) ignores 0 and turns into one with percentages at the first
    // value above 0. A run that already has them takes over whatever comes.
    if (percent > 0 || m_percent >= 0) m_percent = percent;
    m_text = text;
    if (m_tty) {
        DrawBar();
        return;
    }
    // Plain lines for logs: one per new text or per ten percent.
    const int decade = m_percent < 0 ? -1 : m_percent / 10;
    // With the same text, 41 and then 47 percent both fall into decade 4 and give one line; 50
    // gives the next.
    if (decade == m_plainDecade && text == m_plainText) return;
    m_plainDecade = decade;
    m_plainText = text;
    if (m_percent >= 0) std::fprintf(m_out, "  %3d%% %s\n", m_percent, text.c_str());
    else std::fprintf(m_out, "  %s\n", text.c_str());
    std::fflush(m_out);
}

void HostTerminalResponder::ProgressLine(const Y_LStringW& text)
{
    std::lock_guard lock(m_mutex);
    Print("  " + text);
}

// Takes no lock, so a worker can poll it while a question holds the mutex.
bool HostTerminalResponder::IsCancelRequested() { return g_interrupts > 0; }

void HostTerminalResponder::EndProgress()
{
    std::lock_guard lock(m_mutex);
    // Only the end of the outermost run goes on from here; an end without a begin is ignored.
    if (m_depth == 0 || --m_depth > 0) return;
    if (m_barShown) {
        DrawBar();
        std::fprintf(m_out, "\n");
        m_barShown = false;
    }
    if (g_interrupts > 0) std::fprintf(m_out, "%s: cancelled\n", m_caption.IsEmpty() ? "dorv" : m_caption.c_str());
    std::fflush(m_out);
    if (m_sigintInstalled) {
        ::sigaction(SIGINT, &m_oldSigint, nullptr);
        m_sigintInstalled = false;
    }
    // Cleared after the old handler is back, since a press before that could set it again.
    g_interrupts = 0;
}

void HostTerminalResponder::ClearBar()
{
    if (!m_barShown) return;
    std::fprintf(m_out, "\r\033[K");
    m_barShown = false;
}

void HostTerminalResponder::DrawBar()
{
    if (!m_tty || m_depth == 0) return;
    const int width = TerminalWidth(m_out);
    Y_LStringW line = m_caption.IsEmpty() ? Y_LStringW() : m_caption + " ";
    line += Bar(m_percent, 24);
    if (m_percent >= 0) line += " " + Y_LStringW::FromInt(m_percent) + "%";
    if (!m_text.IsEmpty()) line += " " + m_text;
    // Cut to one column less than the terminal, 79 of 80: a wrapped line would leave its first
    // part behind, as "\r" and the erase sequence reach only the current row.
    std::fprintf(m_out, "\r\033[K%s", line.Left(width - 1).c_str());
    std::fflush(m_out);
    m_barShown = true;
}
