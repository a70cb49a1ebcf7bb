#include "yui/YReportViewer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "yui/YResponder.h"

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

// A scratch file of our own: created exclusively, so an existing file or link is never written.
bool WriteScratchFile(const Y_LStringW& html, Y_FileName& out)
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    std::string templ = (dir / "report-XXXXXX.htm").string();
    const int fd = ::mkstemps(templ.data(), 4);
    if (fd < 0) {
        ReportFileError("YUI_ERR_REPORT_NOT_WRITTEN", templ, std::strerror(errno));
        return false;
    }
    const bool ok = WriteAll(fd, html.str());
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        ReportFileError("YUI_ERR_REPORT_NOT_WRITTEN", templ, std::strerror(savedErrno));
        ::unlink(templ.c_str());
        return false;
    }
    out = Y_FileName(Y_LStringW(templ));
    return true;
}

bool WriteNamedFile(const Y_LStringW& html, const Y_FileName& file)
{
    std::FILE* f = std::fopen(file.GetFullName().c_str(), "wb");
    if (!f) {
        ReportFileError("YUI_ERR_REPORT_NOT_WRITTEN", file.GetFullName(), std::strerror(errno));
        return false;
    }
    const bool ok = std::fwrite(html.str().data(), 1, html.ByteLength(), f) == html.ByteLength();
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        ReportFileError("YUI_ERR_REPORT_NOT_WRITTEN", file.GetFullName(), "write failed");
        return false;
    }
    return true;
}

}  // namespace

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
    if (defaults && defaults->GetOfferSave() && !defaults->GetDefaultFileName().IsEmpty()) {
        file = defaults->GetDefaultFileName();
        if (!WriteNamedFile(html, file)) return false;
    } else if (!WriteScratchFile(html, file)) {
        return false;
    }
    if (writtenFile) *writtenFile = file;
    return ViewReportFile(file, title, defaults, mode, parent, thread);
}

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
