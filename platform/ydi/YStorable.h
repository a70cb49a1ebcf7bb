#pragma once
#include <memory>
#include <vector>

#include "yrl/IObject.h"
#include "yrl/XValues.h"
#include "yrl/YArchive.h"
#include "yrl/YExchangeFwd.h"

class IWorkSpace;
class IStorable;
class IStorableSequenz;
class Y_DataContainer;

// Result of a list comparator: the first before the second, equal, after.
enum AT_Ordnung { AT_ORDNUNG_KLEINER = -1, AT_ORDNUNG_GLEICH = 0, AT_ORDNUNG_GROESSER = 1 };

// Turns a comparison number into its sign.
inline AT_Ordnung YOrdnungFromInt(long long r) { return r < 0 ? AT_ORDNUNG_KLEINER : (r > 0 ? AT_ORDNUNG_GROESSER : AT_ORDNUNG_GLEICH); }

// Something that can be written to an archive or an exchange tree. Both forms are optional: the
// defaults write nothing and refuse to read.
class IExportable : public IObject {
public:
    virtual bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const;
    virtual bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info);
    virtual int ArchiveSize(Y_ArchiveInfo* info) const;
    virtual int GetArchiveSize() const;
    virtual bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const;
    virtual bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info);
};

// A comparator object for sorting lists of exportables.
class IExportableComparator {
public:
    virtual ~IExportableComparator() = default;
    virtual AT_Ordnung Compare(const IExportable* a, const IExportable* b) const = 0;
};

// Compares nullable values the way the database sorts them: null first, texts without regard to case,
// numbers as numbers, dates as dates. The workspace hands one to filters that evaluate in memory.
class Y_DataComparator {
public:
    virtual ~Y_DataComparator() = default;
    virtual AT_Ordnung CompareValues(const X_DataType& a, const X_DataType& b) const;
};

// A record of a table. It carries its id, the workspace it belongs to, and the user and time of its
// last modification (the workspace fills both on every insert and update).
class IStorable : public IExportable {
public:
    IStorable() = default;
    explicit IStorable(IWorkSpace* workSpace) : m_workSpace(workSpace) {}
    IStorable(const Y_ID& id, IWorkSpace* workSpace) : m_workSpace(workSpace) { if (!id.IsEmpty()) m_yid = id; }
    IStorable(const IStorable&) = default;
    IStorable& operator=(const IStorable&) = default;

    const X_Id& GetYid() const { return m_yid; }
    void SetYid(const X_Id& id) { m_yid = id; }
    void SetYid(const Y_ID& id) { m_yid = id; }
    IWorkSpace* GetWorkSpace() const { return m_workSpace; }
    void SetWorkSpace(IWorkSpace* workSpace) { m_workSpace = workSpace; }
    const X_Id& GetModUser() const { return m_modUser; }
    void SetModUser(const X_Id& user) { m_modUser = user; }
    const X_DateTime& GetTimestamp() const { return m_timestamp; }
    void SetTimestamp(const X_DateTime& time) { m_timestamp = time; }

    virtual Y_LStringW GetTableName() const = 0;
    // The table's display name: the resource text of the table name, the name itself without one.
    virtual Y_LStringW GetTranslatedTableName() const;
    // What the record is, for a person: the translated table name and the record's key.
    virtual Y_LStringW GetTranslatedObjectName() const;
    // Whether the record lies in a trash can instead of being stored or deleted. The stand-in deletes
    // records outright, so none does.
    virtual bool IsInTrashCan() const { return false; }
    // Writes the row: one value per column, in the column order of the table definition.
    virtual void ToDataContainer(Y_DataContainer* container) const = 0;
    // Reads the row written by ToDataContainer; ignores a container of another table.
    virtual void FromDataContainer(Y_DataContainer* container) = 0;
    // True when the container belongs to this record's table.
    virtual bool CheckDataCont(Y_DataContainer* container) const;
    // Copies this record into the backup, and back from it.
    virtual bool SaveData(IStorable* backup);
    virtual bool RejectData(IStorable* backup);
    // An empty record of the class on the workspace (the key names a class; most records ignore it).
    virtual std::unique_ptr<IStorable> CreateObject(IWorkSpace* workSpace, const Y_LStringW& key) const;
    // The object a loaded row becomes (the row is the prototype's table): by default a new, empty
    // record of this class. A table whose rows belong to several classes answers the row's class.
    virtual std::unique_ptr<IStorable> CreateObjectForRow(IWorkSpace* workSpace, const Y_DataContainer& /*row*/) const
    {
        return Clone(workSpace);
    }
    virtual void SetEmpty();
    // A new, empty record (not a copy) and a new, empty list of this class on the workspace.
    virtual std::unique_ptr<IStorable> Clone(IWorkSpace* workSpace) const = 0;
    virtual std::unique_ptr<IStorableSequenz> CloneList(IWorkSpace* workSpace) const;
    virtual void Resolve(Y_DataContainer& container);
    // Dependent rows; the workspace calls these inside the writing transaction.
    virtual bool DeleteDependencies() { return true; }
    virtual bool CreateDependencies() { return true; }
    virtual bool ReloadDependencies() { return true; }
    virtual Y_LStringW GetStringKey() const { return m_yid.ToString(); }
    virtual bool NeedClassName() const { return false; }
    // When true, an update fails if the stored row was modified since this record was read.
    virtual bool UseOptimisticLocking() const { return false; }

private:
    X_Id m_yid;
    IWorkSpace* m_workSpace = nullptr;
    X_Id m_modUser;
    X_DateTime m_timestamp;
};

