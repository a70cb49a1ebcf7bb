/*
 * Puts report HTML into a file, hands the file's name to the installed responder, and passes error
 * logs on as text. ViewReport and ViewReportHtml write either the caller's default file or a new
 * scratch file, then go through ViewReportFile, which checks the file and calls the responder.
 * Only ViewReport can go on to start the desktop's opener. File and opener failures are reported
 * where they occur, so a caller that gets false need not report them again.
 */
#include "yui/YReportViewer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "yaf/YSettings.h"
#include "yui/YResponder.h"

extern char** environ;

namespace {

void ReportFileError(const Y_LStringW& key, const Y_LStringW& file, const char* reason)
{
    Y_Error err;
    err.AddTailErrKey(key, {file});
    if (reason && *reason) err.AddTailDetailError(reason);
    YGetActiveErrorHandler()->ReportError(err);
}

// Writes all of the text; false leaves errno set.
bool WriteAll(int fd, const std::string& s)
{
    // One write may take only part of the text, so done marks where the next call resumes: of 10
    // bytes with 4 taken, 6 follow from offset 4. An interrupted call is retried.
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A scratch file of our own in the folder: created exclusively, so an existing file or link is never
// written. The content is made once the file's name is known (pictures are referred to relative to it).
bool WriteScratchFile(const std::filesystem::path& dir, const Y_LStringW& prefix,
                      const std::function<Y_LStringW(const Y_FileName&)>& content, Y_FileName& out)
{
    // mkstemps replaces the six X in place, so templ holds the real name afterwards. Its 4 is the
    // length of ".htm" and must change with the suffix.
    std::string templ = (dir / (prefix.str() + "-XXXXXX.htm")).string();
    const int fd = ::mkstemps(templ.data(), 4);
    if (fd < 0) {
        ReportFileError("YUI_ERR_REPORT_NOT_WRITTEN", templ, std::strerror(errno));
        return false;
    }
    const Y_FileName file{Y_LStringW(templ)};
    const bool ok = WriteAll(fd, content(file).str());
    // close may overwrite errno, so the reason of a failed write is kept first.
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        ReportFileError("YUI_ERR_REPORT_NOT_WRITTEN", templ, std::strerror(savedErrno));
        ::unlink(templ.c_str());
        return false;
    }
    out = file;
    return true;
}

std::filesystem::path TempFolder()
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    return dir;
}

bool WriteScratchFile(const Y_LStringW& html, Y_FileName& out)
{
    return WriteScratchFile(TempFolder(), "report", [&html](const Y_FileName&) { return html; }, out);
}

// The folder of report files: the system settings' report directory, made when missing; the
// temporary folder when there is none or it cannot be made.
std::filesystem::path ReportFolder()
{
    const Y_LStringW setting = YGetSettings()->GetSystemSetting()->GetReportDirectory();
    if (!setting.IsEmpty()) {
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::absolute(std::filesystem::path(setting.str()), ec);
        if (!ec) {
            // The directory check decides, not the creation's error, so a folder that cannot be
            // made ends in the temporary one.
            std::filesystem::create_directories(dir, ec);
            if (std::filesystem::is_directory(dir, ec)) return dir;
        }
    }
    return TempFolder();
}

bool IsTrueSetting(const Y_LStringW& value)
{
    // The words match in any letter case; an empty or other value counts as false.
    return value == "1" || value.EqualsNoCase("true") || value.EqualsNoCase("yes") || value.EqualsNoCase("on");
}

bool WriteNamedFile(const Y_LStringW& html, const Y_FileName& file)
{
    std::FILE* f = std::fopen(file.GetFullName().c_str(), "wb");
    if (!f) {
        ReportFileError("YUI_ERR_REPORT_NOT_WRITTEN", file.GetFullName(), std::strerror(errno));
        return false;
    }
    const bool ok = std::fwrite(html.str().data(), 1, html.ByteLength(), f) == html.ByteLength();
    // Buffered bytes may reach the disk only at fclose, so a full disk can first show here. It
    // runs even after a short write, to release the stream.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        ReportFileError("YUI_ERR_REPORT_NOT_WRITTEN", file.GetFullName(), "write failed");
        return false;
    }
    return true;
}

}  // namespace

// Needs an existing regular file. The responder gives no result, so true means that it was handed
// the name, not that a person has seen the report.
bool Y_ReportViewer::ViewReportFile(const Y_FileName& htmlFile, const Y_LStringW& title, const Y_ReportViewerDefaults*,
                                    int, Y_Pac_Basis*, IWorkerThread*)
{
    if (!htmlFile.IsRegularFile()) {
        ReportFileError("YUI_ERR_REPORT_NOT_FOUND", htmlFile.GetFullName(), nullptr);
        return false;
    }
    YGetResponder()->ShowReport(htmlFile.GetFullName(), title);
    return true;
}

