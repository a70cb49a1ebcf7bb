#pragma once
#include <cstdint>

// SQLite reaches the disk through a thin layer over the system's own file access that counts the
// flushes (fsync) of every database, journal and WAL file of the process: the one cost that decides
// how fast a commit is, and the one a caller can check (one durable commit per stored order).
namespace ydi {

// The name of the counting file layer, registered on first use; null when it could not be set up
// (the database then opens on SQLite's default).
const char* CountingVfsName();
// The flushes done so far by every database of this process.
std::uint64_t DiskFlushCount();
// The temporary files (statement journals, sort spills, transient tables) opened so far on disk by
// every database of this process.
std::uint64_t TempFileCount();

}  // namespace ydi
