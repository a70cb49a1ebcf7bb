/*
 * Carries a split run on a worker thread, working on its own copy of the ids; the log list and the
 * use case must outlive the run.
 */
#include "Dorv/orders/YDorvFAufteilungWorkerThread.h"

#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"

Y_DorvFAufteilungWorkerThread::Y_DorvFAufteilungWorkerThread(const Y_Yid_Array& positionIds, Y_ErrorLogList* logs,
                                                                   Y_Uc_DorvFAuftragNeuAnlegen* useCase)
    : m_positionIds(positionIds), m_logs(logs), m_useCase(useCase)
{
}

int Y_DorvFAufteilungWorkerThread::Run()
{
    // A missing use case counts as a failed run.
    if (!m_useCase) return 1;
    return m_useCase->BelegeAufFertigungenAufteilen(m_positionIds, m_logs, this) ? 0 : 1;
}
