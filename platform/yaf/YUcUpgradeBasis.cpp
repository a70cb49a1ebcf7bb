/*
 * Gives the steps of a module's upgrade their operations on tables, columns, indexes and stored
 * records. Most column changes follow one path: copy the definition, change the copy, and let
 * Y_TableRebuild carry the table from the old definition to the changed one. Adding a nullable
 * column, dropping a column and the index operations run SQL directly instead. No operation here
 * opens a transaction; Y_UpgradeFramework puts one around each step, and a false result passed on
 * by the step makes it roll back.
 */
#include "yaf/YUcUpgradeBasis.h"

namespace {

void Report(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail = Y_LStringW())
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    if (!detail.IsEmpty()) e.AddTailDetailError(detail);
    YGetActiveErrorHandler()->ReportError(e);
}

// The target of an operation on a table: a copy of its definition to change.
std::unique_ptr<Y_DataContainerDef> Copy(const Y_DataContainerDef* def)
{
    return def ? std::make_unique<Y_DataContainerDef>(*def) : nullptr;
}

}  // namespace

// The cast gives null when the workspace's database is not a Y_DataBase, so the operations below
// test the result before they use it.
Y_DataBase* Y_Uc_UpgradeBasis::GetUpgradeDataBase() const
{
    IWorkSpace* ws = GetWorkSpace();
    return ws ? dynamic_cast<Y_DataBase*>(ws->GetDataBase()) : nullptr;
}

int Y_Uc_UpgradeBasis::GetTableVersion(const Y_LStringW& tableName) const
{
    Y_DataBase* db = GetUpgradeDataBase();
    int version = -1;
    if (!db || !db->GetTableVersion(tableName, version)) return -1;
    return version;
}

bool Y_Uc_UpgradeBasis::SetTableVersion(const Y_LStringW& tableName, int version)
{
    Y_DataBase* db = GetUpgradeDataBase();
    return db && db->SetTableVersion(tableName, version);
}

// The map goes from the new column name to the old one. Columns that keep their name need no
// entry.
bool Y_Uc_UpgradeBasis::Rebuild(const Y_DataContainerDef* def, const Y_DataContainerDef& target,
                                const std::map<Y_LStringW, Y_LStringW, Y_LessNoCase>& renamedFrom)
{
    Y_DataBase* db = GetUpgradeDataBase();
    if (!db || !def) return false;
    return Y_TableRebuild::Rebuild(*db, *def, target, renamedFrom);
}

bool Y_Uc_UpgradeBasis::InsertColumnAfter(const Y_DataContainerDef* def, const Y_LStringW& after, const Y_ColumnDef& column)
{
    Y_DataBase* db = GetUpgradeDataBase();
    auto target = Copy(def);
    if (!db || !target) return false;
    // For a nullable column the copy serves only as a check that the definition accepts the
    // column; the ALTER TABLE below does not use it.
    if (!target->InsertColumnAfter(column, after)) {
        Report("YDI_ERR_BAD_DEFINITION", {def->GetTableName(), column.GetName()});
        return false;
    }
    // A column that takes NULL is appended in place, without copying the rows; where it stands
    // among the others is set right when the framework makes the tables as their current
    // definitions say. One that refuses NULL needs values, and so the table made anew.
    if (!column.AllowsNull() || column.IsPrimaryKey()) return Rebuild(def, *target);
    return db->Execute("ALTER TABLE " + def->GetTableName().str() + " ADD COLUMN " + YdiColumnSql(column));
}

// Success means that an index of this name stands on this very table, which is looked up in the
// catalogue after the statement has run.
bool Y_Uc_UpgradeBasis::CreateIndex(const Y_DataContainerDef* def, const Y_IndexDef& index)
{
    Y_DataBase* db = GetUpgradeDataBase();
    if (!db || !def) return false;
    auto target = Copy(def);
    if (!target->AddIndex(new Y_IndexDef(index))) {
        Report("YDI_ERR_BAD_DEFINITION", {def->GetTableName(), index.GetName()});
        return false;
    }
    if (!db->Execute(YdiCreateIndexSql(*target, index))) return false;
    // Index names are the database's, not the table's: one of that name elsewhere is no index of this table.
    Y_DbStatement st = db->Prepare(db->IsServer() ? "SELECT t.relname FROM pg_index i JOIN pg_class x ON x.oid = i.indexrelid"
                                                    " JOIN pg_class t ON t.oid = i.indrelid WHERE x.relname = lower(?) AND x.relnamespace ="
                                                    " (SELECT oid FROM pg_namespace WHERE nspname = current_schema())"
                                                  : "SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE",
                                   false);
    if (!st.IsValid()) return false;
    st.BindText(0, index.GetName().str());
    if (st.Step() == Y_DbStatement::Row && Y_LStringW(st.ColumnText(0)).EqualsNoCase(def->GetTableName())) return true;
    Report("YDI_ERR_INDEX_TAKEN", {index.GetName(), def->GetTableName()});
    return false;
}

