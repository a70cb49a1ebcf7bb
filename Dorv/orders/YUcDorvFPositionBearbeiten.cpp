/*
 * Loads, links, checks, deletes and creates production positions, for production orders as well as
 * for requests of the sales-document module. The usual edit reads candidates, locks them with
 * StartDataAccess, reads and tests them again under the lock, gathers the changes in a
 * Y_DataStore, saves them together and ends with EndDataAccess. The second test matters because
 * another user may have changed a position between choice and lock. Failed saves are followed by a
 * discard or a fresh read, so that loaded objects do not show unsaved values. Errors go to the
 * caller's log or, for the document refresh, to the active error handler.
 */
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"

#include <algorithm>
#include <functional>

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvHelper.h"

Y_Uc_DorvFPositionBearbeiten::Y_Uc_DorvFPositionBearbeiten(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace)
{
    Init();
}

Y_Uc_Basis* Y_Uc_DorvFPositionBearbeiten::Create(IWorkSpace* workSpace)
{
    return new Y_Uc_DorvFPositionBearbeiten(workSpace);
}

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvFPositionBearbeiten::Clone() const
{
    return std::make_unique<Y_Uc_DorvFPositionBearbeiten>(GetWorkSpace());
}

bool Y_Uc_DorvFPositionBearbeiten::Init()
{
    RegisterTables({Y_DorvFertigungsPosition::GetStaticDataContainerDef()});
    return true;
}

// ---- loading and searching ----

Y_DorvFertigungsPosition* Y_Uc_DorvFPositionBearbeiten::LoadFPosition(const Y_ID& id) const
{
    // Reads the record anew even if it is already loaded, which is what the edits under a lock
    // rely on; FindFPosition is the counterpart that accepts the loaded object.
    if (!GetWorkSpace()) return nullptr;
    const Y_DorvFertigungsPosition prototype(id);
    return dynamic_cast<Y_DorvFertigungsPosition*>(GetWorkSpace()->FindAndReload(&prototype));
}

namespace {

// The positions of the ids, chunk by chunk: each chunk's condition with the number of its ids.
bool ForPositionChunks(const Y_Yid_Array& ids, const std::function<bool(const Y_SqlQuery&, int)>& chunk)
{
    // The helper cuts the ids into runs: first is the start, n the number of real ids, slots the
    // number of places in the IN list, which can be larger than n.
    return YdiForIdChunks(ids.GetSize(), [&](int first, int n, int slots) {
        Y_SqlQuery condition;
        Y_LStringW text = Y_DorvFertigungsPosition::GetColNameId() + " IN (";
        for (int i = 0; i < slots; ++i) {
            if (i > 0) text += ", ";
            // Spare places repeat the last id of the chunk, which does not change what is found.
            // With n = 3 and slots = 5 the offsets are 0, 1, 2, 2, 2, so the length of the list
            // depends on slots alone.
            text += condition.Bind(ids.GetAt(first + std::min(i, n - 1)).GetValue());
        }
        condition.SetText(text + ")");
        return chunk(condition, n);
    });
}

}  // namespace

void Y_Uc_DorvFPositionBearbeiten::ReadAheadFPositionen(const Y_Yid_Array& ids) const
{
    if (!GetWorkSpace() || ids.IsEmpty()) return;
    const Y_DorvFertigungsPosition prototype;
    // The count of ids is not needed here, and the callback returns true so that the remaining
    // chunks are read as well.
    ForPositionChunks(ids, [&](const Y_SqlQuery& condition, int) {
        GetWorkSpace()->ReadAhead(&prototype, &condition);
        return true;
    });
}

// Maps each own id to its position; ids without a record are missing from the map. The pointers
// stay usable after each chunk's sequence is gone because the records belong to the workspace.
std::unordered_map<std::int64_t, Y_DorvFertigungsPosition*> Y_Uc_DorvFPositionBearbeiten::LoadFPositionen(
    const Y_Yid_Array& ids) const
{
    std::unordered_map<std::int64_t, Y_DorvFertigungsPosition*> found;
    if (!GetWorkSpace() || ids.IsEmpty()) return found;
    const Y_DorvFertigungsPosition prototype;
    const bool read = ForPositionChunks(ids, [&](const Y_SqlQuery& condition, int n) {
        const std::unique_ptr<IStorableSequenz> chunk = GetWorkSpace()->MultiFindAndReload(&prototype, condition, n);
        // A failed chunk stops the reading, and the whole result is then dropped below. The caller
        // cannot tell this from "none found", but never works with a partial map.
        if (!chunk) return false;
        for (int i = 0; i < chunk->GetAnzahl(); ++i)
            if (auto* position = dynamic_cast<Y_DorvFertigungsPosition*>(chunk->GetElement(i)))
                found.emplace(position->GetYid().Get().GetValue(), position);
        return true;
    });
    if (!read) return {};
    return found;
}

// Searches by the id of the sales position, not by the position's own id, which is why the
// criterion is set on an empty prototype instead of being passed to its constructor.
Y_DorvFertigungsPosition* Y_Uc_DorvFPositionBearbeiten::LoadFPositionByLovPosId(const Y_ID& lovPosId) const
{
    if (!GetWorkSpace()) return nullptr;
    Y_DorvFertigungsPosition prototype;
    prototype.SetLovPosId(lovPosId);
    return dynamic_cast<Y_DorvFertigungsPosition*>(GetWorkSpace()->FindAndReload(&prototype));
}

