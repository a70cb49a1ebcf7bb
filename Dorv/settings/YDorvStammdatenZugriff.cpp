/*
 * Registers, loads, creates and stores the master-data records of the module. Load and
 * InsertDefault hand out copies, so a caller's edits do not touch the object the workspace holds.
 * Both writing methods run in a transaction: InsertDefault also takes and frees a table lock,
 * while Store takes none itself and restores the record after a refusal.
 */
#include "Dorv/settings/YDorvStammdatenZugriff.h"

#include "YUI32U.h"

void Y_DorvStammdatenZugriff::RegisterTable(IWorkSpace* workSpace)
{
    if (IDataBase* db = workSpace ? workSpace->GetDataBase() : nullptr)
        db->RegisterDataContainerDef(Y_DorvStammdaten::GetStaticDataContainerDef());
}

bool Y_DorvStammdatenZugriff::EnumOwnedTables(Y_DataContainerDefList& definitions)
{
    // The same definition as in RegisterTable; a further table has to be named in both places.
    definitions.Add(Y_DorvStammdaten::GetStaticDataContainerDef());
    return true;
}

std::unique_ptr<Y_DorvStammdaten> Y_DorvStammdatenZugriff::CreateCopy(const Y_DorvStammdaten& record)
{
    std::unique_ptr<IStorable> made = record.Clone(record.GetWorkSpace());
    auto* copy = dynamic_cast<Y_DorvStammdaten*>(made.get());
    // Until the cast has succeeded, made keeps the clone and deletes it on this return.
    if (!copy) return nullptr;
    Y_DataContainer row;
    // The values travel through a data container, so the copy does not depend on how much Clone
    // carries over.
    record.ToDataContainer(&row);
    copy->FromDataContainer(&row);
    // Given up before the new pointer takes over, so that the object has one owner.
    made.release();
    return std::unique_ptr<Y_DorvStammdaten>(copy);
}

std::unique_ptr<Y_DorvStammdaten> Y_DorvStammdatenZugriff::Load(IWorkSpace* workSpace, const Y_DorvStammdaten& prototype)
{
    if (!workSpace) return nullptr;
    Y_WaitIndicator wait(0);
    // Always read: another workstation may have changed the row since it was last loaded.
    const auto* loaded = dynamic_cast<const Y_DorvStammdaten*>(workSpace->FindAndReload(&prototype));
    // A record of a class derived from the prototype's would pass the cast, so the class names are
    // compared too.
    if (!loaded || loaded->ClassName() != prototype.ClassName()) return nullptr;
    return CreateCopy(*loaded);
}

std::unique_ptr<Y_DorvStammdaten> Y_DorvStammdatenZugriff::InsertDefault(Y_Uc_Basis& useCase, const Y_LStringW& lockTable,
                                                                         std::unique_ptr<Y_DorvStammdaten> record)
{
    IWorkSpace* ws = useCase.GetWorkSpace();
    if (!ws || !record) return nullptr;
    // From here to Unlock there is no return, so each outcome of the transaction frees the lock.
    if (!Lock(useCase, lockTable)) return nullptr;
    std::unique_ptr<Y_DorvStammdaten> result;
    if (ws->BeginTransaction(Y_LockList())) {
        if (!ws->InsertObject(record.get())) {
            ws->RollbackTransaction();
        } else if (ws->CommitTransaction()) {
            // Copied before ownership is settled, while the record is certain to be alive.
            result = CreateCopy(*record);
            // The stored record is now the workspace's, unless it already had one of this id.
            auto* own = dynamic_cast<Y_WorkSpace*>(ws);
            // Releasing keeps the smart pointer from deleting an object the workspace still holds.
            // If the workspace has another object under this id, the record is deleted on return.
            // A workspace that is no Y_WorkSpace cannot be asked and counts as having taken it.
            if (!own || own->GetLoadedObject(record->GetTableName(), record->GetYid().Get()) == record.get())
                (void)record.release();
        }
        // A failed commit has rolled itself back and handed the record back.
    }
    Unlock(useCase, lockTable);
    return result;
}

bool Y_DorvStammdatenZugriff::Store(IWorkSpace* workSpace, Y_DorvStammdaten& record, const Y_DorvStammdaten* backup)
{
    if (!workSpace) return false;
    Y_DataStore store;
    store.Update(&record);
    bool stored = false;
    // A transaction that does not begin needs no rollback and goes straight on to the restoring
    // below.
    if (workSpace->BeginTransaction(Y_LockList())) {
        if (!workSpace->Store(store)) workSpace->RollbackTransaction();
        else stored = workSpace->CommitTransaction();
    }
    if (stored) return true;
    // What was refused must not stay in the record as if it were stored.
    if (!record.Reload() && backup) {
        // The backup is second choice, used when the reload fails: it holds the state the caller
        // saved, not what the database holds now.
        Y_DataContainer row;
        backup->ToDataContainer(&row);
        record.FromDataContainer(&row);
    }
    // Still false when the record was brought back, as the change itself was not stored.
    return false;
}
