/*
 * Builds, searches, copies and compares exchange trees, and stores the single typed value of a
 * leaf. Lookups by name go through one path: the name becomes an index, the index a child pointer,
 * and the child a view of the asked kind, so a missing name and a wrong kind both end as null.
 * Parents hold their children through owning pointers, and copies clone the whole subtree. A leaf
 * holds its value either in its own buffer or on the heap, and the setters and Reset must agree on
 * which. Version checks report to the active error handler and also signal the failure in their
 * return value.
 */
#include "yrl/YExchange.h"


#include "yrl/IWorkerThread.h"
#include "yrl/YError.h"

const char* Y_ExchangeItemKindName(Y_ExchangeItemKind kind)
{
    switch (kind) {
    case Y_ExchangeItemKind::Value: return "value";
    case Y_ExchangeItemKind::Class: return "class";
    case Y_ExchangeItemKind::Sequence: return "sequence";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "unknown";
}

// ---- Y_ExchangeItemList ----

Y_ExchangeItemList::Y_ExchangeItemList(const Y_ExchangeItemList& other) : Y_ExchangeItem(other)
{
    // The vector holds owning pointers, so copying means cloning each child; the clones share no
    // nodes with the source.
    m_children.reserve(other.m_children.size());
    for (const auto& c : other.m_children) m_children.push_back(c->Clone());
}

Y_ExchangeItemList& Y_ExchangeItemList::operator=(const Y_ExchangeItemList& other)
{
    if (this != &other) {
        // The clones are gathered in a local vector first, so an exception from Clone leaves this
        // list with its old name and children.
        std::vector<std::unique_ptr<Y_ExchangeItem>> children;
        children.reserve(other.m_children.size());
        for (const auto& c : other.m_children) children.push_back(c->Clone());
        Y_ExchangeItem::operator=(other);
        m_children = std::move(children);
    }
    return *this;
}

// Refusing null keeps every stored pointer usable: IndexOfName and ChildrenEqual dereference
// children without a test. AddItem turns a false result into a null return.
bool Y_ExchangeItemList::AppendChild(std::unique_ptr<Y_ExchangeItem> item)
{
    // A tree must stay a tree: a node can never become its own child.
    if (!item || item.get() == this) return false;
    m_children.push_back(std::move(item));
    return true;
}

// The range check also serves the name lookups: IndexOfName gives -1 for an absent name, which
// becomes null here. A returned pointer stays valid while siblings are appended, because the
// vector moves the pointers and not the nodes.
Y_ExchangeItem* Y_ExchangeItemList::GetItemByIdx(int index)
{
    return (index >= 0 && index < GetCount()) ? m_children[static_cast<std::size_t>(index)].get() : nullptr;
}

const Y_ExchangeItem* Y_ExchangeItemList::GetItemByIdx(int index) const
{
    // The cast lets both forms share one body; the non-const form only reads the list.
    return const_cast<Y_ExchangeItemList*>(this)->GetItemByIdx(index);
}

Y_ExchangeValue* Y_ExchangeItemList::GetItemValueByIdx(int index)
{
    Y_ExchangeItem* p = GetItemByIdx(index);
    return p ? p->GetExchangeValue() : nullptr;
}

const Y_ExchangeValue* Y_ExchangeItemList::GetItemValueByIdx(int index) const
{
    return const_cast<Y_ExchangeItemList*>(this)->GetItemValueByIdx(index);
}

Y_ExchangeItemClass* Y_ExchangeItemList::GetItemClassByIdx(int index)
{
    Y_ExchangeItem* p = GetItemByIdx(index);
    return p ? p->GetExchangeItemClass() : nullptr;
}

const Y_ExchangeItemClass* Y_ExchangeItemList::GetItemClassByIdx(int index) const
{
    return const_cast<Y_ExchangeItemList*>(this)->GetItemClassByIdx(index);
}

Y_ExchangeItemSequence* Y_ExchangeItemList::GetItemSequenceByIdx(int index)
{
    Y_ExchangeItem* p = GetItemByIdx(index);
    return p ? p->GetExchangeItemSequence() : nullptr;
}

const Y_ExchangeItemSequence* Y_ExchangeItemList::GetItemSequenceByIdx(int index) const
{
    return const_cast<Y_ExchangeItemList*>(this)->GetItemSequenceByIdx(index);
}

// The detached child is a temporary, so it is destroyed with its subtree at the end of the
// statement. Pointers to it or to nodes below it are dead afterwards.
bool Y_ExchangeItemList::RemoveItemByIdx(int index)
{
    return DetachItemByIdx(index) != nullptr;
}

void Y_ExchangeItemList::AdoptChildsFrom(Y_ExchangeItemList& other)
{
    if (&other == this) return;
    // A list adopting from its own parent leaves itself where it is: it cannot become its own child.
    std::vector<std::unique_ptr<Y_ExchangeItem>> kept;
    for (auto& child : other.m_children) {
        if (child.get() == this)
            kept.push_back(std::move(child));
        else
            m_children.push_back(std::move(child));
    }
    // The moved-out slots of the other list now hold null pointers. Replacing the vector drops
    // them and leaves either nothing or just this list itself.
    other.m_children = std::move(kept);
}

std::unique_ptr<Y_ExchangeItem> Y_ExchangeItemList::DetachItemByIdx(int index)
{
    if (index < 0 || index >= GetCount()) return nullptr;
    auto it = m_children.begin() + index;
    // The pointer must leave its slot before erase destroys that slot. Later children move down by
    // one: detaching index 1 of four makes the old index 2 the new 1, so a loop that removes
    // several should run from the back.
    std::unique_ptr<Y_ExchangeItem> p = std::move(*it);
    m_children.erase(it);
    return p;
}

bool Y_ExchangeItemList::ChildrenEqual(const Y_ExchangeItemList& other) const
{
    // Names are compared exactly here, while lookups ignore case: two trees can answer the same
    // lookups and still be unequal. Equal sizes are needed before the loop may index both vectors.
    if (GetName() != other.GetName() || m_children.size() != other.m_children.size()) return false;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->Equals(*other.m_children[i])) return false;
    return true;
}

