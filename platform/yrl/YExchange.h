#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "yrl/XValues.h"
#include "yrl/YExchangeFwd.h"
#include "yrl/YLStringW.h"
#include "yrl/YMemory.h"

// Exchange trees: the data that travels between modules (service requests and replies), into XML
// files and into the data log. A tree is made of named items of three kinds: values (one nullable
// X_ value), class items (named children, looked up by name) and sequences (ordered children).
// Names compare without regard to case. A parent owns its children; items handed out by a call
// that creates them belong to the caller (std::unique_ptr).

enum class Y_ExchangeItemKind { Value, Class, Sequence };

const char* Y_ExchangeItemKindName(Y_ExchangeItemKind kind);

class Y_ExchangeItem : public Y_MemBase {
public:
    explicit Y_ExchangeItem(Y_LStringW name = {}) : m_name(std::move(name)) {}
    virtual ~Y_ExchangeItem() = default;
    Y_ExchangeItem(const Y_ExchangeItem&) = default;
    Y_ExchangeItem& operator=(const Y_ExchangeItem&) = default;

    const Y_LStringW& GetName() const { return m_name; }
    void SetName(const Y_LStringW& name) { m_name = name; }
    bool HasName(const Y_LStringW& name) const { return m_name.EqualsNoCase(name); }

    virtual Y_ExchangeItemKind GetKind() const = 0;

    // Views of the item as one of its kinds; null when it is of another kind.
    virtual Y_ExchangeItemClass* GetExchangeItemClass() { return nullptr; }
    virtual const Y_ExchangeItemClass* GetExchangeItemClass() const { return nullptr; }
    virtual Y_ExchangeItemSequence* GetExchangeItemSequence() { return nullptr; }
    virtual const Y_ExchangeItemSequence* GetExchangeItemSequence() const { return nullptr; }
    virtual Y_ExchangeValue* GetExchangeValue() { return nullptr; }
    virtual const Y_ExchangeValue* GetExchangeValue() const { return nullptr; }

    // Deep copy of the item and everything below it.
    virtual std::unique_ptr<Y_ExchangeItem> Clone() const = 0;
    // Deep comparison: same kind, same name (exactly), same version entries, same children in the
    // same order, same values (null equals null only).
    virtual bool Equals(const Y_ExchangeItem& other) const = 0;

private:
    Y_LStringW m_name;
};

// Ordered, owned children; shared by class items and sequences.
class Y_ExchangeItemList : public Y_ExchangeItem {
public:
    using Y_ExchangeItem::Y_ExchangeItem;
    Y_ExchangeItemList(const Y_ExchangeItemList& other);
    Y_ExchangeItemList& operator=(const Y_ExchangeItemList& other);
    Y_ExchangeItemList(Y_ExchangeItemList&&) noexcept = default;
    Y_ExchangeItemList& operator=(Y_ExchangeItemList&&) noexcept = default;

    // Appends the child and takes it over. Returns the child (null when none was given).
    template <class T>
    T* AddItem(std::unique_ptr<T> item)
    {
        T* p = item.get();
        return AppendChild(std::unique_ptr<Y_ExchangeItem>(std::move(item))) ? p : nullptr;
    }

    int GetCount() const { return static_cast<int>(m_children.size()); }
    bool IsEmpty() const { return m_children.empty(); }
    // Makes room for that many children, for a writer that knows how many it adds.
    void Reserve(int count) { if (count > 0) m_children.reserve(static_cast<std::size_t>(count)); }

    // Children by position; null when the index is out of range or the child is of another kind.
    Y_ExchangeItem* GetItemByIdx(int index);
    const Y_ExchangeItem* GetItemByIdx(int index) const;
    Y_ExchangeValue* GetItemValueByIdx(int index);
    const Y_ExchangeValue* GetItemValueByIdx(int index) const;
    Y_ExchangeItemClass* GetItemClassByIdx(int index);
    const Y_ExchangeItemClass* GetItemClassByIdx(int index) const;
    Y_ExchangeItemSequence* GetItemSequenceByIdx(int index);
    const Y_ExchangeItemSequence* GetItemSequenceByIdx(int index) const;

