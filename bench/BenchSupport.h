// What the benchmarks share: timing a piece of work, failing a run with its reason, and the raw
// side's connection opened with the journal and synchronous settings the platform's database uses.
#pragma once
#include <errno.h>   // program_invocation_short_name
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "YRL32U.h"

namespace bench {

// The wall-clock seconds the work takes.
inline double Seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline void Check(bool ok, const std::string& what)
{
    if (!ok) {
        std::fprintf(stderr, "%s: %s failed\n", program_invocation_short_name, what.c_str());
        std::exit(1);
    }
}

inline void RawExec(sqlite3* db, const std::string& sql)
{
    Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, sql + ": " + sqlite3_errmsg(db));
}

inline sqlite3* RawOpen(const std::string& path)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "raw open");
    sqlite3_busy_timeout(db, 10000);
    RawExec(db, "PRAGMA journal_mode=WAL");
    RawExec(db, "PRAGMA synchronous=FULL");
    return db;
}

// Runs the statement and reads every column of every row as text, as a program that shows the rows
// would; the number of rows.
inline int RawQuery(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK, std::string("raw prepare: ") + sqlite3_errmsg(db));
    int rows = 0;
    std::vector<std::string> texts;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        texts.assign(static_cast<std::size_t>(n), std::string());
        for (int c = 0; c < n; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_INTEGER) {
                texts[static_cast<std::size_t>(c)] = std::to_string(sqlite3_column_int64(st, c));
            } else if (sqlite3_column_type(st, c) != SQLITE_NULL) {
                const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
                texts[static_cast<std::size_t>(c)].assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
            }
        }
        ++rows;
    }
    Check(rc == SQLITE_DONE, "raw step");
    sqlite3_finalize(st);
    return rows;
}

// A new folder in the temporary folder for the run's files, named after the benchmark and the
// process; the benchmark removes it at its end.
inline std::filesystem::path FreshDir(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The user the records are written by.
inline void SetBenchUser()
{
    Y_CurrentUser u;
    u.login = "bench";
    u.kuerzel = "bench";
    Y_CurrentUser::Set(u);
}

}  // namespace bench