bool Y_ReportViewer::ViewReportHtml(const Y_LStringW& html, const Y_LStringW& title,
                                    const Y_ReportViewerDefaults* defaults, int mode, Y_Pac_Basis* parent,
                                    IWorkerThread* thread, Y_FileName* writtenFile)
{
    Y_FileName file;
    // Saving needs both the flag and a name: with the flag set but the name empty, the text goes
    // to a scratch file.
    if (defaults && defaults->GetOfferSave() && !defaults->GetDefaultFileName().IsEmpty()) {
        file = defaults->GetDefaultFileName();
        if (!WriteNamedFile(html, file)) return false;
    } else if (!WriteScratchFile(html, file)) {
        return false;
    }
    // Passed out before showing, so the caller knows the file even when showing fails.
    if (writtenFile) *writtenFile = file;
    return ViewReportFile(file, title, defaults, mode, parent, thread);
}

bool Y_ReportViewer::ViewReport(const Y_Report& report, const Y_LStringW& title,
                                const Y_ReportViewerDefaults* defaults, int mode, Y_Pac_Basis* parent,
                                IWorkerThread* thread, Y_FileName* writtenFile)
{
    if (report.IsEmpty()) {
        ReportFileError("YUI_ERR_REPORT_EMPTY", title, nullptr);
        return false;
    }
    Y_FileName file;
    if (defaults && defaults->GetOfferSave() && !defaults->GetDefaultFileName().IsEmpty()) {
        file = defaults->GetDefaultFileName();
        std::error_code ec;
        const std::filesystem::path parentDir = std::filesystem::path(file.GetFullName().str()).parent_path();
        // A bare name such as "a.htm" has an empty parent and needs no folder. With ec a failed
        // creation does not throw; the write below then decides.
        if (!parentDir.empty()) std::filesystem::create_directories(parentDir, ec);
        Y_Error error;
        if (!report.WriteToFile(file.GetFullName(), error, title)) {
            YGetActiveErrorHandler()->ReportError(error);
            return false;
        }
    } else {
        // The title names the file, so that a person finds it again among the others.
        const std::filesystem::path dir = ReportFolder();
        // Rendering waits until the file's folder is known, because picture references depend on
        // it. The captured references stay valid, as the callback runs only during
        // WriteScratchFile.
        const auto render = [&report, &title](const Y_FileName& f) {
            return report.RenderHtml(f.GetDirectory(), title);
        };
        if (!WriteScratchFile(dir, YMakeSafeFileName(title.IsEmpty() ? Y_LStringW("report") : title, 80), render, file))
            return false;
    }
    if (writtenFile) *writtenFile = file;
    if (!ViewReportFile(file, title, defaults, mode, parent, thread)) return false;
    // The opener's outcome does not change the result, since the report has already been handed
    // over; OpenInBrowser reports its own failure.
    if (IsTrueSetting(YGetSettings()->GetSystemSetting()->GetValue(SettingOpenInBrowser))) OpenInBrowser(file);
    return true;
}

bool Y_ReportViewer::OpenInBrowser(const Y_FileName& htmlFile)
{
    std::error_code ec;
    const std::string path = std::filesystem::absolute(std::filesystem::path(htmlFile.GetFullName().str()), ec).string();
    if (ec || !htmlFile.IsRegularFile()) {
        ReportFileError("YUI_ERR_REPORT_NOT_FOUND", htmlFile.GetFullName(), nullptr);
        return false;
    }
    // The file goes to the opener as one argument; no shell sees it.
    std::string program = "xdg-open";
    // argv points into program and path, so both must live until the spawn call returns; the null
    // ends the list.
    std::vector<char*> argv{program.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself, so errno is not consulted.
    const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        ReportFileError("YUI_ERR_REPORT_BROWSER", htmlFile.GetFullName(), std::strerror(rc));
        return false;
    }
    // The opener may stay until the browser ends; it is collected on the side.
    std::thread([pid] {
        // Without this wait the ended opener would remain as a zombie process.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// A title "Import" with the log lines a and b gives "Import:", "  a" and "  b". A line break
// separates the blocks, and an empty list gives an empty text.
Y_LStringW Y_ErrorLogListViewer::FormatErrorLogList(const Y_ErrorLogList& list)
{
    Y_LStringW out;
    for (const auto& item : list.GetItems()) {
        if (!out.IsEmpty()) out += "\n";
        out += item.title + ":";
        for (const auto& line : item.log.ToText().Split(U'\n')) out += "\n  " + line;
    }
    return out;
}

bool Y_ErrorLogListViewer::ViewErrorLogList(const Y_ErrorLogList& list, const Y_LStringW& title, Y_Pac_Basis*, int,
                                            IWorkerThread*)
{
    // An empty list is no error: nothing is shown and nothing reported.
    if (list.IsEmpty()) return false;
    YGetResponder()->ShowErrorLog(title, FormatErrorLogList(list));
    return true;
}

bool Y_ErrorLogListViewer::ViewErrorLog(const Y_ErrorLog& log, const Y_LStringW& title, Y_Pac_Basis*)
{
    if (log.IsEmpty()) return false;
    YGetResponder()->ShowErrorLog(title, log.ToText());
    return true;
}
