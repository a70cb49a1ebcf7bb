#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ydi/YDataBase.h"
#include "ydi/YDataContainer.h"
#include "ydi/YLock.h"
#include "ydi/YSqlCommand.h"
#include "ydi/YStorable.h"

// Values of one result row by column name or alias (case-insensitive).
class X_DataTypeKeyList {
public:
    void SetAt(const Y_LStringW& name, std::unique_ptr<X_DataType> value);
    // The value, or null when the row has no such column.
    const X_DataType* GetAt(const Y_LStringW& name) const;
    int GetCount() const { return static_cast<int>(m_values.size()); }
    const Y_LStringW& GetNameAt(int i) const { return m_values[static_cast<std::size_t>(i)].first; }
    const X_DataType* GetValueAt(int i) const { return m_values[static_cast<std::size_t>(i)].second.get(); }
private:
    std::vector<std::pair<Y_LStringW, std::unique_ptr<X_DataType>>> m_values;
};

// One row of a free query.
class Y_DynamicDataObject : public IObject {
    Y_DECLARE_CLASSNAME(Y_DynamicDataObject)
public:
    const X_DataTypeKeyList& GetValues() const { return m_values; }
    X_DataTypeKeyList& GetValues() { return m_values; }
    const X_DataType* GetAt(const Y_LStringW& name) const { return m_values.GetAt(name); }
    // Typed readers: false when the column is missing, null or not convertible (the target is then null).
    bool GetInt64(const Y_LStringW& name, X_Int64& out) const;
    bool GetInt32(const Y_LStringW& name, X_Int32& out) const;
    bool GetId(const Y_LStringW& name, X_Id& out) const;
    bool GetString(const Y_LStringW& name, X_String& out) const;
    bool GetDate(const Y_LStringW& name, X_Date& out) const;
private:
    X_DataTypeKeyList m_values;
};

// The rows of a free query, in the order the database gave them. The caller owns it.
class Y_DynamicDataObjectSequence : public IObject {
    Y_DECLARE_CLASSNAME(Y_DynamicDataObjectSequence)
public:
    int GetAnzahl() const { return static_cast<int>(m_rows.size()); }
    int GetEstimatedAnzahl() const { return GetAnzahl(); }
    const Y_DynamicDataObject* GetElement(int index) const;
    void Add(std::unique_ptr<Y_DynamicDataObject> row) { if (row) m_rows.push_back(std::move(row)); }
    void Reserve(int n) { if (n > 0) m_rows.reserve(static_cast<std::size_t>(n)); }
private:
    std::vector<std::unique_ptr<Y_DynamicDataObject>> m_rows;
};

// Changes registered for one transaction: inserts, updates and deletes, written in the order they
// were registered. It does not own the records.
class Y_DataStore {
public:
    enum class Op { Insert, Update, Delete };
    struct Entry {
        Op op;
        IStorable* object;
    };
    bool Insert(IStorable* object) { return Register(Op::Insert, object); }
    bool Update(IStorable* object) { return Register(Op::Update, object); }
    bool Delete(IStorable* object) { return Register(Op::Delete, object); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    const Entry& GetAt(int i) const { return m_entries[static_cast<std::size_t>(i)]; }
    void RemoveAll() { m_entries.clear(); }
private:
    bool Register(Op op, IStorable* object);
    std::vector<Entry> m_entries;
};

// A workspace: the records it loaded (one object per table and id, owned by the workspace), and the
// writing of records in transactions.
//
// Ownership: a record the workspace loads belongs to it. A record the caller inserts successfully
// becomes the workspace's too; if the transaction is rolled back, the workspace gives the records
// inserted in it back (the caller deletes them). A deleted record stays valid until the loaded
// records are discarded.
class IWorkSpace : public IObject {
public:
    virtual IDataBase* GetDataBase() const = 0;