// A linear scan, so a lookup costs time in proportion to the number of children. With children
// "A", "b", "a", asking for "a" gives 0; the last one is reachable by name only after the first is
// removed.
int Y_ExchangeItemList::IndexOfName(const Y_LStringW& name) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->HasName(name)) return static_cast<int>(i);
    return -1;
}

// ---- Y_ExchangeItemClass ----

bool Y_ExchangeItemClass::Equals(const Y_ExchangeItem& other) const
{
    const Y_ExchangeItemClass* o = other.GetExchangeItemClass();
    // The version entries are compared as a vector, so the same entries recorded in another order
    // make the items unequal.
    return o && m_versions == o->m_versions && ChildrenEqual(*o);
}

Y_ExchangeItem* Y_ExchangeItemClass::GetItem(const Y_LStringW& name)
{
    return GetItemByIdx(IndexOfName(name));
}

const Y_ExchangeItem* Y_ExchangeItemClass::GetItem(const Y_LStringW& name) const
{
    return GetItemByIdx(IndexOfName(name));
}

// The kind is tested on the first child of that name only. If a sequence "x" stands before a value
// "x", this returns null and does not go on to the second.
Y_ExchangeValue* Y_ExchangeItemClass::GetItemValue(const Y_LStringW& name)
{
    return GetItemValueByIdx(IndexOfName(name));
}

const Y_ExchangeValue* Y_ExchangeItemClass::GetItemValue(const Y_LStringW& name) const
{
    return GetItemValueByIdx(IndexOfName(name));
}

// Absent, of another kind, and present but null all give the same null result; use GetItem to tell
// them apart.
const Y_ExchangeValue* Y_ExchangeItemClass::GetItemValueNotNull(const Y_LStringW& name) const
{
    const Y_ExchangeValue* v = GetItemValue(name);
    return (v && !v->IsNull()) ? v : nullptr;
}

Y_ExchangeItemClass* Y_ExchangeItemClass::GetItemClass(const Y_LStringW& name)
{
    return GetItemClassByIdx(IndexOfName(name));
}

const Y_ExchangeItemClass* Y_ExchangeItemClass::GetItemClass(const Y_LStringW& name) const
{
    return GetItemClassByIdx(IndexOfName(name));
}

Y_ExchangeItemSequence* Y_ExchangeItemClass::GetItemSequence(const Y_LStringW& name)
{
    return GetItemSequenceByIdx(IndexOfName(name));
}

const Y_ExchangeItemSequence* Y_ExchangeItemClass::GetItemSequence(const Y_LStringW& name) const
{
    return GetItemSequenceByIdx(IndexOfName(name));
}

bool Y_ExchangeItemClass::RemoveItem(const Y_LStringW& name)
{
    return RemoveItemByIdx(IndexOfName(name));
}

