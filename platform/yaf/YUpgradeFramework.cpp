/*
 * Brings a module's database from its recorded build to the current one. MakePlan compares the
 * builds and collects the steps; Run then takes them in a fixed order: structure steps, filling of
 * empty texts, data steps, finalizers, and last the check of the tables against their definitions.
 * Each step commits in a transaction of its own, while the new build is recorded only in the last
 * one. After a failure the earlier steps therefore stay done and the next run starts again from
 * the first, so steps must bear being repeated.
 */
#include "yaf/YUpgradeFramework.h"

#include "yrl/YDate.h"

namespace {

void Report(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail = Y_LStringW())
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    if (!detail.IsEmpty()) e.AddTailDetailError(detail);
    YGetActiveErrorHandler()->ReportError(e);
}

// The primary key on MODULE gives each module one row, and the ON CONFLICT clause in
// SetRecordedBuild depends on it.
bool EnsureBuildTable(Y_DataBase& db)
{
    return db.Execute(std::string("CREATE TABLE IF NOT EXISTS ") + Y_UpgradeFramework::BuildTable +
                      " (MODULE TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, BUILD INTEGER NOT NULL, UPGRADED TEXT NOT NULL)");
}

template <class List>
void Collect(const List* list, const Y_LStringW& module, std::vector<Upgrade::Y_UpgradeStep>& out, int aboveBuild = -1)
{
    if (!list) return;
    for (int i = 0; i < list->GetCount(); ++i) {
        const Upgrade::Y_UpgradeStep& s = list->GetAt(i);
        // Steps up to and including the given build count as done: with 120 recorded, a step of
        // build 120 is left out and one of 121 is taken. Data and finalizer steps carry build 0,
        // so they are collected with the default of -1, which turns the filter off.
        if (s.module.EqualsNoCase(module) && (aboveBuild < 0 || s.build > aboveBuild)) out.push_back(s);
    }
}

}  // namespace

// The definitions are held as plain pointers and must outlive this object. Null entries are
// allowed and skipped wherever the list is walked.
Y_UpgradeFramework::Y_UpgradeFramework(Y_DataBase& db, Y_Uc_UpgradeBasis& upgrade, const Y_LStringW& module,
                                       int currentBuild, std::vector<const Y_DataContainerDef*> currentDefinitions)
    : m_db(db), m_upgrade(upgrade), m_module(module), m_currentBuild(currentBuild), m_defs(std::move(currentDefinitions))
{
}

bool Y_UpgradeFramework::GetRecordedBuild(Y_DataBase& db, const Y_LStringW& module, int& build)
{
    // A database that was never stamped has no such table, and a SELECT on it would fail. On every
    // false return build keeps the value it had.
    if (!db.TableExists(BuildTable)) return false;
    Y_DbStatement st = db.Prepare(std::string("SELECT BUILD FROM ") + BuildTable + " WHERE MODULE = ?");
    if (!st.IsValid()) return false;
    st.BindText(0, module.str());
    if (st.Step() != Y_DbStatement::Row) return false;
    build = static_cast<int>(st.ColumnInt64(0));
    return true;
}

bool Y_UpgradeFramework::SetRecordedBuild(Y_DataBase& db, const Y_LStringW& module, int build)
{
    // Conform calls this inside the transaction of its step, so BeginTransaction has to work
    // nested.
    if (!db.BeginTransaction()) return false;
    bool ok = EnsureBuildTable(db);
    if (ok) {
        Y_DbStatement st = db.Prepare(std::string("INSERT INTO ") + BuildTable + " (MODULE, BUILD, UPGRADED) VALUES (?, ?, ?)"
                                      " ON CONFLICT (MODULE) DO UPDATE SET BUILD = excluded.BUILD, UPGRADED = excluded.UPGRADED");
        ok = st.IsValid();
        if (ok) {
            st.BindText(0, module.str());
            st.BindInt64(1, build);
            st.BindText(2, Y_RuntimeClock::Now().ToISO().str());
            // An INSERT returns no row, so anything but an error counts as success.
            ok = st.Step() != Y_DbStatement::Error;
            if (!ok) db.ReportSqlError("YDI_ERR_SQL", {BuildTable});
        }
    }
    if (!ok) {
        db.RollbackTransaction();
        return false;
    }
    return db.CommitTransaction();
}

