/*
 * Searches production positions through the use case and serves the rows found as ids, cells,
 * headlines and sort orders. Filters, sort setters and saved patterns all work on the one
 * m_pattern, and a change there shows in the rows only after the next RepeatQuery. Rows are read
 * from m_queryListe or m_leftListe, picked by the caller value; both may point to the same list,
 * and the headline and the left-sided query depend on that comparison. Row access goes through
 * GetListe and At, so a missing list or row ends as false or 0.
 */
#include "Dorv/orders/YPacModelDorvFPositionAuswaehlen.h"

#include "Dorv/orders/YUcDorvFPositionAuswaehlen.h"
#include "YCS32U.h"

namespace {

using Position = Y_DorvFertigungsPosition;
using Field = Y_DorvListColumn<Position>;

// Passes the column value on as it is, without the step from null to 0 that GetQueryDataAnzahl
// makes for display.
std::unique_ptr<X_DataType> Stueck(const Position& p)
{
    return std::make_unique<X_Int32>(p.GetStueck());
}

// Sorts by the database key of the document kind, not by the text the cell shows, to match the
// order of the table column.
std::unique_ptr<X_DataType> BelegArtValue(const Position& p)
{
    return std::make_unique<X_Int32>(Y_AtVKBelegArt::EnumValueToDBKey(p.GetBelegArt()));
}

std::unique_ptr<X_DataType> TechnikKeyValue(const Position& p)
{
    const Y_LStringW key = p.GetTechnicKey().ToString();
    // An empty key becomes a default-made X_String rather than one that was given an empty text.
    return key.IsEmpty() ? std::make_unique<X_String>() : std::make_unique<X_String>(key);
}

// Fills the cell writer slot of the custom fields. This table is used for sorting, and the visible
// cells come from the GetQueryData methods.
void NoCell(const Position&, Y_ListItemRequestInfo&) {}

}  // namespace

// The table is built on the first call and then shared by all models, so it must hold nothing that
// belongs to one model. The lambdas capture nothing for that reason.
const Y_DorvListColumns<Position, Y_DorvFertigungsPositionListe>& Y_Pac_Model_DorvFPositionAuswaehlen::GetSortFields()
{
    // Each field sorts by the value its table column holds, as the database sorts it.
    static const Y_DorvListColumns<Position, Y_DorvFertigungsPositionListe> fields({
        Field::Custom("Anzahl", 0, "FAP_POS_STK", &NoCell, &Stueck),
        Field::Text("ArtikelNr", 0, "FAP_POS_ARTNR", [](const Position& p) { return p.GetArtikelNr(); }),
        Field::Custom("BelegArt", 0, "FAP_IBELEGART", &NoCell, &BelegArtValue),
        Field::Text("BelegNr", 0, "FAP_BELEGNR", [](const Position& p) { return p.GetBelegNr(); }),
        Field::Custom("PosRang", 0, "FAP_POSRANG", &NoCell,
                      [](const Position& p) -> std::unique_ptr<X_DataType> { return std::make_unique<X_Int32>(p.GetPosRang()); }),
        Field::Text("ArtikelText", 0, "FAP_POS_LANGTEXT", [](const Position& p) { return p.GetLangText(); }),
        Field::Text("Description", 0, "FAP_POS_TTECKEY", [](const Position& p) { return p.GetTTechnikKey(); }),
        Field::Text("PositionLvNr", 0, "FAP_POSNRARCH", [](const Position& p) { return p.GetPosNrArch(); }),
        Field::Text("PositionNr", 0, "FAP_POSNR", [](const Position& p) { return p.GetPosNr(); }),
        Field::Custom("TechnikKey", 0, "FAP_POS_TECKEY", &NoCell, &TechnikKeyValue),
        Field::Text("UrAuftragNr", 0, "FAP_URAUFTRAGNR", [](const Position& p) { return p.GetUrAuftragNr(); }),
        Field::Text("Warengruppe", 0, "FAP_POS_WARENGRP", [](const Position& p) { return p.GetWarenGruppe(); }),
    });
    return fields;
}

