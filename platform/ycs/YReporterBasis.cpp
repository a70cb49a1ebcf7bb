/*
 * Gives report builders a time stamp, the directories to use, and the writing of pictures and
 * finished HTML files. Both file writers take the same path: create the folder, make the name
 * safe, save, and only then set the output file name. A false result therefore leaves the caller's
 * file name unchanged.
 */
#include "ycs/YReporterBasis.h"

#include <filesystem>

namespace {

// Creates the folder (and its parents); false with the reason in error.
bool MakeFolder(const Y_LStringW& folder, Y_Error& error)
{
    std::error_code ec;
    if (folder.IsEmpty()) {
        error.AddTailErrKey("YCS_ERR_REPORT_FOLDER", {folder});
        return false;
    }
    std::filesystem::create_directories(std::filesystem::path(folder.str()), ec);
    // The result of create_directories is ignored because it is also false for a folder that
    // already exists; is_directory decides instead. A path that exists but is no directory may
    // fail without an error code, hence the second test of ec before the detail is added.
    if (ec || !std::filesystem::is_directory(std::filesystem::path(folder.str()), ec)) {
        error.AddTailErrKey("YCS_ERR_REPORT_FOLDER", {folder});
        if (ec) error.AddTailDetailError(ec.message());
        return false;
    }
    return true;
}

Y_LStringW InFolder(const Y_LStringW& folder, const Y_LStringW& safeName)
{
    return Y_LStringW((std::filesystem::path(folder.str()) / safeName.str()).string());
}

}  // namespace

Y_ReporterBasis::Y_ReporterBasis() : m_time(Y_RuntimeClock::Now()) {}

Y_ReporterBasis::Y_ReporterBasis(IWorkerThread* thread) : m_thread(thread), m_time(Y_RuntimeClock::Now()) {}

Y_LStringW Y_ReporterBasis::GetReportTimeStamp() const
{
    // The time was fixed at construction, so repeated calls on one reporter show the same time.
    return YGetResource()->GetText("YCS_REPORT_TIMESTAMP", Y_StringParam_List{m_time.ToDisplayString()});
}

Y_LStringW Y_ReporterBasis::GetBaseDirectory() { return YGetSettings()->GetSystemSetting()->GetBaseDirectory(); }

Y_LStringW Y_ReporterBasis::GetSystemPictureDirectory()
{
    return YGetSettings()->GetSystemSetting()->GetPictureDirectory();
}

Y_LStringW Y_ReporterBasis::GetPictureDirectory() const
{
    return m_pictureDirectory.IsEmpty() ? GetSystemPictureDirectory() : m_pictureDirectory;
}

bool Y_ReporterBasis::SavePicture(const Y_Picture& picture, const Y_LStringW& fileName, Y_LStringW& savedFile,
                                  Y_Error& error) const
{
    if (picture.IsEmpty()) {
        error.AddTailErrKey("YCS_ERR_REPORT_PICTURE_EMPTY", {fileName});
        return false;
    }
    const Y_LStringW folder = GetPictureDirectory();
    if (!MakeFolder(folder, error)) return false;
    const Y_LStringW file = InFolder(folder, YMakeSafeFileName(fileName));
    if (!picture.Save(file, error)) return false;
    savedFile = file;
    return true;
}

bool Y_ReporterBasis::AddPicture(Y_Report& report, const Y_Picture& picture, const Y_LStringW& fileName,
                                 Y_Error& error, const Y_LStringW& altText) const
{
    Y_LStringW file;
    if (!SavePicture(picture, fileName, file, error)) return false;
    // Added only once the file is saved, under the path that SavePicture built, folder included.
    report.AddPicture(file, altText);
    return true;
}

bool Y_ReporterBasis::WriteReport(const Y_Report& report, const Y_LStringW& folder, const Y_LStringW& fileName,
                                  Y_LStringW& writtenFile, Y_Error& error) const
{
    if (!MakeFolder(folder, error)) return false;
    Y_LStringW name = YMakeSafeFileName(fileName, 250);
    // The test ignores case and knows just these two endings: a safe name "Liste.HTML" gets
    // nothing added, while "liste.v2" becomes "liste.v2.htm".
    if (!name.ToLower().EndsWith(".htm") && !name.ToLower().EndsWith(".html")) name += ".htm";
    const Y_LStringW file = InFolder(folder, name);
    if (!report.WriteToFile(file, error)) return false;
    writtenFile = file;
    return true;
}
