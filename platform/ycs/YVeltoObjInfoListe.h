#pragma once
#include <vector>

#include "YAF32U.h"

// Object infos in the order they were added: how a module lists several of its objects to another.
class Y_VeltoObjInfoListe {
public:
    void Add(const Y_VeltoObjInfo& info) { m_items.push_back(info); }
    void RemoveAll() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    const Y_VeltoObjInfo* GetAt(int i) const
    {
        return (i >= 0 && i < GetCount()) ? &m_items[static_cast<std::size_t>(i)] : nullptr;
    }

    // Exchange form: one class item "objinfo" per info in the sequence.
    bool ToExchangeItem(Y_ExchangeItemSequence* sequence, Y_ExchangeContainerInfo* info = nullptr) const;

private:
    std::vector<Y_VeltoObjInfo> m_items;
};
