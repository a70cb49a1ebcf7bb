#pragma once
#include "Dorv/DorvExport.h"
#include "YCS32U.h"

class Y_DorvFertigungsAuftrag;

// Collects the recipients and text marks that a production order's document offers a workflow
// message (from the sales document: the customer's name and e-mail address, the numbers).
class DORV_EXPORT Y_DorvMsgRecipientErmittler : public Y_MsgRecipientErmittler {
    Y_DECLARE_CLASSNAME(Y_DorvMsgRecipientErmittler)
public:
    explicit Y_DorvMsgRecipientErmittler(IWorkSpace* workSpace) : Y_MsgRecipientErmittler(workSpace) {}
    Y_DorvMsgRecipientErmittler(IWorkSpace* workSpace, IWorkerThread* thread) : Y_MsgRecipientErmittler(workSpace, thread) {}
    ~Y_DorvMsgRecipientErmittler() override = default;

    // For the order and its document (the sales document's id); false without workspace or order,
    // or when the sales-document module cannot answer.
    bool GetRecipientsForFAuftrag(const Y_DorvFertigungsAuftrag* auftrag, const Y_ID& belegId,
                                  Y_EmpfaengerTextMarken& marks);
};
