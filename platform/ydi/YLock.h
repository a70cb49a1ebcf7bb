#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "yrl/YError.h"
#include "yrl/YId.h"
#include "yrl/YLStringW.h"
#include "yrl/YMemory.h"

class IDataBase;

// One lock: an object of a kind (resource key and id), a named lock, or a whole table under a key.
// Exclusive locks are recorded; a non-exclusive one only checks that nobody else holds the resource.
class Y_Lock : public Y_MemBase {
public:
    enum class Kind { Object, Named, Table };

    Y_Lock(Kind kind, const Y_LStringW& resource, const Y_LStringW& object, bool exclusive, const Y_LStringW& key = Y_LStringW())
        : m_kind(kind), m_resource(resource), m_object(object), m_key(key), m_exclusive(exclusive) {}

    Kind GetKind() const { return m_kind; }
    const Y_LStringW& GetResource() const { return m_resource; }   // resource key or table name; empty for a named lock
    const Y_LStringW& GetObject() const { return m_object; }       // id as text, or the name
    const Y_LStringW& GetKey() const { return m_key; }             // the key of a table lock
    bool IsExclusive() const { return m_exclusive; }
    // Readable form for messages: "FERTIGUNGSAUFTRAG 4711", "aSaveFAuftrag", "table X (key)".
    Y_LStringW GetText() const;

private:
    Kind m_kind;
    Y_LStringW m_resource, m_object, m_key;
    bool m_exclusive;
};

// An ordered list of locks, applied and released together.
class Y_LockList {
public:
    Y_LockList() = default;
    Y_LockList(const Y_LockList& other);
    Y_LockList& operator=(const Y_LockList& other);
    Y_LockList(Y_LockList&&) noexcept = default;
    Y_LockList& operator=(Y_LockList&&) noexcept = default;

    void AddTail(std::unique_ptr<Y_Lock> lock) { if (lock) m_locks.push_back(std::move(lock)); }
    void RemoveAll() { m_locks.clear(); }
    int GetCount() const { return static_cast<int>(m_locks.size()); }
    bool IsEmpty() const { return m_locks.empty(); }
    const Y_Lock* GetAt(int i) const { return (i >= 0 && i < GetCount()) ? m_locks[static_cast<std::size_t>(i)].get() : nullptr; }
    const Y_Lock* GetHead() const { return GetAt(0); }

private:
    std::vector<std::unique_ptr<Y_Lock>> m_locks;
};

class Y_LockFactory {
public:
    // A lock on the object with this id of the kind the resource key names.
    std::unique_ptr<Y_Lock> CreateLock(const Y_ID& id, const Y_LStringW& resourceKey, bool exclusive) const;
    // A named lock.
    std::unique_ptr<Y_Lock> CreateLock(const Y_LStringW& name, bool exclusive) const;
    // A lock on a whole table under a key.
    std::unique_ptr<Y_Lock> CreateTableLock(const Y_LStringW& tableName, const Y_LStringW& key) const;
};

Y_LockFactory* YGetLockFactory();

// Applies and releases lock lists against the lock table of a database (by default the database
// that was opened last in this process). The owner of a lock is "login@host:pid".
class Y_LockCtrl {
public:
    // All or nothing: true when every lock of the list was granted. A refusal names the holder of the
    // first refused lock in the last error (key "YDI_ERR_LOCKED": lock text, owner text).
    bool ApplyLockList(const Y_LockList& list);
    // Inside a transaction on a database server the check ApplyLockList makes for the list goes with
    // the next statement sent, and costs no round trip of its own when the list is applied before
    // anything is written (see IWorkSpace::ReadAhead). Elsewhere nothing happens.
    void ReadLockListAhead(const Y_LockList& list);
    // Releases the caller's own locks of the list; locks of others are never touched.
    bool ReleaseLockList(const Y_LockList& list);
    // The owner text of whoever holds the lock (another process first), empty when it is free.
    Y_LStringW GetLockOwner(const Y_Lock& lock);
    Y_Error GetLastError() const;
    // The owner text a refusal names (the holder of its first refused lock); empty when it is no
    // lock refusal. Read from the refusal itself: the holder may have let go since.
    static Y_LStringW RefusalOwner(const Y_Error& refusal);

    bool LockTable(const Y_LStringW& tableName, const Y_LStringW& key);
    bool UnLockTable(const Y_LStringW& tableName, const Y_LStringW& key);

    // The database whose lock table is used; null: the process's default database.
    void SetDataBase(IDataBase* db);
    IDataBase* GetDataBase() const;
    // The owner text this process writes into its lock rows.
    static Y_LStringW GetOwnText();

private:
    void SetLastError(const Y_Error& e);
    mutable std::mutex m_mutex;
    IDataBase* m_db = nullptr;
    Y_Error m_lastError;
};

Y_LockCtrl* YGetLockCtrl();
