#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "yrl/YExchangeFwd.h"
#include "yrl/YLStringW.h"

// The 64-bit object identifier. The empty id (0) and the two marker ids are not valid ids.
class Y_ID {
public:
    constexpr Y_ID() = default;
    constexpr explicit Y_ID(std::int64_t v) : m_v(v) {}

    constexpr std::int64_t GetValue() const { return m_v; }
    constexpr bool IsValid() const { return m_v > 0; }
    constexpr bool IsEmpty() const { return m_v == 0; }
    void SetEmpty() { m_v = 0; }
    Y_LStringW ToString() const { return Y_LStringW::FromInt(m_v); }
    static bool FromString(const Y_LStringW& text, Y_ID& id);

    friend constexpr bool operator==(Y_ID a, Y_ID b) { return a.m_v == b.m_v; }
    friend constexpr auto operator<=>(Y_ID a, Y_ID b) { return a.m_v <=> b.m_v; }

private:
    std::int64_t m_v = 0;
};

// Where new ids come from. Without a database the runtime hands out ids from a process-local
// counter seeded by the clock; the persistence library installs a source that draws blocks from
// the database so that ids stay unique across every process working on it.
class Y_YidFactory {
public:
    static Y_ID GetNewYid();
    static constexpr Y_ID GetYidKeinenEintrag() { return Y_ID(-1); }   // "no entry"
    static constexpr Y_ID GetYidAlleEintraege() { return Y_ID(-2); }   // "all entries"
    static constexpr Y_ID GetEmptyYid() { return Y_ID(0); }

    using Source = std::function<std::int64_t()>;
    // Installs a source (empty function: back to the process-local counter). Thread-safe.
    static void SetSource(Source source);
};

template <>
struct std::hash<Y_ID> {
    std::size_t operator()(Y_ID id) const noexcept { return std::hash<std::int64_t>()(id.GetValue()); }
};

class Y_Archive;

// An ordered list of ids.
class Y_Yid_Array {
public:
    Y_Yid_Array() = default;
    Y_Yid_Array(std::initializer_list<Y_ID> ids) : m_ids(ids) {}

    int GetSize() const { return static_cast<int>(m_ids.size()); }
    bool IsEmpty() const { return m_ids.empty(); }
    Y_ID GetAt(int i) const { return (i >= 0 && i < GetSize()) ? m_ids[static_cast<std::size_t>(i)] : Y_ID(); }
    Y_ID operator[](int i) const { return GetAt(i); }
    void SetAt(int i, Y_ID id) { if (i >= 0 && i < GetSize()) m_ids[static_cast<std::size_t>(i)] = id; }
    int Add(Y_ID id) { m_ids.push_back(id); return GetSize() - 1; }
    // Adds the id unless it is listed already; returns true when it was added.
    bool AddUnique(Y_ID id);
    void InsertAt(int i, Y_ID id);
    void RemoveAt(int i);
    bool Remove(Y_ID id);   // first occurrence
    void RemoveAll() { m_ids.clear(); }
    int Find(Y_ID id) const;   // index or -1
    bool Contains(Y_ID id) const { return Find(id) >= 0; }
    void Append(const Y_Yid_Array& other) { m_ids.insert(m_ids.end(), other.m_ids.begin(), other.m_ids.end()); }

    const std::vector<Y_ID>& Ids() const { return m_ids; }
    auto begin() const { return m_ids.begin(); }
    auto end() const { return m_ids.end(); }

    int GetArchiveSize() const;
    void StoreToArchive(Y_Archive& ar) const;
    bool LoadFromArchive(Y_Archive& ar);

    // Exchange form: into a sequence, one id value "yid" per id; into a class item, a child sequence
    // "yid_array" holding them. Reading replaces the ids; false on a foreign shape or a non-id element.
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) const;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr);

    friend bool operator==(const Y_Yid_Array&, const Y_Yid_Array&) = default;

private:
    std::vector<Y_ID> m_ids;
};

// A set of ids, iterated in ascending order.
class Y_Yid_Set {
public:
    Y_Yid_Set() = default;
    Y_Yid_Set(std::initializer_list<Y_ID> ids) : m_ids(ids) {}

    bool Add(Y_ID id) { return m_ids.insert(id).second; }
    bool Remove(Y_ID id) { return m_ids.erase(id) > 0; }
    bool Contains(Y_ID id) const { return m_ids.count(id) > 0; }
    int GetSize() const { return static_cast<int>(m_ids.size()); }
    bool IsEmpty() const { return m_ids.empty(); }
    void RemoveAll() { m_ids.clear(); }
    Y_Yid_Array ToArray() const;
    // The exchange form of the ids as an id list, in ascending order.
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) const
    {
        return ToArray().ToExchangeItem(item, info);
    }

    auto begin() const { return m_ids.begin(); }
    auto end() const { return m_ids.end(); }
    friend bool operator==(const Y_Yid_Set&, const Y_Yid_Set&) = default;

private:
    std::set<Y_ID> m_ids;
};
