#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "HostArgs.h"
#include "YRL32U.h"

class IWorkSpace;

// Where reports go unless told otherwise: a reports/ folder (HostFolderFor).
std::filesystem::path DefaultReportFolder(const std::string& dbPath);

// Writes the HTML report of the production order ("order") or production document ("document")
// with the number (a document of the kind, when given) into the folder, pictures beside it, and shows it; open also hands it to the
// desktop's browser. False when there is no such record or the report cannot be written (reason
// on stderr).
bool WriteHostReport(IWorkSpace& ws, const std::string& kind, const std::string& number,
                     const std::filesystem::path& out, bool open, const Y_LStringW& belegArt = {});

// dorv report order NR | document NR [--kind KIND] [--out DIR] [--open]: writes the HTML report of the
// production order or production document with that number, with its position pictures, into
// DIR (default: DefaultReportFolder) and prints the file's path; --open also
// hands the file to the desktop's browser.
// Returns the exit code; problems go to stderr.
int RunReportCommand(const HostContext& ctx);

class ISystemSettings;

// The system settings' report and picture folders point into the output folder while the object
// lives, so the pictures lie beside the report and are referred to relatively.
class HostOutputFolders {
public:
    explicit HostOutputFolders(const std::filesystem::path& out);
    ~HostOutputFolders();
    HostOutputFolders(const HostOutputFolders&) = delete;
    HostOutputFolders& operator=(const HostOutputFolders&) = delete;

private:
    ISystemSettings* m_settings;
    Y_LStringW m_reports, m_pictures;
};
