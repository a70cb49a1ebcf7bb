#include "ydi/YTableRebuild.h"

#include <set>

#include "ydi/YDataBase.h"

namespace {

void Report(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail = Y_LStringW())
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    if (!detail.IsEmpty()) e.AddTailDetailError(detail);
    YGetActiveErrorHandler()->ReportError(e);
}

std::string ColumnSql(const Y_ColumnDef& c)
{
    const std::string& n = c.GetName().str();
    std::string sql = n;
    switch (c.GetType()) {
    case Y_ColumnType::Yid:
    case Y_ColumnType::Int: sql += " INTEGER"; break;
    case Y_ColumnType::Blob: sql += " BLOB"; break;
    default: sql += " TEXT"; break;
    }
    if (c.IsPrimaryKey()) sql += " PRIMARY KEY";
    if (!c.AllowsNull()) sql += " NOT NULL";
    if (c.GetType() == Y_ColumnType::String && c.GetMaxLength() > 0)
        sql += " CHECK (length(" + n + ") <= " + std::to_string(c.GetMaxLength()) + ")";
    return sql;
}

std::string CreateTable(const Y_DataContainerDef& def, bool ifNotExists)
{
    std::string sql = std::string("CREATE TABLE ") + (ifNotExists ? "IF NOT EXISTS " : "") + def.GetTableName().str() + " (";
    for (int i = 0; i < def.GetColumnCount(); ++i) sql += (i ? ", " : "") + ColumnSql(*def.GetColumn(i));
    return sql + ")";
}

std::string CreateIndex(const Y_DataContainerDef& def, const Y_IndexDef& x, bool ifNotExists)
{
    return std::string("CREATE ") + (x.IsUnique() ? "UNIQUE " : "") + "INDEX " + (ifNotExists ? "IF NOT EXISTS " : "") +
           x.GetName().str() + " ON " + def.GetTableName().str() + " (" + x.GetColumn().str() +
           (x.IsAscending() ? " ASC)" : " DESC)");
}

// The stored statement of a table or index, empty when there is none.
std::string StoredSql(Y_DataBase& db, const char* type, const Y_LStringW& name)
{
    Y_DbStatement st = db.Prepare("SELECT sql FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE", false);
    if (!st.IsValid()) return {};
    st.BindText(0, type);
    st.BindText(1, name.str());
    return st.Step() == Y_DbStatement::Row && !st.ColumnIsNull(0) ? st.ColumnText(0) : std::string();
}

}  // namespace

std::string YdiCreateTableSql(const Y_DataContainerDef& def) { return CreateTable(def, true); }

std::string YdiCreateIndexSql(const Y_DataContainerDef& def, const Y_IndexDef& index) { return CreateIndex(def, index, true); }

std::string YdiColumnSql(const Y_ColumnDef& column) { return ColumnSql(column); }

bool Y_TableRebuild::ReadColumns(Y_DataBase& db, const Y_LStringW& table, std::vector<Y_LStringW>& columns)
{
    columns.clear();
    if (!Y_DataContainerDef::IsValidName(table)) return false;
    Y_DbStatement st = db.Prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid", false);
    if (!st.IsValid()) return false;
    st.BindText(0, table.str());
    while (st.Step() == Y_DbStatement::Row) columns.emplace_back(st.ColumnText(0));
    return !columns.empty();
}

bool Y_TableRebuild::MatchesDefinition(Y_DataBase& db, const Y_DataContainerDef& def)
{
    if (StoredSql(db, "table", def.GetTableName()) != CreateTable(def, false)) return false;
    std::set<std::string> wanted;
    for (int i = 0; i < def.GetIndexCount(); ++i) {
        const Y_IndexDef* x = def.GetIndex(i);
        if (StoredSql(db, "index", x->GetName()) != CreateIndex(def, *x, false)) return false;
        wanted.insert(x->GetName().ToUpper().str());
    }
    // No index beyond the definition's (SQLite's own for a primary key have no statement).
    Y_DbStatement st = db.Prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE"
                                  " AND sql IS NOT NULL", false);
    if (!st.IsValid()) return false;
    st.BindText(0, def.GetTableName().str());
    while (st.Step() == Y_DbStatement::Row)
        if (!wanted.count(Y_LStringW(st.ColumnText(0)).ToUpper().str())) return false;
    return true;
}

bool Y_TableRebuild::Rebuild(Y_DataBase& db, const Y_DataContainerDef& before, const Y_DataContainerDef& target,
                             const std::map<Y_LStringW, Y_LStringW, Y_LessNoCase>& renamedFrom, bool emptyTextForNull)
{
    const Y_LStringW& table = before.GetTableName();
    if (!target.GetTableName().EqualsNoCase(table) || !Y_DataContainerDef::IsValidName(table) || target.GetColumnCount() == 0) {
        Report("YDI_ERR_BAD_DEFINITION", {target.GetTableName()});
        return false;
    }
    std::lock_guard<std::recursive_mutex> hold(db.GetMutex());
    std::vector<Y_LStringW> present;
    if (!ReadColumns(db, table, present)) {
        Report("YDI_ERR_NO_TABLE", {table});
        return false;
    }
    for (const Y_LStringW& name : present)
        if (before.FindColumn(name) < 0) {
            Report("YDI_ERR_DEFINITION_MISMATCH", {table, name}, "the table has a column that its definition lacks");
            return false;
        }
    for (int i = 0; i < before.GetColumnCount(); ++i) {
        bool found = false;
        for (const Y_LStringW& name : present) found = found || name.EqualsNoCase(before.GetColumn(i)->GetName());
        if (!found) {
            Report("YDI_ERR_DEFINITION_MISMATCH", {table, before.GetColumn(i)->GetName()},
                   "the definition has a column that the table lacks");
            return false;
        }
    }

    const std::string name = table.str();
    const std::string old = name + "__ydi_old";
    std::string into, from;
    for (int i = 0; i < target.GetColumnCount(); ++i) {
        const Y_ColumnDef* c = target.GetColumn(i);
        auto renamed = renamedFrom.find(c->GetName());
        const Y_LStringW source = renamed != renamedFrom.end() ? renamed->second : c->GetName();
        if (before.FindColumn(source) < 0) continue;
        if (!into.empty()) {
            into += ", ";
            from += ", ";
        }
        into += c->GetName().str();
        if (emptyTextForNull && c->GetType() == Y_ColumnType::String && !c->AllowsNull())
            from += "COALESCE(" + source.str() + ", '')";
        else
            from += source.str();
    }

    if (!db.BeginTransaction()) return false;
    bool ok = db.Execute("ALTER TABLE " + name + " RENAME TO " + old) && db.Execute(CreateTable(target, false));
    if (ok && !into.empty()) ok = db.Execute("INSERT INTO " + name + " (" + into + ") SELECT " + from + " FROM " + old);
    ok = ok && db.Execute("DROP TABLE " + old);
    for (int i = 0; ok && i < target.GetIndexCount(); ++i) ok = db.Execute(CreateIndex(target, *target.GetIndex(i), false));
    if (!ok) {
        Report("YDI_ERR_REBUILD", {table});
        db.RollbackTransaction();
        return false;
    }
    return db.CommitTransaction();
}
