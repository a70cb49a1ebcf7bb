/*
 * Writes a database file in the shape an older build would have left, and reads such files back
 * through plain SQLite. A list of builds and definition makers for each table decides which
 * columns exist at the build asked for; rows are then generated column by column from that
 * definition, so one insert routine serves all builds. Tables, indexes, rows and table versions go
 * into one transaction, and the build is recorded after its commit. The generated ids are chosen
 * to fit the fixed sales rows, so that some count as imported and others still wait.
 */
#include "settings/UpgradeFixture.h"

#include <sqlite3.h>

#include "Dorv/frame/YUcDorv.h"
#include "Dorv/settings/YUcDorvUpgrade.h"

namespace {

using Def = std::unique_ptr<Y_DataContainerDef>;
using U = Y_Uc_DorvUpgrade;

// The builds at which each table changed, newest first, with the definition it had before.
struct Era {
    int fromBuild;   // the definition holds for builds below this one
    Def (*make)();
};

// Hands out a copy that the caller owns, so changing it leaves the component's own definition
// alone. Null when no owned table has the name, compared without case.
Def Current(const std::string& table)
{
    for (const Y_DataContainerDef* d : Y_Uc_Dorv::GetOwnedTableDefinitions())
        if (d->GetTableName().EqualsNoCase(table)) return std::make_unique<Y_DataContainerDef>(*d);
    return nullptr;
}

const std::vector<Era>& Eras(const std::string& table)
{
    // Each list must run from the lowest build up, because DefinitionAt takes the first entry
    // whose build lies above the one asked for. For FERTIGUNGSAUFTRAG at build 900 the entries
    // 417, 532 and 830 are passed and 1712 is taken.
    static const std::map<std::string, std::vector<Era>> eras = {
        {"FERTIGUNGSAUFTRAG",
         {{417, &U::CreateDataContDefFAuftragBuild416}, {532, &U::CreateDataContDefFAuftragBuild531},
          {830, &U::CreateDataContDefFAuftragBuild829}, {1712, &U::CreateDataContDefFAuftragBuild1711_3},
          {1906, &U::CreateDataContDefFAuftragBuild1905}, {2305, &U::CreateDataContDefFAuftragBuild2304},
          {3552, &U::CreateDataContDefFAuftragBuild3551}}},
        {"FERTIGUNGSBELEG",
         {{1002, &U::CreateDataContDefFBelegBuild1001}, {1709, &U::CreateDataContDefFBelegBuild1708},
          {1712, &U::CreateDataContDefFBelegBuild1711_3}, {3552, &U::CreateDataContDefFBelegBuild3551}}},
        {"FERTIGUNGSPOSITION",
         {{1001, &U::CreateDataContDefFPositionBuild1000}, {1712, &U::CreateDataContDefFPositionBuild1711_2},
          {1903, &U::CreateDataContDefFPositionBuild1902}, {3402, &U::CreateDataContDefFPositionBuild3401},
          {4001, &U::CreateDataContDefFPositionBuild4000}}},
        {"DorvEinstellungen", {{1901, &U::CreateDataContDefEinstellungenBuild1900}}},
    };
    return eras.at(table);
}

// Values of the enumerated columns, row by row (texts before build 1712, numbers after).
const std::map<std::string, std::vector<std::string>>& EnumValues()
{
    // The values are finished SQL literals, quotes included. A text column and its number column
    // list matching values at the same place, so a row means the same in both: row 1 has
    // FAUFTRAGSTATUS_9_FERTIG in one and 9 in the other.
    static const std::map<std::string, std::vector<std::string>> v = {
        {"FAX_AUFTRAGART", {"'FAUFTRAGART_00_AV'", "'FAUFTRAGART_10_GLAS'", "'FAUFTRAGART_90_SONSTIGE'"}},
        {"FAX_AUFTRAGSTATUS", {"'FAUFTRAGSTATUS_0_ERFASST'", "'FAUFTRAGSTATUS_9_FERTIG'"}},
        {"FAX_DRUCKSTATUS", {"'FAUFTRAGDRUCK_0_OHNE'", "'FAUFTRAGDRUCK_5_GEDRUCKT'"}},
        {"FAX_IAUFTRAGART", {"0", "1", "2"}},
        {"FAX_IAUFTRAGSTATUS", {"0", "9"}},
        {"FAX_IDRUCKSTATUS", {"0", "1"}},
        {"FAB_BELEGART", {"'VKBELEGART_20_AUFTRAG'", "'VKBELEGART_30_BETRIEBSAUFTRAG'"}},
        {"FAB_FBELEGSTATUS", {"'DORV_0_VERFUEGBAR'", "'DORV_5_INPRODUKTION'", "'DORV_7_TEILFERTIG'", "'DORV_9_FERTIG'"}},
        {"FAB_IBELEGART", {"20", "30"}},
        {"FAB_IFBELEGSTATUS", {"0", "5", "7", "9"}},
        {"FAP_BELEGART", {"'VKBELEGART_20_AUFTRAG'", "'VKBELEGART_30_BETRIEBSAUFTRAG'"}},
        {"FAP_FPOSSTATUS", {"'DORV_0_VERFUEGBAR'", "'DORV_9_FERTIG'", "'DORV_4_INFREMDPRODUKTION'"}},
        {"FAP_IBELEGART", {"20", "30"}},
        {"FAP_IFPOSSTATUS", {"0", "9", "4"}},
    };
    return v;
}

// A literal for one column of row `row` (counting from 0) of a table whose ids start at `firstId`.
std::string Literal(const Y_ColumnDef& c, int row, long long firstId)
{
    const std::string name = c.GetName().str();
    const auto& enums = EnumValues();
    // Looked up ahead of the type, since a number column would otherwise get row + 1, which need
    // not be one of its values. The row wraps around the list: row 3 of three values takes the
    // first again.
    if (auto e = enums.find(name); e != enums.end()) return e->second[static_cast<std::size_t>(row) % e->second.size()];
    if (c.IsPrimaryKey()) return std::to_string(firstId + row);
    if (name == "FAB_ID_LOVBELEG") return std::to_string(9001 - row);   // 9001 was imported already
    if (name == "FAP_ID_LOVPOS") return std::to_string(8001 - row);   // below the rows still to import
    // Orders start at id 101, so position row n belongs to order row n.
    if (name == "FAP_FAUFTRAG_ID") return std::to_string(101 + row);
    if (name == "DVE_CLASSNAME") return row == 0 ? "'Y_DorvEinstellungen'" : "NULL";
    switch (c.GetType()) {
    case Y_ColumnType::Yid: return std::to_string(7 + row);
    case Y_ColumnType::Int: return std::to_string(row + 1);
    // The remainder keeps the day to one digit, 01 to 09, behind the fixed zero; row 9 starts
    // again at 01.
    case Y_ColumnType::Timestamp: return "'2019-04-0" + std::to_string(1 + row % 9) + "T08:30:00'";
    case Y_ColumnType::Date: return "'2019-05-1" + std::to_string(row % 10) + "'";
    case Y_ColumnType::Blob: return "NULL";
    case Y_ColumnType::String: {
        // Short texts with a letter that SQL quotes must double.
        std::string text = (c.GetMaxLength() >= 3 ? std::string("D'") : std::string()) + std::to_string(row);
        // Cut before the quotes are doubled, so the limit counts stored characters and no doubled
        // pair is split: at length 3, row 12 gives D'12, cut to D'1 and written as 'D''1'.
        if (c.GetMaxLength() > 0 && static_cast<int>(text.size()) > c.GetMaxLength()) text = text.substr(0, static_cast<std::size_t>(c.GetMaxLength()));
        std::string quoted = "'";
        for (char ch : text) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        return quoted + "'";
    }
    }
    return "NULL";
}

// The row number r drives both the values and the id, which is firstId + r, so a start at firstRow
// shifts both. Stops at the first failed insert and leaves the rows before it to the caller's
// transaction.
bool InsertRows(Y_DataBase& db, const Y_DataContainerDef& def, int rows, long long firstId, int firstRow = 0)
{
    for (int r = firstRow; r < firstRow + rows; ++r) {
        std::string cols, values;
        for (int i = 0; i < def.GetColumnCount(); ++i) {
            const Y_ColumnDef* c = def.GetColumn(i);
            cols += (i ? ", " : "") + c->GetName().str();
            values += (i ? ", " : "") + Literal(*c, r, firstId);
        }
        if (!db.Execute("INSERT INTO " + def.GetTableName().str() + " (" + cols + ") VALUES (" + values + ")")) return false;
    }
    return true;
}

bool WriteSalesTables(Y_DataBase& db)
{
    // The ids fit those from Literal: 8001 and 9001 are in the component's tables already, so an
    // import adds three positions (8101 to 8103) and one document (9002), and the rows without an
    // id add nothing.
    return db.Execute(
        "CREATE TABLE LOV_POSITIONEN (POS_LOVPOS_ID INTEGER, POS_LOVBELEG_ID INTEGER, POS_BELEG_ID INTEGER, POS_BELEG_NR TEXT,"
        " POS_BELEG_ART TEXT, POS_POS_STK INTEGER, POS_POS_NUMMER TEXT, POS_POS_TYPE TEXT, POS_POS_MENGE TEXT,"
        " POS_POS_TEXT TEXT, POS_POS_KURZBEZ TEXT, POS_POS_ART_NR TEXT, POS_POS_ART_NR_INT TEXT, POS_POS_SORTKZ TEXT,"
        " POS_POS_WARENGRP TEXT, POS_POS_TECKEY TEXT, POS_POS_TTECKEY TEXT, POS_FERTSTATUS TEXT, POS_FERTAUFT_ID INTEGER,"
        " POS_FERTAUFT_NR TEXT, POS_FERTAUFT_RANG INTEGER, POS_POS_PICT BLOB);"
        // 8001 came over already; 8101 is finished and in order 101 at rank 2; 8102 has a lower-case
        // status; 8103 has no status and a rank without an order; the last row has no position id.
        "INSERT INTO LOV_POSITIONEN VALUES (8001, 9001, 5001, 'A-100', 'VKBELEGART_20_AUFTRAG', 1, '1', 'konstruktion', '1',"
        " 'Fenster', 'DK', 'F-1', 'F-1i', 'S1', 'WG1', 'velto|fenster|dk', 'T1', 'F', NULL, NULL, 1, NULL);"
        "INSERT INTO LOV_POSITIONEN VALUES (8101, 9002, 5002, 'A-200', 'VKBELEGART_20_AUFTRAG', 2, '2', 'konstruktion', '2',"
        " 'Haustür \"Köln\"', 'HT', 'H-7', 'H-7i', 'S2', 'WG2', 'velto|tuer|ht', 'T2', 'F', 101, 'FA000101', 2, x'FFD8FFD9');"
        "INSERT INTO LOV_POSITIONEN VALUES (8102, 9002, 5002, 'A-200', 'VKBELEGART_20_AUFTRAG', 1, '3', 'artikel', '4 m',"
        " 'Leiste', 'L', 'L-1', NULL, NULL, NULL, NULL, NULL, 'f', NULL, NULL, NULL, NULL);"
        "INSERT INTO LOV_POSITIONEN VALUES (8103, 9002, 5002, 'A-200', 'VKBELEGART_20_AUFTRAG', 1, '4', 'artikel', '1',"
        " 'Griff', 'G', 'G-1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 3, NULL);"
        "INSERT INTO LOV_POSITIONEN (POS_LOVPOS_ID, POS_POS_TEXT) VALUES (NULL, 'ohne Id');"
        "CREATE TABLE LOV_BELEGE (BEL_ID INTEGER, BEL_BELEGID INTEGER, BEL_BELEGNR TEXT, BEL_BELEGART TEXT, BEL_BELEGBEZ TEXT,"
        " BEL_GP_NR TEXT, BEL_VORGANG_NR TEXT);"
        "INSERT INTO LOV_BELEGE VALUES (9001, 5001, 'A-100', 'VKBELEGART_20_AUFTRAG', 'Fenster Müller', 'K-1', 'V-1');"
        "INSERT INTO LOV_BELEGE VALUES (9002, 5002, 'A-200', 'VKBELEGART_30_BETRIEBSAUFTRAG', 'Tür O''Brien', 'K-2', NULL);"
        "INSERT INTO LOV_BELEGE VALUES (NULL, 5003, 'A-300', 'VKBELEGART_20_AUFTRAG', 'ohne Id', NULL, NULL);");
}

}  // namespace

