#pragma once
#include <memory>
#include <string>
#include <vector>

#include "YDI32U.h"
#include "ydi/YDataBase.h"

// What the common services' own tables share: the writing transaction of one operation, the
// modification columns and the report of a failure.
namespace Y_CSTable {

// The inner writing transaction of one operation: rolled back unless committed.
class WriteScope {
public:
    explicit WriteScope(Y_DataBase* db) : m_db(db), m_open(db->BeginTransaction()) {}
    ~WriteScope()
    {
        if (m_open) m_db->RollbackTransaction();
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    bool IsOpen() const { return m_open; }
    bool Commit()
    {
        m_open = false;
        return m_db->CommitTransaction();
    }

private:
    Y_DataBase* m_db;
    bool m_open;
};

// Binds the modification user and time at the two given parameters.
void BindModified(Y_DbStatement& st, int userIndex, int timeIndex);
// Steps a statement without result rows; a failure is reported under the key with the table name.
bool StepDone(Y_DataBase* db, Y_DbStatement& st, const char* errorKey, const char* tableName);
// Reports the key with its parameters (and a detail text) to the active error handler.
void ReportKey(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail = {});
// Registers the table of the definition unless the database knows it already; false (reported)
// without a database.
bool EnsureRegistered(Y_DataBase* db, const char* tableName, std::unique_ptr<Y_DataContainerDef> (*make)());
// The number after the highest of the column, read inside the caller's writing transaction so two
// processes never hand out the same one.
bool NextNumber(Y_DataBase* db, const char* tableName, const char* column, const char* errorKey, int& nr);
// The database of the workspace, else the process's database; null when none is open.
Y_DataBase* DataBaseOf(IWorkSpace* workSpace);

}  // namespace Y_CSTable
