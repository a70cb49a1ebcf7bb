#pragma once
#include <string>

#include "YRL32U.h"

// What the host tells on stderr, one line per message:
//   HostError   "error: ..."   only for what makes the command fail (it then exits non-zero)
//   HostWarning "warning: ..." for what the command tells and goes on with
// What the component reports meanwhile (through the active error handler) is held by the host's
// sink and joined to the next message as its reason: "error: no production order was created: The
// position 30 is not stored." A report that nothing claims is told when the command ends, as an
// error when the command failed and as a warning otherwise (HostFlushReports).
// Messages take printf arguments; texts from data go in as "%s" arguments, never as the format.

void HostError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void HostWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tells what the component reported and nobody claimed yet: as errors when failed, else as warnings.
void HostFlushReports(bool failed);

// Whether the component reported anything that is not told yet.
bool HostHasPendingReports();

// The host's sink of the active error handler, installed for the life of the object: holds what the
// component reports for the messages above. One per process, made by main.
class HostReportSink final : public IErrorHandler {
public:
    HostReportSink();
    ~HostReportSink() override;
    HostReportSink(const HostReportSink&) = delete;
    HostReportSink& operator=(const HostReportSink&) = delete;

    void ReportError(const Y_Error& error) override;
    void ReportText(const Y_LStringW& text) override;

private:
    IErrorHandler* m_previous;
};

// The report as one line: its entries joined, line breaks within them made blanks.
Y_LStringW HostOneLine(const Y_Error& error);
