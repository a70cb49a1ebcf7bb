#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "YUI32U.h"
#include "ycs/YAtYbsEvents.h"

class IWorkSpace;

// Root of the workflow classes.
class Y_WorkFlowBasis : public IObject {
public:
    ~Y_WorkFlowBasis() override = default;
};

// What an event run hands to its tasks: the object the event concerns. A module derives its own
// data with the objects it raises events for.
class Y_WorkFlowData : public Y_WorkFlowBasis {
    Y_DECLARE_CLASSNAME(Y_WorkFlowData)
public:
    ~Y_WorkFlowData() override = default;
};

// The kinds of task the workflow configuration can name. The key text is the name in the
// configuration and the key under which a module registers the task's factory.
class Y_AtWorkFlowTaskNamesData : public Y_EnumData {
    Y_DECLARE_CLASSNAME(Y_AtWorkFlowTaskNamesData)
public:
    Y_AtWorkFlowTaskNamesData();
};

class Y_AtWorkFlowTaskNames : public IEnum {
    Y_DECLARE_CLASSNAME(Y_AtWorkFlowTaskNames)
public:
    static constexpr const char* KeySendEmail = "SendEmail";
    static constexpr const char* KeyCreateVeltoTask = "CreateVeltoTask";
    static constexpr const char* KeyCreateVeltoNotify = "CreateVeltoNotify";

    Y_AtWorkFlowTaskNames() = default;
    explicit Y_AtWorkFlowTaskNames(const Y_LStringW& key) { Set(key); }

    static Y_AtWorkFlowTaskNames SendEmail() { return Y_AtWorkFlowTaskNames(Y_LStringW(KeySendEmail)); }
    static Y_AtWorkFlowTaskNames CreateVeltoTask() { return Y_AtWorkFlowTaskNames(Y_LStringW(KeyCreateVeltoTask)); }
    static Y_AtWorkFlowTaskNames CreateVeltoNotify() { return Y_AtWorkFlowTaskNames(Y_LStringW(KeyCreateVeltoNotify)); }

    Y_EnumData* GetEnumData() const override;
};

// One task of an event run. The configuration gives it its parameters; Execute does the work and
// leaves in m_Error what went wrong.
class Y_WorkFlowTask : public Y_WorkFlowBasis {
public:
    ~Y_WorkFlowTask() override = default;

    // Whether the task runs for the event at all (every configured task does, unless a task kind narrows it).
    virtual bool DependsOnEvent(const Y_AtYbsEvents& event) const;
    // Whether the task can work on the data (the right kind of object is there).
    virtual bool CanExecute(Y_WorkFlowData* data) = 0;
    // Tasks that attach a print copy need its file name from the printing code; these do not.
    virtual bool NeedsPrintCopyFileName() const { return false; }
    // The resource key of the progress text shown while the task runs.
    virtual Y_LStringW GetProcessMsgKey() const { return "YCS_WF_TASK_RUNNING"; }
    virtual Y_LStringW GetPrintCopyFileName() const { return {}; }
    // Does the work. The thread (null on the calling thread) is asked between the objects a task
    // visits, so that a cancelled run stops between them.
    virtual bool Execute(Y_WorkFlowData* data, IWorkSpace* workSpace, IWorkerThread* thread) = 0;

    const Y_Error& GetError() const { return m_Error; }
    Y_Error& GetError() { return m_Error; }

protected:
    Y_Error m_Error;
};

class Y_QueryObject;

// Builds a configured task from its parameters, its condition and its recipients (an archive of a
// recipient list, or null); null when the parameters do not suffice.
using Y_WorkFlowTaskFactoryFn = std::unique_ptr<Y_WorkFlowTask> (*)(const Y_String_Array& params,
                                                                    const Y_QueryObject& condition,
                                                                    const X_Blob& recipients);

