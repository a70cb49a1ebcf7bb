#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/services/YDorvServiceDatenErstellerBasis.h"

// Writes the header of one production order for a sibling module that asks for it: ids, numbers,
// last editor, dates and production start, then either the print and order status with their
// dates (the capacity-planning module, option flag 16) or the document and delivery addresses
// with their contacts and the planned dates (every other requester).
class DORV_EXPORT Y_FertigungsAuftragsInfoDatenErsteller : public Y_DorvServiceDatenErstellerBasis,
                                                           public IDorvFertigungsEntryVisitor {
    Y_DECLARE_CLASSNAME(Y_FertigungsAuftragsInfoDatenErsteller)
public:
    static constexpr const char* DataName = "FertigungsAuftragsInfoData";
    static constexpr const char* LogKey = "LOG_FERTIGUNGSAUFTRAGSINFODATA";

    // The target is not owned.
    Y_FertigungsAuftragsInfoDatenErsteller(const int& options, Y_ExchangeItemClass* target, IWorkerThread* thread);
    // Makes and owns its own "service_data" target.
    Y_FertigungsAuftragsInfoDatenErsteller(const int& options, IWorkerThread* thread);

    bool CreateServiceData(const Y_DorvFertigungsAuftrag* fAuftrag);

    bool VisitFertigungsBeleg(const Y_DorvFertigungsBeleg* beleg) override;
    bool VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag* fAuftrag) override;
    bool VisitFertigungsPosition(const Y_DorvFertigungsPosition* position) override;

private:
    bool IsNupaRequester() const;
};
