/*
 * Checks how the reporter saves pictures, writes a report that refers to them, and stops on
 * request. Each test that touches files works in its own temporary folder, and the results are
 * read back from disk instead of relying on return values alone. Names taken from data, such as
 * order numbers with slashes and dots, run through the tests because they end up in file names.
 * Failures are recognised by the key in the error object, and a failed or cancelled step has to
 * leave the report empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "support/TestSupport.h"
#include "SampleReport.h"

namespace fs = std::filesystem;

namespace {

// A worker thread reduced to its cancel flag. Progress calls are ignored, and a test can set the
// flag directly, with the same effect as RequestCancel.
class StopFlag : public IWorkerThread {
public:
    bool IsCancelled() const override { return stop; }
    void RequestCancel() override { stop = true; }
    void SetProgress(int) override {}
    void SetProgressText(const Y_LStringW&) override {}
    bool stop = false;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every src of an img in the file.
std::vector<std::string> PictureSources(const std::string& html)
{
    std::vector<std::string> out;
    const std::regex src("<img src=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), src); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// True only for a file directly in the folder; one in a subfolder does not count. Both paths are
// resolved first, so pictures/../x.JPG has the temporary folder as its parent and is rejected.
bool IsInside(const fs::path& file, const fs::path& folder)
{
    return fs::weakly_canonical(file).parent_path() == fs::weakly_canonical(folder);
}

}  // namespace

TEST(ReporterBasis, PictureNamesFromDataStayInsideThePictureFolder)
{
    TempDir dir;
    ReportFolders folders(dir.Path());
    const fs::path pictures = dir.Path() / "pictures";
    Y_ReporterBasis reporter;
    const Y_Pixmap picture = SamplePicture(16, 8, 0);
    // The literal "a\x01" "b\x7f_4.JPG" is split because a hex escape takes in all hex digits that
    // follow, and the b would become part of it.
    for (const char* name : {"4711_0.JPG", "AB/12_1.JPG", "../../escape_2.JPG", ".._7.JPG", "/etc/x_3.JPG",
                             "a\x01" "b\x7f_4.JPG", "\xE2\x80\xAE" "GPJ.exe_5.JPG", "C:\\dir\\d_6.JPG"}) {
        SCOPED_TRACE(name);
        Y_Error error;
        Y_LStringW saved;
        ASSERT_TRUE(reporter.SavePicture(picture, name, saved, error)) << error.ToText().str();
        EXPECT_TRUE(IsInside(fs::path(saved.str()), pictures)) << saved.str();
        // Loading the saved bytes again proves that the file holds the picture, 16 pixels wide,
        // and not just that some file exists.
        std::string bytes = ReadFile(fs::path(saved.str()));
        Y_Pixmap back;
        EXPECT_TRUE(back.LoadFromBytes(error, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_EQ(back.GetWidth(), 16);
    }
    // Nothing was written beside the folder.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_TRUE(entry.path().filename() == "pictures") << entry.path();
}

TEST(ReporterBasis, PictureThatCannotBeSavedIsNotAdded)
{
    TempDir dir;
    ReportFolders folders(dir.Path());
    Y_ReporterBasis reporter;
    Y_Report report;

    Y_Error empty;
    EXPECT_FALSE(reporter.AddPicture(report, Y_Pixmap(), "x_0.JPG", empty));
    EXPECT_TRUE(empty.ContainsKey("YCS_ERR_REPORT_PICTURE_EMPTY"));

    // A regular file takes the path the picture folder needs, so the folder can't be created. The
    // stream is a temporary and is closed at the end of this statement.
    std::ofstream(dir.File("blocked")) << "a file where the folder should be";
    reporter.SetPictureDirectory(Y_LStringW(dir.File("blocked")));
    Y_Error blocked;
    EXPECT_FALSE(reporter.AddPicture(report, SamplePicture(4, 4, 0), "x_0.JPG", blocked));
    EXPECT_TRUE(blocked.ContainsKey("YCS_ERR_REPORT_FOLDER"));
    EXPECT_TRUE(report.IsEmpty());
}

TEST(ReporterBasis, ReportWrittenIntoAFolderFindsItsPictures)
{
    TempDir dir;
    ReportFolders folders(dir.Path());
    // The clock is fixed only while the reporter is constructed and runs normally again before the
    // stamp is read. The expected text therefore holds only if the stamp is taken in the
    // constructor.
    Y_RuntimeClock::SetFixedNow(Y_DateTime(Y_Date(2026, 12, 26), 6, 30, 0));
    SampleReporter reporter;
    Y_RuntimeClock::ResetToSystemClock();
    EXPECT_EQ(reporter.GetReportTimeStamp(), "Report of 26.12.2026 06:30:00");

    Y_Report report;
    ASSERT_TRUE(reporter.Build(report, "../B/17", {{"1", "ART-1", "Fenster"}, {"2", "ART-2", "Tür", 2, false}}, false));
    Y_Error error;
    Y_LStringW written;
    ASSERT_TRUE(reporter.WriteReport(report, Y_LStringW(dir.File("out/run 1")), "Auftrag ../B/17", written, error))
        << error.ToText().str();
    // In the file name each slash of the title becomes an underscore while dots and spaces stay,
    // so "../B/17" can't lead out of the target folder.
    EXPECT_EQ(fs::path(written.str()), dir.Path() / "out/run 1" / "Auftrag .._B_17.htm");

    const std::string html = ReadFile(fs::path(written.str()));
    EXPECT_NE(html.find("ART-2"), std::string::npos);       // no picture: the article number
    const std::vector<std::string> srcs = PictureSources(html);
    ASSERT_EQ(srcs.size(), 2u);                              // the logo and one position picture
    // The report lies two levels down, in "out/run 1", so the relative path climbs twice before it
    // enters pictures. In picture names the dots are replaced too: "../B/17" turns into "___B_17".
    EXPECT_EQ(srcs[1], "../../pictures/___B_17_0.JPG");
    EXPECT_TRUE(fs::is_regular_file(fs::path(written.str()).parent_path() / srcs[1]));
}

TEST(ReporterBasis, AskedToStopTheReporterBuildsNothing)
{
    StopFlag thread;
    SampleReporter reporter(&thread);
    EXPECT_EQ(reporter.GetWorkerThread(), &thread);
    EXPECT_FALSE(reporter.HasToAbort());
    thread.stop = true;
    Y_Report report;
    EXPECT_FALSE(reporter.Build(report, "1", {}, false));
    EXPECT_TRUE(report.IsEmpty());
    // Without a worker thread there is nobody to ask, and the reporter does not abort.
    EXPECT_FALSE(Y_ReporterBasis().HasToAbort());
}
