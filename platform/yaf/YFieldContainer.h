#pragma once
#include <memory>
#include <vector>

#include "YRL32U.h"
#include "yaf/YEnum.h"

// Print fields without a window. A print form or a list export asks an object for its values by
// key: the object declares its fields once in a tree of definitions (Y_FieldContainerDef, whose
// nested containers group fields) and answers one key path at a time into a Y_FieldContainerItem.
// A key path names the containers from the top down, joined by '/': "FAB_NP_FBELEG/FAB_GPORT".
// Keys compare without regard to letter case.

// Offers the texts a field may take (a combo box in a form designer).
class IObjectChooser {
public:
    virtual ~IObjectChooser() = default;
    virtual bool GetChoices(Y_String_Array& texts) const = 0;
};

// A chooser shared by the fields that hold it. With allowsEmpty the form may also leave the field empty.
class IObjectChooser_SC {
public:
    IObjectChooser_SC() = default;
    IObjectChooser_SC(std::unique_ptr<IObjectChooser> chooser, bool allowsEmpty)
        : m_chooser(std::move(chooser)), m_allowsEmpty(allowsEmpty) {}
    const IObjectChooser* Get() const { return m_chooser.get(); }
    explicit operator bool() const { return m_chooser != nullptr; }
    bool AllowsEmpty() const { return m_allowsEmpty; }

private:
    std::shared_ptr<IObjectChooser> m_chooser;
    bool m_allowsEmpty = false;
};

// The choices of an enumeration: its display texts in table order, taken when it is built.
class Y_EnumChooser final : public IObjectChooser, public Y_MemBase {
public:
    explicit Y_EnumChooser(const IEnum& value);
    bool GetChoices(Y_String_Array& texts) const override;

private:
    Y_String_Array m_texts;
};

// A chooser over the values of an enumeration type (the value itself does not matter).
std::unique_ptr<IObjectChooser> CreateEnumChooser(const IEnum& value);

enum class Y_FieldKind { String, Int32, Bool, Double, Date };

class Y_FieldDef : public Y_MemBase {
public:
    Y_FieldDef(Y_FieldKind kind, Y_LStringW key, int length, Y_LStringW label)
        : m_kind(kind), m_key(std::move(key)), m_length(length), m_label(std::move(label)) {}

    Y_FieldKind GetKind() const { return m_kind; }
    const Y_LStringW& GetKey() const { return m_key; }
    int GetLength() const { return m_length; }   // in characters; 0 where it does not apply
    const Y_LStringW& GetLabel() const { return m_label; }
    void SetChooser(const IObjectChooser_SC& chooser) { m_chooser = chooser; }
    const IObjectChooser_SC& GetChooser() const { return m_chooser; }

private:
    Y_FieldKind m_kind;
    Y_LStringW m_key;
    int m_length;
    Y_LStringW m_label;
    IObjectChooser_SC m_chooser;
};

// What a definition is built for (the object kind, the form); objects may ignore it.
class Y_FieldContainerDefInfo : public Y_MemBase {
public:
    explicit Y_FieldContainerDefInfo(Y_LStringW purpose = {}) : m_purpose(std::move(purpose)) {}
    const Y_LStringW& GetPurpose() const { return m_purpose; }

private:
    Y_LStringW m_purpose;
};

// The definition of a container: its fields and nested containers, each in order of declaration.
// Adding a key that the container already holds (as field or as container) fails.
class Y_FieldContainerDef : public Y_MemBase {
public:
    explicit Y_FieldContainerDef(Y_LStringW key = {}, int version = 0) : m_key(std::move(key)), m_version(version) {}
    Y_FieldContainerDef(const Y_FieldContainerDef&) = delete;
    Y_FieldContainerDef& operator=(const Y_FieldContainerDef&) = delete;

    const Y_LStringW& GetKey() const { return m_key; }
    int GetVersion() const { return m_version; }
    // A deep copy: the same fields and containers in the same order (choosers are shared).
    std::unique_ptr<Y_FieldContainerDef> CreateCopy() const;

