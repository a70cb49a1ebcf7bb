/*
 * Collects process information for production documents and positions: an identity, the progress
 * in pieces and, for a document, references to its orders. The two Create methods point m_current
 * at the info to fill and call Visit on the object, which comes back to the matching Visit method
 * here; afterwards m_current is cleared. The document and position visitors write only through
 * m_current and fail when it is null, so they work only inside a Create call.
 */
#include "Dorv/services/YDorvProduktionsInfoDatenErsteller.h"

#include "Dorv/model/YAtDorvPositionStatus.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvSqlCommandFactory.h"
#include "Dorv/model/YFBelegStatusControler.h"

namespace {
constexpr int NoOptions = 0;
constexpr int NoFlags = 0;
}  // namespace

Y_DorvProzessInfoDatenErsteller::Y_DorvProzessInfoDatenErsteller(IWorkSpace* workSpace, IWorkerThread* thread)
    : Y_DorvServiceDatenErstellerBasis(NoOptions, nullptr, thread), m_workSpace(workSpace)
{
}

// These defaults report failure, so a derived class has to override the visitor of each kind it
// handles.
bool Y_DorvProzessInfoDatenErsteller::VisitFertigungsBeleg(const Y_DorvFertigungsBeleg*) { return false; }
bool Y_DorvProzessInfoDatenErsteller::VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag*) { return false; }
bool Y_DorvProzessInfoDatenErsteller::VisitFertigungsPosition(const Y_DorvFertigungsPosition*) { return false; }

Y_DorvProduktionsInfoDatenErsteller::Y_DorvProduktionsInfoDatenErsteller(IWorkSpace* workSpace, IWorkerThread* thread)
    : Y_DorvProzessInfoDatenErsteller(workSpace, thread)
{
}

bool Y_DorvProduktionsInfoDatenErsteller::CreatePosProzessInfo(const Y_FertigungsPositionsListe& positionen,
                                                               Y_YpmPosProzessInfoMap& infos)
{
    // An abort is asked for once, before the first position; the map is then left untouched.
    if (HasToAbort()) return false;
    bool result = true;
    for (const Y_DorvFertigungsPosition* position : positionen) {
        if (!position) continue;
        Y_YpmPosProzessInfo info;
        m_current = &info;
        // Visit stands to the left of the && so that later positions are still visited after one
        // has failed. A failed position also gets its map entry, holding whatever the visit had
        // set.
        result = position->Visit(this) && result;
        // The info lives only for this pass of the loop, so the pointer must not outlast it.
        m_current = nullptr;
        // The sales-document module knows its positions by its own ids.
        infos.SetAt(position->GetLovPosId().Get(), info);
    }
    return result;
}

bool Y_DorvProduktionsInfoDatenErsteller::CreateBelegProzessInfo(const Y_DorvFertigungsBeleg* beleg,
                                                                 Y_YpmPosProzessInfo& info)
{
    if (!beleg) return false;
    m_current = &info;
    // After an abort request the document is not visited and the info stays as the caller passed
    // it.
    const bool result = !HasToAbort() && beleg->Visit(this);
    m_current = nullptr;
    return result;
}

// An order adds nothing to the info, but visiting one is no failure.
bool Y_DorvProduktionsInfoDatenErsteller::VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag*) { return true; }

bool Y_DorvProduktionsInfoDatenErsteller::VisitFertigungsBeleg(const Y_DorvFertigungsBeleg* beleg)
{
    if (!beleg || !m_current) return false;
    Y_ProzessObjRef identity;
    // The identity is fetched before anything is written, so a failure here leaves the info
    // unchanged.
    if (!SetFBelegIdentity(*beleg, identity)) return false;
    m_current->SetFilled(true);
    m_current->SetIdentity(identity);

    IWorkSpace* ws = GetWorkSpace();
    const X_Int32 gesamt = Y_FBelegStatusControler::GetFPositionenGesamt(beleg, ws);
    const X_Int32 verfuegbar = Y_FBelegStatusControler::GetFPositionenVerfuegbar(beleg, ws);
    const X_Int32 inProduktion = Y_FBelegStatusControler::GetFPositionenInProduktion(beleg, ws);
    const X_Int32 fertig = Y_FBelegStatusControler::GetFPositionenFertig(beleg, ws);
    if (verfuegbar.IsNull() || inProduktion.IsNull() || fertig.IsNull()) {
        // The document is named, but how far it has come cannot be told.
        m_current->SetFilled(false);
        // Counts that cannot be told are no failure; progress and order references are simply not
        // set.
        return true;
    }
    // Positions in an order keep their status "available" until they are finished, so the
    // available pieces include those in production: only the rest is still to be started. What is
    // neither finished nor still to be started is in work (in an order, or produced elsewhere).
    const int offen = verfuegbar.Get() - inProduktion.Get();
    const int gesamtStueck = gesamt.IsNull() ? 0 : gesamt.Get();
    Y_ProdProgressInfo progress;
    // The levels are still to be started, in work and finished, and they add up to the total. With
    // 10 pieces, 6 available, 2 of those in production and 3 finished, 4 are still to be started
    // and 10 - 3 - 4 = 3 are in work: the 2 in an order and 1 produced elsewhere.
    progress.SetProcessLevels(offen, gesamtStueck - fertig.Get() - offen, fertig.Get());
    m_current->SetProgress(progress);

    Y_Yid_Array ids;
    // A failed order query fails the visit, though identity and progress are already in the info
    // by then.
    if (!GetFAuftragIdsForBeleg(beleg->GetBelegId().Get(), ids)) return false;
    for (const Y_ID& id : ids) {
        // The prototype carries only the id and serves as the key for the lookup; the cast gives
        // null when nothing, or an object of another type, is found.
        const Y_DorvFertigungsAuftrag prototype(id);
        const auto* fAuftrag = ws ? dynamic_cast<const Y_DorvFertigungsAuftrag*>(ws->FindAndReload(&prototype)) : nullptr;
        Y_ProzessObjRef ref;
        // An order deleted meanwhile is left out.
        if (fAuftrag && SetFAuftragIdentity(*fAuftrag, ref)) m_current->AddRef(ref);
    }
    return true;
}