// The factories of the task kinds, by module name and task key (both compared without case).
class Y_WorkFlowTaskFactory {
public:
    // A second registration of the same module and key replaces the first; false for an empty
    // key or a null factory.
    bool RegisterWorkFlowTask(const Y_LStringW& modulName, const Y_LStringW& taskKey, Y_WorkFlowTaskFactoryFn factory);
    bool IsRegistered(const Y_LStringW& modulName, const Y_LStringW& taskKey) const;
    // Null when nobody registered the kind, or when its factory refused the parameters.
    std::unique_ptr<Y_WorkFlowTask> CreateTask(const Y_LStringW& modulName, const Y_LStringW& taskKey,
                                               const Y_String_Array& params, const Y_QueryObject& condition,
                                               const X_Blob& recipients) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<Y_LStringW, Y_LStringW>, Y_WorkFlowTaskFactoryFn> m_factories;   // lower-case keys
};

Y_WorkFlowTaskFactory* YGetWorkFlowTaskFactory();

// Runs the workflow of a module: for an event, every task the configuration lists for the event
// and the module, in the configuration's order, with the module's workflow data. A derived
// manager supplies the module name and the data.
//
// Modes: the default mode shows a failed run's log in a window; batch, background and collect
// runs report it to the active error handler instead (nobody is there to look at a window). The
// mode value is what callers may test (collect mode is 3).
class Y_WorkFlowManager : public Y_WorkFlowBasis {
public:
    enum Mode : int { DefaultMode = 0, BatchMode = 1, BackGrdMode = 2, CollectMode = 3 };

    Y_WorkFlowManager() = default;
    ~Y_WorkFlowManager() override = default;
    Y_WorkFlowManager(const Y_WorkFlowManager&) = delete;
    Y_WorkFlowManager& operator=(const Y_WorkFlowManager&) = delete;

    virtual void SetDefaultMode() { m_Mode = DefaultMode; }
    virtual void SetBatchMode() { m_Mode = BatchMode; }
    virtual void SetBackGrdMode() { m_Mode = BackGrdMode; }
    virtual void SetCollectMode() { m_Mode = CollectMode; }
    // How many of the last runs a manager keeps for its report.
    virtual int GetLastEntrysMaxAnz() const { return 10; }
    virtual Y_LStringW GetModulName() const = 0;

    int GetMode() const { return m_Mode; }

    // Whether the configuration lists a task of this module for the event.
    bool HasToProcessEvent(const Y_LStringW& eventKey) const;
    // Runs the configured tasks of the event on the calling thread. What went wrong goes into the
    // log; true when the log holds no error. A task that cannot work on the data is left out; a
    // cancelled thread stops the run before the next task.
    bool ProcessEvent(const Y_LStringW& eventKey, IWorkSpace* workSpace, Y_ErrorLog& log, IWorkerThread* thread);
    // Runs one task of the kind with the parameters (separated by '|'), without condition or
    // recipients; what went wrong goes into the error.
    bool RunTask(const Y_LStringW& taskKey, const Y_LStringW& parameter, IWorkSpace* workSpace, Y_Error& error,
                 IWorkerThread* thread);
    // Shows the log under the title (default mode), or reports it to the active error handler.
    void ViewErrorLog(const Y_ErrorLog& log, const Y_LStringW& title) const;

    // The event runs of this process, newest last (at most GetLastEntrysMaxAnz).
    struct RunEntry {
        Y_LStringW event;
        Y_DateTime time;
        int tasks = 0;   // tasks that ran
        bool ok = true;
    };
    std::vector<RunEntry> GetLastEntries() const;

protected:
    Y_WorkFlowData* GetWorkFlowDataBase() const { return m_pWorkFlowData; }
    void SetWorkFlowDataBase(Y_WorkFlowData* data) { m_pWorkFlowData = data; }

    int m_Mode = DefaultMode;

private:
    bool RunOneTask(Y_WorkFlowTask& task, const Y_LStringW& what, IWorkSpace* workSpace, Y_Error& error,
                    IWorkerThread* thread);
    void Remember(const RunEntry& entry);

    Y_WorkFlowData* m_pWorkFlowData = nullptr;   // the derived manager's
    mutable std::mutex m_lastMutex;
    std::vector<RunEntry> m_last;
};
