#pragma once
#include "Dorv/DorvExport.h"
#include "YUI32U.h"

class Y_Uc_DorvFAuftragNeuAnlegen;

// The worker of a split run: the positions of the ids split over orders by the production split
// rules. The run goes to its end once begun. Exit code 0 when the run
// succeeded, 1 when it failed.
class DORV_EXPORT Y_DorvFAufteilungWorkerThread : public Y_WorkerThread {
public:
    Y_DorvFAufteilungWorkerThread(const Y_Yid_Array& positionIds, Y_ErrorLogList* logs, Y_Uc_DorvFAuftragNeuAnlegen* useCase);
    ~Y_DorvFAufteilungWorkerThread() override = default;

    static Y_LStringW StaticClassName() { return "Y_DorvFAufteilungWorkerThread"; }
    Y_LStringW ClassName() const override { return StaticClassName(); }
    Y_LStringW LowerClassName() const override { return StaticClassName().ToLower(); }

protected:
    int Run() override;

private:
    Y_Yid_Array m_positionIds;
    Y_ErrorLogList* m_logs;               // not owned
    Y_Uc_DorvFAuftragNeuAnlegen* m_useCase;   // not owned
};