// Appends without looking for an existing child of that name, so a duplicate stays hidden behind
// the earlier one in lookups; AddItemIfNew does check. The value is copied into the leaf, which is
// why the typed adders below can pass temporaries.
Y_ExchangeValue* Y_ExchangeItemClass::AddValue(Y_LStringW name, const X_DataType& value)
{
    return AddItem(std::make_unique<Y_ExchangeValue>(std::move(name), value));
}

Y_ExchangeValue* Y_ExchangeItemClass::AddStringValue(Y_LStringW name, const Y_LStringW& value)
{
    return AddItem(std::make_unique<Y_ExchangeValue>(std::move(name), value));
}

Y_ExchangeValue* Y_ExchangeItemClass::AddInt32Value(const Y_LStringW& name, std::int32_t value)
{
    return AddValue(name, X_Int32(value));
}

Y_ExchangeValue* Y_ExchangeItemClass::AddInt64Value(const Y_LStringW& name, std::int64_t value)
{
    return AddValue(name, X_Int64(value));
}

Y_ExchangeValue* Y_ExchangeItemClass::AddDoubleValue(const Y_LStringW& name, double value)
{
    return AddValue(name, X_Double(value));
}

Y_ExchangeValue* Y_ExchangeItemClass::AddYidValue(const Y_LStringW& name, Y_ID value)
{
    return AddValue(name, X_Id(value));
}

Y_ExchangeValue* Y_ExchangeItemClass::AddDateValue(const Y_LStringW& name, const Y_Date& value)
{
    return AddValue(name, X_Date(value));
}

Y_ExchangeValue* Y_ExchangeItemClass::AddDateTimeValue(const Y_LStringW& name, const Y_DateTime& value)
{
    return AddValue(name, X_DateTime(value));
}

Y_ExchangeValue* Y_ExchangeItemClass::AddBoolValue(const Y_LStringW& name, bool value)
{
    return AddValue(name, X_Bool(value));
}

Y_ExchangeItemClass* Y_ExchangeItemClass::AddClass(const Y_LStringW& name)
{
    return AddItem(std::make_unique<Y_ExchangeItemClass>(name));
}

Y_ExchangeItemSequence* Y_ExchangeItemClass::AddSequence(const Y_LStringW& name)
{
    return AddItem(std::make_unique<Y_ExchangeItemSequence>(name));
}

void Y_ExchangeItemClass::AddVersionEntry(int version, const Y_LStringW& className)
{
    // Replacing in place keeps the entry's position, which matters because GetVersion may fall
    // back to the first entry. With ("A", 3), ("B", 5), adding 4 for "a" gives ("A", 4), ("B", 5).
    for (auto& e : m_versions)
        if (e.className.EqualsNoCase(className)) { e.version = version; return; }
    m_versions.push_back({className, version});
}

// With entries ("A", 3) and ("", 7), asking for "a" gives 3 and asking for "Z" gives 7. If the
// second entry were ("B", 7), "Z" would give 3, the version of the first entry.
int Y_ExchangeItemClass::GetVersion(const Y_LStringW& className) const
{
    const Y_ExchangeVersionEntry* own = nullptr;
    for (const auto& e : m_versions) {
        if (e.className.EqualsNoCase(className)) return e.version;
        if (e.className.IsEmpty() && !own) own = &e;
    }
    if (own) return own->version;
    return m_versions.empty() ? 0 : m_versions.front().version;
}

int Y_ExchangeItemClass::CheckVersionRange(int lowest, int highest, const Y_LStringW& sourceFile, int line) const
{
    return CheckVersionRange(lowest, highest, Y_LStringW(), sourceFile, line);
}

int Y_ExchangeItemClass::CheckVersionRange(int lowest, int highest, const Y_LStringW& className,
                                           const Y_LStringW& sourceFile, int line) const
{
    const int version = GetVersion(className);
    // Both ends belong to the range. An item without entries passes a range from 0 to 2 and
    // returns 0, so callers must test for a negative result, not for zero; against 1 to 3 it is
    // reported and gives -1.
    if (version >= lowest && version <= highest) return version;
    Y_Error err;
    // The order of these parameters is fixed by the numbered places in the message text. Without a
    // class name, the item's own name stands in the first place.
    err.AddTailErrKey("YRL_ERR_EXCHANGE_VERSION",
                      {className.IsEmpty() ? GetName() : className, sourceFile, Y_LStringW::FromInt(line),
                       Y_LStringW::FromInt(version), Y_LStringW::FromInt(lowest), Y_LStringW::FromInt(highest)});
    YGetActiveErrorHandler()->ReportError(err);
    return -1;
}

