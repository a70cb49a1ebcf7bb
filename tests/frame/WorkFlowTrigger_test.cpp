// Raising the component's workflow events: which events reach the configuration, on which thread
// the tasks run, and what a failed run shows.
#include <atomic>
#include <thread>

#include "FrameFixture.h"
#include "Dorv/frame/YDorvWorkFlowManager.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"

namespace {

// A task kind of the tests: records where it ran and fails when told to.
struct ProbeLog {
    // All fields but the last are written by the task for the test to read.
    int runs = 0;
    bool onWorker = false;
    // The thread object handed to Execute, null if there was none. It need not match the thread
    // the code ran on, which onWorker tells.
    IWorkerThread* thread = nullptr;
    Y_DorvFertigungsAuftrag* auftrag = nullptr;
    // Set by the test before the event is raised; it tells the task to fail.
    bool fail = false;
};
// Global, because the factory makes the tasks and the test has no hold on an instance. SetUp
// resets it, so runs counts within one test.
ProbeLog g_probe;

class ProbeTask : public Y_WorkFlowTask {
    Y_DECLARE_CLASSNAME(ProbeTask)
public:
    // Data of any other type is turned down here, which is what makes the unchecked static_cast in
    // Execute valid.
    bool CanExecute(Y_WorkFlowData* data) override { return dynamic_cast<Y_DorvWorkFlowData*>(data) != nullptr; }
    bool Execute(Y_WorkFlowData* data, IWorkSpace*, IWorkerThread* thread) override
    {
        ++g_probe.runs;
        g_probe.onWorker = Y_WorkerThread::IsInWorkerThread();
        g_probe.thread = thread;
        g_probe.auftrag = static_cast<Y_DorvWorkFlowData*>(data)->GetFertigungsAuftrag();
        // A failed run both leaves a key in the task's error and returns false.
        if (g_probe.fail) m_Error.AddTailErrKey("PROBE_FAILED");
        return !g_probe.fail;
    }
};

std::unique_ptr<Y_WorkFlowTask> MakeProbe(const Y_String_Array&, const Y_QueryObject&, const X_Blob&)
{
    return std::make_unique<ProbeTask>();
}

// It is not started in these tests; it serves as a thread object that a caller can hand on.
class ProbeThread : public Y_WorkerThread {
protected:
    int Run() override { return 0; }
};

class WorkFlowTrigger : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        g_probe = ProbeLog{};
        // Module and task name have to match the entries that Configure writes, or the configured
        // task could not be made.
        YGetWorkFlowTaskFactory()->RegisterWorkFlowTask(GetDorvModulName(), "Probe", &MakeProbe);
        // The manager is shared by the tests, so a collect mode set in one of them would carry
        // over into the next.
        YGetDorvWorkFlowManager().SetDefaultMode();
        m_uc = std::make_unique<TriggerUseCase>(&m_ws);
        m_auftrag.SetFAuftragNr("FA-1");
    }

    void Configure(const char* event)
    {
        Y_WorkFlowKonfigEintrag e;
        e.modul = GetDorvModulName();
        e.event = event;
        e.task = "Probe";
        ASSERT_TRUE(Y_WorkFlowKonfiguration::Add(&m_db, e));
    }

    class TriggerUseCase : public Y_Uc_DorvBasis {
        Y_DECLARE_USECASE(TriggerUseCase)
    public:
        using Y_Uc_DorvBasis::Y_Uc_DorvBasis;
        using Y_Uc_DorvBasis::TriggerWorkFlowEvent;
    };

    std::unique_ptr<TriggerUseCase> m_uc;
    Y_DorvFertigungsAuftrag m_auftrag;
    Y_ScriptedResponder m_responder;
    // Declared after m_responder because members are initialised in this order, and destroyed
    // before it, so the scope never points to a dead responder.
    Y_ResponderScope m_responderScope{&m_responder};
};

}  // namespace

TEST_F(WorkFlowTrigger, NothingConfiguredOrForeignEventStartsNoThread)
{
    // The event is configured but is not one of the component's own, so a configuration entry
    // alone must not be enough to raise it.
    Configure("SomeOtherModulesEvent");
    Y_DorvWorkFlowManager& manager = YGetDorvWorkFlowManager();
    EXPECT_FALSE(manager.HasToTriggerWorkFlowEvent(Y_AtYbsEvents::AVDruckOriginal(), &m_auftrag));
    EXPECT_FALSE(manager.HasToTriggerWorkFlowEvent(Y_AtYbsEvents(Y_LStringW("SomeOtherModulesEvent")), &m_auftrag));

    // Having nothing to do counts as success. That no task ran and no progress was shown is
    // checked separately below.
    EXPECT_TRUE(m_uc->TriggerWorkFlowEvent(&m_auftrag, Y_AtYbsEvents::AVDruckOriginal(), nullptr));
    EXPECT_TRUE(m_uc->TriggerWorkFlowEvent(&m_auftrag, Y_AtYbsEvents(Y_LStringW("SomeOtherModulesEvent")), nullptr));
    EXPECT_EQ(g_probe.runs, 0);
    EXPECT_TRUE(m_responder.ProgressCaptions().empty());
    // Without an order nothing is raised.
    EXPECT_FALSE(m_uc->TriggerWorkFlowEvent(nullptr, Y_AtYbsEvents::AVDruckOriginal(), nullptr));
}