    // Removes and deletes the child; false for an index out of range.
    bool RemoveItemByIdx(int index);
    // Removes the child and hands it to the caller.
    std::unique_ptr<Y_ExchangeItem> DetachItemByIdx(int index);
    void RemoveAll() { m_children.clear(); }
    // Moves every child of the other list, in its order, behind the children of this one; the other
    // list is empty afterwards. Adopting from itself changes nothing.
    void AdoptChildsFrom(Y_ExchangeItemList& other);

protected:
    bool AppendChild(std::unique_ptr<Y_ExchangeItem> item);
    bool ChildrenEqual(const Y_ExchangeItemList& other) const;
    // Index of the first child of that name (case-insensitive), -1 when absent.
    int IndexOfName(const Y_LStringW& name) const;

private:
    std::vector<std::unique_ptr<Y_ExchangeItem>> m_children;
};

// A version entry: the writer's format version, optionally under a class name, so that several
// writers can leave their version in one class item.
struct Y_ExchangeVersionEntry {
    Y_LStringW className;   // empty: the item's own version
    int version = 0;
    friend bool operator==(const Y_ExchangeVersionEntry&, const Y_ExchangeVersionEntry&) = default;
};

// A named node whose children are found by name.
class Y_ExchangeItemClass : public Y_ExchangeItemList {
public:
    using Y_ExchangeItemList::Y_ExchangeItemList;

    Y_ExchangeItemKind GetKind() const override { return Y_ExchangeItemKind::Class; }
    Y_ExchangeItemClass* GetExchangeItemClass() override { return this; }
    const Y_ExchangeItemClass* GetExchangeItemClass() const override { return this; }
    std::unique_ptr<Y_ExchangeItem> Clone() const override { return std::make_unique<Y_ExchangeItemClass>(*this); }
    bool Equals(const Y_ExchangeItem& other) const override;

    // The first child of that name (case-insensitive), or null.
    Y_ExchangeItem* GetItem(const Y_LStringW& name);
    const Y_ExchangeItem* GetItem(const Y_LStringW& name) const;
    bool HasItem(const Y_LStringW& name) const { return GetItem(name) != nullptr; }
    // The child of that name when it is of the asked kind, else null.
    Y_ExchangeValue* GetItemValue(const Y_LStringW& name);
    const Y_ExchangeValue* GetItemValue(const Y_LStringW& name) const;
    // The value of that name only when it holds a value (not null).
    const Y_ExchangeValue* GetItemValueNotNull(const Y_LStringW& name) const;
    Y_ExchangeItemClass* GetItemClass(const Y_LStringW& name);
    const Y_ExchangeItemClass* GetItemClass(const Y_LStringW& name) const;
    Y_ExchangeItemSequence* GetItemSequence(const Y_LStringW& name);
    const Y_ExchangeItemSequence* GetItemSequence(const Y_LStringW& name) const;
    // Removes and deletes the first child of that name; false when there is none.
    bool RemoveItem(const Y_LStringW& name);

    // Appends the child unless a child of its name is already there (then the new one is dropped and
    // null returned): a value the item already carries wins.
    template <class T>
    T* AddItemIfNew(std::unique_ptr<T> item)
    {
        if (!item || HasItem(item->GetName())) return nullptr;
        return AddItem(std::move(item));
    }

    // Adds a value child in one call and returns it. A null X_ value gives a null child.
    Y_ExchangeValue* AddValue(Y_LStringW name, const X_DataType& value);
    Y_ExchangeValue* AddStringValue(Y_LStringW name, const Y_LStringW& value);
    Y_ExchangeValue* AddInt32Value(const Y_LStringW& name, std::int32_t value);
    Y_ExchangeValue* AddInt64Value(const Y_LStringW& name, std::int64_t value);
    Y_ExchangeValue* AddDoubleValue(const Y_LStringW& name, double value);
    Y_ExchangeValue* AddYidValue(const Y_LStringW& name, Y_ID value);
    Y_ExchangeValue* AddDateValue(const Y_LStringW& name, const Y_Date& value);
    Y_ExchangeValue* AddDateTimeValue(const Y_LStringW& name, const Y_DateTime& value);
    Y_ExchangeValue* AddBoolValue(const Y_LStringW& name, bool value);
    // Adds an empty child class item or sequence and returns it, for filling in place.
    Y_ExchangeItemClass* AddClass(const Y_LStringW& name);
    Y_ExchangeItemSequence* AddSequence(const Y_LStringW& name);

