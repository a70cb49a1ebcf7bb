#pragma once
#include <filesystem>
#include <string>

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
