#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "yrl/YExchangeFwd.h"
#include "yrl/YLStringW.h"

// One entry of an error: a resource key with its numbered parameters, or a plain detail text.
struct Y_ErrorEntry {
    enum class Kind { Key, Detail };
    Kind kind = Kind::Key;
    Y_LStringW text;                  // the key, or the detail text
    std::vector<Y_LStringW> params;   // %1, %2, ... of a key
    friend bool operator==(const Y_ErrorEntry&, const Y_ErrorEntry&) = default;
};

// A list of problems. Operations report into it; whoever owns it decides when it is shown
// (HandleErrors hands it to the active error handler). In collect mode ("Sammelmodus") it is
// meant to gather several problems before they are shown together.
class Y_Error {
public:
    Y_Error() = default;

    Y_Error& MitSammelModus() { m_collect = true; return *this; }
    void SetSammelModus(bool on) { m_collect = on; }
    bool IsSammelModus() const { return m_collect; }

    void AddTailErrKey(const Y_LStringW& key, std::vector<Y_LStringW> params = {});
    void AddHeadErrKey(const Y_LStringW& key, std::vector<Y_LStringW> params = {});
    void AddTailDetailError(const Y_LStringW& text);
    void AddHeadDetailError(const Y_LStringW& text);
    void AddTailError(const Y_Error& other);
    void AddHeadError(const Y_Error& other);

    bool IsEmpty() const { return m_entries.empty(); }
    bool HasErrors() const { return !m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<Y_ErrorEntry>& GetEntries() const { return m_entries; }
    const Y_ErrorEntry* GetAt(int i) const;
    bool ContainsKey(const Y_LStringW& key) const;   // case-insensitive
    Y_LStringW GetFirstKey() const;
    void RemoveAll() { m_entries.clear(); }

    // Readable text: each key resolved through the installed text resolver, its parameters filled in,
    // entries joined by newlines.
    Y_LStringW ToText() const;
    static Y_LStringW EntryText(const Y_ErrorEntry& e);

    // Hands the gathered problems to the active error handler and empties the list.
    // Returns true when there was nothing to report.
    bool HandleErrors();

    // Resource lookup used for ToText; installed by the framework (key, params -> text).
    using TextResolver = std::function<Y_LStringW(const Y_LStringW& key, const std::vector<Y_LStringW>& params)>;
    static void SetTextResolver(TextResolver resolver);

    friend bool operator==(const Y_Error& a, const Y_Error& b) { return a.m_entries == b.m_entries; }

private:
    std::vector<Y_ErrorEntry> m_entries;
    bool m_collect = false;
};

// Receives what operations report: errors, plain diagnostic texts, and the progress text and step
// messages of a running worker thread. The host installs one that talks to the person; tests install
// one that records.
class IErrorHandler {
public:
    virtual ~IErrorHandler() = default;
    virtual void ReportError(const Y_Error& error) = 0;
    virtual void ReportText(const Y_LStringW& text) = 0;
    virtual void SetProgressText(const Y_LStringW& /*text*/) {}
    virtual void StepMessage(const Y_LStringW& /*text*/) {}
};

// State of the active handler saved around a worker-thread run.
struct Y_ErrorHandlerState {
    bool wasGathering = false;
};

// The active error handler: routes each report to the innermost Y_ErrorHandlerCookie of the reporting
// thread, else to the installed sink. Around a worker thread the starter switches it to gathering
// (reports from any thread are held back), then restores it and flushes what was gathered to the sink.
class Y_ActiveErrorHandler final : public IErrorHandler {
public:
    void ReportError(const Y_Error& error) override;
    void ReportText(const Y_LStringW& text) override;
    void SetProgressText(const Y_LStringW& text) override;
    void StepMessage(const Y_LStringW& text) override;

    // Installs the sink (null: the default sink, which writes to stderr). Returns the previous one.
    IErrorHandler* SetSink(IErrorHandler* sink);
    IErrorHandler* GetSink() const;

