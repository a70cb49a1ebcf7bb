/*
 * Implements the three task kinds that tell people about a production order: notification, task
 * message and e-mail. The static Create functions turn stored parameters into a task, and Execute
 * later takes the order from the workflow data. It then goes through the order's documents one by
 * one: gather reference data, test the condition, determine recipients, fill the template and
 * send. The notification and task message share one template function, while the e-mail has a loop
 * of its own. A failure while preparing a document ends the run, whereas a failed send is noted in
 * the task's error and the loop goes on.
 */
#include "Dorv/frame/YDorvWorkFlowTasks.h"

#include "Dorv/DorvModul.h"
#include "Dorv/frame/YDorvMsgItemRefDatenErsteller.h"
#include "Dorv/frame/YDorvMsgRecipientErmittler.h"
#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/frame/YDorvWorkFlowManager.h"
#include "Dorv/model/YDorvHelper.h"

namespace {

constexpr const char* kCreateMessage = "UXE_ERR_CREATE_MESSAGE_KEY";
constexpr const char* kSendMessage = "UXE_ERR_SEND_MESSAGE_KEY";

// A Create function can signal failure just by returning null, so the reason goes to the active
// error handler here.
bool EnoughParams(const Y_String_Array& params, int minimum)
{
    if (params.GetSize() >= minimum) return true;
    Y_Error error;
    error.AddTailErrKey("STD_ERROR", {"Create-Param missing"});
    YGetActiveErrorHandler()->ReportError(error);
    return false;
}

// Reads the second parameter, so callers check the parameter count with EnoughParams first.
Y_ID TemplateId(const Y_String_Array& params)
{
    Y_ID id;
    Y_ID::FromString(params.GetAt(1), id);
    return id;
}

// Null covers both workflow data of another class and data without an order, so callers need one
// test for the two cases.
Y_DorvFertigungsAuftrag* OrderOf(Y_WorkFlowData* data)
{
    auto* dorvData = dynamic_cast<Y_DorvWorkFlowData*>(data);
    return dorvData ? dorvData->GetFertigungsAuftrag() : nullptr;
}

bool CanWorkOn(Y_WorkFlowData* data, const Y_AtYbsObject& kind) { return OrderOf(data) && kind.IstFertigungsAuftrag(); }

// Puts the general message ahead of its cause, so that the key reads as the heading of the detail
// that follows.
void AddWithDetail(Y_Error& target, const char* key, const Y_Error& detail)
{
    target.AddTailErrKey(key);
    target.AddTailError(detail);
}

// A null blob or one without an archive is a valid empty list and returns true. False means that
// the archive could not be loaded, and CreateMsgTask then makes no task.
bool ReadRecipients(const X_Blob& blob, Y_MsgRecipientListe& list)
{
    list.RemoveAll();
    if (blob.IsNull() || !blob.GetArchive()) return true;
    Y_Archive archive(blob.GetBytes());
    archive.Reset();
    return list.LoadFromArchive(archive);
}

// What the two message tasks share; the message kind is the only difference.
template <class Task, class Msg>
bool ExecuteMsgTask(Task& task, Y_WorkFlowData* data, IWorkSpace* workSpace, IWorkerThread* thread)
{
    Y_DorvFertigungsAuftrag* auftrag = OrderOf(data);
    if (!auftrag) return false;
    // The ids form a set, so a document is handled once per run. An order without documents skips
    // the loop and sends nothing.
    Y_Yid_Set belegIds;
    if (!Y_DorvHelper::GetBelegeZumFAuftrag(workSpace, auftrag, belegIds)) return false;
    Y_VeltoNachrichtenVorlage vorlage;
    if (!YGetVeltoNachrichtenVorlageServer()->GetVorlage(workSpace, task.GetVorlageId(), vorlage)) {
        task.GetError().AddTailErrKey(kCreateMessage);
        task.GetError().AddTailDetailError("Notification not found");
        return false;
    }
    Y_Error collected;
    Y_DorvServiceCallProcessor processor(workSpace);
    Y_DorvMsgRecipientErmittler ermittler(workSpace);
    Y_DorvMsgItemRefDatenErsteller ersteller(workSpace);
    for (const Y_ID& belegId : belegIds) {
        // The abort is checked between documents, so one already begun is finished and messages
        // already sent stay sent. The key added here makes the final IsEmpty test return false
        // after the break.
        if (thread && thread->HasToAbort()) {
            task.GetError().AddTailErrKey("YCS_WF_TASK_CANCELLED", {task.ClassName()});
            break;
        }
        Y_VeltoIdentityListe identities;
        if (!ersteller.GetReferenzDatenZumFAuftrag(auftrag, belegId, identities)) {
            AddWithDetail(task.GetError(), kCreateMessage, ersteller.GetError());
            return false;
        }
        // An unmet condition is no error: the document is passed over before any recipients are
        // determined for it. The identities have to be gathered first because the condition is
        // tested against them.
        if (!Y_TextMarkenFueller::CheckCondition(task.GetCondition(), identities)) continue;
        Y_EmpfaengerTextMarken marks;
        if (!ermittler.GetRecipientsForFAuftrag(auftrag, belegId, marks)) {
            AddWithDetail(task.GetError(), kCreateMessage, ermittler.GetError());
            return false;
        }
        // Must come before the send loop below, which reads the task's recipient list after the
        // marks have been filled in.
        if (!task.FillVarsInRecipients(marks, processor, collected)) {
            AddWithDetail(task.GetError(), kCreateMessage, collected);
            return false;
        }
        Y_VeltoMsgItem item;
        if (!vorlage.GetMessageItem(identities, item, collected)) {
            AddWithDetail(task.GetError(), kCreateMessage, collected);
            return false;
        }
        for (const Y_MsgRecipient& recipient : task.GetRecipientListe().Items()) {
            Msg message;
            // Fresh for each recipient, so the detail of one failure is not reported again with
            // the next. With three recipients and a failure at the second, the third is still
            // tried and the task returns false with one send error.
            Y_Error failed;
            if (!message.PrepareMessage(recipient, item, failed) || !task.SendMessage(message, processor, failed))
                AddWithDetail(task.GetError(), kSendMessage, failed);
        }
    }
    return task.GetError().IsEmpty();
}

template <class Task>
std::unique_ptr<Y_WorkFlowTask> CreateMsgTask(const Y_String_Array& params, const Y_QueryObject& condition,
                                              const X_Blob& blob)
{
    // Two parameters are needed: the object kind at index 0 and the template id at index 1.
    if (!EnoughParams(params, 2)) return nullptr;
    Y_MsgRecipientListe recipients;
    if (!ReadRecipients(blob, recipients)) return nullptr;
    return std::make_unique<Task>(Y_AtYbsObject(params.GetAt(0)), TemplateId(params), recipients, condition);
}

}  // namespace

