/*
 * Shows what an upgrade of the database would involve and then carries it out. The command obtains
 * a plan from the upgrade use case, prints it, and leaves early when nothing is needed, when the
 * upgrade is impossible or when only a check was asked for. Otherwise a worker thread runs the use
 * case, whose callback prints finished steps, moves the progress bar and remembers the step in
 * progress. That remembered name is read after the run to say where a failure happened.
 */
#include "UpgradeCommand.h"

#include "Dorv/settings/YUcDorvUpgrade.h"
#include "HostMessages.h"
#include "HostTable.h"
#include "Workspace.h"
#include "YUI32U.h"

namespace {

// The upgrade run on the worker thread of the progress dialog, each step printed as it ends.
class UpgradeThread : public Y_WorkerThread {
public:
    // Keeps only a reference, so the use case must outlive the thread object.
    explicit UpgradeThread(Y_Uc_DorvUpgrade& upgrade) : m_upgrade(upgrade) {}
    Y_LStringW failedStep;

protected:
    int Run() override
    {
        // Called when a step begins (done false) and when it ends (done true). The name is stored
        // at the beginning and cleared at the end, so a run that breaks off inside a step leaves
        // that step's name in failedStep.
        const bool ok = m_upgrade.RunUpgrade([this](const Y_LStringW& stage, const Y_LStringW& step, int index, int count, bool done) {
            if (!done) {
                failedStep = step;
                SetProgressText(step);
                return;
            }
            failedStep = Y_LStringW();
            std::printf("  %2d/%d  %-9s %s\n", index + 1, count, stage.c_str(), step.c_str());
            // index counts from 0: finishing index 2 of 8 prints 3/8 and gives 3 * 100 / 8 = 37
            // percent. A count of 0 goes straight to 100 and avoids the division.
            SetProgress(count > 0 ? (index + 1) * 100 / count : 100);
        });
        return ok ? 0 : 1;
    }

private:
    Y_Uc_DorvUpgrade& m_upgrade;
};

void PrintPlan(const std::string& dbPath, const Y_UpgradePlan& plan)
{
    std::printf("database %s\n", HostShownDataBase(dbPath).c_str());
    std::printf("module %s: recorded build %s, current build %d\n", plan.module.c_str(),
                plan.hasBuild ? std::to_string(plan.recordedBuild).c_str() : "none", plan.currentBuild);
    // A table that does not exist shows "missing", and an existing one with a negative version
    // shows "-".
    HostTable table({{HostHeading("HOST_TABELLE")}, {HostHeading("HOST_VERSION"), true}, {HostHeading("HOST_AKTUELL"), true}});
    for (const Y_UpgradePlan::Table& t : plan.tables)
        table.AddRow({t.name, !t.exists ? Y_LStringW("missing") : t.version < 0 ? Y_LStringW("-") : Y_LStringW::FromInt(t.version),
                      Y_LStringW::FromInt(t.currentVersion)});
    table.Print(stdout);
}

}  // namespace

int RunUpgradeCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {{"--check"}}, args, 0, 0); rc >= 0) return rc;
    HostWorkspace host;
    if (!host.Open(ctx.db, true)) return 1;
    if (!host.StartComponent()) {
        HostError("the component does not start on '%s'", HostShownDataBase(ctx.db).c_str());
        return 1;
    }
    auto* upgrade = HostUseCase<Y_Uc_DorvUpgrade>();
    Y_UpgradePlan plan;
    if (!upgrade || !upgrade->MakeUpgradePlan(plan)) {
        HostError("cannot tell what the upgrade of '%s' needs", HostShownDataBase(ctx.db).c_str());
        return 1;
    }
    PrintPlan(ctx.db, plan);
    // Tested before plan.possible, so a database that needs nothing ends with 0 whatever the plan
    // says about possibility.
    if (!plan.needed) {
        std::printf("the database is current: nothing to upgrade\n");
        return 0;
    }
    if (!plan.possible) {
        HostError("the database cannot be upgraded: %s", plan.why.c_str());
        return 1;
    }
    const std::size_t count = plan.structureSteps.size() + plan.dataSteps.size() + plan.finalizerSteps.size();
    // Comes after the tests above, so --check also returns 1 for a database that cannot be
    // upgraded.
    if (args.Has("--check")) {
        std::printf("would run %zu steps, then make the tables as the current build defines them:\n", count);
        for (const auto* steps : {&plan.structureSteps, &plan.dataSteps, &plan.finalizerSteps})
            for (const Upgrade::Y_UpgradeStep& s : *steps) std::printf("  %s\n", s.name.c_str());
        return 0;
    }
    std::printf("upgrading from build %d to build %d:\n", plan.recordedBuild, plan.currentBuild);
    UpgradeThread thread(*upgrade);
    // Each step is all or nothing; stopping one half-way would gain nothing, so the run is not cancelled.
    const int rc = Y_ThreadProgressDlg::RunThread(nullptr, "HOST_UPGRADE", Y_StringParam_List(), thread,
                                                  Y_ThreadProgressDlgSettings(Y_ThreadProgressDlgSettings::FlagNoCancel));
    if (rc != 0) {
        // failedStep is empty when no step was in progress at the time of the failure; the message
        // then says "its start".
        HostError("the upgrade stopped at %s; the database stays as that step found it, and the next run goes on from there",
                  thread.failedStep.IsEmpty() ? "its start" : thread.failedStep.c_str());
        return 1;
    }
    std::printf("the database is at build %d\n", plan.currentBuild);
    return 0;
}
