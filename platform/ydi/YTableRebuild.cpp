/*
 * Turns a table definition into CREATE statements, checks whether a stored table still agrees with
 * it, and replaces a table by one of a new structure while carrying its rows over. The same text
 * builders serve creation and comparison: on SQLite the stored statement is compared with freshly
 * built text, so a changed blank or keyword order there makes existing tables count as different.
 * On a server the catalog is read instead. A rebuild first proves that the old definition fits the
 * table, then works out the column lists, and only then writes, inside one transaction.
 */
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

// A String column Name of at most 40 characters that refuses NULL becomes "Name TEXT NOT NULL
// CHECK (length(Name) <= 40)". ServerMatchesDefinition searches for the "<= 40)" part, so the form
// of the check must change in both places together.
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

// The form without IF NOT EXISTS is also the one to compare with, since SQLite leaves those words
// out of the statement it stores.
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

// The oid of the table that the first parameter names, in the schema tables are created in.
const char* const ServerTable = "(SELECT oid FROM pg_class WHERE relname = lower(?1) AND relkind IN ('r', 'p') AND relnamespace ="
                                " (SELECT oid FROM pg_namespace WHERE nspname = current_schema()))";

// The stored statement of a table or index, empty when there is none.
std::string StoredSql(Y_DataBase& db, const char* type, const Y_LStringW& name)
{
    Y_DbStatement st = db.Prepare("SELECT sql FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE", false);
    if (!st.IsValid()) return {};
    st.BindText(0, type);
    st.BindText(1, name.str());
    // Absent, unreadable and statement-less entries all come out empty, which equals no CREATE
    // text, so callers see a mismatch without a case of their own.
    return st.Step() == Y_DbStatement::Row && !st.ColumnIsNull(0) ? st.ColumnText(0) : std::string();
}

}  // namespace

// A table that exists is left as it is, even when its columns differ from the definition;
// MatchesDefinition is what notices that.
std::string YdiCreateTableSql(const Y_DataContainerDef& def) { return CreateTable(def, true); }

std::string YdiCreateIndexSql(const Y_DataContainerDef& def, const Y_IndexDef& index) { return CreateIndex(def, index, true); }

std::string YdiColumnSql(const Y_ColumnDef& column) { return ColumnSql(column); }

