/*
 * Renders reports built from format calls, texts and pictures, parses the HTML again with libxml2
 * and queries the resulting tree with XPath, so most checks concern structure rather than exact
 * markup. A report is built first, then rendered, then handed to the parser helper, whose error
 * list must be empty before the queries mean anything. A shared builder supplies one realistic
 * order report for the structure, print and archive tests. Other tests cover writing to a folder,
 * loading damaged archives, file name cleaning and the singleton listing.
 */
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "YRL32U.h"

namespace {

// A rendered report as the HTML parser sees it, with every complaint of the parser.
class ParsedHtml {
public:
    // The handler receives this object as its context only while the parser runs. It is removed
    // straight afterwards, since libxml keeps the pointer and a later parse would otherwise write
    // into an object that may be gone.
    explicit ParsedHtml(const Y_LStringW& html)
    {
        xmlSetStructuredErrorFunc(this, &ParsedHtml::OnError);
        m_doc.reset(htmlReadMemory(html.c_str(), static_cast<int>(html.ByteLength()), "report.htm", "utf-8",
                                   HTML_PARSE_NONET | HTML_PARSE_NOBLANKS));
        xmlSetStructuredErrorFunc(nullptr, nullptr);
    }
    // A document alone is not enough: the HTML parser repairs bad markup and still returns a tree,
    // so a single complaint counts as failure.
    bool Ok() const { return m_doc != nullptr && m_errors.empty(); }
    const std::vector<std::string>& Errors() const { return m_errors; }

    double Count(const char* xpath) const { return Eval(std::string("count(") + xpath + ")")->floatval; }
    // XPath string() takes the first matching node in document order. No match also gives an empty
    // text, so an expected absence needs Count.
    std::string Text(const char* xpath) const
    {
        auto r = Eval(std::string("string(") + xpath + ")");
        return r->stringval ? reinterpret_cast<const char*>(r->stringval) : "";
    }

private:
    struct DocFree { void operator()(xmlDoc* d) const { xmlFreeDoc(d); } };
    struct ObjFree { void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); } };

    std::unique_ptr<xmlXPathObject, ObjFree> Eval(const std::string& expr) const
    {
        std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContext*)> ctx(xmlXPathNewContext(m_doc.get()),
                                                                         xmlXPathFreeContext);
        std::unique_ptr<xmlXPathObject, ObjFree> r(xmlXPathEvalExpression(BAD_CAST expr.c_str(), ctx.get()));
        EXPECT_NE(r, nullptr) << expr;
        return r;
    }
    // Static because libxml calls it through a plain function pointer. An error without a message
    // is stored as "?", so that it still makes Ok() false.
    static void OnError(void* self, xmlErrorPtr error)
    {
        static_cast<ParsedHtml*>(self)->m_errors.push_back(error && error->message ? error->message : "?");
    }

    std::unique_ptr<xmlDoc, DocFree> m_doc;
    std::vector<std::string> m_errors;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The outline of an order report, as the component writes one.