namespace {

std::unique_ptr<Y_DorvFertigungsPositionListe> Search(IWorkSpace* workSpace, const Y_DorvFertigungsPosition& prototype)
{
    if (!workSpace) return nullptr;
    std::unique_ptr<IStorableSequenz> found =
        workSpace->MultiFind(&prototype, Y_DorvFertigungsPosition::GetStdFetchSize(), true);
    // Ownership moves only once the cast has succeeded; until then found frees the sequence on
    // return. Null therefore means a failed search, while a search without hits gives an empty
    // list, and the callers treat the two differently.
    auto* liste = dynamic_cast<Y_DorvFertigungsPositionListe*>(found.get());
    if (!liste) return nullptr;
    found.release();
    return std::unique_ptr<Y_DorvFertigungsPositionListe>(liste);
}

}  // namespace

// The workspace is a parameter because the deletion of a document's positions searches in the one
// its caller hands in, not necessarily in this use case's own.
std::unique_ptr<Y_DorvFertigungsPositionListe> Y_Uc_DorvFPositionBearbeiten::SearchFPositionenOfBeleg(
    IWorkSpace* workSpace, const Y_LStringW& belegArt, const Y_LStringW& belegNr) const
{
    Y_DorvFertigungsPosition prototype;
    prototype.SetBelegNr(belegNr);
    prototype.SetBelegArt(belegArt);
    return Search(workSpace, prototype);
}

std::unique_ptr<Y_DorvFertigungsPositionListe> Y_Uc_DorvFPositionBearbeiten::SearchFPositionenOfFAuftrag(
    const Y_ID& fAuftragId) const
{
    Y_DorvFertigungsPosition prototype;
    prototype.SetFAuftragId(fAuftragId);
    return Search(GetWorkSpace(), prototype);
}

// ---- the edit pattern ----

bool Y_Uc_DorvFPositionBearbeiten::SaveFPositionen(Y_DataStore& store, Y_Error& error)
{
    Y_Error collected;
    // Collecting mode lets the single messages of the save be gathered here first, so that they
    // can be placed behind the general storing error.
    collected.MitSammelModus();
    if (SaveDataObjects(store, collected)) return true;
    DiscardChanges(store);   // nothing loaded keeps what was not stored
    error.AddTailErrKey(KeyStoring);
    error.AddTailError(collected);
    return false;
}

// Same save for callers that keep a log: the general error and its details enter the log as one
// entry.
bool Y_Uc_DorvFPositionBearbeiten::SaveFPositionen(Y_DataStore& store, Y_ErrorLog& log)
{
    Y_Error error;
    if (SaveFPositionen(store, error)) return true;
    log.AddError(error);
    return false;
}

// Same save for the document refresh, whose methods have no log parameter and tell the user
// through the active error handler.
bool Y_Uc_DorvFPositionBearbeiten::SaveAndReport(Y_DataStore& store)
{
    Y_Error error;
    if (SaveFPositionen(store, error)) return true;
    YGetActiveErrorHandler()->ReportError(error);
    return false;
}

// The shared frame of the edits for an order. The change callback gets each position and says
// whether it changed it: false means skip, which is no error. A missing position is logged and
// makes the result false, yet the others are still stored. An empty candidate list succeeds
// without a lock; a refused lock returns false before anything is read. With readAgain false the
// loaded objects are taken as they are, which is only right when the earlier read is still
// current.
template <class Change>
bool Y_Uc_DorvFPositionBearbeiten::EditFPositionen(const Y_Yid_Array& candidates, Y_Yid_Set& belegIds,
                                                   Y_ErrorLog& log, Change change, bool readAgain)
{
    if (candidates.GetSize() == 0) return true;
    if (!StartDataAccess(candidates, LockKey, true, RetryAsk)) return false;
    bool ok = true;
    Y_DataStore store;
    for (int i = 0; i < candidates.GetSize(); ++i) {
        const Y_ID id = candidates.GetAt(i);
        Y_DorvFertigungsPosition* position = readAgain ? LoadFPosition(id) : FindFPosition(id);
        if (!position) {
            log.AddError(KeyPositionNotFound, {id.ToString()});
            ok = false;
            continue;
        }
        // Loaded again under the lock: what changed since the candidates were chosen counts.
        if (!change(*position)) continue;
        store.Update(position);
        belegIds.Add(position->GetBelegId().Get());
    }
    // Saved while the lock is held, so nobody can change the positions between the second test and
    // the store.
    if (!store.IsEmpty() && !SaveFPositionen(store, log)) ok = false;
    EndDataAccess();
    return ok;
}

// ---- order references ----

namespace {

// Whether the position's main reference names the order.
bool IsIn(const Y_DorvFertigungsPosition& position, const Y_ID& orderId)
{
    // The reference is tested first, so that the order id is compared only for a position that has
    // one.
    return position.HasFertAuftragRef() && position.GetFAuftragId().Get() == orderId;
}

}  // namespace

