#pragma once
#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "YRL32U.h"

// A fresh temporary directory for one test, removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
private:
    std::filesystem::path m_path;
};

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