// Fills the entry and returns whether the table is out of date. A missing table is not, since it
// can be made new. One at version 2 against a current 3 is, and so is one without a recorded
// version, which counts as -1.
bool Y_UpgradeFramework::ReadTable(Y_DataBase& db, const Y_DataContainerDef& def, Y_UpgradePlan::Table& table)
{
    table.name = def.GetTableName();
    table.currentVersion = def.GetVersionNumber();
    table.exists = db.TableExists(def.GetTableName());
    int version = -1;
    table.version = db.GetTableVersion(def.GetTableName(), version) ? version : -1;
    // An existing table without a recorded version is as old as can be.
    return table.exists && table.version < table.currentVersion;
}

bool Y_UpgradeFramework::IsUpgradeNeeded(Y_DataBase& db, const Y_LStringW& module, int currentBuild,
                                         const std::vector<const Y_DataContainerDef*>& currentDefinitions)
{
    int build = 0;
    // A recorded build decides alone, and table versions are looked at only without one. An empty
    // database has neither a build nor old tables and so needs no upgrade.
    if (GetRecordedBuild(db, module, build)) return build < currentBuild;
    for (const Y_DataContainerDef* def : currentDefinitions) {
        Y_UpgradePlan::Table t;
        if (def && ReadTable(db, *def, t)) return true;
    }
    return false;
}

// The outcome is in the plan, not in the return value: an upgrade that cannot be done also returns
// true, with possible false and the reason in why.
bool Y_UpgradeFramework::MakePlan(Y_UpgradePlan& plan)
{
    plan = Y_UpgradePlan();
    plan.module = m_module;
    plan.currentBuild = m_currentBuild;
    plan.smallestBuild = m_upgrade.GetSmallestUpgradableBuild();
    plan.hasBuild = GetRecordedBuild(m_db, m_module, plan.recordedBuild);
    bool olderTable = false;
    for (const Y_DataContainerDef* def : m_defs) {
        if (!def) continue;
        plan.tables.emplace_back();
        // ReadTable stands on the left so that it runs for every table. The other way round, the
        // first old table would cut the evaluation short and leave later entries unfilled.
        olderTable = ReadTable(m_db, *def, plan.tables.back()) || olderTable;
    }
    plan.needed = plan.hasBuild ? plan.recordedBuild < m_currentBuild : olderTable;
    if (!plan.needed) return true;
    if (!plan.hasBuild) {
        plan.possible = false;
        plan.why = "the database records no build of module " + m_module + ", so the steps it needs are not known";
        return true;
    }
    // The smallest build itself can still be upgraded: with a smallest build of 100, a recorded
    // 100 passes and 99 does not.
    if (plan.recordedBuild < plan.smallestBuild) {
        plan.possible = false;
        plan.why = "build " + Y_LStringW::FromInt(plan.recordedBuild) + " is older than the oldest build this one upgrades (" +
                   Y_LStringW::FromInt(plan.smallestBuild) + ")";
        return true;
    }
    // The lists may be null, which Collect takes as no steps. They end with this method, as the
    // plan holds copies.
    auto structure = m_upgrade.CreateStructureUpgradeSteps();
    auto data = m_upgrade.CreateDataUpgradeSteps();
    auto finalizer = m_upgrade.CreateFinalizerUpgradeSteps();
    Collect(structure.get(), m_module, plan.structureSteps, plan.recordedBuild);
    Collect(data.get(), m_module, plan.dataSteps);
    Collect(finalizer.get(), m_module, plan.finalizerSteps);
    return true;
}

// Runs one step in its own transaction and reports a step or commit that fails. Loaded objects are
// discarded either way, so a step must not hand them on to the next one.
bool Y_UpgradeFramework::InStep(const std::function<bool()>& step, const Y_LStringW& name)
{
    if (!m_db.BeginTransaction()) return false;
    const bool ok = step();
    // What the step loaded belongs to the state before a roll-back, or is of no further use.
    if (IWorkSpace* ws = m_upgrade.GetWorkSpace()) ws->DiscardLoadedObjects();
    if (ok && m_db.CommitTransaction()) return true;
    if (ok) {
        Report("YAF_ERR_UPGRADE_STEP", {m_module, name});   // the commit failed and rolled back itself
        return false;
    }
    m_db.RollbackTransaction();
    Report("YAF_ERR_UPGRADE_STEP", {m_module, name});
    return false;
}