// Brings the stored references in line with the order's selection. If the order holds positions 1,
// 2, 3 and the selection is 2, 3, 4, then 1 is removed, 2 and 3 are updated and 4 is added. Each
// result is kept in its own variable, so a failed step does not keep the next ones from running.
// Adding comes last: done earlier, its positions would already name the order and be updated once
// more.
bool Y_Uc_DorvFPositionBearbeiten::UpdateFPositionenInFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds,
                                                               Y_ErrorLog& log)
{
    const bool removed = RemoveFPosListFromFAuftrag(fAuftrag, belegIds, log);
    const bool updated = UpdateFPosListInFAuftrag(fAuftrag, belegIds, log);
    // Inside a transaction nobody else writes: the selection as the update read it is what is
    // stored (the update changed only positions of the order, which adding leaves alone).
    const bool added = AddFPosListToFAuftrag(fAuftrag, belegIds, log, !ReadsAreCurrent());
    return removed && updated && added;
}

// Only the adding step, without the search for positions to remove or update. The caller decides
// with readSelection whether the selected positions are read anew or taken as loaded.
bool Y_Uc_DorvFPositionBearbeiten::AddFPositionenToNewFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds,
                                                               Y_ErrorLog& log, bool readSelection)
{
    return AddFPosListToFAuftrag(fAuftrag, belegIds, log, readSelection);
}

// True inside a transaction of the workspace; without a workspace it is false. The callers pass
// the negated value as their flag for reading again, so outside a transaction positions are read
// anew under the lock.
bool Y_Uc_DorvFPositionBearbeiten::ReadsAreCurrent() const
{
    return GetWorkSpace() && GetWorkSpace()->IsInTransaction();
}

Y_DorvFertigungsPosition* Y_Uc_DorvFPositionBearbeiten::FindFPosition(const Y_ID& id) const
{
    if (!GetWorkSpace()) return nullptr;
    const Y_DorvFertigungsPosition prototype(id);
    return dynamic_cast<Y_DorvFertigungsPosition*>(GetWorkSpace()->Find(&prototype));
}

// Returns the ids of the selected positions that pass the test, in the order of the selection.
// This is a choice before the lock, so the callers repeat the same condition in their change
// callback.
template <class Test>
Y_Yid_Array Y_Uc_DorvFPositionBearbeiten::SelectedCandidates(const Y_DorvFertigungsAuftrag& fAuftrag, Y_ErrorLog& log,
                                                             Test test, bool read) const
{
    const Y_Yid_Array& selection = fAuftrag.GetPositionsSelectionList();
    Y_Yid_Array candidates;
    for (int i = 0; i < selection.GetSize(); ++i) {
        const Y_ID id = selection.GetAt(i);
        const Y_DorvFertigungsPosition* position = read ? LoadFPosition(id) : FindFPosition(id);
        if (!position) {
            // Reported, yet the others are still changed.
            log.AddError(KeyPositionNotFound, {id.ToString()});
            continue;
        }
        if (test(*position)) candidates.Add(id);
    }
    return candidates;
}

bool Y_Uc_DorvFPositionBearbeiten::AddFPosListToFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds,
                                                         Y_ErrorLog& log, bool readSelection)
{
    if (!fAuftrag) return false;
    // Only positions without an order reference are candidates; one that already belongs to this
    // order is left to the update step. readSelection governs this first look alone, the read
    // under the lock is decided separately below.
    const Y_Yid_Array candidates = SelectedCandidates(
        *fAuftrag, log, [](const Y_DorvFertigungsPosition& p) { return !p.HasFertAuftragRef(); }, readSelection);
    // Read inside the transaction, the candidates are current under the lock as well.
    return EditFPositionen(
        candidates, belegIds, log,
        [fAuftrag](Y_DorvFertigungsPosition& p) {
            // Taken by another order since it was chosen: that reference is not overwritten.
            return !p.HasFertAuftragRef() && p.AddRefToFertigungsAuftrag(fAuftrag);
        },
        !ReadsAreCurrent());
}

bool Y_Uc_DorvFPositionBearbeiten::UpdateFPosListInFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds,
                                                            Y_ErrorLog& log)
{
    if (!fAuftrag) return false;
    const Y_ID orderId = fAuftrag->GetYid().Get();
    const Y_Yid_Array candidates =
        SelectedCandidates(*fAuftrag, log, [orderId](const Y_DorvFertigungsPosition& p) { return IsIn(p, orderId); });
    // The order id is tested again here, so a position that moved to another order after the
    // choice keeps its new reference.
    return EditFPositionen(
        candidates, belegIds, log,
        [fAuftrag, orderId](Y_DorvFertigungsPosition& p) {
            return IsIn(p, orderId) && p.UpdateRefToFertigungsAuftrag(fAuftrag);
        },
        !ReadsAreCurrent());
}

bool Y_Uc_DorvFPositionBearbeiten::RemoveFPosListFromFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds,
                                                              Y_ErrorLog& log)
{
    if (!fAuftrag) return false;
    // Starts from what is stored, not from the selection: a position taken out of the selection
    // can only be found through its reference to the order.
    const std::unique_ptr<Y_DorvFertigungsPositionListe> liste = SearchFPositionenOfFAuftrag(fAuftrag->GetYid().Get());
    if (!liste) {
        log.AddError(KeyNoPositionen);
        return false;
    }
    const Y_Yid_Array& selection = fAuftrag->GetPositionsSelectionList();
    // Candidates are the positions that name the order but are no longer selected. If all are
    // still selected the array stays empty, and the edit returns true without a lock.
    Y_Yid_Array candidates;
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        const Y_DorvFertigungsPosition* position = liste->GetElement(i);
        if (position && !selection.Contains(position->GetYid().Get())) candidates.Add(position->GetYid().Get());
    }
    const Y_ID orderId = fAuftrag->GetYid().Get();
    return EditFPositionen(candidates, belegIds, log, [fAuftrag, orderId, &selection](Y_DorvFertigungsPosition& p) {
        // Selected again or moved to another order since the search: left as it is.
        return IsIn(p, orderId) && !selection.Contains(p.GetYid().Get()) && p.RemoveRefToFertigungsAuftrag(fAuftrag);
    });
}


