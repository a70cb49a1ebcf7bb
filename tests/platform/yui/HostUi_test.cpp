// The host's terminal responder, driven through in-memory streams, and the host's options.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/HostUi.cpp"
#include "support/TestSupport.h"

namespace {

// A responder on a scripted input; what it writes is collected in a memory file.
class Terminal {
public:
    // Members are initialised in the order of their declaration: the input copy, the two streams,
    // then the responder. fmemopen reads directly from the buffer of m_input, so this copy has to
    // exist first and stay unchanged while the stream is open.
    Terminal(HostAnswerMode mode, const std::string& input)
        : m_input(input), m_in(fmemopen(m_input.data(), m_input.size(), "r")), m_out(std::tmpfile()),
          responder(mode, m_in, m_out)
    {
    }
    ~Terminal()
    {
        std::fclose(m_in);
        std::fclose(m_out);
    }
    // Flushing and rewinding are required when a stream changes from writing to reading. The
    // result is everything written since the start, not just the part since the last call.
    std::string Output()
    {
        std::fflush(m_out);
        std::rewind(m_out);
        std::string s;
        char buf[512];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_out)) > 0) s.append(buf, n);
        return s;
    }

private:
    std::string m_input;
    std::FILE* m_in;
    std::FILE* m_out;

public:
    // Public, but declared last on purpose of order: it receives both streams and must be
    // constructed after them.
    HostTerminalResponder responder;
};

Y_MessageBoxQuestion Question(int buttons) { return {"Delete order 4711?", "Orders", 2, buttons}; }

