#pragma once
#include <vector>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "YDI32U.h"

// The records the host's commands show and act on, read through the workspace. The records belong
// to the workspace; the lists only point at them.

// The records of T's table that the condition (and its ORDER BY) gives; empty when the read fails.
template <class T>
std::vector<T*> LoadWhere(IWorkSpace& ws, const Y_LStringW& condition)
{
    const T prototype(&ws);
    std::vector<T*> records;
    const std::unique_ptr<IStorableSequenz> found = ws.MultiFindWhere(&prototype, condition, 100, false);
    if (!found) return records;
    for (int i = 0; i < found->GetAnzahl(); ++i)
        if (auto* record = dynamic_cast<T*>(found->GetElement(i))) records.push_back(record);
    return records;
}

// Every production document, by kind and number.
std::vector<Y_DorvFertigungsBeleg*> LoadBelege(IWorkSpace& ws);
// The one production document with the number, of the kind when one is given (its display text as
// documents lists it, or its key, in any letter case); null (the reason on stderr) when there is none
// or more than one (the same number in two document kinds, and no kind given).
Y_DorvFertigungsBeleg* FindBelegByNr(IWorkSpace& ws, const Y_LStringW& belegNr, const Y_LStringW& kind = {});
// The positions of a document, by rank.
std::vector<Y_DorvFertigungsPosition*> LoadPositionenOfBeleg(IWorkSpace& ws, const Y_ID& belegId);
// The positions of a document that a new order takes: in no order and available, by rank.
std::vector<Y_DorvFertigungsPosition*> FreePositionenOfBeleg(IWorkSpace& ws, const Y_ID& belegId);
// The positions of an order through the reference of its kind, by their rank in the order.
std::vector<Y_DorvFertigungsPosition*> LoadPositionenOfFAuftrag(IWorkSpace& ws, const Y_DorvFertigungsAuftrag& fAuftrag);
// Every production order, by number.
std::vector<Y_DorvFertigungsAuftrag*> LoadFAuftraege(IWorkSpace& ws);
// The order with the number, or null.
Y_DorvFertigungsAuftrag* FindFAuftragByNr(IWorkSpace& ws, const Y_LStringW& fAuftragNr);
