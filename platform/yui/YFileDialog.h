#pragma once
#include <vector>

#include "yui/YFileName.h"

class Y_Pac_Basis;

// One entry of a file dialog's type list: a display name and an extension (".xml").
class Y_FileFilterItem {
public:
    Y_FileFilterItem() = default;
    Y_FileFilterItem(const Y_LStringW& name, const Y_LStringW& extension) : m_name(name), m_extension(extension) {}
    const Y_LStringW& GetName() const { return m_name; }
    const Y_LStringW& GetExtension() const { return m_extension; }
    // True when the file name ends with the extension (case-insensitive); an empty extension matches all.
    bool Matches(const Y_FileName& file) const;
private:
    Y_LStringW m_name;
    Y_LStringW m_extension;
};

class Y_FileFilter {
public:
    void Add(const Y_FileFilterItem& item) { m_items.push_back(item); }
    void Add(const Y_LStringW& name, const Y_LStringW& extension) { m_items.emplace_back(name, extension); }
    bool IsEmpty() const { return m_items.empty(); }
    const std::vector<Y_FileFilterItem>& GetItems() const { return m_items; }
    // True when no entry is given or one of them matches.
    bool Accepts(const Y_FileName& file) const;
private:
    std::vector<Y_FileFilterItem> m_items;
};

// Open and save dialogs. The installed responder chooses the file (the person on the terminal, or a
// test's script); an empty result means the dialog was cancelled. A relative answer is taken relative
// to the start folder.
class Y_FileDialog {
public:
    static Y_FileName GetOpenFileName(const Y_LStringW& title, const Y_LStringW& startFolder,
                                      const Y_FileFilter& filter, Y_Pac_Basis* parent = nullptr);
    static Y_FileName GetSaveFileName(const Y_LStringW& title, const Y_LStringW& startFolder,
                                      const Y_FileFilter& filter, const Y_LStringW& defaultName,
                                      Y_Pac_Basis* parent = nullptr);
};
