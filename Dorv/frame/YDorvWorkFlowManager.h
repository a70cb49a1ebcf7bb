#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "YCS32U.h"

class Y_DorvFertigungsAuftrag;
class Y_Uc_DorvBasis;

// The workflow data of the component: the production order that the event or task concerns.
class DORV_EXPORT Y_DorvWorkFlowData : public Y_WorkFlowData {
    Y_DECLARE_CLASSNAME(Y_DorvWorkFlowData)
public:
    Y_DorvWorkFlowData() = default;
    ~Y_DorvWorkFlowData() override = default;

    Y_DorvFertigungsAuftrag* GetFertigungsAuftrag() const { return m_pFertigungsAuftrag; }
    void SetFertigungsAuftrag(Y_DorvFertigungsAuftrag* auftrag) { m_pFertigungsAuftrag = auftrag; }

private:
    Y_DorvFertigungsAuftrag* m_pFertigungsAuftrag = nullptr;   // not owned
};

// The component's workflow manager, one per process: it registers the component's task kinds,
// lets through only the component's own events and runs an event or a single task for a
// production order. It also carries the calendar-week counts of the order tree, read once from
// the module settings when it is made (a change takes effect with the next process).
class DORV_EXPORT Y_DorvWorkFlowManager : public Y_WorkFlowManager {
    Y_DECLARE_CLASSNAME(Y_DorvWorkFlowManager)
public:
    Y_DorvWorkFlowManager();
    ~Y_DorvWorkFlowManager() override;

    int GetLastEntrysMaxAnz() const override { return 10; }
    Y_LStringW GetModulName() const override;

    // Whether the configuration has work for the event and the order; false for an event that is
    // not the component's.
    bool HasToTriggerWorkFlowEvent(const Y_AtYbsEvents& event, Y_DorvFertigungsAuftrag* auftrag);
    // Runs the event's tasks for the order on the calling thread. A failed run shows its log under
    // "FEHLERPROTOKOLL" and still counts as processed; false only without an order.
    bool TriggerWorkFlowEvent(const Y_AtYbsEvents& event, Y_DorvFertigungsAuftrag* auftrag, IWorkSpace* workSpace,
                              IWorkerThread* thread);
    // Runs one task of the kind for the order; false without an order or when the task fails.
    bool OnProcessTask(const Y_AtWorkFlowTaskNames& taskName, const Y_LStringW& parameter,
                       Y_DorvFertigungsAuftrag* auftrag, IWorkSpace* workSpace, Y_Error& error,
                       IWorkerThread* thread);

    int GetAnzKwACInFAuftragTree() const { return m_AnzKwAC; }
    int GetAnzKwBCInFAuftragTree() const { return m_AnzKwBC; }

    // The error log of the last event run (empty when it went through).
    const Y_ErrorLog& GetLastErrorLog() const { return m_lastLog; }

protected:
    Y_DorvWorkFlowData* GetWorkFlowData() { return m_data.get(); }
    const Y_DorvWorkFlowData* GetWorkFlowData() const { return m_data.get(); }

private:
    void Init();
    void RegisterTaskFactories() const;

    std::unique_ptr<Y_DorvWorkFlowData> m_data;
    int m_AnzKwBC = 1;
    int m_AnzKwAC = 1;
    Y_ErrorLog m_lastLog;
};

// The process's workflow manager of the component, made on first use.
DORV_EXPORT Y_DorvWorkFlowManager& YGetDorvWorkFlowManager();

// Runs one event for an order on a worker thread under the progress dialog.
class DORV_EXPORT Y_DorvWorkFlowEventProcessingWorkerThread : public Y_WorkerThread {
    Y_DECLARE_CLASSNAME(Y_DorvWorkFlowEventProcessingWorkerThread)
public:
    Y_DorvWorkFlowEventProcessingWorkerThread(Y_DorvFertigungsAuftrag* auftrag, const Y_AtYbsEvents& event,
                                              Y_Uc_DorvBasis* useCase)
        : m_pFertigungsAuftrag(auftrag), m_event(event), m_pUseCase(useCase)
    {
    }
    ~Y_DorvWorkFlowEventProcessingWorkerThread() override = default;

protected:
    // 1 without a use case or order; otherwise 0 when the manager took the event.
    int Run() override;

private:
    Y_DorvFertigungsAuftrag* m_pFertigungsAuftrag;   // not owned
    Y_AtYbsEvents m_event;
    Y_Uc_DorvBasis* m_pUseCase;                      // not owned
};
