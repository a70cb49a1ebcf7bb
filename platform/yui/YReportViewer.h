#pragma once
#include "YRL32U.h"
#include "yui/YFileName.h"

class Y_Pac_Basis;

struct Y_WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What a report window starts with: the text of a mail that sends the report, the file name under
// which it is saved, whether it is saved there, and the window's place.
class Y_ReportViewerDefaults {
public:
    void SetMailMessage(const Y_LStringW& text) { m_mailMessage = text; }
    const Y_LStringW& GetMailMessage() const { return m_mailMessage; }
    void SetDefaultFileName(const Y_FileName& file) { m_defaultFile = file; }
    const Y_FileName& GetDefaultFileName() const { return m_defaultFile; }
    // Save the report under the default file name (rather than in a scratch file).
    void SetOfferSave(bool on) { m_offerSave = on; }
    bool GetOfferSave() const { return m_offerSave; }
    void SetWindowRect(const Y_WindowRect& rect) { m_rect = rect; }
    const Y_WindowRect& GetWindowRect() const { return m_rect; }

private:
    Y_LStringW m_mailMessage;
    Y_FileName m_defaultFile;
    bool m_offerSave = false;
    Y_WindowRect m_rect;
};

// Shows HTML reports through the installed responder (the host names the written file; a browser
// opens it). Both forms return false, with the reason reported to the active error handler, when
// there is nothing to show.
class Y_ReportViewer {
public:
    static constexpr int ModeModeless = 1;
    static constexpr int ModeModal = 2;

    static bool ViewReportFile(const Y_FileName& htmlFile, const Y_LStringW& title,
                               const Y_ReportViewerDefaults* defaults = nullptr, int mode = ModeModal,
                               Y_Pac_Basis* parent = nullptr, IWorkerThread* thread = nullptr);
    // Writes the HTML text first: to the defaults' file name when they ask to save it there, otherwise
    // to a fresh file in the temporary folder. The written file's name goes to writtenFile when given.
    static bool ViewReportHtml(const Y_LStringW& html, const Y_LStringW& title,
                               const Y_ReportViewerDefaults* defaults = nullptr, int mode = ModeModal,
                               Y_Pac_Basis* parent = nullptr, IWorkerThread* thread = nullptr,
                               Y_FileName* writtenFile = nullptr);
    // Writes the report as an HTML file and shows it: to the defaults' file name when they ask to
    // save it there, otherwise to a fresh file named after the title in the system settings' report
    // directory (the temporary folder when there is none). Pictures are referred to relative to the
    // file. With the system setting SettingOpenInBrowser true the desktop's browser opens the file.
    // False, with the reason reported, for an empty report or a file that cannot be written.
    static bool ViewReport(const Y_Report& report, const Y_LStringW& title,
                           const Y_ReportViewerDefaults* defaults = nullptr, int mode = ModeModal,
                           Y_Pac_Basis* parent = nullptr, IWorkerThread* thread = nullptr,
                           Y_FileName* writtenFile = nullptr);
    // Hands the file to the desktop's opener (xdg-open) without waiting for it.
    static bool OpenInBrowser(const Y_FileName& htmlFile);

    // System setting: "1", "true", "yes" or "on" opens shown reports in the desktop's browser.
    static constexpr const char* SettingOpenInBrowser = "ReportOpenInBrowser";
};

// Shows the problem logs of a longer run together, one block per titled log.
class Y_ErrorLogListViewer {
public:
    // False when the list is empty (nothing is shown).
    static bool ViewErrorLogList(const Y_ErrorLogList& list, const Y_LStringW& title, Y_Pac_Basis* parent = nullptr,
                                 int flags = 0, IWorkerThread* thread = nullptr);
    static bool ViewErrorLog(const Y_ErrorLog& log, const Y_LStringW& title, Y_Pac_Basis* parent = nullptr);
    // The text shown for a list: each log's title, then its entries indented.
    static Y_LStringW FormatErrorLogList(const Y_ErrorLogList& list);
};
