/*
 * Gives records and their lists the behaviour that derived classes inherit, and orders nullable
 * values for comparison in memory. A record is copied by writing it into a Y_DataContainer row,
 * rewinding the row and reading it into another record; backup, restore and the copying of a
 * list's owned elements go this way. IStorableSequenz marks ownership per element, while
 * IStorableListe has one flag for the whole list. Both keep null pointers out when adding, because
 * their searches by id dereference the elements unchecked.
 */
#include "ydi/YStorable.h"

#include <algorithm>

#include "ydi/YDataContainer.h"
#include "yrl/YError.h"

bool IExportable::StoreToArchive(Y_Archive&, Y_ArchiveInfo*) const { return false; }
bool IExportable::LoadFromArchive(Y_Archive&, Y_ArchiveInfo*) { return false; }
int IExportable::ArchiveSize(Y_ArchiveInfo*) const { return 0; }
// Passes a null info, so an override of ArchiveSize has to cope with null.
int IExportable::GetArchiveSize() const { return ArchiveSize(nullptr); }
bool IExportable::ToExchangeItem(Y_ExchangeItem*, Y_ExchangeContainerInfo*) const { return false; }
bool IExportable::FromExchangeItem(const Y_ExchangeItem*, Y_ExchangeContainerInfo*) { return false; }

// The cases run from special to general: nulls, pairs that both read as integers, pairs of one
// kind, and last the texts of whatever is left.
AT_Ordnung Y_DataComparator::CompareValues(const X_DataType& a, const X_DataType& b) const
{
    // Two nulls give 0 - 0, equal; a null against a value gives 0 - 1, so the null comes first.
    if (a.IsNull() || b.IsNull()) return YOrdnungFromInt(int(!a.IsNull()) - int(!b.IsNull()));
    long long ia = 0, ib = 0;
    // Compared rather than subtracted, since the difference of two distant 64-bit values could
    // overflow.
    if (Y_DataContainer::IntegerOf(a, ia) && Y_DataContainer::IntegerOf(b, ib)) return YOrdnungFromInt(ia < ib ? -1 : (ia > ib ? 1 : 0));
    if (a.GetKind() == X_TypeKind::Double && b.GetKind() == X_TypeKind::Double) {
        double da = static_cast<const X_Double&>(a).Get(), db = static_cast<const X_Double&>(b).Get();
        return YOrdnungFromInt(da < db ? -1 : (da > db ? 1 : 0));
    }
    if (a.GetKind() == X_TypeKind::Date && b.GetKind() == X_TypeKind::Date)
        return YOrdnungFromInt(static_cast<const X_Date&>(a).Get().Compare(static_cast<const X_Date&>(b).Get()));
    if (a.GetKind() == X_TypeKind::DateTime && b.GetKind() == X_TypeKind::DateTime)
        return YOrdnungFromInt(static_cast<const X_DateTime&>(a).Get().Compare(static_cast<const X_DateTime&>(b).Get()));
    // Texts compare as they stand, without a copy of either.
    if (a.GetKind() == X_TypeKind::String && b.GetKind() == X_TypeKind::String)
        return YOrdnungFromInt(static_cast<const X_String&>(a).Get().CompareNoCase(static_cast<const X_String&>(b).Get()));
    return YOrdnungFromInt(a.ToString().CompareNoCase(b.ToString()));
}

// ---- IStorable

bool IStorable::CheckDataCont(Y_DataContainer* container) const
{
    if (!container) return false;
    const Y_LStringW table = GetTableName();
    // The exact comparison comes first; names that differ only in case still count as the same
    // table.
    return container->GetTableName() == table || container->GetTableName().CompareNoCase(table) == 0;
}

Y_LStringW IStorable::GetTranslatedTableName() const
{
    // Texts come through the resolver the framework installs; without one a key shows itself.
    return Y_Error::EntryText({Y_ErrorEntry::Kind::Key, GetTableName(), {}});
}

Y_LStringW IStorable::GetTranslatedObjectName() const
{
    const Y_LStringW key = GetStringKey();
    // Without a key the table name stands alone, with no trailing space.
    return key.IsEmpty() ? GetTranslatedTableName() : GetTranslatedTableName() + " " + key;
}

