/*
 * Serves production orders from three searches: the status and week tree, a query by search
 * pattern, and a search by a filter together with its own pattern, here called PSearch. The use
 * case runs the searches and hands over the result lists; the model points at them, signals the
 * views and answers cells through one shared column table. Tree and query results are ordered by
 * their pattern, the PSearch result by SortResult in memory, and MultiSort can reorder a loaded
 * list by several columns. Saved patterns belong to the query, saved query objects to PSearch.
 * While the use case is in a transaction, cells stay blank and the selected row is not looked up.
 */
#include "Dorv/orders/YPacModelDorvFAuftragAuswaehlen.h"

#include "Dorv/frame/YDorvWorkFlowManager.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "YCS32U.h"

namespace {

using Auftrag = Y_DorvFertigungsAuftrag;
using Column = Y_DorvListColumn<Auftrag>;

// Index of DORV_DRUCKSTATUS in the table of GetColumns, counted from 0. A column inserted before
// it must raise this number, or the picture offset goes to the wrong column.
constexpr int PrintStatusColumn = 21;

// Turns a plain string into the value type the text columns are given; the address getters in the
// table are used without it.
X_String Text(const Y_LStringW& v) { return X_String(v); }
// The getters give an invalid date for a null one.
X_Date Date(const Y_Date& d) { return d.IsValid() ? X_Date(d) : X_Date(); }

// Text and picture come from the same status object; the order-status pictures stand first in the
// result picture list, so their ids need no offset.
void StatusCell(const Auftrag& a, Y_ListItemRequestInfo& request)
{
    const Y_AtDorvAuftragStatus status = a.GetFAuftragStatus();
    request.SetText(status.GetT());
    request.SetPictureID(status.GetPictureID());
}

// Sorts by the stored number of the status and not by the translated text in the cell.
std::unique_ptr<X_DataType> StatusValue(const Auftrag& a)
{
    return std::make_unique<X_Int32>(Y_AtDorvAuftragStatus::EnumValueToDBKey(a.GetFAuftragStatusKey()));
}

// The model adds the offset of the print-status pictures in the result picture list.
void DruckStatusCell(const Auftrag& a, Y_ListItemRequestInfo& request)
{
    const Y_AtDorvAuftragDruckStatus status = a.GetDruckStatus();
    request.SetText(status.GetT());
    request.SetPictureID(status.GetPictureID());
}

// The sort value is the stored number, which the picture offset does not touch.
std::unique_ptr<X_DataType> DruckStatusValue(const Auftrag& a)
{
    return std::make_unique<X_Int32>(Y_AtDorvAuftragDruckStatus::EnumValueToDBKey(a.GetDruckStatusKey()));
}

void LandCell(const Auftrag& a, Y_ListItemRequestInfo& request)
{
    // The country's name is loaded when its cell is asked for, so this call has to come before
    // GetBelegLand.
    a.LoadBelegLand();
    request.SetText(a.GetBelegLand());
}

// The country sorts by its ISO code, as the database does.
std::unique_ptr<X_DataType> LandValue(const Auftrag& a)
{
    return std::make_unique<X_String>(a.GetBelegISOLand());
}

// Shows the word for true when the order has a planning list and otherwise an empty cell, so there
// is no word for false.
void FPlanungCell(const Auftrag& a, Y_ListItemRequestInfo& request)
{
    request.SetText(a.HasFPlanungListe() ? YGetResource()->GetText("VALUE_TRUE", {}) : Y_LStringW());
}

// Sorts by the number in the order itself, while the cell asks for the planning list.
std::unique_ptr<X_DataType> FPlanungValue(const Auftrag& a)
{
    return std::make_unique<X_Int32>(a.GetFPlanung());
}

}  // namespace