bool Y_Uc_UpgradeBasis::DropColumn(const Y_DataContainerDef* def, const Y_LStringW& column)
{
    Y_DataBase* db = GetUpgradeDataBase();
    // The name goes into the SQL text and cannot be bound as a parameter, so it must pass as a
    // plain name first.
    if (!db || !def || !Y_DataContainerDef::IsValidName(column)) return false;
    std::vector<Y_LStringW> present;
    // The database is asked rather than def, so a step that runs again after the column has gone
    // succeeds without doing anything.
    if (!Y_TableRebuild::ReadColumns(*db, def->GetTableName(), present)) return false;
    bool there = false;
    for (const Y_LStringW& name : present) there = there || name.EqualsNoCase(column);
    if (!there) return true;   // nothing to drop
    // SQLite drops no column that an index covers: those indexes go first (the server drops them
    // with the column).
    std::vector<std::string> indexes;
    if (!db->IsServer()) {
        // Origin 'c' limits the list to indexes made by CREATE INDEX. SQLite does not let DROP
        // INDEX remove those that belong to a UNIQUE or PRIMARY KEY constraint.
        Y_DbStatement st = db->Prepare("SELECT DISTINCT il.name FROM pragma_index_list(?) AS il, pragma_index_info(il.name) AS ii"
                                       " WHERE ii.name = ? COLLATE NOCASE AND il.origin = 'c'", false);
        if (!st.IsValid()) return false;
        st.BindText(0, def->GetTableName().str());
        st.BindText(1, column.str());
        while (st.Step() == Y_DbStatement::Row) indexes.push_back(st.ColumnText(0));
    }
    // The names were collected first because SQLite refuses to drop an index while a SELECT is
    // still being stepped.
    for (const std::string& x : indexes)
        if (!Y_DataContainerDef::IsValidName(x) || !db->Execute("DROP INDEX " + x)) return false;
    return db->Execute("ALTER TABLE " + def->GetTableName().str() + " DROP COLUMN " + column.str());
}

// An index that does not exist counts as dropped, so the call can be repeated.
bool Y_Uc_UpgradeBasis::DropIndex(const Y_DataContainerDef* def, const Y_LStringW& index)
{
    Y_DataBase* db = GetUpgradeDataBase();
    if (!db || !def || !Y_DataContainerDef::IsValidName(index)) return false;
    return db->Execute("DROP INDEX IF EXISTS " + index.str());
}

// Only the maximum length is taken from the column passed. Its type, null rule and other
// properties are ignored, and those in def stay in force.
bool Y_Uc_UpgradeBasis::AlterColumnSize(const Y_DataContainerDef* def, const Y_ColumnDef& column)
{
    auto target = Copy(def);
    Y_ColumnDef* c = target ? target->GetColumnByName(column.GetName()) : nullptr;
    if (!c) return false;
    c->SetMaxLength(column.GetMaxLength());
    return Rebuild(def, *target);
}

// Takes over the null rule alone, in the same way as AlterColumnSize does the length.
bool Y_Uc_UpgradeBasis::AlterColumnNullAllowed(const Y_DataContainerDef* def, const Y_ColumnDef& column)
{
    auto target = Copy(def);
    Y_ColumnDef* c = target ? target->GetColumnByName(column.GetName()) : nullptr;
    if (!c) return false;
    c->SetAllowsNull(column.AllowsNull());
    return Rebuild(def, *target);
}

bool Y_Uc_UpgradeBasis::RenameColumn(const Y_DataContainerDef* def, const Y_ColumnDef& column, const Y_LStringW& newName)
{
    auto target = Copy(def);
    Y_ColumnDef* c = target ? target->GetColumnByName(column.GetName()) : nullptr;
    // A name that is already in the table is refused, as two columns would otherwise share it.
    if (!c || !Y_DataContainerDef::IsValidName(newName) || target->FindColumn(newName) >= 0) return false;
    c->SetName(newName);
    // Indexes over the column follow it under the new name.
    std::vector<Y_IndexDef> indexes;
    // Copied out first, because the loop below removes and adds indexes in the very list it would
    // be walking.
    for (int i = 0; i < target->GetIndexCount(); ++i) indexes.push_back(*target->GetIndex(i));
    for (const Y_IndexDef& x : indexes) {
        if (!x.GetColumn().EqualsNoCase(column.GetName())) continue;
        target->RemoveIndex(x.GetName());
        target->AddIndex(new Y_IndexDef(x.GetName(), newName, x.IsUnique(), x.IsAscending()));
    }
    // Without this entry the rebuild could not tell where the values come from. Renaming BETRAG to
    // SUMME passes {SUMME, BETRAG}.
    return Rebuild(def, *target, {{newName, column.GetName()}});
}

bool Y_Uc_UpgradeBasis::SQLDirekt(const Y_LStringW& sql)
{
    Y_DataBase* db = GetUpgradeDataBase();
    return db && db->Execute(sql.str());
}

// Stops at the first failed update and does not undo the records already written; that is left to
// the transaction around the step.
bool Y_Uc_UpgradeBasis::RewriteStoreables(const IStorable& prototype, int fetchSize, int progressEvery)
{
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return false;
    std::unique_ptr<IStorableSequenz> all = ws->MultiFind(&prototype, fetchSize, false);
    if (!all) return false;
    const int count = all->GetAnzahl();
    for (int i = 0; i < count; ++i) {
        IStorable* object = all->GetElement(i);
        if (object && !ws->UpdateObject(object)) return false;
        // With progressEvery 100 and 250 records, progress is shown at 100 and 200 but not at the
        // end. Zero or less turns it off.
        if (progressEvery > 0 && (i + 1) % progressEvery == 0)
            YGetActiveErrorHandler()->SetProgressText(prototype.GetTableName() + ": " + Y_LStringW::FromInt(i + 1) + " / " +
                                                      Y_LStringW::FromInt(count));
    }
    return true;
}
