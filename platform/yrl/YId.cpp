/*
 * Hands out new object ids and implements the editing, searching and archiving of id lists. A new
 * id comes from the installed source if there is one and it delivers a positive number, otherwise
 * from an atomic counter in this process. The source is shared by all threads and guarded by a
 * mutex.
 */
#include "yrl/YId.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "yrl/YArchive.h"

namespace {
std::mutex g_sourceMutex;
Y_YidFactory::Source g_source;
// Process-local ids start from the clock in microseconds, far above what a database counter reaches
// in tests, so the two kinds do not meet in practice.
std::atomic<std::int64_t> g_localNext{
    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count()};
}  // namespace

bool Y_ID::FromString(const Y_LStringW& text, Y_ID& id)
{
    long long v = 0;
    if (!text.ToInt64(v)) return false;
    id = Y_ID(v);
    return true;
}

Y_ID Y_YidFactory::GetNewYid()
{
    Source src;
    {
        // Only the copy is made under the lock. The source then runs unlocked, so it may take long
        // or call SetSource itself without a deadlock.
        std::lock_guard lock(g_sourceMutex);
        src = g_source;
    }
    if (src) {
        const std::int64_t v = src();
        if (v > 0) return Y_ID(v);
    }
    return Y_ID(g_localNext.fetch_add(1));
}

void Y_YidFactory::SetSource(Source source)
{
    std::lock_guard lock(g_sourceMutex);
    g_source = std::move(source);
}

bool Y_Yid_Array::AddUnique(Y_ID id)
{
    if (Contains(id)) return false;
    m_ids.push_back(id);
    return true;
}

void Y_Yid_Array::InsertAt(int i, Y_ID id)
{
    // Out-of-range positions are moved to the nearest end: with three ids, 10 appends and -1
    // inserts at the front.
    i = std::clamp(i, 0, GetSize());
    m_ids.insert(m_ids.begin() + i, id);
}

void Y_Yid_Array::RemoveAt(int i)
{
    if (i >= 0 && i < GetSize()) m_ids.erase(m_ids.begin() + i);
}

bool Y_Yid_Array::Remove(Y_ID id)
{
    const int i = Find(id);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
}

int Y_Yid_Array::Find(Y_ID id) const
{
    auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? -1 : static_cast<int>(it - m_ids.begin());
}

// A 4-byte count plus 8 bytes per id, so three ids take 28; keep it in step with StoreToArchive.
int Y_Yid_Array::GetArchiveSize() const { return 4 + 8 * GetSize(); }

void Y_Yid_Array::StoreToArchive(Y_Archive& ar) const
{
    ar.StoreInt32(GetSize());
    for (Y_ID id : m_ids) ar.StoreId(id);
}

bool Y_Yid_Array::LoadFromArchive(Y_Archive& ar)
{
    // Unlike FromExchangeItem, a failed load does not keep the former ids but leaves the list
    // empty.
    m_ids.clear();
    std::int32_t n = 0;
    if (!ar.LoadCount(n, 8)) return false;
    m_ids.reserve(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        Y_ID id;
        if (!ar.LoadId(id)) { m_ids.clear(); return false; }
        m_ids.push_back(id);
    }
    return true;
}

Y_Yid_Array Y_Yid_Set::ToArray() const
{
    Y_Yid_Array a;
    for (Y_ID id : m_ids) a.Add(id);
    return a;
}
