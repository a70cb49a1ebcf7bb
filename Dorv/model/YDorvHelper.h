#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/DorvModul.h"
#include "YCAS32U.h"

class Y_DorvFertigungsAuftrag;
class Y_DorvFertigungsPosition;
class Y_Pac_Basis;

// Small services of the component that many of its parts share; all static.
class DORV_EXPORT Y_DorvHelper : public Y_ModulHelper {
public:
    // The workspace of the component's root use case; null before the root use case is registered.
    static IWorkSpace* GetDefaultWorkSpace();

    // Adds to the set the sales documents' ids (FAP_ID_BELEG) of the positions in the order; the
    // set is not emptied first. False without workspace (or order); a statement that cannot be
    // run adds nothing and still gives true.
    static bool GetBelegeZumFAuftrag(IWorkSpace* workSpace, const Y_ID& fAuftragId, Y_Yid_Set& belegIds);
    static bool GetBelegeZumFAuftrag(IWorkSpace* workSpace, const Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds);

    // Lets the person pick one of the documents of the order, sorted by number; with one document
    // that one is taken without asking. False when the order has no documents or one of them
    // cannot be loaded; true otherwise, also when the person closed the picker (the chosen id then
    // keeps its value).
    static bool ChooseFAuftragRefBeleg(Y_Pac_Basis* parent, IWorkSpace* workSpace, const Y_ID& fAuftragId,
                                       Y_ID& chosenBelegId);

    // How an order and a position are named to other modules; empty for null.
    static Y_LStringW GetIdentification(const Y_DorvFertigungsAuftrag* fAuftrag);
    static Y_LStringW GetIdentification(const Y_DorvFertigungsPosition* position);

    // The statement of the documents of an order: distinct FAP_ID_BELEG, FAP_BELEGNR and
    // FAP_IBELEGART of its positions; empty without workspace or position table.
    static Y_LStringW GetFAuftragsBelegeSql(IWorkSpace* workSpace, const Y_ID& fAuftragId);
};