// ---- Y_ExchangeItemSequence ----

bool Y_ExchangeItemSequence::Equals(const Y_ExchangeItem& other) const
{
    // A class item gives null here, so it differs from a sequence even when name and children
    // match.
    const Y_ExchangeItemSequence* o = other.GetExchangeItemSequence();
    return o && ChildrenEqual(*o);
}

// ---- Y_ExchangeValue ----

Y_ExchangeValue::Y_ExchangeValue(Y_LStringW name, const X_DataType& value) : Y_ExchangeItem(std::move(name)) { SetValue(value); }
// Takes over the caller's object where it lies on the heap; the other constructors build the value
// inside the leaf, apart from a kind that SetValue has to clone.
Y_ExchangeValue::Y_ExchangeValue(Y_LStringW name, std::unique_ptr<X_DataType> value) : Y_ExchangeItem(std::move(name)) { SetValue(std::move(value)); }
Y_ExchangeValue::Y_ExchangeValue(Y_LStringW name, const Y_LStringW& value) : Y_ExchangeItem(std::move(name)) { SetStringValue(value); }
// Without this overload a string literal would choose the bool constructor, since the built-in
// pointer-to-bool conversion ranks ahead of a conversion through a class.
Y_ExchangeValue::Y_ExchangeValue(Y_LStringW name, const char* value) : Y_ExchangeItem(std::move(name)) { SetStringValue(Y_LStringW(value)); }
Y_ExchangeValue::Y_ExchangeValue(Y_LStringW name, std::int32_t value) : Y_ExchangeItem(std::move(name)) { SetInt32Value(value); }
Y_ExchangeValue::Y_ExchangeValue(Y_LStringW name, Y_ID value) : Y_ExchangeItem(std::move(name)) { SetYidValue(value); }
Y_ExchangeValue::Y_ExchangeValue(Y_LStringW name, const Y_Date& value) : Y_ExchangeItem(std::move(name)) { SetDateValue(value); }
Y_ExchangeValue::Y_ExchangeValue(Y_LStringW name, bool value) : Y_ExchangeItem(std::move(name)) { SetBoolValue(value); }

Y_ExchangeValue::Y_ExchangeValue(const Y_ExchangeValue& other) : Y_ExchangeItem(other)
{
    // The value is copied, never the pointer, which may point into the other leaf's own buffer.
    // When the source has no value, this leaf keeps none either.
    if (other.m_value) SetValue(*other.m_value);
}

Y_ExchangeValue& Y_ExchangeValue::operator=(const Y_ExchangeValue& other)
{
    if (this != &other) {
        Y_ExchangeItem::operator=(other);
        if (other.m_value) SetValue(*other.m_value);
        else Reset();
    }
    return *this;
}

void Y_ExchangeValue::Reset()
{
    if (!m_value) return;
    // A value in the inline buffer was made by placement new, so its destructor is called directly
    // and no memory is freed.
    if (m_onHeap) delete m_value;
    else m_value->~X_DataType();
    m_value = nullptr;
    // Emplace does not touch this flag and relies on it being false. A stale true would make the
    // next Reset delete an address inside the leaf.
    m_onHeap = false;
}

void Y_ExchangeValue::SetValue(const X_DataType& value)
{
    if (&value == m_value) return;
    // The kind selects an unchecked cast, so each X_ class must report the kind that belongs to
    // its real type.
    switch (value.GetKind()) {
    case X_TypeKind::String: Emplace<X_String>(static_cast<const X_String&>(value)); return;
    case X_TypeKind::Int32: Emplace<X_Int32>(static_cast<const X_Int32&>(value)); return;
    case X_TypeKind::Int64: Emplace<X_Int64>(static_cast<const X_Int64&>(value)); return;
    case X_TypeKind::Id: Emplace<X_Id>(static_cast<const X_Id&>(value)); return;
    case X_TypeKind::Date: Emplace<X_Date>(static_cast<const X_Date&>(value)); return;
    case X_TypeKind::DateTime: Emplace<X_DateTime>(static_cast<const X_DateTime&>(value)); return;
    case X_TypeKind::Bool: Emplace<X_Bool>(static_cast<const X_Bool&>(value)); return;
    case X_TypeKind::Blob: Emplace<X_Blob>(static_cast<const X_Blob&>(value)); return;
    case X_TypeKind::Double: Emplace<X_Double>(static_cast<const X_Double&>(value)); return;
    }
    // Kinds not listed above are cloned to the heap, because the inline buffer is sized for the
    // listed types only.
    SetValue(value.Clone());
}