// ---- status ----

bool Y_Uc_DorvFPositionBearbeiten::UpdateFStatusListForFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag,
                                                                const Y_AtDorvPositionStatus& status,
                                                                Y_Yid_Set& belegIds, Y_ErrorLog& log)
{
    if (!fAuftrag) return false;
    const std::unique_ptr<Y_DorvFertigungsPositionListe> liste = SearchFPositionenOfFAuftrag(fAuftrag->GetYid().Get());
    if (!liste) {
        log.AddError(KeyNoPositionen);
        return false;
    }
    // An order without positions is a success: nothing is stored and the sales-document module is
    // not called.
    if (liste->GetAnzahl() == 0) return true;
    Y_Yid_Array ids;
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        if (const Y_DorvFertigungsPosition* position = liste->GetElement(i)) ids.Add(position->GetYid().Get());
    }
    if (!StartDataAccess(ids, LockKey, true, RetryAsk)) return false;
    const Y_ID orderId = fAuftrag->GetYid().Get();
    Y_DataStore store;
    Y_Yid_Set touched;
    Y_Yid_Array lovPosIds;
    for (int i = 0; i < ids.GetSize(); ++i) {
        // Read again under the lock, so that a change made since the search is not overwritten:
        // a position that left the order meanwhile is neither changed nor told.
        Y_DorvFertigungsPosition* position = LoadFPosition(ids.GetAt(i));
        if (!position || !IsIn(*position, orderId)) continue;
        // Collected before the status is compared, so a position that already has the status is
        // still told. Of three positions with one already finished, two are stored and three ids
        // are sent.
        lovPosIds.Add(position->GetLovPosId().Get());
        if (position->GetFPosStatusKey().Get() == status.Get()) continue;
        position->SetFPosStatus(status);
        store.Update(position);
        touched.Add(position->GetBelegId().Get());
    }
    // When every position already had the status the store is empty, which counts as saved, and
    // the call to the other module still follows.
    const bool saved = store.IsEmpty() || SaveFPositionen(store, log);
    // The lock ends before the service is called, so the positions are not held while the other
    // module works.
    EndDataAccess();
    if (!saved) return false;
    // Only what is stored is told, and only once it is stored.
    for (const Y_ID& id : touched) belegIds.Add(id);
    // The target status chooses the service: a finished status reports the positions as finished,
    // any other one as active again.
    const Y_LStringW service = status.IstFertig() ? ServiceFinishPositionen : ServiceReactivatePositionen;
    Y_DorvServiceCallProcessor processor(GetWorkSpace());
    // A failed call is logged but the result stays true, because the status is already stored at
    // this point. A caller that must know about it has to look into the log.
    if (!GetPositionsInfoFromYPM(processor, service, fAuftrag->GetFAuftragNr(), lovPosIds)) {
        Y_Error error;
        error.AddTailErrKey(KeyStoring);
        log.AddError(error);
    }
    return true;
}

// ---- checks and modules ----

void Y_Uc_DorvFPositionBearbeiten::ClassifyModul(const Y_DorvFertigungsPosition& position, Y_String_Set& modules)
{
    const Y_LStringW& name = position.GetTechnicKey().GetModulName();
    // These two modules are listed under their own names; every other name, an empty one included,
    // falls through to the common module below.
    if (name == ModulVeltoMirl || name == ModulVeltoro3d) {
        modules.Add(name);
        return;
    }
    modules.Add(ModulVeltoro);
}

// Sorts the order's selection into positions that may be taken and errors in the log. Accepted ids
// and modules are appended even when other positions fail, so the two outputs are the complete
// answer only if the result is true.
bool Y_Uc_DorvFPositionBearbeiten::CheckFPositionenFromFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag,
                                                                Y_Yid_Array& accepted, Y_String_Set& modules,
                                                                Y_ErrorLog& log)
{
    if (!fAuftrag) return false;
    const Y_Yid_Array ids = fAuftrag->GetPositionsSelectionList();
    if (!StartDataAccess(ids, LockKey, false, RetryAsk)) return false;
    bool ok = true;
    // Read together in chunks instead of one query per id. If that read fails the map is empty,
    // and each id is then logged as not found.
    const auto read = LoadFPositionen(ids);
    for (int i = 0; i < ids.GetSize(); ++i) {
        const Y_ID id = ids.GetAt(i);
        const auto found = read.find(id.GetValue());
        const Y_DorvFertigungsPosition* position = found == read.end() ? nullptr : found->second;
        if (!position) {
            log.AddError(KeyPositionNotFound, {id.ToString()});
            ok = false;
        } else if (position->HasFertAuftragRef()) {
            // The checks are a chain, so a position gets one message at most: a reference to an
            // order is named first, external production only for a position without one.
            log.AddError(KeyNotAvailable, {Y_DorvHelper::GetIdentification(position), position->GetFAuftragNr().Get()});
            ok = false;
        } else if (position->GetFPosStatus().IstInFremdProduktion()) {
            log.AddError(KeyState, {Y_DorvHelper::GetIdentification(position), position->GetFPosStatus().GetT()});
            ok = false;
        } else {
            accepted.Add(id);
            ClassifyModul(*position, modules);
        }
    }
    EndDataAccess();
    return ok;
}

