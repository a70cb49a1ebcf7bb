/*
 * Holds errors as ordered lists of entries, turns them into text and routes reports to a receiver.
 * A reported error goes to the innermost cookie of the calling thread if there is one, otherwise
 * into a buffer while gathering is on, otherwise to the installed sink or, without one, to stderr.
 * Sink, gathering flag and buffers are shared by all threads, while cookies belong to one thread.
 * The mutexes are released before a sink or the text resolver is called, so either may call back
 * into this code.
 */
#include "yrl/YError.h"

#include <cstdio>
#include <mutex>

namespace {

// Guards g_resolver, which one thread may replace while another is building text.
std::mutex g_resolverMutex;
Y_Error::TextResolver g_resolver;

// Without resources a key shows itself, followed by its parameters.
Y_LStringW FallbackText(const Y_LStringW& key, const std::vector<Y_LStringW>& params)
{
    Y_LStringW t = key;
    // Key K with parameters a and b becomes "K (a, b)"; without parameters the key stands alone.
    if (!params.empty()) {
        t += " (";
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (i) t += ", ";
            t += params[i];
        }
        t += ")";
    }
    return t;
}

// Receives reports while no sink is installed. Only errors and texts are overridden, so progress
// and step messages get the base class behaviour.
class Y_StderrErrorHandler final : public IErrorHandler {
public:
    void ReportError(const Y_Error& error) override { std::fprintf(stderr, "error: %s\n", error.ToText().c_str()); }
    void ReportText(const Y_LStringW& text) override { std::fprintf(stderr, "note: %s\n", text.c_str()); }
};

// The mutex guards all the other fields. The sink is borrowed: nothing here deletes it, so it must
// live for as long as it is installed.
struct ActiveState {
    std::mutex mutex;
    IErrorHandler* sink = nullptr;
    bool gathering = false;
    std::vector<Y_Error> gatheredErrors;
    std::vector<Y_LStringW> gatheredTexts;
};

ActiveState& State()
{
    // Built on first use, so a report made during static initialisation elsewhere already finds it
    // constructed.
    static ActiveState s;
    return s;
}

IErrorHandler& DefaultSink()
{
    static Y_StderrErrorHandler h;
    return h;
}

// Innermost cookie last. Being per thread, the list needs no lock.
thread_local std::vector<Y_Error*> t_cookies;

}  // namespace

void Y_Error::AddTailErrKey(const Y_LStringW& key, std::vector<Y_LStringW> params)
{
    m_entries.push_back({Y_ErrorEntry::Kind::Key, key, std::move(params)});
}

void Y_Error::AddHeadErrKey(const Y_LStringW& key, std::vector<Y_LStringW> params)
{
    // Each head entry goes before the existing ones, so the one added last is shown first.
    m_entries.insert(m_entries.begin(), {Y_ErrorEntry::Kind::Key, key, std::move(params)});
}

void Y_Error::AddTailDetailError(const Y_LStringW& text) { m_entries.push_back({Y_ErrorEntry::Kind::Detail, text, {}}); }

void Y_Error::AddHeadDetailError(const Y_LStringW& text)
{
    m_entries.insert(m_entries.begin(), {Y_ErrorEntry::Kind::Detail, text, {}});
}

void Y_Error::AddTailError(const Y_Error& other)
{
    // Inserting a vector's own range into itself is not allowed, as the insertion may move the
    // elements being read. Appending an error to itself therefore works on a copy.
    if (&other == this) { auto copy = other.m_entries; m_entries.insert(m_entries.end(), copy.begin(), copy.end()); return; }
    m_entries.insert(m_entries.end(), other.m_entries.begin(), other.m_entries.end());
}

void Y_Error::AddHeadError(const Y_Error& other)
{
    // The unconditional copy covers the case where other is this same object.
    auto copy = other.m_entries;
    m_entries.insert(m_entries.begin(), copy.begin(), copy.end());
}

const Y_ErrorEntry* Y_Error::GetAt(int i) const
{
    // The pointer refers into the entry vector and may dangle once entries are added or removed.
    return (i >= 0 && i < GetCount()) ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
}

bool Y_Error::ContainsKey(const Y_LStringW& key) const
{
    // Detail entries are skipped, so free text that happens to equal the key does not match.
    for (const auto& e : m_entries)
        if (e.kind == Y_ErrorEntry::Kind::Key && e.text.EqualsNoCase(key)) return true;
    return false;
}

Y_LStringW Y_Error::GetFirstKey() const
{
    for (const auto& e : m_entries)
        if (e.kind == Y_ErrorEntry::Kind::Key) return e.text;
    return {};
}

Y_LStringW Y_Error::EntryText(const Y_ErrorEntry& e)
{
    // Detail text is already final and is never looked up.
    if (e.kind == Y_ErrorEntry::Kind::Detail) return e.text;
    TextResolver r;
    {
        std::lock_guard lock(g_resolverMutex);
        // The resolver is copied under the lock and called after its release; a resolver that
        // builds the text of another error would otherwise deadlock on this mutex.
        r = g_resolver;
    }
    return r ? r(e.text, e.params) : FallbackText(e.text, e.params);
}

