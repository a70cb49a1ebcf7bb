/*
 * Stores single user settings as rows of one table in the default database. Each operation looks
 * up that database anew, takes its mutex before touching the table, and binds the three key parts
 * through one shared helper. Only a save creates the table; reading and removing take its absence
 * to mean that nothing is stored.
 */
#include "yaf/YUserSettingStore.h"

#include "ydi/YDataBase.h"

namespace {

const char* const CreateSql =
    "CREATE TABLE IF NOT EXISTS YAF_USERSETTINGS (USERKEY TEXT NOT NULL, SETTINGKEY TEXT NOT NULL,"
    " ENTRY TEXT NOT NULL, VALUE BLOB NOT NULL, PRIMARY KEY (USERKEY, SETTINGKEY, ENTRY))";

// Parameters 0 to 2 must stand in this order in each statement. Since reading, saving and removing
// lower the case alike, "Grid" and "GRID" reach the same row.
void BindKeys(Y_DbStatement& st, const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry)
{
    st.BindText(0, user.ToLower().str());
    st.BindText(1, key.ToLower().str());
    st.BindText(2, entry.ToLower().str());
}

}  // namespace

bool Y_DataBaseUserSettingStore::Load(const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry,
                                      std::vector<std::uint8_t>& bytes)
{
    Y_DataBase* db = Y_DataBase::GetDefault();
    if (!db || !db->IsOpen()) return false;
    std::lock_guard lock(db->GetMutex());
    if (!db->TableExists(TableName)) return false;
    Y_DbStatement st = db->Prepare("SELECT VALUE FROM YAF_USERSETTINGS WHERE USERKEY = ? AND SETTINGKEY = ? AND ENTRY = ?");
    if (!st.IsValid()) return false;
    BindKeys(st, user, key, entry);
    // No row and a failed step both answer false, and bytes then keeps what it held.
    if (st.Step() != Y_DbStatement::Row) return false;
    X_Blob value;
    st.ReadValue(0, Y_ColumnType::Blob, value);
    bytes = value.GetBytes();
    return true;
}

bool Y_DataBaseUserSettingStore::Save(const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry,
                                      const std::vector<std::uint8_t>& bytes, Y_Error& error)
{
    Y_DataBase* db = Y_DataBase::GetDefault();
    if (!db || !db->IsOpen()) return true;
    Y_ErrorHandlerCookie cookie(error);   // what the database reports goes to the caller
    std::lock_guard lock(db->GetMutex());
    if (!db->Execute(CreateSql)) return false;
    // A second save of the same three parts hits the primary key and becomes an update of VALUE,
    // so one row per setting remains.
    Y_DbStatement st = db->Prepare(
        "INSERT INTO YAF_USERSETTINGS (USERKEY, SETTINGKEY, ENTRY, VALUE) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (USERKEY, SETTINGKEY, ENTRY) DO UPDATE SET VALUE = excluded.VALUE");
    if (!st.IsValid()) return false;
    BindKeys(st, user, key, entry);
    st.BindBlob(3, bytes);
    if (st.Step() == Y_DbStatement::Error) {
        db->ReportSqlError("YDI_ERR_SQL", {"YAF_USERSETTINGS"});
        return false;
    }
    return true;
}

bool Y_DataBaseUserSettingStore::Remove(const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry)
{
    Y_DataBase* db = Y_DataBase::GetDefault();
    if (!db || !db->IsOpen()) return false;
    std::lock_guard lock(db->GetMutex());
    if (!db->TableExists(TableName)) return false;
    Y_DbStatement st = db->Prepare("DELETE FROM YAF_USERSETTINGS WHERE USERKEY = ? AND SETTINGKEY = ? AND ENTRY = ?");
    if (!st.IsValid()) return false;
    BindKeys(st, user, key, entry);
    // A delete that matches no row is still a successful statement, so the change count, read
    // under the lock, decides the answer.
    return st.Step() != Y_DbStatement::Error && db->GetChanges() > 0;
}