// Takes no lock and logs nothing: a selected position that cannot be loaded is passed over. The
// names are added to what the set already holds.
bool Y_Uc_DorvFPositionBearbeiten::GetModulNamesForFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_String_Set& modules)
{
    if (!fAuftrag) return false;
    const Y_Yid_Array& ids = fAuftrag->GetPositionsSelectionList();
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (const Y_DorvFertigungsPosition* position = LoadFPosition(ids.GetAt(i))) ClassifyModul(*position, modules);
    }
    return true;
}

// ---- positions of a document ----

bool Y_Uc_DorvFPositionBearbeiten::FPositionenLoeschenOfBeleg(IWorkSpace* workSpace, const Y_LStringW& belegArt,
                                                              const Y_LStringW& belegNr, Y_DataStore& store,
                                                              Y_ErrorLog& log)
{
    if (!workSpace) return false;
    const std::unique_ptr<Y_DorvFertigungsPositionListe> liste = SearchFPositionenOfBeleg(workSpace, belegArt, belegNr);
    if (!liste) {
        log.AddError(KeyListeIsNull);
        return false;
    }
    // The deletions are only put into the caller's store; saving it, and locking if needed, is the
    // caller's part.
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        if (Y_DorvFertigungsPosition* position = liste->GetElement(i)) store.Delete(position);
    }
    return true;
}

bool Y_Uc_DorvFPositionBearbeiten::GetIncludedFAuftraegeInBeleg(const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                                                Y_String_Set& fAuftragNummern, Y_ErrorLog& log)
{
    // Cleared before the search, so a failed call leaves an empty set and not the numbers of an
    // earlier document.
    fAuftragNummern.RemoveAll();
    const std::unique_ptr<Y_DorvFertigungsPositionListe> liste =
        SearchFPositionenOfBeleg(GetWorkSpace(), belegArt, belegNr);
    if (!liste) {
        log.AddError(KeyListeIsNull);
        return false;
    }
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        const Y_DorvFertigungsPosition* position = liste->GetElement(i);
        if (position && position->HasFertAuftragRef()) fAuftragNummern.Add(position->GetFAuftragNr().Get());
    }
    return true;
}

// ---- a document's positions from the sales-document module ----

namespace {

constexpr const char* KeyMissingXItem = "YAF_ERR_MISSING_XITEM";
constexpr const char* KeyFPositionIsNull = "DORV_ERR_FPOSITION_IS_NULL";
constexpr const char* KeyUpdateFPosition = "DORV_ERR_UPDATE_FPOSITION";
constexpr const char* ListName = "positionsliste";

void Report(const char* key, std::vector<Y_LStringW> params = {})
{
    Y_Error error;
    error.AddTailErrKey(key, std::move(params));
    YGetActiveErrorHandler()->ReportError(error);
}

// The item's position list; reported when it is missing.
const Y_ExchangeItemSequence* PositionList(const Y_ExchangeItemClass* item)
{
    const Y_ExchangeItemSequence* list = item ? item->GetItemSequence(ListName) : nullptr;
    if (!list) Report(KeyMissingXItem, {ListName});
    return list;
}

// The sales position id of an element of the list; null for an element that names none.
X_Id LovPosIdOf(const Y_ExchangeItem* element)
{
    X_Id id;
    const Y_ExchangeItemClass* data = element ? element->GetExchangeItemClass() : nullptr;
    const Y_ExchangeValue* value = data ? data->GetItemValueNotNull("lovposid") : nullptr;
    if (value) value->GetYidValue(id);
    return id;
}

// The element's own text value; empty when it has none.
Y_LStringW TextOf(const Y_ExchangeItem* element, const char* key)
{
    X_String text;
    const Y_ExchangeItemClass* data = element ? element->GetExchangeItemClass() : nullptr;
    const Y_ExchangeValue* value = data ? data->GetItemValueNotNull(key) : nullptr;
    if (value) value->GetStringValue(text);
    return text.IsNull() ? Y_LStringW() : text.Get();
}

// Whether the element of the sales reply names another document than the one asked for. Taking it
// would create or change positions under a document they do not belong to. An element that names
// none is left to the checks of the position itself.
bool NamesOtherBeleg(const Y_ExchangeItem* element, const Y_LStringW& belegArt, const Y_LStringW& belegNr)
{
    // Empty values do not count as different, and the kind is compared without regard to case, the
    // number exactly. Asked for AB 100, an element with "ab" and "100" matches, one with "101" and
    // no kind does not.
    const Y_LStringW nr = TextOf(element, "belegnr"), art = TextOf(element, "belegart");
    return (!nr.IsEmpty() && nr != belegNr) || (!art.IsEmpty() && !art.EqualsNoCase(belegArt));
}

}  // namespace

