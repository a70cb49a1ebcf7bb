/*
 * Serves two lists of production documents from one column table: the tree list, found through the
 * chosen status node, and the query list, found through a search pattern. A search runs in the use
 * case, and the setters SetBelegTreeListe and SetBelegQueryListe take a result list and signal the
 * views, which then ask for cells by row and column. Sorting by one column goes into the pattern
 * and needs a new search, while MultiSort reorders the loaded list in memory. Selected rows become
 * ids before they reach the use case, so the selection does not depend on row numbers that a sort
 * changes.
 */
#include "Dorv/orders/YPacModelDorvBelegAuswaehlen.h"

#include "Dorv/orders/YUcDorvBelegAuswaehlen.h"
#include "YCS32U.h"

namespace {

using Beleg = Y_DorvFertigungsBeleg;
using Column = Y_DorvListColumn<Beleg>;

// Sets both text and picture from one status object. The picture id counts within the list that
// CreateBelegStatiPictureList builds from the same status type.
void StatusCell(const Beleg& b, Y_ListItemRequestInfo& request)
{
    const Y_AtDorvBelegStatus status = b.GetFBelegStatus();
    request.SetText(status.GetT());
    request.SetPictureID(status.GetPictureID());
}

// The sort value is the number the database stores for the status, not the translated text of the
// cell, so the order in memory does not change with the language.
std::unique_ptr<X_DataType> StatusValue(const Beleg& b)
{
    return std::make_unique<X_Int32>(Y_AtDorvBelegStatus::EnumValueToDBKey(b.GetFBelegStatusKey()));
}

void KindCell(const Beleg& b, Y_ListItemRequestInfo& request)
{
    request.SetText(b.GetBelegArtT());
}

// As with the status, the kind sorts by its database number although the cell shows a text.
std::unique_ptr<X_DataType> KindValue(const Beleg& b)
{
    return std::make_unique<X_Int32>(Y_AtVKBelegArt::EnumValueToDBKey(b.GetBelegArt()));
}

}  // namespace

