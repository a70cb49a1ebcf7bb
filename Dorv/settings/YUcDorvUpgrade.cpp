/*
 * Lifts the module's tables from older builds to the current one. RunUpgrade hands this object to
 * a Y_UpgradeFramework; the two step lists name the steps, and OnStructureUpgrade and
 * OnDataUpgrade turn a name back into a method. A structure step goes through RunTablePart, which
 * looks at the table's version, changes the database and the in-memory definition side by side and
 * sets the new version last. The versions form a chain per table, so a step's start and end
 * versions must fit its neighbours. Build 1712 also converts text keys into numbers and drops the
 * text columns.
 */
#include "Dorv/settings/YUcDorvUpgrade.h"
#include "YUI32U.h"

#include "Dorv/frame/YUcDorv.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"

namespace {

constexpr const char* FAuftrag = "FERTIGUNGSAUFTRAG";
constexpr const char* FBeleg = "FERTIGUNGSBELEG";
constexpr const char* FPosition = "FERTIGUNGSPOSITION";
constexpr const char* Einstellungen = "DorvEinstellungen";

// The step lists and the dispatch both build their names here, so the two agree: 417 gives
// "structureupgradestep_dorv_build417".
Y_LStringW StructureStepName(int build) { return "structureupgradestep_dorv_build" + Y_LStringW::FromInt(build); }
Y_LStringW DataStepName(int build) { return "dataupgradestep_dorv_build" + Y_LStringW::FromInt(build); }

// The same builds must stand in the table of OnStructureUpgrade. A build listed here alone would
// match no entry there, and its step would report success without changing a table.
constexpr int StructureBuilds[] = {417, 532, 830, 1001, 1002, 1709, 1712, 1901, 1903, 1906, 2305, 3402, 3552, 4001};
// OnDataUpgrade compares with these builds one by one, so a new build needs a branch there too;
// without one its step would just commit an empty transaction.
constexpr int DataBuilds[] = {417, 830, 908, 909, 1901};

}  // namespace

// One table's share of a structure step: when it runs, the definition it starts from, what it adds.
struct Y_Uc_DorvUpgrade::TablePart {
    struct Column {
        const char* name;
        AT_DataType type;
        int width;
        const char* after;
    };
    struct Index {
        const char* name;
        const char* column;
    };
    const char* table;
    int runVersion;       // the part runs at this version (exact) or below it
    bool exact;
    std::unique_ptr<Y_DataContainerDef> (*historic)();
    std::vector<Column> columns;
    std::vector<Index> indexes;
    // Must reach runVersion or, for an exact part, differ from it; otherwise the part would run
    // again on the next upgrade.
    int newVersion;
};

Y_Uc_DorvUpgrade::Y_Uc_DorvUpgrade(IWorkSpace* workSpace) : Y_Uc_UpgradeBasis(workSpace) {}

Y_Uc_DorvUpgrade::~Y_Uc_DorvUpgrade() = default;

Y_Uc_Basis* Y_Uc_DorvUpgrade::Create(IWorkSpace* workSpace) { return new Y_Uc_DorvUpgrade(workSpace); }

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvUpgrade::Clone() const
{
    return std::unique_ptr<Y_Uc_Basis>(new Y_Uc_DorvUpgrade(GetWorkSpace()));
}

// ---- the framework's run ----

bool Y_Uc_DorvUpgrade::RunUpgrade(const Y_UpgradeFramework::Observer& observer)
{
    Y_DataBase* db = GetUpgradeDataBase();
    if (!db) return false;
    // MakeUpgradePlan builds its framework from the same five arguments. They must stay alike, or
    // the plan would rest on other input than the run.
    Y_UpgradeFramework framework(*db, *this, ModuleKey, CurrentBuild, Y_Uc_Dorv::GetOwnedTableDefinitions());
    return framework.Run(observer);
}

bool Y_Uc_DorvUpgrade::MakeUpgradePlan(Y_UpgradePlan& plan)
{
    Y_DataBase* db = GetUpgradeDataBase();
    if (!db) return false;
    Y_UpgradeFramework framework(*db, *this, ModuleKey, CurrentBuild, Y_Uc_Dorv::GetOwnedTableDefinitions());
    return framework.MakePlan(plan);
}

