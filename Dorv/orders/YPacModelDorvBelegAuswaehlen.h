/*
 * Keeps two parallel sets of state, one for the tree list and one for the query list: a pattern,
 * an order column with its direction, and a pointer to the result. The query side has a second
 * pattern, so that editing one does not disturb the search that is running. A tree search needs
 * GetBelegTree first and then SetIdBelegTreeItem before StartTreeQuery; a query needs just
 * StartQuery. After a change of order, the overloads without arguments carry it into the patterns,
 * and the Repeat calls do this themselves before they search.
 */
#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YPacModelDorvBasis.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/orders/YDorvListColumns.h"
#include "Dorv/patterns/YDorvBelegSearchPattern.h"
#include "Dorv/patterns/YDorvBelegTreeItem.h"
#include "Dorv/patterns/YDorvBelegTreePattern.h"

class Y_Pac_Basis;
class Y_Uc_DorvBelegAuswaehlen;

// The model of the production-document window: a status tree with the documents of the chosen
// status beside it (the tree list) and a list found by an editable search pattern (the query list),
// both with the same 23 columns. It turns the chosen tree item and the pattern into queries, answers
// the cells row by row, sorts in the database (by one column) or in memory (by several), turns
// selected rows into document ids and forwards every command to its use case. The result lists are
// the use case's; the model only points at them.
class DORV_EXPORT Y_Pac_Model_DorvBelegAuswaehlen : public Y_Pac_Model_DorvBasis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_DorvBelegAuswaehlen)
public:
    // Which list a row belongs to.
    enum AT_CallingController { TreeListe = 1, QueryListe = 2 };

    // Has to equal the number of entries in the table of GetColumns, the anchor column included: 0
    // to 22.
    static constexpr int ColumnCount = 23;
    // Number of rows above which turning rows into ids shows progress; the same value is handed to
    // the function that loads a list to its end.
    static constexpr int ProgressThreshold = 500;
    // Key and entry under which the place of the report window is kept in the user's settings.
    static constexpr const char* ReportSettingKey = "DORVREPORT";
    static constexpr const char* ReportEntry = "DORV_BELEG_OVERVIEW";

    Y_Pac_Model_DorvBelegAuswaehlen(Y_Pac_Basis* parent, Y_Uc_DorvBelegAuswaehlen* useCase);
    ~Y_Pac_Model_DorvBelegAuswaehlen() override;
    // Not copyable: the model owns its tree, and a copy would point at result lists that the use
    // case replaces only in the original.
    Y_Pac_Model_DorvBelegAuswaehlen(const Y_Pac_Model_DorvBelegAuswaehlen&) = delete;
    Y_Pac_Model_DorvBelegAuswaehlen& operator=(const Y_Pac_Model_DorvBelegAuswaehlen&) = delete;

    // The columns both lists show.
    static const Y_DorvListColumns<Y_DorvFertigungsBeleg, Y_DorvFertigungsBelegListe>& GetColumns();

    // ---- tree and tree query ----
    Y_LStringW GetTreeHeader() const;
    bool GetBelegTree(Y_TreeItemList& items);
    // Only remembers the id; StartTreeQuery turns it into a pattern.
    void SetIdBelegTreeItem(const Y_ID& id) { m_treeItemId = id; }
    bool StartTreeQuery();
    bool RepeatTreeQuery();
    bool GetBelegStatusListe(Y_ListItemList& list) const;
    bool GetTerminArtListe(Y_String_List& list) const;
    Y_LStringW GetKWText() const { return m_kwText; }
    // The format of the date cells: that of the client's regional scheme when the window opened.
    const Y_DateFormat* GetDateFormatW() const { return m_dateFormat; }
    Y_LStringW GetHeadline() const { return m_headline; }
    void SetHeadline(const Y_LStringW& text) { m_headline = text; }
    void SetRootHeadline(const Y_LStringW& text);

    // ---- query and patterns ----
    const Y_DorvBelegSearchPattern& GetCurSearchPattern() const { return m_curPattern; }
    // Despite the name this sets nothing: it gives write access to the pattern being edited, whose
    // changes count from the next StartQuery on.
    Y_DorvBelegSearchPattern& SetCurSearchPattern() { return m_curPattern; }
    // Write access to the pattern of the last search, which RepeatQuery uses directly.
    Y_DorvBelegSearchPattern& SetActiveSearchPattern() { return m_activePattern; }
    Y_DorvBelegTreePattern& GetTreePattern() { return m_treePattern; }
    bool StartQuery();
    bool RepeatQuery();
    bool ChooseGP(Y_DorvBelegSearchPattern& pattern, Y_Pac_Basis* parent);
    bool GetPatternNames(Y_String_Array& names) const;
    bool LoadPattern(const Y_LStringW& name);
    bool SavePattern(const Y_LStringW& name);
    bool SavePattern();
    bool DelPattern(const Y_LStringW& name);
    bool ResetPattern();

    // ---- sorting ----
    void SetOrderInSearchPattern(int column, bool ascending) { m_queryOrderColumn = column, m_queryOrderAscending = ascending; }
    // The overload with arguments only stores column and direction; this one writes them into the
    // patterns.
    void SetOrderInSearchPattern();
    void SetOrderInTreePattern(int column, bool ascending) { m_treeOrderColumn = column, m_treeOrderAscending = ascending; }
    // Writes the stored tree order into the tree pattern; RepeatTreeQuery calls it before each
    // search.
    void SetOrderInTreePattern();
    int GetQueryOrderColumn() const { return m_queryOrderColumn; }
    bool GetQueryOrderDirection() const { return m_queryOrderAscending; }
    int GetTreeOrderColumn() const { return m_treeOrderColumn; }
    bool GetTreeOrderDirection() const { return m_treeOrderAscending; }
    const Y_SortObject& GetCurrentSortObject() const { return m_sortObject; }
    // Filled from outside, then applied by one of the two MultiSort calls below. Both lists share
    // this one sort object.
    Y_SortObject& GetCurrentSortObjectForChange() { return m_sortObject; }
    bool MultiSortFBelegQueryListe() { return MultiSort(m_queryListe); }
    bool MultiSortFBelegTreeListe() { return MultiSort(m_treeListe); }

    // ---- lists and cells ----
    void GetBelegQueryListeDisplayables(Y_ListViewColumnDefArray& defs) const { GetBelegDisplayables(defs); }
    void GetBelegTreeListeDisplayables(Y_ListViewColumnDefArray& defs) const { GetBelegDisplayables(defs); }
    // A missing list counts as empty, so a view can ask before the first search.
    int GetCountBelegQueryListe() const { return m_queryListe ? m_queryListe->GetAnzahl() : 0; }
    int GetCountBelegTreeListe() const { return m_treeListe ? m_treeListe->GetAnzahl() : 0; }
    bool GetTextForBelegQueryVListItem(Y_ListItemRequestInfo& request) const { return GetTextForListItem(m_queryListe, request); }
    bool GetTextForBelegTreeVListItem(Y_ListItemRequestInfo& request) const { return GetTextForListItem(m_treeListe, request); }
    void SetBelegQueryListe(Y_DorvFertigungsBelegListe* liste);
    void SetBelegTreeListe(Y_DorvFertigungsBelegListe* liste);
    const Y_DorvFertigungsBelegListe* GetBelegQueryListe() const { return m_queryListe; }
    const Y_DorvFertigungsBelegListe* GetBelegTreeListe() const { return m_treeListe; }
    // False also when there is no list, so false does not prove that rows are still to be loaded.
    bool IsQueryListCompletlyLoaded() const { return m_queryListe && m_queryListe->IsLoadComplete(); }
    bool IsTreeListCompletlyLoaded() const { return m_treeListe && m_treeListe->IsLoadComplete(); }
    // Loads the rest of the rows if needed, whereas IsQueryListCompletlyLoaded only asks.
    bool EnsureQueryListIsCompletlyLoaded() const { return Y_DorvEnsureListLoaded(m_queryListe, ProgressThreshold); }
    bool EnsureTreeListIsCompletlyLoaded() const { return Y_DorvEnsureListLoaded(m_treeListe, ProgressThreshold); }
    // True for an empty list too, since a count of 0 is enough; false without a list.
    bool EnsureQueryListRealAnzahl() const { return m_queryListe && m_queryListe->GetAnzahl() >= 0; }
    bool EnsureTreeListRealAnzahl() const { return m_treeListe && m_treeListe->GetAnzahl() >= 0; }
    std::unique_ptr<Y_PictureList> CreateBelegStatiPictureList() const;
    std::unique_ptr<Y_PictureList> CreateResultPictureList() const { return CreateBelegStatiPictureList(); }

    // ---- selection and commands ----
    bool BelegAuswaehlen(const Y_Int32_Array& rows, AT_CallingController controller);
    bool KeinBelegAusgewaehlt();
    int GetCurListIdx() const { return m_curRow; }
    // Sets the row directly, without a check against a list and without telling the use case.
    void SetCurrentIdx(int row) { m_curRow = row; }
    int GetCurListIdxFromBelegListe(AT_CallingController controller);
    int GetCountSelectedBeleg() const;
    Y_DorvFertigungsBeleg* GetSelectedBeleg() const;
    bool GetSelectedBelegID(Y_ID& id) const;
    IStorableListe* GetSelectedBelegListe() const;
    bool UseSingleSelection() const { return m_singleSelection; }
    Y_LStringW GetRowCountForStatusBar();
    bool LoescheBeleg();
    bool SchliesseBelegAb();
    bool ReaktiviereBeleg();
    bool UpdateBelegTermine(const Y_LStringW& terminArt, Y_Termin& termin, Y_Pac_Basis* parent);
    bool UpdateBelegTour(const Y_LStringW& tour, Y_Pac_Basis* parent);
    bool SetSelectionForNewFAuftrag();
    bool ResetSelectionForNewFAuftrag();
    bool ViewBelegReport();
    bool LoadReportData(const Y_LStringW& entry, Y_WindowRect& rect) const;
    bool SaveReportData(const Y_LStringW& entry, const Y_WindowRect& rect) const;
    bool RefreshData();
    bool ReloadData();

