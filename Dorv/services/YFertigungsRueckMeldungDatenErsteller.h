#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/services/YDorvServiceDatenErstellerBasis.h"

// Writes the head data of a production order that the capacity-planning module follows: id,
// business partner, number (unless the target carries one already), description, production start
// with its text, print status with its date, and the entry date. The order's positions are not
// written here; the caller completes the item with the sales-document module's position data.
class DORV_EXPORT Y_FertigungsRueckMeldungDatenErsteller : public Y_DorvServiceDatenErstellerBasis,
                                                           public IDorvFertigungsEntryVisitor {
    Y_DECLARE_CLASSNAME(Y_FertigungsRueckMeldungDatenErsteller)
public:
    static constexpr const char* DataName = "FertigungsRueckMeldungData";
    static constexpr const char* LogKey = "LOG_FERTIGUNGSRUECKMELDUNGDATA";

    // The target is not owned; either argument may be null.
    Y_FertigungsRueckMeldungDatenErsteller(Y_ExchangeItemClass* target, IWorkerThread* thread);
    // Makes and owns its own "service_data" target.
    explicit Y_FertigungsRueckMeldungDatenErsteller(IWorkerThread* thread);

    // Writes the order into the target; false without order or target, or when the caller's
    // thread asks to stop.
    bool CreateServiceData(const Y_DorvFertigungsAuftrag* fAuftrag);

    bool VisitFertigungsBeleg(const Y_DorvFertigungsBeleg* beleg) override;
    bool VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag* fAuftrag) override;
    bool VisitFertigungsPosition(const Y_DorvFertigungsPosition* position) override;
};
