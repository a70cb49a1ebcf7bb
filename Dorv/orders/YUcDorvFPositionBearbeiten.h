#pragma once
#include <functional>
#include <memory>
#include <unordered_map>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YAtDorvPositionStatus.h"

class Y_DorvFertigungsAuftrag;
class Y_DorvFertigungsPosition;
class Y_DorvFertigungsPositionListe;

// The use case that changes production positions. Positions are checked before they go into a new
// order, get and lose their order references and ranks, change status together with the notice to
// the sales-document module, and are deleted with their document.
//
// Every change locks the positions, loads them again under the lock (so a change somebody made in
// between is not overwritten), registers the changes in one data store, saves it in one
// transaction and releases the locks whatever the outcome.
class DORV_EXPORT Y_Uc_DorvFPositionBearbeiten : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(Y_Uc_DorvFPositionBearbeiten)
public:
    static constexpr const char* LockKey = "FERTIGUNGSPOSITION";
    static constexpr const char* ModulVeltoro = "veltoro";
    static constexpr const char* ModulVeltoMirl = "veltomirl";
    static constexpr const char* ModulVeltoro3d = "veltoro3d";
    static constexpr const char* ServiceFinishPositionen = "$fert_finish_positionen";
    static constexpr const char* ServiceReactivatePositionen = "$fert_reactivate_positionen";

    static constexpr const char* KeyNotAvailable = "UXE_ERR_LOV_POSENTRY_NOT_AVAILABLE_KEY";
    static constexpr const char* KeyState = "UXE_ERR_LOV_POSENTRY_STATE";
    static constexpr const char* KeyOtherBeleg = "DORV_ERR_FPOSITION_OTHER_BELEG";
    static constexpr const char* KeyStoring = "UXE_ERR_STORING_LOVPOS_KEY";
    static constexpr const char* KeyNoPositionen = "QTEL_ERR_REF_POSDATEN_NULL_KEY";
    static constexpr const char* KeyListeIsNull = "DORV_ERR_FPOSITIONLISTE_IS_NULL";

    explicit Y_Uc_DorvFPositionBearbeiten(IWorkSpace* workSpace);
    Y_Uc_DorvFPositionBearbeiten(const Y_Uc_DorvFPositionBearbeiten& other) = default;
    Y_Uc_DorvFPositionBearbeiten& operator=(const Y_Uc_DorvFPositionBearbeiten& other) = default;
    ~Y_Uc_DorvFPositionBearbeiten() override = default;

    static Y_Uc_Basis* Create(IWorkSpace* workSpace);

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;
    void Destroy() {}

    // Registers the position table with the workspace's database; always true.
    bool Init();

    // The reads of CheckFPositionenFromFAuftrag for these positions, ahead (see IWorkSpace::ReadAhead).
    void ReadAheadFPositionen(const Y_Yid_Array& ids) const;
    // Checks the positions selected for a new order: appends those that may go into it to accepted
    // (in list order, accepted is not cleared) and their modules to modules, the problems to the
    // log. True when all may. Writes nothing.
    bool CheckFPositionenFromFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Array& accepted,
                                      Y_String_Set& modules, Y_ErrorLog& log);
    // Brings the order references of the positions in line with the order's selection: removes,
    // renews the ranks, adds; always all three. The documents of changed positions go to belegIds.
    bool UpdateFPositionenInFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds, Y_ErrorLog& log);
    // The same for an order being stored for the first time: no position names it yet, so there is
    // nothing to remove or renew. readSelection: the selected positions are read again first
    // (unless the caller has read them inside the open transaction).
    bool AddFPositionenToNewFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds, Y_ErrorLog& log,
                                     bool readSelection = true);
    // Sets the status of all positions of the order, then tells the sales-document module. A failed
    // notice is logged; the statuses stay stored.
    bool UpdateFStatusListForFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, const Y_AtDorvPositionStatus& status,
                                      Y_Yid_Set& belegIds, Y_ErrorLog& log);
    // The modules of the order's selected positions; false only for a null order.
    bool GetModulNamesForFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_String_Set& modules);

    // Brings the stored positions of one document in line with the sales-document item: deletes those
    // it no longer lists, refreshes the listed ones and creates the new ones. The document id of the
    // item goes to belegId. Errors go to the active error handler.
    bool BearbeiteFPositionenFromYPM(const Y_ExchangeItemClass* item, const Y_LStringW& belegArt,
                                     const Y_LStringW& belegNr, Y_ID& belegId);

    // Registers every position of the document for deletion in the caller's store (searched in the
    // given workspace); locks and saves nothing.
    bool FPositionenLoeschenOfBeleg(IWorkSpace* workSpace, const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                    Y_DataStore& store, Y_ErrorLog& log);
    // The distinct main-order numbers of the document's positions.
    bool GetIncludedFAuftraegeInBeleg(const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                      Y_String_Set& fAuftragNummern, Y_ErrorLog& log);

    // ---- handlers of the sales-document module's calls; each reply belongs to the caller ----
    // What the sales-document module's position services do to positions in no production order.
    enum class FreeChange { Loeschen, InFremdProduktion, Verfuegbar };
    // Locks the positions of the sales position ids (silent retries: nobody watches a service call),
    // reads them again under the lock and changes those in no production order. A position in an
    // order is logged ("UXE_ERR_LOV_POSENTRY_NOT_AVAILABLE_KEY") and then nothing is changed: all or
    // nothing. more registers further changes of the same unit of work (the document). The store is
    // saved in the given workspace. False when anything was refused; locked tells whether the locks
    // were granted.
    bool ChangeFreePositionenFromYPM(IWorkSpace* workSpace, const Y_Yid_Array& lovPosIds, FreeChange change,
                                     const std::function<void(Y_DataStore&)>& more, Y_ErrorLog& log, bool& locked);
    std::unique_ptr<Y_ExchangeItemClass> CanStornoPositionFromYPM(const Y_ExchangeItemClass& request,
                                                                 Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> StornoPositionFromYPM(const Y_ExchangeItemClass& request,
                                                              Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> MovePositionInSubFactoringFromYPM(const Y_ExchangeItemClass& request,
                                                                          Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> MovePositionOutSubFactoringFromYPM(const Y_ExchangeItemClass& request,
                                                                           Y_ExchangeContainerInfo* info);

    static constexpr const char* KeyHintInPrintedFAuftrag = "DORV_HINT_INCLUDED_IN_PRINTED_FAUFTRAG";

protected:
    // readSelection false: the selection was read in the open transaction already.
    bool AddFPosListToFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds, Y_ErrorLog& log,
                               bool readSelection = true);
    bool RemoveFPosListFromFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds, Y_ErrorLog& log);
    bool UpdateFPosListInFAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds, Y_ErrorLog& log);

    bool GetFPositionsListeFromXClass(const Y_ExchangeItemClass* item, Y_Yid_Set& lovPosIds, Y_ID& belegId) const;
    bool DeleteFertigungsPositionen(const Y_LStringW& belegArt, const Y_LStringW& belegNr, const Y_Yid_Set& keep);
    bool UpdateFertigungsPositionen(const Y_LStringW& belegArt, const Y_LStringW& belegNr, const Y_Yid_Set& lovPosIds,
                                    const Y_ExchangeItemClass* item);
    bool InsertFertigungsPositionen(const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                                    const Y_ExchangeItemClass* item);

    // Loaders: by own id (read anew), by sales position id, all of a document or of an order
    // (null when the search fails; the caller owns the list).
    Y_DorvFertigungsPosition* LoadFPosition(const Y_ID& id) const;
    // The positions of the ids, read anew as LoadFPosition reads one, in one read for many; an id
    // without a stored position has no entry. Empty when the read fails.
    std::unordered_map<std::int64_t, Y_DorvFertigungsPosition*> LoadFPositionen(const Y_Yid_Array& ids) const;
    Y_DorvFertigungsPosition* LoadFPositionByLovPosId(const Y_ID& lovPosId) const;
    std::unique_ptr<Y_DorvFertigungsPositionListe> SearchFPositionenOfBeleg(IWorkSpace* workSpace,
                                                                           const Y_LStringW& belegArt,
                                                                           const Y_LStringW& belegNr) const;
    std::unique_ptr<Y_DorvFertigungsPositionListe> SearchFPositionenOfFAuftrag(const Y_ID& fAuftragId) const;

