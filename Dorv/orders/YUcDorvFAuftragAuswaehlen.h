#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"

class Y_DorvFAuftragSearchPattern;
class Y_DorvFAuftragTreePattern;
class Y_Pac_Model_DorvFAuftragAuswaehlen;
class Y_QueryObject;
class Y_Uc_DorvFAuftragBearbeiten;

// The use case behind the production-order window. It runs the window's three searches and owns
// their result lists (the pattern search: a pattern's statement, then filtered in memory by a query
// object; the query of the search mask; the tree search of the chosen tree item), keeps the
// selected orders, and opens, deletes, closes, reactivates and resets the print status of the
// selected orders one at a time through the order edit use case, which makes every change.
//
// The searches take the patterns themselves, not statement texts: what reaches the database is
// always what a pattern built from its criteria.
class DORV_EXPORT Y_Uc_DorvFAuftragAuswaehlen : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(Y_Uc_DorvFAuftragAuswaehlen)
public:
    static constexpr const char* KeyNotFound = "ERR_DORV_SELFAUFTRAG_NOT_FOUND";
    static constexpr const char* KeyDelete = "ERR_DORV_DELETE";
    static constexpr const char* KeyDeleteSingle = "DORV_FAUFTRAG_DELETESINGLE";
    static constexpr const char* KeyDeleteMulti = "DORV_FAUFTRAG_DELETEMULTI";
    static constexpr const char* KeySomeNotDeleted = "HINT_DORV_SOME_BELEG_NOT_DELETED";
    static constexpr const char* KeyCloseNupa = "ERR_DORV_SCHLIESSEFAUFTRAGAB_KAKA";
    static constexpr const char* KeyClose = "ERR_DORV_SCHLIESSEFAUFTRAGAB";
    static constexpr const char* KeyReactivate = "ERR_DORV_REAKTIVIEREFAUFTRAG";
    static constexpr const char* KeyResetDruckStatus = "ERR_DORV_RESETDRUCKSTATUS";
    static constexpr const char* KeyDruckStatusNichtReset = "DORV_DRUCKSTATUS_NICHT_RESET";
    static constexpr const char* TitleReaktivieren = "DORV_FAUFTRAG_REAKTIVIEREN";
    static constexpr const char* TitleAbschliessen = "DORV_FAUFTRAG_ABSCHLIESSEN";
    static constexpr const char* KeyNoRegionalSchema = "no regionalschema";
    static constexpr int ProgressThreshold = 500;

    // The lists a caller can name: the tree search, the query and the pattern search.
    enum ListNumber { TreeListe = 1, QueryListe = 2, PSearchListe = 3 };

    // What a bulk command did: the orders done and those that failed (with the reason as one line).
    struct Outcome {
        int done = 0;
        std::vector<std::pair<Y_LStringW, Y_LStringW>> failed;   // order number, reason
        bool asked = false;      // the person was asked
        bool confirmed = true;   // and said yes
    };

    explicit Y_Uc_DorvFAuftragAuswaehlen(IWorkSpace* workSpace);
    // The use case owns its model and its lists: it cannot be copied (Clone makes a fresh one).
    Y_Uc_DorvFAuftragAuswaehlen(const Y_Uc_DorvFAuftragAuswaehlen&) = delete;
    Y_Uc_DorvFAuftragAuswaehlen& operator=(const Y_Uc_DorvFAuftragAuswaehlen&) = delete;
    ~Y_Uc_DorvFAuftragAuswaehlen() override;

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
    Y_Pac_Model_DorvFAuftragAuswaehlen* GetModel() const { return m_model.get(); }

    const Y_LStringW& GetUsingPac() const { return m_usingPac; }
    void SetUsingPac(const Y_LStringW& name) { m_usingPac = name; }
    bool IsInTransaction() const { return m_inTransaction; }
    void SetInTransaction(bool inTransaction) { m_inTransaction = inTransaction; }
    bool SetChooserConfiguration(int configuration);

    // ---- searches ----
    // The pattern's statement gives the pool, the filter picks from it in memory; the result becomes
    // the pattern-search list. False, the old list kept, when the statement is refused, the query
    // fails or the filter cannot decide an order; without a client's regional scheme it is told.
    bool SucheFAuftragPSearchListe(Y_QueryObject& filter, const Y_DorvFAuftragSearchPattern& pattern);
    bool SucheFAuftragQueryListe(const Y_DorvFAuftragSearchPattern& pattern);
    bool SucheFAuftragTreeListe(const Y_DorvFAuftragTreePattern& pattern);
    // The query list holds the one order of the id and becomes current.
    bool SetFAuftragInQueryListe(const Y_ID& id);
    bool ResetFAuftragPSearchListe();
    bool ResetFAuftragQueryListe();
    bool ResetFAuftragTreeListe();
    bool SetPSearchListAsActive();
    bool SetQueryListAsActive();
    bool SetTreeListAsActive();
    bool FreeFAuftragListe();
    // Repeats the search of the list of the number (1 tree, 2 query, 3 pattern search) and drops the
    // other two.
    bool ReloadFAuftragData(int listNumber);
    const Y_DorvFertigungsAuftragListe* GetFAuftragTreeListe() const { return m_treeListe.get(); }
    const Y_DorvFertigungsAuftragListe* GetFAuftragQueryListe() const { return m_queryListe.get(); }
    const Y_DorvFertigungsAuftragListe* GetFAuftragPSearchListe() const { return m_pSearchListe.get(); }
    const Y_DorvFertigungsAuftragListe* GetCurrentListe() const { return m_currentListe; }

    // ---- selection ----
    bool FAuftragAuswaehlen(const Y_Yid_Array& ids);
    bool KeinFAuftragAusgewaehlt();
    // The first selected id; false when nothing is selected.
    bool GetSelectedFAuftragID(Y_ID& id) const;
    // All selected ids, in the order they were chosen; true.
    bool GetSelectedFAuftragID(Y_Yid_Array& ids) const;
    int GetCountSelectedFAuftrag() const { return m_selected.GetSize(); }
    // The first selected order, or null (told when it is no longer stored).
    Y_DorvFertigungsAuftrag* GetSelectedFAuftrag() const;
    // A new sequence "fauftragliste" with one "fauftragid" item per selected order (only the first
    // with single selection); the caller owns it, also when it stays empty.
    bool GetSelectedFAuftrag(std::unique_ptr<Y_ExchangeItem>& item);
    // The workspace's orders of the selected ids, refilled; an id without an order is told and
    // skipped. Never null.
    IStorableListe* GetSelectedFAuftragListe();

    // ---- commands on the selection ----
    bool BearbeiteFAuftrag();
    // Deletes the selected orders after the question; out of every list once deleted.
    bool LoescheFAuftraege();
    bool ReaktiviereFAuftrag();
    bool SchliesseFAuftragAb();
    bool ResetFAuftragDruckStatus();
    bool ResetSelectionForNewFAuftrag();
    // What the last bulk command did, for a caller that sums it up.
    const Outcome& GetLastOutcome() const { return m_outcome; }

    // Takes the deleted orders out of every list and out of the selection.
    bool RemoveFAuftraegeFromListView(const Y_Yid_Array& ids);