// The backup has to be a record of the same table, because FromDataContainer ignores a row of
// another one. The result only tells whether a backup was given.
bool IStorable::SaveData(IStorable* backup)
{
    if (!backup) return false;
    Y_DataContainer row;
    ToDataContainer(&row);
    // The row has just been written; reading has to start again at its first column.
    row.ResetReadPosition();
    // What the row cannot give (an unreadable blob) was reported when it was loaded; the copy is quiet.
    Y_Error toldAlready;
    // Declared after toldAlready, so it is destroyed first and does not outlive the error object
    // it refers to.
    Y_ErrorHandlerCookie quiet(toldAlready);
    backup->FromDataContainer(&row);
    return true;
}

// The mirror of SaveData: the backup writes the row and this record reads it.
bool IStorable::RejectData(IStorable* backup)
{
    if (!backup) return false;
    Y_DataContainer row;
    backup->ToDataContainer(&row);
    row.ResetReadPosition();
    Y_Error toldAlready;
    Y_ErrorHandlerCookie quiet(toldAlready);
    FromDataContainer(&row);
    return true;
}

std::unique_ptr<IStorable> IStorable::CreateObject(IWorkSpace* workSpace, const Y_LStringW&) const { return Clone(workSpace); }

// Clears only the fields kept in this base; the workspace stays, and a derived class has to clear
// its own columns.
void IStorable::SetEmpty()
{
    m_yid.SetNull();
    m_modUser.SetNull();
    m_timestamp.SetNull();
}

std::unique_ptr<IStorableSequenz> IStorable::CloneList(IWorkSpace* workSpace) const
{
    auto list = std::make_unique<IStorableSequenz>(workSpace);
    list->SetPrototype(Clone(workSpace));
    return list;
}

void IStorable::Resolve(Y_DataContainer&) {}

// ---- IStorableSequenz

IStorableSequenz::IStorableSequenz(IWorkSpace* workSpace) : m_workSpace(workSpace) {}

IStorableSequenz::IStorableSequenz(const IStorableSequenz& other) : IObject(other) { CopyFrom(other); }

IStorableSequenz& IStorableSequenz::operator=(const IStorableSequenz& other)
{
    // Without this test, assigning a list to itself would delete its owned elements before they
    // could be copied.
    if (this != &other) {
        RemoveAll();
        CopyFrom(other);
    }
    return *this;
}

IStorableSequenz::~IStorableSequenz() { RemoveAll(); }

// Appends to m_items, so the list must be empty on entry: the constructor starts that way and the
// assignment calls RemoveAll first. The workspace is set before the prototype is cloned onto it.
void IStorableSequenz::CopyFrom(const IStorableSequenz& other)
{
    m_workSpace = other.m_workSpace;
    m_prototype = other.m_prototype ? other.m_prototype->Clone(m_workSpace) : nullptr;
    m_estimated = other.m_estimated;
    m_loadComplete = other.m_loadComplete;
    m_items.reserve(other.m_items.size());
    for (const Item& it : other.m_items) {
        // A record that is not owned is shared: both lists then point to the same object, which
        // must outlive their use of it.
        if (!it.owned) {
            m_items.push_back(it);
            continue;
        }
        // An element of our own is copied through its data, so the copy owns an equal record.
        std::unique_ptr<IStorable> copy = it.p->Clone(it.p->GetWorkSpace());
        // An element whose class returns no clone is left out, so the copy can be shorter than its
        // source.
        if (!copy) continue;
        it.p->SaveData(copy.get());
        // Set after the row was read, so the id equals the source's whatever FromDataContainer did
        // with it.
        copy->SetYid(it.p->GetYid());
        m_items.push_back({copy.release(), true});
    }
}

IStorable* IStorableSequenz::GetElement(int index) const
{
    return (index >= 0 && index < GetAnzahl()) ? m_items[static_cast<std::size_t>(index)].p : nullptr;
}

// Linear search; records with a null id are passed over, and the first match wins.
int IStorableSequenz::Find(const Y_ID& id) const
{
    for (int i = 0; i < GetAnzahl(); ++i) {
        const X_Id& y = m_items[static_cast<std::size_t>(i)].p->GetYid();
        if (!y.IsNull() && y.Get() == id) return i;
    }
    return -1;
}