using Y_StorableCompareFunc = AT_Ordnung (*)(IStorable* a, IStorable* b);

// A list of records loaded from a workspace. The derived list supplies the prototype record from
// which the workspace creates what it loads. Loaded records belong to the workspace; records the
// caller hands over with AddElement(owned) belong to the list.
class IStorableSequenz : public IObject {
    Y_DECLARE_CLASSNAME(IStorableSequenz)
public:
    explicit IStorableSequenz(IWorkSpace* workSpace = nullptr);
    IStorableSequenz(const IStorableSequenz& other);
    IStorableSequenz& operator=(const IStorableSequenz& other);
    ~IStorableSequenz() override;

    IWorkSpace* GetWorkSpace() const { return m_workSpace; }
    void SetPrototype(std::unique_ptr<IStorable> prototype) { m_prototype = std::move(prototype); }
    const IStorable* GetPrototype() const { return m_prototype.get(); }

    IStorable* GetElement(int index) const;
    int GetAnzahl() const { return static_cast<int>(m_items.size()); }
    // The number of rows the query announced; equal to GetAnzahl once the load is complete.
    int GetEstimatedAnzahl() const { return m_estimated > GetAnzahl() ? m_estimated : GetAnzahl(); }
    bool IsLoadComplete() const { return m_loadComplete; }
    int Find(const Y_ID& id) const;   // index or -1

    void AddElement(IStorable* element, bool owned = false);
    void AddElement(std::unique_ptr<IStorable> element);
    // Takes the element out of the list (an owned one is deleted); false when it is not listed.
    bool RemoveElement(const Y_ID& id);
    bool RemoveElementAt(int index);
    void RemoveAll();

    // Stable sort by comparator function; descending reverses the comparator's order.
    void Sort(Y_StorableCompareFunc compare, bool ascending);
    void Sort(IExportableComparator* comparator);
    // Puts the elements in the order of the indices (the element at order[0] first, ...); false,
    // nothing moved, when the indices are not each index of the list once.
    bool Reorder(const std::vector<int>& order);
    // Size hint of the workspace's identity map when it loads this list.
    virtual int GetMinMapSize() const { return 100; }
    virtual bool NeedClassName() const { return false; }

    // Used by the workspace while it loads.
    void SetLoadState(int estimated, bool complete) { m_estimated = estimated; m_loadComplete = complete; }
    void Reserve(int n) { if (n > 0) m_items.reserve(static_cast<std::size_t>(n)); }

private:
    struct Item {
        IStorable* p = nullptr;
        bool owned = false;
    };
    void CopyFrom(const IStorableSequenz& other);

    IWorkSpace* m_workSpace = nullptr;
    std::unique_ptr<IStorable> m_prototype;
    std::vector<Item> m_items;
    int m_estimated = 0;
    bool m_loadComplete = true;
};

// A plain list of records, owning its elements or not.
class IStorableListe : public IObject {
    Y_DECLARE_CLASSNAME(IStorableListe)
public:
    explicit IStorableListe(bool owning = false) : m_owning(owning) {}
    IStorableListe(const IStorableListe&) = delete;
    IStorableListe& operator=(const IStorableListe&) = delete;
    ~IStorableListe() override { RemoveAll(); }

    bool IsOwning() const { return m_owning; }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetAnzahl() const { return GetCount(); }
    bool IsEmpty() const { return m_items.empty(); }
    IStorable* GetAt(int index) const;
    IStorable* GetElement(int index) const { return GetAt(index); }
    // Appends (an owning list takes the element over); a null element is not added.
    void AddTail(IStorable* element);
    int Find(const IStorable* element) const;
    int FindYid(const Y_ID& id) const;
    bool Remove(const IStorable* element);   // an owning list deletes it
    void RemoveAll();                        // an owning list deletes its elements
    void Sort(Y_StorableCompareFunc compare, bool ascending);

private:
    std::vector<IStorable*> m_items;
    bool m_owning = false;
};
