/*
 * Turns the configured recipients of a workflow task into concrete ones for the object at hand and
 * hands finished messages and e-mails to the outbox. Both task classes keep the configuration
 * apart from the result of filling it, so one task can be filled again for the next object. The
 * e-mail task must be filled before SendEmail, which sends to m_recipientText, empty until then.
 * SendMessage does not read the resolved list: it stores the message as the caller built it.
 */
#include "ycs/YWorkFlowTasks.h"

#include <fstream>
#include <iterator>

#include "ycs/YCSTableHelper.h"
#include "ycs/YEmail.h"
#include "ycs/YServiceCallProcessor.h"
#include "ycs/YTextMarkenFueller.h"

Y_WorkFlowCreateMsgTask::Y_WorkFlowCreateMsgTask(const Y_AtYbsObject& objektArt, const Y_ID& vorlageId,
                                                 const Y_MsgRecipientListe& recipients, const Y_QueryObject& condition)
    : m_objektArt(objektArt), m_vorlageId(vorlageId), m_configured(recipients)
{
    m_condition.CopyFrom(condition);
}

// Collects into a local list and stores it only after the last recipient resolved; on false,
// m_recipients still holds the result of an earlier call, so the return value must be checked.
bool Y_WorkFlowCreateMsgTask::FillVarsInRecipients(const Y_EmpfaengerTextMarken& marks,
                                                   Y_ServiceCallProcessor& processor, Y_Error& error)
{
    Y_DataBase* db = Y_CSTable::DataBaseOf(processor.GetWorkSpace());
    Y_MsgRecipientListe resolved;
    // Shared by configured users and by marks whose value is a login. The entry gets key and name
    // from the directory, not the login as it was given.
    auto addUser = [&](const Y_LStringW& login) {
        Y_MsgEmpfaengerEintrag user;
        if (!Y_MsgEmpfaengerVerzeichnis::FindUser(db, login, user)) {
            error.AddTailErrKey("YCS_ERR_MSG_EMPFAENGER_UNBEKANNT", {Y_LStringW("user:") + login});
            return false;
        }
        resolved.Add(Y_MsgRecipient(Y_MsgRecipient::Art::User, user.key, user.name));
        return true;
    };
    for (const Y_MsgRecipient& r : m_configured.Items()) {
        switch (r.GetArt()) {
        case Y_MsgRecipient::Art::User:
            if (!addUser(r.GetKey())) return false;
            break;
        case Y_MsgRecipient::Art::Group: {
            std::vector<Y_MsgEmpfaengerEintrag> members;
            if (!Y_MsgEmpfaengerVerzeichnis::GetGroupMembers(db, r.GetKey(), members)) {
                error.AddTailErrKey("YCS_ERR_MSG_EMPFAENGER_UNBEKANNT", {r.ToText()});
                return false;
            }
            // An empty group is an error of its own; otherwise the loop below would add nobody and
            // the message would lose these recipients without notice.
            if (members.empty()) {
                error.AddTailErrKey("YCS_ERR_MSG_GRUPPE_LEER", {r.GetKey()});
                return false;
            }
            for (const Y_MsgEmpfaengerEintrag& m : members)
                resolved.Add(Y_MsgRecipient(Y_MsgRecipient::Art::User, m.key, m.name));
            break;
        }
        case Y_MsgRecipient::Art::Address:
            if (!Y_MailAddress::IsValid(r.GetKey())) {
                error.AddTailErrKey("YCS_ERR_MAIL_ADRESSE", {r.GetKey()});
                return false;
            }
            resolved.Add(r);
            break;
        case Y_MsgRecipient::Art::TextMarke: {
            // The mark names an address (the customer's) or a user's login.
            Y_LStringW value;
            if (!marks.GetMarke(r.GetKey(), value) || value.IsEmpty()) {
                error.AddTailErrKey("YCS_ERR_MSG_TEXTMARKE_LEER", {r.GetKey()});
                return false;
            }
            // The address test comes first, and whatever fails it is taken as a login. A mistyped
            // address therefore ends in addUser's error for an unknown user.
            if (Y_MailAddress::IsValid(value)) resolved.Add(Y_MsgRecipient(Y_MsgRecipient::Art::Address, value));
            else if (!addUser(value)) return false;
            break;
        }
        }
    }
    m_recipients = std::move(resolved);
    return true;
}

bool Y_WorkFlowCreateMsgTask::SendMessage(const Y_VeltoMsg& message, Y_ServiceCallProcessor& processor, Y_Error& error)
{
    return Y_VeltoPostausgang::StoreMessage(processor.GetWorkSpace(), GetModulName(), message, error);
}

Y_WorkFlowSendEmailTask::Y_WorkFlowSendEmailTask(const Y_AtYbsObject& objektArt, const Y_ID& vorlageId,
                                                 const Y_LStringW& recipientText, bool flag,
                                                 const Y_QueryObject& condition)
    : m_objektArt(objektArt), m_vorlageId(vorlageId), m_configured(recipientText), m_flag(flag)
{
    m_condition.CopyFrom(condition);
}

bool Y_WorkFlowSendEmailTask::FillVarInRecipient(const Y_EmpfaengerTextMarken& marks, Y_Error& error)
{
    Y_LStringW filled;
    // The marks are filled into m_configured, never into the text of an earlier call, whose marks
    // are already gone. A failure leaves m_recipientText as it was.
    if (!Y_TextMarkenFueller::FillMarken(m_configured, marks.GetMarken(), filled, error)) return false;
    m_recipientText = filled;
    return true;
}

bool Y_WorkFlowSendEmailTask::SendEmail(IWorkSpace* workSpace, const Y_LStringW& betreff, const Y_LStringW& text,
                                        const Y_FileName& attachment, const Y_VeltoIdentityListe& referenzen,
                                        Y_Error& error)
{
    Y_VeltoPostausgang::Anhang anhang;
    // Points to the local anhang once that is filled, and stays null when there is neither a file
    // nor the flag.
    const Y_VeltoPostausgang::Anhang* mit = nullptr;
    if (!attachment.IsEmpty()) {
        // Binary mode and the stream buffer iterators below take over each byte unchanged, line
        // ends and blanks included.
        std::ifstream in(attachment.GetFullName().str(), std::ios::binary);
        if (!in) {
            error.AddTailErrKey("YCS_ERR_MAIL_ANHANG", {attachment.GetFullName()});
            return false;
        }
        anhang.name = attachment.GetName();
        anhang.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        mit = &anhang;
    } else if (m_flag) {
        anhang.name = ReferenzenAttachment;
        anhang.type = "application/xml";
        // Kept in a variable because begin and end must come from the same string.
        const std::string xml = referenzen.ToXml().str();
        anhang.bytes.assign(xml.begin(), xml.end());
        mit = &anhang;
    }
    return Y_VeltoPostausgang::SendEmail(workSpace, GetModulName(), m_recipientText, betreff, text, mit, referenzen,
                                         error);
}
