#pragma once
#include "ycs/YAtYbsObject.h"
#include "ycs/YMsgRecipient.h"
#include "ycs/YVeltoNachricht.h"
#include "ycs/YWorkFlow.h"

class Y_ServiceCallProcessor;

// Base of the tasks that leave messages for users: the kind of object, the template, the
// configured recipients and the condition.
class Y_WorkFlowCreateMsgTask : public Y_WorkFlowTask {
public:
    Y_WorkFlowCreateMsgTask(const Y_AtYbsObject& objektArt, const Y_ID& vorlageId, const Y_MsgRecipientListe& recipients,
                            const Y_QueryObject& condition);
    ~Y_WorkFlowCreateMsgTask() override = default;

    const Y_AtYbsObject& GetObjektArt() const { return m_objektArt; }
    const Y_ID& GetVorlageId() const { return m_vorlageId; }
    const Y_QueryObject& GetCondition() const { return m_condition; }
    const Y_MsgRecipientListe& GetConfiguredRecipients() const { return m_configured; }
    // The recipients of the object at hand, after FillVarsInRecipients: single users and addresses.
    const Y_MsgRecipientListe& GetRecipientListe() const { return m_recipients; }

    // Resolves the configured recipients for the object: a mark becomes the address or user its
    // value names, a group its members, a user is looked up. False (reason in the error) when a
    // recipient does not exist or a mark has no usable value.
    bool FillVarsInRecipients(const Y_EmpfaengerTextMarken& marks, Y_ServiceCallProcessor& processor, Y_Error& error);
    // Puts the message into the outbox of the processor's database.
    bool SendMessage(const Y_VeltoMsg& message, Y_ServiceCallProcessor& processor, Y_Error& error);
    // The module whose outbox entries these are.
    virtual Y_LStringW GetModulName() const = 0;

private:
    Y_AtYbsObject m_objektArt;
    Y_ID m_vorlageId;
    Y_MsgRecipientListe m_configured;
    Y_MsgRecipientListe m_recipients;
    Y_QueryObject m_condition;
};

class Y_WorkFlowCreateNotifyMsgTask : public Y_WorkFlowCreateMsgTask {
public:
    using Y_WorkFlowCreateMsgTask::Y_WorkFlowCreateMsgTask;
};

class Y_WorkFlowCreateTaskMsgTask : public Y_WorkFlowCreateMsgTask {
public:
    using Y_WorkFlowCreateMsgTask::Y_WorkFlowCreateMsgTask;
};

// Base of the e-mail task: kind of object, template, recipient text (addresses and marks), the
// flag and the condition. With the flag set every e-mail carries the message's references as an
// XML attachment.
class Y_WorkFlowSendEmailTask : public Y_WorkFlowTask {
public:
    static constexpr const char* ReferenzenAttachment = "objidentities.xml";

    Y_WorkFlowSendEmailTask(const Y_AtYbsObject& objektArt, const Y_ID& vorlageId, const Y_LStringW& recipientText,
                            bool flag, const Y_QueryObject& condition);
    ~Y_WorkFlowSendEmailTask() override = default;

    const Y_AtYbsObject& GetObjektArt() const { return m_objektArt; }
    const Y_ID& GetVorlageId() const { return m_vorlageId; }
    const Y_QueryObject& GetCondition() const { return m_condition; }
    const Y_LStringW& GetConfiguredRecipientText() const { return m_configured; }
    const Y_LStringW& GetRecipientText() const { return m_recipientText; }
    bool GetFlag() const { return m_flag; }

    // Fills the marks into the recipient text; false (reason in the error) for an unknown mark.
    virtual bool FillVarInRecipient(const Y_EmpfaengerTextMarken& marks, Y_Error& error);
    // Writes one e-mail to the filled recipients into the outbox folder and records it.
    bool SendEmail(IWorkSpace* workSpace, const Y_LStringW& betreff, const Y_LStringW& text,
                   const Y_FileName& attachment, const Y_VeltoIdentityListe& referenzen, Y_Error& error);
    virtual Y_LStringW GetModulName() const = 0;

private:
    Y_AtYbsObject m_objektArt;
    Y_ID m_vorlageId;
    Y_LStringW m_configured;
    Y_LStringW m_recipientText;
    bool m_flag;
    Y_QueryObject m_condition;
};
