#pragma once
#include <memory>
#include <mutex>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YAtDorvDataRequester.h"

class Y_DorvFertigungsAuftragListe;
class Y_DorvFertigungsBelegListe;
class Y_DorvFertigungsPositionListe;

// The use case through which sibling modules read production data. FillExchangeContainer answers
// six services by name: the order header for the 2D production module and for capacity planning,
// the position list of an order, the production progress of positions and of a document for the
// sales-document module, and the orders of a process. GetBelegStapelInfoForTamv answers the
// process-management module's batch query. Beside the services it prepares what the host exports:
// the ids of chosen orders with their documents and positions, and lists of all objects of a kind.
//
// Every service reads what the request names in a fresh workspace of its own for that one call,
// so an answer shows the database as it is at the time of the call. The use case's remaining reads
// (batch orders, export selections, object lists) go through a workspace of its own as well, never
// the one it shares with the other use cases, so that the request flag "remove_obj_from_ws", which
// drops what it loaded, cannot take an object away from another use case or lose a change not yet
// stored.
class DORV_EXPORT Y_Uc_DorvExportieren : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(Y_Uc_DorvExportieren)
public:
    static constexpr const char* ServiceFertigungsInfo2D = "$Y2DSRV_GET_FERTIGUNGSINFO";
    static constexpr const char* ServiceFertigungsInfoNupa = "$nupa_get_fertigungsinfo";
    static constexpr const char* ServicePosProzessInfo = "$fert_get_posprozessinfo";
    static constexpr const char* ServiceBelegProzessInfo = "$fert_get_belegprozessinfo";
    static constexpr const char* ServiceFertigungsPositionen = "$Y2DSRV_GET_FERTIGUNGSPOSITIONEN";
    static constexpr const char* ServiceFAuftraegeVorgang = "servicename_get_fauftraege_vorgang";
    // The batch query is reached by the handler's own name.
    static constexpr const char* ServiceBelegStapelInfo = "GetBelegStapelInfoForTamv";

    static constexpr const char* KeyFillFailed = "ERR_FILL_EXCHANGE_CONT";
    static constexpr const char* KeyMissingValue = "YAF_ERR_MISSING_XVALUE";
    static constexpr const char* KeyInfoNotFound = "UXE_ERR_LOV_BELEGENTRY_NOT_FOUND_KEY";
    static constexpr const char* KeyPositionenNotFound = "UXE_ERR_FERT_BELEGENTRY_NOT_FOUND_KEY";
    static constexpr const char* KeyCreationFailed = "DORV_ERR_SERVICEDATA_CREATION";
    static constexpr const char* KeyPositionNull = "DORV_ERR_FPOSITION_IS_NULL";
    static constexpr const char* KeyBelegNull = "DORV_ERR_FBELEG_IS_NULL";
    static constexpr const char* KeyNoneSelected = "DORV_NO_ENTRY_SELECTED";
    static constexpr const char* KeyFAuftragNull = "ERR_DORV_FAUFTRAG_IS_nullptr";
    static constexpr const char* TextStapelBelegInvalid = "AuftragStapel: Beleg-Class invalid!";

    // Availability of a document of a batch.
    enum AT_FPosVerfuegbarkeit : int {
        NichtVorhanden = 0,         // no production document of that number and kind
        Verfuegbar = 1,             // the production document is available as a whole
        TeilweiseVerfuegbar = 2,    // some of its pieces are still available
        NichtVerfuegbar = 3,        // none of its pieces is available
    };

    explicit Y_Uc_DorvExportieren(IWorkSpace* workSpace);
    Y_Uc_DorvExportieren(const Y_Uc_DorvExportieren& other);
    ~Y_Uc_DorvExportieren() override;
    static Y_Uc_Basis* Create(IWorkSpace* workSpace) { return new Y_Uc_DorvExportieren(workSpace); }

    bool Init();
    void Destroy() {}
    bool IsInValid() const override { return Y_Uc_DorvBasis::IsInValid(); }
    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    bool ReloadData() override { return true; }
    bool RefreshData() override { return true; }
    void Update(Y_Uc_Basis* sender, const Y_UcMsg& message) override;
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

    // The reply to a service of a sibling module, owned by the caller; null when the name is none of
    // the six or the request cannot be answered ("ERR_FILL_EXCHANGE_CONT" with the reasons).
    std::unique_ptr<Y_ExchangeItemClass> FillExchangeContainer(const Y_LStringW& service,
                                                               const Y_ExchangeItemClass& request,
                                                               Y_ExchangeContainerInfo* info);
    // The process-management module's question about a batch of documents and orders: per document
    // its number and availability code, and whether the orders can still be printed.
    std::unique_ptr<Y_ExchangeItemClass> GetBelegStapelInfoForTamv(const Y_ExchangeItemClass& request,
                                                                   Y_ExchangeContainerInfo* info);

    // The stored order or document (by its sales document id), read anew through the use case's own
    // workspace, which owns it; null when there is none.
    Y_DorvFertigungsAuftrag* GetFAuftragByID(const Y_ID& id);
    Y_DorvFertigungsBeleg* GetFBelegByBelegID(const Y_ID& belegId);

    // Fills the export selections from the orders: their ids, their positions and the documents of
    // those. Starts from empty selections; an unknown order stops it, keeping what was selected.
    bool CreateFAuftragExportSelection(const Y_Yid_Array& fAuftragIds);
    // The same for the orders selected in the order selection.
    bool CreateFAuftragExportSelection();
    const Y_Yid_Set& GetFAuftragExportSelection() const { return m_fAuftragExportSelection; }
    const Y_Yid_Set& GetFBelegExportSelection() const { return m_fBelegExportSelection; }
    const Y_Yid_Set& GetFPositionExportSelection() const { return m_fPositionExportSelection; }

    // Every stored object of the kind; true when a list came back. The caller owns the list, whose
    // elements belong to the use case's workspace.
    bool CreateObjectListe(std::unique_ptr<Y_DorvFertigungsAuftragListe>& liste);
    bool CreateObjectListe(std::unique_ptr<Y_DorvFertigungsBelegListe>& liste);
    bool CreateObjectListe(std::unique_ptr<Y_DorvFertigungsPositionListe>& liste);

    // The workspace of the use case's own reads (not the one it was created on).
    IWorkSpace* GetExportWorkSpace() const { return m_exportWorkSpace.get(); }

