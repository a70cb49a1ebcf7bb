/*
 * Runs the synchronisation in the use case; true gives 0, otherwise 1.
 */
#include "Dorv/orders/YDorvYPMSynchronisierenWorkerThread.h"

#include "Dorv/orders/YUcDorvBelegBearbeiten.h"

int Y_DorvYPMSynchronisierenWorkerThread::Run()
{
    if (!m_useCase) return 1;
    return m_useCase->AuftragListeSynchronisieren(m_belege, m_logs, this) ? 0 : 1;
}
