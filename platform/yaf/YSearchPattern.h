#pragma once
#include <memory>
#include <vector>

#include "YDI32U.h"

// The list of table names a pattern reads (EnumUsedTables).
using Y_String_List = Y_String_Array;

// A search pattern: stored criteria with a name, which a selection window fills and a user can save
// under that name and load again. The pattern answers the framework's questions; it never builds a
// statement itself.
class ISearchPattern : public IObject {
public:
    // How the result is sorted by the pattern's sorted column. The numbers are stored in saved patterns.
    enum AT_SortState { SORTSTATE_NONE = 0, SORTSTATE_ASCENDING = 1, SORTSTATE_DESCENDING = 2 };

    ISearchPattern() = default;
    ISearchPattern(const ISearchPattern&) = default;
    ISearchPattern& operator=(const ISearchPattern&) = default;
    ~ISearchPattern() override = default;

    const Y_LStringW& GetName() const { return m_name; }
    void SetName(const Y_LStringW& name) { m_name = name; }

    // The module whose saved patterns these are.
    virtual Y_LStringW GetModulname() const = 0;
    // Back to the empty criteria; the name and the sort stay.
    virtual void Reset() = 0;
    virtual int GetArchiveSize() const = 0;
    virtual bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const = 0;
    virtual bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) = 0;
    // Copies a pattern of the same class through its archive form. False (and nothing changed) for
    // null or a pattern of another class; false when the load failed.
    virtual bool CopyFrom(const ISearchPattern* source);

private:
    Y_LStringW m_name;
};

// A search pattern over tables of a database. The framework assembles the SELECT statement:
//   - the select list: the columns of the table of the record CreateMuster gives;
//   - FROM the tables EnumUsedTables names (one or two, each a registered table);
//   - WHERE: CreateWhereForColumn is asked once per column of that table; the conditions it
//     answers are joined with AND, each in parentheses;
//   - ORDER BY the sorted column(s) in the sort state.
// Conditions are built by Y_SqlCommand (values as quoted literals) or by the helpers below, so a
// criterion never changes the shape of the statement. A sorted column that is not a column of the
// table is refused ("YAF_ERR_SEARCHPATTERN_SORTCOLUMN"), and so is the whole statement.
//
// Archive form of the framework part (a pattern writes it first, then its own version byte and
// fields): a version byte (1), the byte length of what follows (4 bytes), then the name, the sorted
// column and the sort state (one byte). A reader of a later version skips what it does not know.
class ISqlSearchPattern : public ISearchPattern {
    Y_DECLARE_CLASSNAME(ISqlSearchPattern)
public:
    explicit ISqlSearchPattern(IDataBase* db) : m_db(db) {}
    ISqlSearchPattern(const ISqlSearchPattern&) = default;
    ISqlSearchPattern& operator=(const ISqlSearchPattern&) = default;
    ~ISqlSearchPattern() override = default;

    IDataBase* GetDataBase() const { return m_db; }
    void SetDataBase(IDataBase* db) { m_db = db; }

    // Keeps one sorted column (a later call replaces it). The text may name two columns joined by
    // ", "; each is sorted in the given direction.
    void SetSortedColumn(const Y_LStringW& column, AT_SortState state);
    const Y_LStringW& GetSortedColumn() const { return m_sortedColumn; }
    AT_SortState GetSortState() const { return m_sortState; }

    // The framework part of the archive form.
    int GetArchiveSize() const override;
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override;
    // A short or inconsistent archive fails (reported, the archive marked failed, the part left as it
    // was); a version outside 1 to 1 is reported and what can be read is read.
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override;

    // ---- what the pattern answers ----
    // A new default record of the searched table; the caller owns it. Null when none can be made.
    virtual std::unique_ptr<IStorable> CreateMuster() const = 0;
    // Appends the names of the tables the statement reads; false when it reads none.
    virtual bool EnumUsedTables(Y_String_List& tables) const = 0;
    // The condition of one column: true with one condition in the text, or false with the text left
    // alone (no condition for this column). A true answer with an empty text refuses the statement.
    virtual bool CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const = 0;

    // ---- the statement, part by part ----
    // The table definition of the record CreateMuster gives (the database's, else the process-wide
    // map's), or null.
    const Y_DataContainerDef* GetDataDef() const;
    virtual bool CreateSelectPart(Y_LStringW& part) const;
    virtual bool CreateFromPart(Y_LStringW& part) const;
    // Empty when no column has a condition.
    virtual bool CreateWherePart(Y_LStringW& part) const;
    // Empty without a sort; false for a sorted column that is not one of the table.
    virtual bool CreateOrderPart(Y_LStringW& part) const;
    virtual bool UseDistinctStatement() const { return false; }

    // The complete statement; false (reported) when a part is refused.
    bool GetSQLStatement(Y_LStringW& statement) const;
    // The complete statement, or an empty text when a part is refused.
    Y_LStringW GetSQLStatement() const;

    // Runs the statement in the workspace: the records it finds (loaded into the workspace, in the
    // list type of the sample record), or their rows by column name. Null when the statement is
    // refused or fails.
    std::unique_ptr<IStorableSequenz> FindObjects(IWorkSpace* workSpace, int fetchSize = 0) const;
    std::unique_ptr<Y_DynamicDataObjectSequence> FindRows(IWorkSpace* workSpace, int sizeHint = 0) const;

