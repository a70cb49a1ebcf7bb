#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"

class Y_DorvBelegSearchPattern;
class Y_DorvBelegTreePattern;
class Y_Pac_Basis;
class Y_Pac_Model_DorvBelegAuswaehlen;

// The use case behind the production-document window. It runs the window's two searches and owns
// their result lists, keeps the selected documents, and deletes, closes, reactivates, re-dates and
// re-tours them through the document edit use case; it hands the selection to order creation and
// builds the HTML reports of a document or of the documents of one original order.
//
// The searches take the patterns themselves, not statement texts: what reaches the database is
// always what a pattern built from its criteria.
class DORV_EXPORT Y_Uc_DorvBelegAuswaehlen : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(Y_Uc_DorvBelegAuswaehlen)
public:
    static constexpr const char* KeyNotFound = "ERR_DORV_SELBELEG_NOT_FOUND";
    static constexpr const char* KeyDelete = "ERR_DORV_DELETE";
    static constexpr const char* KeyDeleteSingle = "DORV_BELEG_DELETESINGLE";
    static constexpr const char* KeyDeleteMulti = "DORV_BELEG_DELETEMULTI";
    static constexpr const char* KeyNichtLoeschbar = "DORV_BELEG_NICHT_LOESCHBAR";
    static constexpr const char* KeyGeloeschtOhneMeldung = "DORV_BELEG_GELOESCHT_OHNE_MELDUNG";
    static constexpr const char* KeyCloseNupa = "ERR_DORV_SCHLIESSEBELEGAB_KAKA";
    static constexpr const char* KeyClose = "ERR_DORV_SCHLIESSEBELEGAB";
    static constexpr const char* KeyReactivate = "ERR_DORV_REAKTIVIEREBELEG";
    static constexpr const char* KeyNichtAbschliessbar = "DORV_BELEG_NICHT_ABSCHLIESSBAR";
    static constexpr const char* KeyNichtReaktivierbar = "DORV_BELEG_NICHT_REAKTIVIERBAR";
    static constexpr const char* KeyTerminNicht = "DORV_TERMIN_NICHT_AKTUALISIERT";
    static constexpr const char* KeyTourNicht = "DORV_TOUR_NICHT_AKTUALISIERT";
    static constexpr const char* KeyNotInFertigung = "ERR_DORV_BELEG_NOTIN_FERTIGUNG";
    static constexpr const char* KeyBuildReport = "ERR_DORV_BUILD_FERTIGUNGSREPORT";
    static constexpr const char* ReportAuftrag = "report_auftrag";

    explicit Y_Uc_DorvBelegAuswaehlen(IWorkSpace* workSpace);
    // A copy shares nothing of the lists or the model: it builds its own, empty.
    Y_Uc_DorvBelegAuswaehlen(const Y_Uc_DorvBelegAuswaehlen& other);
    Y_Uc_DorvBelegAuswaehlen& operator=(const Y_Uc_DorvBelegAuswaehlen&) = delete;
    ~Y_Uc_DorvBelegAuswaehlen() override;

    static Y_Uc_Basis* Create(IWorkSpace* workSpace);
    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;
    bool ReloadData() override { return true; }
    bool RefreshData() override;
    void Update(Y_Uc_Basis* sender, const Y_UcMsg& message) override;
    bool Start() override { return !IsInValid(); }
    bool Stop() override { return true; }
    bool CheckReferences(const IStorable*, Y_Error&) override { return true; }
    bool EnumPossibleReferencedClasses(Y_String_Array&) override { return true; }

    bool Init();
    Y_Pac_Model_DorvBelegAuswaehlen* GetModel() const { return m_model.get(); }

    // ---- searches ----
    // Runs the pattern's statement and makes the result the query (tree) list; false, the old list
    // kept, when the statement is refused or fails.
    bool SucheBelegQueryListe(const Y_DorvBelegSearchPattern& pattern);
    bool SucheBelegTreeListe(const Y_DorvBelegTreePattern& pattern);
    bool ResetBelegQueryListe();
    bool ResetBelegTreeListe();
    const Y_DorvFertigungsBelegListe* GetBelegQueryListe() const { return m_queryListe.get(); }
    const Y_DorvFertigungsBelegListe* GetBelegTreeListe() const { return m_treeListe.get(); }

    // ---- selection ----
    bool BelegAuswaehlen(const Y_Yid_Array& ids);
    bool KeinBelegAusgewaehlt();
    bool GetSelectedBelegID(Y_ID& id) const;
    bool GetSelectedBelegID(Y_Yid_Array& ids) const;
    int GetCountSelectedBeleg() const { return m_selected.GetSize(); }
    Y_DorvFertigungsBeleg* GetSelectedBeleg() const;
    IStorableListe* GetSelectedBelegListe();

    // ---- commands on the selection ----
    bool LoescheBelege();
    bool SchliesseBelegAb();
    bool ReaktiviereBeleg();
    // The date kind is the date's class name ("Y_LieferTermin", "Y_GlasLieferTermin",
    // "Y_RolladenLieferTermin", "Y_FertigungsBeginn", "Y_MontageTermin").
    bool PlanungsTerminUpdate(const Y_LStringW& terminArt, Y_Termin& termin, Y_Pac_Basis* parent);
    bool BelegTourUpdate(const Y_LStringW& tour, Y_Pac_Basis* parent);
    bool SetSelectionForNewFAuftrag();
    bool ResetSelectionForNewFAuftrag();

    // ---- reports ----
    bool GetBelegReport(Y_LStringW& belegNr, Y_LStringW& belegArtT, Y_Report& report);
    // The report of the document with the sales-side id "belegid", or, named "report_auftrag" and
    // without such a document, of every document of the original order "belegnr".
    bool GetBelegReportFromExtern(Y_LStringW& reportName, const Y_ExchangeItemClass& request, Y_Report& report);

    // After an order was deleted: deletes its finished documents, re-rates the others, takes the
    // deleted ones out of the lists and tells the sales-document module of them. A document that is
    // missing stops the run (false); one that fails does not stop the others (false at the end).
    bool UpdateFBelegeOfRemovedFAuftrag(Y_Yid_Set& belegIds, Y_ErrorLog& log);
    // The documents deleted by the run below, and the notices still to be sent of them.
    struct RemovedBelege {
        Y_Yid_Array deleted;
        std::vector<Y_Uc_DorvBelegBearbeiten::Notice> notices;
    };
    // The same run inside the caller's transaction: it joins the transaction and leaves the lists
    // and the sales-document module to AnnounceRemovedBelege, once the caller has committed.
    bool UpdateFBelegeOfRemovedFAuftrag(Y_Yid_Set& belegIds, Y_ErrorLog& log, RemovedBelege& removed);
    // Takes the deleted documents out of the lists and sends the notices; false when one is refused.
    bool AnnounceRemovedBelege(const RemovedBelege& removed, Y_ErrorLog& log);