Y_LStringW Y_Error::ToText() const
{
    Y_LStringW t;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i) t += "\n";
        t += EntryText(m_entries[i]);
    }
    return t;
}

bool Y_Error::HandleErrors()
{
    // True means there was nothing to report. Otherwise the entries are reported once and cleared,
    // so an immediate second call returns true.
    if (m_entries.empty()) return true;
    YGetActiveErrorHandler()->ReportError(*this);
    m_entries.clear();
    return false;
}

void Y_Error::SetTextResolver(TextResolver resolver)
{
    std::lock_guard lock(g_resolverMutex);
    g_resolver = std::move(resolver);
}

// ---- active handler ----

Y_ActiveErrorHandler* YGetActiveErrorHandler()
{
    static Y_ActiveErrorHandler h;
    return &h;
}

void Y_ActiveErrorHandler::ReportError(const Y_Error& error)
{
    // A cookie takes precedence over gathering and the sink. The error's entries are copied into
    // the cookie's target.
    if (!t_cookies.empty()) { t_cookies.back()->AddTailError(error); return; }
    auto& s = State();
    IErrorHandler* sink;
    {
        std::lock_guard lock(s.mutex);
        if (s.gathering) { s.gatheredErrors.push_back(error); return; }
        sink = s.sink ? s.sink : &DefaultSink();
    }
    // Called outside the lock, because a sink that reports again would block on the mutex its own
    // thread holds.
    sink->ReportError(error);
}

void Y_ActiveErrorHandler::ReportText(const Y_LStringW& text)
{
    // Plain text has no key, so a cookie's target receives it as a detail entry.
    if (!t_cookies.empty()) { t_cookies.back()->AddTailDetailError(text); return; }
    auto& s = State();
    IErrorHandler* sink;
    {
        std::lock_guard lock(s.mutex);
        if (s.gathering) { s.gatheredTexts.push_back(text); return; }
        sink = s.sink ? s.sink : &DefaultSink();
    }
    sink->ReportText(text);
}

// Goes straight to the sink, past cookies and gathering, so progress stays visible during a
// gathering run.
void Y_ActiveErrorHandler::SetProgressText(const Y_LStringW& text)
{
    IErrorHandler* sink;
    {
        std::lock_guard lock(State().mutex);
        sink = State().sink ? State().sink : &DefaultSink();
    }
    sink->SetProgressText(text);
}

// Takes the same direct route to the sink as SetProgressText.
void Y_ActiveErrorHandler::StepMessage(const Y_LStringW& text)
{
    IErrorHandler* sink;
    {
        std::lock_guard lock(State().mutex);
        sink = State().sink ? State().sink : &DefaultSink();
    }
    sink->StepMessage(text);
}

// Returns the previous sink so that the caller can put it back later. Null selects the stderr
// handler.
IErrorHandler* Y_ActiveErrorHandler::SetSink(IErrorHandler* sink)
{
    std::lock_guard lock(State().mutex);
    IErrorHandler* prev = State().sink;
    State().sink = sink;
    return prev;
}

IErrorHandler* Y_ActiveErrorHandler::GetSink() const
{
    std::lock_guard lock(State().mutex);
    return State().sink;
}

// Starts a gathering run and returns the earlier flag, which must go back to RestoreStateAndFlush.
// The flag applies to all threads, so reports from other threads without a cookie are held back
// too.
Y_ErrorHandlerState Y_ActiveErrorHandler::SaveStateAndGather()
{
    std::lock_guard lock(State().mutex);
    Y_ErrorHandlerState st{State().gathering};
    State().gathering = true;
    return st;
}

void Y_ActiveErrorHandler::RestoreStateAndFlush(const Y_ErrorHandlerState& st)
{
    std::vector<Y_Error> errors;
    std::vector<Y_LStringW> texts;
    IErrorHandler* sink;
    {
        std::lock_guard lock(State().mutex);
        State().gathering = st.wasGathering;
        // With two nested runs the outer one saved false and the inner one true: the inner restore
        // stops here and the outer one delivers everything.
        if (st.wasGathering) return;   // an outer run still gathers; it flushes at its end
        // Swapping empties the shared buffers under the lock, so each entry is delivered once and
        // delivery can happen unlocked.
        errors.swap(State().gatheredErrors);
        texts.swap(State().gatheredTexts);
        sink = State().sink ? State().sink : &DefaultSink();
    }
    // All errors come before all texts; the order in which the two kinds arrived relative to each
    // other is not kept.
    for (const auto& e : errors) sink->ReportError(e);
    for (const auto& t : texts) sink->ReportText(t);
}

bool Y_ActiveErrorHandler::IsGathering() const
{
    std::lock_guard lock(State().mutex);
    return State().gathering;
}

// Redirects this thread's reports into target until destruction. Only a reference is kept, so
// target must outlive the cookie, and the cookie must be destroyed on the thread that created it.
Y_ErrorHandlerCookie::Y_ErrorHandlerCookie(Y_Error& target) : m_target(target) { t_cookies.push_back(&m_target); }