protected:
    Y_Uc_DorvBelegAuswaehlen* GetUc() const { return m_useCase; }
    // Gives the tree and builds it when it is missing; the model stays the owner.
    Y_DorvBelegTreeList* GibBelegTree();
    void AddBelegTree(Y_TListPos& parent, int& id);
    bool FillSearchPatternForCurTreeItem();
    Y_ID GetKidForListIdx(int row, AT_CallingController controller) const;
    bool GetMultiKidForListIdx(Y_Yid_Array& ids, const Y_Int32_Array& rows, AT_CallingController controller) const;
    void GetBelegDisplayables(Y_ListViewColumnDefArray& defs) const;
    bool GetTextForListItem(const Y_DorvFertigungsBelegListe* liste, Y_ListItemRequestInfo& request) const;
    // Null for a value outside the enum as well as for a list not set yet.
    const Y_DorvFertigungsBelegListe* ListeOf(AT_CallingController controller) const;
    bool MultiSort(Y_DorvFertigungsBelegListe* liste);
    void Destroy();

private:
    Y_Uc_DorvBelegAuswaehlen* m_useCase;   // not owned: the use case owns the model
    // Row number in the list last asked about; -1 stands for no row.
    int m_curRow = 0;
    bool m_singleSelection = false;
    // Index into GetColumns, where 1 is the document number. Column 0 has no table column and
    // would give no order.
    int m_treeOrderColumn = 1;
    bool m_treeOrderAscending = true;
    int m_queryOrderColumn = 1;
    bool m_queryOrderAscending = true;
    Y_LStringW m_headline;
    // Empty until the status bar asks for its text the first time.
    Y_LStringW m_statusBarTemplate;
    Y_LStringW m_kwText;
    // Points into the current client's data as found by the constructor; null if there was no
    // client then.
    const Y_DateFormat* m_dateFormat = nullptr;   // not owned
    // Null until the tree is first asked for, and again after Destroy.
    std::unique_ptr<Y_DorvBelegTreeList> m_tree;
    Y_ID m_treeItemId;
    // Must stay declared before the other patterns: members are initialised in the order of
    // declaration, and the constructor takes the database for the following three from this one.
    Y_DorvBelegTreePattern m_treePattern;
    // What the person edits, loads and saves.
    Y_DorvBelegSearchPattern m_curPattern;
    // What was last searched for, a copy made by StartQuery.
    Y_DorvBelegSearchPattern m_activePattern;
    Y_DorvBelegSearchPatternListe m_patterns;
    Y_DorvFertigungsBelegListe* m_treeListe = nullptr;    // the use case's
    Y_DorvFertigungsBelegListe* m_queryListe = nullptr;   // the use case's
    // Columns for sorting in memory; with no entries MultiSort leaves the order alone.
    Y_SortObject m_sortObject;
};
