#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Dorv/DorvExport.h"
#include "Dorv/model/YDorvStammdaten.h"

// How the settings use cases read, create and store their one row of DorvEinstellungen.
//
// The records they hand out are their own copies, never the workspace's loaded object: a reload
// puts a new record in the cache while a pointer handed out before stays valid with the values it
// had, and the use case frees all of them when it ends.
class DORV_EXPORT Y_DorvStammdatenZugriff {
public:
    static constexpr const char* LockKey = "DORV_STAMMDATEN";

    // Registers the settings table with the workspace's database; lists its definition.
    static void RegisterTable(IWorkSpace* workSpace);
    static bool EnumOwnedTables(Y_DataContainerDefList& definitions);
    // The table lock that guards the creation of a row against other workstations.
    static bool Lock(Y_Uc_Basis& useCase, const Y_LStringW& lockTable) { return useCase.LockTable(lockTable, LockKey); }
    static bool Unlock(Y_Uc_Basis& useCase, const Y_LStringW& lockTable) { return useCase.UnLockTable(lockTable, LockKey); }

    // A copy of a record (same class, row and workspace).
    static std::unique_ptr<Y_DorvStammdaten> CreateCopy(const Y_DorvStammdaten& record);
    // Reads the row of the prototype's class and id from the database; a new record (a copy, not
    // the workspace's) or null when the row is missing.
    static std::unique_ptr<Y_DorvStammdaten> Load(IWorkSpace* workSpace, const Y_DorvStammdaten& prototype);
    // Inserts a new row with its start values under the table lock in one transaction. On success
    // a copy of the stored record; on any failure null, the lock released and nothing stored.
    static std::unique_ptr<Y_DorvStammdaten> InsertDefault(Y_Uc_Basis& useCase, const Y_LStringW& lockTable,
                                                           std::unique_ptr<Y_DorvStammdaten> record);
    // Stores the record in one transaction (no lock). A transaction that cannot begin stops the
    // store. When the store fails the record is read back from the database, so that it holds what
    // is stored, not what was refused (the backup's values when it cannot be read).
    static bool Store(IWorkSpace* workSpace, Y_DorvStammdaten& record, const Y_DorvStammdaten* backup = nullptr);
};

// The records one settings use case has handed out, and which of them is the cache.
template <class Record>
class Y_DorvStammdatenCache {
public:
    Record* Get() const { return m_current; }
    bool IsEmpty() const { return m_current == nullptr; }
    // Keeps the record (null empties the cache) and makes it the cache.
    Record* Put(std::unique_ptr<Y_DorvStammdaten> record)
    {
        auto* typed = dynamic_cast<Record*>(record.get());
        if (!typed) {
            m_current = nullptr;
            return nullptr;
        }
        m_records.emplace_back(std::move(record));
        m_current = typed;
        return typed;
    }
    int GetKeptCount() const { return static_cast<int>(m_records.size()); }

private:
    std::vector<std::unique_ptr<Y_DorvStammdaten>> m_records;
    Record* m_current = nullptr;
};

// The record as its own class, owned; null (and the record destroyed) when it is of another class.
template <class Record>
std::unique_ptr<Record> YDorvOwnedAs(std::unique_ptr<Y_DorvStammdaten> record)
{
    auto* typed = dynamic_cast<Record*>(record.get());
    if (typed) (void)record.release();
    return std::unique_ptr<Record>(typed);
}
