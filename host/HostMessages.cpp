#include "HostMessages.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

std::mutex g_mutex;
std::vector<Y_LStringW> g_pending;   // one line per report, in the order they came

std::string Format(const char* format, std::va_list args)
{
    std::va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

Y_LStringW Flat(const Y_LStringW& text)
{
    std::string s = text.str();
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    Y_LStringW flat(std::move(s));
    flat.Trim();
    return flat;
}

// Takes what is pending, joined into one text.
Y_LStringW TakePending()
{
    std::lock_guard lock(g_mutex);
    Y_LStringW joined;
    for (const Y_LStringW& line : g_pending) joined += (joined.IsEmpty() ? "" : " ") + line;
    g_pending.clear();
    return joined;
}

void Tell(const char* kind, const std::string& text)
{
    // stdout first, so that what was printed before the message stands before it in a shared file.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", kind, text.c_str());
    std::fflush(stderr);
}

}  // namespace

Y_LStringW HostOneLine(const Y_Error& error)
{
    Y_LStringW line;
    for (const Y_ErrorEntry& e : error.GetEntries()) {
        const Y_LStringW text = Flat(Y_Error::EntryText(e));
        if (!text.IsEmpty()) line += (line.IsEmpty() ? "" : " ") + text;
    }
    return line;
}

void HostError(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    const Y_LStringW why = TakePending();
    if (!why.IsEmpty()) text += ": " + why.str();
    Tell("error", text);
}

void HostWarning(const char* format, ...)
{
    HostFlushReports(false);
    std::va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    Tell("warning", text);
}

void HostFlushReports(bool failed)
{
    std::vector<Y_LStringW> lines;
    {
        std::lock_guard lock(g_mutex);
        lines.swap(g_pending);
    }
    for (const Y_LStringW& line : lines) Tell(failed ? "error" : "warning", line.str());
}

bool HostHasPendingReports()
{
    std::lock_guard lock(g_mutex);
    return !g_pending.empty();
}

HostReportSink::HostReportSink() : m_previous(YGetActiveErrorHandler()->SetSink(this)) {}

HostReportSink::~HostReportSink()
{
    HostFlushReports(false);
    YGetActiveErrorHandler()->SetSink(m_previous);
}

void HostReportSink::ReportError(const Y_Error& error)
{
    const Y_LStringW line = HostOneLine(error);
    if (line.IsEmpty()) return;
    std::lock_guard lock(g_mutex);
    // A report that sums up earlier ones (a store that failed, with the reasons of its steps) takes
    // their place, so no reason is told twice.
    std::erase_if(g_pending, [&](const Y_LStringW& earlier) { return line.Find(earlier) >= 0; });
    if (g_pending.empty() || g_pending.back() != line) g_pending.push_back(line);
}

void HostReportSink::ReportText(const Y_LStringW& text)
{
    const Y_LStringW line = Flat(text);
    if (line.IsEmpty()) return;
    std::lock_guard lock(g_mutex);
    g_pending.push_back(line);
}