// Built once at the first call and shared by all models. The order columns and PrintStatusColumn
// are positions in this table, so a new entry is least trouble at the end.
const Y_Pac_Model_DorvFAuftragAuswaehlen::Columns& Y_Pac_Model_DorvFAuftragAuswaehlen::GetColumns()
{
    // Column 0 is the view's one-pixel anchor column; it shows the number too but does not sort.
    // The table column of each is the one the search patterns sort by.
    static const Columns columns({
        Column::Text("MIRTENAL_LEERTEXT", 1, nullptr, [](const Auftrag& a) { return Text(a.GetFAuftragNr()); }),
        Column::Text("DORV_FAUFTRAGSNR", 80, "FAX_AUFTRAGNR", [](const Auftrag& a) { return Text(a.GetFAuftragNr()); }),
        Column::Text("DORV_BEZEICHNUNG", 150, "FAX_BEZEICHNUNG", [](const Auftrag& a) { return Text(a.GetBezeichnung()); }),
        Column::Date("DORV_FERTIGUNGSBEGINN", 70, "FAX_FERTIGUNGBEGINN",
                     [](const Auftrag& a) { return Date(a.GetFertigungsBeginn()); }),
        Column::Text("DORV_FERTIGUNGSTEXT", 150, "FAX_FERTIGUNGTEXT", [](const Auftrag& a) { return Text(a.GetFertigungsText()); }),
        Column::Custom("DORV_FAUFTRAGSTATUS", 70, "FAX_IAUFTRAGSTATUS", &StatusCell, &StatusValue),
        Column::Date("DORV_STATUSDATUM", 70, "FAX_AUFTRAGDATUM", [](const Auftrag& a) { return Date(a.GetFAuftragStatusDatum()); }),
        Column::Text("DORV_GPNUMMER", 120, "FAX_BELEG_GPIDENTNR", [](const Auftrag& a) { return Text(a.GetBelegGPIdentNr()); }),
        Column::Text("DORV_GPVORNAME", 100, "FAX_BELEG_VORNAME", [](const Auftrag& a) { return a.GetBelegAnschrift().GetVorname(); }),
        Column::Text("DORV_GPNAME", 200, "FAX_BELEG_NAME", [](const Auftrag& a) { return a.GetBelegAnschrift().GetName(); }),
        Column::Text("DORV_GPSTRASSE", 150, "FAX_BELEG_STRASSE", [](const Auftrag& a) { return a.GetBelegAnschrift().GetStrasse(); }),
        Column::Text("DORV_GPPLZ", 50, "FAX_BELEG_PLZSTRASSE", [](const Auftrag& a) { return a.GetBelegAnschrift().GetPlzStrasse(); }),
        Column::Text("DORV_GPORT", 150, "FAX_BELEG_ORT", [](const Auftrag& a) { return a.GetBelegAnschrift().GetOrt(); }),
        Column::Custom("DORV_GPLAND", 90, "FAX_BELEG_ISOLAND", &LandCell, &LandValue),
        Column::Date("DORV_LIEFERDATUM", 70, "FAX_LIEFERDATUM", [](const Auftrag& a) { return Date(a.GetLieferDatum()); }),
        Column::Text("DORV_LIEFERTEXT", 100, "FAX_LIEFERTEXT", [](const Auftrag& a) { return Text(a.GetLieferText()); }),
        Column::Date("DORV_GLASLIEFERDATUM", 70, "FAX_GLASLIEFERDATUM", [](const Auftrag& a) { return Date(a.GetGlasLieferDatum()); }),
        Column::Text("DORV_GLASLIEFERTEXT", 100, "FAX_GLASLIEFERTEXT", [](const Auftrag& a) { return Text(a.GetGlasLieferText()); }),
        Column::Date("DORV_MONTAGEBEGINN", 70, "FAX_MONTAGEBEGINN", [](const Auftrag& a) { return Date(a.GetMontageBeginn()); }),
        Column::Text("DORV_MONTAGETEXT", 100, "FAX_MONTAGETEXT", [](const Auftrag& a) { return Text(a.GetMontageText()); }),
        Column::Date("DORV_ERFASSUNGSDATUM", 70, "FAX_ERFDATUM", [](const Auftrag& a) { return Date(a.GetErfassungsDatum()); }),
        Column::Custom("DORV_DRUCKSTATUS", 90, "FAX_IDRUCKSTATUS", &DruckStatusCell, &DruckStatusValue),
        Column::Date("DORV_DRUCKDATUM", 70, "FAX_DRUCKDATUM", [](const Auftrag& a) { return Date(a.GetDruckStatusDatum()); }),
        Column::Custom("DORV_FERTIGUNGSPLANUNG", 30, "FAX_FPLANUNG", &FPlanungCell, &FPlanungValue),
        Column::Date("DORV_ROLLADENLIEFERDATUM", 70, "FAX_ROLLADENLIEFERDATUM",
                     [](const Auftrag& a) { return Date(a.GetRolladenLieferDatum()); }),
        Column::Text("DORV_ROLLADENLIEFERTEXT", 100, "FAX_ROLLADENLIEFERTEXT",
                     [](const Auftrag& a) { return Text(a.GetRolladenLieferText()); }),
    });
    return columns;
}