// m_patterns takes its database from m_pattern, so m_pattern has to be declared before it in the
// class; members are initialised in the order of declaration, not of this list. Without a work
// space the database is null.
Y_Pac_Model_DorvFPositionAuswaehlen::Y_Pac_Model_DorvFPositionAuswaehlen(Y_Uc_DorvFPositionAuswaehlen* useCase)
    : Y_Pac_Model_DorvBasis(useCase),
      m_useCase(useCase),
      m_statusBarTemplate(YGetResource()->GetText("OBJEKTE_MARKIERT", {})),
      m_headlineTemplate(YGetResource()->GetText("SUCHERGEBNISVON", {})),
      m_plainHeadline(YGetResource()->GetText("SUCHERGEBNIS", {})),
      m_pattern(useCase && useCase->GetWorkSpace() ? useCase->GetWorkSpace()->GetDataBase() : nullptr),
      m_patterns(m_pattern.GetDataBase())
{
    m_patterns.Reload();
    // Sorting by document number is the starting state, and RepeatQuery needs it for its run
    // document by document.
    m_pattern.SetSortByBelegNr(true);
    if (useCase && useCase->GetWorkSpace()) m_sortObject.SetComparator(useCase->GetWorkSpace()->GetComparator());
}

Y_Pac_Model_DorvFPositionAuswaehlen::~Y_Pac_Model_DorvFPositionAuswaehlen()
{
    Destroy();
}

// Forgets the lists without deleting them and shuts the pictures down. The destructor calls it
// too, so after an explicit call it runs a second time.
void Y_Pac_Model_DorvFPositionAuswaehlen::Destroy()
{
    m_queryListe = nullptr;
    m_leftListe = nullptr;
    m_pictures.ShutDown();
}

// ---- queries ----