    virtual bool InsertObject(IStorable* object) = 0;
    virtual bool UpdateObject(IStorable* object) = 0;
    virtual bool DeleteObject(IStorable* object) = 0;

    // First lookup: a record already loaded with the prototype's id is returned as it is; otherwise
    // the record matching the prototype's non-null values is read. Null when there is none.
    virtual IStorable* Find(const IStorable* prototype) = 0;
    // Second lookup: always reads the database and refreshes the loaded record.
    virtual IStorable* FindAndReload(const IStorable* prototype) = 0;
    // The records matching the prototype's non-null values (blobs aside), sorted by the columns the
    // prototype marks; in the list type of the prototype (CloneList). Null on failure. The whole result is
    // loaded at once: the fetch size only reserves room, the flag is not used.
    virtual std::unique_ptr<IStorableSequenz> MultiFind(const IStorable* prototype, int fetchSize, bool flag) = 0;
    virtual bool Store(Y_DataStore& store) = 0;
    // The records of the prototype's table that a SELECT text (or a bare condition) gives.
    virtual std::unique_ptr<IStorableSequenz> MultiFindWhere(const IStorable* prototype, const Y_LStringW& sql,
                                                             int fetchSize, bool flag) = 0;
    // The records of the prototype's table that a bare condition gives, its values bound, read from
    // the database: a record loaded already is refreshed, as FindAndReload does (one read for many).
    virtual std::unique_ptr<IStorableSequenz> MultiFindAndReload(const IStorable* prototype, const Y_SqlQuery& condition,
                                                                 int fetchSize) = 0;
    // Reads ahead on a database server: the search MultiFind (without a condition) or
    // MultiFindAndReload (with one) would make for the same arguments goes with the next statement
    // sent, and that search then finds its rows there, without a round trip of its own, unless
    // something was written or a transaction began or ended in between; outside a transaction only
    // until another statement is sent (the rows are as fresh as a read then). On SQLite nothing
    // happens.
    virtual void ReadAhead(const IStorable* prototype, const Y_SqlQuery* condition) { (void)prototype; (void)condition; }
    // The same for the read of DynamicSQLFind with the query, and for that of FindAndReload with the
    // prototype (Find reads the same for a record not loaded yet).
    virtual void ReadAhead(const Y_SqlQuery& query) { (void)query; }
    virtual void ReadAheadOne(const IStorable* prototype) { (void)prototype; }
    // A free query (one read-only statement); its rows give values by column name or alias.
    virtual std::unique_ptr<Y_DynamicDataObjectSequence> DynamicSQLFind(const Y_LStringW& sql, int sizeHint) = 0;
    // The same with the query's values bound to its placeholders.
    virtual std::unique_ptr<Y_DynamicDataObjectSequence> DynamicSQLFind(const Y_SqlQuery& query, int sizeHint) = 0;
    // Reads the record again; false when it is no longer stored. changed: whether the stored values differed.
    virtual bool ReloadObject(IStorable* object, bool& changed) = 0;
    virtual void DiscardLoadedObjects() = 0;
    // Forgets one loaded record and deletes it, for a long run whose records nobody needs once they
    // are stored; whoever still points at it must not. Refused (false) inside a transaction and for a
    // record the workspace does not hold.
    virtual bool DiscardLoadedObject(const IStorable* object) = 0;

