#pragma once
#include <map>
#include <string>
#include <vector>

#include "ydi/YDataContainer.h"

class Y_DataBase;

// The SQL that makes a table of a definition and each of its indexes, as registering a definition
// runs it.
std::string YdiCreateTableSql(const Y_DataContainerDef& def);
std::string YdiCreateIndexSql(const Y_DataContainerDef& def, const Y_IndexDef& index);
// One column as CREATE TABLE and ALTER TABLE ... ADD COLUMN name it.
std::string YdiColumnSql(const Y_ColumnDef& column);

// Changes of a table's structure for upgrades. SQLite cannot insert a column at a place, drop an
// indexed column, or change a column's width or null rule in place, so each change makes the table
// anew: the old one is renamed, the new one created from the target definition, the rows copied,
// the old one dropped and the target's indexes created, all in one transaction (nested in the
// caller's when one is open). Every failure is reported ("YDI_ERR_...") and leaves the table as it was.
class Y_TableRebuild {
public:
    // The columns the table has in the database, in their order; false when it has none.
    static bool ReadColumns(Y_DataBase& db, const Y_LStringW& table, std::vector<Y_LStringW>& columns);
    // True when the stored statements of the table and of its indexes are those that the definition
    // makes: the same columns in the same order with the same kinds, widths and null rules, and the
    // same indexes.
    static bool MatchesDefinition(Y_DataBase& db, const Y_DataContainerDef& def);

    // Makes the table anew to the target. `before` must describe the table as it is: a column the
    // database has and the definition lacks (or the other way round) is refused, since copying would
    // lose it. Target columns are filled from the column of the same name, or from the old name in
    // `renamedFrom` (target name -> old name); a target column without a source starts NULL. With
    // `emptyTextForNull`, a NULL in a text column that the target makes NOT NULL becomes an empty
    // text (what a record stores for a cleared text); any other NULL there fails the copy.
    static bool Rebuild(Y_DataBase& db, const Y_DataContainerDef& before, const Y_DataContainerDef& target,
                        const std::map<Y_LStringW, Y_LStringW, Y_LessNoCase>& renamedFrom = {},
                        bool emptyTextForNull = false);

private:
    static bool ServerMatchesDefinition(Y_DataBase& db, const Y_DataContainerDef& def);
};