TEST_F(WorkFlowTrigger, RunsOnAWorkerUnlessAThreadIsGivenOrTheManagerCollects)
{
    Configure("avdruckoriginal");   // the configuration names events without regard to case
    // From the user-interface thread: a worker under the progress dialog.
    EXPECT_TRUE(m_uc->TriggerWorkFlowEvent(&m_auftrag, Y_AtYbsEvents::AVDruckOriginal(), nullptr));
    EXPECT_EQ(g_probe.runs, 1);
    EXPECT_TRUE(g_probe.onWorker);
    EXPECT_NE(g_probe.thread, nullptr);
    EXPECT_EQ(g_probe.auftrag, &m_auftrag);
    ASSERT_EQ(m_responder.ProgressCaptions().size(), 1u);

    // A caller that is a worker itself: its thread, on the calling thread.
    ProbeThread given;
    // The given thread is passed to the task, but the work runs right here, so onWorker is false.
    EXPECT_TRUE(m_uc->TriggerWorkFlowEvent(&m_auftrag, Y_AtYbsEvents::AVDruckOriginal(), &given));
    EXPECT_EQ(g_probe.runs, 2);
    EXPECT_FALSE(g_probe.onWorker);
    EXPECT_EQ(g_probe.thread, &given);

    // Collect mode: the calling thread, no thread passed on.
    YGetDorvWorkFlowManager().SetCollectMode();
    EXPECT_TRUE(m_uc->TriggerWorkFlowEvent(&m_auftrag, Y_AtYbsEvents::AVDruckOriginal(), nullptr));
    EXPECT_EQ(g_probe.runs, 3);
    EXPECT_FALSE(g_probe.onWorker);
    EXPECT_EQ(g_probe.thread, nullptr);
    // Still the one caption of the first run: neither the given thread nor collect mode opened a
    // progress dialog.
    EXPECT_EQ(m_responder.ProgressCaptions().size(), 1u);

    // The other event of the order has no work configured.
    EXPECT_TRUE(m_uc->TriggerWorkFlowEvent(&m_auftrag, Y_AtYbsEvents::AVDruckReset(), nullptr));
    EXPECT_EQ(g_probe.runs, 3);
}

TEST_F(WorkFlowTrigger, AFailedRunShowsItsLogAndStillCountsAsProcessed)
{
    Configure(Y_AtYbsEvents::KeyAVDruckReset);
    g_probe.fail = true;
    // The result says that the event was processed, not that its tasks succeeded. The failure is
    // seen in the log that is shown and in the manager's last error log.
    EXPECT_TRUE(m_uc->TriggerWorkFlowEvent(&m_auftrag, Y_AtYbsEvents::AVDruckReset(), nullptr));
    EXPECT_EQ(g_probe.runs, 1);
    const auto logs = m_responder.ErrorLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].title, YGetResource()->GetText("FEHLERPROTOKOLL"));
    EXPECT_TRUE(YGetDorvWorkFlowManager().GetLastErrorLog().HasErrors());
}

TEST(WorkFlowManagerSingleton, MadeOnceUnderConcurrencyAndReportedWithItsWholeAddress)
{
    // Instances left from earlier tests are dropped first, so that the threads really compete for
    // the first creation.
    Y_SingletonManager::ReleaseModule(GetDorvModulName());
    std::atomic<Y_DorvWorkFlowManager*> seen[8] = {};
    std::vector<std::thread> threads;
    // Each thread writes to its own slot, and the slots are compared after all have been joined.
    for (auto& s : seen) threads.emplace_back([&s] { s = &YGetDorvWorkFlowManager(); });
    for (auto& t : threads) t.join();
    for (auto& s : seen) EXPECT_EQ(s.load(), seen[0].load());

    // Without a settings row the order tree shows one week either way.
    EXPECT_EQ(seen[0].load()->GetAnzKwBCInFAuftragTree(), 1);
    EXPECT_EQ(seen[0].load()->GetAnzKwACInFAuftragTree(), 1);

    Y_Report report;
    Y_SingletonManager::ReportSingletons(report);
    // Room for a 64-bit address as "%p" commonly prints it, with prefix, 16 digits and the closing
    // zero.
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(seen[0].load()));
    const Y_LStringW html = report.RenderHtml();
    EXPECT_NE(html.str().find("Y_DorvWorkFlowManager"), std::string::npos);
    // Searching for the complete text would expose an address that the report cuts short.
    EXPECT_NE(html.str().find(address), std::string::npos);

    // At least the workflow manager has to be released; the new report below then no longer names
    // it.
    EXPECT_GE(Y_SingletonManager::ReleaseModule(GetDorvModulName()), 1);
    Y_Report empty;
    Y_SingletonManager::ReportSingletons(empty);
    EXPECT_EQ(empty.RenderHtml().str().find("Y_DorvWorkFlowManager"), std::string::npos);
}