    // Applies the locks (all or nothing), then begins; the locks are released at commit or roll-back.
    virtual bool BeginTransaction(const Y_LockList& locks) = 0;
    // Begins a transaction that is stored whole or not at all: on a database server its stores go
    // with the next statement sent instead of a round trip each, so a store can report true and its
    // failure show at that statement or at the commit, which then fails (nothing of the transaction
    // is stored). For a caller that gives up the transaction at any failure. What readFirst reads
    // ahead (see ReadAhead) once the transaction is begun goes to the server with the check of the
    // locks; it runs only when the transaction was begun.
    virtual bool BeginUnitOfWork(const Y_LockList& locks, const std::function<void()>& readFirst = {})
    {
        if (!BeginTransaction(locks)) return false;
        if (readFirst) readFirst();
        return true;
    }
    virtual bool RollbackTransaction() = 0;
    // Rolls back and hands over the records inserted in the transaction: for a caller that ran the
    // stores of others inside its own transaction, whose inserted records nobody else holds any more.
    virtual bool RollbackTransaction(std::vector<std::unique_ptr<IStorable>>& givenBack) = 0;
    // A commit that fails is rolled back: no transaction is left open.
    virtual bool CommitTransaction() = 0;
    virtual bool IsInTransaction() const = 0;

    virtual std::int64_t GetIdentifier() const = 0;
    virtual const Y_DataComparator* GetComparator() const = 0;
};

// The workspace on a database.
class Y_WorkSpace : public IWorkSpace {
    Y_DECLARE_CLASSNAME(Y_WorkSpace)
public:
    Y_WorkSpace();
    explicit Y_WorkSpace(IDataBase* db);
    ~Y_WorkSpace() override;
    Y_WorkSpace(const Y_WorkSpace&) = delete;
    Y_WorkSpace& operator=(const Y_WorkSpace&) = delete;

    // Changing the database discards what was loaded from the old one (and rolls back an open transaction).
    void SetDataBase(IDataBase* db);
    void SetIdentifier(std::int64_t identifier) { m_identifier = identifier; }

    IDataBase* GetDataBase() const override { return m_db; }
    bool InsertObject(IStorable* object) override;
    bool UpdateObject(IStorable* object) override;
    bool DeleteObject(IStorable* object) override;
    IStorable* Find(const IStorable* prototype) override;
    IStorable* FindAndReload(const IStorable* prototype) override;
    std::unique_ptr<IStorableSequenz> MultiFind(const IStorable* prototype, int fetchSize, bool flag) override;
    bool Store(Y_DataStore& store) override;
    std::unique_ptr<IStorableSequenz> MultiFindAndReload(const IStorable* prototype, const Y_SqlQuery& condition,
                                                         int fetchSize) override;
    void ReadAhead(const IStorable* prototype, const Y_SqlQuery* condition) override;
    void ReadAhead(const Y_SqlQuery& query) override;
    void ReadAheadOne(const IStorable* prototype) override;
    std::unique_ptr<IStorableSequenz> MultiFindWhere(const IStorable* prototype, const Y_LStringW& sql, int fetchSize,
                                                     bool flag) override;
    std::unique_ptr<Y_DynamicDataObjectSequence> DynamicSQLFind(const Y_LStringW& sql, int sizeHint) override;
    std::unique_ptr<Y_DynamicDataObjectSequence> DynamicSQLFind(const Y_SqlQuery& query, int sizeHint) override;
    bool ReloadObject(IStorable* object, bool& changed) override;
    void DiscardLoadedObjects() override;
    bool DiscardLoadedObject(const IStorable* object) override;
    // Forgets and deletes every loaded record, as DiscardLoadedObjects does, but keeps what each
    // table's reads set up (the SELECT text, the row buffer): for a workspace that answers one
    // request after another and must read each one afresh. Refused (false) inside a transaction.
    bool DiscardLoadedObjectsKeepingTables();
    bool BeginTransaction(const Y_LockList& locks) override;
    bool BeginUnitOfWork(const Y_LockList& locks, const std::function<void()>& readFirst = {}) override;
    bool RollbackTransaction() override;
    bool RollbackTransaction(std::vector<std::unique_ptr<IStorable>>& givenBack) override;
    bool CommitTransaction() override;
    bool IsInTransaction() const override { return m_inTransaction; }
    std::int64_t GetIdentifier() const override { return m_identifier; }
    const Y_DataComparator* GetComparator() const override { return &m_comparator; }

