#include "support/TestSupport.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "dorvtest-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string BuiltProgram(const std::string& name) { return std::string(DORV_BIN_DIR) + "/" + name; }