bool Y_DorvProduktionsInfoDatenErsteller::VisitFertigungsPosition(const Y_DorvFertigungsPosition* position)
{
    if (!position || !m_current) return false;
    Y_ProzessObjRef identity;
    if (!SetFPositionIdentity(*position, identity)) return false;
    const int stueck = position->GetStueck().IsNull() ? 0 : position->GetStueck().Get();
    // The status decides first: a position no longer available counts as finished, whether or not
    // an order holds it. Five available pieces give 0, 5, 0 with an order and count as still to be
    // started without one.
    Y_ProdProgressInfo progress;
    // An available position that an order holds is in production, as its document counts it.
    if (!position->GetFPosStatus().IstVerfuegbar()) progress.SetProcessLevelsToReady(stueck);
    else if (position->HasFertAuftragRef()) progress.SetProcessLevels(0, stueck, 0);
    else progress.SetProcessLevelsToZero(stueck);
    // Reached only once the identity is known; before that the info is not marked as filled.
    m_current->SetIdentity(identity);
    m_current->SetProgress(progress);
    m_current->SetFilled(true);
    return true;
}

namespace {

// Works for any type that offers GetVeltoIdentity; the reference is written only on success.
template <class Entry>
bool SetIdentityOf(const Entry& entry, Y_ProzessObjRef& ref)
{
    Y_VeltoIdentity identity;
    if (!entry.GetVeltoIdentity(identity, NoFlags)) return false;
    ref.SetIdentity(identity);
    return true;
}

}  // namespace

bool Y_DorvProduktionsInfoDatenErsteller::SetFAuftragIdentity(const Y_DorvFertigungsAuftrag& fAuftrag,
                                                              Y_ProzessObjRef& ref) const
{
    return SetIdentityOf(fAuftrag, ref);
}

bool Y_DorvProduktionsInfoDatenErsteller::SetFBelegIdentity(const Y_DorvFertigungsBeleg& beleg, Y_ProzessObjRef& ref) const
{
    return SetIdentityOf(beleg, ref);
}

bool Y_DorvProduktionsInfoDatenErsteller::SetFPositionIdentity(const Y_DorvFertigungsPosition& position,
                                                               Y_ProzessObjRef& ref) const
{
    if (!SetIdentityOf(position, ref)) return false;
    // The owner tells two cases apart: an empty identity means the position has no order, a
    // missing identity means it names an order that cannot be fetched. Both count as success.
    if (position.GetFAuftragId().IsNull()) {
        ref.SetOwnerIdentity(Y_VeltoIdentity::CreateEmptyIdentity());
        return true;
    }
    const Y_DorvFertigungsAuftrag* fAuftrag = position.GetFAuftrag();
    if (!fAuftrag) {
        ref.SetOwnerIdentity(Y_VeltoIdentity::CreateMissingIdentity());
        return true;
    }
    Y_VeltoIdentity owner;
    const bool ok = fAuftrag->GetVeltoIdentity(owner, NoFlags);
    // The owner is set even when its identity could not be read; the result then makes the
    // position's visit fail before its info is written.
    ref.SetOwnerIdentity(owner);
    return ok;
}

bool Y_DorvProduktionsInfoDatenErsteller::GetFAuftragIdsForBeleg(const Y_ID& belegId, Y_Yid_Array& ids) const
{
    // Cleared first, so that a failure never leaves ids from an earlier call.
    ids.RemoveAll();
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return false;
    const Y_SqlQuery sql = Y_DorvSqlCommandFactory(ws).GetFAuftraegeForBeleg(belegId);
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows = sql.IsEmpty() ? nullptr : ws->DynamicSQLFind(sql, 10);
    // No result object is a failure, while a result without rows is a success with an empty list:
    // the document has no orders.
    if (!rows) return false;
    for (int i = 0; i < rows->GetAnzahl(); ++i) {
        X_Int64 id;
        // A row whose order id cannot be read is skipped without failing the call.
        if (rows->GetElement(i)->GetInt64(Y_DorvFertigungsPosition::GetColNameFAuftragID(), id)) ids.Add(Y_ID(id.Get()));
    }
    return true;
}
