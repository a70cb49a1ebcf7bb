// Loads a written report in a real browser (headless Chromium) and takes a screenshot. Skipped when
// no browser is installed; DORV_CHROMIUM names one that is not on PATH. With DORV_REPORT_SCREENSHOT
// set, the screenshot is copied there to be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/HeadlessBrowser.h"
#include "support/TestSupport.h"
#include "SampleReport.h"

namespace fs = std::filesystem;

TEST(ReportBrowser, ChromiumRendersAReportWithItsPictures)
{
    const std::string chromium = FindChromium();
    if (chromium.empty()) GTEST_SKIP() << "no browser installed (chromium not on PATH, DORV_CHROMIUM not set)";

    TempDir dir;
    ReportFolders folders(dir.Path());
    fs::create_directories(dir.Path() / "res" / "YBS");
    Y_Error error;
    ASSERT_TRUE(SamplePicture(200, 60, 3).Save(Y_LStringW((dir.Path() / "res/YBS/logo.jpg").string()), error));

    SampleReporter reporter;
    Y_Report report;
    ASSERT_TRUE(reporter.Build(report, "B/2026..17",
                               {{"1", "FE-100", "Fenster 1-flg. <script>document.title='pwned'</script>"},
                                {"2", "TU-200", "Haustür \"Nord\" & 'Süd'", 1},
                                {"3", "RO-300", "Rollladen ohne Bild", 4, false}},
                               true));
    Y_LStringW written;
    ASSERT_TRUE(reporter.WriteReport(report, Y_LStringW((dir.Path() / "reports").string()), "Auftrag B/2026..17",
                                     written, error))
        << error.ToText().str();

    const HeadlessBrowser browser(chromium, dir.Path());
    const std::string url = Y_Report::PictureUrl(written, {}).str();
    std::string dom;
    ASSERT_EQ(browser.RenderPage(url, dir.Path() / "shot.png", 1280, 1000, dom), "");

    // The hostile description is a text of the page, not a script that ran.
    EXPECT_NE(dom.find("<title>Auftrag: B/2026..17</title>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("&lt;script&gt;document.title='pwned'&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(dom.find("<script"), std::string::npos);
}