// The table is a local static, built at the first call and shared by all models from then on. The
// position of an entry is its column number: the order columns of the model start at 1, which is
// DORV_BELEGNR. Inserting or moving an entry therefore shifts the numbers the views and the order
// fields work with. An entry with nullptr as table column cannot be sorted by.
const Y_DorvListColumns<Beleg, Y_DorvFertigungsBelegListe>& Y_Pac_Model_DorvBelegAuswaehlen::GetColumns()
{
    // Column 0 is the view's one-pixel anchor column; it shows the number too but does not sort.
    static const Y_DorvListColumns<Beleg, Y_DorvFertigungsBelegListe> columns({
        Column::Text("MIRTENAL_LEERTEXT", 1, nullptr, [](const Beleg& b) { return b.GetBelegNr(); }),
        Column::Text("DORV_BELEGNR", 80, "FAB_BELEGNR", [](const Beleg& b) { return b.GetBelegNr(); }),
        Column::Custom("DORV_BELEGART", 80, "FAB_IBELEGART", &KindCell, &KindValue),
        Column::Text("DORV_BEZEICHNUNG", 150, "FAB_BEZEICHNUNG", [](const Beleg& b) { return b.GetBezeichnung(); }),
        Column::Custom("DORV_BELEGSTATUS", 90, "FAB_IFBELEGSTATUS", &StatusCell, &StatusValue),
        Column::Text("DORV_GPNUMMER", 120, "FAB_GPIDENTNR", [](const Beleg& b) { return b.GetGPIdentNr(); }),
        Column::Text("DORV_GPVORNAME", 100, "FAB_VORNAME", [](const Beleg& b) { return b.GetAnschrift().GetVorname(); }),
        Column::Text("DORV_GPNAME", 200, "FAB_NAME", [](const Beleg& b) { return b.GetAnschrift().GetName(); }),
        Column::Text("DORV_GPSTRASSE", 150, "FAB_STRASSE", [](const Beleg& b) { return b.GetAnschrift().GetStrasse(); }),
        Column::Text("DORV_GPPLZ", 50, "FAB_PLZ", [](const Beleg& b) { return b.GetAnschrift().GetPlzStrasse(); }),
        Column::Text("DORV_GPORT", 150, "FAB_ORT", [](const Beleg& b) { return b.GetAnschrift().GetOrt(); }),
        Column::Text("DORV_GPLAND", 90, "FAB_LAND", [](const Beleg& b) { return b.GetLand(); }),
        Column::Date("DORV_FERTIGUNGSBEGINN", 70, "FAB_FERTIGUNGBEGINN", [](const Beleg& b) { return b.GetFertigungsBeginn(); }),
        Column::Text("DORV_FERTIGUNGSTEXT", 150, "FAB_FERTIGUNGTEXT", [](const Beleg& b) { return b.GetFertigungsText(); }),
        Column::Date("DORV_LIEFERDATUM", 70, "FAB_LIEFERDATUM", [](const Beleg& b) { return b.GetLieferDatum(); }),
        Column::Text("DORV_LIEFERTEXT", 100, "FAB_LIEFERTEXT", [](const Beleg& b) { return b.GetLieferText(); }),
        Column::Date("DORV_GLASLIEFERDATUM", 70, "FAB_GLASLIEFERDATUM", [](const Beleg& b) { return b.GetGlasLieferDatum(); }),
        Column::Text("DORV_GLASLIEFERTEXT", 100, "FAB_GLASLIEFERTEXT", [](const Beleg& b) { return b.GetGlasLieferText(); }),
        Column::Date("DORV_MONTAGEBEGINN", 70, "FAB_MONTAGEBEGINN", [](const Beleg& b) { return b.GetMontageBeginn(); }),
        Column::Text("DORV_MONTAGETEXT", 100, "FAB_MONTAGETEXT", [](const Beleg& b) { return b.GetMontageText(); }),
        Column::Text("DORV_TOUR", 100, "FAB_TOUR", [](const Beleg& b) { return b.GetTour(); }),
        Column::Date("DORV_ROLLADENLIEFERDATUM", 70, "FAB_ROLLADENLIEFERDATUM",
                     [](const Beleg& b) { return b.GetRolladenLieferDatum(); }),
        Column::Text("DORV_ROLLADENLIEFERTEXT", 100, "FAB_ROLLADENLIEFERTEXT",
                     [](const Beleg& b) { return b.GetRolladenLieferText(); }),
    });
    // The reference stays valid until the program ends, so callers may keep it.
    return columns;
}

// A missing use case or work space is accepted: the tree pattern then gets a null database. The
// other patterns take the database from the tree pattern, so all of them work on the same one.
Y_Pac_Model_DorvBelegAuswaehlen::Y_Pac_Model_DorvBelegAuswaehlen(Y_Pac_Basis* /*parent*/, Y_Uc_DorvBelegAuswaehlen* useCase)
    : Y_Pac_Model_DorvBasis(useCase),
      m_useCase(useCase),
      m_kwText(YGetResource()->GetText("KW", {})),
      m_treePattern(useCase && useCase->GetWorkSpace() ? useCase->GetWorkSpace()->GetDataBase() : nullptr),
      m_curPattern(m_treePattern.GetDataBase()),
      m_activePattern(m_treePattern.GetDataBase()),
      m_patterns(m_treePattern.GetDataBase())
{
    // The saved patterns are read once here; after that, saving and deleting reload them.
    m_patterns.Reload();
    // Without a current client the format stays null, and AnswerCell gets that null for the date
    // cells.
    if (const Y_Mandant* mandant = YGetMandantenServer()->GetMandant()) m_dateFormat = &mandant->GetDateFormat();
    // Both patterns start with the order the order fields start with, column 1 ascending, so
    // pattern and fields agree before the first sort click.
    m_treePattern.SetSortByBelegNr(m_treeOrderAscending);
    m_activePattern.SetSortByBelegNr(m_queryOrderAscending);
}

Y_Pac_Model_DorvBelegAuswaehlen::~Y_Pac_Model_DorvBelegAuswaehlen()
{
    // Destroy is not virtual-dispatched from here to a derived class, since a destructor runs with
    // its own class's type.
    Destroy();
}

