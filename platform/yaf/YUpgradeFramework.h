#pragma once
#include <functional>
#include <vector>

#include "yaf/YUcUpgradeBasis.h"

// What an upgrade run of one module would do on a database.
struct Y_UpgradePlan {
    struct Table {
        Y_LStringW name;
        bool exists = false;
        int version = -1;          // recorded; -1 when none
        int currentVersion = 0;    // of the current definition
    };
    Y_LStringW module;
    bool hasBuild = false;         // the database records a build of the module
    int recordedBuild = 0;
    int currentBuild = 0;
    int smallestBuild = 0;
    std::vector<Table> tables;
    std::vector<Upgrade::Y_UpgradeStep> structureSteps, dataSteps, finalizerSteps;
    bool needed = false;           // the database is older than the module
    bool possible = true;          // and the module can upgrade it (else: why)
    Y_LStringW why;
};

// The upgrade framework of the platform for one module on one database.
//
// The database records the build of each module it was last brought to (table YAF_MODULEBUILD);
// a database without that record counts as current when none of the module's tables is older than
// its definition. A run brings the database from its recorded build to the module's current build:
//   1. the structure steps of builds above the recorded one, in list order;
//   2. texts that the current definitions make NOT NULL and that earlier steps added empty are
//      made empty texts, so the data steps can load and write the records;
//   3. the data steps, each told the recorded build, in list order; then the finalizer steps;
//   4. every table made exactly as its current definition makes it (columns in order, widths, null
//      rules, indexes), its version set, and the module's new build recorded.
// Each step and the last stage run in one transaction: a step that fails is rolled back and
// reported, the run stops, and the database stays as the step found it. The build is recorded only
// at the very end, so a run that stopped (or was killed) starts again from the recorded build; the
// steps find out from the table versions and their own data what is left to do.
class Y_UpgradeFramework {
public:
    static constexpr const char* BuildTable = "YAF_MODULEBUILD";

    // Reports each step as it begins (done = false) and when it ended well (done = true).
    using Observer = std::function<void(const Y_LStringW& stage, const Y_LStringW& step, int index, int count, bool done)>;

    Y_UpgradeFramework(Y_DataBase& db, Y_Uc_UpgradeBasis& upgrade, const Y_LStringW& module, int currentBuild,
                       std::vector<const Y_DataContainerDef*> currentDefinitions);

    static bool GetRecordedBuild(Y_DataBase& db, const Y_LStringW& module, int& build);
    static bool SetRecordedBuild(Y_DataBase& db, const Y_LStringW& module, int build);
    // Whether the database is older than the module, without asking the module's steps.
    static bool IsUpgradeNeeded(Y_DataBase& db, const Y_LStringW& module, int currentBuild,
                                const std::vector<const Y_DataContainerDef*>& currentDefinitions);

    bool MakePlan(Y_UpgradePlan& plan);
    // False when a step failed (it was reported) or the database cannot be upgraded.
    bool Run(const Observer& observer = {});

private:
    static bool ReadTable(Y_DataBase& db, const Y_DataContainerDef& def, Y_UpgradePlan::Table& table);
    bool InStep(const std::function<bool()>& step, const Y_LStringW& name);
    bool FillEmptyTexts();
    bool Conform(int build);

    Y_DataBase& m_db;
    Y_Uc_UpgradeBasis& m_upgrade;
    Y_LStringW m_module;
    int m_currentBuild;
    std::vector<const Y_DataContainerDef*> m_defs;
};