protected:
    std::unique_ptr<Y_ExchangeItemClass> GetFAuftragDataForService(const Y_ExchangeItemClass& request,
                                                                   IWorkerThread* thread,
                                                                   const Y_AtDorvDataRequester& requester);
    std::unique_ptr<Y_ExchangeItemClass> GetFAuftragPositionenForService(const Y_ExchangeItemClass& request,
                                                                         IWorkerThread* thread);
    std::unique_ptr<Y_ExchangeItemClass> GetPosProzessInfo(const Y_ExchangeItemClass& request, IWorkerThread* thread);
    std::unique_ptr<Y_ExchangeItemClass> GetBelegProzessInfo(const Y_ExchangeItemClass& request, IWorkerThread* thread);
    std::unique_ptr<Y_ExchangeItemClass> GetFAuftraegeForVorgang(const Y_ExchangeItemClass& request,
                                                                 IWorkerThread* thread);

    // Whether a production document of that number and kind exists; code becomes Verfuegbar when
    // it is available as a whole, else stays.
    bool IsFBelegVerfuegbar(const Y_LStringW& belegNr, const Y_LStringW& belegArt, int& code);
    // Whether available pieces in no order exist: of the document of that number and kind, or (with
    // byUrAuftrag) of the positions whose originating order has the number.
    bool HasFPositionenVerfuegbar(const Y_LStringW& nummer, const Y_LStringW& belegArt, bool byUrAuftrag);

    bool AddBelegeUndPositionenToExportSelection(const Y_ID& fAuftragId);

private:
    // The workspace one answer is read in: handed out empty and emptied again when the answer is
    // made, so that every answer shows the database as it is at the time of the call. It is kept
    // between calls, so the reads of each table are set up once; a call made while another one
    // holds it gets a workspace of its own.
    class LokalWorkSpace {
    public:
        explicit LokalWorkSpace(const Y_Uc_DorvExportieren& useCase);
        ~LokalWorkSpace();
        LokalWorkSpace(const LokalWorkSpace&) = delete;
        LokalWorkSpace& operator=(const LokalWorkSpace&) = delete;
        Y_WorkSpace& Get() { return *m_workSpace; }

    private:
        const Y_Uc_DorvExportieren& m_useCase;
        std::unique_ptr<Y_WorkSpace> m_workSpace;
    };

    // The order of the request's "fertigungsnummer", read anew in the local workspace; null (the
    // missing value or the absent order reported under the key) when there is none.
    Y_DorvFertigungsAuftrag* LoadRequestedFAuftrag(const Y_ExchangeItemClass& request, Y_WorkSpace& local,
                                                   const char* keyNotFound) const;
    template <class Liste, class Record>
    bool CreateListeOf(std::unique_ptr<Liste>& liste, int fetchSize);

    Y_Yid_Set m_fAuftragExportSelection;
    Y_Yid_Set m_fBelegExportSelection;
    Y_Yid_Set m_fPositionExportSelection;
    // The sales document ids whose production document was looked up for the document selection
    // (which holds the production documents' own ids).
    Y_Yid_Set m_gesehenBelegIds;
    std::unique_ptr<Y_WorkSpace> m_exportWorkSpace;
    mutable std::mutex m_spareMutex;
    mutable std::unique_ptr<Y_WorkSpace> m_spareWorkSpace;   // the empty answer workspace, when none is in use
};