Y_Report OrderReport(const Y_LStringW& description)
{
    Y_Report r;
    r.SetTitle("Auftrag: FA-1");
    r.AddCSSAttribute("td.bordered { border: 1px solid #000000; }");
    r.AddPCSSAttribute("th { background: #b0b0b0; }");
    r.AddFormat(Y_Report::FormatBlock, true).SetCSSClassID("header");
    r.AddFormat(Y_Report::FormatTable, true);
    r.AddFormat(Y_Report::FormatRow, true);
    r.AddFormat(Y_Report::FormatCell, true);
    r.AddAlignedFormat(Y_Report::FormatTitle, Y_Report::AlignInherit, Y_Report::VAlignInherit, true);
    r.AddString("Auftrag: FA-1");
    r.AddAlignedFormat(Y_Report::FormatTitle, 0, 0, false);
    r.AddFormat(Y_Report::FormatCell, false);
    r.AddAlignedFormat(Y_Report::FormatCell, Y_Report::AlignCenter, Y_Report::VAlignInherit, true);
    r.AddPicture("/opt/dorv/res/YBS/logo.png", "logo");
    r.AddFormat(Y_Report::FormatCell, false);
    r.AddFormat(Y_Report::FormatRow, false);
    r.AddFormat(Y_Report::FormatTable, false);
    r.AddNewLine();
    r.AddFormat(Y_Report::FormatBlock, false);

    r.AddFormat(Y_Report::FormatBlock, true).SetCSSClassID("info");
    r.AddString("Bezeichnung: " + description);
    r.AddNewLine();
    r.AddFormat(Y_Report::FormatBlock, false);

    r.AddFormat(Y_Report::FormatSectionTitle, true);
    r.AddString("Positionsdaten");
    r.AddFormat(Y_Report::FormatSectionTitle, false);
    Y_ReportTableHeadDef head;
    for (const char* h : {"Pos", "LV", "Bau", "Stk", "Artikel", "Bezeichnung", "Beleg", "Status"})
        head.AddColumn(h, "key10");
    r.AddFormat(Y_Report::FormatTable, true);
    head.WriteTabHeaderToReport(r, "table");
    for (int row = 0; row < 2; ++row) {
        r.AddFormat(Y_Report::FormatRow, true);
        for (int c = 0; c < 8; ++c) {
            // c counts from 0 and XPath from 1, so the right-aligned c == 3 is td[4] and the
            // picture at c == 4 is td[5]. The last cell of row 1 gets 1 * 10 + 7 = 17.
            r.AddAlignedFormat(Y_Report::FormatCell, c == 3 ? Y_Report::AlignRight : Y_Report::AlignLeft, 0, true)
                .SetCSSClassID("bordered value");
            if (c == 5) r.AddString(description);
            else if (c == 4) r.AddPicture("DOC-1_" + Y_LStringW::FromInt(row) + ".JPG");
            else r.AddString(Y_LStringW::FromInt(row * 10 + c));
            r.AddFormat(Y_Report::FormatCell, false);
        }
        r.AddFormat(Y_Report::FormatRow, false);
    }
    r.AddFormat(Y_Report::FormatTable, false);
    r.AddFormat(Y_Report::FormatBlock, true).SetCSSClassID("footer");
    r.AddString("Erstellt am 26.12.2026 06:00:00");
    r.AddFormat(Y_Report::FormatBlock, false);
    return r;
}

// The control byte entry is written as separate literals because b and c are hex digits and would
// be swallowed by the escape before them.
const char* const kHostile[] = {
    "<script>alert(1)</script>",
    "Tür & Tor \"Süd\" 'Nord'",
    "\"><img src=x onerror=alert(1)>",
    "</style></title><script>x()</script>",
    "a\x01" "b\x7f" "c",   // control bytes
    "&amp; &lt;",          // looks escaped already: must come out as typed
};

}  // namespace

TEST(Report, OrderReportIsValidHtmlWithItsStructure)
{
    const Y_Report report = OrderReport("Fenster 1-flg.");
    const ParsedHtml html(report.RenderHtml());
    ASSERT_TRUE(html.Ok()) << html.Errors().front();

    EXPECT_TRUE(report.RenderHtml().StartsWith("<!DOCTYPE html>\n<html lang=\"de\">"));
    EXPECT_EQ(html.Count("//head/meta[@charset='utf-8']"), 1);
    EXPECT_EQ(html.Text("//head/title"), "Auftrag: FA-1");
    EXPECT_EQ(html.Count("//head/style"), 2);   // default and screen sheet; not printable: no print sheet
    EXPECT_EQ(html.Count("//style[@media='print']"), 0);

    EXPECT_EQ(html.Text("//div[@class='report']/div[@class='header']/table/tr/td/h1"), "Auftrag: FA-1");
    EXPECT_EQ(html.Text("//div[@class='header']//td[2]/@style"), "text-align:center");
    EXPECT_EQ(html.Text("//div[@class='header']//td[2]/img/@src"), "file:///opt/dorv/res/YBS/logo.png");
    EXPECT_EQ(html.Text("//div[@class='info']"), "Bezeichnung: Fenster 1-flg.");
    EXPECT_EQ(html.Text("//h3"), "Positionsdaten");

    // One table with class "table": the head row of eight, then two rows of eight cells.
    EXPECT_EQ(html.Count("//table[@class='table']"), 1);
    EXPECT_EQ(html.Count("//table[@class='table']/tr[1]/th[@class='key10']"), 8);
    EXPECT_EQ(html.Text("//table[@class='table']/tr[1]/th[8]"), "Status");
    EXPECT_EQ(html.Count("//table[@class='table']/tr[position()>1]/td[@class='bordered value']"), 16);
    EXPECT_EQ(html.Text("//table[@class='table']/tr[3]/td[4]/@style"), "text-align:right");
    // tr[1] is the heading, so tr[3] is the builder's row 1 and the picture name ends in _1.
    EXPECT_EQ(html.Text("//table[@class='table']/tr[3]/td[5]/img/@src"), "DOC-1_1.JPG");
    EXPECT_EQ(html.Text("//div[@class='footer']"), "Erstellt am 26.12.2026 06:00:00");
}

