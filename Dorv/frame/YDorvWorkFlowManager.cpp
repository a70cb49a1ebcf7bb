/*
 * Keeps the process-wide manager in a singleton slot and runs workflow events and single tasks for
 * a production order. The public entry points put the order into m_data, whose address the base
 * class received in the constructor, and the tasks read it from there. The order must therefore be
 * set before the base class is called. The worker thread at the end reaches the same manager
 * through TriggerWorkFlowEvent.
 */
#include "Dorv/frame/YDorvWorkFlowManager.h"

#include "Dorv/DorvModul.h"
#include "Dorv/frame/YDorvWorkFlowTasks.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YDorvEnum.h"
#include "Dorv/settings/YUcDorvEinstellungen.h"

namespace {

// Declared ahead because the slot takes the addresses of both functions while their bodies use the
// slot.
void ReleaseManager(bool byManager);
void ReportManager(Y_Report& report);
constinit Y_SingletonSlot<Y_DorvWorkFlowManager> s_manager(&ReleaseManager, DorvModulNameText, &ReportManager);
void ReleaseManager(bool byManager) { s_manager.Release(byManager); }
void ReportManager(Y_Report& report) { DorvReportSingleton(report, s_manager.Peek()); }

// The week counts of the order tree from the module settings; the start values 1 and 1 when the
// settings use case is not there or has no record.
void ReadTreeWeekCounts(int& before, int& after)
{
    auto* settings = dynamic_cast<Y_Uc_DorvEinstellungen*>(YGetUcServer()->GetUseCase(Y_Uc_DorvEinstellungen::StaticClassName()));
    if (!settings) return;
    if (const Y_DorvEinstellungen* record = settings->GibDorvEinstellungen(nullptr)) {
        before = record->GetTreeAnzKwBC();
        after = record->GetTreeAnzKwAC();
    }
}

}  // namespace

Y_DorvWorkFlowManager& YGetDorvWorkFlowManager() { return *s_manager.Get(); }

Y_DorvWorkFlowManager::Y_DorvWorkFlowManager() : m_data(std::make_unique<Y_DorvWorkFlowData>())
{
    SetWorkFlowDataBase(m_data.get());
    Init();
}

// Members are destroyed before the base class, so the base's pointer is cleared while m_data still
// exists; otherwise it would dangle during the base destructor.
Y_DorvWorkFlowManager::~Y_DorvWorkFlowManager() { SetWorkFlowDataBase(nullptr); }

Y_LStringW Y_DorvWorkFlowManager::GetModulName() const { return GetDorvModulName(); }

void Y_DorvWorkFlowManager::Init()
{
    RegisterTaskFactories();
    ReadTreeWeekCounts(m_AnzKwBC, m_AnzKwAC);
}

void Y_DorvWorkFlowManager::RegisterTaskFactories() const
{
    const Y_LStringW modul = GetModulName();
    Y_WorkFlowTaskFactory* factory = YGetWorkFlowTaskFactory();
    // The factory outlives the manager unless the common services were released on their own.
    if (factory->IsRegistered(modul, Y_AtWorkFlowTaskNames::KeyCreateVeltoNotify)) return;
    factory->RegisterWorkFlowTask(modul, Y_AtWorkFlowTaskNames::KeySendEmail, &Y_DorvWorkFlowTaskSendEmail::Create);
    factory->RegisterWorkFlowTask(modul, Y_AtWorkFlowTaskNames::KeyCreateVeltoTask, &Y_DorvWorkFlowTaskCreateTaskMsg::Create);
    // Registered last on purpose: the check above looks for this kind alone, and finding it has to
    // mean that the other two are registered as well.
    factory->RegisterWorkFlowTask(modul, Y_AtWorkFlowTaskNames::KeyCreateVeltoNotify,
                                  &Y_DorvWorkFlowTaskCreateNotifyMsg::Create);
}

bool Y_DorvWorkFlowManager::HasToTriggerWorkFlowEvent(const Y_AtYbsEvents& event, Y_DorvFertigungsAuftrag* auftrag)
{
    // A foreign event is turned away before m_data changes, so the order set earlier stays in
    // place.
    if (!event.IsDorvEvent()) return false;
    m_data->SetFertigungsAuftrag(auftrag);
    return HasToProcessEvent(event.Get());
}

bool Y_DorvWorkFlowManager::TriggerWorkFlowEvent(const Y_AtYbsEvents& event, Y_DorvFertigungsAuftrag* auftrag,
                                                 IWorkSpace* workSpace, IWorkerThread* thread)
{
    if (!auftrag) return false;
    m_data->SetFertigungsAuftrag(auftrag);
    RegisterTaskFactories();
    // Cleared before the run so that GetLastErrorLog speaks of this event alone.
    m_lastLog.RemoveAll();
    if (!ProcessEvent(event.Get(), workSpace, m_lastLog, thread))
        ViewErrorLog(m_lastLog, YGetResource()->GetText("FEHLERPROTOKOLL"));
    return true;
}

bool Y_DorvWorkFlowManager::OnProcessTask(const Y_AtWorkFlowTaskNames& taskName, const Y_LStringW& parameter,
                                          Y_DorvFertigungsAuftrag* auftrag, IWorkSpace* workSpace, Y_Error& error,
                                          IWorkerThread* thread)
{
    if (!auftrag) return false;
    m_data->SetFertigungsAuftrag(auftrag);
    RegisterTaskFactories();
    return RunTask(taskName.Get(), parameter, workSpace, error, thread);
}

int Y_DorvWorkFlowEventProcessingWorkerThread::Run()
{
    if (!m_pUseCase || !m_pFertigungsAuftrag) return 1;
    // TriggerWorkFlowEvent refuses just a null order, which was ruled out above, so failed tasks
    // still end the thread with 0.
    return YGetDorvWorkFlowManager().TriggerWorkFlowEvent(m_event, m_pFertigungsAuftrag, m_pUseCase->GetWorkSpace(),
                                                          this)
               ? 0
               : 1;
}
