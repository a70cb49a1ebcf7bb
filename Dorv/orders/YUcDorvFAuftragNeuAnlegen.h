#pragma once
#include <memory>
#include <vector>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YAtDorvDatumsAuswahl.h"
#include "Dorv/model/YAtFAuftragArt.h"

class Y_DorvFertigungsAuftrag;
class Y_DorvFertigungsBeleg;
class Y_DorvFAufteilEinstellungen;
class Y_DorvFertigungsPosition;
class Y_Pac_Model_DorvFAuftragNeuAnlegen;
class Y_FileName;

// The use case that creates production orders. Every way of creating one fills the creation inputs
// (number, description, production start and text, the selected positions, the current document)
// and then calls ErzeugeFertigungsAuftrag, which builds the order, lets the position use case check
// its positions and stores it with InsertFertigungsAuftrag.
//
// Storing is one transaction: the number is checked again under the database's write lock, the
// order is inserted, the number range advanced, the positions get the order reference and the
// documents are re-rated. Any failure there rolls all of it back, so no order is stored without its
// positions and no position points at an order that is not stored.
class DORV_EXPORT Y_Uc_DorvFAuftragNeuAnlegen : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(Y_Uc_DorvFAuftragNeuAnlegen)
public:
    static constexpr const char* LockKey = "FERTIGUNGSAUFTRAG";
    static constexpr const char* SaveLockName = "aSaveFAuftrag";
    static constexpr const char* ServiceBelegInfo = "$fert_get_beleg_info";
    static constexpr const char* ServiceInsertFertigung = "$insert_fertigung";

    static constexpr const char* KeyNotCreateable = "DORV_FAUFTRAG_NOT_CREATEABLE";
    static constexpr const char* KeyCheckPositionen = "DORV_FAUFTRAG_CHECK_POSITIONEN";
    static constexpr const char* KeySaveLocked = "DORV_FAUFTRAG_SAVE_LOCKED";
    static constexpr const char* KeySaveFailed = "DORV_FAUFTRAG_SAVE_FAILED";
    static constexpr const char* KeySpeichern = "DORV_FAUFTRAG_SPEICHERN";
    static constexpr const char* KeyNichtVollstaendig = "DORV_FAUFTRAG_AKTION_NICHT_VOLLSTAENDIG";
    static constexpr const char* KeyNupaInsertFailed = "USER_HINT_PPS_INSERT_BELEG_FAILED";
    static constexpr const char* KeyBelegNotFound = "UXE_ERR_LOV_BELEGENTRY_NOT_FOUND_KEY";
    static constexpr const char* KeyPositionenInvalid = "UXE_DORVLOVPOSITIONEN_INVALID";
    static constexpr const char* KeyDoppelteSelektion = "DORV_DOPPELTE_POSITIONSSELECTION";
    static constexpr const char* KeyNoPositionSelected = "DORV_NO_POSITION_SELECTED";
    static constexpr const char* KeyPosReportHeadline = "DORV_POSREPORT_HEADLINE";
    static constexpr const char* KeyNrNotUniqueAsk = "ERR_NKREIS_FAUFTRAGNR_NOT_UNIQUE_ASK";
    static constexpr const char* KeyNrNotUnique = "ERR_NKREIS_FAUFTRAGNR_NOT_UNIQUE";
    // The range's proposal was taken meanwhile: the order got the range's next free number.
    static constexpr const char* KeyNrReplaced = "DORV_FAUFTRAGNR_ERSETZT";
    static constexpr const char* KeyMessageCaption = "TAMV_DATEINEU";
    static constexpr const char* KeyUseCaseMissing = "YAF_ERR_USECASE_NOT_REGISTERED";

    explicit Y_Uc_DorvFAuftragNeuAnlegen(IWorkSpace* workSpace);
    Y_Uc_DorvFAuftragNeuAnlegen(const Y_Uc_DorvFAuftragNeuAnlegen& other);
    Y_Uc_DorvFAuftragNeuAnlegen& operator=(const Y_Uc_DorvFAuftragNeuAnlegen& other);
    ~Y_Uc_DorvFAuftragNeuAnlegen() override;

    static Y_Uc_Basis* Create(IWorkSpace* workSpace);

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    bool ReloadData() override { return true; }
    bool RefreshData() override { return true; }
    void Update(Y_Uc_Basis* sender, const Y_UcMsg& message) override;
    bool Start() override { return !IsInValid(); }
    bool IsInValid() const override;
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

    // Empties the creation inputs unless a document selection is set; always true.
    bool Init();
    // The reset before each document of a batch; number, description and document selection stay.
    bool InitFertigungsAuftragAusBeleg();
    void Destroy();

    Y_Pac_Model_DorvFAuftragNeuAnlegen* GetModel() const { return m_model; }

    // ---- building and storing ----

    // Builds one order from the creation inputs, checks its positions and stores it. The split range
    // id names the range of a split rule set to advance; Y_ID(0) advances the order kind's range.
    bool ErzeugeFertigungsAuftrag(const Y_ID& splitRangeId);
    // The sales-document module's data of the current document (partner, addresses, dates); with the
    // automatic date choice also the production start of the production document.
    bool GetInitialFertigungsAuftragsData();
    // Checks FAuftragNr against the key rules and the range of the order kind; when it is taken the
    // user is asked whether a new number shall be drawn (it is then in FAuftragNr). False whenever
    // the number as it was cannot be used.
    bool CheckFAuftragNummer();
    // "A|number" (or "B|number" for works orders) of every document of the order stored last.
    bool GetIncludedBelegInFAuftrag(Y_String_Array& belege);
    // The id of the order stored last; null before any.
    const X_Id& GetLastFAuftragId() const { return m_lastFAuftragId; }

    // ---- creation from documents and positions ----

    void SetBelegForAuftragAusBeleg(const Y_LStringW& belegArt, const Y_LStringW& belegNr);
    // One order from the free positions of the current document (also without any).
    bool ErzeugeFertigungsAuftragAusBeleg();
    // Appends the ids not yet selected; a repeated id is reported once. The first pick into an empty
    // selection fetches the initial data of that position's document.
    bool AddSelectedPositionen(const Y_Yid_Array& positionIds);
    // The free positions of every production document of the list; the initial data come from the
    // first document. False for a null list.
    bool SetSelectedBelegListe(const IStorableListe* belege);
    void ResetBelegSelection();
    void ResetPosSelectionList();
    // Fetches the initial data again for the document of the first selected position.
    bool AktualisiereFertigungsBeginn();
    // The selected positions as a report table.
    bool GetSelectionReport(Y_Report& report);

    // The number of an order of a batch: the next number of the kind's range when it makes numbers
    // (not searched: the caller checks it), else the proposal as it stands. False, the number
    // unchanged, without the number use case.
    bool GenerateNewFAuftragNummer(Y_LStringW proposal);
    // The named lock that keeps two workstations from storing orders at the same time.
    bool SetLockOnSaveFAuftrag();
    bool ResetLockOnSaveFAuftrag();
    // The number validator of the current order kind's range; null when there is none.
    std::unique_ptr<Y_Validator> GetNkValidator();

    // ---- batches ----

    // One order per document of the request (a sequence "belegliste" of items with "belegart" and
    // "belegnr"), each from all free positions of its document, under the save lock held for the
    // whole batch. Two or more documents run on a worker thread with a progress text per document
    // and can be cancelled between documents; each order is stored whole or not at all. False when
    // the request is malformed, no document of it is known, the lock is held elsewhere, or the run
    // was cancelled; the orders made stay, listed in GetFAuftragNrListe.
    bool FAuftraegeStapelAnlegen(const Y_ExchangeItemClass* request);
    // The orders of the documents (sales document ids) in order; a document that fails is skipped.
    // False only when the thread asked to stop.
    bool StapelFAuftragListeAnlegen(const Y_Yid_Array& belegIds, Y_ErrorLogList* logs, IWorkerThread* thread);
    // One order from the free positions of the current document; false when it has none.
    bool ErzeugeFertigungsAuftragStapel();
    // "document|order" of each order of the last batch; false when there is none.
    bool GetFAuftragNrListe(Y_String_Array& liste) const;

    // ---- splitting by rules ----

    // Splits the positions (the current selection when the list is empty) over new orders by the
    // production split rules, on a worker thread. True only when the run ended with success.
    bool StartFertigungsAufteilung(Y_Yid_Array positionIds);
    // The body of a run: the positions with technical data of the own module make the pool; each
    // rule in order takes what its filter matches, one order per group, numbered from the rule
    // set's range (its counter reset once per run when the set says so) or the kind's range. What
    // no rule takes stays free and is listed. False when nothing qualifies, there are no rules, a
    // filter cannot decide or an order is not made (the orders made before stay).
    bool BelegeAufFertigungenAufteilen(const Y_Yid_Array& positionIds, Y_ErrorLogList* logs, IWorkerThread* thread);
    // "document|order" of each order of the last split run.
    const Y_String_Array& GetAufteilungNrListe() const { return m_aufteilungNrListe; }

    // ---- creation from an external production file ----

    static constexpr const char* KeyExtEinlesen = "DORV_ERR_EXTERNE_FERTIGUNG_EINLESEN";
    static constexpr const char* KeyExtDialogTitel = "DORV_EXTERNE_FERTIGUNG_EINLESEN";
    static constexpr const char* KeyExtDialogFilter = "DORV_EXTERNE_FERTIGUNG_FILTER";
    static constexpr const char* KeyExtFileMissing = "DORV_ERR_EXTERNE_FERTIGUNG_DATEI";
    static constexpr const char* KeyMissingValue = "YAF_ERR_MISSING_XVALUE";
    static constexpr const char* KeyFPositionNotFound = "DORV_ERR_FPOSITION_NOT_FOUND";
    static constexpr const char* KeyFPositionNotFree = "DORV_ERR_FPOSITION_NOT_AVALIABLE";

    // Reads the file (asks for it when the name is empty) into the creation inputs: the file's
    // number, description, start and text, the first document's initial data and the named free
    // positions. True also when the dialog was cancelled (GetExtFertigungFile is then empty);
    // false, with every reason reported once, when the file cannot be read or names anything that
    // cannot go into the order. The order is then created by the model's ErzeugeFertigungsAuftragExtern.
    bool ErzeugeFertigungsAuftragAusExtern(const Y_LStringW& fileName);
    // The reset before reading: start today, no text, the automatic date choice, no initial data.
    bool InitFertigungsAuftragFromExtern();
    // The file read by the last ErzeugeFertigungsAuftragAusExtern; empty when none was chosen.
    const Y_LStringW& GetExtFertigungFile() const { return m_extFertigungFile; }

    // ---- creation from capacity-planning data ----

    static constexpr const char* ServiceErzeugeFertigung = "$create_fertigung";
    static constexpr const char* NupaInstance = "Nupa";
    static constexpr const char* KeyNupaRequestMissing = "DORV_ERR_NUPA_REQUEST_MISSING";

    // Resets the inputs and takes the production start of the request ("fertigungsbeginn"; without
    // one today and the automatic date choice). Always true.
    bool InitFertigungsAuftragAusNupa();
    // The documents of the request's "belegliste" as the document selection with their free
    // positions; the initial data come from the first. False without a request.
    bool SetSelectedBelegListeAusNupa();
    // The same without marking a document selection.
    bool GetInitialFertigungsAuftragsDataAusNupa();
    // The capacity-planning module's service "$create_fertigung": one order, numbered from the range
    // of main production, for the documents and the start of the request. The OK reply carries
    // "fauftragnr" and "fauftrag_id"; a refusal gives the fail reply with the reasons in "error_log".
    // A call from any other module is refused. The caller owns the reply.
    std::unique_ptr<Y_ExchangeItemClass> ErzeugeFertigungsAuftragByNupa(const Y_ExchangeItemClass& request,
                                                                        Y_ExchangeContainerInfo* info);

    // ---- creation inputs ----

    const Y_LStringW& GetUsingPac() const { return m_usingPac; }
    void SetUsingPac(const Y_LStringW& pac) { m_usingPac = pac; }
    const Y_AtFAuftragArt& GetFAuftragArt() const { return m_fAuftragArt; }
    void SetFAuftragArt(const Y_AtFAuftragArt& art) { m_fAuftragArt = art; }
    const Y_LStringW& GetFAuftragNr() const { return m_fAuftragNr; }
    void SetFAuftragNr(const Y_LStringW& number) { m_fAuftragNr = number; }
    const Y_LStringW& GetBezeichnung() const { return m_bezeichnung; }
    void SetBezeichnung(const Y_LStringW& text) { m_bezeichnung = text; }
    const Y_Date& GetFertigungsBeginn() const { return m_fertigungsBeginn; }
    void SetFertigungsBeginn(const Y_Date& date) { m_fertigungsBeginn = date; }
    const Y_LStringW& GetFertigungsText() const { return m_fertigungsText; }
    void SetFertigungsText(const Y_LStringW& text) { m_fertigungsText = text; }
    const Y_AtDorvDatumsAuswahl& GetDatumsAuswahl() const { return m_datumsAuswahl; }
    void SetDatumsAuswahl(const Y_AtDorvDatumsAuswahl& auswahl) { m_datumsAuswahl = auswahl; }
    const Y_LStringW& GetFAufteilKennung() const { return m_fAufteilKennung; }
    void SetFAufteilKennung(const Y_LStringW& text) { m_fAufteilKennung = text; }
    const Y_LStringW& GetFAufteilKey() const { return m_fAufteilKey; }
    void SetFAufteilKey(const Y_LStringW& text) { m_fAufteilKey = text; }
    const Y_LStringW& GetBelegArt() const { return m_belegArt; }
    const Y_LStringW& GetBelegNr() const { return m_belegNr; }
    const Y_Yid_Array& GetPosSelectionList() const { return m_posSelection; }
    const Y_Yid_Array& GetNupaBelegListe() const { return m_belegIds; }
    const Y_String_Array& GetFAuftragNrListe() const { return m_fAuftragNrListe; }
    bool IsBelegSelectionSet() const { return m_isBelegSelectionSet; }
    bool IsExterneFertigung() const { return m_isExterneFertigung; }
    void SetExterneFertigung(bool externe) { m_isExterneFertigung = externe; }
    void SetBelegStapelSortierung(bool sortierung) { m_mitBelegStapelSortierung = sortierung; }
    bool MitBelegStapelSortierung() const { return m_mitBelegStapelSortierung; }
    void SetNupaExchangeData(const Y_ExchangeItemClass* request) { m_nupaRequest = request; }
    // The held reply of the sales-document module for the current document; null when none.
    const Y_ExchangeItemClass* GetInitialBelegData() const { return m_initialData.get(); }