Y_ErrorHandlerCookie::~Y_ErrorHandlerCookie()
{
    // Cookies are strictly nested on their thread; remove our own entry even if one was leaked above it.
    for (auto it = t_cookies.rbegin(); it != t_cookies.rend(); ++it) {
        // A reverse iterator's base() points one element further on, so std::next(it).base() is
        // the forward iterator to the entry that matched. The search runs from the innermost end
        // and removes a single entry, which matters if the same target is registered twice.
        if (*it == &m_target) { t_cookies.erase(std::next(it).base()); break; }
    }
}

// ---- recording sink ----

void Y_RecordingErrorHandler::ReportError(const Y_Error& error) { std::lock_guard l(m_mutex); m_errors.push_back(error); }
void Y_RecordingErrorHandler::ReportText(const Y_LStringW& text) { std::lock_guard l(m_mutex); m_texts.push_back(text); }
void Y_RecordingErrorHandler::SetProgressText(const Y_LStringW& text) { std::lock_guard l(m_mutex); m_progress.push_back(text); }
// Step messages share one list with progress texts, in order of arrival.
void Y_RecordingErrorHandler::StepMessage(const Y_LStringW& text) { std::lock_guard l(m_mutex); m_progress.push_back(text); }
// This getter and the two below return copies, so the caller can walk the result unlocked while
// other threads go on reporting.
std::vector<Y_Error> Y_RecordingErrorHandler::Errors() const { std::lock_guard l(m_mutex); return m_errors; }
std::vector<Y_LStringW> Y_RecordingErrorHandler::Texts() const { std::lock_guard l(m_mutex); return m_texts; }
std::vector<Y_LStringW> Y_RecordingErrorHandler::ProgressTexts() const { std::lock_guard l(m_mutex); return m_progress; }

bool Y_RecordingErrorHandler::HasKey(const Y_LStringW& key) const
{
    std::lock_guard l(m_mutex);
    for (const auto& e : m_errors)
        if (e.ContainsKey(key)) return true;
    return false;
}

void Y_RecordingErrorHandler::Clear()
{
    std::lock_guard l(m_mutex);
    m_errors.clear();
    m_texts.clear();
    m_progress.clear();
}

// ---- error logs ----

void Y_ErrorLog::AddError(const Y_Error& error) { m_entries.push_back({Kind::Error, error}); }

void Y_ErrorLog::AddError(const Y_LStringW& key, std::vector<Y_LStringW> params)
{
    // Wraps the key in an error with a single entry. AddWarning and AddHint do the same and differ
    // only in the kind, which HasErrors and ToError evaluate.
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    m_entries.push_back({Kind::Error, std::move(e)});
}

void Y_ErrorLog::AddWarning(const Y_LStringW& key, std::vector<Y_LStringW> params)
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    m_entries.push_back({Kind::Warning, std::move(e)});
}

void Y_ErrorLog::AddHint(const Y_LStringW& key, std::vector<Y_LStringW> params)
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    m_entries.push_back({Kind::Hint, std::move(e)});
}

void Y_ErrorLog::Append(const Y_ErrorLog& other)
{
    // The copy makes it possible to append a log to itself.
    auto copy = other.m_entries;
    m_entries.insert(m_entries.end(), copy.begin(), copy.end());
}

bool Y_ErrorLog::HasErrors() const
{
    // Warnings and hints do not count here.
    for (const auto& e : m_entries)
        if (e.kind == Kind::Error) return true;
    return false;
}

const Y_ErrorLog::Entry* Y_ErrorLog::GetAt(int i) const
{
    return (i >= 0 && i < GetCount()) ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
}

void Y_ErrorLog::ToError(Y_Error& out, bool allEntries) const
{
    // Appends to what out already holds. Without allEntries, warnings and hints are left behind,
    // and the kind itself is not carried over.
    for (const auto& e : m_entries)
        if (allEntries || e.kind == Kind::Error) out.AddTailError(e.error);
}

Y_LStringW Y_ErrorLog::ToText() const
{
    Y_LStringW t;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i) t += "\n";
        // Entries of every kind are listed in log order, one after the other, with nothing to mark
        // their kind.
        t += m_entries[i].error.ToText();
    }
    return t;
}

bool Y_ErrorLogList::HasErrors() const
{
    for (const auto& it : m_items)
        if (!it.log.IsEmpty()) return true;
    return false;
}

void YRL_ReportInfoException(Y_Error& error, const Y_InfoException& exception, const char* file, int line)
{
    // Only adds an entry; nothing reaches a handler until the caller reports the error, for
    // example through HandleErrors.
    error.AddTailErrKey("YRL_ERR_INFO_EXCEPTION", {exception.GetText(), Y_LStringW(file), Y_LStringW::FromInt(line)});
}

void YRL_ReportUncaughtException(Y_Error& error, const char* what, const char* file, int line)
{
    // A null what is replaced by "unknown", which covers exceptions that carry no message.
    error.AddTailErrKey("YRL_ERR_UNCAUGHT_EXCEPTION",
                        {Y_LStringW(what ? what : "unknown"), Y_LStringW(file), Y_LStringW::FromInt(line)});
}