private:
    std::unique_ptr<Y_ExchangeItemClass> MoveSubFactoring(const Y_ExchangeItemClass& request,
                                                          Y_ExchangeContainerInfo* info, FreeChange change);
    // Adds the module of the position to the set.
    static void ClassifyModul(const Y_DorvFertigungsPosition& position, Y_String_Set& modules);
    // The ids of the order's selection whose position passes the test (each read anew unless read
    // is false); one not found is logged.
    template <class Test>
    Y_Yid_Array SelectedCandidates(const Y_DorvFertigungsAuftrag& fAuftrag, Y_ErrorLog& log, Test test,
                                   bool read = true) const;
    // Locks the candidates, loads each again under the lock (unless readAgain is false: they were read
    // in the open transaction, where nobody else writes) and applies change to it (false: nothing to
    // change); saves the changed ones in one transaction and releases the locks. True when all went well.
    template <class Change>
    bool EditFPositionen(const Y_Yid_Array& candidates, Y_Yid_Set& belegIds, Y_ErrorLog& log, Change change,
                         bool readAgain = true);
    // True inside the workspace's transaction: what was read in it is what is stored.
    bool ReadsAreCurrent() const;
    // The loaded position, read only when it is not loaded yet.
    Y_DorvFertigungsPosition* FindFPosition(const Y_ID& id) const;
    // Saves the store; a failure goes into the log, or to the handler, under
    // "UXE_ERR_STORING_LOVPOS_KEY" with the reasons behind it.
    bool SaveFPositionen(Y_DataStore& store, Y_ErrorLog& log);
    bool SaveFPositionen(Y_DataStore& store, Y_Error& error);
    bool SaveAndReport(Y_DataStore& store);
    // The sales position ids of the document's positions that are (or are not) in the set; false
    // with the error reported when the search fails.
    bool LovPosCandidates(const Y_LStringW& belegArt, const Y_LStringW& belegNr, const Y_Yid_Set& set, bool inSet,
                          Y_Yid_Array& candidates) const;
};