TEST(Report, PrintableReportCarriesThePrintSheetAndMayDropTheDefault)
{
    Y_Report report = OrderReport("x");
    report.SetPrintable(true);
    // The default sheet goes and the print sheet comes, so the number of style elements stays 2,
    // now the screen and the print sheet.
    report.SetUseDefaultStyleSheet(false);
    const Y_LStringW text = report.RenderHtml();
    const ParsedHtml html(text);
    ASSERT_TRUE(html.Ok());
    EXPECT_EQ(html.Count("//head/style"), 2);
    EXPECT_NE(html.Text("//style[@media='print']").find("#b0b0b0"), std::string::npos);
    EXPECT_EQ(text.Find(Y_Report::GetDefaultStyleSheet()), -1);
}

TEST(Report, HostileTextsComeOutAsTheTextTheyAre)
{
    for (const char* hostile : kHostile) {
        SCOPED_TRACE(hostile);
        const Y_LStringW h(hostile);
        // One text goes into the title, a block, the alternative text, the column heading, class
        // names and the style rules, because these places need different escaping.
        Y_Report r;
        r.SetTitle(h);
        r.AddFormat(Y_Report::FormatBlock, true);
        r.AddString(h);
        r.AddFormat(Y_Report::FormatBlock, false);
        r.AddPicture("p.jpg", h);
        Y_ReportTableHeadDef head;
        head.AddColumn(h, h);
        head.WriteTabHeaderToReport(r, h);
        r.AddFormat(Y_Report::FormatTable, false);
        r.AddCSSAttribute(h);

        const ParsedHtml html(r.RenderHtml());
        ASSERT_TRUE(html.Ok()) << html.Errors().front();
        // No entry may turn into a script, an event attribute or a picture of its own; the next
        // count allows just the picture added above.
        EXPECT_EQ(html.Count("//script | //@*[starts-with(name(), 'on')] | //img[@src='x']"), 0);
        EXPECT_EQ(html.Count("//img"), 1);
        EXPECT_EQ(html.Count("//style"), 2);

        // Control bytes are replaced, everything else arrives as typed.
        std::string expected(hostile);
        // Each control byte becomes the three UTF-8 bytes of U+FFFD. The replacement contains
        // neither searched byte, so the search runs out and the loop ends.
        for (std::size_t pos; (pos = expected.find_first_of("\x01\x7f")) != std::string::npos;)
            expected.replace(pos, 1, "\xEF\xBF\xBD");
        // The parser has already resolved entities, so equality here means that special characters
        // were escaped exactly once. The typed &amp; therefore has to survive as five characters.
        EXPECT_EQ(html.Text("//title"), expected);
        EXPECT_EQ(html.Text("//div[@class='report']/div"), expected);
        EXPECT_EQ(html.Text("//img/@alt"), expected);
        EXPECT_EQ(html.Text("//th"), expected);
    }
}

