#pragma once
#include <map>
#include <vector>

#include "YAF32U.h"

// Process information: what a module tells another about how far the work on one of its objects
// has come. An info names the object (its identity, with the identity of the object that owns it),
// may carry the production progress in three levels, and refers to further objects (the production
// orders a document's positions are in, say). The sales-document module asks for them by position
// and by document and shows them beside its own objects.

// Production progress in pieces: not yet started, in production, finished.
class Y_ProdProgressInfo : public Y_MemBase {
public:
    void SetProcessLevels(std::int32_t offen, std::int32_t inArbeit, std::int32_t fertig);
    // All pieces still to be made.
    void SetProcessLevelsToZero(std::int32_t stueck) { SetProcessLevels(stueck, 0, 0); }
    // All pieces made.
    void SetProcessLevelsToReady(std::int32_t stueck) { SetProcessLevels(0, 0, stueck); }

    std::int32_t GetOffen() const { return m_offen; }
    std::int32_t GetInArbeit() const { return m_inArbeit; }
    std::int32_t GetFertig() const { return m_fertig; }
    std::int32_t GetGesamt() const { return m_offen + m_inArbeit + m_fertig; }

    // Exchange form, into the given class item: "offen", "in_arbeit", "fertig" (32-bit numbers).
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr) const;
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr);

    friend bool operator==(const Y_ProdProgressInfo&, const Y_ProdProgressInfo&) = default;

private:
    std::int32_t m_offen = 0;
    std::int32_t m_inArbeit = 0;
    std::int32_t m_fertig = 0;
};

// A reference to an object in process information: its identity and the identity of the object it
// belongs to (empty when it belongs to none, missing when that one cannot be found).
class Y_ProzessObjRef : public Y_MemBase {
public:
    void SetIdentity(const Y_VeltoIdentity& identity) { m_identity = identity; }
    const Y_VeltoIdentity& GetIdentity() const { return m_identity; }
    void SetOwnerIdentity(const Y_VeltoIdentity& identity) { m_owner = identity; }
    const Y_VeltoIdentity& GetOwnerIdentity() const { return m_owner; }

    // Exchange form, into the given class item: the class items "identity" and "owner_identity".
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr) const;
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr);

private:
    Y_VeltoIdentity m_identity;
    Y_VeltoIdentity m_owner;
};

// What is known of one object: its reference and the further objects it refers to, in order.
class Y_ProzessInfo : public Y_MemBase {
public:
    virtual ~Y_ProzessInfo() = default;

    void SetIdentity(const Y_ProzessObjRef& ref) { m_identity = ref; }
    const Y_ProzessObjRef& GetIdentity() const { return m_identity; }
    void AddRef(const Y_ProzessObjRef& ref) { m_refs.push_back(ref); }
    int GetRefCount() const { return static_cast<int>(m_refs.size()); }
    const Y_ProzessObjRef* GetRef(int index) const;

protected:
    // "identity" (class item) and the sequence "refs" of class items "ref".
    bool WriteExchangeParts(Y_ExchangeItemClass& item, Y_ExchangeContainerInfo* info) const;
    bool ReadExchangeParts(const Y_ExchangeItemClass& item, Y_ExchangeContainerInfo* info);

private:
    Y_ProzessObjRef m_identity;
    std::vector<Y_ProzessObjRef> m_refs;
};

// Process information with production progress; the progress is absent until it is set.
class Y_ProdProzessInfo : public Y_ProzessInfo {
public:
    void SetProgress(const Y_ProdProgressInfo& progress)
    {
        m_progress = progress;
        m_hasProgress = true;
    }
    bool HasProgress() const { return m_hasProgress; }
    const Y_ProdProgressInfo& GetProgress() const { return m_progress; }

protected:
    // The parts of the base, then the class item "progress" when the progress is set.
    bool WriteExchangeParts(Y_ExchangeItemClass& item, Y_ExchangeContainerInfo* info) const;
    bool ReadExchangeParts(const Y_ExchangeItemClass& item, Y_ExchangeContainerInfo* info);

private:
    Y_ProdProgressInfo m_progress;
    bool m_hasProgress = false;
};

// The production information of a position or a document of the sales-document module. The filled
// flag tells whether the producing module could say everything it knows of the object: an info
// that names its object but could not read the progress is not filled.
class Y_YpmPosProzessInfo : public Y_ProdProzessInfo {
public:
    explicit Y_YpmPosProzessInfo(bool filled = false) : m_filled(filled) {}

    bool IsFilled() const { return m_filled; }
    void SetFilled(bool filled) { m_filled = filled; }

    // Exchange form, into the given class item: a version entry (1, "y_ypmposprozessinfo"),
    // "filled", the class item "identity", the sequence "refs" of class items "ref" and, when the
    // progress is set, the class item "progress". Reading replaces the info; false on a foreign shape
    // or version.
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr) const;
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr);

    static constexpr const char* VersionClass = "y_ypmposprozessinfo";

private:
    bool m_filled;
};

// The infos of several positions by the position's id in the sales-document module.
class Y_YpmPosProzessInfoMap : public Y_MemBase {
public:
    // Keeps a copy under the id; an info kept under it before is replaced.
    void SetAt(const Y_ID& id, const Y_YpmPosProzessInfo& info) { m_infos.insert_or_assign(id, info); }
    // The info of the id; null when none is kept.
    const Y_YpmPosProzessInfo* Lookup(const Y_ID& id) const;
    int GetCount() const { return static_cast<int>(m_infos.size()); }
    bool IsEmpty() const { return m_infos.empty(); }
    void RemoveAll() { m_infos.clear(); }
    // In ascending order of the ids.
    auto begin() const { return m_infos.begin(); }
    auto end() const { return m_infos.end(); }

    // Exchange form, into the given class item: a version entry (1, "y_ypmposprozessinfomap") and
    // the sequence "infos" of class items "info", in ascending order of the ids, each holding "posid"
    // and the info's own form. Reading replaces the map; false on a foreign shape, a missing or
    // repeated id.
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr) const;
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info = nullptr);

    static constexpr const char* VersionClass = "y_ypmposprozessinfomap";

private:
    std::map<Y_ID, Y_YpmPosProzessInfo> m_infos;
};
