#pragma once
#include "Dorv/DorvExport.h"

class Y_DorvFertigungsBeleg;
class Y_DorvFertigungsAuftrag;
class Y_DorvFertigungsPosition;

// Visits the component's three kinds of stored entries; the service data creators implement it to
// gather what they send. A visitor only reads what it is shown. Each entry's Visit calls the
// matching operation with itself and returns its answer; a null visitor gives false.
class DORV_EXPORT IDorvFertigungsEntryVisitor {
public:
    virtual ~IDorvFertigungsEntryVisitor() = default;
    virtual bool VisitFertigungsBeleg(const Y_DorvFertigungsBeleg* beleg) = 0;
    // True when the visitor has taken the order's data into its result.
    virtual bool VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag* auftrag) = 0;
    virtual bool VisitFertigungsPosition(const Y_DorvFertigungsPosition* position) = 0;
};
