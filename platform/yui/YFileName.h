#pragma once
#include "YRL32U.h"

// A file's path as the dialogs and print forms pass it around. Empty means "no file" (for instance a
// cancelled dialog).
class Y_FileName {
public:
    Y_FileName() = default;
    Y_FileName(const Y_LStringW& path) : m_path(path) {}
    Y_FileName(const char* path) : m_path(path) {}

    const Y_LStringW& GetFullName() const { return m_path; }
    bool IsEmpty() const { return m_path.IsEmpty(); }
    void Empty() { m_path.Empty(); }

    Y_LStringW GetDirectory() const;   // without the trailing separator; empty for a bare name
    Y_LStringW GetName() const;        // last component with its extension
    Y_LStringW GetBaseName() const;    // last component without its extension
    Y_LStringW GetExtension() const;   // with the dot (".xml"); empty when there is none

    // Replaces the last component's name and keeps its extension.
    void ChangeName(const Y_LStringW& name);
    // Replaces (or adds) the extension; a missing leading dot is added.
    void ChangeExtension(const Y_LStringW& extension);

    bool Exists() const;          // anything at the path
    bool IsRegularFile() const;   // a regular file (following links)

    friend bool operator==(const Y_FileName& a, const Y_FileName& b) { return a.m_path == b.m_path; }

private:
    Y_LStringW m_path;
};