    // The loaded record of a table with this id, or null (no database access).
    IStorable* GetLoadedObject(const Y_LStringW& tableName, const Y_ID& id) const;
    int GetLoadedCount() const;

private:
    struct UpdateSql;
    struct TableMap;
    Y_DataBase* Db() const;
    const Y_DataContainerDef* DefOf(const Y_LStringW& table) const;
    TableMap& MapOf(const Y_LStringW& table);
    // "SELECT <every column> FROM <table>" of the definition, made once.
    const std::string& SelectOf(const Y_DataContainerDef& def);
    bool Write(Y_DataStore::Op op, IStorable* object, const Y_DateTime& now);
    bool WriteAll(const std::vector<Y_DataStore::Entry>& entries);
    bool PrepareChangedUpdate(Y_DataBase& db, const Y_DataContainerDef& def, const Y_DataContainer& row, bool optimistic,
                              int tsIndex, Y_DbStatement& update, std::vector<int>& set, bool& ok);
    bool CheckValues(const Y_DataContainerDef& def, const Y_DataContainer& row) const;
    IStorable* Adopt(const Y_DataContainerDef& def, IStorable* object);
    // Runs a SELECT of the table and turns each row into the loaded record (new ones from the prototype).
    // ownSelect: the statement is the table's own SELECT, its columns in the definition's order.
    bool Load(const Y_DataContainerDef& def, const IStorable& prototype, Y_DbStatement& stmt, bool refresh,
              std::vector<IStorable*>& out, int sizeHint, bool ownSelect = false);
    std::unique_ptr<IStorableSequenz> MakeList(const IStorable& prototype, std::vector<IStorable*>& found);
    bool BuildPrototypeQuery(const Y_DataContainerDef& def, const IStorable& prototype, std::string& sql,
                             std::vector<std::pair<int, std::unique_ptr<X_DataType>>>& params);
    // The prototype's table definition, with the database's mutex taken into the lock; null (reported) when
    // there is no prototype, database or definition.
    const Y_DataContainerDef* Enter(const IStorable* prototype, std::unique_lock<std::recursive_mutex>& lock);
    bool QueryByPrototype(const Y_DataContainerDef& def, const IStorable& prototype, bool single, bool refresh,
                          std::vector<IStorable*>& found);
    // The statements of the searches, their values bound (invalid when they cannot be made); the
    // values bound must outlive the run.
    Y_DbStatement PrototypeStatement(const Y_DataContainerDef& def, const IStorable& prototype, bool single,
                                     std::vector<std::pair<int, std::unique_ptr<X_DataType>>>& params);
    Y_DbStatement ConditionStatement(const Y_DataContainerDef& def, const Y_SqlQuery& condition);
    IStorable* FindOne(const IStorable* prototype, bool reload);
    bool Begin(const Y_LockList& locks, const std::function<void()>& readFirst);
    void ReadAhead(const IStorable* prototype, const Y_SqlQuery* condition, bool single);
    void EndTransaction(bool committed, std::vector<std::unique_ptr<IStorable>>* givenBack = nullptr);
    // The locks of the transaction are released inside it, just before it ends.
    void ReleaseTransactionLocks(Y_DataBase& db);

    IDataBase* m_db = nullptr;
    std::int64_t m_identifier = 0;
    Y_DataComparator m_comparator;
    std::unordered_map<std::string, std::unique_ptr<TableMap>> m_maps;   // by upper-case table name
    std::vector<std::unique_ptr<IStorable>> m_deleted;                   // deleted records, kept valid
    // Rows of a store's batched updates between their filling and their statement, kept for the next
    // store (taken while in use, so a nested store takes its own).
    std::vector<std::unique_ptr<Y_DataContainer>> m_spareRows;
    bool m_inTransaction = false;
    Y_LockList m_txLocks;
    std::vector<std::pair<std::string, IStorable*>> m_adoptedInTx;       // given back on roll-back
};
