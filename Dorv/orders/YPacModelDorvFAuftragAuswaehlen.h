/*
 * Holds the state behind a window for choosing production orders and answers its views from it.
 * Result lists come in through setters as borrowed pointers, and one further pointer marks the
 * current list; views name the list they mean by an AT_CallingController value. Data runs from a
 * pattern or a chosen tree item through a search into a list, and from there through one shared
 * column table into cell texts, or through row numbers into order ids. Tree, query and pattern
 * search each keep their own pattern, sort column and direction, while the sort object and the
 * picture offset are shared. Until a list is set, its count reads 0 and its loaded check reads
 * false.
 */
#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YPacModelDorvBasis.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/orders/YDorvListColumns.h"
#include "Dorv/patterns/YDorvFAuftragSearchPattern.h"
#include "Dorv/patterns/YDorvFAuftragTreeItem.h"
#include "Dorv/patterns/YDorvFAuftragTreePattern.h"

// Forward declarations are enough here, because both types appear only as pointers; a source file
// that calls into them needs their full headers.
class Y_Pac_Basis;
class Y_Uc_DorvFAuftragAuswaehlen;

// The model of the production-order window: three lists with the same 26 columns (the pattern
// search, the query of the search mask, the tree search), the tree of orders by status and by
// calendar week and day of their production start, the saved search patterns and query objects,
// the cells row by row, sorting in the database (by the patterns) and in memory (one column, or
// several through the sort object), rows turned into order ids for the selection, and every
// command forwarded to the use case. The result lists are the use case's; the model points at them.
class DORV_EXPORT Y_Pac_Model_DorvFAuftragAuswaehlen : public Y_Pac_Model_DorvBasis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_DorvFAuftragAuswaehlen)
public:
    // Which list a view asks about.
    enum AT_CallingController { CurrentListe = 0, TreeListe = 1, QueryListe = 2, PSearchListe = 3 };
    using Columns = Y_DorvListColumns<Y_DorvFertigungsAuftrag, Y_DorvFertigungsAuftragListe>;

    static constexpr int ColumnCount = 26;
    // Handed to Y_DorvEnsureListLoaded by all three Ensure...CompletlyLoaded methods, so a change
    // here affects the tree, query and pattern-search lists alike.
    static constexpr int ProgressThreshold = 500;
    static constexpr int DlgOkCommand = 52563;
    static constexpr const char* QueryObjectListName = "FA";
    static constexpr const char* QueryObjectModulName = "dorv";

    Y_Pac_Model_DorvFAuftragAuswaehlen(Y_Pac_Basis* parent, Y_Uc_DorvFAuftragAuswaehlen* useCase);
    ~Y_Pac_Model_DorvFAuftragAuswaehlen() override;
    // Copying is ruled out: m_tree has a single owner, and a copy would hold the same borrowed
    // list pointers without hearing when the use case replaces them.
    Y_Pac_Model_DorvFAuftragAuswaehlen(const Y_Pac_Model_DorvFAuftragAuswaehlen&) = delete;
    Y_Pac_Model_DorvFAuftragAuswaehlen& operator=(const Y_Pac_Model_DorvFAuftragAuswaehlen&) = delete;

    // The columns the three lists show.
    static const Columns& GetColumns();

    // ---- result lists ----
    void SetFAuftragTreeListe(Y_DorvFertigungsAuftragListe* liste);
    void SetFAuftragQueryListe(Y_DorvFertigungsAuftragListe* liste);
    void SetFAuftragPSearchListe(Y_DorvFertigungsAuftragListe* liste);
    // Only moves the pointer: no list is copied, reloaded or taken over. The argument should be
    // one of the three lists above or null, since nothing here checks it.
    void SetFAuftragListe(Y_DorvFertigungsAuftragListe* liste) { m_currentListe = liste; }
    const Y_DorvFertigungsAuftragListe* GetFAuftragTreeListe() const { return m_treeListe; }
    const Y_DorvFertigungsAuftragListe* GetFAuftragQueryListe() const { return m_queryListe; }
    const Y_DorvFertigungsAuftragListe* GetFAuftragPSearchListe() const { return m_pSearchListe; }
    // The result can be null, because each pointer behind it starts out null; a caller has to test
    // it before use.
    const Y_DorvFertigungsAuftragListe* GetFAuftragListe(AT_CallingController controller) const { return ListeOf(controller); }
    // A result of 0 means either no list or an empty one. Otherwise the value of GetAnzahl goes
    // out unchanged, so a negative one would reach the caller; EnsureTreeListRealAnzahl is the
    // check for that.
    int GetCountFAuftragTreeListe() const { return m_treeListe ? m_treeListe->GetAnzahl() : 0; }
    int GetCountFAuftragQueryListe() const { return m_queryListe ? m_queryListe->GetAnzahl() : 0; }
    int GetCountFAuftragPSearchListe() const { return m_pSearchListe ? m_pSearchListe->GetAnzahl() : 0; }
    // False covers two cases, no list set and a list still loading, so it does not by itself prove
    // that a load is running.
    bool IsTreeListCompletlyLoaded() const { return m_treeListe && m_treeListe->IsLoadComplete(); }
    bool IsQueryListCompletlyLoaded() const { return m_queryListe && m_queryListe->IsLoadComplete(); }
    bool IsPSearchListCompletlyLoaded() const { return m_pSearchListe && m_pSearchListe->IsLoadComplete(); }
    // Can be const although the list may change while loading: const protects the pointer held by
    // the model, not the list it points to.
    bool EnsureTreeListIsCompletlyLoaded() const { return Y_DorvEnsureListLoaded(m_treeListe, ProgressThreshold); }
    bool EnsureQueryListIsCompletlyLoaded() const { return Y_DorvEnsureListLoaded(m_queryListe, ProgressThreshold); }
    bool EnsurePSearchListIsCompletlyLoaded() const { return Y_DorvEnsureListLoaded(m_pSearchListe, ProgressThreshold); }
    // An empty list passes, since 0 is a real count. With GetAnzahl at 0 or 12 the result is true;
    // at -1, or without a list, it is false.
    bool EnsureTreeListRealAnzahl() const { return m_treeListe && m_treeListe->GetAnzahl() >= 0; }
    bool EnsureQueryListRealAnzahl() const { return m_queryListe && m_queryListe->GetAnzahl() >= 0; }
    bool EnsurePSearchListRealAnzahl() const { return m_pSearchListe && m_pSearchListe->GetAnzahl() >= 0; }

    // ---- columns and cells ----
    void GetFAuftragDisplayables(Y_ListViewColumnDefArray& defs) const { GetColumns().AppendDisplayables(defs); }
    void GetFAuftragPSearchListeDisplayables(Y_ListViewColumnDefArray& defs) const { GetFAuftragDisplayables(defs); }
    void GetFAuftragQueryListeDisplayables(Y_ListViewColumnDefArray& defs) const { GetFAuftragDisplayables(defs); }
    void GetFAuftragTreeListeDisplayables(Y_ListViewColumnDefArray& defs) const { GetFAuftragDisplayables(defs); }
    // One cell of the order; a null order or a column past the last leaves the request untouched.
    bool GetTextForListItem(const Y_DorvFertigungsAuftrag* fAuftrag, Y_ListItemRequestInfo& request) const;
    bool GetTextForFAuftragTreeVListItem(Y_ListItemRequestInfo& request) const { return GetTextForVListItem(m_treeListe, request); }
    bool GetTextForFAuftragQueryVListItem(Y_ListItemRequestInfo& request) const { return GetTextForVListItem(m_queryListe, request); }
    bool GetTextForFAuftragPSearchVListItem(Y_ListItemRequestInfo& request) const
    {
        return GetTextForVListItem(m_pSearchListe, request);
    }

    // ---- pictures and choice lists ----
    std::unique_ptr<Y_PictureList> CreateFAuftragStatiPictureList() const;
    std::unique_ptr<Y_PictureList> CreateDruckStatiPictureList() const;
    // The order-status pictures followed by the print-status pictures; null when a part fails.
    std::unique_ptr<Y_PictureList> CreateResultPictureList();
    // The index passes through unchanged because the order-status pictures stand first in the
    // combined picture list.
    int MapFAuftragStatusPictureID(int index) const { return index; }
    // Print-status pictures follow the order-status ones, so their index is shifted by the number
    // of those. With an offset of 6, print index 2 becomes picture 8. While the offset is still 0,
    // both mappings give the same number, so the combined list has to be built first.
    int MapDruckStatusPictureID(int index) const { return index + m_pictureOffset; }
    bool GetFAuftragStatusListe(Y_ListItemList& list) const;
    bool GetDruckStatusListe(Y_ListItemList& list) const;
    bool GetTerminArtListe(Y_String_List& list) const;

    // ---- searches ----
    bool StartPSearch() { return RepeatPSearch(); }
    bool RepeatPSearch();
    bool StartQuery();
    bool RepeatQuery();

    // ---- tree ----
    Y_LStringW GetTreeHeader() const;
    bool GetFertigungsAuftragTree(Y_TreeItemList& items);
    // Only stores the id; choosing a tree item does not start a search until a tree query is
    // called for.
    void SetIdFAuftragTreeItem(const Y_ID& id) { m_treeItemId = id; }
    bool StartTreeQuery();
    bool RepeatTreeQuery();
    // Gives out the model's own pattern by reference, so changes take effect in the model at once
    // and the reference must not outlive it.
    Y_DorvFAuftragTreePattern& GetTreePattern() { return m_treePattern; }

    // ---- sorting ----
    void SetOrderInSearchPattern(int column, bool ascending) { m_queryOrderColumn = column, m_queryOrderAscending = ascending; }
    void SetOrderInSearchPattern();
    void SetOrderInTreePattern(int column, bool ascending) { m_treeOrderColumn = column, m_treeOrderAscending = ascending; }
    void SetOrderInTreePattern();
    void SortResult(int column, bool ascending);
    void SortResult();
    // All three MultiSort methods work with the one m_sortObject, so sort criteria set for one
    // list also apply to the next list sorted, unless they are changed in between.
    bool MultiSortFAuftragPSearchListe() { return MultiSort(m_pSearchListe); }
    bool MultiSortFAuftragQueryListe() { return MultiSort(m_queryListe); }
    bool MultiSortFAuftragTreeListe() { return MultiSort(m_treeListe); }
    int GetTreeOrderColumn() const { return m_treeOrderColumn; }
    bool GetTreeOrderDirection() const { return m_treeOrderAscending; }
    int GetQueryOrderColumn() const { return m_queryOrderColumn; }
    bool GetQueryOrderDirection() const { return m_queryOrderAscending; }
    int GetPSearchOrderColumn() const { return m_pSearchOrderColumn; }
    bool GetPSearchOrderDirection() const { return m_pSearchOrderAscending; }
    const Y_SortObject& GetCurrentSortObject() const { return m_sortObject; }
    Y_SortObject& GetCurrentSortObjectForChange() { return m_sortObject; }

    // ---- search mask and saved patterns ----
    const Y_DorvFAuftragSearchPattern& GetCurSearchPattern() const { return m_curPattern; }
    // Despite its name it takes no value: the caller writes through the returned reference,
    // straight into the search-mask pattern.
    Y_DorvFAuftragSearchPattern& SetCurSearchPattern() { return m_curPattern; }
    // Hands out m_queryPattern, a different object from the m_pSearchPattern that
    // GetActiveSearchPattern returns, so a change made through this reference does not show up
    // there.
    Y_DorvFAuftragSearchPattern& SetActiveSearchPattern() { return m_queryPattern; }
    const Y_DorvFAuftragSearchPattern& GetActiveSearchPattern() const { return m_pSearchPattern; }
    Y_DorvFAuftragSearchPattern& GetActiveSearchPatternForChange() { return m_pSearchPattern; }
    bool LoadPattern(const Y_LStringW& name);
    bool SavePattern(const Y_LStringW& name);
    bool SavePattern();
    bool DelPattern(const Y_LStringW& name);
    bool ResetPattern();
    bool GetPatternNames(Y_String_Array& names) const;
    bool ChooseGP(Y_DorvFAuftragSearchPattern& pattern, Y_Pac_Basis* parent);

    // ---- query objects (the pattern-search filter with its pattern) ----
    const Y_QueryObject& GetCurPSearchObject() const { return m_filter; }
    // Filter and pattern are separate members: a change through this reference leaves
    // m_pSearchPattern as it is, and code that needs both in step must update both.
    Y_QueryObject& GetCurPSearchObjectForChange() { return m_filter; }
    bool LoadQueryObject(const Y_LStringW& name);
    bool SaveQueryObject(const Y_LStringW& name);
    bool SaveQueryObject();
    bool DelQueryObject(const Y_LStringW& name);
    bool ResetQueryObject();
    bool ImportQueryObject(const Y_LStringW& name, Y_Archive& ar);
    bool ExportQueryObject(const Y_LStringW& name, Y_Archive& ar);
    bool GetQueryObjectNames(Y_String_Array& names);

    // ---- selection ----
    bool FAuftragAuswaehlen(const Y_Int32_Array& rows, AT_CallingController controller);
    int GetCurListIdxFromFAuftragListe(AT_CallingController controller);
    int GetCurListIdx() const { return m_curRow; }
    // Stores the row without comparing it with any list's count. As the field starts at 0, a
    // current row of 0 does not prove that a row was chosen or exists.
    void SetCurrentIdx(int row) { m_curRow = row; }
    bool KeinFAuftragAusgewaehlt();
    int GetCountSelectedFAuftrag() const;
    Y_DorvFertigungsAuftrag* GetSelectedFAuftrag() const;
    bool GetSelectedFAuftragID(Y_ID& id) const;
    IStorableListe* GetSelectedFAuftragListe() const;

    // ---- chooser, window, texts ----
    bool SetChooserConfiguration(int configuration);
    bool UseSingleSelection() const { return m_singleSelection; }
    Y_LStringW GetUsingPac() const;
    // The context menu is offered only when GetUsingPac returns an empty text; any other text
    // turns it off.
    bool WithContextMenu() const { return GetUsingPac().IsEmpty(); }
    bool UseDblClickAsDlgOK(int& command) const;
    Y_LStringW GetHeadline() const { return m_headline; }
    void SetHeadline(const Y_LStringW& text) { m_headline = text; }
    void SetRootHeadline(const Y_LStringW& text);
    Y_LStringW GetKWText() const { return m_kwText; }
    Y_LStringW GetRowCountForStatusBar();

    // ---- commands, forwarded ----
    bool BearbeiteFAuftrag();
    bool LoescheFAuftrag();
    bool ReaktiviereFAuftrag();
    bool SchliesseFAuftragAb();
    bool ResetFAuftragDruckStatus();
    bool ResetSelectionForNewFAuftrag();
    bool SetTreeListAsActive();
    bool SetQueryListAsActive();
    bool SetPSearchListAsActive();
    bool RefreshData();
    bool ReloadData();

