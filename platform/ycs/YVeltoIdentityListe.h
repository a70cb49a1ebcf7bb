#pragma once
#include <vector>

#include "YAF32U.h"

// The references of a message: the identities of the objects it concerns, in the order they were
// added.
class Y_VeltoIdentityListe {
public:
    void Add(const Y_VeltoIdentity& identity) { m_items.push_back(identity); }
    void RemoveAll() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    const Y_VeltoIdentity* GetAt(int i) const
    {
        return (i >= 0 && i < GetCount()) ? &m_items[static_cast<std::size_t>(i)] : nullptr;
    }
    // The first identity of the kind, or null.
    const Y_VeltoIdentity* Find(const Y_AtVeltoIdentity& kind) const;
    const std::vector<Y_VeltoIdentity>& Items() const { return m_items; }

    // Exchange form: one class item "objidentity" per identity in the sequence. Reading replaces
    // the list; false (list empty) on a foreign shape.
    bool ToExchangeItem(Y_ExchangeItemSequence* sequence) const;
    bool FromExchangeItem(const Y_ExchangeItemSequence* sequence);
    // The XML text of the sequence "objidentities" (stored with a message), and back.
    Y_LStringW ToXml() const;
    bool FromXml(const Y_LStringW& xml);

private:
    std::vector<Y_VeltoIdentity> m_items;
};