protected:
    // The current document (kind and number) as its sales document id; false (reported) when it is
    // not a production document.
    bool GetFertigungsBelegID(Y_ID& belegId);
    // The production document of a sales document id, or null.
    Y_DorvFertigungsBeleg* GetFertigungsBelegByBelegID(const Y_ID& belegId) const;
    // One document of a batch: number, check, order; false when it was skipped.
    bool StapelBelegAnlegen(const Y_DorvFertigungsBeleg& beleg);
    // ErzeugeFertigungsAuftragStapel for the document the batch has at hand (read once per document).
    bool ErzeugeFertigungsAuftragStapel(const Y_DorvFertigungsBeleg* beleg);
    // Runs a batch or split worker under the progress bar, its reports gathered and shown after the
    // run; true when the worker succeeded.
    static bool RunWithProgress(const char* captionKey, Y_WorkerThread& thread);
    bool FertigungsAufteilung_Filtern(std::vector<Y_DorvFertigungsPosition*>& pool, Y_ErrorLogList* logs,
                                      IWorkerThread* thread);
    bool FertigungsAufteilung_Anlegen(const Y_DorvFAufteilEinstellungen* settings, bool& firstOfRun);

    bool InsertFertigungsAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, const Y_ID& splitRangeId);
    bool CheckPositionen(Y_DorvFertigungsAuftrag& fAuftrag);
    // Whether the number is what the order's range last proposed (not typed by the planner), and
    // the range's next free number, for an order of the kind's range or of the split range.
    bool IsNumberProposal(const Y_LStringW& nummer, const Y_ID& splitRangeId);
    Y_LStringW NextFreeNumber(const Y_ID& splitRangeId);
    bool GetAnschriftenFromInitialData(Y_DorvFertigungsAuftrag* fAuftrag);
    // The production start of the current document; the one given is taken for it when it is given.
    bool GetFertigungsbeginnFromBeleg(const Y_DorvFertigungsBeleg* beleg = nullptr);
    bool ReadInitialData(const Y_DorvFertigungsBeleg* beleg);
    bool GetPosSelectionListByBelegNr();
    Y_DorvFertigungsPosition SelectionPrototype() const;
    Y_DorvFertigungsPosition* GetFPosition(const Y_ID& positionId) const;
    // External production file.
    Y_FileName ChooseExtFertigungFile(const Y_LStringW& startFolder) const;
    // The file's tree (the caller owns it), or null with the loader's reasons reported.
    std::unique_ptr<Y_ExchangeItem> LoadExtFertigungFile(const Y_FileName& file);
    bool GetFAuftragDataFromExtFertigung(const Y_ExchangeItemClass& root, Y_ErrorLog& log);
    bool GetPosSelectionListByExtFertigung(const Y_ExchangeItemClass& beleg, Y_ErrorLog& log);
    // The folder the file dialog starts in (the module settings' ExtFertigungPfad); false when the
    // settings use case is missing.
    bool GetExtFertigungStartFolder(Y_LStringW& folder);

    // Capacity-planning data: the document of one element of "belegliste" (its id, BelegArt and
    // BelegNr set) with its free positions; the first element also gives the initial data.
    bool TakeNupaBeleg(int index, const Y_ID& belegId);

