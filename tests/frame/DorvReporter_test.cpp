/*
 * Checks the order, document and selection reports by building them from the sample positions,
 * rendering them to HTML and reading the page back. The fixture gives each test a temporary
 * folder, where the pictures land, and a reporter and report of its own. Rows() reduces the page's
 * tables to plain cell texts that can be compared whole; titles, style sheets and escaping are
 * searched for in the raw page. Further tests cover refused input, odd document numbers and a
 * picture folder that cannot be made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "frame/DorvReporterSample.h"
#include "platform/ycs/SampleReport.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Expected labels are read from the resource, so the tests do not depend on the wording of its
// texts.
std::string T(const char* key) { return YGetResource()->GetText(key).str(); }

// The cells of each table row of the page, tags inside a cell dropped, a line break as "\n" and a
// picture as "[img:" + its src + "]".
std::vector<std::vector<std::string>> Rows(const std::string& html, const char* cellTag = "td")
{
    std::vector<std::vector<std::string>> rows;
    // The pattern uses [\s\S] because a dot does not match line breaks, and the lazy *? ends a row
    // at the first closing tag instead of the last.
    static const std::regex row("<tr[^>]*>([\\s\\S]*?)</tr>");
    // Not static like its neighbours: it depends on cellTag, and a static pattern would keep the
    // tag of the first call.
    const std::regex cell(std::string("<") + cellTag + "[^>]*>([\\s\\S]*?)</" + cellTag + ">");
    static const std::regex br("<br[^>]*>");
    static const std::regex img("<img[^>]*src=\"([^\"]*)\"[^>]*>");
    static const std::regex tag("<[^>]*>");
    for (auto r = std::sregex_iterator(html.begin(), html.end(), row); r != std::sregex_iterator(); ++r) {
        std::vector<std::string> cells;
        // Needs a name of its own, because the cell iterator below points into this string while
        // it runs.
        const std::string inner = (*r)[1];
        for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cell); c != std::sregex_iterator(); ++c) {
            std::string text = (*c)[1].str();
            // Line breaks of the page source go first, so that those left in the result come from
            // <br> alone.
            std::erase(text, '\n');
            text = std::regex_replace(text, br, "\n");
            // Must run before the general tag pattern, which would delete the picture together
            // with its src. The replacement has no angle brackets and survives that step.
            text = std::regex_replace(text, img, "[img:$1]");
            cells.push_back(std::regex_replace(text, tag, ""));
        }
        // Rows without a cell of the wanted tag are left out, so asking for "th" yields heading
        // rows only. Entities are not decoded: "&amp;" stays as it is.
        if (!cells.empty()) rows.push_back(cells);
    }
    return rows;
}

// Reports a cancel request from the first query on, so a reporter given this thread has to give
// up.
class StoppedThread : public IWorkerThread {
public:
    bool IsCancelled() const override { return true; }
    void RequestCancel() override {}
    void SetProgress(int) override {}
    void SetProgressText(const Y_LStringW&) override {}
};

class DorvReporterTest : public ::testing::Test {
protected:
    // Declared before m_folders, which is initialised from its path; members are built in this
    // order.
    TempDir m_dir;
    ReportFolders m_folders{m_dir.Path()};
    Y_DorvReporter m_reporter;
    Y_Report m_report;
};

}  // namespace

TEST(DorvReporterSplitPipe, SplitsAtBarsSkippingEmptyPiecesAndKeepsSeven)
{
    struct Case {
        const char* text;
        Y_String_Array before;
        Y_String_Array expected;
    };
    // The limit of seven counts the pieces already in the array: five present leave room for "c"
    // and "d" of "c|d|e", and a full array stays unchanged.
    const Case cases[] = {
        {"a||b|", {}, {"a", "b"}},
        {"1|2|3|4|5|6|7|8|9", {}, {"1", "2", "3", "4", "5", "6", "7"}},
        {"|a", {}, {"a"}},
        {"abc", {}, {"abc"}},
        {"", {}, {}},
        {"|||", {}, {}},
        {"Fenster|Tür", {}, {"Fenster", "Tür"}},
        {"c|d|e", {"1", "2", "3", "4", "5"}, {"1", "2", "3", "4", "5", "c", "d"}},
        {"x", {"1", "2", "3", "4", "5", "6", "7"}, {"1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const Case& c : cases) {
        Y_String_Array parts = c.before;
        // The result is true even when nothing is appended, as with "|||" or a full array.
        EXPECT_TRUE(Y_DorvReporter::SplitPipe(c.text, parts));
        EXPECT_EQ(parts, c.expected) << "text: " << c.text;
    }
}

TEST_F(DorvReporterTest, OrderReportHoldsHeaderInfoPositionsAndFooter)
{
    Y_DorvFertigungsAuftrag auftrag;
    FillSampleAuftrag(auftrag);
    const auto positionen = SamplePositionen();
    ASSERT_TRUE(m_reporter.BuildFAuftragReport(&auftrag, positionen.get(), m_report));
    // The order report is the screen form: default style sheet, no print sheet. The document
    // report is the reverse.
    EXPECT_FALSE(m_report.IsPrintable());
    EXPECT_TRUE(m_report.GetPrintStyleSheet().empty());
    EXPECT_TRUE(m_report.GetUseDefaultStyleSheet());

    // The folder passed in is the base of the picture links, so the page refers to "pictures/..."
    // and not to a full path.
    const std::string html = m_report.RenderHtml(Y_LStringW(m_dir.Path().string())).str();
    const std::string title = auftrag.GetFAuftragArt().GetT().str() + ": FA-0042";
    EXPECT_EQ(m_report.GetTitle().str(), title);
    EXPECT_NE(html.find("<h1>" + title + "</h1>"), std::string::npos) << html;
    // No logo installed: no picture in the header, rather than a broken one; an installed logo shows.
    EXPECT_EQ(html.find("velto_logo.png"), std::string::npos);
    std::filesystem::create_directories(m_dir.Path() / "res" / "YBS");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the next build. The content need not be a real picture, since only the link is checked.
    std::ofstream(m_dir.Path() / "res" / "YBS" / "velto_logo.png") << "png";
    Y_Report withLogo;
    ASSERT_TRUE(m_reporter.BuildFAuftragReport(&auftrag, positionen.get(), withLogo));
    EXPECT_NE(withLogo.RenderHtml(Y_LStringW(m_dir.Path().string())).str().find("velto_logo.png\" alt=\"Logo\""),
              std::string::npos);

    // Info lines in order; the dates not set keep the label and ": " only.
    const std::vector<std::string> lines = {
        T("DORV_GP") + ": Müller / Görlitz",
        T("DORV_BEZEICHNUNG") + ": Fenster Süd",
        T("DORV_FERTIGUNGSAUFTRAGSTATUS") + ": " + T("FAUFTRAGSTATUS_0_ERFASST"),
        T("DORV_DRUCKSTATUS") + ": " + T("FAUFTRAGDRUCK_0_OHNE"),
        T("DORV_FERTIGUNGSBEGINN") + ": 01.03.2027 KW 9",
        T("DORV_MONTAGEBEGINN") + ": <br",
        T("DORV_GLASLIEFERDATUM") + ": <br",
        T("DORV_ROLLADENLIEFERDATUM") + ": <br",
        T("DORV_LIEFERDATUM") + ": 15.03.2027 vormittags",
    };
    // The search starts at the info block and moves on to each line found, so a line out of order
    // fails, and so does a label that occurs only further up.
    std::size_t at = html.find("class=\"info\"");
    ASSERT_NE(at, std::string::npos);
    for (const std::string& line : lines) {
        const std::size_t found = html.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << html;
        at = found;
    }

    // Eight columns in their order, the seventh the document.
    const auto heads = Rows(html, "th");
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0], (std::vector<std::string>{T("POSITION"), T("DORV_POSITIONLVNR"), T("QTEL_BAUNR"),
                                                  T("DORV_STUECK"), T("ARTIKEL"), T("DORV_BEZEICHNUNG"), T("BELEG"),
                                                  T("DORV_FAUFTRAGSTATUS")}));
    EXPECT_NE(html.find("<th class=\"key15\">" + T("ARTIKEL")), std::string::npos);

    auto rows = Rows(html);
    rows.erase(rows.begin());   // the header's row
    ASSERT_EQ(rows.size(), 3u) << html;
    // The number at the end is the row counter, which starts at 0 for the first position.
    const std::string picture = "[img:pictures/BA-10023_0.JPG]";
    // Position number, construction numbers and quantity come from the imported sample item. The
    // bar in the long text turns into a line break.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"10", "F-Süd-1", "BN-1\nBN-2", "3", picture,
                                                 "Fenster 2-flg.\nWärmeschutzglas", "BA-10023",
                                                 T("DORV_5_INPRODUKTION")}));
    // Without a picture the article number takes its cell. The long text "||" has no pieces, so
    // the short description is shown instead.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"20", "T-1", "", "2", "TU-200", "Haustür", "BA-10023",
                                                 T("DORV_9_FERTIG")}));
    EXPECT_EQ(rows[2][4], "RO-300");
    EXPECT_EQ(rows[2][7], T("DORV_0_VERFUEGBAR"));   // available, but in no order yet
    EXPECT_TRUE(fs::is_regular_file(m_dir.Path() / "pictures" / "BA-10023_0.JPG"));
    EXPECT_NE(html.find("<td class=\"bordered value\" style=\"text-align:right"), std::string::npos) << html;

    // The footer: the time stamp, closing the info block.
    EXPECT_NE(html.find(m_reporter.GetReportTimeStamp().str()), std::string::npos);
}

// Checks what sets the document report apart from the order report: it is printable, has no order
// status line and names the order in the seventh column.
TEST_F(DorvReporterTest, DocumentReportIsPrintableWithTheOrderColumn)
{
    Y_DorvFertigungsBeleg beleg;
    FillSampleBeleg(beleg);
    const auto positionen = SamplePositionen();
    ASSERT_TRUE(m_reporter.BuildBelegReport(&beleg, positionen.get(), m_report));
    EXPECT_TRUE(m_report.IsPrintable());
    EXPECT_FALSE(m_report.GetUseDefaultStyleSheet());
    const std::string html = m_report.RenderHtml(Y_LStringW(m_dir.Path().string())).str();
    EXPECT_EQ(html.find(Y_Report::GetDefaultStyleSheet()), std::string::npos);
    const std::size_t print = html.find("<style media=\"print\">");
    ASSERT_NE(print, std::string::npos) << html;
    // Cut out up to its closing tag, so that the checks below cannot be met by another style sheet
    // of the page.
    const std::string sheet = html.substr(print, html.find("</style>", print) - print);
    EXPECT_NE(sheet.find("body, p, table { font-size: 10pt; }"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("th { background-color: #b0b0b0; color: black; border: 1px solid black; }"),
              std::string::npos);
    EXPECT_NE(sheet.find("th.key15"), std::string::npos);
    EXPECT_EQ(sheet.find("th.key10 "), std::string::npos);

    EXPECT_EQ(m_report.GetTitle(), beleg.GetBelegArtT() + ": BA-10023");
    std::size_t at = html.find("class=\"info\"");
    for (const std::string& line : {T("DORV_GP") + ": Müller / Görlitz", T("DORV_BEZEICHNUNG") + ": Neubau Süd",
                                    T("DORV_FERTIGUNGSBEGINN") + ": 01.03.2027 KW 9"}) {
        const std::size_t found = html.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
    // The colon ties the search to an info line; the order's status has no place in a document
    // report.
    EXPECT_EQ(html.find(T("DORV_FERTIGUNGSAUFTRAGSTATUS") + ":"), std::string::npos);
    const auto heads = Rows(html, "th");
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0][6], T("FAUFTRAG"));
    const auto rows = Rows(html);
    // Three positions and the header's row, which also uses td cells; the positions therefore
    // start at index 1.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][6], "FA-0042");
    // The third position is in no order: the cell stays empty but is still there.
    EXPECT_EQ(rows[3][6], "");
}

TEST_F(DorvReporterTest, MissingInputsWriteNothing)
{
    Y_DorvFertigungsAuftrag auftrag;
    Y_DorvFertigungsBeleg beleg;
    const auto positionen = SamplePositionen();
    // An empty list counts as missing input for the document report, its body and the position
    // table.
    const Y_DorvFertigungsPositionListe empty;
    EXPECT_FALSE(m_reporter.BuildFAuftragReport(nullptr, positionen.get(), m_report));
    EXPECT_FALSE(m_reporter.BuildFAuftragReport(&auftrag, nullptr, m_report));
    EXPECT_FALSE(m_reporter.BuildBelegReport(nullptr, positionen.get(), m_report));
    EXPECT_FALSE(m_reporter.BuildBelegReport(&beleg, nullptr, m_report));
    EXPECT_FALSE(m_reporter.BuildBelegReport(&beleg, &empty, m_report));
    EXPECT_FALSE(m_reporter.AddBelegBody(&beleg, &empty, m_report));
    EXPECT_FALSE(m_reporter.AddPositionTable(empty, true, m_report));
    int row = 0;
    EXPECT_FALSE(m_reporter.AddSelectionBlock(nullptr, row, m_report));
    // All the refused calls were given the same report, so input has to be checked before the
    // first entry, style sheet or flag is set.
    EXPECT_TRUE(m_report.IsEmpty());
    EXPECT_TRUE(m_report.GetScreenStyleSheet().empty());
    EXPECT_FALSE(m_report.IsPrintable());

    // A thread that was asked to stop: nothing either.
    StoppedThread thread;
    Y_DorvReporter stopped(&thread);
    // Both arguments are present here and the calls are refused all the same, again without
    // touching the report.
    EXPECT_FALSE(stopped.BuildFAuftragReport(&auftrag, positionen.get(), m_report));
    EXPECT_FALSE(stopped.BuildBelegReport(&beleg, positionen.get(), m_report));
    EXPECT_TRUE(m_report.IsEmpty());
}

TEST_F(DorvReporterTest, TextsFromDataAreShownAsText)
{
    Y_DorvFertigungsAuftrag auftrag;
    FillSampleAuftrag(auftrag, "<script>alert(1)</script> & \"x\"");
    auto positionen = SamplePositionen();
    // The second position is used because its long text has no pieces, so this short description
    // does reach the page.
    positionen->GetElement(1)->SetKurzBez("<img src=x onerror=alert(2)>");
    // The bars split this into three pieces; the last one tries to close the cell, the row and the
    // table.
    positionen->GetElement(2)->SetLangText("a & b|'c' \"d\"|</td></tr></table><b>");
    ASSERT_TRUE(m_reporter.BuildFAuftragReport(&auftrag, positionen.get(), m_report));
    const std::string html = m_report.RenderHtml().str();
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<img src=x"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    // The searches above would also pass if the texts were dropped; the escaped forms show that
    // they are on the page.
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;x&quot;"), std::string::npos) << html;
    EXPECT_NE(html.find("a &amp; b<br>"), std::string::npos);
    EXPECT_NE(html.find("&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;b&gt;"), std::string::npos);
    EXPECT_EQ(Rows(html).back().size(), 8u);   // the hostile text did not end the row
}

TEST_F(DorvReporterTest, PictureFilesOfOddDocumentNumbersStayInThePictureFolder)
{
    const fs::path pictures = m_dir.Path() / "pictures";
    // Covers steps to a parent folder, an absolute path, both kinds of slash and characters that
    // are special in file names.
    const char* numbers[] = {"../../escape", "B/2027/1", "..", "/etc/passwd", "a\\b", "Ä:*?<>|\"x\""};
    int row = 0;
    for (const char* number : numbers) {
        // Only the first position is used, as it is the one with a picture.
        const auto positionen = SamplePositionen(number);
        ASSERT_TRUE(m_reporter.AddSelectionBlock(positionen->GetElement(0), row, m_report)) << number;
    }
    // The counter is passed by reference and goes up by one for each block.
    EXPECT_EQ(row, 6);
    int files = 0;
    // Searches the whole temporary folder, so a file in a wrong subfolder is found. One written
    // outside it would be missing from the count of six below.
    for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(entry.path().parent_path(), pictures) << entry.path();
        EXPECT_EQ(entry.path().extension(), ".JPG");
        ++files;
    }
    EXPECT_EQ(files, 6);
    // The report's own entries must point into the picture folder too, not just the files on disk.
    for (const Y_ReportEntry& e : m_report.GetEntries()) {
        if (e.GetKind() != Y_ReportEntry::Kind::Picture) continue;
        EXPECT_EQ(fs::path(e.GetText().str()).parent_path(), pictures) << e.GetText().str();
    }
}

TEST_F(DorvReporterTest, SelectionRowsCountAndShowTheirCells)
{
    const auto positionen = SamplePositionen();
    // Starts at 4 to show that the caller's counter is continued: three blocks take it to 7, and
    // the first picture is named "_4".
    int row = 4;
    for (int i = 0; i < positionen->GetAnzahl(); ++i)
        ASSERT_TRUE(m_reporter.AddSelectionBlock(positionen->GetElement(i), row, m_report));
    EXPECT_EQ(row, 7);
    const auto rows = Rows(m_report.RenderHtml(Y_LStringW(m_dir.Path().string())).str());
    ASSERT_EQ(rows.size(), 3u);
    // A selection row has five cells: document, position, picture or article number, text and
    // quantity. No header row precedes it here.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"BA-10023", "10", "[img:pictures/BA-10023_4.JPG]",
                                                 "Fenster 2-flg.\nWärmeschutzglas", "3"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"BA-10023", "20", "TU-200", "Haustür", "2"}));
}

TEST_F(DorvReporterTest, APictureThatCannotBeSavedIsReportedAndReplacedByTheArticle)
{
    // The picture folder cannot be made: a file stands in its place.
    { std::ofstream(m_dir.Path() / "pictures") << "x"; }
    Y_DorvFertigungsAuftrag auftrag;
    FillSampleAuftrag(auftrag);
    const auto positionen = SamplePositionen();
    // Set up before the build, because the failed picture is reported as an error and not through
    // the build's result, which stays true.
    ErrorSinkScope errors;
    ASSERT_TRUE(m_reporter.BuildFAuftragReport(&auftrag, positionen.get(), m_report));
    EXPECT_TRUE(errors.sink.HasKey("YCS_ERR_REPORT_FOLDER"));
    const auto rows = Rows(m_report.RenderHtml().str());
    ASSERT_EQ(rows.size(), 4u);
    // The article number of the imported sample item stands in for the picture.
    EXPECT_EQ(rows[1][4], "IV68-2F");
    // This position has no picture to lose, so its cell is the same as in a normal report.
    EXPECT_EQ(rows[3][4], "RO-300");
}
