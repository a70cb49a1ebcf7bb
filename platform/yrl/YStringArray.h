#pragma once
#include <set>
#include <vector>

#include "yrl/YArchive.h"
#include "yrl/YLStringW.h"

// An ordered list of texts with an archive form.
class Y_String_Array {
public:
    Y_String_Array() = default;
    Y_String_Array(std::initializer_list<Y_LStringW> items) : m_items(items) {}

    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    Y_LStringW GetAt(int i) const { return (i >= 0 && i < GetSize()) ? m_items[static_cast<std::size_t>(i)] : Y_LStringW(); }
    int Add(const Y_LStringW& s) { m_items.push_back(s); return GetSize() - 1; }
    void SetAt(int i, const Y_LStringW& s) { if (i >= 0 && i < GetSize()) m_items[static_cast<std::size_t>(i)] = s; }
    void RemoveAt(int i) { if (i >= 0 && i < GetSize()) m_items.erase(m_items.begin() + i); }
    void RemoveAll() { m_items.clear(); }
    int Find(const Y_LStringW& s) const;          // exact, -1 when absent
    int FindNoCase(const Y_LStringW& s) const;
    const std::vector<Y_LStringW>& Items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    int GetArchiveSize() const;
    void StoreToArchive(Y_Archive& ar) const;      // count, then each text
    bool LoadFromArchive(Y_Archive& ar);           // false (and empty) on a short archive

    friend bool operator==(const Y_String_Array&, const Y_String_Array&) = default;

private:
    std::vector<Y_LStringW> m_items;
};

// A set of texts that ignores case (module keys, service names).
class Y_String_Set {
public:
    bool Add(const Y_LStringW& s) { return m_items.insert(s).second; }
    bool Contains(const Y_LStringW& s) const { return m_items.count(s) > 0; }
    bool Remove(const Y_LStringW& s) { return m_items.erase(s) > 0; }
    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void RemoveAll() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::set<Y_LStringW, Y_LessNoCase> m_items;
};

// Parameters filled into a resource text (%1, %2, ...).
using Y_StringParam_List = std::vector<Y_LStringW>;