std::string RunHost(const std::string& args, int& exitCode)
{
    // The command runs through a shell, and popen delivers standard output only; 2>&1 adds the
    // error output, where a message about wrong options may appear.
    const std::string cmd = BuiltProgram("dorv") + " " + args + " 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // Called after reading to the end, so the program cannot block on a full pipe. The exit code
    // is -1 if a signal ended it.
    const int status = ::pclose(p);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace

TEST(HostTerminal, PersonAnswersUntilTheAnswerFitsTheButtons)
{
    // The yes/no question uses up four lines: "maybe", "r" and the empty line do not fit its
    // buttons, "YES" does. The retry/cancel question then takes "retry", and the third finds no
    // input left.
    Terminal t(HostAnswerMode::Ask, "maybe\nr\n\nYES\nretry\n");
    EXPECT_EQ(t.responder.AskMessageBox(Question(Y_MessageBox::ButtonsYesNo)), Y_MessageBox::AnswerYes);
    EXPECT_EQ(t.responder.AskMessageBox(Question(Y_MessageBox::ButtonsRetryCancel)), Y_MessageBox::AnswerRetry);
    // End of input: the default answer, never a wait.
    EXPECT_EQ(t.responder.AskMessageBox(Question(Y_MessageBox::ButtonsYesNo)), Y_MessageBox::AnswerNo);
    const std::string out = t.Output();
    EXPECT_NE(out.find("Orders: Delete order 4711?"), std::string::npos);
    EXPECT_NE(out.find("[y]es/[n]o? "), std::string::npos);
    EXPECT_NE(out.find("(no answer: no)"), std::string::npos);
}

// The modes Yes and No answer from the buttons alone. Yes on retry/cancel gives cancel, so an
// unattended run does not repeat an attempt forever.
TEST(HostTerminal, YesAndNoAnswerWithoutReadingAndSayWhat)
{
    struct Case {
        HostAnswerMode mode;
        int buttons;
        int expected;
    };
    const Case cases[] = {
        {HostAnswerMode::Yes, Y_MessageBox::ButtonsYesNo, Y_MessageBox::AnswerYes},
        {HostAnswerMode::Yes, Y_MessageBox::ButtonsRetryCancel, Y_MessageBox::AnswerCancel},
        {HostAnswerMode::No, Y_MessageBox::ButtonsYesNo, Y_MessageBox::AnswerNo},
        {HostAnswerMode::No, Y_MessageBox::ButtonsOkCancel, Y_MessageBox::AnswerCancel},
        {HostAnswerMode::Ask, Y_MessageBox::ButtonsOk, Y_MessageBox::AnswerOk},   // a message is only shown
    };
    for (const auto& c : cases) {
        // The waiting "n" is a trap: if the responder read it in the mode Yes, the first case
        // would come out as "no".
        Terminal t(c.mode, "n\n");
        EXPECT_EQ(t.responder.AskMessageBox(Question(c.buttons)), c.expected) << c.buttons;
        EXPECT_NE(t.Output().find("Delete order 4711?"), std::string::npos);
    }
}

TEST(HostTerminal, FileNameIsTypedOrTakenFromTheProposal)
{
    // The first line answers the open question, the empty second line accepts the proposal
    // "list.htm", and the third question meets the end of input.
    Terminal t(HostAnswerMode::Ask, "orders.xml\n\n");
    Y_FileDialogQuestion open{false, "Read production file", "/data", {}, {}};
    EXPECT_EQ(t.responder.AskFileName(open).GetFullName(), "orders.xml");
    Y_FileDialogQuestion save{true, "Save list", "/data", "list.htm", {}};
    EXPECT_EQ(t.responder.AskFileName(save).GetFullName(), "list.htm");
    EXPECT_TRUE(t.responder.AskFileName(open).IsEmpty());   // end of input cancels

    // Without a person the proposal is the only source of a name. Opening has none and counts as
    // cancelled, while saving takes "list.htm".
    Terminal unattended(HostAnswerMode::Yes, "");
    EXPECT_TRUE(unattended.responder.AskFileName(open).IsEmpty());
    EXPECT_EQ(unattended.responder.AskFileName(save).GetFullName(), "list.htm");
}

TEST(HostTerminal, ProgressOnAPipeIsWrittenAsPlainLines)
{
    Terminal t(HostAnswerMode::Ask, "");
    t.responder.BeginProgress("Creating orders", 0);
    // 101 updates, with the text changing at 50, which is also a full ten. That gives 11 lines, or
    // 13 with the opening line and "4711 refreshed", under the limit of 15 checked below.
    for (int p = 0; p <= 100; ++p) t.responder.UpdateProgress(p, p < 50 ? "Auftrag : 4711" : "Auftrag : 4712");
    t.responder.ProgressLine("4711 refreshed");
    EXPECT_FALSE(t.responder.IsCancelRequested());
    t.responder.EndProgress();
    const std::string out = t.Output();
    EXPECT_EQ(out.find('\r'), std::string::npos);   // no bar drawing on a pipe
    EXPECT_NE(out.find("Creating orders ..."), std::string::npos);
    EXPECT_NE(out.find(" 50% Auftrag : 4712"), std::string::npos);
    EXPECT_NE(out.find("100% Auftrag : 4712"), std::string::npos);
    EXPECT_NE(out.find("4711 refreshed"), std::string::npos);
    std::size_t lines = 0;
    for (char c : out) lines += c == '\n';
    EXPECT_LE(lines, 15u);   // a line per ten percent or new text, not per update
}

TEST(HostTerminal, InterruptDuringARunCancelsItAndAfterwardsNoMore)
{
    Terminal t(HostAnswerMode::Ask, "");
    t.responder.BeginProgress("Synchronising", 0);
    // raise returns only after the handler has run, so the flag can be checked at once.
    // BeginProgress has to come first: without a handler in place SIGINT would end the test
    // program.
    std::raise(SIGINT);
    EXPECT_TRUE(t.responder.IsCancelRequested());
    t.responder.EndProgress();
    // The request belongs to one run; if it stayed set, the next run would be cancelled as it
    // starts.
    EXPECT_FALSE(t.responder.IsCancelRequested());
    EXPECT_NE(t.Output().find("Synchronising: cancelled"), std::string::npos);
}

TEST(HostProgram, HelpListsTheAnswerOptionsAndConflictingOptionsFail)
{
    int code = -1;
    const std::string help = RunHost("--help", code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(help.find("--yes"), std::string::npos);
    EXPECT_NE(help.find("--no"), std::string::npos);
    const std::string conflict = RunHost("--yes --no info", code);
    // Code 2 separates wrong usage from success, and from the -1 that RunHost gives for a program
    // ended by a signal.
    EXPECT_EQ(code, 2);
    EXPECT_NE(conflict.find("exclude each other"), std::string::npos);
}
