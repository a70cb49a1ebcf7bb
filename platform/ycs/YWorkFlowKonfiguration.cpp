/*
 * Keeps the table that says which tasks run for which event of which module. Add and Remove make
 * sure the table exists first, while reading takes a missing table as an empty configuration.
 * Parameters and condition travel as archive bytes in blob columns, packed by Add and unpacked by
 * ReadEntry. Both Read forms go through Select, whose order by WF_NR decides the order in which an
 * event's tasks run. Statements are used under the database's mutex.
 */
#include "ycs/YWorkFlowKonfiguration.h"

#include "ycs/YCSTableHelper.h"

using namespace Y_CSTable;

namespace {

constexpr const char* kSqlKey = "YCS_ERR_WF_SQL";
// The order is binding: ReadEntry fetches columns 0 to 7 by position and Add binds its values 0 to
// 7 in the same order, followed by the two modification columns as 8 and 9. A new column in
// between means changing both.
const char* const Columns = "WF_ID, WF_NR, WF_MODUL, WF_EVENT, WF_TASK, WF_PARAMS, WF_CONDITION, WF_RECIPIENTS";

// The leading byte is the format version. ReadEntry accepts only 1, so a changed layout needs a
// new number here and a wider range there.
std::vector<std::uint8_t> ParamsBytes(const Y_String_Array& params)
{
    Y_Archive ar;
    ar.StoreUByte(1);
    params.StoreToArchive(ar);
    return ar.GetBytes();
}

// Null parameters or a null condition leave the entry's defaults in place. The recipients are
// handed on as raw bytes, so damage in them is not noticed here. The number is read before the
// blobs so that the report can name the entry.
bool ReadEntry(const Y_DbStatement& st, Y_WorkFlowKonfigEintrag& e)
{
    e.id = Y_ID(st.ColumnInt64(0));
    e.nr = static_cast<int>(st.ColumnInt64(1));
    e.modul = Y_LStringW(st.ColumnText(2));
    e.event = Y_LStringW(st.ColumnText(3));
    e.task = Y_LStringW(st.ColumnText(4));
    X_Blob params, condition;
    st.ReadValue(5, Y_ColumnType::Blob, params);
    st.ReadValue(6, Y_ColumnType::Blob, condition);
    st.ReadValue(7, Y_ColumnType::Blob, e.recipients);
    bool ok = true;
    if (!params.IsNull()) {
        Y_Archive ar(params.GetBytes());
        std::uint8_t version = 0;
        ok = ar.LoadVersionInRange(version, "Y_WorkFlowKonfiguration", __FILE__, __LINE__, 1, 1) &&
             e.params.LoadFromArchive(ar);
    }
    if (ok && !condition.IsNull()) {
        Y_Archive ar(condition.GetBytes());
        ok = e.condition.LoadFromArchive(ar);
    }
    if (!ok) ReportKey("YCS_ERR_WF_ENTRY_CORRUPT", {Y_LStringW::FromInt(e.nr)});
    return ok;
}

// Module and event must be given together or both be null: only the module is tested before the
// event is dereferenced. Without them the whole table is read.
bool Select(Y_DataBase* db, const Y_LStringW* modul, const Y_LStringW* event,
            std::vector<Y_WorkFlowKonfigEintrag>& entries)
{
    entries.clear();
    if (!db) {
        ReportKey("YCS_ERR_WF_KEINE_DB", {});
        return false;
    }
    std::lock_guard dbLock(db->GetMutex());
    // A database without the table has no workflow configured, which is a successful read with no
    // entries.
    if (!db->TableExists(Y_WorkFlowKonfiguration::TableName)) return true;
    std::string sql = std::string("SELECT ") + Columns + " FROM " + Y_WorkFlowKonfiguration::TableName;
    // Compares without case, as the task factory does with its keys.
    if (modul) sql += " WHERE WF_MODUL = ? COLLATE NOCASE AND WF_EVENT = ? COLLATE NOCASE";
    sql += " ORDER BY WF_NR";
    Y_DbStatement st = db->Prepare(sql);
    if (!st.IsValid()) return false;
    if (modul) {
        st.BindText(0, modul->str());
        st.BindText(1, event->str());
    }
    bool ok = true;
    for (;;) {
        const Y_DbStatement::StepResult r = st.Step();
        if (r == Y_DbStatement::Done) break;
        // An SQL error ends the read at once, unlike a damaged entry; entries read before it stay
        // in the list.
        if (r == Y_DbStatement::Error) {
            db->ReportSqlError(kSqlKey, {Y_WorkFlowKonfiguration::TableName});
            return false;
        }
        Y_WorkFlowKonfigEintrag e;
        // A damaged entry is left out and reported; the others still run.
        if (ReadEntry(st, e)) entries.push_back(std::move(e));
        else ok = false;
    }
    return ok;
}

}  // namespace

