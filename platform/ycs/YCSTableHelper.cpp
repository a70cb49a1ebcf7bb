/*
 * Small database helpers that the tables of the common services share: finding the open database,
 * registering a table, handing out the next number, stamping a change and reporting errors.
 */
#include "ycs/YCSTableHelper.h"

#include "ydi/YWorkSpace.h"

namespace Y_CSTable {

void BindModified(Y_DbStatement& st, int userIndex, int timeIndex)
{
    st.BindInt64(userIndex, Y_CurrentUser::Get().id.GetValue());
    X_DateTime now;
    now.Set(Y_RuntimeClock::Now());
    st.BindValue(timeIndex, now, Y_ColumnType::Timestamp);
}

bool StepDone(Y_DataBase* db, Y_DbStatement& st, const char* errorKey, const char* tableName)
{
    // Only Error counts as a failure; a statement that changed no row still returns true.
    if (st.Step() != Y_DbStatement::Error) return true;
    db->ReportSqlError(errorKey, {tableName});
    return false;
}

void ReportKey(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail)
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    if (!detail.IsEmpty()) e.AddTailDetailError(detail);
    YGetActiveErrorHandler()->ReportError(e);
}

bool EnsureRegistered(Y_DataBase* db, const char* tableName, std::unique_ptr<Y_DataContainerDef> (*make)())
{
    if (!db) {
        ReportKey("YCS_ERR_WF_KEINE_DB", {});
        return false;
    }
    // The lock spans both the look-up and the registration, so no other thread that takes it can
    // register the table in between.
    std::lock_guard dbLock(db->GetMutex());
    if (db->GetDataContDef(tableName)) return true;
    const std::unique_ptr<Y_DataContainerDef> def = make();
    return db->RegisterDataContainerDef(def.get());
}

bool NextNumber(Y_DataBase* db, const char* tableName, const char* column, const char* errorKey, int& nr)
{
    // MAX of an empty table is NULL, which COALESCE turns into 0, so numbering starts at 1; with a
    // highest number of 7 the result is 8. If the row with the highest number is deleted, that
    // number is handed out again.
    Y_DbStatement st =
        db->Prepare(std::string("SELECT COALESCE(MAX(") + column + "), 0) + 1 FROM " + tableName);
    if (!st.IsValid()) return false;
    if (st.Step() != Y_DbStatement::Row) {
        db->ReportSqlError(errorKey, {tableName});
        return false;
    }
    nr = static_cast<int>(st.ColumnInt64(0));
    return true;
}

Y_DataBase* DataBaseOf(IWorkSpace* workSpace)
{
    // The default steps in when the workspace has no database or one of another type. A workspace
    // database that is closed is not replaced: the result is then null.
    Y_DataBase* db = nullptr;
    if (workSpace && workSpace->GetDataBase()) db = dynamic_cast<Y_DataBase*>(workSpace->GetDataBase());
    if (!db) db = Y_DataBase::GetDefault();
    return db && db->IsOpen() ? db : nullptr;
}

}  // namespace Y_CSTable
