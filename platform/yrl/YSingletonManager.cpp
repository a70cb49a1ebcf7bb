/*
 * Keeps a process-wide list of release callbacks with module name and object address, guarded by
 * one mutex. Entries join through RegisterSingleton and leave either by exact match or through
 * ReleaseWhere, which both ReleaseModule and ReleaseAll use. Callbacks, for release as for
 * reporting, run after the lock is dropped, because the mutex is not recursive and a callback may
 * call back into the manager.
 */
#include "yrl/YSingletonManager.h"

#include "yrl/YReport.h"

#include <algorithm>
#include <vector>

namespace {

// The object pointer serves only for comparison and is not dereferenced here; report may be null,
// release may not.
struct Entry {
    Y_SingletonReleaseFn release;
    Y_LStringW module;
    const void* object;
    Y_SingletonReportFn report;
};

std::mutex& Mutex()
{
    // A function-local static is built on first use, so a registration made during the static
    // initialisation of another source file already finds a working mutex.
    static std::mutex m;
    return m;
}

std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

// Takes the matching entries out of the list (newest first) and calls their callbacks unlocked.
int ReleaseWhere(const auto& match)
{
    std::vector<Entry> taken;
    {
        std::lock_guard lock(Mutex());
        auto& all = Entries();
        // Walking backwards gives reverse order of registration: with A, B, C registered, C is
        // released first and A last.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (match(*it)) taken.push_back(*it);
        // The entries go before the callbacks run, so a callback sees itself as already
        // unregistered and a parallel release cannot pick up the same entry.
        std::erase_if(all, match);
    }
    for (const Entry& e : taken)
        if (e.release) e.release(true);
    return static_cast<int>(taken.size());
}

}  // namespace

bool Y_SingletonManager::RegisterSingleton(Y_SingletonReleaseFn release, const Y_LStringW& moduleName,
                                           const void* object, Y_SingletonReportFn report)
{
    if (!release || !object) return false;
    std::lock_guard lock(Mutex());
    auto& all = Entries();
    auto same = [&](const Entry& e) { return e.release == release && e.object == object && e.module.EqualsNoCase(moduleName); };
    // Registering the same callback, object and module twice is refused, so one object is not
    // released twice.
    if (std::any_of(all.begin(), all.end(), same)) return false;
    all.push_back({release, moduleName, object, report});
    return true;
}

bool Y_SingletonManager::UnRegisterSingleton(Y_SingletonReleaseFn release, const Y_LStringW& moduleName,
                                             const void* object)
{
    std::lock_guard lock(Mutex());
    auto same = [&](const Entry& e) { return e.release == release && e.object == object && e.module.EqualsNoCase(moduleName); };
    return std::erase_if(Entries(), same) > 0;
}

int Y_SingletonManager::ReleaseModule(const Y_LStringW& moduleName)
{
    return ReleaseWhere([&](const Entry& e) { return e.module.EqualsNoCase(moduleName); });
}

int Y_SingletonManager::ReleaseAll()
{
    // A release callback may build and register another singleton; release until nothing is left.
    int total = 0;
    // The bound ends the loop even when callbacks keep registering anew. Singletons rebuilt and
    // released again count again in the total.
    for (int round = 0; round < 8; ++round) {
        int n = ReleaseWhere([](const Entry&) { return true; });
        total += n;
        if (n == 0) break;
    }
    return total;
}

bool Y_SingletonManager::IsRegistered(const void* object)
{
    std::lock_guard lock(Mutex());
    const auto& all = Entries();
    return std::any_of(all.begin(), all.end(), [&](const Entry& e) { return e.object == object; });
}

int Y_SingletonManager::GetCount(const Y_LStringW& moduleName)
{
    std::lock_guard lock(Mutex());
    const auto& all = Entries();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Entry& e) { return e.module.EqualsNoCase(moduleName); }));
}

int Y_SingletonManager::GetCount()
{
    std::lock_guard lock(Mutex());
    return static_cast<int>(Entries().size());
}

void Y_SingletonManager::ReportSingletons(Y_Report& report)
{
    // Only the function pointers are copied under the lock; singletons without a report callback
    // get no row.
    std::vector<Y_SingletonReportFn> reports;
    {
        std::lock_guard lock(Mutex());
        for (const Entry& e : Entries())
            if (e.report) reports.push_back(e.report);
    }
    // One row per singleton; the callbacks write its cells.
    report.AddFormat(Y_Report::FormatTable, true).SetCSSClassID("singletons");
    for (Y_SingletonReportFn r : reports) {
        report.AddFormat(Y_Report::FormatRow, true);
        r(report);
        report.AddFormat(Y_Report::FormatRow, false);
    }
    report.AddFormat(Y_Report::FormatTable, false);
}