void IStorableSequenz::AddElement(IStorable* element, bool owned)
{
    if (element) m_items.push_back({element, owned});
}

void IStorableSequenz::AddElement(std::unique_ptr<IStorable> element)
{
    if (element) m_items.push_back({element.release(), true});
}

bool IStorableSequenz::RemoveElementAt(int index)
{
    if (index < 0 || index >= GetAnzahl()) return false;
    // Copied out first, because erase destroys the entry that holds the pointer and the ownership
    // flag.
    Item it = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    if (it.owned) delete it.p;
    // Keeps the announced count in step: with 10 announced and 4 loaded, removing one leaves 9 and
    // 3.
    if (m_estimated > 0) --m_estimated;
    return true;
}

// An unknown id gives -1, which RemoveElementAt refuses.
bool IStorableSequenz::RemoveElement(const Y_ID& id) { return RemoveElementAt(Find(id)); }

void IStorableSequenz::RemoveAll()
{
    for (Item& it : m_items)
        if (it.owned) delete it.p;
    m_items.clear();
    m_estimated = 0;
    m_loadComplete = true;
}

void IStorableSequenz::Sort(Y_StorableCompareFunc compare, bool ascending)
{
    if (!compare) return;
    std::stable_sort(m_items.begin(), m_items.end(), [&](const Item& a, const Item& b) {
        // Descending swaps the arguments instead of reversing the result, so equal elements keep
        // their order: keys 1, 2a, 2b become 2a, 2b, 1.
        AT_Ordnung r = ascending ? compare(a.p, b.p) : compare(b.p, a.p);
        return r == AT_ORDNUNG_KLEINER;
    });
}

void IStorableSequenz::Sort(IExportableComparator* comparator)
{
    if (!comparator) return;
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&](const Item& a, const Item& b) { return comparator->Compare(a.p, b.p) == AT_ORDNUNG_KLEINER; });
}

// Equal size, indices in range and no repeats together prove a permutation. For A, B, C the order
// 2, 0, 1 gives C, A, B, while 0, 0, 1 fails at the second 0.
bool IStorableSequenz::Reorder(const std::vector<int>& order)
{
    if (order.size() != m_items.size()) return false;
    std::vector<Item> items;
    items.reserve(m_items.size());
    std::vector<bool> taken(m_items.size(), false);
    for (int i : order) {
        if (i < 0 || static_cast<std::size_t>(i) >= m_items.size() || taken[static_cast<std::size_t>(i)]) return false;
        taken[static_cast<std::size_t>(i)] = true;
        items.push_back(m_items[static_cast<std::size_t>(i)]);
    }
    // Replaced only after the last index has passed; the ownership flags travel with their
    // elements.
    m_items = std::move(items);
    return true;
}

// ---- IStorableListe

IStorable* IStorableListe::GetAt(int index) const
{
    return (index >= 0 && index < GetCount()) ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

void IStorableListe::AddTail(IStorable* element)
{
    // An owning list must receive a record only once, since RemoveAll deletes per entry.
    if (element) m_items.push_back(element);
}

// Compares addresses, not ids; FindYid searches by id.
int IStorableListe::Find(const IStorable* element) const
{
    auto it = std::find(m_items.begin(), m_items.end(), element);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

int IStorableListe::FindYid(const Y_ID& id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const X_Id& y = m_items[static_cast<std::size_t>(i)]->GetYid();
        if (!y.IsNull() && y.Get() == id) return i;
    }
    return -1;
}

bool IStorableListe::Remove(const IStorable* element)
{
    int i = Find(element);
    if (i < 0) return false;
    // Fetched from the list before erase, which also yields the non-const pointer.
    IStorable* p = m_items[static_cast<std::size_t>(i)];
    m_items.erase(m_items.begin() + i);
    if (m_owning) delete p;
    return true;
}

void IStorableListe::RemoveAll()
{
    if (m_owning)
        for (IStorable* p : m_items) delete p;
    m_items.clear();
}

void IStorableListe::Sort(Y_StorableCompareFunc compare, bool ascending)
{
    if (!compare) return;
    std::stable_sort(m_items.begin(), m_items.end(), [&](IStorable* a, IStorable* b) {
        return (ascending ? compare(a, b) : compare(b, a)) == AT_ORDNUNG_KLEINER;
    });
}
