/*
 * Drives Y_ReportViewer against a temporary folder and a scripted responder, then reads back the
 * HTML it wrote. The tests follow a title into the file name and the page, a report into a preset
 * file, and the file's path into the program that opens the browser. The error sink, the settings
 * and the PATH variable are shared by the whole process, so each test that changes one restores it
 * before its local objects go away.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/TestSupport.h"
#include "platform/ycs/SampleReport.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps line ends as written, so the text can be compared exactly. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Y_Report SmallReport(const Y_LStringW& picture)
{
    Y_Report r;
    // Holds the characters that HTML must escape, for the check on the written page.
    r.AddString("Auftrag <1> & \"2\"");
    r.AddPicture(picture);
    return r;
}

}  // namespace

TEST(ReportViewer, ReportGoesIntoTheReportFolderUnderItsTitle)
{
    TempDir dir;
    ReportFolders folders(dir.Path());
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    const Y_Report report = SmallReport(Y_LStringW((dir.Path() / "pictures" / "P_0.JPG").string()));

    Y_FileName written;
    ASSERT_TRUE(Y_ReportViewer::ViewReport(report, "Beleg ../../x/<y>", nullptr, 2, nullptr, nullptr, &written));
    const fs::path file(written.GetFullName().str());
    EXPECT_EQ(file.parent_path(), dir.Path() / "reports");
    // Slashes and angle brackets each become an underscore, while dots and spaces stay:
    // "../../x/<y>" turns into ".._.._x__y_". Without its slashes the title cannot lead out of the
    // report folder.
    EXPECT_TRUE(file.filename().string().starts_with("Beleg .._.._x__y_-")) << file;
    EXPECT_EQ(file.extension(), ".htm");

    const std::string html = ReadFile(file);
    EXPECT_EQ(html, report.RenderHtml(Y_LStringW(file.parent_path().string()), "Beleg ../../x/<y>").str());
    EXPECT_NE(html.find("<title>Beleg ../../x/&lt;y&gt;</title>"), std::string::npos);
    // The absolute picture path is written relative to the page's folder, one step up from reports
    // and into pictures.
    EXPECT_NE(html.find("src=\"../pictures/P_0.JPG\""), std::string::npos);

    // A second report with the same title gets a file of its own.
    Y_FileName second;
    ASSERT_TRUE(Y_ReportViewer::ViewReport(report, "Beleg ../../x/<y>", nullptr, 2, nullptr, nullptr, &second));
    EXPECT_NE(second, written);
    const auto shown = responder.Reports();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].file, written.GetFullName());
    EXPECT_EQ(shown[0].title, "Beleg ../../x/<y>");
}

TEST(ReportViewer, DefaultsNameTheFileAndAnEmptyReportShowsNothing)
{
    TempDir dir;
    ReportFolders folders(dir.Path());
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    Y_ReportViewerDefaults defaults;
    // Names a file in a subfolder that this test does not create itself.
    defaults.SetDefaultFileName(Y_FileName(Y_LStringW(dir.File("reports/new/Auftrag_4711.htm"))));
    defaults.SetOfferSave(true);
    ASSERT_TRUE(Y_ReportViewer::ViewReport(SmallReport("P_0.JPG"), "Auftrag 4711", &defaults));
    EXPECT_NE(ReadFile(dir.File("reports/new/Auftrag_4711.htm")).find("Auftrag &lt;1&gt; &amp; &quot;2&quot;"),
              std::string::npos);

    Y_RecordingErrorHandler sink;
    IErrorHandler* previous = YGetActiveErrorHandler()->SetSink(&sink);
    // Only an EXPECT here, because an ASSERT would return before the old sink is restored and
    // leave the handler pointing at a dead local object.
    EXPECT_FALSE(Y_ReportViewer::ViewReport(Y_Report(), "leer", &defaults));
    YGetActiveErrorHandler()->SetSink(previous);
    EXPECT_TRUE(sink.HasKey("YUI_ERR_REPORT_EMPTY"));
    EXPECT_EQ(responder.Reports().size(), 1u);
}

TEST(ReportViewer, BrowserGetsThePathAsOneArgumentOnlyWhenAsked)
{
    TempDir dir;
    ReportFolders folders(dir.Path());
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    // A stand-in opener that records its arguments, one per line.
    const fs::path bin = dir.Path() / "bin";
    fs::create_directories(bin);
    const fs::path log = dir.Path() / "opened.txt";
    {
        // The inner block closes the stream before the script is run; a file still open for
        // writing cannot be executed on Linux.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log.string() << "'; done\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    ISystemSettings* settings = YGetSettings()->GetSystemSetting();

    const Y_LStringW title("x; touch pwned $(id) `id`");
    Y_FileName first;
    // Viewed before the setting is switched on; the log must later hold only the second path,
    // which proves that this call opened nothing.
    ASSERT_TRUE(Y_ReportViewer::ViewReport(SmallReport("a.JPG"), title, nullptr, 2, nullptr, nullptr, &first));
    settings->SetValue(Y_ReportViewer::SettingOpenInBrowser, "true");
    Y_FileName second;
    const bool shown = Y_ReportViewer::ViewReport(SmallReport("a.JPG"), title, nullptr, 2, nullptr, nullptr, &second);
    // Reset before the assertion, which could otherwise leave the setting on for later tests.
    settings->SetValue(Y_ReportViewer::SettingOpenInBrowser, "");
    ASSERT_TRUE(shown);

    // The opener may still be running when ViewReport returns, so its log is awaited for up to 100
    // x 50 ms, five seconds.
    for (int i = 0; i < 100 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(ReadFile(log), second.GetFullName().str() + "\n");
    // Had a shell interpreted the title, its touch command would have left this file in one of the
    // two folders.
    EXPECT_FALSE(fs::exists(dir.Path() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}
