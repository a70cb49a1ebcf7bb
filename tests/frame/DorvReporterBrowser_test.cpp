// An order report, written with its pictures, loaded in headless Chromium: the page renders and
// the hostile texts are texts of the page. Skipped when no browser is installed; with
// DORV_REPORT_SCREENSHOT set, the screenshot is copied there to be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/DorvReporterSample.h"
#include "platform/ycs/SampleReport.h"
#include "support/HeadlessBrowser.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

TEST(DorvReporterBrowser, ChromiumRendersTheOrderReport)
{
    const std::string chromium = FindChromium();
    if (chromium.empty()) GTEST_SKIP() << "no browser installed (chromium not on PATH, DORV_CHROMIUM not set)";

    TempDir dir;
    ReportFolders folders(dir.Path());
    Y_Error error;

    Y_DorvFertigungsAuftrag auftrag;
    FillSampleAuftrag(auftrag, "Süd <script>document.title='pwned'</script>");
    const auto positionen = SamplePositionen("BA/10023");
    positionen->GetElement(1)->SetKurzBez("Tür \"Nord\" & 'Süd'");
    Y_DorvReporter reporter;
    Y_Report report;
    ASSERT_TRUE(reporter.BuildFAuftragReport(&auftrag, positionen.get(), report));
    Y_LStringW written;
    ASSERT_TRUE(reporter.WriteReport(report, Y_LStringW((dir.Path() / "reports").string()), "FAuftrag FA-0042",
                                     written, error))
        << error.ToText().str();

    const HeadlessBrowser browser(chromium, dir.Path());
    const std::string url = Y_Report::PictureUrl(written, {}).str();
    std::string dom;
    ASSERT_EQ(browser.RenderPage(url, dir.Path() / "shot.png", 1280, 1200, dom), "");
    EXPECT_NE(dom.find("<title>" + report.GetTitle().str() + "</title>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("&lt;script&gt;document.title='pwned'&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(dom.find("Tür \"Nord\" &amp; 'Süd'"), std::string::npos);
    EXPECT_EQ(dom.find("<script"), std::string::npos);
    EXPECT_NE(dom.find("pictures/BA_10023_0.JPG\""), std::string::npos) << dom;
}