// Aligns the stored positions of a document with the list sent for it. With 1, 2, 3 stored and 2,
// 3, 4 sent, 1 is deleted, 2 and 3 are refreshed, 4 is created. Elements that name another
// document are reported first and skipped later, without stopping the rest. The steps are joined
// by &&, so a failure ends the chain; each step saves by itself, and what an earlier one stored is
// not taken back here.
bool Y_Uc_DorvFPositionBearbeiten::BearbeiteFPositionenFromYPM(const Y_ExchangeItemClass* item,
                                                               const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                                               Y_ID& belegId)
{
    if (const Y_ExchangeItemSequence* list = PositionList(item)) {
        for (int i = 0; i < list->GetCount(); ++i) {
            const Y_ExchangeItem* element = list->GetItemByIdx(i);
            if (!NamesOtherBeleg(element, belegArt, belegNr)) continue;
            const X_Id lovPosId = LovPosIdOf(element);
            const Y_LStringW art = TextOf(element, "belegart");
            Y_Error error;
            // What the element leaves out is filled from the document asked for: for AB 100, an
            // element with only the number 200 is shown with kind AB and number 200.
            error.AddTailErrKey(KeyOtherBeleg,
                                {lovPosId.IsNull() ? Y_LStringW("-") : lovPosId.Get().ToString(),
                                 (art.IsEmpty() ? Y_AtVKBelegArt(belegArt) : Y_AtVKBelegArt(art)).GetT() + " " +
                                     (TextOf(element, "belegnr").IsEmpty() ? belegNr : TextOf(element, "belegnr")),
                                 Y_AtVKBelegArt(belegArt).GetT() + " " + belegNr});
            YGetActiveErrorHandler()->ReportError(error);
        }
    }
    Y_Yid_Set lovPosIds;
    return GetFPositionsListeFromXClass(item, lovPosIds, belegId) &&
           DeleteFertigungsPositionen(belegArt, belegNr, lovPosIds) &&
           UpdateFertigungsPositionen(belegArt, belegNr, lovPosIds, item) &&
           InsertFertigungsPositionen(belegArt, belegNr, item);
}

bool Y_Uc_DorvFPositionBearbeiten::GetFPositionsListeFromXClass(const Y_ExchangeItemClass* item, Y_Yid_Set& lovPosIds,
                                                                Y_ID& belegId) const
{
    if (item) {
        X_Id id;
        const Y_ExchangeValue* value = item->GetItemValueNotNull("belegid");
        // Overwritten only by a real id; otherwise the caller's value stays. This happens before
        // the list is checked, so the id can be set although the method returns false.
        if (value && value->GetYidValue(id) && !id.IsNull()) belegId = id.Get();
    }
    const Y_ExchangeItemSequence* list = PositionList(item);
    if (!list) return false;
    for (int i = 0; i < list->GetCount(); ++i) {
        const X_Id id = LovPosIdOf(list->GetItemByIdx(i));
        // Elements that name another document are collected too. A stored position with such a
        // sales id is thus kept from deletion, though the later steps do not refresh it from that
        // element.
        if (!id.IsNull()) lovPosIds.Add(id.Get());
    }
    return true;
}

// One search serves two callers: inSet false gives the stored positions the list no longer names,
// for deletion, inSet true those it still names, for the refresh. What comes back are sales
// position ids, not own ids.
bool Y_Uc_DorvFPositionBearbeiten::LovPosCandidates(const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                                    const Y_Yid_Set& set, bool inSet, Y_Yid_Array& candidates) const
{
    const std::unique_ptr<Y_DorvFertigungsPositionListe> liste =
        SearchFPositionenOfBeleg(GetWorkSpace(), belegArt, belegNr);
    if (!liste) {
        Report(KeyListeIsNull);
        return false;
    }
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        const Y_DorvFertigungsPosition* position = liste->GetElement(i);
        if (position && set.Contains(position->GetLovPosId().Get()) == inSet)
            candidates.Add(position->GetLovPosId().Get());
    }
    return true;
}

bool Y_Uc_DorvFPositionBearbeiten::DeleteFertigungsPositionen(const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                                              const Y_Yid_Set& keep)
{
    Y_Yid_Array candidates;
    if (!LovPosCandidates(belegArt, belegNr, keep, false, candidates)) return false;
    if (candidates.GetSize() == 0) return true;
    if (!StartDataAccess(candidates, LockKey, true, RetryAsk)) return false;
    Y_DataStore store;
    for (int i = 0; i < candidates.GetSize(); ++i) {
        Y_DorvFertigungsPosition* position = LoadFPositionByLovPosId(candidates.GetAt(i));
        // A position that vanished after the search ends the whole step. Nothing has been saved
        // yet, so the deletions gathered so far are dropped with the store.
        if (!position) {
            Report(KeyFPositionIsNull, {candidates.GetAt(i).ToString()});
            EndDataAccess();
            return false;
        }
        store.Delete(position);
    }
    const bool ok = SaveAndReport(store);
    // The result is kept in a variable so that the lock ends after a failed save as well.
    EndDataAccess();
    return ok;
}