// Deletes the tree, which the model owns, and only forgets the two result lists. Afterwards the
// counts are 0 and row lookups give empty ids; a later GibBelegTree would build a new tree.
void Y_Pac_Model_DorvBelegAuswaehlen::Destroy()
{
    m_tree.reset();
    m_treeListe = nullptr;
    m_queryListe = nullptr;
}

// ---- tree ----

Y_LStringW Y_Pac_Model_DorvBelegAuswaehlen::GetTreeHeader() const
{
    return YGetResource()->GetText("DORV_FERTIGUNGSBELEGE", {});
}

// Builds the tree at the first call and returns the same one afterwards, so the item ids a view
// holds stay valid. The root has id 0, and the status nodes get 1 to 4 in the order of the keys in
// AddBelegTree.
Y_DorvBelegTreeList* Y_Pac_Model_DorvBelegAuswaehlen::GibBelegTree()
{
    if (m_tree) return m_tree.get();
    m_tree = std::make_unique<Y_DorvBelegTreeList>();
    Y_TListPos root;
    m_tree->AddRoot(root, new Y_DorvBelegRootTreeItem(Y_ID(0)));
    int id = 1;
    AddBelegTree(root, id);
    return m_tree.get();
}

// Adds one child per status below the given parent. The id is passed by reference and counted on
// after each node: entered with 1, it gives KeyVerfuegbar 1, KeyInProduktion 2, KeyTeilFertig 3
// and KeyFertig 4, and leaves as 5 for whoever adds more nodes.
void Y_Pac_Model_DorvBelegAuswaehlen::AddBelegTree(Y_TListPos& parent, int& id)
{
    for (const char* key : {Y_AtDorvBelegStatus::KeyVerfuegbar, Y_AtDorvBelegStatus::KeyInProduktion,
                            Y_AtDorvBelegStatus::KeyTeilFertig, Y_AtDorvBelegStatus::KeyFertig}) {
        Y_TListPos pos;
        m_tree->AddChild(pos, parent, new Y_DorvBelegStatusTreeItem(Y_ID(id), key, false, true));
        ++id;
    }
}

// Fills the view's item list from the model's tree and creates that tree if it is not there yet.
// StartTreeQuery relies on this, since it gives up without a tree.
bool Y_Pac_Model_DorvBelegAuswaehlen::GetBelegTree(Y_TreeItemList& items)
{
    return Y_DorvConvertTree(*GibBelegTree(), items);
}

// Translates the item id set by SetIdBelegTreeItem into the tree pattern. False means there is
// nothing to search for with this item.
bool Y_Pac_Model_DorvBelegAuswaehlen::FillSearchPatternForCurTreeItem()
{
    return Y_DorvFillTreePattern<Y_DorvBelegTreeIterator>(m_tree.get(), m_treeItemId, m_treePattern);
}

// Starts the search for the chosen tree item. When the item gives no pattern, the old tree result
// is reset, so documents of the item chosen before do not stay beside the new one.
bool Y_Pac_Model_DorvBelegAuswaehlen::StartTreeQuery()
{
    if (!m_useCase || !m_tree) return false;
    if (!FillSearchPatternForCurTreeItem()) {
        m_useCase->ResetBelegTreeListe();
        return false;
    }
    return RepeatTreeQuery();
}

// Searches again with the tree pattern as it is, for instance after another sort column was
// chosen.
bool Y_Pac_Model_DorvBelegAuswaehlen::RepeatTreeQuery()
{
    if (!m_useCase) return false;
    // The order is written before the node check, so the pattern carries the current order even
    // when no search follows.
    SetOrderInTreePattern();
    // A pattern that stands for a mere node starts no search, and the present tree result is left
    // as it is.
    if (m_treePattern.IstKnoten()) return false;
    return m_useCase->SucheBelegTreeListe(m_treePattern);
}

bool Y_Pac_Model_DorvBelegAuswaehlen::GetBelegStatusListe(Y_ListItemList& list) const
{
    // Emptied first, so a list passed in twice does not hold the states twice.
    list.RemoveAll();
    return Y_AtDorvBelegStatus().GetFBelegStatusListeForQuery(list);
}