protected:
    bool IsInValid() const override;
    bool AskUserForDeleteFAuftrag(bool single) const;
    void SetSelectedFAuftrag() { m_selected.RemoveAll(); }
    void SetSelectedFAuftrag(const Y_ID& id);
    void SetSelectedFAuftrag(const Y_Yid_Array& ids) { m_selected = ids; }
    void Destroy();

private:
    using ListPtr = std::unique_ptr<Y_DorvFertigungsAuftragListe>;
    Y_Uc_DorvFAuftragBearbeiten* FAuftragBearbeiten() const;
    ListPtr Search(const Y_LStringW& sql);
    // Makes the list (one of the three, or null) the one shown.
    void MakeCurrent(Y_DorvFertigungsAuftragListe* liste);
    // Closing (true) or reactivating every selected order, each failure in one log.
    bool ChangeFunction(bool schliessen);
    // The selected orders as a plain vector, taken before a command changes the lists.
    std::vector<Y_DorvFertigungsAuftrag*> SelectedOrders();
    void ReportNotRegistered(const char* key) const;

    std::unique_ptr<Y_Pac_Model_DorvFAuftragAuswaehlen> m_model;
    Y_LStringW m_usingPac;
    bool m_inTransaction = false;
    bool m_singleSelection = false;
    ListPtr m_treeListe;
    ListPtr m_queryListe;
    ListPtr m_pSearchListe;
    Y_DorvFertigungsAuftragListe* m_currentListe = nullptr;   // one of the three, or null
    Y_Yid_Array m_selected;
    IStorableListe m_selectedFAuftraege;   // not owning: the workspace's orders
    Outcome m_outcome;
};