Def UpgradeFixture::DefinitionAt(const std::string& table, int build)
{
    // Strictly below: build 1711 still gets the definition listed at 1712, build 1712 the one
    // after it. Past the last entry the current definition holds.
    for (const Era& e : Eras(table))
        if (build < e.fromBuild) return e.make();
    return Current(table);
}

Def UpgradeFixture::DefinitionOfVersion(const std::string& table, int version)
{
    Def current = Current(table);
    if (current && current->GetVersionNumber() == version) return current;
    for (const Era& e : Eras(table)) {
        Def d = e.make();
        if (d && d->GetVersionNumber() == version) return d;
    }
    return nullptr;
}

bool UpgradeFixture::Write(const std::string& path, int build, int orders)
{
    Y_DataBase db;
    if (!db.Open(path)) return false;
    // Orders and positions share one count, so the order each position points to exists. The first
    // ids lie far below 100000, where the id counter is set to go on, so rows that an upgrade adds
    // can be told apart by their id.
    const struct {
        const char* table;
        int rows;
        long long firstId;
    } contents[] = {
        {"FERTIGUNGSAUFTRAG", orders, 101}, {"FERTIGUNGSBELEG", 2, 201}, {"FERTIGUNGSPOSITION", orders, 301}, {"DorvEinstellungen", 1, 32900}};
    if (!db.BeginTransaction()) return false;
    bool ok = true;
    for (const auto& c : contents) {
        Def def = DefinitionAt(c.table, build);
        // Once ok is false, the rest of this chain and of the loop runs no more SQL, and a null
        // def is not read.
        ok = ok && def && db.Execute(YdiCreateTableSql(*def));
        for (int i = 0; ok && i < def->GetIndexCount(); ++i) ok = db.Execute(YdiCreateIndexSql(*def, *def->GetIndex(i)));
        ok = ok && InsertRows(db, *def, c.rows, c.firstId) && db.SetTableVersion(c.table, def->GetVersionNumber());
    }
    // The split-rule settings row of the same table, under its own id.
    if (ok) {
        Def def = DefinitionAt("DorvEinstellungen", build);
        // With r = 1 the id becomes 32910 + 1 = 32911, and row 1 gets NULL as its class name where
        // the build has that column.
        ok = InsertRows(db, *def, 1, 32911 - 1, 1);
    }
    ok = ok && WriteSalesTables(db);
    // The id counter of a used database stands beyond every id it gave out.
    ok = ok && db.Execute("UPDATE YDI_IDCOUNTER SET NEXTID = 100000");
    if (!ok) {
        db.RollbackTransaction();
        return false;
    }
    return db.CommitTransaction() && Y_UpgradeFramework::SetRecordedBuild(db, Y_Uc_DorvUpgrade::ModuleKey, build);
}