bool Y_Uc_DorvUpgrade::IsUpgradeNeeded(Y_DataBase& db)
{
    return Y_UpgradeFramework::IsUpgradeNeeded(db, ModuleKey, CurrentBuild, Y_Uc_Dorv::GetOwnedTableDefinitions());
}

// ---- step lists and dispatch ----

std::unique_ptr<Upgrade::Y_StructureUpgradeStepList> Y_Uc_DorvUpgrade::CreateStructureUpgradeSteps()
{
    auto list = std::make_unique<Upgrade::Y_StructureUpgradeStepList>();
    for (int build : StructureBuilds) list->Add(ModuleKey, build, StructureStepName(build));
    return list;
}

std::unique_ptr<Upgrade::Y_DataUpgradeStepList> Y_Uc_DorvUpgrade::CreateDataUpgradeSteps()
{
    auto list = std::make_unique<Upgrade::Y_DataUpgradeStepList>();
    for (int build : DataBuilds) list->Add(ModuleKey, DataStepName(build));
    return list;
}

bool Y_Uc_DorvUpgrade::OnStructureUpgrade(const Y_LStringW& step)
{
    using Step = bool (Y_Uc_DorvUpgrade::*)();
    static const std::pair<int, Step> steps[] = {
        {417, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild417},   {532, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild532},
        {830, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild830},   {1001, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild1001},
        {1002, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild1002}, {1709, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild1709},
        {1712, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild1712}, {1901, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild1901},
        {1903, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild1903}, {1906, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild1906},
        {2305, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild2305}, {3402, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild3402},
        {3552, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild3552}, {4001, &Y_Uc_DorvUpgrade::StructureUpgradeToBuild4001},
    };
    for (const auto& [build, run] : steps) {
        if (!step.EqualsNoCase(StructureStepName(build))) continue;
        // Build 1712 takes three methods instead of the one in the table. The chain stops at the
        // first false, so the text columns are dropped only after the conversion has succeeded.
        if (build != 1712) return (this->*run)();
        // The text keys are turned into numbers between adding the number columns and dropping the texts.
        return StructureUpgradeToBuild1712() && DataUpgradeEnumDirektBuild1712() && FinalizerUpgradeToBuild1712();
    }
    // A name without an entry counts as done.
    return true;
}

bool Y_Uc_DorvUpgrade::OnDataUpgrade(const Y_LStringW& step, int build)
{
    // These two steps return before the transaction below is opened. With build 829 the step for
    // 830 runs; with 830 it has nothing to do and gives true.
    if (step.EqualsNoCase(DataStepName(830))) return build < 830 ? DataUpgradeFAuftragToBuild830() : true;
    if (step.EqualsNoCase(DataStepName(1901))) return build < 1901 ? DataUpgradeEinstellungenBuild1901() : true;
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return false;
    Y_WaitIndicator wait(0);
    // The remaining steps run inside this one transaction, so a step's changes are kept or dropped
    // as a whole.
    if (!ws->BeginTransaction(Y_LockList())) return false;
    bool ok = true;
    if (step.EqualsNoCase(DataStepName(417))) ok = DataUpgradeFAuftragArt(build);
    else if (step.EqualsNoCase(DataStepName(908))) ok = DataUpgradeFPositionToBuild908(build);
    else if (step.EqualsNoCase(DataStepName(909))) ok = DataUpgradeFBelegToBuild909(build);
    if (!ok) {
        Y_Error error;
        error.AddTailErrKey("YAF_ERR_AENDERN_OBJEKT");
        YGetActiveErrorHandler()->ReportError(error);
        ws->RollbackTransaction();
        return false;
    }
    return ws->CommitTransaction();
}

// ---- column and index operations ----

bool Y_Uc_DorvUpgrade::InsertDataContDefColumn(Y_DataContainerDef* def, const Y_ColumnDef& column, const Y_LStringW& after)
{
    // A preceding column the definition lacks puts the column at the end, as the database does.
    return def && def->InsertColumnAfter(column, after);
}