bool Y_Pac_Model_DorvFPositionAuswaehlen::RepeatQuery()
{
    if (!m_useCase) return false;
    m_useCase->KeineDorvFPositionAuswaehlen();
    // All three conditions must hold; once the person sorts by another column, the documents are
    // fetched in one query instead.
    if (m_useCase->MitBelegStapelSortierung() && m_pattern.IsBelegIdListeActive() && m_pattern.IsSortedByBelegNr()) {
        // Document by document, in the order the documents were given.
        for (int i = 0; i < m_belegIds.GetSize(); ++i) {
            // Narrows the pattern to a single document for this round, which replaces the full id
            // list in m_pattern.
            m_pattern.SetBelegIdListe(Y_Yid_Array{m_belegIds.GetAt(i)});
            // The two flags mark the first and the last round. Three documents give true/false,
            // false/false and false/true; a single one gives true/true. A failed round ends the
            // run at once.
            if (!m_useCase->ChooseOrdertFPositionByQuery(m_pattern, i == 0, i + 1 == m_belegIds.GetSize())) return false;
        }
        return true;
    }
    // Puts the full id list back, because an earlier run document by document leaves just one id
    // in the pattern.
    if (m_pattern.IsBelegIdListeActive()) m_pattern.SetBelegIdListe(m_belegIds);
    return m_useCase->ChooseDorvFPositionByQuery(m_pattern);
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::RepeatLeftSidedQuery()
{
    if (!m_useCase) return false;
    // There is nothing to repeat when the left side is empty or shows a list other than the query
    // result; that counts as success.
    if (!m_leftListe || m_leftListe != m_queryListe) return true;
    // The row is saved here and put back after the query, so the current row survives the exchange
    // of the list.
    const int row = m_curRow;
    // Let go before the query replaces the list it points to. If the query fails, the left side
    // stays without a list.
    m_leftListe = nullptr;
    if (!RepeatQuery()) return false;
    m_curRow = row;
    m_useCase->SetQueryListAsActive();
    // The views are told last, when the row and the active list are both in place.
    SetChanged(IMvcMsg());
    return true;
}

void Y_Pac_Model_DorvFPositionAuswaehlen::SetQueryListAsActive()
{
    if (m_useCase) m_useCase->SetQueryListAsActive();
}

// Any other caller value yields null, which the methods above it turn into a count of 0 or a false
// cell.
const Y_DorvFertigungsPositionListe* Y_Pac_Model_DorvFPositionAuswaehlen::GetListe(AT_Caller caller) const
{
    if (caller == QueryListe) return m_queryListe;
    if (caller == LeftListe) return m_leftListe;
    return nullptr;
}

int Y_Pac_Model_DorvFPositionAuswaehlen::GetCountDorvFPositionListe(AT_Caller caller) const
{
    const Y_DorvFertigungsPositionListe* liste = GetListe(caller);
    return liste ? liste->GetEstimatedAnzahl() : 0;
}

// The single way from a row number to a position; the cell methods and the id lookup test its
// result for null.
const Y_DorvFertigungsPosition* Y_Pac_Model_DorvFPositionAuswaehlen::At(AT_Caller caller, int row) const
{
    return Y_DorvListElementAt(GetListe(caller), row);
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetEntryFromQueryListe(const int& row, AT_Caller caller, Y_ID& id) const
{
    return GetKidFromListIdx(id, row, caller);
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetKidFromListIdx(Y_ID& id, int row, AT_Caller caller) const
{
    const Y_DorvFertigungsPosition* position = At(caller, row);
    if (!position) return false;
    id = position->GetYid().Get();
    return true;
}

// Collects the ids in the order of the rows. A row without a position stops it with false, and ids
// then holds those found before it: for rows 4, 7 and 99 with 99 missing, two ids remain.
bool Y_Pac_Model_DorvFPositionAuswaehlen::GetKidFromListIdx(Y_Yid_Array& ids, const Y_Int32_Array& rows,
                                                            AT_Caller caller) const
{
    ids.RemoveAll();
    std::unique_ptr<Y_ProgressWaitIndicator> progress;
    // Progress is shown only above the threshold, not at it. The unique_ptr takes the indicator
    // away on the early return too.
    if (static_cast<int>(rows.size()) > ProgressThreshold) {
        progress = std::make_unique<Y_ProgressWaitIndicator>(100, 100, nullptr);
        progress->SetRange(static_cast<int>(rows.size()));
    }
    for (int row : rows) {
        Y_ID id;
        if (!GetKidFromListIdx(id, row, caller)) return false;
        ids.Add(id);
        if (progress) progress->StepIt();
    }
    return true;
}

// ---- selection ----

bool Y_Pac_Model_DorvFPositionAuswaehlen::SetSelectedDorvFPosition(const Y_Int32_Array& rows, AT_Caller caller)
{
    if (!m_useCase) return false;
    // The first selected row becomes the current one, or -1 for an empty selection. This is set
    // before the ids are looked up, so it stays changed when that fails.
    m_curRow = rows.empty() ? -1 : rows.front();
    Y_Yid_Array ids;
    if (!GetKidFromListIdx(ids, rows, caller)) return false;
    return m_useCase->DorvFPositionAuswaehlen(ids);
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::SetChooserConfiguration(const X_Id&, int flags, const Y_String_Array&)
{
    // Only the lowest bit counts: flags 3 switches single selection on, flags 2 switches it off.
    // The id and the strings are not used.
    m_singleSelection = (flags & 1) != 0;
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::ResetChooserConfiguration()
{
    m_singleSelection = false;
    return true;
}

void Y_Pac_Model_DorvFPositionAuswaehlen::SetChooserConfiguration_NupaBelegListe(const Y_Yid_Array& belegIds)
{
    // A copy is kept beside the pattern because RepeatQuery overwrites the list in the pattern and
    // needs the full one again.
    m_belegIds = belegIds;
    m_pattern.SetBelegIdListe(belegIds);
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::MitBelegStapelSortierung() const
{
    return m_useCase && m_useCase->MitBelegStapelSortierung();
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::ActAsChooser() const
{
    return m_useCase && m_useCase->ActAsChooser();
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::ActAsNavigator() const
{
    return m_useCase && m_useCase->ActAsNavigator();
}

Y_LStringW Y_Pac_Model_DorvFPositionAuswaehlen::GetHeadline(AT_Caller caller) const
{
    // The left side gets the search headline only while it shows the query result itself; with
    // another list it gets an empty text.
    const bool query = caller == QueryListe || (caller == LeftListe && m_leftListe && m_leftListe == m_queryListe);
    if (!query) return Y_LStringW();
    // A pattern without a name has nothing to put into the template.
    if (m_pattern.GetName().IsEmpty()) return m_plainHeadline;
    Y_LStringW text;
    EvaluateString(text, m_headlineTemplate, {m_pattern.GetName()});
    return text;
}

// Counts the selected positions, not the rows of a list, which is why the caller does not matter
// here.
Y_LStringW Y_Pac_Model_DorvFPositionAuswaehlen::GetRowCountForStatusBar(AT_Caller) const
{
    const int count = m_useCase ? m_useCase->GetCountSelectedDorvFPosition() : 0;
    Y_LStringW text;
    if (!EvaluateString(text, m_statusBarTemplate, {Y_LStringW(std::to_string(count))})) return Y_LStringW();
    return text;
}

// ---- sorting ----

bool Y_Pac_Model_DorvFPositionAuswaehlen::Order(AT_Caller caller, void (Y_DorvFPositionQueryPattern::*set)(bool),
                                                bool ascending)
{
    // Both sides share one pattern, so a sort order set from either applies to both. The rows
    // themselves move only with the next query.
    if (caller != QueryListe && caller != LeftListe) return false;
    (m_pattern.*set)(ascending);
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::Sorted(AT_Caller caller, bool (Y_DorvFPositionQueryPattern::*is)() const,
                                                 bool& ascending) const
{
    if (caller != QueryListe && caller != LeftListe) return false;
    // On false, ascending is left untouched, so callers may read it only after true.
    if (!(m_pattern.*is)()) return false;
    ascending = m_pattern.GetSortState() == ISearchPattern::SORTSTATE_ASCENDING;
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::StartMultiSort(AT_Caller caller, const Y_SortObject& sortObject)
{
    // Taken over before the checks, so the sort settings are kept even when the sort below cannot
    // run.
    m_sortObject.CopyFrom(sortObject);
    // No sort entries means the rows keep their present order, which is a success.
    if (m_sortObject.GetEntryCount() == 0) return true;
    const Y_Mandant* mandant = YGetMandantenServer()->GetMandant();
    // The sort needs the client's regional schema for its format context; without one the person
    // gets an error and the list stays unsorted.
    if (!mandant || mandant->GetRegionalSchema().IsEmpty()) {
        Y_Error error;
        error.AddTailErrKey("UXE_ERR_MANDANT_REGSCHEMA_MISSING_KEY");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    // GetListe hands out const lists, but the sort reorders this one in place. When both sides
    // point to the same list, both change.
    auto* liste = const_cast<Y_DorvFertigungsPositionListe*>(GetListe(caller));
    if (!liste) return false;
    const Y_SimpleFormatContext context(mandant->GetRegionalSchema());
    Y_FieldContainerInfo info = context.CreateFieldContainerInfo();
    const IWorkSpace* ws = m_useCase ? m_useCase->GetWorkSpace() : nullptr;
    GetSortFields().Sort(*liste, m_sortObject, ws ? ws->GetComparator() : nullptr, &info);
    return true;
}

// ---- cells ----

bool Y_Pac_Model_DorvFPositionAuswaehlen::TextCell(AT_Caller caller, int row, Y_ViewContainer& v,
                                                   const X_String& (Y_DorvFertigungsPosition::*get)() const) const
{
    const Y_DorvFertigungsPosition* p = At(caller, row);
    if (!p) return false;
    const X_String& value = (p->*get)();
    v.Add(0);
    v.Add(value.IsNull() ? Y_LStringW() : value.Get());
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataAnzahl(AT_Caller caller, int row, Y_ViewContainer& v) const
{
    const Y_DorvFertigungsPosition* p = At(caller, row);
    if (!p) return false;
    v.Add(0);
    // A null count is shown as 0 here, while the sort value from Stueck is passed on unchanged.
    v.Add(p->GetStueck().IsNull() ? 0 : p->GetStueck().Get());
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataArtikelNr(AT_Caller c, int row, Y_ViewContainer& v) const
{
    return TextCell(c, row, v, &Y_DorvFertigungsPosition::GetArtikelNr);
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataBelegArt(AT_Caller caller, int row, Y_ViewContainer& v) const
{
    const Y_DorvFertigungsPosition* p = At(caller, row);
    if (!p) return false;
    const Y_AtVKBelegArt art(p->GetBelegArt().Get());
    Y_LStringW text;
    // Two document kinds have a text; for any other the cell is still delivered, but blank.
    if (art.IstAuftrag()) text = Y_AtVKBelegArt::Auftrag().GetT();
    else if (art.IstBetriebsAuftrag()) text = Y_AtVKBelegArt::BetriebsAuftrag().GetT();
    v.Add(0);
    v.Add(text);
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataBelegNr(AT_Caller caller, int row, Y_ViewContainer& v) const
{
    const Y_DorvFertigungsPosition* p = At(caller, row);
    if (!p) return false;
    // The id and class name come before the kind, unlike in the other cells, so a reader of this
    // cell must expect four values in this order.
    v.Add(p->GetYid().Get());
    v.Add(p->ClassName());
    v.Add(0);
    v.Add(p->GetBelegNr().IsNull() ? Y_LStringW() : p->GetBelegNr().Get());
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataDescription(AT_Caller caller, int row, Y_ViewContainer& v) const
{
    const Y_DorvFertigungsPosition* p = At(caller, row);
    if (!p) return false;
    Y_LStringW text = p->GetLangText().IsNull() ? Y_LStringW() : p->GetLangText().Get();
    // Changes the local copy only; the position keeps its full text.
    ParseEntryLangtext(text);
    v.Add(0);
    v.Add(text);
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataPicture(AT_Caller caller, int row, Y_ViewContainer& v) const
{
    const Y_DorvFertigungsPosition* p = At(caller, row);
    if (!p) return false;
    // The same kind value as KindPicture in the order edit window: the picture and the id follow
    // instead of a text. The picture is passed on without a test whether there is one.
    v.Add(256);
    v.Add(p->GetPicture());
    v.Add(p->GetYid().Get());
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataPositionLvNr(AT_Caller c, int row, Y_ViewContainer& v) const
{
    return TextCell(c, row, v, &Y_DorvFertigungsPosition::GetPosNrArch);
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataPositionNr(AT_Caller c, int row, Y_ViewContainer& v) const
{
    return TextCell(c, row, v, &Y_DorvFertigungsPosition::GetPosNr);
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataTechnikKey(AT_Caller c, int row, Y_ViewContainer& v) const
{
    return TextCell(c, row, v, &Y_DorvFertigungsPosition::GetTTechnikKey);
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataUrAuftragNr(AT_Caller c, int row, Y_ViewContainer& v) const
{
    return TextCell(c, row, v, &Y_DorvFertigungsPosition::GetUrAuftragNr);
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryDataWarengruppe(AT_Caller c, int row, Y_ViewContainer& v) const
{
    return TextCell(c, row, v, &Y_DorvFertigungsPosition::GetWarenGruppe);
}

// Prepares a long text for a grid cell: tabs become spaces, each "|" becomes a line break, and the
// text is cut after MaxLangtextLines breaks. If that limit were 2, "a|b|c" would become "a" and
// "b", each with its break, and "c" would drop out. Shorter texts stay whole, and the result is
// always true.
bool Y_Pac_Model_DorvFPositionAuswaehlen::ParseEntryLangtext(Y_LStringW& text)
{
    text.Replace("\t", " ");
    text.Replace("|", "\n");
    int lines = 0;
    const std::string& s = text.str();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\n') continue;
        if (++lines == MaxLangtextLines) {
            // The break that reaches the limit is kept. s can refer to the content of text, so the
            // loop must end right after this assignment.
            text = Y_LStringW(s.substr(0, i + 1));
            break;
        }
    }
    return true;
}

// ---- filters ----

Y_LStringW Y_Pac_Model_DorvFPositionAuswaehlen::GetDorvQueryArtikelText() const
{
    Y_LStringW text = m_pattern.GetArtikelText();
    // The pattern holds the lines joined by "|", while the edit field needs real line breaks;
    // SetDorvQueryArtikelText does the reverse. A "|" typed by the person therefore comes back as
    // a break.
    text.Replace("|", "\r\n");
    return text;
}

void Y_Pac_Model_DorvFPositionAuswaehlen::SetDorvQueryArtikelText(const Y_LStringW& v)
{
    Y_LStringW text = v;
    text.Replace("\r\n", "|");
    m_pattern.SetArtikelText(text);
}

Y_LStringW Y_Pac_Model_DorvFPositionAuswaehlen::GetDorvQueryBelegNr(bool selection) const
{
    // For a selection of documents the field shows a fixed text in place of a number.
    return selection ? YGetResource()->GetText("DORV_SELEKTION", {}) : m_pattern.GetBelegNr();
}

void Y_Pac_Model_DorvFPositionAuswaehlen::SetDorvQueryBelegNr(const Y_LStringW& v)
{
    // The fixed selection text shown by the getter may come back from the field; it is stored as
    // an empty number so that it is not searched for.
    m_pattern.SetBelegNr(v == YGetResource()->GetText("DORV_SELEKTION", {}) ? Y_LStringW() : v);
}

// The pattern stores the text of the group, not its id, so the id is looked up here. An empty text
// or one that matches no group gives the id for all entries.
Y_ID Y_Pac_Model_DorvFPositionAuswaehlen::GetDorvQueryWarenGruppe() const
{
    const Y_LStringW text = m_pattern.GetWarenGruppe();
    const Y_UC_WarenGruppen::WarenGruppe* group = text.IsEmpty() ? nullptr : YGetWarenGruppenServer()->FindByText(text);
    return group ? group->id : Y_YidFactory::GetYidAlleEintraege();
}

void Y_Pac_Model_DorvFPositionAuswaehlen::SetDorvQueryWarenGruppe(const Y_ID& id)
{
    // An empty id and the id for all entries both mean no filter.
    if (id.IsEmpty() || id == Y_YidFactory::GetYidAlleEintraege()) {
        m_pattern.SetWarenGruppe(Y_LStringW());
        return;
    }
    const Y_UC_WarenGruppen::WarenGruppe* group = YGetWarenGruppenServer()->FindById(id);
    // An id the server does not know clears the filter instead of keeping the old one.
    m_pattern.SetWarenGruppe(group ? group->text : Y_LStringW());
}

// ---- saved patterns ----

bool Y_Pac_Model_DorvFPositionAuswaehlen::GetQueryPatternNames(Y_String_Array& names) const
{
    m_patterns.EnumAvailableNames(names);
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::LoadQueryPattern(const Y_LStringW& name)
{
    const Y_DorvFPositionQueryPattern* saved = m_patterns.GetAt(name);
    // An unknown name leaves the current filters as they are.
    if (!saved) return false;
    // Copies the saved pattern, so later filter changes do not touch the stored one.
    m_pattern = *saved;
    m_pattern.SetName(name);
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::SaveQueryPattern(const Y_LStringW& name)
{
    // If saving fails, the current pattern keeps its old name; the new one is set only after the
    // stored patterns are read again.
    if (!m_patterns.SaveAt(name, &m_pattern)) return false;
    m_patterns.Reload();
    m_pattern.SetName(name);
    return true;
}

// Saves under the name the pattern already has, so the name needs no change afterwards.
bool Y_Pac_Model_DorvFPositionAuswaehlen::SaveQueryPattern()
{
    if (!m_patterns.SaveAt(m_pattern.GetName(), &m_pattern)) return false;
    m_patterns.Reload();
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::DelQueryPattern(const Y_LStringW& name)
{
    // Deleting the pattern in use also clears the current filters and name, so the headline does
    // not go on showing a deleted name.
    if (m_pattern.GetName() == name) {
        m_pattern.Reset();
        m_pattern.SetName(Y_LStringW());
    }
    m_patterns.RemoveAt(name);
    m_patterns.Reload();
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::ResetQueryPattern()
{
    m_pattern.Reset();
    // With the name gone, GetHeadline falls back to the plain headline.
    m_pattern.SetName(Y_LStringW());
    return true;
}

// ---- pictures and refresh ----

bool Y_Pac_Model_DorvFPositionAuswaehlen::RegisterGridPicture(AT_Caller caller, const Y_LStringW& name,
                                                              const Y_PictureRef& picture)
{
    // The caller number in front keeps the sides apart: name "x" for caller value 1 gives "1|x",
    // so the same name on the other side is another key.
    const Y_LStringW key = Y_LStringW(std::to_string(static_cast<int>(caller))) + "|" + name;
    // An entry under the same key is removed first, so registering again replaces the picture.
    m_pictures.RemovePicture(key);
    return m_pictures.RegisterPicture(key, picture, -1);
}

// Reports true even without a use case, whereas ReloadData returns false then and otherwise passes
// on the result of the use case.
bool Y_Pac_Model_DorvFPositionAuswaehlen::RefreshData()
{
    if (m_useCase) m_useCase->RefreshData();
    return true;
}

bool Y_Pac_Model_DorvFPositionAuswaehlen::ReloadData()
{
    return m_useCase && m_useCase->ReloadData();
}