    // Each returns the new field, or null when the key is empty or already used.
    Y_FieldDef* AddStringField(const Y_LStringW& key, int length, const Y_LStringW& label);
    Y_FieldDef* AddInt32Field(const Y_LStringW& key, const Y_LStringW& label);
    Y_FieldDef* AddDoubleField(const Y_LStringW& key, const Y_LStringW& label);
    Y_FieldDef* AddBoolField(const Y_LStringW& key, bool unused = false, const Y_LStringW& label = {});
    Y_FieldDef* AddDateField(const Y_LStringW& key, const Y_LStringW& label);
    // Takes the nested definition over; false (and it is deleted) when the key is empty or used.
    bool AddFieldContainerDef(const Y_LStringW& key, std::unique_ptr<Y_FieldContainerDef> def);

    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    const Y_FieldDef* GetField(int index) const;
    const Y_FieldDef* FindField(const Y_LStringW& key) const;
    int GetContainerCount() const { return static_cast<int>(m_containers.size()); }
    const Y_FieldContainerDef* GetContainer(int index) const;
    const Y_FieldContainerDef* FindContainer(const Y_LStringW& key) const;
    // The field a key path names, through the nested containers; null when there is none.
    const Y_FieldDef* FindFieldByPath(const Y_LStringW& path) const;
    // Every field's key path, depth first: the fields of a container, then its containers.
    void GetFieldPaths(Y_String_Array& paths) const;

private:
    bool IsUsed(const Y_LStringW& key) const;
    Y_FieldDef* Add(Y_FieldKind kind, const Y_LStringW& key, int length, const Y_LStringW& label);
    void CollectPaths(const Y_LStringW& prefix, Y_String_Array& paths) const;

    Y_LStringW m_key;
    int m_version;
    std::vector<std::unique_ptr<Y_FieldDef>> m_fields;
    std::vector<std::unique_ptr<Y_FieldContainerDef>> m_containers;
};

// One value answered for a field; empty until a setter gives it a value.
class Y_FieldValue {
public:
    bool IsEmpty() const { return !m_value || m_value->IsNull(); }
    void Empty() { m_value.reset(); }
    void SetStringValue(const Y_LStringW& v) { m_value = std::make_unique<X_String>(v); }
    void SetInt32Value(std::int32_t v) { m_value = std::make_unique<X_Int32>(v); }
    void SetDoubleValue(double v) { m_value = std::make_unique<X_Double>(v); }
    void SetBoolValue(bool v) { m_value = std::make_unique<X_Bool>(v); }
    void SetDateValue(const Y_Date& v) { m_value = std::make_unique<X_Date>(v); }
    const X_DataType* GetValue() const { return m_value.get(); }
    // The value as text (dates ISO, booleans "1"/"0"); empty when empty.
    Y_LStringW GetString() const { return m_value ? m_value->ToString() : Y_LStringW(); }

private:
    std::unique_ptr<X_DataType> m_value;
};

// What travels with one answer (the form asking); objects may ignore it.
class Y_FieldContainerInfo : public Y_MemBase {
public:
    explicit Y_FieldContainerInfo(Y_LStringW form = {}) : m_form(std::move(form)) {}
    const Y_LStringW& GetForm() const { return m_form; }

private:
    Y_LStringW m_form;
};

// The question and the answer of one field: the key path asked for and the value answered.
class Y_FieldContainerItem {
public:
    explicit Y_FieldContainerItem(Y_LStringW path = {}) : m_path(std::move(path)) {}
    const Y_LStringW& GetPath() const { return m_path; }
    Y_FieldValue& GetValue() { return m_value; }
    const Y_FieldValue& GetValue() const { return m_value; }

    static constexpr const char* SeparatorText = "/";
    // True when the path reaches into a container (it holds a separator).
    static bool IsKeyForChild(const Y_LStringW& path);
    // The first key and the rest of the path; false (first = path, rest empty) without separator.
    static bool SplitKey(const Y_LStringW& path, Y_LStringW& first, Y_LStringW& rest);
    static Y_LStringW JoinKeys(const Y_LStringW& first, const Y_LStringW& rest);
    // True when the key equals the literal, letter case ignored.
    static bool CompareKeys(const Y_LStringW& key, const Y_LStringW& literal) { return key.EqualsNoCase(literal); }

private:
    Y_LStringW m_path;
    Y_FieldValue m_value;
};
