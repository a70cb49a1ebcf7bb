/*
 * Takes a path apart and rebuilds it through std::filesystem. Only the text is stored, so each
 * part is worked out anew on every call. The parts come from the text alone; just the two
 * existence queries ask the disk.
 */
#include "yui/YFileName.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

Y_LStringW Y_FileName::GetDirectory() const
{
    return Y_LStringW(fs::path(m_path.str()).parent_path().string());
}

Y_LStringW Y_FileName::GetName() const { return Y_LStringW(fs::path(m_path.str()).filename().string()); }

Y_LStringW Y_FileName::GetBaseName() const { return Y_LStringW(fs::path(m_path.str()).stem().string()); }

Y_LStringW Y_FileName::GetExtension() const { return Y_LStringW(fs::path(m_path.str()).extension().string()); }

void Y_FileName::ChangeName(const Y_LStringW& name)
{
    fs::path p(m_path.str());
    const std::string ext = p.extension().string();
    // The old extension goes behind whatever name is given: a/b.xml renamed to c.txt becomes
    // a/c.txt.xml.
    p.replace_filename(name.str() + ext);
    m_path = p.string();
}

void Y_FileName::ChangeExtension(const Y_LStringW& extension)
{
    std::string ext = extension.str();
    if (!ext.empty() && ext.front() != '.') ext.insert(ext.begin(), '.');
    fs::path p(m_path.str());
    p.replace_extension(ext);
    m_path = p.string();
}

bool Y_FileName::Exists() const
{
    // With an error code the query does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    return !m_path.IsEmpty() && fs::exists(fs::path(m_path.str()), ec);
}

bool Y_FileName::IsRegularFile() const
{
    std::error_code ec;
    return !m_path.IsEmpty() && fs::is_regular_file(fs::path(m_path.str()), ec);
}