bool Y_Pac_Model_DorvBelegAuswaehlen::GetTerminArtListe(Y_String_List& list) const
{
    return Y_AtDorvFAuftragTerminArt().GetTerminArtenForBelege(list);
}

// Unlike SetHeadline, this also signals the list view to draw itself again.
void Y_Pac_Model_DorvBelegAuswaehlen::SetRootHeadline(const Y_LStringW& text)
{
    m_headline = text;
    SetChanged("REFRESH_LISTVIEW");
}

// ---- query and patterns ----

bool Y_Pac_Model_DorvBelegAuswaehlen::StartQuery()
{
    if (!m_useCase) return false;
    // The search works on a copy. Edits made to the current pattern afterwards have no effect on
    // RepeatQuery until StartQuery copies it again.
    m_activePattern = m_curPattern;
    return RepeatQuery();
}

bool Y_Pac_Model_DorvBelegAuswaehlen::RepeatQuery()
{
    if (!m_useCase) return false;
    // The model's sort order overrides the one copied from the current pattern, so a loaded
    // pattern does not change the column the list is sorted by.
    SetOrderInSearchPattern();
    return m_useCase->SucheBelegQueryListe(m_activePattern);
}

// Offers the partner number already in the pattern as the starting value and writes the key back
// on both outcomes; the return value tells whether a partner was chosen.
bool Y_Pac_Model_DorvBelegAuswaehlen::ChooseGP(Y_DorvBelegSearchPattern& pattern, Y_Pac_Basis* parent)
{
    Y_LStringW key = pattern.GetGPIdentNr();
    const bool chosen = ChooseGPService(key, parent);
    pattern.SetGPIdentNr(key);
    return chosen;
}

bool Y_Pac_Model_DorvBelegAuswaehlen::GetPatternNames(Y_String_Array& names) const
{
    m_patterns.EnumAvailableNames(names);
    return true;
}

bool Y_Pac_Model_DorvBelegAuswaehlen::LoadPattern(const Y_LStringW& name)
{
    const Y_DorvBelegSearchPattern* saved = m_patterns.GetAt(name);
    // An unknown name leaves the current pattern untouched and sends no signal.
    if (!saved) return false;
    m_curPattern = *saved;
    // Set after the assignment, because the assignment replaces the whole pattern.
    m_curPattern.SetName(name);
    SetChanged("REFRESH_BELEGQUERY");
    return true;
}

// Saving under a name also gives that name to the edited pattern, so the next SavePattern without
// an argument goes to the same entry.
bool Y_Pac_Model_DorvBelegAuswaehlen::SavePattern(const Y_LStringW& name)
{
    m_patterns.SaveAt(name, &m_curPattern);
    m_curPattern.SetName(name);
    m_patterns.Reload();
    SetChanged("YI_REFRESH_PATTERN_DATA");
    return true;
}

bool Y_Pac_Model_DorvBelegAuswaehlen::SavePattern()
{
    m_patterns.SaveAt(m_curPattern.GetName(), &m_curPattern);
    m_patterns.Reload();
    SetChanged("YI_REFRESH_PATTERN_DATA");
    return true;
}

bool Y_Pac_Model_DorvBelegAuswaehlen::DelPattern(const Y_LStringW& name)
{
    // When the deleted pattern is the one being edited, its criteria are reset as well; any other
    // edited pattern is kept.
    if (m_curPattern.GetName() == name) m_curPattern.Reset();
    m_patterns.RemoveAt(name);
    m_patterns.Reload();
    SetChanged("YI_REFRESH_PATTERN_DATA");
    return true;
}

bool Y_Pac_Model_DorvBelegAuswaehlen::ResetPattern()
{
    m_curPattern.SetName(Y_LStringW());
    m_curPattern.Reset();
    SetChanged("YI_REFRESH_PATTERN_DATA");
    return true;
}

// ---- sorting ----