    Y_ErrorHandlerState SaveStateAndGather();
    void RestoreStateAndFlush(const Y_ErrorHandlerState& state);
    bool IsGathering() const;
};

Y_ActiveErrorHandler* YGetActiveErrorHandler();

// Redirects, for its lifetime and on the creating thread, everything reported to the active handler
// into the given error. Cookies nest; the innermost wins.
class Y_ErrorHandlerCookie {
public:
    explicit Y_ErrorHandlerCookie(Y_Error& target);
    ~Y_ErrorHandlerCookie();
    Y_ErrorHandlerCookie(const Y_ErrorHandlerCookie&) = delete;
    Y_ErrorHandlerCookie& operator=(const Y_ErrorHandlerCookie&) = delete;
private:
    Y_Error& m_target;
};

// A sink that records every report in memory (tests, and hosts that show problems at the end).
class Y_RecordingErrorHandler : public IErrorHandler {
public:
    void ReportError(const Y_Error& error) override;
    void ReportText(const Y_LStringW& text) override;
    void SetProgressText(const Y_LStringW& text) override;
    void StepMessage(const Y_LStringW& text) override;

    std::vector<Y_Error> Errors() const;
    std::vector<Y_LStringW> Texts() const;
    std::vector<Y_LStringW> ProgressTexts() const;
    bool HasKey(const Y_LStringW& key) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Y_Error> m_errors;
    std::vector<Y_LStringW> m_texts;
    std::vector<Y_LStringW> m_progress;
};

// Per-item problems of a longer run, shown together at the end.
class Y_ErrorLog {
public:
    enum class Kind { Error, Warning, Hint };
    struct Entry {
        Kind kind = Kind::Error;
        Y_Error error;
    };

    void AddError(const Y_Error& error);
    void AddError(const Y_LStringW& key, std::vector<Y_LStringW> params = {});
    void AddWarning(const Y_LStringW& key, std::vector<Y_LStringW> params = {});
    void AddHint(const Y_LStringW& key, std::vector<Y_LStringW> params = {});
    void Append(const Y_ErrorLog& other);

    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool HasErrors() const;   // at least one entry of kind Error
    const Entry* GetAt(int i) const;
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    void RemoveAll() { m_entries.clear(); }

    // Appends the entries (all, or only those of kind Error) to the given error.
    void ToError(Y_Error& out, bool allEntries = true) const;
    Y_LStringW ToText() const;

    // Exchange form: into a sequence, one class item "error_entry" per entry; into a class item, a
    // child sequence "error_log" holding them. Reading replaces the entries; false on a foreign shape.
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) const;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr);

private:
    std::vector<Entry> m_entries;
};

// Logs of several items (one per document of a batch, say), each under a title.
class Y_ErrorLogList {
public:
    struct Item {
        Y_LStringW title;
        Y_ErrorLog log;
    };
    void Add(const Y_LStringW& title, const Y_ErrorLog& log) { m_items.push_back({title, log}); }
    bool IsEmpty() const { return m_items.empty(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const Item* GetAt(int i) const { return (i >= 0 && i < GetCount()) ? &m_items[static_cast<std::size_t>(i)] : nullptr; }
    const std::vector<Item>& GetItems() const { return m_items; }
    void RemoveAll() { m_items.clear(); }
    bool HasErrors() const;
private:
    std::vector<Item> m_items;
};

// What the platform throws for a failure it describes in a text (an entry point that reads outside
// data catches it and reports it).
class Y_InfoException {
public:
    explicit Y_InfoException(Y_LStringW text) : m_text(std::move(text)) {}
    const Y_LStringW& GetText() const { return m_text; }
private:
    Y_LStringW m_text;
};

// Put a caught exception into an error with the place that caught it: "YRL_ERR_INFO_EXCEPTION"
// (text, file, line) and "YRL_ERR_UNCAUGHT_EXCEPTION" (what it said when it is a std::exception,
// file, line).
void YRL_ReportInfoException(Y_Error& error, const Y_InfoException& exception, const char* file, int line);
void YRL_ReportUncaughtException(Y_Error& error, const char* what, const char* file, int line);
