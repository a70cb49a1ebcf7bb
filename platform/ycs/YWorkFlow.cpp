/*
 * Runs the tasks configured for a module's events. An event run reads the matching configuration
 * entries, has the shared factory build a task from each, leaves out tasks that do not fit the
 * event or the data, executes the rest and gathers failures in a log. A single task can also be
 * run directly from a parameter text; both ways end in RunOneTask and use the workflow data set by
 * the derived manager. A task kind must be registered before a run needs it, otherwise no task
 * comes back.
 */
#include "ycs/YWorkFlow.h"

#include "ycs/YCSTableHelper.h"
#include "ycs/YWorkFlowKonfiguration.h"
#include "yui/YReportViewer.h"

namespace {

// Declared ahead of the slot because the slot takes the function's address while the function's
// body names the slot. constinit sets the slot up without run-time code, so its use does not
// depend on the order of static initialisation.
void ReleaseTaskNamesData(bool byManager);
constinit Y_SingletonSlot<Y_AtWorkFlowTaskNamesData> s_taskNames(&ReleaseTaskNamesData, "YCS32U");
void ReleaseTaskNamesData(bool byManager) { s_taskNames.Release(byManager); }

void ReleaseTaskFactory(bool byManager);
constinit Y_SingletonSlot<Y_WorkFlowTaskFactory> s_taskFactory(&ReleaseTaskFactory, "YCS32U");
void ReleaseTaskFactory(bool byManager) { s_taskFactory.Release(byManager); }

// Registration and lookup both build their key here, which is what makes them ignore case: module
// "ABC" with task "SendEmail" becomes {"abc", "sendemail"}.
std::pair<Y_LStringW, Y_LStringW> FactoryKey(const Y_LStringW& modul, const Y_LStringW& task)
{
    return {modul.ToLower(), task.ToLower()};
}

// Keeps empty parts so that parameters hold their positions: "a||b" gives "a", "" and "b", and
// "a|" gives "a" and "". An empty text gives no parameter at all, not one empty one.
Y_String_Array SplitParameter(const Y_LStringW& text)
{
    Y_String_Array params;
    if (text.IsEmpty()) return params;
    const std::string& s = text.str();
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = s.find('|', start);
        params.Add(Y_LStringW(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return params;
}

}  // namespace

Y_AtWorkFlowTaskNamesData::Y_AtWorkFlowTaskNamesData()
{
    BeginInitEnumData();
    AddValue(Y_AtWorkFlowTaskNames::KeySendEmail);
    AddValue(Y_AtWorkFlowTaskNames::KeyCreateVeltoTask);
    AddValue(Y_AtWorkFlowTaskNames::KeyCreateVeltoNotify);
    FinishInitEnumData();
}

Y_EnumData* Y_AtWorkFlowTaskNames::GetEnumData() const { return s_taskNames.Get(); }

// ProcessEvent skips the task when this is false, so by default nothing runs for an event without
// a value.
bool Y_WorkFlowTask::DependsOnEvent(const Y_AtYbsEvents& event) const { return event.HasValue(); }

// ---- task factory ----

Y_WorkFlowTaskFactory* YGetWorkFlowTaskFactory() { return s_taskFactory.Get(); }

bool Y_WorkFlowTaskFactory::RegisterWorkFlowTask(const Y_LStringW& modulName, const Y_LStringW& taskKey,
                                                 Y_WorkFlowTaskFactoryFn factory)
{
    // The module name is not checked; an empty one is a key like any other.
    if (taskKey.IsEmpty() || !factory) return false;
    std::lock_guard lock(m_mutex);
    m_factories[FactoryKey(modulName, taskKey)] = factory;
    return true;
}

bool Y_WorkFlowTaskFactory::IsRegistered(const Y_LStringW& modulName, const Y_LStringW& taskKey) const
{
    std::lock_guard lock(m_mutex);
    return m_factories.count(FactoryKey(modulName, taskKey)) > 0;
}

std::unique_ptr<Y_WorkFlowTask> Y_WorkFlowTaskFactory::CreateTask(const Y_LStringW& modulName, const Y_LStringW& taskKey,
                                                                  const Y_String_Array& params,
                                                                  const Y_QueryObject& condition,
                                                                  const X_Blob& recipients) const
{
    // A plain function pointer, so the copy stays usable after the lock is released, even if the
    // kind is registered anew meanwhile.
    Y_WorkFlowTaskFactoryFn factory = nullptr;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_factories.find(FactoryKey(modulName, taskKey));
        if (it != m_factories.end()) factory = it->second;
    }
    // The factory runs outside the lock: it may report, and reporting may ask the factory again.
    return factory ? factory(params, condition, recipients) : nullptr;
}

// ---- manager ----

bool Y_WorkFlowManager::HasToProcessEvent(const Y_LStringW& eventKey) const
{
    return Y_WorkFlowKonfiguration::HasEntries(Y_CSTable::DataBaseOf(nullptr), GetModulName(), eventKey);
}

// Success needs both a true result and an empty task error: a task that returns true but left a
// message in its error counts as failed. The headline naming the task goes in before the task's
// own error.
bool Y_WorkFlowManager::RunOneTask(Y_WorkFlowTask& task, const Y_LStringW& what, IWorkSpace* workSpace,
                                   Y_Error& error, IWorkerThread* thread)
{
    if (thread) thread->SetProgressText(YGetResource()->GetText(task.GetProcessMsgKey(), {what}));
    const bool ok = task.Execute(m_pWorkFlowData, workSpace, thread);
    if (ok && task.GetError().IsEmpty()) return true;
    error.AddTailErrKey("YCS_ERR_WF_TASK_FAILED", {what});
    error.AddTailError(task.GetError());
    return false;
}

bool Y_WorkFlowManager::ProcessEvent(const Y_LStringW& eventKey, IWorkSpace* workSpace, Y_ErrorLog& log,
                                     IWorkerThread* thread)
{
    RunEntry run;
    run.event = eventKey;
    run.time = Y_RuntimeClock::Now();
    std::vector<Y_WorkFlowKonfigEintrag> entries;
    Y_Error readError;
    bool read = false;
    {
        // Catches what the read reports, so that it ends up in the log below the headline for the
        // event. The braces end the redirection before any task is built.
        Y_ErrorHandlerCookie cookie(readError);
        read = Y_WorkFlowKonfiguration::Read(Y_CSTable::DataBaseOf(workSpace), GetModulName(), eventKey, entries);
    }
    // A failed read does not end the run. With one damaged entry among three, the other two are
    // still in the list and run, while the logged error makes the result false.
    if (!read) {
        Y_Error e;
        e.AddTailErrKey("YCS_ERR_WF_CONFIG", {eventKey});
        e.AddTailError(readError);
        log.AddError(e);
    }
    const Y_AtYbsEvents event(eventKey);
    for (const Y_WorkFlowKonfigEintrag& entry : entries) {
        // Asked before each entry, so a started task is not broken off here. The shortened run is
        // still remembered, with the tasks run so far.
        if (thread && thread->HasToAbort()) {
            log.AddWarning("YCS_WF_CANCELLED", {eventKey});
            break;
        }
        const Y_LStringW what = Y_LStringW::FromInt(entry.nr) + " " + entry.task;
        Y_Error created;
        std::unique_ptr<Y_WorkFlowTask> task;
        {
            // What a factory reports belongs to this entry of the log.
            Y_ErrorHandlerCookie cookie(created);
            task = YGetWorkFlowTaskFactory()->CreateTask(GetModulName(), entry.task, entry.params, entry.condition,
                                                         entry.recipients);
        }
        // A task that cannot be built costs only its own entry; the loop goes on with the next
        // one.
        if (!task) {
            Y_Error e;
            e.AddTailErrKey("YCS_ERR_WF_TASK_NOT_CREATED", {what, eventKey});
            e.AddTailError(created);
            log.AddError(e);
            continue;
        }
        // Left out without a log entry and not counted. The count below includes tasks that then
        // fail.
        if (!task->DependsOnEvent(event) || !task->CanExecute(m_pWorkFlowData)) continue;
        Y_Error failed;
        ++run.tasks;
        if (!RunOneTask(*task, what, workSpace, failed, thread)) log.AddError(failed);
    }
    // Judges the whole log, which is not cleared at the start: errors already in it when the call
    // begins also make this run count as failed.
    run.ok = !log.HasErrors();
    Remember(run);
    return run.ok;
}

// Differs from an event run: DependsOnEvent is not asked, the run is not remembered, and a task
// that cannot work on the data is an error instead of being passed over.
bool Y_WorkFlowManager::RunTask(const Y_LStringW& taskKey, const Y_LStringW& parameter, IWorkSpace* workSpace,
                                Y_Error& error, IWorkerThread* thread)
{
    std::unique_ptr<Y_WorkFlowTask> task;
    {
        // Only the creation is redirected, so the factory's reasons stand in the error ahead of
        // the "not created" line.
        Y_ErrorHandlerCookie cookie(error);
        task = YGetWorkFlowTaskFactory()->CreateTask(GetModulName(), taskKey, SplitParameter(parameter),
                                                     Y_QueryObject(), X_Blob());
    }
    if (!task) {
        error.AddTailErrKey("YCS_ERR_WF_TASK_NOT_CREATED", {taskKey, {}});
        return false;
    }
    if (!task->CanExecute(m_pWorkFlowData)) {
        error.AddTailErrKey("YCS_ERR_WF_TASK_NOT_EXECUTABLE", {taskKey});
        return false;
    }
    return RunOneTask(*task, taskKey, workSpace, error, thread);
}

void Y_WorkFlowManager::ViewErrorLog(const Y_ErrorLog& log, const Y_LStringW& title) const
{
    if (m_Mode == DefaultMode) {
        Y_ErrorLogListViewer::ViewErrorLog(log, title);
        return;
    }
    // Title and log go into one error, so the handler gets a single report.
    Y_Error e;
    e.AddTailDetailError(title);
    log.ToError(e);
    YGetActiveErrorHandler()->ReportError(e);
}

// At least one run is kept, even if an override returns 0 or less. With a limit of 10, the
// eleventh entry pushes out the oldest at the front. The limit is asked under the lock, so an
// override must not call GetLastEntries: the mutex is not recursive.
void Y_WorkFlowManager::Remember(const RunEntry& entry)
{
    std::lock_guard lock(m_lastMutex);
    m_last.push_back(entry);
    const std::size_t keep = static_cast<std::size_t>(std::max(1, GetLastEntrysMaxAnz()));
    if (m_last.size() > keep) m_last.erase(m_last.begin(), m_last.end() - static_cast<std::ptrdiff_t>(keep));
}

// Returns a copy made under the lock, so the caller can walk it while further runs are added.
std::vector<Y_WorkFlowManager::RunEntry> Y_WorkFlowManager::GetLastEntries() const
{
    std::lock_guard lock(m_lastMutex);
    return m_last;
}