// ---- notification ----

bool Y_DorvWorkFlowTaskCreateNotifyMsg::CanExecute(Y_WorkFlowData* data) { return CanWorkOn(data, GetObjektArt()); }

bool Y_DorvWorkFlowTaskCreateNotifyMsg::Execute(Y_WorkFlowData* data, IWorkSpace* workSpace, IWorkerThread* thread)
{
    return ExecuteMsgTask<Y_DorvWorkFlowTaskCreateNotifyMsg, Y_VeltoNotifyMsg>(*this, data, workSpace, thread);
}

Y_LStringW Y_DorvWorkFlowTaskCreateNotifyMsg::GetModulName() const { return GetDorvModulName(); }

// Registered by address in the workflow manager, so its signature has to stay in line with the
// Create functions of the other two tasks.
std::unique_ptr<Y_WorkFlowTask> Y_DorvWorkFlowTaskCreateNotifyMsg::Create(const Y_String_Array& params,
                                                                          const Y_QueryObject& condition,
                                                                          const X_Blob& recipients)
{
    return CreateMsgTask<Y_DorvWorkFlowTaskCreateNotifyMsg>(params, condition, recipients);
}

// ---- task message ----

bool Y_DorvWorkFlowTaskCreateTaskMsg::CanExecute(Y_WorkFlowData* data) { return CanWorkOn(data, GetObjektArt()); }

bool Y_DorvWorkFlowTaskCreateTaskMsg::Execute(Y_WorkFlowData* data, IWorkSpace* workSpace, IWorkerThread* thread)
{
    return ExecuteMsgTask<Y_DorvWorkFlowTaskCreateTaskMsg, Y_VeltoTaskMsg>(*this, data, workSpace, thread);
}

Y_LStringW Y_DorvWorkFlowTaskCreateTaskMsg::GetModulName() const { return GetDorvModulName(); }

