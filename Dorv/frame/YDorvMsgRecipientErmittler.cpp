/*
 * Collects the recipients through AddBelegRecipients and hands them out only on success, so a
 * failed call leaves the caller's marks as they were; the order is merely checked for null.
 */
#include "Dorv/frame/YDorvMsgRecipientErmittler.h"

#include "Dorv/frame/YDorvServiceCallProcessor.h"

bool Y_DorvMsgRecipientErmittler::GetRecipientsForFAuftrag(const Y_DorvFertigungsAuftrag* auftrag, const Y_ID& belegId,
                                                           Y_EmpfaengerTextMarken& marks)
{
    if (!m_pWorkSpace || !auftrag) return false;
    m_EmpfaengerTextMarken.RemoveAll();
    Y_DorvServiceCallProcessor processor(m_pWorkSpace);
    if (!AddBelegRecipients(belegId, false, processor)) return false;
    marks = m_EmpfaengerTextMarken;
    return true;
}