bool Y_Uc_DorvFPositionBearbeiten::UpdateFertigungsPositionen(const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                                              const Y_Yid_Set& lovPosIds,
                                                              const Y_ExchangeItemClass* item)
{
    Y_Yid_Array candidates;
    if (!LovPosCandidates(belegArt, belegNr, lovPosIds, true, candidates)) return false;
    if (candidates.GetSize() == 0) return true;
    const Y_ExchangeItemSequence* list = PositionList(item);
    if (!list) return false;
    if (!StartDataAccess(candidates, LockKey, true, RetryAsk)) return false;
    Y_DataStore store;
    // Runs over the list and not over the candidates, because the data of the refresh are in the
    // element. The index i counts skipped elements too, so it is the place in the whole list.
    for (int i = 0; i < list->GetCount(); ++i) {
        const Y_ExchangeItem* element = list->GetItemByIdx(i);
        const X_Id lovPosId = LovPosIdOf(element);
        if (lovPosId.IsNull() || !candidates.Contains(lovPosId.Get()) || NamesOtherBeleg(element, belegArt, belegNr))
            continue;
        Y_DorvFertigungsPosition* position = LoadFPositionByLovPosId(lovPosId.Get());
        if (!position) {
            Report(KeyFPositionIsNull, {lovPosId.Get().ToString()});
            DiscardChanges(store);   // the positions refreshed so far are not stored
            EndDataAccess();
            return false;
        }
        Y_Error collected;
        // Collecting mode gathers the messages of the refresh, which are then reported as details
        // behind one general error.
        collected.MitSammelModus();
        if (!position->UpdateFromExchangeData(element, i, collected)) {
            // The loaded copies hold part of the refresh: read them again so nothing half-done stays.
            store.Update(position);
            DiscardChanges(store);
            Y_Error error;
            error.AddTailErrKey(KeyUpdateFPosition);
            error.AddTailError(collected);
            YGetActiveErrorHandler()->ReportError(error);
            EndDataAccess();
            return false;
        }
        store.Update(position);
    }
    const bool ok = SaveAndReport(store);
    EndDataAccess();
    return ok;
}

// Creates the positions that the list names and the database does not know. All are prepared first
// and saved together, so a single element that cannot be read in prevents every insertion of the
// call.
bool Y_Uc_DorvFPositionBearbeiten::InsertFertigungsPositionen(const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                                              const Y_ExchangeItemClass* item)
{
    const Y_ExchangeItemSequence* list = PositionList(item);
    if (!list) return false;
    Y_DataStore store;
    // Owns the new objects while the store only gets their pointers; every early return therefore
    // frees them.
    std::vector<std::unique_ptr<Y_DorvFertigungsPosition>> created;
    Y_Yid_Set taken;   // a sales position named twice in the list is one position
    for (int i = 0; i < list->GetCount(); ++i) {
        const Y_ExchangeItem* element = list->GetItemByIdx(i);
        const X_Id lovPosId = LovPosIdOf(element);
        // The cheap tests come first and the database lookup last, so it is made only for elements
        // that could really become a new position.
        if (lovPosId.IsNull() || taken.Contains(lovPosId.Get()) || NamesOtherBeleg(element, belegArt, belegNr) ||
            LoadFPositionByLovPosId(lovPosId.Get()))
            continue;
        taken.Add(lovPosId.Get());
        auto position = std::make_unique<Y_DorvFertigungsPosition>(Y_YidFactory::GetNewYid(), GetWorkSpace());
        Y_Error collected;
        collected.MitSammelModus();
        if (!position->InitFromExchangeData(element, i, collected)) {
            Y_Error error;
            error.AddTailErrKey(KeyUpdateFPosition);
            error.AddTailError(collected);
            YGetActiveErrorHandler()->ReportError(error);
            return false;
        }
        store.Insert(position.get());
        created.push_back(std::move(position));
    }
    if (store.IsEmpty()) return true;
    if (!SaveAndReport(store)) return false;
    // Only after a successful save: without the release the objects would be destroyed here
    // although the workspace now holds them.
    for (auto& position : created) position.release();   // the workspace owns what it stored
    return true;
}

// ---- calls of the sales-document module ----

namespace {

// The stored position of a sales position id in the workspace; read anew, null when there is none.
Y_DorvFertigungsPosition* FindByLovPosId(IWorkSpace* workSpace, const Y_ID& lovPosId)
{
    // Takes the workspace as a parameter, since the calls below work partly in a local one. It is
    // used without a null check, so callers test it first.
    Y_DorvFertigungsPosition prototype;
    prototype.SetLovPosId(lovPosId);
    return dynamic_cast<Y_DorvFertigungsPosition*>(workSpace->FindAndReload(&prototype));
}

bool ReadLovPosIds(const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info, Y_Yid_Array& ids)
{
    return ids.FromExchangeItem(&request, info);
}

}  // namespace