std::unique_ptr<Y_DataContainerDef> Y_WorkFlowKonfiguration::CreateDataContainerDef()
{
    auto def = std::make_unique<Y_DataContainerDef>(TableName, "WorkFlow");
    def->SetVersionNumber(TableVersion);
    def->AddYidColumnPrimaryKey("WF_ID");
    def->AddYidColumn("WF_MODUSER");
    def->AddTimestampColumn("WF_MODDATE");
    def->AddIntColumn("WF_NR");
    def->AddStringColumn("WF_MODUL", 40);
    def->AddStringColumn("WF_EVENT", MaxKeyLength);
    def->AddStringColumn("WF_TASK", MaxKeyLength);
    // The blobs may be null because Add stores null for an empty condition and for absent
    // recipients.
    def->AddBlobColumn("WF_PARAMS")->SetAllowsNull(true);
    def->AddBlobColumn("WF_CONDITION")->SetAllowsNull(true);
    def->AddBlobColumn("WF_RECIPIENTS")->SetAllowsNull(true);
    def->AddIndex(new Y_IndexDef("YCS_WORKFLOW_NR", "WF_NR", true, true));
    def->AddIndex(new Y_IndexDef("YCS_WORKFLOW_EVENT", "WF_EVENT", false, true));
    return def;
}

bool Y_WorkFlowKonfiguration::EnsureTable(Y_DataBase* db) { return EnsureRegistered(db, TableName, &CreateDataContainerDef); }

// Id and number are written to the caller's entry only after the commit, so a failed call leaves
// the entry as it was.
bool Y_WorkFlowKonfiguration::Add(Y_DataBase* db, Y_WorkFlowKonfigEintrag& entry)
{
    if (entry.modul.IsEmpty() || entry.event.IsEmpty() || entry.task.IsEmpty()) {
        ReportKey("YCS_ERR_WF_ENTRY_INCOMPLETE", {});
        return false;
    }
    if (!EnsureTable(db)) return false;
    // The lock and the write scope cover both drawing the number and the insert, so that no other
    // Add on this database object can draw the same number in between.
    std::lock_guard dbLock(db->GetMutex());
    WriteScope tx(db);
    if (!tx.IsOpen()) return false;
    int nr = 1;
    if (!NextNumber(db, TableName, "WF_NR", kSqlKey, nr)) return false;
    const Y_ID id = Y_YidFactory::GetNewYid();
    Y_DbStatement st = db->Prepare(std::string("INSERT INTO ") + TableName + " (" + Columns +
                                   ", WF_MODUSER, WF_MODDATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!st.IsValid()) return false;
    st.BindInt64(0, id.GetValue());
    st.BindInt64(1, nr);
    st.BindText(2, entry.modul.str());
    st.BindText(3, entry.event.str());
    st.BindText(4, entry.task.str());
    st.BindBlob(5, ParamsBytes(entry.params));
    // An empty condition is stored as null and read back as a default one, without an archive to
    // unpack.
    if (entry.condition.GetEntryCount() == 0) {
        st.BindNull(6);
    } else {
        Y_Archive ar;
        entry.condition.StoreToArchive(ar);
        st.BindBlob(6, ar.GetBytes());
    }
    if (entry.recipients.IsNull()) st.BindNull(7);
    else st.BindBlob(7, entry.recipients.GetBytes());
    BindModified(st, 8, 9);
    if (!StepDone(db, st, kSqlKey, TableName)) return false;
    if (!tx.Commit()) return false;
    entry.id = id;
    entry.nr = nr;
    return true;
}

// An unknown number is no failure: the result is true and found stays false. Callers need both
// values to tell a missing entry from a failed delete.
bool Y_WorkFlowKonfiguration::Remove(Y_DataBase* db, int nr, bool& found)
{
    found = false;
    if (!EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    Y_DbStatement st = db->Prepare(std::string("DELETE FROM ") + TableName + " WHERE WF_NR = ?");
    if (!st.IsValid()) return false;
    st.BindInt64(0, nr);
    if (!StepDone(db, st, kSqlKey, TableName)) return false;
    // Still under the lock, since another statement on the same database could change the count
    // first.
    found = db->GetChanges() > 0;
    return true;
}

bool Y_WorkFlowKonfiguration::Read(Y_DataBase* db, std::vector<Y_WorkFlowKonfigEintrag>& entries)
{
    return Select(db, nullptr, nullptr, entries);
}

bool Y_WorkFlowKonfiguration::Read(Y_DataBase* db, const Y_LStringW& modul, const Y_LStringW& event,
                                   std::vector<Y_WorkFlowKonfigEintrag>& entries)
{
    return Select(db, &modul, &event, entries);
}

// Looks for one matching row without unpacking it, so a damaged entry counts too. A missing
// database or table and a failed statement all give false, the same as no entry.
bool Y_WorkFlowKonfiguration::HasEntries(Y_DataBase* db, const Y_LStringW& modul, const Y_LStringW& event)
{
    if (!db) return false;
    std::lock_guard dbLock(db->GetMutex());
    if (!db->TableExists(TableName)) return false;
    Y_DbStatement st = db->Prepare(std::string("SELECT 1 FROM ") + TableName +
                                   " WHERE WF_MODUL = ? COLLATE NOCASE AND WF_EVENT = ? COLLATE NOCASE LIMIT 1");
    if (!st.IsValid()) return false;
    st.BindText(0, modul.str());
    st.BindText(1, event.str());
    return st.Step() == Y_DbStatement::Row;
}
