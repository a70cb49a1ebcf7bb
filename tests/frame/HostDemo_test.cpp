// The dorv host bringing the component up: init on an empty folder, and the demo end to end.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvStammdaten.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

// The defaulted comparison goes member by member, and a vector of these compares in sequence, so a
// column in another position counts as a difference just as a wrong type does.
struct Column {
    std::string name, type;
    bool notNull;
    bool operator==(const Column&) const = default;
};

// Holds one indexed column. An index over two columns would be read as two entries with the same
// name.
struct Index {
    std::string name, column;
    bool unique;
    bool operator==(const Index&) const = default;
};

// The table as SQLite holds it.
class StoredTable {
public:
    StoredTable(sqlite3* db, const std::string& table)
    {
        Query(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)", table, [this](sqlite3_stmt* st) {
            // A key column counts as not null even if its flag is 0, because SQLite sets that flag
            // only for a declared NOT NULL. A row with notnull 0 and pk 1 therefore gives true.
            columns.push_back({Text(st, 0), Text(st, 1), sqlite3_column_int(st, 2) != 0 || sqlite3_column_int(st, 3) != 0});
        });
        // Origin 'c' keeps the indexes made by CREATE INDEX and leaves out those SQLite adds
        // itself for UNIQUE and PRIMARY KEY constraints. The join yields one row per indexed
        // column.
        Query(db, "SELECT l.name, l.\"unique\", i.name FROM pragma_index_list(?1) l, pragma_index_info(l.name) i"
                  " WHERE l.origin = 'c' ORDER BY l.seq DESC", table, [this](sqlite3_stmt* st) {
            // The order differs from the SELECT list: result column 2 is the indexed column's
            // name, result column 1 the unique flag.
            indexes.push_back({Text(st, 0), Text(st, 2), sqlite3_column_int(st, 1) != 0});
        });
    }
    std::vector<Column> columns;
    std::vector<Index> indexes;

private:
    static std::string Text(sqlite3_stmt* st, int i)
    {
        // SQLite returns a null pointer for NULL, from which no std::string may be built. The text
        // is copied on return because the pointer holds only until the next step or finalize.
        const unsigned char* t = sqlite3_column_text(st, i);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    // Runs the statement and hands each row to the callback. It is a void function of its own
    // because ASSERT_EQ leaves by a plain return, which a constructor doesn't allow. After a
    // failed prepare the list stays empty and the test goes on.
    template <class F>
    static void Query(sqlite3* db, const char* sql, const std::string& table, F row)
    {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // Parameter 1 serves both the plain ? of the column query and the ?1 of the index query.
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) row(st);
        // Needed before the connection is closed: sqlite3_close refuses while a statement is still
        // open.
        sqlite3_finalize(st);
    }
};

// The table as its definition states it.
void ExpectAsDefined(sqlite3* db, const Y_DataContainerDef& def)
{
    const std::string table = def.GetTableName().str();
    StoredTable stored(db, table);
    std::vector<Column> columns;
    // Columns are collected in the order of the definition, which the stored table must match.
    for (int i = 0; i < def.GetColumnCount(); ++i) {
        const Y_ColumnDef* c = def.GetColumn(i);
        // Dates and timestamps are stored as text. Whatever is neither text-like nor a blob is
        // expected as INTEGER.
        const bool text = c->GetType() == Y_ColumnType::String || c->GetType() == Y_ColumnType::Date ||
                          c->GetType() == Y_ColumnType::Timestamp;
        const std::string type = text ? "TEXT" : c->GetType() == Y_ColumnType::Blob ? "BLOB" : "INTEGER";
        columns.push_back({c->GetName().str(), type, !c->AllowsNull()});
    }
    EXPECT_EQ(stored.columns, columns) << table;
    std::vector<Index> indexes;
    for (int i = 0; i < def.GetIndexCount(); ++i) {
        const Y_IndexDef* x = def.GetIndex(i);
        indexes.push_back({x->GetName().str(), x->GetColumn().str(), x->IsUnique()});
    }
    // The order of indexes carries no meaning, so both sides are sorted before the comparison.
    // Index names are unique within an SQLite database, which makes the name enough as sort key.
    auto byName = [](const Index& a, const Index& b) { return a.name < b.name; };
    std::sort(indexes.begin(), indexes.end(), byName);
    std::sort(stored.indexes.begin(), stored.indexes.end(), byName);
    // Both comparisons are EXPECTs, so a table with wrong columns still has its indexes checked,
    // and the remaining tables follow.
    EXPECT_EQ(stored.indexes, indexes) << table;
}

