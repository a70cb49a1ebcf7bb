#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "YCS32U.h"

// The component's workflow tasks. Each visits the production documents of the event's order,
// builds the message's references for the order and the document, tests the task's condition
// against them and, when it holds, leaves its message: one notification or task message per
// recipient, or one e-mail per document. A failure to build references, recipients or marks stops
// the task; a message or e-mail that cannot be sent is recorded and the others still go. A
// cancelled run stops between documents.

class DORV_EXPORT Y_DorvWorkFlowTaskCreateNotifyMsg : public Y_WorkFlowCreateNotifyMsgTask {
    Y_DECLARE_CLASSNAME(Y_DorvWorkFlowTaskCreateNotifyMsg)
public:
    using Y_WorkFlowCreateNotifyMsgTask::Y_WorkFlowCreateNotifyMsgTask;
    ~Y_DorvWorkFlowTaskCreateNotifyMsg() override = default;

    bool CanExecute(Y_WorkFlowData* data) override;
    bool Execute(Y_WorkFlowData* data, IWorkSpace* workSpace, IWorkerThread* thread) override;
    Y_LStringW GetModulName() const override;

    static std::unique_ptr<Y_WorkFlowTask> Create(const Y_String_Array& params, const Y_QueryObject& condition,
                                                  const X_Blob& recipients);
};

class DORV_EXPORT Y_DorvWorkFlowTaskCreateTaskMsg : public Y_WorkFlowCreateTaskMsgTask {
    Y_DECLARE_CLASSNAME(Y_DorvWorkFlowTaskCreateTaskMsg)
public:
    using Y_WorkFlowCreateTaskMsgTask::Y_WorkFlowCreateTaskMsgTask;
    ~Y_DorvWorkFlowTaskCreateTaskMsg() override = default;

    bool CanExecute(Y_WorkFlowData* data) override;
    bool Execute(Y_WorkFlowData* data, IWorkSpace* workSpace, IWorkerThread* thread) override;
    Y_LStringW GetModulName() const override;

    static std::unique_ptr<Y_WorkFlowTask> Create(const Y_String_Array& params, const Y_QueryObject& condition,
                                                  const X_Blob& recipients);
};

class DORV_EXPORT Y_DorvWorkFlowTaskSendEmail : public Y_WorkFlowSendEmailTask {
    Y_DECLARE_CLASSNAME(Y_DorvWorkFlowTaskSendEmail)
public:
    using Y_WorkFlowSendEmailTask::Y_WorkFlowSendEmailTask;
    ~Y_DorvWorkFlowTaskSendEmail() override = default;

    bool CanExecute(Y_WorkFlowData* data) override;
    bool Execute(Y_WorkFlowData* data, IWorkSpace* workSpace, IWorkerThread* thread) override;
    Y_LStringW GetModulName() const override;

    static std::unique_ptr<Y_WorkFlowTask> Create(const Y_String_Array& params, const Y_QueryObject& condition,
                                                  const X_Blob& recipients);
};