TEST(Report, ClassesAttributesAndPicturePathsAreRestricted)
{
    Y_Report r;
    // The list is judged word by word at the blanks: bordered, value and a_b-1 pass, while the
    // words with a quote or < are dropped whole instead of being trimmed to a valid rest.
    r.AddFormat(Y_Report::FormatBlock, true).SetCSSClassID("bordered value x\"onclick=alert(1) y<z a_b-1");
    r.AddFormat(Y_Report::FormatBlock, false);
    // Attributes are filtered singly: style and title get through, whereas onclick, href and the
    // id with a blank in it are left out.
    r.AddLine().SetCSSAttribute("style=\"margin-left:40px;margin-right: 40px\" onclick=\"go()\" "
                                "href='javascript:go()' id=\"a b\" title='a\"<b>&c'");
    r.AddPicture("javascript:alert(1)");
    r.AddPicture("..\\bilder\\A 1\"x.JPG");
    r.AddPicture("//evil.example/x.png");

    const Y_LStringW text = r.RenderHtml("/srv/reports");
    const ParsedHtml html(text);
    ASSERT_TRUE(html.Ok());
    EXPECT_EQ(html.Text("//div[@class='report']/div/@class"), "bordered value a_b-1");
    EXPECT_EQ(html.Text("//hr/@style"), "margin-left:40px;margin-right: 40px");
    EXPECT_EQ(html.Text("//hr/@title"), "a\"<b>&c");
    EXPECT_EQ(html.Count("//hr/@onclick | //hr/@href | //hr/@id"), 0);
    EXPECT_EQ(html.Text("//img[1]/@src"), "javascript%3Aalert%281%29");   // a relative name, not a scheme
    EXPECT_EQ(html.Text("//img[2]/@src"), "../bilder/A%201%22x.JPG");
    // /srv/reports has two components, hence two steps up. The doubled slash must not survive at
    // the front, where a browser would take the next part as a host.
    EXPECT_EQ(html.Text("//img[3]/@src"), "../../evil.example/x.png");      // absolute: relative to the folder
}