void Y_ExchangeValue::SetValue(std::unique_ptr<X_DataType> value)
{
    Reset();
    m_value = value.release();
    // A null pointer leaves the leaf without a value, and then it has no kind either.
    m_onHeap = m_value != nullptr;
}

bool Y_ExchangeValue::Equals(const Y_ExchangeItem& other) const
{
    const Y_ExchangeValue* o = other.GetExchangeValue();
    if (!o || GetName() != o->GetName()) return false;
    // With a value missing on at least one side, the pointers are equal only when both are null. A
    // leaf with no value therefore differs from one holding a null Int32, although IsNull is true
    // for both.
    if (!m_value || !o->m_value) return m_value == o->m_value;
    return m_value->Equals(*o->m_value);
}

void Y_ExchangeValue::SetStringValue(const Y_LStringW& v) { Emplace<X_String>(v); }
void Y_ExchangeValue::SetInt32Value(std::int32_t v) { Emplace<X_Int32>(v); }
void Y_ExchangeValue::SetInt64Value(std::int64_t v) { Emplace<X_Int64>(v); }
void Y_ExchangeValue::SetDoubleValue(double v) { Emplace<X_Double>(v); }
void Y_ExchangeValue::SetYidValue(Y_ID v) { Emplace<X_Id>(v); }
void Y_ExchangeValue::SetDateValue(const Y_Date& v) { Emplace<X_Date>(v); }
void Y_ExchangeValue::SetDateTimeValue(const Y_DateTime& v) { Emplace<X_DateTime>(v); }
void Y_ExchangeValue::SetBoolValue(bool v) { Emplace<X_Bool>(v); }
void Y_ExchangeValue::SetBlobValue(std::vector<std::uint8_t> bytes) { Emplace<X_Blob>(std::move(bytes)); }

bool Y_ExchangeValue::GetInt64Value(X_Int64& out) const
{
    // An Int32 holding 42 is read as 42, and a null one makes the target null and still returns
    // true. The reverse is not offered: the 32-bit reader returns false for an Int64.
    if (HasKind(X_TypeKind::Int32)) {
        const auto& v = static_cast<const X_Int32&>(*m_value);
        if (v.IsNull()) out.SetNull(); else out.Set(v.Get());
        return true;
    }
    return Read(out);
}

namespace {
template <class X>
typename X::value_type PlainValue(const Y_ExchangeValue& v)
{
    X x;
    // A missing value or another kind gives what a default-built X holds; nothing is converted, so
    // reading an Int32 as a double does not yield its number.
    return v.GetValue() && v.GetValue()->GetKind() == X::Kind ? static_cast<const X&>(*v.GetValue()).Get() : x.Get();
}
}   // namespace

Y_LStringW Y_ExchangeValue::GetStringValue() const { return PlainValue<X_String>(*this); }
std::int32_t Y_ExchangeValue::GetInt32Value() const { return PlainValue<X_Int32>(*this); }
double Y_ExchangeValue::GetDoubleValue() const { return PlainValue<X_Double>(*this); }
Y_ID Y_ExchangeValue::GetYidValue() const { return PlainValue<X_Id>(*this); }
Y_Date Y_ExchangeValue::GetDateValue() const { return PlainValue<X_Date>(*this); }
Y_DateTime Y_ExchangeValue::GetDateTimeValue() const { return PlainValue<X_DateTime>(*this); }
bool Y_ExchangeValue::GetBoolValue() const { return PlainValue<X_Bool>(*this); }

std::int64_t Y_ExchangeValue::GetInt64Value() const
{
    X_Int64 v;
    // Goes through the typed reader and not PlainValue, so that a leaf holding Int32 7 also gives
    // 7.
    return GetInt64Value(v) ? v.Get() : 0;
}

Y_RefBasis_SC<Y_Archive> Y_ExchangeValue::GetBlobValue() const
{
    // The kind must be checked before the cast below, which is itself unchecked.
    if (!HasKind(X_TypeKind::Blob)) return nullptr;
    return static_cast<const X_Blob&>(*m_value).GetArchive();
}

// ---- Y_ExchangeContainerInfo ----

bool Y_ExchangeContainerInfo::IsCancelled() const
{
    // Asks the thread anew on each call, so a long writer has to call this repeatedly to notice a
    // cancellation. Without a thread the answer is false.
    return m_thread && m_thread->IsCancelled();
}
