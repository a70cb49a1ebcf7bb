#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>

#include "yrl/YLStringW.h"

class Y_Report;

// Release callback of a singleton. The flag is true when the singleton manager itself calls it
// (the entry is already gone from the manager, so the callback must not unregister again) and
// false when the owner releases the singleton on its own.
using Y_SingletonReleaseFn = void (*)(bool calledByManager);
// Writes a line about the singleton into a report (class name, address); may be null.
using Y_SingletonReportFn = void (*)(Y_Report& report);

// Keeps every singleton of the process by module name, so a module's singletons can be released
// together when the module goes away, and all of them at shutdown. Release runs in reverse order
// of registration; callbacks run outside the manager's lock, so a callback may use the manager.
class Y_SingletonManager {
public:
    static bool RegisterSingleton(Y_SingletonReleaseFn release, const Y_LStringW& moduleName, const void* object,
                                  Y_SingletonReportFn report);
    // Removes the entry of exactly this callback, module and object; false when there is none.
    static bool UnRegisterSingleton(Y_SingletonReleaseFn release, const Y_LStringW& moduleName, const void* object);

    // Calls the release callbacks (flag true) of every singleton of the module (case-insensitive);
    // returns how many were released.
    static int ReleaseModule(const Y_LStringW& moduleName);
    // Releases every singleton of every module (the host at exit, test fixtures between tests).
    static int ReleaseAll();

    static bool IsRegistered(const void* object);
    static int GetCount(const Y_LStringW& moduleName);
    static int GetCount();
    // Lets every registered singleton that has a report callback write itself into the report: one
    // row of a table (class "singletons") each, whose cells the callback writes.
    static void ReportSingletons(Y_Report& report);
};

// The storage of one singleton: built once on first use, even when several threads ask at the same
// moment, registered with the manager, and built anew on the next use after a release.
// Declare one as a static object in a .cpp together with a release function that forwards to it:
//
//     static void ReleaseFoo(bool byManager);
//     constinit Y_SingletonSlot<Foo> s_foo(&ReleaseFoo, "dorv_bp");
//     static void ReleaseFoo(bool byManager) { s_foo.Release(byManager); }
//
// The constructor is constexpr, so the slot needs no dynamic initialisation.
template <class T>
class Y_SingletonSlot {
public:
    constexpr Y_SingletonSlot(Y_SingletonReleaseFn release, const char* moduleName,
                              Y_SingletonReportFn report = nullptr) noexcept
        : m_release(release), m_module(moduleName), m_report(report)
    {
    }
    Y_SingletonSlot(const Y_SingletonSlot&) = delete;
    Y_SingletonSlot& operator=(const Y_SingletonSlot&) = delete;

    // The instance; make() builds it on first use (returning T* or std::unique_ptr<T>).
    // Null only when make() gave null.
    template <class Make>
    T* Get(Make&& make)
    {
        if (T* p = m_ptr.load(std::memory_order_acquire)) return p;
        std::lock_guard lock(m_mutex);
        if (T* p = m_ptr.load(std::memory_order_relaxed)) return p;
        std::unique_ptr<T> made(TakeOwnership(make()));
        if (!made) return nullptr;
        T* p = made.release();
        m_ptr.store(p, std::memory_order_release);
        Y_SingletonManager::RegisterSingleton(m_release, m_module, p, m_report);
        return p;
    }
    T* Get() { return Get([] { return std::make_unique<T>(); }); }

    // The instance when it exists, without building it.
    T* Peek() const { return m_ptr.load(std::memory_order_acquire); }

    void Release(bool calledByManager)
    {
        T* p = nullptr;
        {
            std::lock_guard lock(m_mutex);
            p = m_ptr.exchange(nullptr, std::memory_order_acq_rel);
        }
        if (!p) return;
        if (!calledByManager) Y_SingletonManager::UnRegisterSingleton(m_release, m_module, p);
        delete p;
    }

private:
    static T* TakeOwnership(T* p) { return p; }
    template <class U>
    static T* TakeOwnership(std::unique_ptr<U> p) { return p.release(); }

    std::atomic<T*> m_ptr{nullptr};
    std::mutex m_mutex;
    Y_SingletonReleaseFn m_release;
    const char* m_module;
    Y_SingletonReportFn m_report;
};
