#pragma once
#include "yaf/YQueryObject.h"
#include "yaf/YSearchPattern.h"

// The saved query objects of one list (a window names its list, "FA" for instance) of one module,
// for the current user. Each is kept together with the search pattern whose statement fetches the
// records the query object then filters in memory, and the two are loaded, saved and exchanged
// together. The entries live beside the saved search patterns (YAF_SEARCHPATTERN), under the key
// "queryobjects:" and the list's name.
//
// Archive form of one entry, which is also what Export writes and Import reads: a version byte (1),
// the list's name, the entry's name, the query object's archive, the pattern's class name and its
// archive as bytes. An archive that is short, of another version, of another list, or whose pattern
// is of another class than the one it is loaded into is refused as a whole: nothing changes.
class Y_QueryObjectListe {
public:
    static constexpr std::uint8_t Version = 1;
    static constexpr const char* KeyImportFailed = "YAF_ERR_QUERYOBJECT_IMPORT";
    static constexpr const char* KeyVersion = "YAF_ERR_QUERYOBJECT_VERSION";
    static constexpr const char* KeyOtherList = "YAF_ERR_QUERYOBJECT_OTHER_LIST";
    static constexpr const char* KeyOtherPattern = "YAF_ERR_QUERYOBJECT_PATTERN_CLASS";

    Y_QueryObjectListe(IDataBase* db, const Y_LStringW& listName);
    ~Y_QueryObjectListe();
    Y_QueryObjectListe(const Y_QueryObjectListe&) = delete;
    Y_QueryObjectListe& operator=(const Y_QueryObjectListe&) = delete;

    const Y_LStringW& GetListName() const { return m_listName; }
    void SetModulName(const Y_LStringW& modulName);
    Y_LStringW GetModulName() const;
    void SetDataBase(IDataBase* db);

    // Loads the saved entry of the name into the query object and the pattern; false (both
    // unchanged) when there is none or its pattern is of another class.
    bool GetAt(const Y_LStringW& name, Y_QueryObject& queryObject, ISearchPattern& pattern);
    // Saves both under the name, replacing an entry of that name; false (reported) for an empty name
    // or a failed write.
    bool SaveAt(const Y_LStringW& name, const Y_QueryObject& queryObject, const ISearchPattern& pattern);
    bool RemoveAt(const Y_LStringW& name);
    bool Reload();
    // The names, sorted ignoring case.
    bool EnumAvailableNames(Y_String_Array& names) const;

    // Writes the entry form of the two under the name into the archive.
    bool ExportQueryObject(const Y_LStringW& name, const Y_QueryObject& queryObject, const ISearchPattern& pattern,
                           Y_Archive& ar) const;
    // Reads an exported entry into the two; the query object takes the name given (the archive's
    // own name when it is empty). False (reported, both unchanged) when the archive is refused.
    bool ImportQueryObject(const Y_LStringW& name, Y_Archive& ar, Y_QueryObject& queryObject, ISearchPattern& pattern) const;

private:
    class Stored;
    class Store;
    std::unique_ptr<Store> m_store;
    Y_LStringW m_listName;
};
