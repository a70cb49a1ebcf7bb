#pragma once
#include <memory>
#include <vector>

#include "YDI32U.h"
#include "yaf/YUcBasis.h"

namespace Upgrade {

// One step of a module's upgrade: the module key, the build that introduced it (structure steps
// only) and the name under which the module runs it.
struct Y_UpgradeStep {
    Y_LStringW module;
    int build = 0;
    Y_LStringW name;
};

class Y_UpgradeStepList {
public:
    int GetCount() const { return static_cast<int>(m_steps.size()); }
    const Y_UpgradeStep& GetAt(int i) const { return m_steps[static_cast<std::size_t>(i)]; }
protected:
    std::vector<Y_UpgradeStep> m_steps;
};

class Y_StructureUpgradeStepList : public Y_UpgradeStepList {
public:
    void Add(const Y_LStringW& module, int build, const Y_LStringW& name) { m_steps.push_back({module, build, name}); }
};

class Y_DataUpgradeStepList : public Y_UpgradeStepList {
public:
    void Add(const Y_LStringW& module, const Y_LStringW& name) { m_steps.push_back({module, 0, name}); }
};

class Y_FinalizerUpgradeStepList : public Y_UpgradeStepList {
public:
    void Add(const Y_LStringW& module, const Y_LStringW& name) { m_steps.push_back({module, 0, name}); }
};

}  // namespace Upgrade

// Base of a module's upgrade use case. The upgrade framework (Y_UpgradeFramework) asks it for the
// lowest build it can upgrade from and for its step lists, and calls each step by name; the steps
// use the protected operations below on the use case's database.
//
// The column and index operations take the definition of the table as it is before the operation
// and leave that definition unchanged (keeping it in step is the caller's business). They are
// carried out by making the table anew (Y_TableRebuild) where SQLite cannot change it in place, so a
// column lands exactly where the definition says; each is all or nothing.
class Y_Uc_UpgradeBasis : public Y_Uc_Basis {
public:
    explicit Y_Uc_UpgradeBasis(IWorkSpace* workSpace) : Y_Uc_Basis(workSpace) {}

    virtual int GetSmallestUpgradableBuild() const { return 0; }
    virtual std::unique_ptr<Upgrade::Y_StructureUpgradeStepList> CreateStructureUpgradeSteps() { return nullptr; }
    virtual bool OnStructureUpgrade(const Y_LStringW& /*step*/) { return true; }
    // build: the build the database had before this upgrade run.
    virtual std::unique_ptr<Upgrade::Y_DataUpgradeStepList> CreateDataUpgradeSteps() { return nullptr; }
    virtual bool OnDataUpgrade(const Y_LStringW& /*step*/, int /*build*/) { return true; }
    virtual std::unique_ptr<Upgrade::Y_FinalizerUpgradeStepList> CreateFinalizerUpgradeSteps() { return nullptr; }
    virtual bool OnFinalizeUpgrade(const Y_LStringW& /*step*/) { return true; }

    // The database the steps work on (the workspace's); null without one.
    Y_DataBase* GetUpgradeDataBase() const;

protected:
    // The recorded version of the table; -1 when none is recorded (or there is no database).
    int GetTableVersion(const Y_LStringW& tableName) const;
    bool SetTableVersion(const Y_LStringW& tableName, int version);
    // Adds the column after the named one (at the end when the definition has no such column).
    bool InsertColumnAfter(const Y_DataContainerDef* def, const Y_LStringW& after, const Y_ColumnDef& column);
    bool CreateIndex(const Y_DataContainerDef* def, const Y_IndexDef& index);
    // Drops the column with the indexes over it.
    bool DropColumn(const Y_DataContainerDef* def, const Y_LStringW& column);
    bool DropIndex(const Y_DataContainerDef* def, const Y_LStringW& index);
    // Give the column (by its name) the size or the null rule of the one passed.
    bool AlterColumnSize(const Y_DataContainerDef* def, const Y_ColumnDef& column);
    bool AlterColumnNullAllowed(const Y_DataContainerDef* def, const Y_ColumnDef& column);
    bool RenameColumn(const Y_DataContainerDef* def, const Y_ColumnDef& column, const Y_LStringW& newName);
    // Runs one statement the step wrote itself (table and column names from definitions only).
    bool SQLDirekt(const Y_LStringW& sql);
    // Loads every stored record of the prototype's table and writes it back with the current
    // columns. fetchSize: rows read at a time; progressEvery: records between progress reports.
    // False at the first record that cannot be written.
    bool RewriteStoreables(const IStorable& prototype, int fetchSize, int progressEvery);

private:
    bool Rebuild(const Y_DataContainerDef* def, const Y_DataContainerDef& target,
                 const std::map<Y_LStringW, Y_LStringW, Y_LessNoCase>& renamedFrom = {});
};