    // Records the writer's format version; a second entry under the same class name replaces the first.
    void AddVersionEntry(int version, const Y_LStringW& className = {});
    const std::vector<Y_ExchangeVersionEntry>& GetVersionEntries() const { return m_versions; }
    // The recorded version (the entry of that class name, else the item's own, else the first);
    // 0 when the item carries no version entry.
    int GetVersion(const Y_LStringW& className = {}) const;

    // Checks the recorded version against the accepted range. Returns the version when it lies in
    // the range; otherwise reports "YRL_ERR_EXCHANGE_VERSION" (item, source, line, version, lowest,
    // highest) through the active error handler and returns -1. An item without a version entry
    // counts as version 0.
    int CheckVersionRange(int lowest, int highest, const Y_LStringW& sourceFile, int line) const;
    int CheckVersionRange(int lowest, int highest, const Y_LStringW& className, const Y_LStringW& sourceFile,
                          int line) const;

private:
    std::vector<Y_ExchangeVersionEntry> m_versions;
};

// An ordered list of items; element names need not be unique (often they repeat).
class Y_ExchangeItemSequence : public Y_ExchangeItemList {
public:
    using Y_ExchangeItemList::Y_ExchangeItemList;

    Y_ExchangeItemKind GetKind() const override { return Y_ExchangeItemKind::Sequence; }
    Y_ExchangeItemSequence* GetExchangeItemSequence() override { return this; }
    const Y_ExchangeItemSequence* GetExchangeItemSequence() const override { return this; }
    std::unique_ptr<Y_ExchangeItem> Clone() const override { return std::make_unique<Y_ExchangeItemSequence>(*this); }
    bool Equals(const Y_ExchangeItem& other) const override;
};

// A leaf: a name and one owned X_ value. A value built with its name only holds nothing and
// counts as null until a setter gives it a value.
class Y_ExchangeValue : public Y_ExchangeItem {
public:
    explicit Y_ExchangeValue(Y_LStringW name = {}) : Y_ExchangeItem(std::move(name)) {}
    Y_ExchangeValue(Y_LStringW name, const X_DataType& value);
    Y_ExchangeValue(Y_LStringW name, std::unique_ptr<X_DataType> value);
    Y_ExchangeValue(Y_LStringW name, const Y_LStringW& value);
    Y_ExchangeValue(Y_LStringW name, const char* value);
    Y_ExchangeValue(Y_LStringW name, std::int32_t value);
    Y_ExchangeValue(Y_LStringW name, Y_ID value);
    Y_ExchangeValue(Y_LStringW name, const Y_Date& value);
    Y_ExchangeValue(Y_LStringW name, bool value);
    Y_ExchangeValue(const Y_ExchangeValue& other);
    Y_ExchangeValue& operator=(const Y_ExchangeValue& other);
    ~Y_ExchangeValue() override { Reset(); }

    Y_ExchangeItemKind GetKind() const override { return Y_ExchangeItemKind::Value; }
    Y_ExchangeValue* GetExchangeValue() override { return this; }
    const Y_ExchangeValue* GetExchangeValue() const override { return this; }
    std::unique_ptr<Y_ExchangeItem> Clone() const override { return std::make_unique<Y_ExchangeValue>(*this); }
    bool Equals(const Y_ExchangeItem& other) const override;

    // True when no value was set or the value is null.
    bool IsNull() const { return !m_value || m_value->IsNull(); }
    // The held value (null when none was set) and its kind.
    const X_DataType* GetValue() const { return m_value; }
    bool HasKind(X_TypeKind kind) const { return m_value && m_value->GetKind() == kind; }

    // Setters replace the held value (and its kind). The X_ forms copy the null state.
    void SetValue(const X_DataType& value);
    void SetValue(std::unique_ptr<X_DataType> value);
    void SetStringValue(const Y_LStringW& v);
    void SetStringValue(const X_String& v) { SetValue(v); }
    void SetStringValue(const char* v) { SetStringValue(Y_LStringW(v)); }
    void SetInt32Value(std::int32_t v);
    void SetInt32Value(const X_Int32& v) { SetValue(v); }
    void SetInt64Value(std::int64_t v);
    void SetInt64Value(const X_Int64& v) { SetValue(v); }
    void SetDoubleValue(double v);
    void SetDoubleValue(const X_Double& v) { SetValue(v); }
    void SetYidValue(Y_ID v);
    void SetYidValue(const X_Id& v) { SetValue(v); }
    void SetDateValue(const Y_Date& v);
    void SetDateValue(const X_Date& v) { SetValue(v); }
    void SetDateTimeValue(const Y_DateTime& v);
    void SetDateTimeValue(const X_DateTime& v) { SetValue(v); }
    void SetBoolValue(bool v);
    void SetBoolValue(const X_Bool& v) { SetValue(v); }
    void SetBlobValue(const X_Blob& v) { SetValue(v); }
    void SetBlobValue(std::vector<std::uint8_t> bytes);
    // Makes the held value null, keeping its kind.
    void SetNull() { if (m_value) m_value->SetNull(); }