bool Y_Uc_DorvUpgrade::InsertNewColumnAfter(std::unique_ptr<Y_DataContainerDef>& def, const Y_ColumnDef& column,
                                            const Y_LStringW& after)
{
    // The database column comes first, then the same change in the definition, which the rest of
    // the part uses as its picture of the table. A failed database call leaves the definition
    // alone.
    if (!def || !InsertColumnAfter(def.get(), after, column)) return false;
    return InsertDataContDefColumn(def.get(), column, after);
}

bool Y_Uc_DorvUpgrade::AddNewIndex(std::unique_ptr<Y_DataContainerDef>& def, const Y_IndexDef& index)
{
    if (!def || !CreateIndex(def.get(), index)) return false;
    return def->AddIndex(new Y_IndexDef(index));
}

// Brings the column called oldName to the length, null rule and name of the given column, with a
// database call just for the properties that differ. A difference in data type is not looked at.
bool Y_Uc_DorvUpgrade::UpdateColumn(std::unique_ptr<Y_DataContainerDef>& def, const Y_ColumnDef& column,
                                    const Y_LStringW& oldName)
{
    if (!def) return false;
    Y_ColumnDef* current = def->GetColumnByName(oldName);
    // Without a column of the old name there is nothing to change, which counts as success; a
    // column renamed earlier passes here on a second run.
    if (!current) return true;
    bool ok = true;
    if (current->GetMaxLength() != column.GetMaxLength()) {
        Y_ColumnDef sized(*current);
        sized.SetMaxLength(column.GetMaxLength());
        // The call stands left of && here and below, so it is made whatever happened before: a
        // failure is remembered in ok while the remaining differences are still worked on.
        ok = AlterColumnSize(def.get(), sized) && ok;
        current->SetMaxLength(column.GetMaxLength());
    }
    if (current->AllowsNull() != column.AllowsNull()) {
        Y_ColumnDef rule(*current);
        rule.SetAllowsNull(column.AllowsNull());
        ok = AlterColumnNullAllowed(def.get(), rule) && ok;
        current->SetAllowsNull(column.AllowsNull());
    }
    // The rename comes last because the two changes above address the column by its old name. A
    // name that differs in letter case alone is not renamed.
    if (!current->GetName().EqualsNoCase(column.GetName())) {
        ok = RenameColumn(def.get(), *current, column.GetName()) && ok;
        current->SetName(column.GetName());
    }
    return ok;
}

// ---- structure steps ----