protected:
    bool IsInValid() const override;
    bool AskUserForDeleteBeleg(bool single) const;
    bool BelegAbschliessen(Y_DorvFertigungsBeleg* beleg);
    bool BelegReaktivieren(Y_DorvFertigungsBeleg* beleg);
    std::unique_ptr<Y_DorvFertigungsBelegListe> GetBelegListeByBelegID(const Y_ID& belegId, bool lokal);
    std::unique_ptr<Y_DorvFertigungsBelegListe> GetBelegListeByUrAuftragNr(const Y_LStringW& urAuftragNr, bool lokal);
    bool RemoveBelegeFormListView(const Y_Yid_Array& ids);
    void SetSelectedBeleg(const Y_ID& id);
    void SetSelectedBeleg(const Y_Yid_Array& ids) { m_selected = ids; }
    void SetSelectedBeleg() { m_selected.RemoveAll(); }
    void Destroy();

private:
    // Closing (true) or reactivating one document: its free positions get the status, the document
    // is rated and the sales-document module told, all in one transaction.
    bool SetBelegFertig(Y_DorvFertigungsBeleg* beleg, bool fertig);
    bool CloseOrReactivate(bool fertig);
    Y_Uc_DorvBelegBearbeiten* BelegBearbeiten() const;
    // Changes each selected document through the document edit use case; a refused one is reported
    // under the key with its text and log, the others go on. False without selection or use case.
    using BelegUpdate = std::function<bool(Y_Uc_DorvBelegBearbeiten&, const Y_ID&, Y_LStringW& text, Y_ErrorLog& log)>;
    bool UpdateSelectedBelege(const char* keyRefused, const BelegUpdate& update);
    std::unique_ptr<Y_DorvFertigungsBelegListe> Search(const Y_LStringW& sql);
    std::unique_ptr<Y_DorvFertigungsPositionListe> LoadPositionen(const Y_DorvFertigungsBeleg& beleg);

    std::unique_ptr<Y_Pac_Model_DorvBelegAuswaehlen> m_model;
    std::unique_ptr<Y_DorvFertigungsBelegListe> m_treeListe;
    std::unique_ptr<Y_DorvFertigungsBelegListe> m_queryListe;
    Y_Yid_Array m_selected;
    IStorableListe m_selectedBelege;   // not owning: the workspace's documents
};
