#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "YRL32U.h"
#include "yaf/YListItem.h"

// One value of an enumeration's value table.
struct Y_EnumValue {
    Y_LStringW key;                  // key text, also the resource key of the display text
    std::optional<int> dbKey;        // the number stored in the database, when the table has one
    int picture = -1;                // index in the enumeration's picture list; -1 without picture
};

// The value table of an enumeration type: its values in the order they were added. A table is
// built in one of four ways: value by value between BeginInitEnumData and FinishInitEnumData with
// AddValue (key; DB key and key; DB key, key and picture), or at once from a list of key texts
// (InitEnumData). One table exists per type; it is kept by a Y_SingletonSlot and released by
// the singleton manager.
class Y_EnumData : public IObject {
    Y_DECLARE_CLASSNAME(Y_EnumData)
public:
    Y_EnumData() = default;
    ~Y_EnumData() override = default;

    void BeginInitEnumData();
    // False (and nothing added) for an empty key, a key that is already there (case-insensitive)
    // or a DB key that is already there.
    bool AddValue(const Y_LStringW& key);
    bool AddValue(int dbKey, const Y_LStringW& key);
    bool AddValue(int dbKey, const Y_LStringW& key, int picture);
    void FinishInitEnumData();
    // Builds the table from the key texts in their order; false when one could not be added.
    bool InitEnumData(const std::vector<Y_LStringW>& keys);
    bool InitEnumData(const Y_String_Array& keys) { return InitEnumData(keys.Items()); }

    bool IsInitialized() const { return m_finished; }
    int GetCount() const { return static_cast<int>(m_values.size()); }
    const Y_EnumValue* GetAt(int index) const;
    const Y_EnumValue* FindKey(const Y_LStringW& key) const;   // case-insensitive
    const Y_EnumValue* FindDBKey(int dbKey) const;
    bool HasDBKeys() const;
    bool HasPictures() const;
    int GetMaxPicture() const;   // -1 without pictures

private:
    bool Add(Y_EnumValue v);
    std::vector<Y_EnumValue> m_values;
    bool m_finished = false;
};

// Base of the enumerated attribute types. A value is its key text (a resource key); the type's
// value table gives the DB key and picture of each key. A value object without a value has an
// empty key text. A key or DB key that is not in the table is kept all the same: the key text
// itself (so "UNKNOWN" gives "UNKNOWN" back), or for an unknown DB key its decimal text, which
// gives the same DB key back; such a value differs from every listed value.
class IEnum : public IObject {
public:
    IEnum() = default;
    IEnum(const IEnum&) = default;
    IEnum& operator=(const IEnum& other)
    {
        m_key = other.m_key;
        return *this;
    }
    ~IEnum() override = default;

    // The key text of a cleared field; in no value table.
    static constexpr const char* UnknownKey = "UNKNOWN";

    // Sets the value by key text. An empty key clears the value; "UNKNOWN" is taken without
    // complaint. A key that is not in the table is kept (see above); then false, and
    // "YAF_ERR_ENUM_UNKNOWN_KEY" (key, class name) goes into the error when one is given.
    bool Set(const Y_LStringW& key, Y_Error* error = nullptr);
    // Sets the value by DB key; a null DB key clears the value. An unknown DB key: false,
    // "YAF_ERR_ENUM_UNKNOWN_DBKEY" (number, class name) into the error.
    bool SetByDBKey(const X_Int32& dbKey, Y_Error* error = nullptr);
    // Sets the value by its display text (what a chooser shows), compared exactly; an empty text
    // clears the value. A text that is no value's display text leaves the value as it was: false,
    // and "YAF_ERR_ENUM_UNKNOWN_TEXT" (text, class name) goes into the error when one is given.
    bool SetT(const Y_LStringW& text, Y_Error* error = nullptr);
    void Clear() { m_key.Empty(); }

    const Y_LStringW& Get() const { return m_key; }
    bool HasValue() const { return !m_key.IsEmpty(); }
    // True when the key is a value of the table.
    bool IsListed() const;
    // The display text: the resource text of the key; empty without a value.
    Y_LStringW GetT() const;
    // Null without a value, for "UNKNOWN" and for a key the table does not list.
    X_Int32 GetDBKey() const;
    // -1 when the value has no picture.
    int GetPictureID() const;

    // All key texts (or display texts) of the table in table order; the list is emptied first.
    // False without a table.
    bool GetEnumValues(Y_String_Array& keys) const;
    bool GetTEnumValues(Y_String_Array& texts) const;
    // Appends one row per key: column 0 the display text, its picture, the key and the DB key as data.
    // With removeAll the list is emptied first. False when a key is not in the table (its row is
    // still added, without picture).
    bool FillListItems(const Y_String_Array& keys, Y_ListItemList& list, bool removeAll) const;

    // The texts a chooser offers; the display texts of all values unless a type narrows them.
    virtual bool GetTEnumValuesForChooser(Y_String_Array& texts) const { return GetTEnumValues(texts); }
    // Archive form: a version byte, then the key text.
    virtual void StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const;
    virtual bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr);
    virtual int ArchiveSize(Y_ArchiveInfo* info = nullptr) const;
    virtual int GetArchiveSize() const { return ArchiveSize(nullptr); }
    // The type's value table, built on first use (thread-safe, once).
    virtual Y_EnumData* GetEnumData() const = 0;

private:
    const Y_EnumValue* Find() const;
    Y_LStringW m_key;
};

// An enumeration whose values each have a picture.
class IPicturedEnum : public IEnum {
public:
    IPicturedEnum() = default;
    IPicturedEnum(const IPicturedEnum&) = default;
    IPicturedEnum& operator=(const IPicturedEnum& other) = default;

    // A list with one picture per index used by the table (named after the type and index).
    virtual std::unique_ptr<Y_PictureList> CreatePictureList() const;
    // Appends the type's pictures to a list; returns the index of the first one appended.
    virtual int AddTailPictures(Y_PictureList& pictures) const;
};
