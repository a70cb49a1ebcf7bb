/*
 * Puts a counting layer between SQLite and its default file access. Register fills the method
 * tables and the VFS record once and hands them to SQLite; after that, SQLite calls Open for a
 * file, and the methods chosen there pass each call on to the file of the layer below. Only Sync
 * and Open add something of their own: each raises a process-wide counter, which the functions in
 * ydi read. The tables and the pointer to the layer below are set before registration and not
 * changed afterwards, so only the counters need to be atomic.
 */
#include "ydi/YFlushCounter.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace {

std::atomic<std::uint64_t> g_flushes{0};
std::atomic<std::uint64_t> g_tempFiles{0};

// A file of the counting layer: its own header, then the file of the layer below.
struct CountingFile {
    // Must stay the first member: SQLite holds a pointer to this base, and Real casts it back to
    // the whole CountingFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return Real(f)->pMethods->xRead(Real(f), buf, n, off); }
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) { return Real(f)->pMethods->xWrite(Real(f), buf, n, off); }
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags)
{
    // Counted before the call, so a flush that fails below counts as well. Relaxed order is
    // enough, as no other data is published through the counter.
    g_flushes.fetch_add(1, std::memory_order_relaxed);
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), off, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), off, p); }

// One table of methods per version of the layer below, so that SQLite asks only for what exists.
sqlite3_io_methods g_methods[3];

sqlite3_vfs g_vfs;
sqlite3_vfs* g_below = nullptr;

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    // The main database, its rollback journal and the WAL carry other flags and are not counted
    // here.
    constexpr int temporary = SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TRANSIENT_DB;
    if (flags & temporary) g_tempFiles.fetch_add(1, std::memory_order_relaxed);
    auto* file = reinterpret_cast<CountingFile*>(f);
    // The file below lives in the same block, directly behind this header; SQLite allocates
    // szOsFile bytes, which Register sizes for both.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Cleared first so that the test after xOpen never reads an unset pointer when the open fails
    // early.
    file->real->pMethods = nullptr;
    const int rc = g_below->xOpen(g_below, name, file->real, flags, outFlags);
    // Picks the table by version: 1 gives index 0, 2 gives 1, and 3 or higher gives 2, the last
    // one there is.
    const sqlite3_io_methods* below = file->real->pMethods;
    // Without methods below, SQLite must not call ours either (it then does not close the file).
    file->base.pMethods = below ? &g_methods[below->iVersion >= 3 ? 2 : below->iVersion - 1] : nullptr;
    return rc;
}

// From here on the calls pass g_below instead of the VFS they were given, since the functions
// below expect their own record.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_below->xDelete(g_below, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_below->xAccess(g_below, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_below->xFullPathname(g_below, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return g_below->xDlOpen(g_below, name); }
void DlError(sqlite3_vfs*, int n, char* msg) { g_below->xDlError(g_below, n, msg); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_below->xDlSym(g_below, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { g_below->xDlClose(g_below, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_below->xRandomness(g_below, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_below->xSleep(g_below, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_below->xCurrentTime(g_below, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_below->xGetLastError ? g_below->xGetLastError(g_below, n, out) : 0; }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_below->xCurrentTimeInt64(g_below, out); }

const char* Register()
{
    g_below = sqlite3_vfs_find(nullptr);
    // xCurrentTimeInt64 exists only from version 2, so the version is tested first.
    // CurrentTimeInt64 forwards without a check and relies on this one.
    if (!g_below || g_below->iVersion < 2 || !g_below->xCurrentTimeInt64) return nullptr;
    for (int v = 1; v <= 3; ++v) {
        sqlite3_io_methods& m = g_methods[v - 1];
        m = {};
        m.iVersion = v;
        m.xClose = Close;
        m.xRead = Read;
        m.xWrite = Write;
        m.xTruncate = Truncate;
        m.xSync = Sync;
        m.xFileSize = FileSize;
        m.xLock = Lock;
        m.xUnlock = Unlock;
        m.xCheckReservedLock = CheckReservedLock;
        m.xFileControl = FileControl;
        m.xSectorSize = SectorSize;
        m.xDeviceCharacteristics = DeviceCharacteristics;
        // In a version 1 table these stay null from the reset above; the version number keeps
        // SQLite from calling them.
        if (v >= 2) {
            m.xShmMap = ShmMap;
            m.xShmLock = ShmLock;
            m.xShmBarrier = ShmBarrier;
            m.xShmUnmap = ShmUnmap;
        }
        if (v >= 3) {
            m.xFetch = Fetch;
            m.xUnfetch = Unfetch;
        }
    }
    g_vfs = {};
    g_vfs.iVersion = 2;
    // Header plus the size the layer below asks for: with 16 and 120 bytes, SQLite would allocate
    // 136 per file.
    g_vfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + g_below->szOsFile;
    g_vfs.mxPathname = g_below->mxPathname;
    g_vfs.zName = "ydi-counting";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 0 keeps SQLite's default as it is, so a connection gets the counting only by opening
    // with this name. SQLite keeps the pointer, hence the static record.
    return sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK ? g_vfs.zName : nullptr;
}

}  // namespace

namespace ydi {

const char* CountingVfsName()
{
    // Runs Register once, even with several threads calling; a null result is kept too, and not
    // tried again.
    static const char* const name = Register();
    return name;
}

// The count only grows, so the cost of one operation is the difference between two readings,
// including what other threads flushed meanwhile.
std::uint64_t DiskFlushCount() { return g_flushes.load(std::memory_order_relaxed); }

std::uint64_t TempFileCount() { return g_tempFiles.load(std::memory_order_relaxed); }

}  // namespace ydi