// Deletes the positions or sets their status, all or none. If the second of three is in an order,
// the first and third are gathered but nothing is saved, and the log names the second. On false,
// locked tells the reasons apart: still false means no workspace or a refused lock, true means the
// log holds the cause.
bool Y_Uc_DorvFPositionBearbeiten::ChangeFreePositionenFromYPM(IWorkSpace* workSpace, const Y_Yid_Array& lovPosIds,
                                                               FreeChange change,
                                                               const std::function<void(Y_DataStore&)>& more,
                                                               Y_ErrorLog& log, bool& locked)
{
    locked = false;
    if (!workSpace) return false;
    Y_Yid_Array ownIds;
    for (int i = 0; i < lovPosIds.GetSize(); ++i) {
        // The request names sales positions, but the lock is taken on own ids, so they are
        // translated first. Sales positions without a stored record drop out.
        if (const Y_DorvFertigungsPosition* p = FindByLovPosId(workSpace, lovPosIds.GetAt(i))) ownIds.Add(p->GetYid().Get());
    }
    if (!ownIds.IsEmpty() && !StartDataAccess(ownIds, LockKey, true, RetrySilent)) return false;
    locked = true;
    Y_DataStore store;
    bool allFree = true;
    for (int i = 0; i < lovPosIds.GetSize(); ++i) {
        // Read again under the lock: an order that took the position meanwhile counts.
        Y_DorvFertigungsPosition* position = FindByLovPosId(workSpace, lovPosIds.GetAt(i));
        if (!position) continue;
        if (position->HasFertAuftragRef()) {
            log.AddError(KeyNotAvailable, {Y_DorvHelper::GetIdentification(position), position->GetFAuftragNr().Get()});
            // The loop goes on after a taken position, so the log names every one that stands in
            // the way and not just the first.
            allFree = false;
            continue;
        }
        if (change == FreeChange::Loeschen) {
            store.Delete(position);
        } else {
            position->SetFPosStatus(change == FreeChange::InFremdProduktion ? Y_AtDorvPositionStatus::InFremdProduktion()
                                                                            : Y_AtDorvPositionStatus::Verfuegbar());
            store.Update(position);
        }
    }
    bool ok = allFree;
    if (allFree) {
        // The caller's additions join the same store, so they are saved together with the
        // positions or not at all.
        if (more) more(store);
        Y_Error collected;
        collected.MitSammelModus();
        if (!store.IsEmpty() && !SaveDataObjects(workSpace, store, collected)) {
            Y_Error error;
            error.AddTailErrKey(KeyStoring);
            error.AddTailError(collected);
            log.AddError(error);
            ok = false;
        }
    }
    if (!ok) {
        // Nothing in memory keeps what was not stored.
        for (int i = 0; i < lovPosIds.GetSize(); ++i) FindByLovPosId(workSpace, lovPosIds.GetAt(i));
    }
    EndDataAccess();
    return ok;
}

// Only asks: it changes nothing and takes no lock, so the answer can be outdated by the time of
// the cancellation, which tests again under its lock. Each position that is in an order adds a
// hint; without hints the reply is OK.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFPositionBearbeiten::CanStornoPositionFromYPM(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info)
{
    Y_Yid_Array ids;
    if (!ReadLovPosIds(request, info, ids) || !GetWorkSpace()) return CreateResultDataForFail();
    Y_ErrorLog log;
    for (int i = 0; i < ids.GetSize(); ++i) {
        const Y_DorvFertigungsPosition* position = FindByLovPosId(GetWorkSpace(), ids.GetAt(i));
        if (position && position->HasFertAuftragRef())
            log.AddHint(KeyHintInPrintedFAuftrag, {position->GetPosNr().Get(), position->GetFAuftragNr().Get()});
    }
    return log.IsEmpty() ? CreateResultDataForOK() : CreateResultDataForFailWithLog(log);
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFPositionBearbeiten::StornoPositionFromYPM(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info)
{
    // A cancelled position that is in a production order would leave the order pointing at nothing:
    // it is refused like the deletion of a whole document, and the others stay too.
    Y_Yid_Array ids;
    if (!ReadLovPosIds(request, info, ids)) return CreateResultDataForFail();
    // A workspace of its own for this call: the positions are loaded and deleted there, apart from
    // the objects that the use case's workspace has loaded.
    Y_WorkSpace lokal;
    InitLokalWorkSpace(lokal);
    Y_ErrorLog log;
    bool locked = false;
    // The plain failure is for a call that never got its lock. Once locked, a refusal has its
    // reasons in the log, and the reply is built from that.
    if (!ChangeFreePositionenFromYPM(&lokal, ids, FreeChange::Loeschen, nullptr, log, locked) && !locked)
        return CreateResultDataForFail();
    return CreateResultDataForErrorLog(log);
}

// Common body of both moves, which differ only in the status passed as change. A position in a
// production order blocks the whole request, as it does for a cancellation.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFPositionBearbeiten::MoveSubFactoring(const Y_ExchangeItemClass& request,
                                                                                     Y_ExchangeContainerInfo* info,
                                                                                     FreeChange change)
{
    Y_Yid_Array ids;
    if (!ReadLovPosIds(request, info, ids)) return CreateResultDataForFail();
    Y_WorkSpace lokal;
    InitLokalWorkSpace(lokal);
    Y_ErrorLog log;
    bool locked = false;
    // A refused lock is a failed call, told as such: the caller always gets a reply.
    if (!ChangeFreePositionenFromYPM(&lokal, ids, change, nullptr, log, locked) && !locked)
        return CreateResultDataForFail();
    return CreateResultDataForErrorLog(log);
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFPositionBearbeiten::MovePositionInSubFactoringFromYPM(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info)
{
    // With this status a position is refused by CheckFPositionenFromFAuftrag, so it cannot be
    // accepted for an order while it is produced elsewhere.
    return MoveSubFactoring(request, info, FreeChange::InFremdProduktion);
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFPositionBearbeiten::MovePositionOutSubFactoringFromYPM(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info)
{
    // Sets the status back to available, which lifts that refusal again.
    return MoveSubFactoring(request, info, FreeChange::Verfuegbar);
}