bool Y_TableRebuild::ReadColumns(Y_DataBase& db, const Y_LStringW& table, std::vector<Y_LStringW>& columns)
{
    columns.clear();
    if (!Y_DataContainerDef::IsValidName(table)) return false;
    // PostgreSQL keeps dropped columns in its catalog and numbers system columns below 1, so both
    // are filtered out. Names come back in upper case there, hence callers compare them ignoring
    // case.
    Y_DbStatement st = db.Prepare(db.IsServer() ? std::string("SELECT upper(attname) FROM pg_attribute WHERE attrelid = ") +
                                                      ServerTable + " AND attnum > 0 AND NOT attisdropped ORDER BY attnum"
                                                : std::string("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                                  false);
    if (!st.IsValid()) return false;
    st.BindText(0, table.str());
    while (st.Step() == Y_DbStatement::Row) columns.emplace_back(st.ColumnText(0));
    // A table that does not exist yields no rows rather than an error, so an empty list is the
    // sign of it.
    return !columns.empty();
}

// The server keeps no statement of a table: its columns and indexes are compared with the
// definition one by one (name, kind, NULL allowed, primary key, length check; index name, column,
// order, uniqueness).
bool Y_TableRebuild::ServerMatchesDefinition(Y_DataBase& db, const Y_DataContainerDef& def)
{
    // One row for each live column: name, type, NOT NULL flag, membership in the primary key, and
    // the texts of the checks that concern this column alone.
    Y_DbStatement st = db.Prepare(
        std::string("SELECT upper(a.attname), format_type(a.atttypid, a.atttypmod), a.attnotnull,"
                    " EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = a.attrelid AND i.indisprimary AND a.attnum = ANY (i.indkey)),"
                    " (SELECT string_agg(pg_get_constraintdef(c.oid), ' ') FROM pg_constraint c"
                    "  WHERE c.conrelid = a.attrelid AND c.contype = 'c' AND c.conkey = ARRAY[a.attnum])"
                    " FROM pg_attribute a WHERE a.attrelid = ") +
            ServerTable + " AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
        false);
    if (!st.IsValid()) return false;
    st.BindText(0, def.GetTableName().str());
    int n = 0;
    for (; st.Step() == Y_DbStatement::Row; ++n) {
        // A column beyond the definition's last gives null and fails at once; too few columns, or
        // no table at all, show in the count after the loop.
        const Y_ColumnDef* c = n < def.GetColumnCount() ? def.GetColumn(n) : nullptr;
        if (!c || !c->GetName().EqualsNoCase(Y_LStringW(st.ColumnText(0)))) return false;
        const char* type = c->GetType() == Y_ColumnType::Yid || c->GetType() == Y_ColumnType::Int ? "bigint"
                           : c->GetType() == Y_ColumnType::Blob                                    ? "bytea"
                                                                                                   : "text";
        const bool primary = st.ColumnInt64(3) != 0;
        // PostgreSQL makes a primary key column NOT NULL by itself, so the flag is expected there
        // even when the definition allows NULL.
        if (st.ColumnText(1) != type || primary != c->IsPrimaryKey() || (st.ColumnInt64(2) != 0) != (!c->AllowsNull() || primary))
            return false;
        const std::string check = st.ColumnText(4);
        const bool wantsCheck = c->GetType() == Y_ColumnType::String && c->GetMaxLength() > 0;
        if (wantsCheck != !check.empty()) return false;
        // The server rewrites the check in its own style, so only the limit is searched for. The
        // closing parenthesis keeps a limit of 40 from matching "<= 400)".
        if (wantsCheck && check.find("<= " + std::to_string(c->GetMaxLength()) + ")") == std::string::npos) return false;
    }
    if (n != def.GetColumnCount()) return false;
    // The indexes beside the primary key's: name, uniqueness and what follows "USING btree" in the
    // statement the server would write of each.
    st = db.Prepare(std::string("SELECT upper(x.relname), i.indisunique, regexp_replace(pg_get_indexdef(i.indexrelid), '^.* USING btree ', '')"
                                " FROM pg_index i JOIN pg_class x ON x.oid = i.indexrelid WHERE NOT i.indisprimary AND i.indrelid = ") +
                        ServerTable,
                    false);
    if (!st.IsValid()) return false;
    st.BindText(0, def.GetTableName().str());
    // Sets, because the order of indexes carries no meaning; comparing them whole finds a missing
    // index as well as an extra one.
    std::set<std::string> found, wanted;
    while (st.Step() == Y_DbStatement::Row)
        found.insert(st.ColumnText(0) + (st.ColumnInt64(1) ? " UNIQUE " : " ") + Y_LStringW(st.ColumnText(2)).ToUpper().str());
    for (int i = 0; i < def.GetIndexCount(); ++i) {
        const Y_IndexDef* x = def.GetIndex(i);
        // Gives for example "IX_CODE UNIQUE (CODE NULLS FIRST)". The null order is spelled out
        // because PostgreSQL prints it only where it departs from its default, which is last for
        // ascending and first for descending; these indexes sort NULL as the smallest value, as
        // SQLite does.
        wanted.insert(x->GetName().ToUpper().str() + (x->IsUnique() ? " UNIQUE (" : " (") + x->GetColumn().ToUpper().str() +
                      (x->IsAscending() ? " NULLS FIRST)" : " DESC NULLS LAST)"));
    }
    return found == wanted;
}

bool Y_TableRebuild::MatchesDefinition(Y_DataBase& db, const Y_DataContainerDef& def)
{
    if (db.IsServer()) return ServerMatchesDefinition(db, def);
    if (StoredSql(db, "table", def.GetTableName()) != CreateTable(def, false)) return false;
    std::set<std::string> wanted;
    for (int i = 0; i < def.GetIndexCount(); ++i) {
        const Y_IndexDef* x = def.GetIndex(i);
        // The expected text names the table too, so an index of this name on another table does
        // not pass.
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
    // Table names go into the SQL as text and cannot be bound, so the name must be valid before it
    // is used. The target's name may differ in case only, since the new table is created under it
    // but filled under the old spelling.
    if (!target.GetTableName().EqualsNoCase(table) || !Y_DataContainerDef::IsValidName(table) || target.GetColumnCount() == 0) {
        Report("YDI_ERR_BAD_DEFINITION", {target.GetTableName()});
        return false;
    }
    // Held to the end, so that no other thread using this mutex alters the table between the check
    // of its columns and the copy.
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
    // The copy below asks `before`, not the table, whether a source column exists; one that the
    // table lacks would end up in the SELECT.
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
    // Both lists grow in step, position by position. With target columns Id, Name (renamed from
    // Title) and a new Note, they become "Id, Name" and "Id, Title". Old columns that serve as no
    // source are lost with the old table.
    std::string into, from;
    for (int i = 0; i < target.GetColumnCount(); ++i) {
        const Y_ColumnDef* c = target.GetColumn(i);
        auto renamed = renamedFrom.find(c->GetName());
        // A rename wins over a column of the same name in the old table.
        const Y_LStringW source = renamed != renamedFrom.end() ? renamed->second : c->GetName();
        // Left out of the INSERT, the column starts NULL; if it is NOT NULL, the copy fails as
        // soon as there is a row.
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
    // The rename comes first to free the name for the new table. Each step runs only when the one
    // before it succeeded.
    bool ok = db.Execute("ALTER TABLE " + name + " RENAME TO " + old) && db.Execute(CreateTable(target, false));
    if (ok && !into.empty()) ok = db.Execute("INSERT INTO " + name + " (" + into + ") SELECT " + from + " FROM " + old);
    ok = ok && db.Execute("DROP TABLE " + old);
    // Index names are unique across the schema and the renamed table keeps its indexes, so the
    // target's can be created only after the old table is dropped.
    for (int i = 0; ok && i < target.GetIndexCount(); ++i) ok = db.Execute(CreateIndex(target, *target.GetIndex(i), false));
    if (!ok) {
        Report("YDI_ERR_REBUILD", {table});
        db.RollbackTransaction();
        return false;
    }
    return db.CommitTransaction();
}
