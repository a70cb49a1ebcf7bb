#pragma once
#include <map>
#include <memory>
#include <vector>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YAtDorvPositionStatus.h"

class Y_DorvFertigungsAuftrag;
class Y_DorvFertigungsBeleg;

// The use case that keeps the production documents right: it rates their status from their
// positions and tells the sales-document module when a document's finished state flips, creates and
// refreshes documents from that module's data, sets a status on the free positions of a document
// and deletes documents with their positions.
class DORV_EXPORT Y_Uc_DorvBelegBearbeiten : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(Y_Uc_DorvBelegBearbeiten)
public:
    static constexpr const char* LockKey = "FERTIGUNGSBELEG";
    static constexpr const char* ServiceFinishBeleg = "$fert_finish_complete_beleg";
    static constexpr const char* ServiceReactivateBeleg = "$fert_reactivate_complete_beleg";
    static constexpr const char* ServiceResetBeleg = "$fert_reset_complete_beleg";
    static constexpr const char* ServiceTerminChanged = "$fert_termin_changed";
    static constexpr const char* ServiceTourChanged = "$fert_tour_changed";

    static constexpr const char* KeyBelegIsNull = "DORV_ERR_FBELEG_IS_NULL";
    static constexpr const char* KeyStoringStatus = "UXE_DORV_UPDATE_FBELEGSTATUS";
    static constexpr const char* KeyYpmStatus = "ERR_DORV_UPDATE_YPM_STATUS";
    static constexpr const char* KeyUpdateBeleg = "DORV_ERR_UPDATE_FBELEG";
    static constexpr const char* KeyStoringBeleg = "DORV_ERR_STORING_FBELEG";
    static constexpr const char* KeyNichtLoeschbar = "DORV_BELEG_NICHT_LOESCHBAR";
    static constexpr const char* KeyInProduktion = "DORV_BELEG_IN_PRODUKTION";

    explicit Y_Uc_DorvBelegBearbeiten(IWorkSpace* workSpace);
    Y_Uc_DorvBelegBearbeiten(const Y_Uc_DorvBelegBearbeiten& other) = default;
    Y_Uc_DorvBelegBearbeiten& operator=(const Y_Uc_DorvBelegBearbeiten& other) = default;
    ~Y_Uc_DorvBelegBearbeiten() override = default;

    static Y_Uc_Basis* Create(IWorkSpace* workSpace);

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;
    void Destroy() {}

    // Registers the document table with the workspace's database; always true.
    bool Init();

    // A notice to the sales-document module of a document's flipped finished state, or of its deletion.
    struct Notice {
        Y_LStringW service;
        Y_LStringW belegNr;
        Y_LStringW belegArt;
    };

    // Rates every document of the set (by document id) from its positions and stores all in one
    // transaction. With notify, the sales-document module hears of every document whose finished
    // state flipped. After a failure nothing of the set is stored, and a document already told of
    // is told of its old state again, so the module and the stored status agree.
    bool UpdateFBelegStatusListe(const Y_Yid_Set& belegIds, Y_ErrorLog& log, bool notify);
    // The documents by document id, as a caller read them.
    using BelegeAsRead = std::map<Y_ID, Y_DorvFertigungsBeleg*>;
    // The same; sent receives the notices of a successful run, so that a caller whose surrounding
    // transaction then fails can take them back (empty after a failure: those are taken back).
    // With asRead a document is rated on the caller's copy first, and read again, rated and stored
    // only when its status moves: one that keeps its status is neither read nor written again.
    bool UpdateFBelegStatusListe(const Y_Yid_Set& belegIds, Y_ErrorLog& log, bool notify, std::vector<Notice>& sent,
                                 const BelegeAsRead* asRead = nullptr);
    // Tells the module the old state of every document of the notices, newest first; a failed
    // notice is logged.
    void TakeBackNotices(const std::vector<Notice>& sent, Y_ErrorLog& log);
    // Rates one document into the caller's store and, with notify, tells of a flipped finished
    // state; saves nothing.
    bool UpdateFertigungsBelegStatus(const Y_ID& belegId, Y_DataStore& store, Y_ErrorLog& log, bool notify);
    // Rates and stores one document; nothing is sent.
    bool UpdateFBelegStatusOfRemovedFAuftrag(const Y_ID& belegId, Y_ErrorLog& log);
    // Creates the document from the sales-document item or refreshes and rates the stored one.
    bool UpdateFertigungsBeleg(const Y_LStringW& belegArt, const Y_LStringW& belegNr, const Y_ExchangeItemClass* item);
    // Takes a document of the sales-document module over with its positions (the complete data of
    // "#$fert_get_complete_belegdata"): the positions brought in line, then the document created or
    // refreshed and rated on them, all in one transaction, so that no crash leaves positions
    // without their document. Inside a transaction of the caller's it joins that one.
    bool UebernehmeBelegFromYPM(const Y_ExchangeItemClass* item, const Y_LStringW& belegArt, const Y_LStringW& belegNr);
    // Sets the status on every position of the document that is in no production order.
    bool UpdateFStatusListForFBeleg(Y_DorvFertigungsBeleg* beleg, const Y_AtDorvPositionStatus& status,
                                    Y_ErrorLog& log);
    // Sets one planning date (named by its date class, letter case ignored) or the tour of the
    // document (by own id), stores it in its own transaction and tells the sales-document module.
    // belegNr receives the document number. A failed notice leaves the new value stored.
    bool UpdateFBelegTermin(const Y_ID& ownId, const Y_LStringW& terminClass, const Y_Termin& termin,
                            Y_LStringW& belegNr, Y_ErrorLog& log);
    bool UpdateFBelegTour(const Y_ID& ownId, const Y_LStringW& tourName, Y_LStringW& belegNr, Y_ErrorLog& log);

    // Refreshes every document that has positions in the order from the sales-document module;
    // each refreshed document number is shown as a detail line. Failures of one document do not
    // stop the others; always true.
    bool BelegFertigungsStatusUpdate(Y_DorvFertigungsAuftrag* fAuftrag, Y_ErrorLogList* logs);

    // False, with the reason shown, while a piece of the document is in production.
    bool IsBelegLoeschbar(Y_DorvFertigungsBeleg* beleg);
    // Deletes the document with its positions, then tells the sales-document module; the own id
    // goes to deleted once the document is gone. Inside a transaction of the caller's the deletion
    // joins it; given pending, the notice is not sent but appended there, for the caller to send
    // (SendNotices) once its transaction is committed.
    bool BelegLoeschen(Y_DorvFertigungsBeleg* beleg, Y_Yid_Array& deleted, Y_ErrorLog& log,
                       std::vector<Notice>* pending = nullptr);
    // Sends the notices in their order; each one refused is logged, the others are still sent.
    bool SendNotices(const std::vector<Notice>& notices, Y_ErrorLog& log);

    // ---- handlers of the sales-document module's calls; each reply belongs to the caller. The service
    // name the host passes is not used. A request without "belegnr" or "belegart", a kind that is no
    // document kind or a number no document can have gets the fail reply and changes nothing. ----
    std::unique_ptr<Y_ExchangeItemClass> BearbeiteBelegInfoFromYPM(const Y_LStringW& service,
                                                                  const Y_ExchangeItemClass& request,
                                                                  Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> BearbeiteComlpeteBelegFromYPM(const Y_LStringW& service,
                                                                      const Y_ExchangeItemClass& request,
                                                                      Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> CanStornoBelegFromYPM(const Y_LStringW& service,
                                                              const Y_ExchangeItemClass& request,
                                                              Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> StornoBelegFromYPM(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                                           Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> DeleteCompleteBelegFromYPM(const Y_ExchangeItemClass& request,
                                                                   Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> UnbindBelegFromYPM(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                                           Y_ExchangeContainerInfo* info);

    // ---- synchronisation with the sales-document module ----
    // Refreshes every production document from the sales-document module on a worker thread under
    // the progress dialog, then rates their statuses again (telling the module of flipped finished
    // states). True when there is nothing to do or the run ended well; false when it was cancelled.
    bool SynchronisierenAuftraegeMitYPM(Y_Pac_Basis* parent);
    bool AuftraegeSynchronisieren(IStorableSequenz* belege, Y_Pac_Basis* parent);
    // The body: one document after the other, each locked (silent retries) while it is refreshed; a
    // document the module no longer has, or one somebody holds, is logged and skipped. The thread is
    // asked before each document whether to stop. False for null documents or a cancelled run.
    bool AuftragListeSynchronisieren(IStorableSequenz* belege, Y_ErrorLogList* logs, IWorkerThread* thread);

    // ---- handlers of the capacity-planning module's calls ----
    std::unique_ptr<Y_ExchangeItemClass> LieferterminChangedByNupa(const Y_ExchangeItemClass& request,
                                                                  Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> TourChangedByNupa(const Y_ExchangeItemClass& request,
                                                          Y_ExchangeContainerInfo* info);
    std::unique_ptr<Y_ExchangeItemClass> PlanungsdataChangedByNupa(const Y_ExchangeItemClass& request,
                                                                  Y_ExchangeContainerInfo* info);

    static constexpr const char* KeyBelegListeNull = "DORV_ERR_FBELEGLISTE_IS_nullptr";
    static constexpr const char* CaptionSynchronisieren = "PROCESS_DORV_YPM_SYNCHRONISIEREN";
    static constexpr const char* TitleProtokollSync = "DORV_PROTOKOLL_BELEGSYNCHRONISIEREN";
    static constexpr const char* KeySyncLocked = "DORV_SYNC_BELEG_LOCKED";
    static constexpr const char* KeyHintInFAuftrag = "DORV_HINT_INCLUDED_IN_FAUFTRAG";
    static constexpr const char* KeySelBelegNotFound = "ERR_DORV_SELBELEG_NOT_FOUND";
    static constexpr const char* ServiceGetBelegInfo = "$fert_get_beleg_info";
    static constexpr const char* ServiceGetCompleteBelegData = "#$fert_get_complete_belegdata";

protected:
    // Locks the document, reads it again and deletes it with its positions in one transaction.
    bool LoescheFBeleg(IWorkSpace* workSpace, Y_DorvFertigungsBeleg* beleg, Y_ErrorLog& log,
                       const At_Retry& retry = RetryReport);
    bool ExistsFertigungsBeleg(const Y_LStringW& belegArt, const Y_LStringW& belegNr) const;

private:
    // Number and kind of the request when both are there and can name a document.
    static bool ReadBelegKey(const Y_ExchangeItemClass& request, Y_LStringW& belegNr, Y_LStringW& belegArt);
    Y_DorvFertigungsBeleg* FindBeleg(IWorkSpace* workSpace, const Y_LStringW& belegNr, const Y_LStringW& belegArt) const;
    // Stores the one document in a transaction of the use case's workspace; the OK or fail reply.
    std::unique_ptr<Y_ExchangeItemClass> StoreNupaChange(Y_DorvFertigungsBeleg& beleg);
    Y_DorvFertigungsBeleg* LoadByBelegId(const Y_ID& belegId) const;
    // Refreshes the document in a transaction of its own when nobody holds its lock (free); a held
    // one is left as it is.
    bool RefreshIfFree(const Y_ID& ownId, const Y_LStringW& belegArt, const Y_LStringW& belegNr,
                       const Y_ExchangeItemClass& data, bool& free);
    bool RateInto(const Y_ID& belegId, Y_DataStore& store, Y_ErrorLog& log, bool notify, std::vector<Notice>& sent,
                  bool onlyMoved = false, Y_DorvFertigungsBeleg* asRead = nullptr);
    bool SendToYpm(const Y_LStringW& service, const Y_LStringW& belegNr, const Y_LStringW& belegArt);
    // The document of an own id read anew; null (reported to the handler) when it is gone.
    Y_DorvFertigungsBeleg* LoadByOwnId(const Y_ID& ownId) const;
    // Stores the one document in its own transaction, then sends the request (number and kind are
    // added) under the service; the failures go into the log under their keys.
    bool StoreAndTell(Y_DorvFertigungsBeleg& beleg, const char* storeFailKey, const Y_LStringW& service,
                      Y_ExchangeItemClass& request, const char* tellFailKey, Y_ErrorLog& log);
};
