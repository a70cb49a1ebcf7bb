/*
 * Hands the ids, the logs and the worker itself to the use case, whose true gives exit code 0;
 * false or a missing use case gives 1.
 */
#include "Dorv/orders/YDorvStapelFAuftragWorkerThread.h"

#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"

Y_DorvStapelFAuftragWorkerThread::Y_DorvStapelFAuftragWorkerThread(const Y_Yid_Array& belegIds, Y_ErrorLogList* logs,
                                                                   Y_Uc_DorvFAuftragNeuAnlegen* useCase)
    : m_belegIds(belegIds), m_logs(logs), m_useCase(useCase)
{
}

int Y_DorvStapelFAuftragWorkerThread::Run()
{
    if (!m_useCase) return 1;
    return m_useCase->StapelFAuftragListeAnlegen(m_belegIds, m_logs, this) ? 0 : 1;
}