// ---- RawDb

RawDb::RawDb(const std::string& path) { sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr); }

RawDb::~RawDb() { sqlite3_close_v2(m_db); }

std::vector<std::string> RawDb::Column(const std::string& sql)
{
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    // A statement that does not compile comes back as one row starting with ERROR, so a failing
    // comparison in a test shows SQLite's message. No statement exists then, so nothing needs
    // finalizing.
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return {"ERROR: " + std::string(sqlite3_errmsg(m_db))};
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // The text belongs to SQLite and lasts until the next step or the finalize, so it is
        // copied here.
        out.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
    }
    sqlite3_finalize(st);
    return out;
}

std::string RawDb::Value(const std::string& sql)
{
    auto v = Column(sql);
    return v.empty() ? std::string() : v.front();
}

long long RawDb::Count(const std::string& table) { return std::stoll(Value("SELECT COUNT(*) FROM " + table)); }

bool RawDb::Exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

std::vector<std::string> RawDb::Rows(const std::string& table, const std::vector<std::string>& columns)
{
    std::string expr;
    // quote() writes values as SQL literals, so the text '1' and the number 1 stay different. At
    // least one column must be given, as the first is also the sort key.
    for (const std::string& c : columns) expr += (expr.empty() ? "" : " || '|' || ") + ("COALESCE(quote(" + c + "), 'NULL')");
    return Column("SELECT " + expr + " FROM " + table + " ORDER BY " + columns.front());
}

std::vector<std::string> RawDb::Schema(const std::string& table)
{
    // Indexes that SQLite makes itself for a key or UNIQUE have no statement in sqlite_master and
    // are left out.
    return Column("SELECT type || ' ' || name || ': ' || sql FROM sqlite_master WHERE tbl_name = '" + table +
                  "' AND sql IS NOT NULL ORDER BY type, name");
}