std::unique_ptr<Y_WorkFlowTask> Y_DorvWorkFlowTaskCreateTaskMsg::Create(const Y_String_Array& params,
                                                                        const Y_QueryObject& condition,
                                                                        const X_Blob& recipients)
{
    return CreateMsgTask<Y_DorvWorkFlowTaskCreateTaskMsg>(params, condition, recipients);
}

// ---- e-mail ----

bool Y_DorvWorkFlowTaskSendEmail::CanExecute(Y_WorkFlowData* data) { return CanWorkOn(data, GetObjektArt()); }

Y_LStringW Y_DorvWorkFlowTaskSendEmail::GetModulName() const { return GetDorvModulName(); }

// The blob stays unnamed because this task takes no recipient list from it; the parameter is kept
// so that the function fits the factory.
std::unique_ptr<Y_WorkFlowTask> Y_DorvWorkFlowTaskSendEmail::Create(const Y_String_Array& params,
                                                                    const Y_QueryObject& condition, const X_Blob&)
{
    if (!EnoughParams(params, 3)) return nullptr;
    const bool flag = params.GetAt(3).EqualsNoCase("YES");
    return std::make_unique<Y_DorvWorkFlowTaskSendEmail>(Y_AtYbsObject(params.GetAt(0)), TemplateId(params),
                                                         params.GetAt(2), flag, condition);
}

// Follows the same steps as ExecuteMsgTask but calls SendEmail once per document instead of
// looping over recipients, and needs no service-call processor.
bool Y_DorvWorkFlowTaskSendEmail::Execute(Y_WorkFlowData* data, IWorkSpace* workSpace, IWorkerThread* thread)
{
    Y_DorvFertigungsAuftrag* auftrag = OrderOf(data);
    if (!auftrag) return false;
    Y_Yid_Set belegIds;
    if (!Y_DorvHelper::GetBelegeZumFAuftrag(workSpace, auftrag, belegIds)) return false;
    Y_VeltoNachrichtenVorlage vorlage;
    if (!YGetVeltoNachrichtenVorlageServer()->GetVorlage(workSpace, GetVorlageId(), vorlage)) {
        m_Error.AddTailErrKey(kCreateMessage);
        m_Error.AddTailDetailError("Notification not found");
        return false;
    }
    // Subject and text are read once and kept unfilled; each document fills its own copies below,
    // so values of one document never reach the next.
    const Y_LStringW betreffVorlage = vorlage.GetBetreff();
    const Y_LStringW textVorlage = vorlage.GetMessageText();
    Y_Error collected;
    Y_DorvMsgRecipientErmittler ermittler(workSpace);
    Y_DorvMsgItemRefDatenErsteller ersteller(workSpace);
    for (const Y_ID& belegId : belegIds) {
        if (thread && thread->HasToAbort()) {
            m_Error.AddTailErrKey("YCS_WF_TASK_CANCELLED", {ClassName()});
            break;
        }
        Y_VeltoIdentityListe identities;
        if (!ersteller.GetReferenzDatenZumFAuftrag(auftrag, belegId, identities)) {
            AddWithDetail(m_Error, kCreateMessage, ersteller.GetError());
            return false;
        }
        if (!Y_TextMarkenFueller::CheckCondition(GetCondition(), identities)) continue;
        Y_EmpfaengerTextMarken marks;
        if (!ermittler.GetRecipientsForFAuftrag(auftrag, belegId, marks)) {
            AddWithDetail(m_Error, kCreateMessage, ermittler.GetError());
            return false;
        }
        if (!FillVarInRecipient(marks, collected)) {
            AddWithDetail(m_Error, kCreateMessage, collected);
            return false;
        }
        Y_LStringW betreff, text;
        // The text is filled just when the subject succeeded; if either fails, the run ends and
        // later documents get no mail.
        if (!Y_TextMarkenFueller::GetVeltoMsgBetreffMitGefuelltenMarken(betreffVorlage, identities, betreff, collected) ||
            !Y_TextMarkenFueller::GetVeltoMsgTextMitGefuelltenMarken(textVorlage, identities, 1, text, collected)) {
            AddWithDetail(m_Error, kCreateMessage, collected);
            return false;
        }
        Y_Error failed;
        // A failed send does not stop the loop: with documents A, B and C and a failure at B, C is
        // still tried and the task returns false.
        if (!SendEmail(workSpace, betreff, text, Y_FileName(), identities, failed))
            AddWithDetail(m_Error, kSendMessage, failed);
    }
    return m_Error.IsEmpty();
}
