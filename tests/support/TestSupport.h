#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YRL32U.h"

// True when the database tests run against the PostgreSQL server named in DORV_TEST_PG
// (DORV_TEST_BACKEND=postgresql); false on the embedded SQLite file, the default.
bool TestOnServer();

// Skips a test that is about the SQLite file itself (its files, journal, flushes, raw handles).
#define DORV_SKIP_ON_SERVER(why) \
    do { \
        if (TestOnServer()) GTEST_SKIP() << "SQLite only: " << (why); \
    } while (0)

// A fresh temporary directory for one test, removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    // The database of that name for this test: the file File(name) on SQLite; on the server an
    // empty schema of its own, created the first time the name is asked and dropped with the folder,
    // given as a connection text of one shell word (a service name) that child processes can use.
    // What dorv writes beside a database file it writes into the working folder for a server: with
    // its first schema the test works in this folder (until the folder ends), so the files land
    // where they would beside the file.
    std::string Database(const std::string& name) const;
private:
    std::filesystem::path m_path;
    mutable std::map<std::string, std::string> m_schemas;   // name -> schema on the server
    mutable std::filesystem::path m_previousFolder;          // the working folder before the first schema
};

// Runs the SQL on a connection of its own to the database of TempDir::Database, past the persistence
// library, as another workstation would; false (with the reason in error) when it fails.
bool ExecuteOnOwnConnection(const std::string& database, const std::string& sql, std::string* error = nullptr);

// HOST, PID and PSTART of a lock row of another workstation that is alive (SQL values, separated by
// commas): on SQLite a process on the host "ws2", on the server a session of this test process.
std::string LiveHolderValues();

class Y_DataBase;
// Runs a script of statements written in SQLite's dialect on the database, as a test plants faults
// and watchers: on the server its triggers (CREATE TRIGGER ... BEGIN ... END, RAISE(ABORT, ...),
// DROP TRIGGER) become trigger functions, and foreign-key pragmas go (the server always checks).
bool ExecuteTestSql(Y_DataBase& db, const std::string& script);

// Path of a program built next to the tests (the dorv host, helper processes).
std::string BuiltProgram(const std::string& name);
// Runs a program built next to the tests with the arguments (shell words, quoted by the caller) and
// gives its stdout and stderr together; exitCode gets its exit code (-1 when it did not end normally).
std::string RunBuiltProgram(const std::string& name, const std::string& args, int& exitCode);

// Routes everything the active error handler receives into a recording sink for one scope.
class ErrorSinkScope {
public:
    ErrorSinkScope() : m_previous(YGetActiveErrorHandler()->SetSink(&sink)) {}
    ~ErrorSinkScope() { YGetActiveErrorHandler()->SetSink(m_previous); }
    ErrorSinkScope(const ErrorSinkScope&) = delete;
    ErrorSinkScope& operator=(const ErrorSinkScope&) = delete;
    Y_RecordingErrorHandler sink;
private:
    IErrorHandler* m_previous;
};

// The bytes of a file; empty when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
// The files of a folder below tests/fixtures ("fuzz/picture"), sorted by name.
std::vector<std::filesystem::path> FixtureFiles(const std::string& folder);
