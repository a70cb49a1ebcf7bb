#pragma once
#include "Dorv/DorvExport.h"
#include "YCS32U.h"

class Y_Uc_DorvBelegBearbeiten;

// The worker that brings every production document up to date with the sales-document module while
// the person waits in the progress dialog; it calls back into the document use case and can be
// cancelled between two documents.
class DORV_EXPORT Y_DorvYPMSynchronisierenWorkerThread : public Y_WorkerThread {
public:
    Y_DorvYPMSynchronisierenWorkerThread(IStorableSequenz* belege, Y_ErrorLogList* logs, Y_Uc_DorvBelegBearbeiten* useCase)
        : m_belege(belege), m_logs(logs), m_useCase(useCase)
    {
    }

    Y_LStringW ClassName() const override { return "Y_DorvYPMSynchronisierenWorkerThread"; }
    Y_LStringW LowerClassName() const { return ClassName().ToLower(); }

protected:
    int Run() override;

private:
    IStorableSequenz* m_belege;            // not owned
    Y_ErrorLogList* m_logs;                // the starter's
    Y_Uc_DorvBelegBearbeiten* m_useCase;   // not owned
};
