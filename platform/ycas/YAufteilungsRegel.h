#pragma once
#include <vector>

#include "YCS32U.h"
#include "yaf/YQueryObject.h"

// One rule of a split rule set: which positions it takes (the filter), how it groups them into
// orders (positions that agree on every grouping key make one order) and in which order the
// positions of one order follow each other (the sort keys).
class Y_AufteilungsRegel : public IExportable {
    Y_DECLARE_CLASSNAME(Y_AufteilungsRegel)
public:
    Y_AufteilungsRegel() = default;

    Y_ID GetYid() const { return m_yid; }
    void SetYid(Y_ID id) { m_yid = id; }
    const Y_LStringW& GetKey() const { return m_key; }
    void SetKey(const Y_LStringW& key) { m_key = key; }
    const Y_LStringW& GetBezeichnung() const { return m_bezeichnung; }
    void SetBezeichnung(const Y_LStringW& text) { m_bezeichnung = text; }
    // The identification that the orders of this rule carry (and that their numbering may use).
    const Y_LStringW& GetKennung() const { return m_kennung; }
    void SetKennung(const Y_LStringW& text) { m_kennung = text; }

    const Y_QueryObject& GetFilterQueryObject() const { return m_filter; }
    Y_QueryObject& GetFilterQueryObjectForChange() { return m_filter; }
    const Y_SortObject& GetGruppierungSortObject() const { return m_gruppierung; }
    Y_SortObject& GetGruppierungSortObjectForChange() { return m_gruppierung; }
    const Y_SortObject& GetSortObject() const { return m_sortierung; }
    Y_SortObject& GetSortObjectForChange() { return m_sortierung; }

    // Applies the rule to a pool: the positions the filter matches leave the pool (the rest keep their
    // order) and are split into groups, one per order, each sorted by the sort keys. Without grouping
    // keys all matched positions make one group; nothing matched gives no group. The comparator is the
    // workspace's (null: the default comparison). False when the filter could not decide a position:
    // the pool and groups are then unchanged and err holds the reason.
    template <class T>
    bool Aufteilen(std::vector<T*>& pool, std::vector<std::vector<T*>>& groups, const Y_DataComparator* comparator,
                   Y_Error* err = nullptr, Y_FieldContainerInfo* info = nullptr) const
    {
        Y_QueryObject filter;
        filter.CopyFrom(m_filter);
        filter.SetComparator(comparator);
        std::vector<T*> matched, rest;
        for (T* p : pool) {
            bool match = false;
            if (!p || !filter.Matches(*p, match, err, info)) return false;
            (match ? matched : rest).push_back(p);
        }

        Y_SortObject grouping, sorting;
        grouping.CopyFrom(m_gruppierung);
        grouping.SetComparator(comparator);
        sorting.CopyFrom(m_sortierung);
        sorting.SetComparator(comparator);
        std::vector<std::vector<T*>> made;
        if (!matched.empty()) {
            if (grouping.GetEntryCount() == 0) {
                made.push_back(matched);
            } else {
                grouping.Sort(matched, info);
                auto same = grouping.CreateComparator(info);
                for (T* p : matched) {
                    if (made.empty() || same->CompareRecords(*made.back().back(), *p) != AT_ORDNUNG_GLEICH) made.emplace_back();
                    made.back().push_back(p);
                }
            }
            if (sorting.GetEntryCount() > 0)
                for (auto& group : made) sorting.Sort(group, info);
        }
        pool = std::move(rest);
        for (auto& group : made) groups.push_back(std::move(group));
        return true;
    }

    // Archive form: [UByte version 1][id][key][description][identification][filter][grouping][sort].
    // A load that fails leaves the rule unchanged.
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override;
    int ArchiveSize(Y_ArchiveInfo* info = nullptr) const override;
    int GetArchiveSize() const override { return ArchiveSize(nullptr); }
    // Exchange form, into the given class item: "regel_id", "regel_key", "regel_bezeichnung",
    // "regel_kennung" and the class items "filter", "gruppierung" and "sortierung".
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) const override;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) override;

    friend bool operator==(const Y_AufteilungsRegel& a, const Y_AufteilungsRegel& b)
    {
        return a.m_yid == b.m_yid && a.m_key == b.m_key && a.m_bezeichnung == b.m_bezeichnung &&
               a.m_kennung == b.m_kennung && a.m_filter == b.m_filter && a.m_gruppierung == b.m_gruppierung &&
               a.m_sortierung == b.m_sortierung;
    }

private:
    Y_ID m_yid;
    Y_LStringW m_key;
    Y_LStringW m_bezeichnung;
    Y_LStringW m_kennung;
    Y_QueryObject m_filter;
    Y_SortObject m_gruppierung;
    Y_SortObject m_sortierung;
};