// Works without a use case or work space: the tree pattern then gets a null database, and the
// other patterns and stores take theirs from the tree pattern.
Y_Pac_Model_DorvFAuftragAuswaehlen::Y_Pac_Model_DorvFAuftragAuswaehlen(Y_Pac_Basis* /*parent*/,
                                                                       Y_Uc_DorvFAuftragAuswaehlen* useCase)
    : Y_Pac_Model_DorvBasis(useCase),
      m_useCase(useCase),
      m_kwText(YGetResource()->GetText("KW", {})),
      m_treePattern(useCase && useCase->GetWorkSpace() ? useCase->GetWorkSpace()->GetDataBase() : nullptr),
      m_curPattern(m_treePattern.GetDataBase()),
      m_queryPattern(m_treePattern.GetDataBase()),
      m_patterns(m_treePattern.GetDataBase()),
      m_queryObjects(m_treePattern.GetDataBase(), QueryObjectListName),
      m_pSearchPattern(m_treePattern.GetDataBase())
{
    // Reads the saved search patterns. The query objects are not read here; GetQueryObjectNames
    // reloads them when the names are needed.
    m_patterns.Reload();
    // The three patterns that searches use start with the direction of their order fields, sorted
    // by order number.
    m_treePattern.SetSortByFAuftragNr(m_treeOrderAscending);
    m_queryPattern.SetSortByFAuftragNr(m_queryOrderAscending);
    m_pSearchPattern.SetSortByFAuftragNr(m_pSearchOrderAscending);
    m_queryObjects.SetModulName(QueryObjectModulName);
}

Y_Pac_Model_DorvFAuftragAuswaehlen::~Y_Pac_Model_DorvFAuftragAuswaehlen()
{
    Destroy();
}

// Deletes the tree and forgets the four list pointers without deleting the lists. After this, rows
// give empty ids and cells stay blank.
void Y_Pac_Model_DorvFAuftragAuswaehlen::Destroy()
{
    m_tree.reset();
    m_treeListe = nullptr;
    m_queryListe = nullptr;
    m_pSearchListe = nullptr;
    m_currentListe = nullptr;
}

// ---- result lists ----

void Y_Pac_Model_DorvFAuftragAuswaehlen::SetFAuftragTreeListe(Y_DorvFertigungsAuftragListe* liste)
{
    // The pointer is changed before the signal, so a view that answers the signal at once already
    // reads the new list. The other two setters keep the same order.
    m_treeListe = liste;
    SetChanged("REFRESH_TREELISTE");
}

void Y_Pac_Model_DorvFAuftragAuswaehlen::SetFAuftragQueryListe(Y_DorvFertigungsAuftragListe* liste)
{
    m_queryListe = liste;
    SetChanged("REFRESH_QUERYLISTE");
}

void Y_Pac_Model_DorvFAuftragAuswaehlen::SetFAuftragPSearchListe(Y_DorvFertigungsAuftragListe* liste)
{
    m_pSearchListe = liste;
    SetChanged("REFRESH_PSEARCHLISTE");
}

// The switch names each list and has no default; a value outside the enum falls through to the
// null at the end, which the row lookups take as no list.
const Y_DorvFertigungsAuftragListe* Y_Pac_Model_DorvFAuftragAuswaehlen::ListeOf(AT_CallingController controller) const
{
    switch (controller) {
    case CurrentListe: return m_currentListe;
    case TreeListe: return m_treeListe;
    case QueryListe: return m_queryListe;
    case PSearchListe: return m_pSearchListe;
    }
    return nullptr;
}

// ---- cells and pictures ----

bool Y_Pac_Model_DorvFAuftragAuswaehlen::GetTextForListItem(const Y_DorvFertigungsAuftrag* fAuftrag,
                                                           Y_ListItemRequestInfo& request) const
{
    // The column number comes from the view; a number without a column gives null and the request
    // is refused.
    const Column* column = GetColumns().GetAt(request.GetColumnNbr());
    if (!fAuftrag || !column) return false;
    column->Answer(*fAuftrag, request);
    // Only after Answer has set the picture id can it be shifted. The cell function gives the id
    // within the print-status pictures, while the view draws from the joint list of
    // CreateResultPictureList.
    if (request.GetColumnNbr() == PrintStatusColumn) request.SetPictureID(MapDruckStatusPictureID(request.GetPictureID()));
    // Reports whether the column really filled in the request.
    return request.IsAnswered();
}

// Answers a cell of a list by row number, and hands the order found to GetTextForListItem.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::GetTextForVListItem(const Y_DorvFertigungsAuftragListe* liste,
                                                            Y_ListItemRequestInfo& request) const
{
    // During a transaction the list is not touched at all; the cell is handled like a row without
    // an order.
    const Y_DorvFertigungsAuftrag* fAuftrag =
        m_useCase && m_useCase->IsInTransaction() ? nullptr : Y_DorvListElementAt(liste, request.GetItemNbr());
    if (!fAuftrag) {
        // An explicit empty text, so the cell is drawn blank; false tells the caller that there
        // was no data.
        request.SetText(Y_LStringW());
        return false;
    }
    return GetTextForListItem(fAuftrag, request);
}

std::unique_ptr<Y_PictureList> Y_Pac_Model_DorvFAuftragAuswaehlen::CreateFAuftragStatiPictureList() const
{
    return Y_AtDorvAuftragStatus().CreatePictureList();
}

std::unique_ptr<Y_PictureList> Y_Pac_Model_DorvFAuftragAuswaehlen::CreateDruckStatiPictureList() const
{
    return Y_AtDorvAuftragDruckStatus().CreatePictureList();
}