    // The condition of a user's search text on a text column: "*" stands for any run of characters
    // (also none); stars alone restrict nothing, missing values included; every other character,
    // "%", "_", "?", "[" and quotes included, matches itself.
    // Case counts, as for an exact comparison. An empty text matches an empty or missing value.
    // Empty (reported) for a column that no known table has.
    Y_LStringW CreateWhereSearchText(const Y_LStringW& column, const Y_LStringW& text) const;
    // "column IN (id, ...)": a condition that holds for any number of ids. Empty for no ids or a
    // column name that is no plain identifier.
    static Y_LStringW CreateWhereIdList(const Y_LStringW& column, const Y_Yid_Array& ids);

protected:
    ISqlSearchPattern() = default;

private:
    IDataBase* m_db = nullptr;
    Y_LStringW m_sortedColumn;
    AT_SortState m_sortState = SORTSTATE_NONE;
};

// The saved patterns of one user and one module, by name (names compare ignoring case). The list
// owns its patterns. It reads them on first use; Reload reads them again. A stored pattern that
// does not load cleanly (a version outside the accepted range, a short or damaged archive, another
// class) is reported ("YAF_ERR_SEARCHPATTERN_NOT_LOADED" with name and class, then the reasons) and
// left out; the others load.
//
// Archive form of the list (a copy of its patterns, not the stored ones): a version byte (1), the
// count, then per pattern its name, class name and archive bytes.
class ISearchPatternListe : public IObject {
public:
    ISearchPatternListe() = default;
    // A copy reads the saved patterns itself on first use.
    ISearchPatternListe(const ISearchPatternListe& other) : IObject(other) {}
    ISearchPatternListe& operator=(const ISearchPatternListe& other);
    ~ISearchPatternListe() override = default;

    virtual Y_LStringW GetModulname() const = 0;
    // An empty pattern on the list's database, to load a saved one into; null when none can be made.
    virtual std::unique_ptr<ISearchPattern> CreatePattern() const = 0;
    // The key under which this list's patterns are kept for a user and module: the lower-case class
    // name of the list.
    virtual Y_LStringW GetUserDataKey() const { return LowerClassName(); }

    // The saved pattern of the name, or null; the list keeps it.
    ISearchPattern* GetAt(const Y_LStringW& name);
    const ISearchPattern* GetAt(const Y_LStringW& name) const;
    // Saves a copy of the pattern under the name (replacing one of the same name). False (reported)
    // for an empty name, a pattern of another class than CreatePattern gives, or a failed write.
    bool SaveAt(const Y_LStringW& name, const ISearchPattern* pattern);
    // False when the list holds no pattern of that name or the stored one could not be removed.
    bool RemoveAt(const Y_LStringW& name);
    // Reads the saved patterns again; false when they could not be read at all.
    bool Reload();
    // The names of the saved patterns, sorted ignoring case.
    bool EnumAvailableNames(Y_String_Array& names) const;
    int GetCount() const;

    virtual int GetArchiveSize() const;
    virtual bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const;
    virtual bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr);

protected:
    // One saved pattern as its store keeps it.
    struct StoredPattern {
        Y_LStringW name;
        Y_LStringW className;
        std::vector<std::uint8_t> bytes;
    };
    virtual bool ReadStoredPatterns(std::vector<StoredPattern>& patterns) = 0;
    virtual bool WriteStoredPattern(const StoredPattern& pattern) = 0;
    virtual bool RemoveStoredPattern(const Y_LStringW& name) = 0;
    // Marks the patterns as not read, so the next access reads them.
    void Invalidate();

private:
    struct Entry {
        Y_LStringW name;
        std::unique_ptr<ISearchPattern> pattern;
    };
    bool EnsureLoaded() const;
    // Replaces the patterns by those of the stored forms that load cleanly.
    void TakeStored(const std::vector<StoredPattern>& stored);
    // The pattern of a stored form, or null (reported) when it does not load cleanly.
    std::unique_ptr<ISearchPattern> Restore(const StoredPattern& stored) const;
    std::vector<Entry>::iterator FindEntry(const Y_LStringW& name) const;

    mutable std::vector<Entry> m_entries;
    mutable bool m_loaded = false;
};

// Saved patterns in the database, table YAF_SEARCHPATTERN: one row per user, module, list key and
// name, with the pattern's class and archive bytes. The user is the framework's current user; without
// one nothing is read and nothing can be saved ("YAF_ERR_SEARCHPATTERN_NO_USER").
class ISqlSearchPatternListe : public ISearchPatternListe {
    Y_DECLARE_CLASSNAME(ISqlSearchPatternListe)
public:
    static constexpr const char* TableName = "YAF_SEARCHPATTERN";

    explicit ISqlSearchPatternListe(IDataBase* db) : m_db(db) {}
    ISqlSearchPatternListe(const ISqlSearchPatternListe& other);
    ISqlSearchPatternListe& operator=(const ISqlSearchPatternListe& other);
    ~ISqlSearchPatternListe() override;

    IDataBase* GetDataBase() const { return m_db; }
    // The definition of the table of saved patterns.
    static const Y_DataContainerDef* GetStaticDataContainerDef();

protected:
    ISqlSearchPatternListe() = default;
    bool ReadStoredPatterns(std::vector<StoredPattern>& patterns) override;
    bool WriteStoredPattern(const StoredPattern& pattern) override;
    bool RemoveStoredPattern(const Y_LStringW& name) override;

private:
    // The workspace on the database and the current user's key; null (reported) without either.
    IWorkSpace* WorkSpace(Y_LStringW& user);
    static IStorable* FindStored(IWorkSpace* ws, const Y_LStringW& key);

    IDataBase* m_db = nullptr;
    std::unique_ptr<Y_WorkSpace> m_ws;
};
