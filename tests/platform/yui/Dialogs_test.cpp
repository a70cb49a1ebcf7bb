/*
 * Drives the message boxes, file dialogs, report and log viewers, progress display and clipboard
 * without a screen. Most tests install a scripted responder for their own scope: answers are
 * queued first, the dialog code takes them from there, and the responder's record of what was
 * asked or shown is checked afterwards. Where a call is expected to report an error or a default
 * answer, a second scope object redirects the active error handler into a recording sink. Both
 * scopes have to end with the test, since they change state that other tests in the process use.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TestSupport.h"
#include "YUI32U.h"

namespace {

// Binary mode keeps line ends as they are, so the result can be compared byte for byte. A file
// that cannot be opened gives an empty string, which then fails the comparison with the expected
// text.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Installs a recording sink for the active error handler for one test.
class SinkScope {
public:
    // SetSink returns the sink that was active before, and this is kept for the destructor. The
    // member sink is declared ahead of m_previous and is therefore constructed before its address
    // is passed on here.
    SinkScope() : m_previous(YGetActiveErrorHandler()->SetSink(&sink)) {}
    // The body of a destructor runs before the members are destroyed, so the handler has the
    // earlier sink back while this one still exists.
    ~SinkScope() { YGetActiveErrorHandler()->SetSink(m_previous); }
    Y_RecordingErrorHandler sink;
private:
    IErrorHandler* m_previous;
};

}  // namespace

// Queues two answers for three questions, so one test shows a fitting answer, one that does not
// fit the buttons, and an empty queue.
TEST(MessageBox, AnswersFromTheScriptAndRecordsEveryQuestion)
{
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    responder.PushAnswer(Y_MessageBox::AnswerYes);
    responder.PushAnswer(Y_MessageBox::AnswerRetry);   // no retry button on a yes/no question

    EXPECT_EQ(Y_MessageBox("Delete order?", "", Y_MessageBox::IconQuestion, Y_MessageBox::ButtonsYesNo).RunModal(), 2);
    // The queued "retry" is not among the buttons, and the box falls back to "no". The literals 2
    // and 2 are the question icon and the yes/no buttons, as the checks of the first record below
    // confirm.
    EXPECT_EQ(Y_MessageBox("Delete again?", "", 2, 2).RunModal(), Y_MessageBox::AnswerNo);
    EXPECT_EQ(Y_MessageBox("Locked by anna", "Lock", 1, 4).RunModal(), Y_MessageBox::AnswerCancel);   // script ran out

    const auto asked = responder.Questions();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].question.message, "Delete order?");
    EXPECT_EQ(asked[0].question.icon, 2);
    EXPECT_EQ(asked[0].question.buttons, 2);
    EXPECT_EQ(asked[2].question.caption, "Lock");
    // The second question counts as scripted although its answer was replaced, because an entry
    // was taken from the queue. Only the third, which found the queue empty, raises the unscripted
    // count.
    EXPECT_TRUE(asked[1].scripted);
    EXPECT_FALSE(asked[2].scripted);
    EXPECT_EQ(responder.UnscriptedCount(), 1);
}

TEST(MessageBox, WithoutResponderGivesTheDefaultAnswerAndSaysSo)
{
    // A responder left over from another test would answer the boxes, and no default would be
    // used.
    ASSERT_FALSE(YHasResponder());
    SinkScope s;
    EXPECT_EQ(Y_MessageBox("Close order 4711?", "", 2, Y_MessageBox::ButtonsYesNo).RunModal(), Y_MessageBox::AnswerNo);
    EXPECT_EQ(Y_MessageBox("Done", "", 4, Y_MessageBox::ButtonsOk).RunModal(), Y_MessageBox::AnswerOk);
    const auto texts = s.sink.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // Find gives a position, with a negative number for no match, so 0 or more means that the text
    // is there.
    EXPECT_GE(texts[0].Find("Close order 4711?"), 0);
    EXPECT_GE(texts[0].Find("no"), 0);
}

// Typed text is trimmed, compared without regard to case, and must be a full word or its first
// letter: " NO " is accepted, while "yesterday" is not, although it begins with "yes". A letter
// counts only if its button is in the set, so "y" fails for ok/cancel.
TEST(MessageBox, TypedAnswersAndUnattendedAnswers)
{
    struct Case {
        int buttons;
        const char* typed;
        int expected;   // 0: not an answer of the set
    };
    const Case cases[] = {
        {Y_MessageBox::ButtonsYesNo, "y", Y_MessageBox::AnswerYes},
        {Y_MessageBox::ButtonsYesNo, " NO ", Y_MessageBox::AnswerNo},
        {Y_MessageBox::ButtonsYesNo, "r", 0},
        {Y_MessageBox::ButtonsYesNo, "", 0},
        {Y_MessageBox::ButtonsYesNo, "yesterday", 0},
        {Y_MessageBox::ButtonsRetryCancel, "Retry", Y_MessageBox::AnswerRetry},
        {Y_MessageBox::ButtonsRetryCancel, "c", Y_MessageBox::AnswerCancel},
        {Y_MessageBox::ButtonsYesNoCancel, "c", Y_MessageBox::AnswerCancel},
        {Y_MessageBox::ButtonsOk, "o", Y_MessageBox::AnswerOk},
        {Y_MessageBox::ButtonsOkCancel, "y", 0},
    };
    for (const auto& c : cases) {
        int answer = 0;
        const bool ok = Y_MessageBox::ParseAnswer(c.buttons, c.typed, answer);
        EXPECT_EQ(ok, c.expected != 0) << c.buttons << " '" << c.typed << "'";
        // The answer is compared only after a successful parse; for rejected input the test makes
        // no demand on the variable.
        if (ok) {
            EXPECT_EQ(answer, c.expected) << c.buttons << " '" << c.typed << "'";
        }
    }
    // An unattended run never retries a held lock without end.
    EXPECT_EQ(Y_MessageBox::AffirmativeAnswer(Y_MessageBox::ButtonsRetryCancel), Y_MessageBox::AnswerCancel);
    EXPECT_EQ(Y_MessageBox::AffirmativeAnswer(Y_MessageBox::ButtonsYesNo), Y_MessageBox::AnswerYes);
    // With three buttons the negative answer is cancel and not "no", so the action behind the
    // question is dropped altogether.
    EXPECT_EQ(Y_MessageBox::NegativeAnswer(Y_MessageBox::ButtonsYesNoCancel), Y_MessageBox::AnswerCancel);
    EXPECT_EQ(Y_MessageBox::ChoicesText(Y_MessageBox::ButtonsYesNo), "[y]es/[n]o");
}

TEST(FileDialog, ChosenNameIsTakenRelativeToTheStartFolderAndCancelGivesNone)
{
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    responder.PushFileName(Y_FileName("in/order.xml"));
    // An empty name stands for a cancelled dialog. The save call below must return it as such and
    // not put the proposed "list.xml" in its place.
    responder.PushFileName(Y_FileName());

    Y_FileFilter filter;
    filter.Add("Production files", ".xml");
    EXPECT_EQ(Y_FileDialog::GetOpenFileName("Read file", "/data/ext", filter).GetFullName(), "/data/ext/in/order.xml");
    EXPECT_TRUE(Y_FileDialog::GetSaveFileName("Save", "/data", filter, "list.xml").IsEmpty());

    const auto asked = responder.FileQuestions();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[0].title, "Read file");
    ASSERT_EQ(asked[0].filter.GetItems().size(), 1u);
    // The filter ignores case and looks at the last extension only, so "B.XML" passes and
    // "b.xml.txt" does not.
    EXPECT_TRUE(asked[0].filter.Accepts(Y_FileName("a/B.XML")));
    EXPECT_FALSE(asked[0].filter.Accepts(Y_FileName("a/b.xml.txt")));
    EXPECT_TRUE(asked[1].save);
    EXPECT_EQ(asked[1].defaultName, "list.xml");
}

// The extension is returned with its dot. ChangeName replaces the base name and keeps folder and
// extension, and ChangeExtension accepts "xml" without the dot.
TEST(FileName, PartsAndChanges)
{
    Y_FileName f("/forms/Dorv_FAuftragListe.frm");
    EXPECT_EQ(f.GetDirectory(), "/forms");
    EXPECT_EQ(f.GetBaseName(), "Dorv_FAuftragListe");
    EXPECT_EQ(f.GetExtension(), ".frm");
    f.ChangeName("Etiketten");
    EXPECT_EQ(f.GetFullName(), "/forms/Etiketten.frm");
    f.ChangeExtension("xml");
    EXPECT_EQ(f.GetFullName(), "/forms/Etiketten.xml");
}

TEST(ReportViewer, HtmlIsWrittenAndHandedToTheResponder)
{
    TempDir dir;
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    const Y_LStringW html("<html><body>Auftrag Größe</body></html>");

    Y_FileName scratch;
    // Without defaults the viewer picks the file itself and returns its name in the last argument,
    // the only way for the test to find it.
    ASSERT_TRUE(Y_ReportViewer::ViewReportHtml(html, "Order 4711", nullptr, 2, nullptr, nullptr, &scratch));
    EXPECT_EQ(ReadFile(scratch.GetFullName().str()), html.str());

    Y_ReportViewerDefaults defaults;
    defaults.SetDefaultFileName(Y_FileName(Y_LStringW(dir.File("Auftrag_4711.htm"))));
    // With a default name and the save offer switched on, the report goes to that file, and the
    // responder is given the same path.
    defaults.SetOfferSave(true);
    ASSERT_TRUE(Y_ReportViewer::ViewReportHtml(html, "Order 4711", &defaults, 2, nullptr, nullptr));
    EXPECT_EQ(ReadFile(dir.File("Auftrag_4711.htm")), html.str());

    const auto shown = responder.Reports();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].file, scratch.GetFullName());
    EXPECT_EQ(shown[1].file, Y_LStringW(dir.File("Auftrag_4711.htm")));
    EXPECT_EQ(shown[1].title, "Order 4711");
    // The viewer leaves its own file in place, outside the test's temporary folder, so it has to
    // be removed here.
    std::filesystem::remove(scratch.GetFullName().str());
}

// Two failures with separate keys: a file to show that does not exist, and a report whose target
// folder is missing. In both cases the responder must not be called, or an empty report would be
// shown.
TEST(ReportViewer, MissingFileIsReportedAndNothingShown)
{
    TempDir dir;
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    SinkScope s;
    EXPECT_FALSE(Y_ReportViewer::ViewReportFile(Y_FileName(Y_LStringW(dir.File("none.htm"))), "x"));
    Y_ReportViewerDefaults defaults;
    defaults.SetDefaultFileName(Y_FileName(Y_LStringW(dir.File("no/such/dir/r.htm"))));
    defaults.SetOfferSave(true);
    EXPECT_FALSE(Y_ReportViewer::ViewReportHtml("<p/>", "x", &defaults));
    EXPECT_TRUE(responder.Reports().empty());
    EXPECT_TRUE(s.sink.HasKey("YUI_ERR_REPORT_NOT_FOUND"));
    EXPECT_TRUE(s.sink.HasKey("YUI_ERR_REPORT_NOT_WRITTEN"));
}

TEST(ErrorLogListViewer, ShowsEveryLogUnderItsTitleAndNothingWhenEmpty)
{
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    Y_ErrorLogList list;
    // Returns false for the empty list. The single record counted further down proves that this
    // call did not reach the responder.
    EXPECT_FALSE(Y_ErrorLogListViewer::ViewErrorLogList(list, "Sync", 0, 0, 0));

    Y_ErrorLog first;
    first.AddError("ERR_ONE");
    first.AddWarning("WARN_TWO");
    list.Add("Document 4711", first);
    Y_ErrorLog second;
    second.AddHint("HINT_THREE");
    list.Add("Document 4712", second);
    EXPECT_TRUE(Y_ErrorLogListViewer::ViewErrorLogList(list, "Sync", 0, 0, 0));

    const auto logs = responder.ErrorLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].title, "Sync");
    const Y_LStringW& t = logs[0].text;
    for (const char* part : {"Document 4711:", "ERR_ONE", "WARN_TWO", "Document 4712:", "HINT_THREE"})
        EXPECT_GE(t.Find(part), 0) << part;
    // Comparing positions shows that the first log's entries stand before the second title; the
    // search above would also pass with the entries under the wrong document.
    EXPECT_LT(t.Find("ERR_ONE"), t.Find("Document 4712:"));
}

TEST(ProgressWaitIndicator, LongLoopRedrawsAtMostOncePerStepAndEnds)
{
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    {
        Y_WaitIndicator wait(0);
        Y_ProgressWaitIndicator progress(100, 100, nullptr);
        progress.SetRange(5000);
        // 5000 steps over 100 percent make 50 steps for each percent, and a redraw is due only
        // when the percentage changes. The values 0 to 100 are 101 updates, and the limit of 103
        // leaves two to spare.
        for (int i = 0; i < 5000; ++i) progress.StepIt();
        EXPECT_EQ(progress.GetPercent(), 100);
        progress.StepIt();   // past the end stays at the end
        EXPECT_EQ(progress.GetPos(), 5000);
    }
    // Read after the block, because the end of progress and of waiting is reported when the two
    // objects are destroyed.
    const auto updates = responder.ProgressUpdates();
    EXPECT_LE(updates.size(), 103u);
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().percent, 100);
    EXPECT_EQ(responder.ProgressEnds(), 1);
    EXPECT_EQ(responder.WaitsBegun(), 1);
    EXPECT_EQ(responder.WaitsEnded(), 1);
}

TEST(Clipboard, HoldsOneTextForTheProcess)
{
    // The clipboard belongs to the whole process, so the test empties it first and again at the
    // end. A failed read leaves the caller's text untouched.
    Y_Clipboard::Clear();
    Y_LStringW text("unchanged");
    EXPECT_FALSE(Y_Clipboard::GetData(text));
    EXPECT_EQ(text, "unchanged");
    Y_Clipboard::SetData("Müller GmbH\nHauptstr. 1");
    ASSERT_TRUE(Y_Clipboard::GetData(text));
    EXPECT_EQ(text, "Müller GmbH\nHauptstr. 1");
    Y_Clipboard::Clear();
}
