/*
 * Reads production documents, positions and orders through the workspace. The list queries hand a
 * condition with an ORDER BY to LoadWhere, while the order lookup by number gives the workspace's
 * Find a prototype instead. LoadWhere returns an empty list on a failed read, so the functions
 * built on it cannot tell that from no match.
 */
#include "HostQueries.h"

#include <cstdio>

#include "HostMessages.h"

namespace {

using Position = Y_DorvFertigungsPosition;

// A condition that every row meets, for reading a whole table in an order.
Y_LStringW All(const Y_LStringW& orderBy) { return "1 = 1 ORDER BY " + orderBy; }

}  // namespace

std::vector<Y_DorvFertigungsBeleg*> LoadBelege(IWorkSpace& ws)
{
    return LoadWhere<Y_DorvFertigungsBeleg>(
        ws, All(Y_DorvFertigungsBeleg::GetColNameBelegArt() + ", " + Y_DorvFertigungsBeleg::GetColNameBelegNr()));
}

Y_DorvFertigungsBeleg* FindBelegByNr(IWorkSpace& ws, const Y_LStringW& belegNr, const Y_LStringW& kind)
{
    const Y_SqlCommand sql(ws.GetDataBase());
    auto found =
        LoadWhere<Y_DorvFertigungsBeleg>(ws, sql.CreateWhere(Y_DorvFertigungsBeleg::GetColNameBelegNr(), belegNr, true));
    // A record goes only when neither its display text nor its key matches, so either spelling
    // picks the kind.
    if (!kind.IsEmpty())
        std::erase_if(found, [&](const Y_DorvFertigungsBeleg* b) {
            return !b->GetBelegArtT().EqualsNoCase(kind) && !b->GetBelegArt().Get().EqualsNoCase(kind);
        });
    // With the number 100 in two kinds and no kind given, found holds two records and the call
    // ends in the last message, which lists both kinds.
    if (found.size() == 1) return found.front();
    if (found.empty() && kind.IsEmpty()) HostError("no production document with the number '%s'", belegNr.c_str());
    else if (found.empty()) HostError("no production document '%s' of the kind '%s'", belegNr.c_str(), kind.c_str());
    else {
        Y_LStringW kinds;
        for (const Y_DorvFertigungsBeleg* b : found) kinds += (kinds.IsEmpty() ? "" : ", ") + b->GetBelegArtT();
        HostError("more than one production document has the number '%s' (--kind picks one of %s)", belegNr.c_str(),
                  kinds.c_str());
    }
    return nullptr;
}

// The position number settles the order among positions of equal rank.
std::vector<Y_DorvFertigungsPosition*> LoadPositionenOfBeleg(IWorkSpace& ws, const Y_ID& belegId)
{
    const Y_SqlCommand sql(ws.GetDataBase());
    return LoadWhere<Position>(ws, sql.CreateWhere(Position::GetColNameBelegId(), belegId) + " ORDER BY " +
                                       Position::GetColNamePosRang() + ", " + Position::GetColNamePosNr());
}

std::vector<Y_DorvFertigungsPosition*> FreePositionenOfBeleg(IWorkSpace& ws, const Y_ID& belegId)
{
    auto positionen = LoadPositionenOfBeleg(ws, belegId);
    // Being in an order or not being available is enough to drop a position. Erasing keeps the
    // rank order of the rest and removes pointers, not records.
    std::erase_if(positionen, [](const Position* p) { return p->HasFertAuftragRef() || !p->GetFPosStatus().IstVerfuegbar(); });
    return positionen;
}

std::vector<Y_DorvFertigungsPosition*> LoadPositionenOfFAuftrag(IWorkSpace& ws, const Y_DorvFertigungsAuftrag& fAuftrag)
{
    // The id and rank columns must be switched together, or the list would be sorted by the place
    // in an order of another kind. This first pair serves orders that are neither of the two kinds
    // tested below.
    Y_LStringW idColumn = Position::GetColNameFAuftragID();
    Y_LStringW rankColumn = Position::GetColNameFAuftragRang();
    if (fAuftrag.IsGlasFAuftrag()) {
        idColumn = Position::GetColNameGlasFAuftragID();
        rankColumn = Position::GetColNameGlasFAuftragRang();
    } else if (fAuftrag.IsSonstFAuftrag()) {
        idColumn = Position::GetColNameSonstFAuftragID();
        rankColumn = Position::GetColNameSonstFAuftragRang();
    }
    const Y_SqlCommand sql(ws.GetDataBase());
    return LoadWhere<Position>(ws, sql.CreateWhere(idColumn, fAuftrag.GetYid().Get()) + " ORDER BY " + rankColumn +
                                       ", " + Position::GetColNamePosNr());
}

std::vector<Y_DorvFertigungsAuftrag*> LoadFAuftraege(IWorkSpace& ws)
{
    return LoadWhere<Y_DorvFertigungsAuftrag>(ws, All(Y_DorvFertigungsAuftrag::GetColNameFAuftragNr()));
}

// Tells nothing when the order is missing, unlike FindBelegByNr; reporting it is left to the
// caller.
Y_DorvFertigungsAuftrag* FindFAuftragByNr(IWorkSpace& ws, const Y_LStringW& fAuftragNr)
{
    const Y_DorvFertigungsAuftrag prototype{fAuftragNr};
    return dynamic_cast<Y_DorvFertigungsAuftrag*>(ws.Find(&prototype));
}