void Y_Pac_Model_DorvBelegAuswaehlen::SetOrderInSearchPattern()
{
    // Both patterns get the order: the active one for the search that follows, the current one so
    // that it is saved with the order the person sees.
    GetColumns().ApplyOrder(m_activePattern, m_queryOrderColumn, m_queryOrderAscending);
    GetColumns().ApplyOrder(m_curPattern, m_queryOrderColumn, m_queryOrderAscending);
}

void Y_Pac_Model_DorvBelegAuswaehlen::SetOrderInTreePattern()
{
    GetColumns().ApplyOrder(m_treePattern, m_treeOrderColumn, m_treeOrderAscending);
}

// Sorts a result list in memory by the several columns of the sort object. Returns true if the
// list is in the wanted order, also when no column is set, and false without a list, when loading
// stopped early or when no regional scheme is known.
bool Y_Pac_Model_DorvBelegAuswaehlen::MultiSort(Y_DorvFertigungsBelegListe* liste)
{
    // The list has to be loaded to its end first, since sorting a part would put rows loaded later
    // in the wrong place.
    if (!liste || !Y_DorvEnsureListLoaded(liste, ProgressThreshold)) return false;
    if (m_sortObject.GetEntryCount() == 0) return true;
    const Y_Mandant* mandant = YGetMandantenServer()->GetMandant();
    // The comparison needs the formats of the client's regional scheme. Without one the person
    // gets an error and the list keeps its order.
    if (!mandant || mandant->GetRegionalSchema().IsEmpty()) {
        Y_Error error;
        error.AddTailErrKey("UXE_ERR_MANDANT_REGSCHEMA_MISSING_KEY");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    const Y_SimpleFormatContext context(mandant->GetRegionalSchema());
    Y_FieldContainerInfo info = context.CreateFieldContainerInfo();
    const IWorkSpace* ws = m_useCase ? m_useCase->GetWorkSpace() : nullptr;
    // Both the comparator and the work space may be missing; Sort is then called with null.
    GetColumns().Sort(*liste, m_sortObject, ws ? ws->GetComparator() : nullptr, &info);
    return true;
}

// ---- lists and cells ----

void Y_Pac_Model_DorvBelegAuswaehlen::GetBelegDisplayables(Y_ListViewColumnDefArray& defs) const
{
    GetColumns().AppendDisplayables(defs);
}

// Answers one cell of either list; the request carries row and column and takes the text and
// picture.
bool Y_Pac_Model_DorvBelegAuswaehlen::GetTextForListItem(const Y_DorvFertigungsBelegListe* liste,
                                                        Y_ListItemRequestInfo& request) const
{
    return GetColumns().AnswerCell(liste, request, m_dateFormat);
}

// Takes over the pointer before it signals, so a view that reads the list in answer to the signal
// sees the new one. Null is accepted and means no result.
void Y_Pac_Model_DorvBelegAuswaehlen::SetBelegQueryListe(Y_DorvFertigungsBelegListe* liste)
{
    m_queryListe = liste;
    SetChanged("REFRESH_QUERYLISTE");
}

void Y_Pac_Model_DorvBelegAuswaehlen::SetBelegTreeListe(Y_DorvFertigungsBelegListe* liste)
{
    m_treeListe = liste;
    SetChanged("REFRESH_TREELISTE");
}

std::unique_ptr<Y_PictureList> Y_Pac_Model_DorvBelegAuswaehlen::CreateBelegStatiPictureList() const
{
    return Y_AtDorvBelegStatus().CreatePictureList();
}

// ---- rows and selection ----

const Y_DorvFertigungsBelegListe* Y_Pac_Model_DorvBelegAuswaehlen::ListeOf(AT_CallingController controller) const
{
    if (controller == TreeListe) return m_treeListe;
    if (controller == QueryListe) return m_queryListe;
    return nullptr;
}

// Gives an empty id where the list is missing or has no document at that row.
Y_ID Y_Pac_Model_DorvBelegAuswaehlen::GetKidForListIdx(int row, AT_CallingController controller) const
{
    const Y_DorvFertigungsBeleg* beleg = Y_DorvListElementAt(ListeOf(controller), row);
    return beleg ? beleg->GetYid().Get() : Y_ID();
}

// Translates rows to ids in the order given. The result has one entry per row: a row without a
// document adds an empty id and is not skipped.
bool Y_Pac_Model_DorvBelegAuswaehlen::GetMultiKidForListIdx(Y_Yid_Array& ids, const Y_Int32_Array& rows,
                                                            AT_CallingController controller) const
{
    ids.RemoveAll();
    std::unique_ptr<Y_ProgressWaitIndicator> progress;
    // The indicator appears only above the threshold: 500 rows run without it, 501 show it with
    // one step per row.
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

// The old selection is replaced in the use case by the documents of these rows; the model itself
// keeps no ids.
bool Y_Pac_Model_DorvBelegAuswaehlen::BelegAuswaehlen(const Y_Int32_Array& rows, AT_CallingController controller)
{
    if (!m_useCase) return false;
    Y_Yid_Array ids;
    GetMultiKidForListIdx(ids, rows, controller);
    return m_useCase->BelegAuswaehlen(ids);
}

bool Y_Pac_Model_DorvBelegAuswaehlen::KeinBelegAusgewaehlt()
{
    // The row is forgotten even when there is no use case to pass the call on to.
    m_curRow = -1;
    return m_useCase && m_useCase->KeinBelegAusgewaehlt();
}

// Finds the row that shows the selected document, for example after a sort has moved it, and
// remembers it as the current row. Gives -1, and keeps -1 as the current row, when nothing is
// selected or the document is not in this list.
int Y_Pac_Model_DorvBelegAuswaehlen::GetCurListIdxFromBelegListe(AT_CallingController controller)
{
    m_curRow = -1;
    const Y_DorvFertigungsBelegListe* liste = ListeOf(controller);
    Y_ID id;
    if (!liste || !m_useCase || !m_useCase->GetSelectedBelegID(id)) return -1;
    // A walk from the first row on, as the list is ordered by the sort column and not by id;
    // elements that come back null are passed over.
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        const Y_DorvFertigungsBeleg* beleg = liste->GetElement(i);
        if (beleg && beleg->GetYid().Get() == id) return m_curRow = i;
    }
    return -1;
}

int Y_Pac_Model_DorvBelegAuswaehlen::GetCountSelectedBeleg() const
{
    return m_useCase ? m_useCase->GetCountSelectedBeleg() : 0;
}

Y_DorvFertigungsBeleg* Y_Pac_Model_DorvBelegAuswaehlen::GetSelectedBeleg() const
{
    return m_useCase ? m_useCase->GetSelectedBeleg() : nullptr;
}

bool Y_Pac_Model_DorvBelegAuswaehlen::GetSelectedBelegID(Y_ID& id) const
{
    return m_useCase && m_useCase->GetSelectedBelegID(id);
}

IStorableListe* Y_Pac_Model_DorvBelegAuswaehlen::GetSelectedBelegListe() const
{
    return m_useCase ? m_useCase->GetSelectedBelegListe() : nullptr;
}

Y_LStringW Y_Pac_Model_DorvBelegAuswaehlen::GetRowCountForStatusBar()
{
    // The text is fetched once and kept; only the count is put in anew at each call.
    if (m_statusBarTemplate.IsEmpty()) m_statusBarTemplate = YGetResource()->GetText("OBJEKTE_MARKIERT", {});
    Y_LStringW text;
    if (!EvaluateString(text, m_statusBarTemplate, {Y_LStringW(std::to_string(GetCountSelectedBeleg()))}))
        return Y_LStringW();
    return text;
}

bool Y_Pac_Model_DorvBelegAuswaehlen::LoescheBeleg()
{
    return m_useCase && m_useCase->LoescheBelege();
}

bool Y_Pac_Model_DorvBelegAuswaehlen::SchliesseBelegAb()
{
    return m_useCase && m_useCase->SchliesseBelegAb();
}

bool Y_Pac_Model_DorvBelegAuswaehlen::ReaktiviereBeleg()
{
    return m_useCase && m_useCase->ReaktiviereBeleg();
}

bool Y_Pac_Model_DorvBelegAuswaehlen::UpdateBelegTermine(const Y_LStringW& terminArt, Y_Termin& termin, Y_Pac_Basis* parent)
{
    return m_useCase && m_useCase->PlanungsTerminUpdate(terminArt, termin, parent);
}

bool Y_Pac_Model_DorvBelegAuswaehlen::UpdateBelegTour(const Y_LStringW& tour, Y_Pac_Basis* parent)
{
    return m_useCase && m_useCase->BelegTourUpdate(tour, parent);
}

bool Y_Pac_Model_DorvBelegAuswaehlen::SetSelectionForNewFAuftrag()
{
    return m_useCase && m_useCase->SetSelectionForNewFAuftrag();
}

bool Y_Pac_Model_DorvBelegAuswaehlen::ResetSelectionForNewFAuftrag()
{
    return m_useCase && m_useCase->ResetSelectionForNewFAuftrag();
}

// Gives true even without a use case, whereas ReloadData passes on whether the reload worked.
bool Y_Pac_Model_DorvBelegAuswaehlen::RefreshData()
{
    if (m_useCase) m_useCase->RefreshData();
    return true;
}

bool Y_Pac_Model_DorvBelegAuswaehlen::ReloadData()
{
    return m_useCase && m_useCase->ReloadData();
}

// ---- report window ----

bool Y_Pac_Model_DorvBelegAuswaehlen::ViewBelegReport()
{
    if (!m_useCase) return false;
    Y_LStringW belegNr, belegArtT;
    Y_Report report;
    if (!m_useCase->GetBelegReport(belegNr, belegArtT, report)) return false;
    // An empty report counts as done: no window opens, and the caller sees no failure.
    if (report.IsEmpty()) return true;
    const Y_LStringW title =
        YGetResource()->GetText("DORV_FERTIGUNGSUEBERSICHT", {}) + " " + belegArtT + ":  " + belegNr;
    Y_ReportViewerDefaults defaults;
    defaults.SetMailMessage(title);
    // The saved file's name is made of data: the viewer writes it as one safe path component.
    const Y_LStringW directory = YGetSettings()->GetSystemSetting()->GetReportDirectory();
    // Without a report directory the viewer gets neither a file name nor the offer to save.
    if (!directory.IsEmpty()) {
        defaults.SetDefaultFileName(Y_FileName(directory + "/" + YMakeSafeFileName(belegArtT + "_" + belegNr) + ".htm"));
        defaults.SetOfferSave(true);
    }
    // The window opens where it was last closed, if that place was saved.
    Y_WindowRect rect;
    LoadReportData(ReportEntry, rect);
    defaults.SetWindowRect(rect);
    const bool shown = Y_ReportViewer::ViewReport(report, title, &defaults, 2, nullptr, nullptr);
    // The viewer writes the final place of the window into the defaults, so it is read after
    // ViewReport and kept only when the report was shown.
    if (shown) SaveReportData(ReportEntry, defaults.GetWindowRect());
    return shown;
}

// Writes rect only after all four numbers were read. A missing or short entry gives false and
// leaves the caller's rect as it was.
bool Y_Pac_Model_DorvBelegAuswaehlen::LoadReportData(const Y_LStringW& entry, Y_WindowRect& rect) const
{
    Y_Archive ar;
    if (!YGetSettings()->GetUserSetting(ReportSettingKey, entry, ar)) return false;
    std::int32_t l = 0, t = 0, r = 0, b = 0;
    if (!ar.LoadInt32(l) || !ar.LoadInt32(t) || !ar.LoadInt32(r) || !ar.LoadInt32(b)) return false;
    rect = Y_WindowRect{l, t, r, b};
    return true;
}

// Stores left, top, right and bottom in exactly the order LoadReportData reads them; the archive
// holds bare numbers, so both must change together.
bool Y_Pac_Model_DorvBelegAuswaehlen::SaveReportData(const Y_LStringW& entry, const Y_WindowRect& rect) const
{
    Y_Archive ar;
    ar.StoreInt32(rect.left);
    ar.StoreInt32(rect.top);
    ar.StoreInt32(rect.right);
    ar.StoreInt32(rect.bottom);
    return YGetSettings()->SetUserSetting(ReportSettingKey, entry, ar);
}