// Sets NULL to an empty text in string columns whose current definition refuses NULL, so that
// these rows fit when Conform makes the table anew.
bool Y_UpgradeFramework::FillEmptyTexts()
{
    for (const Y_DataContainerDef* def : m_defs) {
        if (!def || !m_db.TableExists(def->GetTableName()) || Y_TableRebuild::MatchesDefinition(m_db, *def)) continue;
        std::vector<Y_LStringW> present;
        if (!Y_TableRebuild::ReadColumns(m_db, def->GetTableName(), present)) return false;
        // Walks the columns the table really has, since those the current definition adds may not
        // exist yet. A column unknown to the definition gives a null c and is passed over here;
        // Conform is the one that stops at it.
        for (const Y_LStringW& name : present) {
            const int at = def->FindColumn(name);
            const Y_ColumnDef* c = def->GetColumn(at);
            if (!c || c->GetType() != Y_ColumnType::String || c->AllowsNull()) continue;
            if (!m_db.Execute("UPDATE " + def->GetTableName().str() + " SET " + c->GetName().str() + " = '' WHERE " +
                              c->GetName().str() + " IS NULL"))
                return false;
        }
    }
    return true;
}

// Makes the missing tables, rebuilds those that differ, and stamps table versions and build. All
// of it runs in one step, so the stamps are kept only together with the tables they describe.
bool Y_UpgradeFramework::Conform(int build)
{
    for (const Y_DataContainerDef* def : m_defs) {
        if (!def) continue;
        if (!m_db.TableExists(def->GetTableName())) {
            if (!m_db.RegisterDataContainerDef(def)) return false;
        } else if (!Y_TableRebuild::MatchesDefinition(m_db, *def)) {
            // The table as it is, described by the current definition's columns: a column the
            // current definition does not know would be lost, so it stops the upgrade.
            std::vector<Y_LStringW> present;
            if (!Y_TableRebuild::ReadColumns(m_db, def->GetTableName(), present)) return false;
            Y_DataContainerDef before(def->GetTableName());
            for (const Y_LStringW& name : present) {
                const Y_ColumnDef* c = def->GetColumn(def->FindColumn(name));
                if (!c) {
                    Report("YAF_ERR_UPGRADE_UNKNOWN_COLUMN", {def->GetTableName(), name});
                    return false;
                }
                before.InsertColumnAfter(*c, Y_LStringW());
            }
            // No renames are passed, so columns are matched by name alone. A renamed column must
            // have been dealt with by a structure step, or its old name has already stopped the
            // loop above.
            if (!Y_TableRebuild::Rebuild(m_db, before, *def, {}, true)) return false;
        }
        if (!m_db.SetTableVersion(def->GetTableName(), def->GetVersionNumber())) return false;
    }
    return SetRecordedBuild(m_db, m_module, build);
}

bool Y_UpgradeFramework::Run(const Observer& observer)
{
    Y_UpgradePlan plan;
    if (!MakePlan(plan)) return false;
    if (!plan.needed) return true;
    if (!plan.possible) {
        Report("YAF_ERR_UPGRADE_IMPOSSIBLE", {m_module}, plan.why);
        return false;
    }
    // The two extra are the "prepare" and "finish" steps below. Three structure steps and one data
    // step give a count of 6, with index running from 0 to 5.
    const int count = static_cast<int>(plan.structureSteps.size() + plan.dataSteps.size() + plan.finalizerSteps.size()) + 2;
    int index = 0;
    auto run = [&](const Y_LStringW& stage, const Y_LStringW& name, const std::function<bool()>& step) {
        if (observer) observer(stage, name, index, count, false);
        if (!InStep(step, name)) return false;
        // Sent after the commit and with the same index as the first call. A step that fails gets
        // no second call.
        if (observer) observer(stage, name, index, count, true);
        ++index;
        return true;
    };
    for (const auto& s : plan.structureSteps)
        if (!run("structure", s.name, [&] { return m_upgrade.OnStructureUpgrade(s.name); })) return false;
    // Comes after the structure steps, which may still add or rename columns, and before the data
    // steps, which then find texts instead of NULL in these columns.
    if (!run("prepare", "empty texts", [&] { return FillEmptyTexts(); })) return false;
    for (const auto& s : plan.dataSteps)
        if (!run("data", s.name, [&] { return m_upgrade.OnDataUpgrade(s.name, plan.recordedBuild); })) return false;
    for (const auto& s : plan.finalizerSteps)
        if (!run("finalizer", s.name, [&] { return m_upgrade.OnFinalizeUpgrade(s.name); })) return false;
    // Must stay last: once the new build is recorded, the next run sees no need for an upgrade and
    // would not make up for a step left out.
    if (!run("finish", "tables as defined", [&] { return Conform(m_currentBuild); })) return false;
    // The database keeps the current definitions from now on.
    for (const Y_DataContainerDef* def : m_defs)
        if (def) m_db.RegisterDataContainerDef(def);
    return true;
}