bool Y_Uc_DorvUpgrade::RunTablePart(const TablePart& part)
{
    const int version = GetTableVersion(part.table);
    // The step for build 532 is exact with 1, so a table at 0 or 2 is passed over. The step for
    // build 2305 is not exact and has 7, so a table at 6 runs and one at 7 is passed over.
    if (part.exact ? version != part.runVersion : version >= part.runVersion) return true;
    // A table the database never had is made whole by the framework at the end.
    Y_DataBase* db = GetUpgradeDataBase();
    if (!db || !db->TableExists(part.table)) return db != nullptr;
    std::unique_ptr<Y_DataContainerDef> def = part.historic();
    if (!def) return false;
    for (const auto& c : part.columns) {
        Y_ColumnDef column(c.name, c.type, c.width);
        // Existing rows have no value for the new column, so it must allow null.
        column.SetAllowsNull(true);
        if (!InsertNewColumnAfter(def, column, c.after)) return false;
    }
    for (const auto& x : part.indexes)
        if (!AddNewIndex(def, Y_IndexDef(x.name, x.column, false, true))) return false;
    // Set last, so a part that stops halfway keeps its old version and is not taken for done.
    return SetTableVersion(part.table, part.newVersion);
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild417()
{
    // Version 0 becomes 1, the version that the step for build 532 waits for; that one hands on 2
    // to build 830, which ends at 3.
    return RunTablePart({FAuftrag, 0, true, &CreateDataContDefFAuftragBuild416,
                         {{"FAX_AUFTRAGART", AT_DATATYPE_STRING, 30, "FAX_MODUSER"}},
                         {{"FAX_IDX_ON_AUFTRAGART", "FAX_AUFTRAGART"}}, 1});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild532()
{
    return RunTablePart({FAuftrag, 1, true, &CreateDataContDefFAuftragBuild531,
                         {{"FAX_DETAILS", AT_DATATYPE_BLOB, 0, "FAX_MONTAGETEXT"}}, {}, 2});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild830()
{
    return RunTablePart({FAuftrag, 2, true, &CreateDataContDefFAuftragBuild829,
                         {{"FAX_BELEG_LAND", AT_DATATYPE_STRING, 20, "FAX_BELEG_ISOLAND"},
                          {"FAX_LIEFER_LAND", AT_DATATYPE_STRING, 20, "FAX_LIEFER_ISOLAND"}},
                         {}, 3});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild1001()
{
    // The position table enters the chain at version 1; a table at 0 is passed over here.
    return RunTablePart({FPosition, 1, true, &CreateDataContDefFPositionBuild1000,
                         {{"FAP_URAUFTRAGNR", AT_DATATYPE_STRING, 30, "FAP_BELEGART"}},
                         {{"INDEX_FAP_URAUFTRAGNR_ASC", "FAP_URAUFTRAGNR"}}, 2});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild1002()
{
    return RunTablePart({FBeleg, 1, true, &CreateDataContDefFBelegBuild1001,
                         {{"FAB_URAUFTRAGNR", AT_DATATYPE_STRING, 30, "FAB_BELEGART"}},
                         {{"INDEX_FAB_URAUFTRAGNR_ASC", "FAB_URAUFTRAGNR"}}, 2});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild1709()
{
    return RunTablePart({FBeleg, 2, true, &CreateDataContDefFBelegBuild1708,
                         {{"FAB_TOUR", AT_DATATYPE_STRING, 100, "FAB_MONTAGETEXT"}}, {{"INDEX_FAB_TOUR_ASC", "FAB_TOUR"}}, 3});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild1712()
{
    // Puts the number columns beside the text columns, which the conversion still has to read.
    // FAX_IAUFTRAGART goes behind FAX_MODUSER, where build 417 put FAX_AUFTRAGART, so it stands in
    // that column's place once the text is dropped. The new versions 4, 4 and 3 are the ones the
    // conversion asks for and must be changed together with it. A table that got its columns in an
    // earlier run is passed over.
    return RunTablePart({FAuftrag, 4, false, &CreateDataContDefFAuftragBuild1711_3,
                         {{"FAX_IAUFTRAGART", AT_DATATYPE_INTEGER, 0, "FAX_MODUSER"},
                          {"FAX_IAUFTRAGSTATUS", AT_DATATYPE_INTEGER, 0, "FAX_ERFASSER"},
                          {"FAX_IDRUCKSTATUS", AT_DATATYPE_INTEGER, 0, "FAX_AUFTRAGUSER"}},
                         {{"FAX_IDX_ON_IAUFTRAGART", "FAX_IAUFTRAGART"},
                          {"FAX_IDX_ON_IAUFTRAGSTATUS", "FAX_IAUFTRAGSTATUS"},
                          {"FAX_IDX_ON_IDRUCKSTATUS", "FAX_IDRUCKSTATUS"}},
                         4}) &&
           RunTablePart({FBeleg, 4, false, &CreateDataContDefFBelegBuild1711_3,
                         {{"FAB_IBELEGART", AT_DATATYPE_INTEGER, 0, "FAB_BELEGNR"},
                          {"FAB_IFBELEGSTATUS", AT_DATATYPE_INTEGER, 0, "FAB_BEZEICHNUNG"}},
                         {{"INDEX_FAB_IBELEGART_ASC", "FAB_IBELEGART"}, {"INDEX_FAB_IFSTATUS_ASC", "FAB_IFBELEGSTATUS"}},
                         4}) &&
           RunTablePart({FPosition, 3, false, &CreateDataContDefFPositionBuild1711_2,
                         {{"FAP_IBELEGART", AT_DATATYPE_INTEGER, 0, "FAP_BELEGNR"},
                          {"FAP_IFPOSSTATUS", AT_DATATYPE_INTEGER, 0, "FAP_POS_TTECKEY"}},
                         {{"INDEX_FAP_IBELEGART_ASC", "FAP_IBELEGART"}, {"INDEX_FAP_IFSTATUS_ASC", "FAP_IFPOSSTATUS"}},
                         3});
}

// Fills the number columns: for a pair of columns it first looks for unknown texts, then runs one
// update per key. An update depends on the text alone, so a repeated run writes the same numbers.
// Rows with a null text match no update, and their number is not set here.
bool Y_Uc_DorvUpgrade::DataUpgradeEnumDirektBuild1712()
{
    struct Key {
        const char* text;
        int value;
    };
    struct Conversion {
        const char* table;
        int version;
        const char* intColumn;
        const char* textColumn;
        std::vector<Key> keys;
    };
    // The number cannot be read from the key's name: FAUFTRAGART_10_GLAS becomes 1 and
    // FAUFTRAGART_90_SONSTIGE 2, while FAUFTRAGSTATUS_9_FERTIG becomes 9.
    static const Conversion conversions[] = {
        {FAuftrag, 4, "FAX_IAUFTRAGART", "FAX_AUFTRAGART",
         {{"FAUFTRAGART_00_AV", 0}, {"FAUFTRAGART_10_GLAS", 1}, {"FAUFTRAGART_90_SONSTIGE", 2}}},
        {FAuftrag, 4, "FAX_IAUFTRAGSTATUS", "FAX_AUFTRAGSTATUS", {{"FAUFTRAGSTATUS_0_ERFASST", 0}, {"FAUFTRAGSTATUS_9_FERTIG", 9}}},
        {FAuftrag, 4, "FAX_IDRUCKSTATUS", "FAX_DRUCKSTATUS", {{"FAUFTRAGDRUCK_0_OHNE", 0}, {"FAUFTRAGDRUCK_5_GEDRUCKT", 1}}},
        {FBeleg, 4, "FAB_IBELEGART", "FAB_BELEGART", {{"VKBELEGART_20_AUFTRAG", 20}, {"VKBELEGART_30_BETRIEBSAUFTRAG", 30}}},
        {FBeleg, 4, "FAB_IFBELEGSTATUS", "FAB_FBELEGSTATUS",
         {{"DORV_0_VERFUEGBAR", 0}, {"DORV_5_INPRODUKTION", 5}, {"DORV_7_TEILFERTIG", 7}, {"DORV_9_FERTIG", 9}}},
        {FPosition, 3, "FAP_IBELEGART", "FAP_BELEGART", {{"VKBELEGART_20_AUFTRAG", 20}, {"VKBELEGART_30_BETRIEBSAUFTRAG", 30}}},
        {FPosition, 3, "FAP_IFPOSSTATUS", "FAP_FPOSSTATUS",
         {{"DORV_0_VERFUEGBAR", 0}, {"DORV_4_INFREMDPRODUKTION", 4}, {"DORV_9_FERTIG", 9}}},
    };
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return false;
    bool ok = true;
    for (const Conversion& c : conversions) {
        // At a lower version the number columns are not there yet, and at a higher one the text
        // columns are gone, so the statements below would have nothing to work on.
        if (GetTableVersion(c.table) != c.version) continue;
        // A text that is none of the known keys would be lost with its column: it stops the step,
        // and the text columns stay until the rows are set right.
        std::string known;
        for (const Key& k : c.keys) known += std::string(known.empty() ? "" : ", ") + "'" + k.text + "'";
        std::unique_ptr<Y_DynamicDataObjectSequence> unknown = ws->DynamicSQLFind(
            std::string("SELECT ") + c.textColumn + " AS KEYTEXT, COUNT(*) AS ROWCOUNT FROM " + c.table + " WHERE " +
                c.textColumn + " IS NOT NULL AND " + c.textColumn + " NOT IN (" + known + ") GROUP BY " + c.textColumn,
            10);
        if (!unknown) return false;
        for (int i = 0; i < unknown->GetAnzahl(); ++i) {
            X_String text;
            X_Int64 rows;
            unknown->GetElement(i)->GetString("KEYTEXT", text);
            unknown->GetElement(i)->GetInt64("ROWCOUNT", rows);
            Y_Error error;
            error.AddTailErrKey("DORV_ERR_UPGRADE_UNKNOWN_KEY",
                                {c.table, c.textColumn, text.IsNull() ? Y_LStringW() : text.Get(), Y_LStringW::FromInt(static_cast<int>(rows.Get()))});
            YGetActiveErrorHandler()->ReportError(error);
            ok = false;
        }
        // Once an unknown text has turned up, ok stays false: later columns are still searched and
        // reported, but nothing more is converted. Columns converted before that are simply
        // written again by the next run.
        if (!ok) continue;
        for (const Key& k : c.keys) {
            // The key FAUFTRAGDRUCK_5_GEDRUCKT gives UPDATE [FERTIGUNGSAUFTRAG] SET
            // [FAX_IDRUCKSTATUS] = 1 WHERE [FAX_DRUCKSTATUS] = 'FAUFTRAGDRUCK_5_GEDRUCKT'.
            const std::string sql = std::string("UPDATE [") + c.table + "] SET [" + c.intColumn + "] = " + std::to_string(k.value) +
                                    " WHERE [" + c.textColumn + "] = '" + k.text + "'";
            if (!SQLDirekt(sql)) return false;
        }
    }
    return ok;
}

// Removes the text columns and must run after the conversion, since the texts cannot be read
// afterwards. The tables go from 4 to 5, 4 to 5 and 3 to 4, which also keeps the conversion from
// touching them again.
bool Y_Uc_DorvUpgrade::FinalizerUpgradeToBuild1712()
{
    struct Part {
        const char* table;
        int below;
        std::unique_ptr<Y_DataContainerDef> (*historic)();
        std::vector<const char*> indexes;
        std::vector<const char*> columns;
        int newVersion;
    };
    const Part parts[] = {
        {FAuftrag, 5, &CreateDataContDefFAuftragBuild1711_4,
         {"FAX_IDX_ON_AUFTRAGART", "FAX_IDX_ON_AUFTRAGSTATUS", "FAX_IDX_ON_DRUCKSTATUS"},
         {"FAX_AUFTRAGART", "FAX_AUFTRAGSTATUS", "FAX_DRUCKSTATUS"}, 5},
        {FBeleg, 5, &CreateDataContDefFBelegBuild1711_4, {"INDEX_FAB_BELEGART_ASC", "INDEX_FAB_FSTATUS_ASC"},
         {"FAB_BELEGART", "FAB_FBELEGSTATUS"}, 5},
        {FPosition, 4, &CreateDataContDefFPositionBuild1711_3, {"INDEX_FAP_BELEGART_ASC", "INDEX_FAP_FSTATUS_ASC"},
         {"FAP_BELEGART", "FAP_FPOSSTATUS"}, 4},
    };
    Y_DataBase* db = GetUpgradeDataBase();
    if (!db) return false;
    for (const Part& p : parts) {
        // Tables finished in an earlier run are passed over, so a run that broke off between two
        // tables goes on with the second.
        if (GetTableVersion(p.table) >= p.below || !db->TableExists(p.table)) continue;
        std::unique_ptr<Y_DataContainerDef> def = p.historic();
        if (!def) return false;
        // The indexes go before the columns, since a database may refuse to drop a column that an
        // index still uses. The definition follows each drop, so it matches the table when the
        // next one is made.
        for (const char* index : p.indexes) {
            if (!DropIndex(def.get(), index)) return false;
            def->RemoveIndex(index);
        }
        for (const char* column : p.columns) {
            if (!DropColumn(def.get(), column)) return false;
            def->RemoveColumn(column);
        }
        if (!SetTableVersion(p.table, p.newVersion)) return false;
    }
    return true;
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild1901()
{
    // The width of 50 is what the databases of that build got; the current definition says 20.
    return RunTablePart({Einstellungen, 1, false, &CreateDataContDefEinstellungenBuild1900,
                         {{"DVE_CLASSNAME", AT_DATATYPE_STRING, 50, "DVE_MODUSER"}}, {}, 1});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild1903()
{
    // Build 1712 left this table at 4, so it runs here and ends at 5.
    return RunTablePart({FPosition, 5, false, &CreateDataContDefFPositionBuild1902,
                         {{"FAP_TECHNIKINFO", AT_DATATYPE_BLOB, 0, "FAP_PICTURE"}}, {}, 5});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild1906()
{
    return RunTablePart({FAuftrag, 6, false, &CreateDataContDefFAuftragBuild1905,
                         {{"FAX_TECHNIKMODULE", AT_DATATYPE_INTEGER, 0, "FAX_MONTAGETEXT"}}, {}, 6});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild2305()
{
    // The new column goes behind FAX_TECHNIKMODULE, which build 1906 added, so the definition this
    // step starts from must already hold that column.
    return RunTablePart({FAuftrag, 7, false, &CreateDataContDefFAuftragBuild2304,
                         {{"FAX_FPLANUNG", AT_DATATYPE_INTEGER, 0, "FAX_TECHNIKMODULE"}},
                         {{"FAX_IDX_ON_FPLANUNG", "FAX_FPLANUNG"}}, 7});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild3402()
{
    return RunTablePart({FPosition, 6, false, &CreateDataContDefFPositionBuild3401,
                         {{"FAP_POSNRARCH", AT_DATATYPE_STRING, 50, "FAP_POSNR"}},
                         {{"INDEX_FAP_POSNRARCH_ASC", "FAP_POSNRARCH"}}, 6});
}

// The second table is not touched when the first fails; on a repeat, a first table found at 8 is
// passed over. The index names do not follow the column names: FAX_IDX_ON_ROLLADENLIEFERTERMIN
// lies on FAX_ROLLADENLIEFERDATUM. Code that drops these indexes later must use the spellings
// given here.
bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild3552()
{
    // Both after the glass delivery text, the text first: the date ends up between the two texts.
    return RunTablePart({FAuftrag, 8, false, &CreateDataContDefFAuftragBuild3551,
                         {{"FAX_ROLLADENLIEFERTEXT", AT_DATATYPE_STRING, 50, "FAX_GLASLIEFERTEXT"},
                          {"FAX_ROLLADENLIEFERDATUM", AT_DATATYPE_DATE, 0, "FAX_GLASLIEFERTEXT"}},
                         {{"FAX_IDX_ON_ROLLADENLIEFERTERMIN", "FAX_ROLLADENLIEFERDATUM"},
                          {"FAX_IDX_ON_ROLLADENLIEFERTEEXT", "FAX_ROLLADENLIEFERTEXT"}},
                         8}) &&
           RunTablePart({FBeleg, 6, false, &CreateDataContDefFBelegBuild3551,
                         {{"FAB_ROLLADENLIEFERTEXT", AT_DATATYPE_STRING, 50, "FAB_GLASLIEFERTEXT"},
                          {"FAB_ROLLADENLIEFERDATUM", AT_DATATYPE_DATE, 0, "FAB_GLASLIEFERTEXT"}},
                         {{"INDEX_FAB_ROLLADENLIEFERTERMIN", "FAB_ROLLADENLIEFERDATUM"},
                          {"INDEX_FAB_ROLLADENLIEFERTEEXT", "FAB_ROLLADENLIEFERTEXT"}},
                         6});
}

bool Y_Uc_DorvUpgrade::StructureUpgradeToBuild4001()
{
    // Ends the position table's chain at 7; a further step of this kind for it would need 8 as
    // both its run version and its new version.
    return RunTablePart({FPosition, 7, false, &CreateDataContDefFPositionBuild4000,
                         {{"FAP_ADDITIONAL", AT_DATATYPE_BLOB, 0, "FAP_TECHNIKINFO"}}, {}, 7});
}