TEST(HostInit, CreatesTheTablesAsTheirDefinitionsSay)
{
    DORV_SKIP_ON_SERVER("reads the tables from SQLite's own catalogue");
    TempDir dir;
    const std::string path = dir.File("x.db");
    const ProgramRun run = RunProgram({BuiltProgram("dorv"), "--db", path, "init"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("component started"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("own service provider \"dorv\": up"), std::string::npos) << run.output;

    sqlite3* db = nullptr;
    // Opened read-only and without the create flag: if init had left no file, the open fails here
    // instead of producing an empty database.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const Y_DataContainerDef* def :
         {Y_DorvFertigungsAuftrag::GetStaticDataContainerDef(), Y_DorvFertigungsPosition::GetStaticDataContainerDef(),
          Y_DorvFertigungsBeleg::GetStaticDataContainerDef(), Y_DorvStammdaten::GetStaticDataContainerDef()}) {
        ASSERT_NE(def, nullptr);
        ExpectAsDefined(db, *def);
    }
    sqlite3_close(db);

    // A second init on the same database starts as well and changes nothing.
    const ProgramRun again = RunProgram({BuiltProgram("dorv"), "--db", path, "init"});
    EXPECT_EQ(again.exitCode, 0) << again.output;
    // The output must be equal to the letter, so init may not print anything that differs between
    // creating the tables and finding them.
    EXPECT_EQ(again.output, run.output);
}

TEST(HostDemo, RunsTheMainRoadOnAFreshDataBase)
{
    TempDir dir;
    const ProgramRun run = RunProgram({BuiltProgram("dorv"), "--db", dir.Database("demo.db"), "demo"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Each text is searched from the start of the output, so the list proves presence but not
    // order. The padding between table name and version is part of the text: a new table version
    // or another column width in the host's output needs a change here too.
    for (const char* expected : {"== start the component", "table FERTIGUNGSAUFTRAG    version 8",
                                 "table FERTIGUNGSPOSITION   version 7", "table FERTIGUNGSBELEG      version 6",
                                 "table DorvEinstellungen    version 1",
                                 "component started", "module dorv at build 4001: nothing to upgrade",
                                 "== sales documents of the sales-document module",
                                 "sample documents added: 4", "A-2024-1001", "BA-2024-0007", "== outbox",
                                 "Ihr Auftrag A-2024-1001 ist in Fertigung", "== edit, close and reactivate the order",
                                 "closed: Fertig", "reactivated: Erfasst", "== plan the order FA000001 in the planning grid",
                                 "planning column Rahmen (Stück Rahmen)", "row 1 split into 1 + 1", "4 [FA]",
                                 "== read the external production file",
                                 "order FA000100 from the production file",
                                 "== the order window: the order tree", "  Erfasst (3)",
                                 "== production data for the sibling modules",
                                 "positions of FA000001: 4, of them 3 constructions",
                                 "process management, batch: A-2024-1001|3, orders printable: no",
                                 "== print the orders as a list and as labels", "prints/Dorv_FAuftragListe.pdf",
                                 "prints/Dorv_FAuftragEtiketten.pdf",
                                 "== a batch", "A-2024-1004 | FA000101",
                                 "2 of 3 documents got an order", "== split A-2024-1006 by the rules",
                                 "positions 5 of A-2024-1006 cancelled", "production documents synchronised",
                                 "Kellerfenster Vogel, Sicherheitsglas"})
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
}

}  // namespace