protected:
    Y_DorvFAuftragTreeList* LoadFAuftragTree();
    // The running id is passed by reference here and in AddKwToFAuftragTree, so numbering can
    // carry on from one branch to the next instead of restarting.
    bool AddFAuftragTree(Y_DorvFAuftragTreeList* tree, Y_TListPos& root, const Y_Date& weekStart, int& id);
    bool AddKwToFAuftragTree(Y_DorvFAuftragTreeList* tree, const Y_TListPos& parent, const Y_Date& weekStart, int& id);
    bool FillSearchPatternForCurTreeItem();
    Y_ID GetKidForListIdx(int row, AT_CallingController controller) const;
    bool GetMultiKidForListIdx(Y_Yid_Array& ids, const Y_Int32_Array& rows, AT_CallingController controller) const;
    Y_DorvFertigungsAuftrag* GetCurSelectedFAuftrag(int row, AT_CallingController controller) const;
    const Y_DorvFertigungsAuftragListe* ListeOf(AT_CallingController controller) const;
    bool GetTextForVListItem(const Y_DorvFertigungsAuftragListe* liste, Y_ListItemRequestInfo& request) const;
    bool MultiSort(Y_DorvFertigungsAuftragListe* liste);
    void Destroy();

private:
    // Has no default value, unlike the list pointers below, so the constructor must set it.
    Y_Uc_DorvFAuftragAuswaehlen* m_useCase;   // not owned: the use case owns the model
    int m_curRow = 0;
    bool m_singleSelection = false;
    // Each search has its own column and direction, all starting at column 1 ascending, so
    // reordering one list does not disturb the remembered order of another.
    int m_treeOrderColumn = 1;
    bool m_treeOrderAscending = true;
    int m_queryOrderColumn = 1;
    bool m_queryOrderAscending = true;
    int m_pSearchOrderColumn = 1;
    bool m_pSearchOrderAscending = true;
    Y_LStringW m_headline;
    Y_LStringW m_statusBarTemplate;
    Y_LStringW m_kwText;
    // Owned by the model and freed with it, in contrast to the result lists; pointers taken from
    // it become invalid when it is replaced.
    std::unique_ptr<Y_DorvFAuftragTreeList> m_tree;
    Y_ID m_treeItemId;
    Y_DorvFAuftragTreePattern m_treePattern;
    Y_DorvFAuftragSearchPattern m_curPattern;
    Y_DorvFAuftragSearchPattern m_queryPattern;
    Y_DorvFAuftragSearchPatternListe m_patterns;
    Y_QueryObject m_filter;
    Y_QueryObjectListe m_queryObjects;
    Y_DorvFAuftragSearchPattern m_pSearchPattern;
    Y_DorvFertigungsAuftragListe* m_treeListe = nullptr;      // the use case's
    Y_DorvFertigungsAuftragListe* m_queryListe = nullptr;     // the use case's
    Y_DorvFertigungsAuftragListe* m_pSearchListe = nullptr;   // the use case's
    // A second pointer to a list held above, which does not follow when that one is replaced.
    // Whoever destroys or exchanges a list must also move this pointer or set it to null.
    Y_DorvFertigungsAuftragListe* m_currentListe = nullptr;   // one of them, or null
    Y_SortObject m_sortObject;
    int m_pictureOffset = 0;
};
