/*
 * Declares the state and the calls behind a grid of positions that is filled by a query. Filter
 * text, sort order and a restriction to given documents all go into one query pattern, so changing
 * any of them shows in the grid only after a query has run. The result comes back as a list
 * pointer set from outside, and the cell getters then read it by caller and row. Most calls
 * therefore take an AT_Caller that says which of the two lists is meant. The lists belong to the
 * use case, so whoever deletes one must first give the model another pointer or null.
 */
#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YPacModelDorvBasis.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YDorvListColumns.h"
#include "Dorv/patterns/YDorvFPositionQueryPattern.h"

// A forward declaration is enough, as the model keeps just a pointer to the use case; code that
// calls it needs the full header.
class Y_Uc_DorvFPositionAuswaehlen;

// The model of the position chooser: the query pattern the person fills in, the saved patterns,
// the grid cells of the positions found and the selection by rows. It knows two lists: the query
// list (the result of the last query) and the left list (the query list once it was made active).
class DORV_EXPORT Y_Pac_Model_DorvFPositionAuswaehlen : public Y_Pac_Model_DorvBasis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_DorvFPositionAuswaehlen)
public:
    // Names the list a call is meant for. Calls that make sense for the query list alone still
    // take it and refuse the other value, as RepeatQuery(LeftListe) does with false.
    enum AT_Caller { LeftListe = 0, QueryListe = 1 };
    static constexpr int ProgressThreshold = 100;
    static constexpr int MaxLangtextLines = 7;

    explicit Y_Pac_Model_DorvFPositionAuswaehlen(Y_Uc_DorvFPositionAuswaehlen* useCase);
    ~Y_Pac_Model_DorvFPositionAuswaehlen() override;
    // A copy would carry the same bare list pointers, and clearing them in one model would leave
    // the other pointing at a deleted list.
    Y_Pac_Model_DorvFPositionAuswaehlen(const Y_Pac_Model_DorvFPositionAuswaehlen&) = delete;
    Y_Pac_Model_DorvFPositionAuswaehlen& operator=(const Y_Pac_Model_DorvFPositionAuswaehlen&) = delete;

    // The sortable fields of a position, by name ("BelegNr", "PositionNr", ...), for the sort
    // object of a multi-column sort.
    static const Y_DorvListColumns<Y_DorvFertigungsPosition, Y_DorvFertigungsPositionListe>& GetSortFields();

    // ---- queries ----
    bool StartQuery() { return RepeatQuery(); }
    // Sorting is a new query with the order now set in the pattern, not a reordering of the rows
    // already loaded.
    bool SortQueryResult() { return RepeatQuery(); }
    bool RepeatQuery();
    // The comparison comes first, so for LeftListe no query runs and the answer is false. The left
    // side has its own call, RepeatLeftSidedQuery.
    bool RepeatQuery(AT_Caller caller) { return caller == QueryListe && RepeatQuery(); }
    bool SortQueryResult(AT_Caller caller) { return RepeatQuery(caller); }
    bool RepeatLeftSidedQuery();
    void SetQueryListAsActive();
    // Stores the pointer and nothing more: the former list is not deleted and the new one is not
    // copied. The owner must call this with null or a new list before it deletes the one set here.
    void SetDorvFPositionListe(Y_DorvFertigungsPositionListe* liste) { m_leftListe = liste; }
    void SetDorvFPositionQueryListe(Y_DorvFertigungsPositionListe* liste) { m_queryListe = liste; }
    const Y_DorvFertigungsPositionListe* GetListe(AT_Caller caller) const;
    int GetCountDorvFPositionListe(AT_Caller caller) const;
    bool GetEntryFromQueryListe(const int& row, AT_Caller caller, Y_ID& id) const;

    // ---- selection ----
    bool SetSelectedDorvFPosition(const Y_Int32_Array& rows, AT_Caller caller);
    // Takes the row as given, without comparing it with the length of a list, so the reader has to
    // check it against the list in use.
    void SetCurIdxDetailListe(int row) { m_curRow = row; }
    int GetCurIdxDetailListe() const { return m_curRow; }
    bool UseSingleSelection() const { return m_singleSelection; }
    bool SetChooserConfiguration(const X_Id& id, int flags, const Y_String_Array& texts);
    bool ResetChooserConfiguration();
    void SetChooserConfiguration_NupaBelegListe(const Y_Yid_Array& belegIds);
    // Clears the restriction in the pattern alone and leaves m_belegIds as it is. Ask
    // IsBelegIdListeActive, not the array, whether the restriction applies.
    void ResetChooserConfigurationForNupa() { m_pattern.ResetBelegIdListe(); }
    bool IsBelegIdListeActive() const { return m_pattern.IsBelegIdListeActive(); }
    const Y_Yid_Array& GetBelegIdListe() const { return m_belegIds; }
    bool MitBelegStapelSortierung() const;
    bool ActAsChooser() const;
    bool ActAsNavigator() const;
    Y_LStringW GetHeadline(AT_Caller caller) const;
    Y_LStringW GetRowCountForStatusBar(AT_Caller caller) const;

    // ---- sorting ----
    const Y_SortObject& GetCurMultiSortObject() const { return m_sortObject; }
    // Gives out the member itself, so a change made through this reference alters the model's sort
    // object at once, with no further call.
    Y_SortObject& GetCurMultiSortObject() { return m_sortObject; }
    bool StartMultiSort(AT_Caller caller, const Y_SortObject& sortObject);
    // Each of these setters passes the matching pattern method to Order, which does the shared
    // work. A new sortable column needs a pattern method and one more line here, not a new body.
    bool SetQueryOrderByAnzahl(AT_Caller c, bool a) { return Order(c, &Y_DorvFPositionQueryPattern::SetSortByAnzahl, a); }
    bool SetQueryOrderByArtikelNr(AT_Caller c, bool a) { return Order(c, &Y_DorvFPositionQueryPattern::SetSortByArtikelNr, a); }
    bool SetQueryOrderByBelegArt(AT_Caller c, bool a) { return Order(c, &Y_DorvFPositionQueryPattern::SetSortByBelegArt, a); }
    bool SetQueryOrderByBelegNr(AT_Caller c, bool a) { return Order(c, &Y_DorvFPositionQueryPattern::SetSortByBelegNr, a); }
    bool SetQueryOrderByDescription(AT_Caller c, bool a) { return Order(c, &Y_DorvFPositionQueryPattern::SetSortByDescription, a); }
    bool SetQueryOrderByPositionLvNr(AT_Caller c, bool a) { return Order(c, &Y_DorvFPositionQueryPattern::SetSortByPositionLvNr, a); }
    bool SetQueryOrderByPositionNr(AT_Caller c, bool a) { return Order(c, &Y_DorvFPositionQueryPattern::SetSortByPositionNr, a); }
    bool SetQueryOrderByTechnikKey(AT_Caller c, bool a) { return Order(c, &Y_DorvFPositionQueryPattern::SetSortByTechnikKey, a); }
    bool SetQueryOrderByUrAuftragNr(AT_Caller c, bool a) { return Order(c, &Y_DorvFPositionQueryPattern::SetSortByUrAuftragNr, a); }
    bool SetQueryOrderByWarengruppe(AT_Caller c, bool a) { return Order(c, &Y_DorvFPositionQueryPattern::SetSortByWarengruppe, a); }
    // The counterpart for reading: the return value and the direction in the reference parameter
    // are separate answers, so look at the direction only when the call returned true.
    bool IsQuerySortedByArtikelNr(AT_Caller c, bool& a) const { return Sorted(c, &Y_DorvFPositionQueryPattern::IsSortedByArtikelNr, a); }
    bool IsQuerySortedByBelegArt(AT_Caller c, bool& a) const { return Sorted(c, &Y_DorvFPositionQueryPattern::IsSortedByBelegArt, a); }
    bool IsQuerySortedByBelegNr(AT_Caller c, bool& a) const { return Sorted(c, &Y_DorvFPositionQueryPattern::IsSortedByBelegNr, a); }
    bool IsQuerySortedByDescription(AT_Caller c, bool& a) const { return Sorted(c, &Y_DorvFPositionQueryPattern::IsSortedByDescription, a); }
    bool IsQuerySortedByPositionLvNr(AT_Caller c, bool& a) const { return Sorted(c, &Y_DorvFPositionQueryPattern::IsSortedByPositionLvNr, a); }
    bool IsQuerySortedByPositionNr(AT_Caller c, bool& a) const { return Sorted(c, &Y_DorvFPositionQueryPattern::IsSortedByPositionNr, a); }
    bool IsQuerySortedByTechnikKey(AT_Caller c, bool& a) const { return Sorted(c, &Y_DorvFPositionQueryPattern::IsSortedByTechnikKey, a); }
    bool IsQuerySortedByUrAuftragNr(AT_Caller c, bool& a) const { return Sorted(c, &Y_DorvFPositionQueryPattern::IsSortedByUrAuftragNr, a); }
    bool IsQuerySortedByWarengruppe(AT_Caller c, bool& a) const { return Sorted(c, &Y_DorvFPositionQueryPattern::IsSortedByWarengruppe, a); }

    // ---- grid cells: false for a missing list or a row the list does not hold ----
    bool GetQueryDataAnzahl(AT_Caller c, int row, Y_ViewContainer& v) const;
    bool GetQueryDataArtikelNr(AT_Caller c, int row, Y_ViewContainer& v) const;
    bool GetQueryDataBelegArt(AT_Caller c, int row, Y_ViewContainer& v) const;
    bool GetQueryDataBelegNr(AT_Caller c, int row, Y_ViewContainer& v) const;
    bool GetQueryDataDescription(AT_Caller c, int row, Y_ViewContainer& v) const;
    bool GetQueryDataPicture(AT_Caller c, int row, Y_ViewContainer& v) const;
    bool GetQueryDataPositionLvNr(AT_Caller c, int row, Y_ViewContainer& v) const;
    bool GetQueryDataPositionNr(AT_Caller c, int row, Y_ViewContainer& v) const;
    bool GetQueryDataTechnikKey(AT_Caller c, int row, Y_ViewContainer& v) const;
    bool GetQueryDataUrAuftragNr(AT_Caller c, int row, Y_ViewContainer& v) const;
    bool GetQueryDataWarengruppe(AT_Caller c, int row, Y_ViewContainer& v) const;
    // A long text as the grid shows it: tabs as blanks, "|" as line breaks, at most seven lines.
    static bool ParseEntryLangtext(Y_LStringW& text);

    // ---- filters ----
    Y_LStringW GetDorvQueryArtikelNr() const { return m_pattern.GetArtikelNr(); }
    Y_LStringW GetDorvQueryArtikelText() const;
    Y_LStringW GetDorvQueryBelegArt() { return m_pattern.GetBelegArt(); }
    Y_LStringW GetDorvQueryBelegArtAlle() { return m_pattern.GetBelegArtAlle(); }
    Y_LStringW GetDorvQueryBelegNr(bool selection) const;
    Y_LStringW GetDorvQueryDescription() const { return m_pattern.GetDescription(); }
    Y_LStringW GetDorvQueryPositionLvNr() const { return m_pattern.GetPositionLvNr(); }
    Y_LStringW GetDorvQueryPositionNr() const { return m_pattern.GetPositionNr(); }
    Y_LStringW GetDorvQueryUrAuftragNr() const { return m_pattern.GetUrAuftragNr(); }
    Y_ID GetDorvQueryWarenGruppe() const;
    // The inline setters write into the pattern and start no query, so several filters can be
    // filled in before one StartQuery picks them all up.
    void SetDorvQueryArtikelNr(const Y_LStringW& v) { m_pattern.SetArtikelNr(v); }
    void SetDorvQueryArtikelText(const Y_LStringW& v);
    void SetDorvQueryBelegArt(const Y_LStringW& v) { m_pattern.SetBelegArt(v); }
    void SetDorvQueryBelegNr(const Y_LStringW& v);
    void SetDorvQueryDescription(const Y_LStringW& v) { m_pattern.SetDescription(v); }
    void SetDorvQueryPositionLvNr(const Y_LStringW& v) { m_pattern.SetPositionLvNr(v); }
    void SetDorvQueryPositionNr(const Y_LStringW& v) { m_pattern.SetPositionNr(v); }
    void SetDorvQueryTechnikKey(const Y_LStringW& v) { m_pattern.SetTechnikKey(v); }
    void SetDorvQueryUrAuftragNr(const Y_LStringW& v) { m_pattern.SetUrAuftragNr(v); }
    void SetDorvQueryWarenGruppe(const Y_ID& id);
    // Through this reference the pattern can be changed past the setters above. The lists are
    // untouched by that and show the earlier result until a query runs again.
    Y_DorvFPositionQueryPattern& GetQueryPattern() { return m_pattern; }
    const Y_DorvFPositionQueryPattern& GetQueryPattern() const { return m_pattern; }

    // ---- saved patterns ----
    bool GetQueryPatternNames(Y_String_Array& names) const;
    Y_LStringW GetCurQueryPatternName() const { return m_pattern.GetName(); }
    bool LoadQueryPattern(const Y_LStringW& name);
    bool SaveQueryPattern(const Y_LStringW& name);
    bool SaveQueryPattern();
    bool DelQueryPattern(const Y_LStringW& name);
    bool ResetQueryPattern();

    // ---- pictures ----
    bool RegisterGridPicture(AT_Caller caller, const Y_LStringW& name, const Y_PictureRef& picture);
    const Y_PictureRegistry& GetPictureRegistry() const { return m_pictures; }
    int GetPictureMassStab() const { return 100; }
    int GetMinimumPictureHeigth() const { return 60; }

    bool RefreshData();
    bool ReloadData();