    // Typed readers into an X_ value: false when the value is of another kind or none was set;
    // otherwise the target takes the value, null included.
    bool GetStringValue(X_String& out) const { return Read(out); }
    bool GetInt32Value(X_Int32& out) const { return Read(out); }
    bool GetInt64Value(X_Int64& out) const;   // also reads a 32-bit value
    bool GetDoubleValue(X_Double& out) const { return Read(out); }
    bool GetYidValue(X_Id& out) const { return Read(out); }
    bool GetDateValue(X_Date& out) const { return Read(out); }
    bool GetDateTimeValue(X_DateTime& out) const { return Read(out); }
    bool GetBoolValue(X_Bool& out) const { return Read(out); }
    bool GetBlobValue(X_Blob& out) const { return Read(out); }

    // Plain readers: the value, or the type's empty value when it is null or of another kind.
    Y_LStringW GetStringValue() const;
    std::int32_t GetInt32Value() const;
    std::int64_t GetInt64Value() const;
    double GetDoubleValue() const;
    Y_ID GetYidValue() const;
    Y_Date GetDateValue() const;
    Y_DateTime GetDateTimeValue() const;
    bool GetBoolValue() const;
    // The blob's archive, shared with this value; null when the value is null or no blob.
    Y_RefBasis_SC<Y_Archive> GetBlobValue() const;

private:
    template <class X>
    bool Read(X& out) const
    {
        if (!HasKind(out.GetKind())) return false;
        out = static_cast<const X&>(*m_value);
        return true;
    }

    // Destroys the held value; none is held afterwards.
    void Reset();
    template <class X, class... Args>
    void Emplace(Args&&... args)
    {
        if (m_value) {
            // The arguments may be parts of the held value: the new one is made before that goes.
            const X made(std::forward<Args>(args)...);
            Reset();
            m_value = ::new (static_cast<void*>(m_inline)) X(made);
            return;
        }
        m_value = ::new (static_cast<void*>(m_inline)) X(std::forward<Args>(args)...);
    }

    // The value is kept in the item itself: a leaf costs one allocation, not two. Only a value
    // handed over as an owned pointer stays where it was made (then m_onHeap).
    static constexpr std::size_t InlineSize =
        std::max({sizeof(X_String), sizeof(X_Int32), sizeof(X_Int64), sizeof(X_Double), sizeof(X_Bool), sizeof(X_Id),
                  sizeof(X_Date), sizeof(X_DateTime), sizeof(X_Blob)});
    X_DataType* m_value = nullptr;
    bool m_onHeap = false;
    alignas(std::max_align_t) unsigned char m_inline[InlineSize];
};

// What travels with a tree between writer and reader: a flag the caller sets, and the worker
// thread of the caller (may be null), so that long writers can see a cancellation.
class Y_ExchangeContainerInfo : public Y_MemBase {
public:
    explicit Y_ExchangeContainerInfo(bool flag = false, IWorkerThread* thread = nullptr) : m_flag(flag), m_thread(thread) {}

    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }
    IWorkerThread* GetThread() const { return m_thread; }
    void SetThread(IWorkerThread* thread) { m_thread = thread; }
    // True when a worker thread is carried and cancellation was requested on it.
    bool IsCancelled() const;
    // The module key of the module that sent the call ("ypm", "veltonupa", ...); the service layer
    // sets it for every call it delivers, and a handler answers only the modules it serves.
    const Y_LStringW& GetCallerModule() const { return m_caller; }
    void SetCallerModule(const Y_LStringW& moduleKey) { m_caller = moduleKey; }
    bool IsCalledBy(const Y_LStringW& moduleKey) const { return !m_caller.IsEmpty() && m_caller.EqualsNoCase(moduleKey); }

private:
    bool m_flag = false;
    IWorkerThread* m_thread = nullptr;   // not owned
    Y_LStringW m_caller;
};
