/*
 * Searches a list of texts front to back and moves it to and from an archive as a count followed
 * by the texts. Size calculation, storing and loading must keep to that same layout.
 */
#include "yrl/YStringArray.h"

int Y_String_Array::Find(const Y_LStringW& s) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[static_cast<std::size_t>(i)] == s) return i;
    return -1;
}

int Y_String_Array::FindNoCase(const Y_LStringW& s) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[static_cast<std::size_t>(i)].EqualsNoCase(s)) return i;
    return -1;
}

int Y_String_Array::GetArchiveSize() const
{
    int n = 4;
    for (const auto& s : m_items) n += Y_Archive::StringSize(s);
    return n;
}

void Y_String_Array::StoreToArchive(Y_Archive& ar) const
{
    ar.StoreInt32(GetSize());
    for (const auto& s : m_items) ar.StoreString(s);
}

bool Y_String_Array::LoadFromArchive(Y_Archive& ar)
{
    m_items.clear();
    std::int32_t n = 0;
    if (!ar.LoadCount(n, 4)) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        Y_LStringW s;
        // A failure partway drops the texts already read, so no partial list remains.
        if (!ar.LoadString(s)) { m_items.clear(); return false; }
        m_items.push_back(std::move(s));
    }
    return true;
}
