#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "yrl/YMemory.h"

// A position in a list: the index of an element; -1 stands before the first element.
using Y_ListPos = int;

// Base of the platform's lists.
class Y_ListGrundTyp : public Y_MemBase {
public:
    virtual ~Y_ListGrundTyp() = default;
};

// An owning list of pointers: it deletes its elements. Copying copies the elements when they can
// be copied; GetAt hands out plain (non-owning) pointers.
template <class T>
class Y_PtrArray : public Y_ListGrundTyp {
public:
    Y_PtrArray() = default;
    Y_PtrArray(const Y_PtrArray& o) { CopyFrom(o); }
    Y_PtrArray& operator=(const Y_PtrArray& o) { if (this != &o) { RemoveAll(); CopyFrom(o); } return *this; }
    Y_PtrArray(Y_PtrArray&&) noexcept = default;
    Y_PtrArray& operator=(Y_PtrArray&&) noexcept = default;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    T* GetAt(int i) const { return (i >= 0 && i < GetSize()) ? m_items[static_cast<std::size_t>(i)].get() : nullptr; }
    T* operator[](int i) const { return GetAt(i); }

    // Takes ownership; a null element is not added (returns -1).
    int Add(std::unique_ptr<T> item)
    {
        if (!item) return -1;
        m_items.push_back(std::move(item));
        return GetSize() - 1;
    }
    int Add(T* item) { return Add(std::unique_ptr<T>(item)); }
    void InsertAt(int i, std::unique_ptr<T> item)
    {
        if (!item) return;
        i = std::clamp(i, 0, GetSize());
        m_items.insert(m_items.begin() + i, std::move(item));
    }
    // Removes and deletes the element.
    void RemoveAt(int i) { if (i >= 0 && i < GetSize()) m_items.erase(m_items.begin() + i); }
    // Removes the element and hands it to the caller.
    std::unique_ptr<T> DetachAt(int i)
    {
        if (i < 0 || i >= GetSize()) return nullptr;
        std::unique_ptr<T> p = std::move(m_items[static_cast<std::size_t>(i)]);
        m_items.erase(m_items.begin() + i);
        return p;
    }
    int IndexOf(const T* item) const
    {
        for (int i = 0; i < GetSize(); ++i)
            if (m_items[static_cast<std::size_t>(i)].get() == item) return i;
        return -1;
    }
    void RemoveAll() { m_items.clear(); }
    // Room for n elements, so that adding them moves nothing.
    void Reserve(int n) { if (n > 0) m_items.reserve(static_cast<std::size_t>(n)); }
    void Swap(int a, int b)
    {
        if (a >= 0 && b >= 0 && a < GetSize() && b < GetSize()) std::swap(m_items[static_cast<std::size_t>(a)], m_items[static_cast<std::size_t>(b)]);
    }
    // Stable sort by a "less" predicate on the elements.
    void Sort(const std::function<bool(const T&, const T&)>& less)
    {
        std::stable_sort(m_items.begin(), m_items.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void CopyFrom(const Y_PtrArray& o)
    {
        if constexpr (std::is_copy_constructible_v<T>) {
            for (const auto& p : o.m_items) m_items.push_back(std::make_unique<T>(*p));
        }
    }
    std::vector<std::unique_ptr<T>> m_items;
};