private:
    // "DORV_FAUFTRAG_SAVE_LOCKED" with the holder of the first lock (the user's name in parentheses
    // when known, else the holder as the lock control gives it) and the detail, to the use case's handler.

    Y_LStringW m_usingPac;
    Y_Pac_Model_DorvFAuftragNeuAnlegen* m_model = nullptr;   // owned
    std::shared_ptr<Y_ExchangeItemClass> m_initialData;      // owned (shared by a copy of the use case)
    const Y_ExchangeItemClass* m_nupaRequest = nullptr;      // not owned
    Y_AtFAuftragArt m_fAuftragArt;
    Y_LStringW m_fAuftragNr;
    X_Id m_lastFAuftragId;
    Y_LStringW m_bezeichnung;
    Y_Date m_fertigungsBeginn;
    Y_LStringW m_fertigungsText;
    Y_Yid_Array m_posSelection;
    Y_LStringW m_belegArt;
    Y_LStringW m_belegNr;
    Y_Yid_Array m_belegIds;
    bool m_isBelegSelectionSet = false;
    bool m_mitBelegStapelSortierung = false;
    bool m_isExterneFertigung = false;
    Y_String_Array m_fAuftragNrListe;
    Y_String_Array m_aufteilungNrListe;
    Y_LStringW m_fAufteilKennung;
    Y_LStringW m_fAufteilKey;
    Y_AtDorvDatumsAuswahl m_datumsAuswahl;
    bool m_holdsSaveLock = false;
    Y_LStringW m_extFertigungFile;
};
