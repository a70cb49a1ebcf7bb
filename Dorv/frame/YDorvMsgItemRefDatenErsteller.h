#pragma once
#include "Dorv/DorvExport.h"
#include "YCS32U.h"

class Y_DorvFertigungsAuftrag;
class Y_DorvServiceCallProcessor;

// Collects the references of a workflow message about a production order: the order, the
// production document, its sales process and its business partner (the last two as the process
// and business-partner modules know them).
class DORV_EXPORT Y_DorvMsgItemRefDatenErsteller : public Y_MsgItemRefDatenErsteller {
    Y_DECLARE_CLASSNAME(Y_DorvMsgItemRefDatenErsteller)
public:
    explicit Y_DorvMsgItemRefDatenErsteller(IWorkSpace* workSpace) : Y_MsgItemRefDatenErsteller(workSpace) {}
    Y_DorvMsgItemRefDatenErsteller(IWorkSpace* workSpace, IWorkerThread* thread)
        : Y_MsgItemRefDatenErsteller(workSpace, thread)
    {
    }
    ~Y_DorvMsgItemRefDatenErsteller() override = default;

    // The references of the order and its document (the sales document's id). False when the
    // document or one of its references cannot be had; the identities found stay collected.
    bool GetReferenzDatenZumFAuftrag(const Y_DorvFertigungsAuftrag* auftrag, const Y_ID& belegId,
                                     Y_VeltoIdentityListe& identities);
    // The same for the order of the id, written as the sequence "objidentities" into the item.
    bool GetReferenzDatenZumFAuftrag(const Y_ID& fAuftragId, const Y_ID& belegId, Y_ExchangeItemClass& item);
    // The references of the production document of its own id, into the item.
    bool GetReferenzDatenZumBeleg(const Y_ID& belegId, Y_ExchangeItemClass& item);

private:
    bool VisitFAuftrag(const Y_DorvFertigungsAuftrag* auftrag, const Y_ID& belegId);
    bool VisitBeleg(const Y_ID& id, bool isBelegId);
    bool AddExistingIdentity(const char* module, const char* service, const X_String& number, bool vorgang,
                             Y_DorvServiceCallProcessor& processor);
    void AddIdentitiesTo(Y_ExchangeItemClass& item) const;
};