protected:
    // Two forms of the step from rows to IDs, one for a single row and one for several. Row
    // numbers hold only for the list as it stands, whereas an ID still names the position after a
    // new query or sort.
    bool GetKidFromListIdx(Y_ID& id, int row, AT_Caller caller) const;
    bool GetKidFromListIdx(Y_Yid_Array& ids, const Y_Int32_Array& rows, AT_Caller caller) const;
    void Destroy();

private:
    // Returns a pointer and not a reference, which leaves room for a row that does not exist.
    const Y_DorvFertigungsPosition* At(AT_Caller caller, int row) const;
    // The pattern's setter comes in as a member pointer, so one body serves every SetQueryOrderBy
    // method. The pattern method must take exactly one bool, the direction.
    bool Order(AT_Caller caller, void (Y_DorvFPositionQueryPattern::*set)(bool), bool ascending);
    bool Sorted(AT_Caller caller, bool (Y_DorvFPositionQueryPattern::*is)() const, bool& ascending) const;
    // The getter must return a reference to an X_String kept in the position. A value that is
    // computed or is not text does not fit this signature and needs a cell method of its own.
    bool TextCell(AT_Caller caller, int row, Y_ViewContainer& v, const X_String& (Y_DorvFertigungsPosition::*get)() const) const;

    Y_Uc_DorvFPositionAuswaehlen* m_useCase;   // not owned: the use case owns the model
    // Starts at 0, so before any call of SetCurIdxDetailListe the model already names row 0, even
    // if no list is set.
    int m_curRow = 0;
    bool m_singleSelection = false;
    Y_LStringW m_statusBarTemplate;
    Y_LStringW m_headlineTemplate;
    Y_LStringW m_plainHeadline;
    Y_SortObject m_sortObject;
    Y_PictureRegistry m_pictures;
    // The one place for filters, sort order and the document restriction. It is held by value, so
    // it lives as long as the model and outlasts the lists that come and go with each query.
    Y_DorvFPositionQueryPattern m_pattern;
    Y_DorvFPositionQueryPatternListe m_patterns;
    // Null until the first list is set, so code that reads it has to allow for a grid without a
    // result.
    Y_DorvFertigungsPositionListe* m_queryListe = nullptr;   // the use case's
    Y_DorvFertigungsPositionListe* m_leftListe = nullptr;    // the use case's
    Y_Yid_Array m_belegIds;
};
