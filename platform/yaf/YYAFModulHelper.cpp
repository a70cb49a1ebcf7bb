/*
 * Offers modules independent static services: pausing for a debugger, checking an exchange item
 * for required children, and logging an item as an XML file. The only state kept between calls is
 * the counter that numbers the log files.
 */
#include "yaf/YYAFModulHelper.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "yaf/YSettings.h"
#include "yrl/YXmlExchange.h"

namespace {
// Letters, digits, "-" and "_" stay; everything else (a separator, "..", a blank) becomes "_".
std::string SafeNamePart(const Y_LStringW& text)
{
    // The test goes byte by byte: "a.b c" becomes "a_b_c", and a character of several bytes
    // becomes several underscores.
    std::string out;
    for (char c : text.str()) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += keep ? c : '_';
    }
    return out.empty() ? std::string("_") : out;
}
}  // namespace

void Y_YAFModulHelper::StopForDebugger(const Y_LStringW& moduleKey)
{
    const char* wanted = std::getenv("DORV_STOP_FOR_DEBUGGER");
    if (!wanted || !*wanted || !moduleKey.EqualsNoCase(wanted)) return;
    // The report must come first, because SIGSTOP cannot be caught and halts the process at once;
    // the process id is needed to attach or continue it.
    YGetActiveErrorHandler()->ReportText("module " + moduleKey + " waits for a debugger, process " +
                                         Y_LStringW::FromInt(static_cast<long long>(::getpid())));
    std::raise(SIGSTOP);
}

bool Y_YAFModulHelper::CheckXKeyPresence(const Y_ExchangeItemClass* item, const Y_String_Array& keys, Y_Error* error)
{
    bool all = true;
    for (const Y_LStringW& key : keys) {
        // The loop goes on after a gap, so one call reports each missing name.
        if (item && item->HasItem(key)) continue;
        all = false;
        if (error) error->AddTailErrKey("YAF_ERR_MISSING_XVALUE", {key});
    }
    return all;
}

bool Y_YAFModulHelper::LogXMLData(const Y_LStringW& dataName, const Y_LStringW& logKey, const Y_ExchangeItem* item)
{
    Y_LStringW dir = YGetSettings()->GetSystemSetting()->GetValue(KeyXmlDataLogDirectory);
    if (dir.IsEmpty() || !item) return true;
    // The atomic counter keeps names apart within a process even when threads log the same item at
    // the same instant.
    static std::atomic<long long> counter{0};
    Y_LStringW stamp = Y_RuntimeClock::Now().ToISO();
    Y_LStringW file = dir + "/" + SafeNamePart(logKey) + "_" + SafeNamePart(dataName) + "_" + SafeNamePart(stamp) +
                      "_" + Y_LStringW::FromInt(++counter) + ".xml";
    Y_Error error;
    // Logged items carry addresses, phone numbers and e-mail addresses: for the owner's eyes only.
    if (Y_ExchangeItemXMLWriter::WriteToXMLFile(*item, file, error, true)) return true;
    error.HandleErrors();
    return false;
}