// Joins two picture sets in one list: order states first, print states behind them. The offset
// where the second set was added is kept in the model, so this list must be created before
// print-status cells are drawn with it.
std::unique_ptr<Y_PictureList> Y_Pac_Model_DorvFAuftragAuswaehlen::CreateResultPictureList()
{
    std::unique_ptr<Y_PictureList> pictures = CreateFAuftragStatiPictureList();
    if (!pictures) return nullptr;
    m_pictureOffset = Y_AtDorvAuftragDruckStatus().AddTailPictures(*pictures);
    return pictures;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::GetFAuftragStatusListe(Y_ListItemList& list) const
{
    // Emptied first, so that calling again with the same list does not double the entries.
    list.RemoveAll();
    return Y_AtDorvAuftragStatus().GetFAuftragStatusListeForQuery(list);
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::GetDruckStatusListe(Y_ListItemList& list) const
{
    list.RemoveAll();
    return Y_AtDorvAuftragDruckStatus().GetDruckStatusListeForQuery(list);
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::GetTerminArtListe(Y_String_List& list) const
{
    return Y_AtDorvFAuftragTerminArt().GetTEnumValues(list);
}

// ---- searches ----

bool Y_Pac_Model_DorvFAuftragAuswaehlen::RepeatPSearch()
{
    // On failure nothing else happens: selection, order and views stay as they were.
    if (!m_useCase || !m_useCase->SucheFAuftragPSearchListe(m_filter, m_pSearchPattern)) return false;
    // The selection is dropped because it was made in the result before this search, and the
    // current row goes back to -1.
    KeinFAuftragAusgewaehlt();
    // Sorting comes before the signal, so the views read the rows in their final order.
    SortResult();
    SetChanged("REFRESH_PSEARCHLISTE");
    return true;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::StartQuery()
{
    if (!m_useCase) return false;
    // Searches with a copy of the edited pattern; changes made to it later do not affect
    // RepeatQuery until the next StartQuery.
    m_queryPattern = m_curPattern;
    return RepeatQuery();
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::RepeatQuery()
{
    if (!m_useCase) return false;
    // Puts the order chosen in the view into the pattern, over whatever order the copied pattern
    // carried.
    SetOrderInSearchPattern();
    return m_useCase->SucheFAuftragQueryListe(m_queryPattern);
}

// ---- sorting ----

void Y_Pac_Model_DorvFAuftragAuswaehlen::SetOrderInSearchPattern()
{
    // The searched pattern needs the order for the query, the edited one so that it is saved with
    // the same order.
    GetColumns().ApplyOrder(m_queryPattern, m_queryOrderColumn, m_queryOrderAscending);
    GetColumns().ApplyOrder(m_curPattern, m_queryOrderColumn, m_queryOrderAscending);
}

void Y_Pac_Model_DorvFAuftragAuswaehlen::SetOrderInTreePattern()
{
    GetColumns().ApplyOrder(m_treePattern, m_treeOrderColumn, m_treeOrderAscending);
}

// Stores column and direction before sorting, so RepeatPSearch brings a new result into the same
// order.
void Y_Pac_Model_DorvFAuftragAuswaehlen::SortResult(int column, bool ascending)
{
    m_pSearchOrderColumn = column;
    m_pSearchOrderAscending = ascending;
    SortResult();
}

// Sorts the PSearch list by the stored column. It sends no signal itself; RepeatPSearch does that,
// and other callers have to redraw their view.
void Y_Pac_Model_DorvFAuftragAuswaehlen::SortResult()
{
    if (!m_pSearchListe) return;
    // Shown for as long as this object lives, that is until the function returns.
    Y_WaitIndicator wait(0);
    // By the value the column's table column holds, then by id: the order the database gives.
    const IWorkSpace* ws = m_useCase ? m_useCase->GetWorkSpace() : nullptr;
    GetColumns().SortByColumn(*m_pSearchListe, m_pSearchOrderColumn, m_pSearchOrderAscending,
                              ws ? ws->GetComparator() : nullptr);
}

// Sorts a list in memory by the columns of the sort object. True means the order is as wanted,
// including the case of no sort column; false means no list, an unfinished load or no regional
// scheme.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::MultiSort(Y_DorvFertigungsAuftragListe* liste)
{
    // All rows must be there before sorting, or the ones loaded later would follow in another
    // order. That is why loading comes even before the check for an empty sort object.
    if (!liste || !Y_DorvEnsureListLoaded(liste, ProgressThreshold)) return false;
    if (m_sortObject.GetEntryCount() == 0) return true;
    const Y_Mandant* mandant = YGetMandantenServer()->GetMandant();
    // Values are compared with the client's regional formats; without a scheme the error goes to
    // the active handler and the list keeps its order.
    if (!mandant || mandant->GetRegionalSchema().IsEmpty()) {
        Y_Error error;
        error.AddTailErrKey("UXE_ERR_MANDANT_REGSCHEMA_MISSING_KEY");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    const Y_SimpleFormatContext context(mandant->GetRegionalSchema());
    Y_FieldContainerInfo info = context.CreateFieldContainerInfo();
    const IWorkSpace* ws = m_useCase ? m_useCase->GetWorkSpace() : nullptr;
    GetColumns().Sort(*liste, m_sortObject, ws ? ws->GetComparator() : nullptr, &info, true);
    return true;
}

// ---- saved search patterns ----

bool Y_Pac_Model_DorvFAuftragAuswaehlen::LoadPattern(const Y_LStringW& name)
{
    // The pointer belongs to the pattern store, so the pattern is copied before it is edited.
    const Y_DorvFAuftragSearchPattern* saved = m_patterns.GetAt(name);
    if (!saved) return false;
    m_curPattern = *saved;
    // Named after the copy, which overwrites the whole pattern including what was there before.
    m_curPattern.SetName(name);
    SetChanged("REFRESH_FAUFTRAGQUERY");
    return true;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::SavePattern(const Y_LStringW& name)
{
    const bool saved = m_patterns.SaveAt(name, &m_curPattern);
    // The edited pattern takes the new name only when the save worked; otherwise a later
    // SavePattern without argument would go to a name that was not stored. Reload and signal
    // follow in both cases, so the views show what is really stored.
    if (saved) m_curPattern.SetName(name);
    m_patterns.Reload();
    SetChanged("YI_REFRESH_PATTERN_DATA");
    return saved;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::SavePattern()
{
    // Saves under the name the pattern already has, as given by LoadPattern or an earlier save.
    const bool saved = m_patterns.SaveAt(m_curPattern.GetName(), &m_curPattern);
    m_patterns.Reload();
    SetChanged("YI_REFRESH_PATTERN_DATA");
    return saved;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::DelPattern(const Y_LStringW& name)
{
    // Deleting the pattern that is being edited also resets its criteria; another edited pattern
    // is kept.
    if (m_curPattern.GetName() == name) m_curPattern.Reset();
    m_patterns.RemoveAt(name);
    m_patterns.Reload();
    SetChanged("YI_REFRESH_PATTERN_DATA");
    return true;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::ResetPattern()
{
    // The name is cleared along with the criteria, so the emptied pattern is no longer tied to a
    // saved one.
    m_curPattern.SetName(Y_LStringW());
    m_curPattern.Reset();
    SetChanged("YI_REFRESH_PATTERN_DATA");
    return true;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::GetPatternNames(Y_String_Array& names) const
{
    m_patterns.EnumAvailableNames(names);
    return true;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::ChooseGP(Y_DorvFAuftragSearchPattern& pattern, Y_Pac_Basis* parent)
{
    // The choice starts with an empty key, not with the number in the pattern.
    Y_LStringW key;
    const bool chosen = ChooseGPService(key, parent);
    // Without a choice the partner number in the pattern is cleared, so the search is then not
    // limited to a partner.
    pattern.SetBelegGPIdentNr(chosen ? key : Y_LStringW());
    return chosen;
}

// ---- query objects ----

bool Y_Pac_Model_DorvFAuftragAuswaehlen::LoadQueryObject(const Y_LStringW& name)
{
    // Fetched into a local object first, so the current filter is replaced only when the name was
    // found. The PSearch pattern is passed along, as it is stored together with the filter.
    Y_QueryObject fetched;
    if (!m_queryObjects.GetAt(name, fetched, m_pSearchPattern)) return false;
    m_filter.SetName(name);
    m_filter.CopyFrom(fetched);
    SetChanged("YI_REFRESH_QUERYOBJECT_DATA");
    return true;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::SaveQueryObject(const Y_LStringW& name)
{
    // Filter and PSearch pattern are saved as one entry; loading brings both back.
    const bool saved = m_queryObjects.SaveAt(name, m_filter, m_pSearchPattern);
    // As with the search patterns, the new name is taken over only after a successful save.
    if (saved) m_filter.SetName(name);
    m_queryObjects.Reload();
    SetChanged("YI_REFRESH_QUERYOBJECT_DATA");
    return saved;
}

// Saves again under the filter's present name, through the overload with a name, which also
// reloads and signals.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::SaveQueryObject()
{
    return SaveQueryObject(m_filter.GetName());
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::DelQueryObject(const Y_LStringW& name)
{
    // The filter on screen is emptied only if it is the one deleted, and the pattern with it,
    // since both form one query object.
    if (m_filter.GetName() == name) {
        m_filter.RemoveAllEntries();
        m_pSearchPattern.Reset();
    }
    m_queryObjects.RemoveAt(name);
    m_queryObjects.Reload();
    SetChanged("YI_REFRESH_QUERYOBJECT_DATA");
    return true;
}

// Back to an unnamed, empty query object: name, filter entries and pattern are cleared together,
// so no part of the old search is left to act in the next one.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::ResetQueryObject()
{
    m_filter.SetName(Y_LStringW());
    m_filter.RemoveAllEntries();
    m_pSearchPattern.Reset();
    SetChanged("YI_REFRESH_QUERYOBJECT_DATA");
    return true;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::ImportQueryObject(const Y_LStringW& name, Y_Archive& ar)
{
    if (!m_queryObjects.ImportQueryObject(name, ar, m_filter, m_pSearchPattern)) {
        // A failed import may have filled filter or pattern in part, so both are emptied.
        // ResetQueryObject sends the signal itself, and the views are up to date in this case too.
        ResetQueryObject();
        return false;
    }
    SetChanged("YI_REFRESH_QUERYOBJECT_DATA");
    return true;
}

// Writes the current filter and pattern into the archive under the given name, whether or not they
// were saved before.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::ExportQueryObject(const Y_LStringW& name, Y_Archive& ar)
{
    return m_queryObjects.ExportQueryObject(name, m_filter, m_pSearchPattern, ar);
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::GetQueryObjectNames(Y_String_Array& names)
{
    // Reads the stored objects anew each time, so names saved elsewhere in the meantime appear.
    m_queryObjects.Reload();
    return m_queryObjects.EnumAvailableNames(names);
}

// ---- tree ----

Y_LStringW Y_Pac_Model_DorvFAuftragAuswaehlen::GetTreeHeader() const
{
    return YGetResource()->GetText("DORV_FERTIGUNGSAUFTRAEGE", {});
}

// Builds a new tree at each call and drops the old one. The root has id 0 and the counter starts
// at 1, so ids depend on the number of weeks shown and belong to this tree alone.
Y_DorvFAuftragTreeList* Y_Pac_Model_DorvFAuftragAuswaehlen::LoadFAuftragTree()
{
    m_tree = std::make_unique<Y_DorvFAuftragTreeList>();
    // The current week starts on the Monday of today's ISO week, also where that Monday lies in the
    // year before (or today's week belongs to the year after).
    const Y_Date weekStart = Y_Date::GetCurrentDate().GetMondayOfWeek();
    Y_TListPos root;
    m_tree->AddRoot(root, new Y_DorvFAuftragRootTreeItem(Y_ID(0)));
    int id = 1;
    AddFAuftragTree(m_tree.get(), root, weekStart, id);
    return m_tree.get();
}

// Adds two branches below the root: the recorded orders, with the production node and its weeks
// beneath, and the finished orders. The week start must be a Monday. With one week before and two
// after, there are four weeks of eight ids each: recorded gets 1, production 2, the weeks and days
// 3 to 34, and finished 35.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::AddFAuftragTree(Y_DorvFAuftragTreeList* tree, Y_TListPos& root,
                                                         const Y_Date& weekStart, int& id)
{
    if (!tree) return false;
    Y_TListPos erfasst;
    tree->AddChild(erfasst, root, new Y_DorvFAuftragStatusTreeItem(Y_ID(id++), Y_AtDorvAuftragStatus::KeyErfasst, false, true));
    Y_TListPos fertigung;
    tree->AddChild(fertigung, erfasst, new Y_DorvFertigungsTreeItem(Y_ID(id++), false, false));
    const Y_DorvWorkFlowManager& manager = YGetDorvWorkFlowManager();
    const int before = manager.GetAnzKwBCInFAuftragTree();
    // Runs from the oldest week to the latest, both ends included, with 0 as the current week. One
    // before and two after give the offsets -7, 0, 7 and 14 days.
    for (int i = -before; i <= manager.GetAnzKwACInFAuftragTree(); ++i)
        AddKwToFAuftragTree(tree, fertigung, weekStart.AddDays(7 * i), id);
    Y_TListPos fertig;
    tree->AddChild(fertig, root, new Y_DorvFAuftragStatusTreeItem(Y_ID(id++), Y_AtDorvAuftragStatus::KeyFertig, false, true));
    return true;
}

// Adds one week node and its seven days, taking eight ids from the shared counter. Since id is a
// reference, the next week goes on where this one ended.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::AddKwToFAuftragTree(Y_DorvFAuftragTreeList* tree, const Y_TListPos& parent,
                                                             const Y_Date& weekStart, int& id)
{
    if (!tree) return false;
    const Y_Date today = Y_Date::GetCurrentDate();
    // The current week is marked by its Monday: a week a year back has the same number but is
    // not this one.
    const bool current = weekStart == today.GetMondayOfWeek();
    Y_TListPos week;
    // The node covers the Monday to the Sunday six days later, both included, and shows the
    // calendar week number of the Monday.
    tree->AddChild(week, parent,
                   new Y_DorvFertigungsKWTreeItem(Y_ID(id++), weekStart.GetKW(), weekStart, weekStart.AddDays(6), false, current));
    // Day 0 is the Monday and day 6 the Sunday; the first day's id follows directly after that of
    // the week.
    for (int j = 0; j < 7; ++j) {
        Y_TListPos day;
        tree->AddChild(day, week, new Y_DorvFertigungsTagTreeItem(Y_ID(id++), weekStart.AddDays(j)));
    }
    return true;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::GetFertigungsAuftragTree(Y_TreeItemList& items)
{
    // Built only if there is no tree yet. The weeks and the mark of the current one are those of
    // the day it was built; LoadFAuftragTree sets them up anew.
    if (!m_tree) LoadFAuftragTree();
    return Y_DorvConvertTree(*m_tree, items);
}

// Looks up the chosen item in the tree and writes its criteria into the tree pattern; false means
// the item gives nothing to search for.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::FillSearchPatternForCurTreeItem()
{
    return Y_DorvFillTreePattern<Y_DorvFAuftragTreeIterator>(m_tree.get(), m_treeItemId, m_treePattern);
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::StartTreeQuery()
{
    // The tree has to be built before a search can start, because the chosen item is looked up in
    // it.
    if (!m_useCase || !m_tree) return false;
    if (!FillSearchPatternForCurTreeItem()) {
        // Clears the result of the item chosen before, so its orders do not stay beside an item
        // that has none of its own.
        m_useCase->ResetFAuftragTreeListe();
        return false;
    }
    return RepeatTreeQuery();
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::RepeatTreeQuery()
{
    if (!m_useCase) return false;
    SetOrderInTreePattern();
    // A pattern for a mere node runs no search and leaves the list alone; the order has been
    // written into it already.
    if (m_treePattern.IstKnoten()) return false;
    return m_useCase->SucheFAuftragTreeListe(m_treePattern);
}

// ---- rows and selection ----

Y_ID Y_Pac_Model_DorvFAuftragAuswaehlen::GetKidForListIdx(int row, AT_CallingController controller) const
{
    // The row is looked up in the list the caller names; a missing list or row gives an empty id.
    const Y_DorvFertigungsAuftrag* fAuftrag = Y_DorvListElementAt(ListeOf(controller), row);
    return fAuftrag ? fAuftrag->GetYid().Get() : Y_ID();
}

// Keeps one id per row in the order of the rows; rows without an order add an empty id, so
// positions in both arrays match.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::GetMultiKidForListIdx(Y_Yid_Array& ids, const Y_Int32_Array& rows,
                                                               AT_CallingController controller) const
{
    ids.RemoveAll();
    std::unique_ptr<Y_ProgressWaitIndicator> progress;
    // Progress is shown only for more rows than the threshold, with one step for each row.
    if (static_cast<int>(rows.size()) > ProgressThreshold) {
        progress = std::make_unique<Y_ProgressWaitIndicator>(100, 100, nullptr);
        progress->SetRange(static_cast<int>(rows.size()));
    }
    for (int row : rows) {
        ids.Add(GetKidForListIdx(row, controller));
        if (progress) progress->StepIt();
    }
    return true;
}

// Gives the list's own object and not a copy, or null when there is no order at that row; it must
// not be kept beyond the life of the list.
Y_DorvFertigungsAuftrag* Y_Pac_Model_DorvFAuftragAuswaehlen::GetCurSelectedFAuftrag(int row, AT_CallingController controller) const
{
    return Y_DorvListElementAt(ListeOf(controller), row);
}

// Passes on ids rather than rows, so the use case does not depend on which list they came from or
// how it is sorted.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::FAuftragAuswaehlen(const Y_Int32_Array& rows, AT_CallingController controller)
{
    if (!m_useCase) return false;
    Y_Yid_Array ids;
    GetMultiKidForListIdx(ids, rows, controller);
    return m_useCase->FAuftragAuswaehlen(ids);
}

int Y_Pac_Model_DorvFAuftragAuswaehlen::GetCurListIdxFromFAuftragListe(AT_CallingController controller)
{
    // Reset first, so each early return leaves no stale row behind.
    m_curRow = -1;
    const Y_DorvFertigungsAuftragListe* liste = ListeOf(controller);
    Y_ID id;
    // During a transaction the search is skipped, in keeping with GetTextForVListItem, which shows
    // no rows then.
    if (!liste || !m_useCase || m_useCase->IsInTransaction() || !m_useCase->GetSelectedFAuftragID(id)) return -1;
    // Compares ids from the first row on and stops at the first match, which becomes the current
    // row; null elements are passed over.
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        const Y_DorvFertigungsAuftrag* fAuftrag = liste->GetElement(i);
        if (fAuftrag && fAuftrag->GetYid().Get() == id) return m_curRow = i;
    }
    return -1;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::KeinFAuftragAusgewaehlt()
{
    // Done even when there is no use case; the return value speaks only for the use case's part.
    m_curRow = -1;
    return m_useCase && m_useCase->KeinFAuftragAusgewaehlt();
}

int Y_Pac_Model_DorvFAuftragAuswaehlen::GetCountSelectedFAuftrag() const
{
    return m_useCase ? m_useCase->GetCountSelectedFAuftrag() : 0;
}

Y_DorvFertigungsAuftrag* Y_Pac_Model_DorvFAuftragAuswaehlen::GetSelectedFAuftrag() const
{
    return m_useCase ? m_useCase->GetSelectedFAuftrag() : nullptr;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::GetSelectedFAuftragID(Y_ID& id) const
{
    return m_useCase && m_useCase->GetSelectedFAuftragID(id);
}

IStorableListe* Y_Pac_Model_DorvFAuftragAuswaehlen::GetSelectedFAuftragListe() const
{
    return m_useCase ? m_useCase->GetSelectedFAuftragListe() : nullptr;
}

// ---- chooser, window, texts ----

bool Y_Pac_Model_DorvFAuftragAuswaehlen::SetChooserConfiguration(int configuration)
{
    // Only the lowest bit is read: 1 and 3 turn single selection on, 0 and 2 turn it off.
    m_singleSelection = (configuration & 1) != 0;
    // The chooser starts with an empty pattern, so criteria from an earlier use do not narrow it.
    ResetPattern();
    return true;
}

Y_LStringW Y_Pac_Model_DorvFAuftragAuswaehlen::GetUsingPac() const
{
    return m_useCase ? m_useCase->GetUsingPac() : Y_LStringW();
}

// When another window uses this one as a chooser, a double click counts as its OK command.
// Otherwise the answer is false and command stays as the caller set it.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::UseDblClickAsDlgOK(int& command) const
{
    if (GetUsingPac().IsEmpty()) return false;
    command = DlgOkCommand;
    return true;
}

// Besides storing the text this asks the list view to refresh.
void Y_Pac_Model_DorvFAuftragAuswaehlen::SetRootHeadline(const Y_LStringW& text)
{
    m_headline = text;
    SetChanged("REFRESH_LISTVIEW");
}

Y_LStringW Y_Pac_Model_DorvFAuftragAuswaehlen::GetRowCountForStatusBar()
{
    // The template is fetched once and kept; the number of selected orders is filled in at each
    // call.
    if (m_statusBarTemplate.IsEmpty()) m_statusBarTemplate = YGetResource()->GetText("OBJEKTE_MARKIERT", {});
    Y_LStringW text;
    if (!EvaluateString(text, m_statusBarTemplate, {Y_LStringW(std::to_string(GetCountSelectedFAuftrag()))}))
        return Y_LStringW();
    return text;
}

// ---- commands ----

bool Y_Pac_Model_DorvFAuftragAuswaehlen::BearbeiteFAuftrag() { return m_useCase && m_useCase->BearbeiteFAuftrag(); }
// Like the commands around it, this answers false without a use case, since the second half of the
// condition is then not evaluated.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::LoescheFAuftrag() { return m_useCase && m_useCase->LoescheFAuftraege(); }
bool Y_Pac_Model_DorvFAuftragAuswaehlen::ReaktiviereFAuftrag() { return m_useCase && m_useCase->ReaktiviereFAuftrag(); }
bool Y_Pac_Model_DorvFAuftragAuswaehlen::SchliesseFAuftragAb() { return m_useCase && m_useCase->SchliesseFAuftragAb(); }
bool Y_Pac_Model_DorvFAuftragAuswaehlen::ResetFAuftragDruckStatus() { return m_useCase && m_useCase->ResetFAuftragDruckStatus(); }
bool Y_Pac_Model_DorvFAuftragAuswaehlen::ResetSelectionForNewFAuftrag()
{
    return m_useCase && m_useCase->ResetSelectionForNewFAuftrag();
}
// The three calls for the active list go to the use case; the model changes none of its own
// pointers here.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::SetTreeListAsActive() { return m_useCase && m_useCase->SetTreeListAsActive(); }
bool Y_Pac_Model_DorvFAuftragAuswaehlen::SetQueryListAsActive() { return m_useCase && m_useCase->SetQueryListAsActive(); }
bool Y_Pac_Model_DorvFAuftragAuswaehlen::SetPSearchListAsActive() { return m_useCase && m_useCase->SetPSearchListAsActive(); }

bool Y_Pac_Model_DorvFAuftragAuswaehlen::RefreshData()
{
    // A missing use case is passed over and the answer is still true; ReloadData gives false in
    // that case.
    if (m_useCase) m_useCase->RefreshData();
    return true;
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::ReloadData()
{
    return m_useCase && m_useCase->ReloadData();
}