TEST(Report, OddSequencesOfFormatsStillGiveValidHtml)
{
    using F = Y_Report;
    struct Case {
        const char* name;
        void (*build)(Y_Report&);
        const char* xpath;   // counted
        double count;
    };
    const Case cases[] = {
        {"cells without table, as singletons report", [](Y_Report& r) {
             // No table or row is opened; the renderer supplies both around the two cells.
             for (const char* t : {"Y_AtX", "0x1f"}) { r.AddFormat(F::FormatCell, true); r.AddString(t); r.AddFormat(F::FormatCell, false); }
         }, "//table/tr/td", 2},
        {"text directly in a table and a row", [](Y_Report& r) {
             // The text a gets a row and a cell of its own, b a cell in the opened row, which
             // makes two.
             r.AddFormat(F::FormatTable, true); r.AddString("a"); r.AddFormat(F::FormatRow, true); r.AddString("b");
             r.AddFormat(F::FormatRow, false); r.AddFormat(F::FormatTable, false);
         }, "//table/tr/td", 2},
        {"a cell opened in an open cell ends it", [](Y_Report& r) {
             // The second "on" ends the cell with a, so the second "off" has no cell left to
             // close. The row is still open, and the loose text gets a third cell in it.
             r.AddFormat(F::FormatRow, true); r.AddFormat(F::FormatCell, true); r.AddString("a");
             r.AddFormat(F::FormatCell, true); r.AddString("b"); r.AddFormat(F::FormatCell, false);
             r.AddFormat(F::FormatCell, false); r.AddString("after");
         }, "//tr/td", 3},
        {"off without on, and nothing closed at the end", [](Y_Report& r) {
             // The first "off" has no partner and must have no effect. The table has to end up
             // directly in the div, not inside the open bold, and rendering closes what is left
             // open.
             r.AddFormat(F::FormatTable, false); r.AddFormat(F::FormatBlock, true); r.AddFormat(F::FormatBold, true);
             r.AddString("open"); r.AddFormat(F::FormatTable, true); r.AddFormat(F::FormatRow, true);
         }, "//div/div/table/tr", 1},
        {"a block inside a heading closes the heading", [](Y_Report& r) {
             // The union counts one h1 without a div in it and one li, for which the renderer adds
             // the missing ul.
             r.AddFormat(F::FormatTitle, true); r.AddString("t"); r.AddFormat(F::FormatBlock, true);
             r.AddString("d"); r.AddFormat(F::FormatBlock, false); r.AddFormat(F::FormatTitle, false);
             r.AddFormat(F::FormatListItem, true); r.AddString("item");
         }, "//h1[not(div)] | //ul/li", 2},
        {"an unknown number is a span", [](Y_Report& r) {
             r.AddFormat(99, true); r.AddString("x"); r.AddFormat(99, false);
         }, "//span", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Y_Report r;
        c.build(r);
        const ParsedHtml html(r.RenderHtml());
        ASSERT_TRUE(html.Ok()) << html.Errors().front() << "\n" << r.RenderHtml().str();
        EXPECT_EQ(html.Count(c.xpath), c.count) << r.RenderHtml().str();
    }
}

TEST(Report, WrittenFileRefersToPicturesRelativeToItsFolder)
{
    TempDir dir;
    Y_Report r;
    r.AddPicture(Y_LStringW((dir.Path() / "reports" / "A_0.JPG").string()));
    r.AddPicture(Y_LStringW((dir.Path() / "pictures" / "A_1.JPG").string()));
    r.AddPicture("A_2.JPG");
    // Only the target folder is created. No picture file is written, so the links are worked out
    // from the paths alone.
    std::filesystem::create_directories(dir.Path() / "reports");
    Y_Error error;
    ASSERT_TRUE(r.WriteToFile(Y_LStringW(dir.File("reports/r.htm")), error, "Fallback"));
    const ParsedHtml html(Y_LStringW(ReadFile(dir.File("reports/r.htm"))));
    ASSERT_TRUE(html.Ok());
    EXPECT_EQ(html.Text("//title"), "Fallback");
    EXPECT_EQ(html.Text("//img[1]/@src"), "A_0.JPG");
    EXPECT_EQ(html.Text("//img[2]/@src"), "../pictures/A_1.JPG");
    EXPECT_EQ(html.Text("//img[3]/@src"), "A_2.JPG");

    // A missing folder is not created; the call fails and gives the reason in error.
    EXPECT_FALSE(r.WriteToFile(Y_LStringW(dir.File("no/such/r.htm")), error));
    EXPECT_TRUE(error.ContainsKey("YRL_ERR_REPORT_NOT_WRITTEN"));
}

TEST(Report, ErrorLogBecomesOneRowPerEntry)
{
    Y_ErrorLog log;
    log.AddError("DORV_ERR_X", {"<b>1</b>"});
    log.AddWarning("DORV_WARN_Y");
    Y_Report r;
    r.AddErrorLog(log);
    const ParsedHtml html(r.RenderHtml());
    ASSERT_TRUE(html.Ok());
    EXPECT_EQ(html.Count("//table[@class='errorlog']/tr"), 2);
    EXPECT_EQ(html.Count("//tr[@class='error'] | //tr[@class='warning']"), 2);
    EXPECT_EQ(html.Count("//td/b"), 0);
}

TEST(Report, ArchiveRoundTripAndDamagedArchivesLeaveTheReportAlone)
{
    Y_Report original = OrderReport("Fenster");
    original.SetPrintable(true);
    original.AddLine().SetCSSAttribute("style=\"x\"");
    Y_Archive ar;
    original.SaveToArchive(ar);

    Y_Report loaded;
    // Emptied first, so that a matching time stamp can only come from the archive.
    loaded.SetTimeStamp(Y_DateTime());
    ASSERT_TRUE(loaded.LoadFromArchive(ar));
    EXPECT_EQ(loaded, original);
    EXPECT_EQ(loaded.RenderHtml(), original.RenderHtml());

    // The sink is a local object, so the previous one has to be put back before the test ends.
    Y_RecordingErrorHandler sink;
    IErrorHandler* previous = YGetActiveErrorHandler()->SetSink(&sink);
    std::vector<std::uint8_t> bytes(ar.GetSize());
    // Loading has moved the read position, so the archive is rewound before its raw bytes are
    // copied out.
    ar.Reset();
    ASSERT_TRUE(ar.LoadRaw(bytes.data(), bytes.size()));
    const Y_Report untouched = OrderReport("other");
    // Cuts after 0, 7, 14 and so on bytes end at many points inside the data; a load that fails
    // must leave the target exactly as it was.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        Y_Archive shortAr(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        Y_Report target = untouched;
        EXPECT_FALSE(target.LoadFromArchive(shortAr)) << cut;
        EXPECT_EQ(target, untouched) << cut;
    }
    std::vector<std::uint8_t> badVersion = bytes;
    // The first byte carries the version, and 9 has to be refused under its own error key.
    badVersion[0] = 9;
    Y_Archive versionAr(badVersion);
    Y_Report target;
    EXPECT_FALSE(target.LoadFromArchive(versionAr));
    YGetActiveErrorHandler()->SetSink(previous);
    EXPECT_TRUE(sink.HasKey("YRL_ERR_ARCHIVE_CORRUPT"));
    EXPECT_TRUE(sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
}

TEST(Report, SafeFileNamesStayOneComponent)
{
    const std::string longName(300, 'x');
    const std::string longUmlauts = std::string(150, 'x') + "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4" + ".JPG";
    // The default limit is 200 bytes with the extension kept: 196 x plus .JPG. Separators become
    // underscores one by one, and so do leading dots, so ../../etc/passwd turns into
    // ___.._etc_passwd.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"4711_0.JPG", "4711_0.JPG"},
        {"AB/12_3.JPG", "AB_12_3.JPG"},
        {"../../etc/passwd", "___.._etc_passwd"},
        {"..", "__"},
        {".", "_"},
        {"", "_"},
        {".hidden", "_hidden"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"tab\there\nnl", "tab_here_nl"},
        {"rtl\xE2\x80\xAEgpj.exe", "rtl_gpj.exe"},   // a direction override cannot disguise the name
        {"Größe 1.JPG", "Größe 1.JPG"},
        {"bad\xFFutf8", "bad_utf8"},
        {longName + ".JPG", std::string(196, 'x') + ".JPG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const Y_LStringW out = YMakeSafeFileName(Y_LStringW(c.in));
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(std::filesystem::path(out.str()).filename().string(), out.str());
    }
    // A cut never splits a character.
    const Y_LStringW cut = YMakeSafeFileName(Y_LStringW(longUmlauts), 155);
    // At 155 the extension leaves 151 bytes, enough for 150 x and half an ä, so the ä goes and 154
    // bytes remain. At 156 one whole ä fits.
    EXPECT_EQ(cut.ByteLength(), 154u);
    EXPECT_EQ(cut.str(), std::string(150, 'x') + ".JPG");
    const Y_LStringW cutMid = YMakeSafeFileName(Y_LStringW(longUmlauts), 156);
    EXPECT_EQ(cutMid.str(), std::string(150, 'x') + "\xC3\xA4.JPG");
}

TEST(Report, SingletonsReportOneRowEach)
{
    // Only the two distinct addresses matter. The objects are static, so release has nothing to
    // do.
    static int objects[2];
    const auto release = [](bool) {};
    const auto reportOne = [](Y_Report& r) {
        for (const char* t : {"Y_TestTable", "0x1"}) {
            r.AddFormat(Y_Report::FormatCell, true);
            r.AddString(t);
            r.AddFormat(Y_Report::FormatCell, false);
        }
    };
    ASSERT_TRUE(Y_SingletonManager::RegisterSingleton(release, "report_test", &objects[0], reportOne));
    ASSERT_TRUE(Y_SingletonManager::RegisterSingleton(release, "report_test", &objects[1], reportOne));
    Y_Report report;
    Y_SingletonManager::ReportSingletons(report);
    Y_SingletonManager::ReleaseModule("report_test");

    const ParsedHtml html(report.RenderHtml());
    ASSERT_TRUE(html.Ok());
    // Both objects need a row of exactly two cells; had the cells of several objects run together
    // in one row, count(td)=2 would fail.
    EXPECT_GE(html.Count("//table[@class='singletons']/tr[td[1]='Y_TestTable' and td[2]='0x1' and count(td)=2]"), 2);
}
