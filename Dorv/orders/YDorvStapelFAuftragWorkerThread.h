#pragma once
#include "Dorv/DorvExport.h"
#include "YUI32U.h"

class Y_Uc_DorvFAuftragNeuAnlegen;

// The worker of a batch: one order per document, in the order of the ids (sales document ids), with
// a progress text per document; the person can cancel between documents. Exit code 0 when the batch
// ran to its end, 1 when it was cancelled.
class DORV_EXPORT Y_DorvStapelFAuftragWorkerThread : public Y_WorkerThread {
public:
    Y_DorvStapelFAuftragWorkerThread(const Y_Yid_Array& belegIds, Y_ErrorLogList* logs, Y_Uc_DorvFAuftragNeuAnlegen* useCase);
    ~Y_DorvStapelFAuftragWorkerThread() override = default;

    static Y_LStringW StaticClassName() { return "Y_DorvStapelFAuftragWorkerThread"; }
    Y_LStringW ClassName() const override { return StaticClassName(); }
    Y_LStringW LowerClassName() const override { return StaticClassName().ToLower(); }

protected:
    int Run() override;

private:
    Y_Yid_Array m_belegIds;
    Y_ErrorLogList* m_logs;               // not owned
    Y_Uc_DorvFAuftragNeuAnlegen* m_useCase;   // not owned
};
