#pragma once
#include "YUI32U.h"

// Base of the classes that walk over objects and write what they find (into a report, say).
class Y_Visitor : public IObject {
public:
    ~Y_Visitor() override = default;
};

// Base of the classes that build HTML reports: cancellation through an optional worker thread, the
// time stamp of the report, and the pictures of a report, written as files into the picture folder
// (the system settings' picture directory unless a folder is set) and referred to from the report.
class Y_ReporterBasis : public Y_Visitor {
    Y_DECLARE_CLASSNAME(Y_ReporterBasis)
public:
    Y_ReporterBasis();
    // The thread is not owned; HasToAbort asks it.
    explicit Y_ReporterBasis(IWorkerThread* thread);
    ~Y_ReporterBasis() override = default;

    IWorkerThread* GetWorkerThread() const { return m_thread; }
    bool HasToAbort() const { return m_thread && m_thread->HasToAbort(); }

    // When the reporter was made (the runtime clock's "now").
    const Y_DateTime& GetReportTime() const { return m_time; }
    // The footer text with that time: resource text "YCS_REPORT_TIMESTAMP" with the date and time.
    Y_LStringW GetReportTimeStamp() const;

    // The system settings' directories.
    static Y_LStringW GetBaseDirectory();
    static Y_LStringW GetSystemPictureDirectory();

    // Pictures go into this folder instead of the system settings' (empty: the settings' again).
    void SetPictureDirectory(const Y_LStringW& folder) { m_pictureDirectory = folder; }
    Y_LStringW GetPictureDirectory() const;

    // Writes the picture into the picture folder under the name made safe for one path component
    // (YMakeSafeFileName), creating the folder when needed. The file written goes to savedFile.
    // False, with the reason added to error, when the picture is empty or cannot be written.
    bool SavePicture(const Y_Picture& picture, const Y_LStringW& fileName, Y_LStringW& savedFile,
                     Y_Error& error) const;
    // Saves the picture and adds it to the report; false (and nothing added) when saving failed.
    bool AddPicture(Y_Report& report, const Y_Picture& picture, const Y_LStringW& fileName, Y_Error& error,
                    const Y_LStringW& altText = {}) const;

    // Writes the report into the folder (created when needed) under the file name made safe, with
    // ".htm" added when the name has no extension. The file written goes to writtenFile.
    bool WriteReport(const Y_Report& report, const Y_LStringW& folder, const Y_LStringW& fileName,
                     Y_LStringW& writtenFile, Y_Error& error) const;

private:
    IWorkerThread* m_thread = nullptr;
    Y_DateTime m_time;
    Y_LStringW m_pictureDirectory;
};
