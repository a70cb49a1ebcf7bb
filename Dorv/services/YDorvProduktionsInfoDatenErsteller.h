#pragma once
#include <vector>

#include "Dorv/DorvExport.h"
#include "Dorv/services/YDorvServiceDatenErstellerBasis.h"

class Y_DorvFertigungsBeleg;
class Y_DorvFertigungsPosition;

// Positions handed to a production-info creator; they belong to the workspace that found them.
using Y_FertigungsPositionsListe = std::vector<const Y_DorvFertigungsPosition*>;

// Base of the creators that describe how far the production of the sales-document module's
// documents and positions has come. It reads through the workspace it is given and writes no reply
// item of its own; its visits do nothing.
class DORV_EXPORT Y_DorvProzessInfoDatenErsteller : public Y_DorvServiceDatenErstellerBasis,
                                                    public IDorvFertigungsEntryVisitor {
    Y_DECLARE_CLASSNAME(Y_DorvProzessInfoDatenErsteller)
public:
    // The workspace is not owned; the counts, the orders of a document and the orders' data are
    // read through it.
    Y_DorvProzessInfoDatenErsteller(IWorkSpace* workSpace, IWorkerThread* thread);

    IWorkSpace* GetWorkSpace() const { return m_workSpace; }

    bool VisitFertigungsBeleg(const Y_DorvFertigungsBeleg* beleg) override;
    bool VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag* fAuftrag) override;
    bool VisitFertigungsPosition(const Y_DorvFertigungsPosition* position) override;

private:
    IWorkSpace* m_workSpace;
};

// Fills the process info of documents and positions: the object's identity, its production
// progress in three levels (available, in production, finished pieces) and, for a document, the
// production orders that hold its positions; for a position the order it belongs to is named as
// its owner.
class DORV_EXPORT Y_DorvProduktionsInfoDatenErsteller : public Y_DorvProzessInfoDatenErsteller {
    Y_DECLARE_CLASSNAME(Y_DorvProduktionsInfoDatenErsteller)
public:
    Y_DorvProduktionsInfoDatenErsteller(IWorkSpace* workSpace, IWorkerThread* thread);

    // One info per position, kept under the position's sales position id. False when an identity
    // could not be had (the info is kept all the same) or the caller asked to stop before the run.
    bool CreatePosProzessInfo(const Y_FertigungsPositionsListe& positionen, Y_YpmPosProzessInfoMap& infos);
    // Fills the caller's info for the document.
    bool CreateBelegProzessInfo(const Y_DorvFertigungsBeleg* beleg, Y_YpmPosProzessInfo& info);

    bool VisitFertigungsBeleg(const Y_DorvFertigungsBeleg* beleg) override;
    bool VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag* fAuftrag) override;
    bool VisitFertigungsPosition(const Y_DorvFertigungsPosition* position) override;

    bool SetFAuftragIdentity(const Y_DorvFertigungsAuftrag& fAuftrag, Y_ProzessObjRef& ref) const;
    bool SetFBelegIdentity(const Y_DorvFertigungsBeleg& beleg, Y_ProzessObjRef& ref) const;
    // The position's identity, with its order as owner: the empty identity without order, the
    // missing one when the order is gone.
    bool SetFPositionIdentity(const Y_DorvFertigungsPosition& position, Y_ProzessObjRef& ref) const;
    // The ids of the production orders that hold positions of the document (its sales document
    // id), by order number; false when they could not be read.
    bool GetFAuftragIdsForBeleg(const Y_ID& belegId, Y_Yid_Array& ids) const;

private:
    Y_YpmPosProzessInfo* m_current = nullptr;   // the info the next visit fills; not owned
};
