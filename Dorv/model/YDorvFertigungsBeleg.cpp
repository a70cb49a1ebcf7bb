/*
 * Keeps the data of one production document and moves it between the members and a table row,
 * exchange items, identity records and print fields; comparators and a typed list for such
 * documents follow at the end. Row transfer is positional, so the column definition, the writer
 * and the reader have to keep one common order, while exchange and print go by keys. Five dates,
 * each with a remark, are described once in a table of member pointers that clearing, row
 * transfer, date updates and printing loop over. Backup and restore reuse the row code, and the
 * row definition is kept in a global map.
 */
#include "Dorv/model/YDorvFertigungsBeleg.h"

namespace {

// The columns ahead of it are id, modification date, modification user, LovBelegID, VorgangNr and
// BelegID, which makes the document number the seventh. A column inserted before it in
// CreateStaticDataContainerDef shifts this number, and the sort setting would then mark the wrong
// column.
constexpr int BelegNrColumn = 7;   // FAB_BELEGNR, counting the definition's columns from 1
// Serves both as the width of the column and as the length to which InitFromExchangeData cuts a
// country name, so the two cannot drift apart.
constexpr int LandLength = 20;     // FAB_LAND

using Beleg = Y_DorvFertigungsBeleg;

// The document behind a list element; an element of another class counts as an empty document.
const Beleg& AsBeleg(IStorable* p)
{
    // Built at the first comparison and then shared; it is const, so comparators can only read it.
    static const Beleg empty;
    // The cast also yields null for a null pointer, so a missing element is compared like the
    // empty document instead of being dereferenced.
    const Beleg* b = dynamic_cast<const Beleg*>(p);
    return b ? *b : empty;
}

// Shared body of the text comparators: value picks the field from each document, and both texts
// are compared without regard to case. Texts that differ only in case therefore count as equal.
template <class F>
AT_Ordnung ByText(IStorable* a, IStorable* b, F value)
{
    return YOrdnungFromInt(Y_LStringW(value(AsBeleg(a))).CompareNoCase(Y_LStringW(value(AsBeleg(b)))));
}

// Counterpart of ByText for dates. It compares the date values themselves, so the order does not
// depend on how a date is written as text.
template <class F>
AT_Ordnung ByDate(IStorable* a, IStorable* b, F value)
{
    return YOrdnungFromInt(value(AsBeleg(a)).Get().Compare(value(AsBeleg(b)).Get()));
}

// A value of the item that is present, not null and of the kind.
const Y_ExchangeValue* ValueOf(const Y_ExchangeItemClass& item, const char* key, X_TypeKind kind)
{
    // An absent key, a null value and a value of another kind all end as nullptr, so callers need
    // a single test.
    const Y_ExchangeValue* v = item.GetItemValueNotNull(key);
    return v && v->HasKind(kind) ? v : nullptr;
}

// Leaves the field untouched when there is no usable text and reports that by false. Callers use
// the result for required keys and ignore it for optional ones, whose field then keeps what it
// held before.
bool ReadText(const Y_ExchangeItemClass& item, const char* key, X_String& field)
{
    const Y_ExchangeValue* v = ValueOf(item, key, X_TypeKind::String);
    if (v) field = v->GetStringValue();
    return v != nullptr;
}

// Same contract as ReadText: without a date value the field stays as it is and the result is
// false.
bool ReadDate(const Y_ExchangeItemClass& item, const char* key, X_Date& field)
{
    const Y_ExchangeValue* v = ValueOf(item, key, X_TypeKind::Date);
    if (v) field = v->GetDateValue();
    return v != nullptr;
}

// Ids come as id values; other modules may also send them as plain numbers.
bool ReadId(const Y_ExchangeItemClass& item, const char* key, X_Id& field)
{
    // A value that is neither an id nor one of the two integer kinds counts as missing and leaves
    // the field alone. Both integer widths are read through the 64-bit getter.
    const Y_ExchangeValue* v = item.GetItemValueNotNull(key);
    if (!v) return false;
    if (v->HasKind(X_TypeKind::Id)) field = v->GetYidValue();
    else if (v->HasKind(X_TypeKind::Int64) || v->HasKind(X_TypeKind::Int32)) field = Y_ID(v->GetInt64Value());
    else return false;
    return true;
}

// Makes an index over a single column. The name is passed apart from the column because the stored
// names do not follow from the column names.
void AddIndex(Y_DataContainerDef& def, const char* name, const Y_LStringW& column)
{
    def.AddIndex(new Y_IndexDef(name, column, false, true));
}

// Takes the result of an Add call directly. The column has already been appended when this runs,
// so the order of the calls is the order of the columns; a null result is passed over.
void AddNullable(Y_ColumnDef* column)
{
    if (column) column->SetAllowsNull(true);
}

}  // namespace

// ---- construction ----

Y_DorvFertigungsBeleg::Y_DorvFertigungsBeleg(IWorkSpace* workSpace) : IStorable(workSpace) {}

// SetEmpty does not touch the object's own id, so the id handed to the base class survives the
// clearing.
Y_DorvFertigungsBeleg::Y_DorvFertigungsBeleg(Y_ID id, IWorkSpace* workSpace) : IStorable(id, workSpace) { SetEmpty(); }

// The flag decides which of two ids is meant: true fills the reference m_belegId and leaves the
// object's own id unset here, false sets the object's own id.
Y_DorvFertigungsBeleg::Y_DorvFertigungsBeleg(Y_ID id, bool isBelegId)
{
    if (isBelegId) m_belegId = id;
    else SetYid(id);
}

Y_DorvFertigungsBeleg::Y_DorvFertigungsBeleg(const Y_LStringW& belegNr, const Y_LStringW& belegArt)
    : m_belegNr(belegNr), m_belegArt(belegArt)
{
}

// One entry per date: the date member, its remark member, the preferred kind of appointment, the
// plain kind used as fallback, and the print key. The order must equal the order of the date
// columns in CreateStaticDataContainerDef, since the row methods walk this table by position, and
// the order of the remark keys in CreateFieldContainerDef, which are matched by index.
const std::array<Y_DorvFertigungsBeleg::DatePair, 5>& Y_DorvFertigungsBeleg::DatePairs()
{
    static const std::array<DatePair, 5> pairs = {{
        {&Beleg::m_lieferDatum, &Beleg::m_lieferText, Y_TerminArt::NupaLieferTermin, Y_TerminArt::LieferTermin,
         "FAB_LIEFERDATUM"},
        {&Beleg::m_glasLieferDatum, &Beleg::m_glasLieferText, Y_TerminArt::TarxGlasLieferTermin,
         Y_TerminArt::GlasLieferTermin, "FAB_GLASLIEFERDATUM"},
        {&Beleg::m_rolladenLieferDatum, &Beleg::m_rolladenLieferText, Y_TerminArt::TarxRolladenLieferTermin,
         Y_TerminArt::RolladenLieferTermin, "FAX_ROLLADENLIEFERDATUM"},
        {&Beleg::m_fertigungsBeginn, &Beleg::m_fertigungsText, Y_TerminArt::NupaFertigungsBeginn,
         Y_TerminArt::FertigungsBeginn, "FAB_FERTIGUNGBEGINN"},
        {&Beleg::m_montageBeginn, &Beleg::m_montageText, Y_TerminArt::ZerpaMontageTermin, Y_TerminArt::MontageTermin,
         "FAB_MONTAGEBEGINN"},
    }};
    return pairs;
}

// Clears the document data but leaves the object's id, m_lovBelegId, m_belegId and the sort
// setting as they are. FromExchangeItem starts with this call, so an id missing from the item
// keeps its former value.
void Y_DorvFertigungsBeleg::SetEmpty()
{
    m_vorgangNr.Clear();
    m_belegNr.Clear();
    m_belegArt.Clear();
    m_urAuftragNr.Clear();
    m_bezeichnung.Clear();
    // The status gets the enum's own empty value instead of a null, the state from which a
    // document is later given a real status.
    m_fBelegStatus = Y_AtDorvBelegStatus::EmptyValue().Get();
    m_gpIdentNr.Clear();
    m_anschrift.Clear();
    m_land.Clear();
    // A cleared remark is an empty text, so the row still fits the NOT NULL remark columns.
    for (const DatePair& p : DatePairs()) {
        (this->*p.date).SetNull();
        (this->*p.text).Clear();
    }
    m_tour.Clear();
}

// ---- naming ----

Y_LStringW Y_DorvFertigungsBeleg::GetBelegArtT() const
{
    // Only two names are possible: production order kinds get the one, and everything else, a null
    // kind included, is called an Auftrag. The null test comes first so that the enum is asked
    // about real values only.
    if (!m_belegArt.IsNull() && Y_AtVKBelegArt().IstBetriebsAuftrag(m_belegArt.Get()))
        return Y_AtVKBelegArt::BetriebsAuftrag().GetT();
    return Y_AtVKBelegArt::Auftrag().GetT();
}

// Joins the kind's name and the number with a slash: number 4711 with a null kind gives the
// Auftrag text followed by "/4711". Kinds that share a name also share the key for the same
// number.
Y_LStringW Y_DorvFertigungsBeleg::GetStringKey() const { return GetBelegArtT() + "/" + m_belegNr.Get(); }

void Y_DorvFertigungsBeleg::SetSortByBelegNr(bool sort)
{
    // Switching off resets the sort setting only if it is on this column, so a sort by another
    // column is not lost.
    if (sort) m_sortInfo.SetSortColNbr(BelegNrColumn, true);
    else if (m_sortInfo.IsSortCol(BelegNrColumn)) m_sortInfo.Reset();
}

// ---- table ----

std::unique_ptr<Y_DataContainerDef> Y_DorvFertigungsBeleg::CreateStaticDataContainerDef()
{
    // The order of the Add calls fixes the position of each column. ToDataContainer and
    // FromDataContainer follow it without names, so a new column needs a matching step at the same
    // place in both. The kind and the status are integer columns although the members hold text;
    // the row methods convert them.
    auto def = std::make_unique<Y_DataContainerDef>(GetLockTableName(), Y_LStringW());
    def->SetVersionNumber(6);
    def->AddYidColumnPrimaryKey(GetColNameID());
    def->AddTimestampColumn(GetColNameModDate());
    def->AddYidColumn(GetColNameModUser());
    AddNullable(def->AddYidColumn(GetColNameLovBelegID()));
    AddNullable(def->AddStringColumn(GetColNameVorgangNr(), 50));
    AddNullable(def->AddYidColumn(GetColNameBelegID()));
    AddNullable(def->AddStringColumn(GetColNameBelegNr(), 50));
    AddNullable(def->AddIntColumn(GetColNameBelegArt()));
    AddNullable(def->AddStringColumn(GetColNameUrAuftragNr(), 30));
    AddNullable(def->AddStringColumn(GetColNameBezeichnung(), 50));
    AddNullable(def->AddIntColumn(GetColNameFBelegStatus()));
    AddNullable(def->AddStringColumn(GetColNameGPIdentNr(), 30));
    AddNullable(def->AddStringColumn(GetColNameGPVorname(), 50));
    AddNullable(def->AddStringColumn(GetColNameGPName(), 50));
    AddNullable(def->AddStringColumn(GetColNameGPStrasse(), 50));
    AddNullable(def->AddStringColumn(GetColNameGPPlz(), 20));
    AddNullable(def->AddStringColumn(GetColNameGPOrt(), 50));
    AddNullable(def->AddStringColumn(GetColNameGPLand(), LandLength));
    // The remarks are the only data columns that refuse NULL.
    AddNullable(def->AddDateColumn(GetColNameLieferDatum()));
    def->AddStringColumn(GetColNameLieferText(), 50);
    AddNullable(def->AddDateColumn(GetColNameGlasLieferDatum()));
    def->AddStringColumn(GetColNameGlasLieferText(), 50);
    AddNullable(def->AddDateColumn(GetColNameRolladenLieferDatum()));
    def->AddStringColumn(GetColNameRolladenLieferText(), 50);
    AddNullable(def->AddDateColumn(GetColNameFertigungsBeginn()));
    def->AddStringColumn(GetColNameFertigungsText(), 50);
    AddNullable(def->AddDateColumn(GetColNameMontageBeginn()));
    def->AddStringColumn(GetColNameMontageText(), 50);
    AddNullable(def->AddStringColumn(GetColNameTour(), 100));

    // The stored index names, spelled as the existing databases have them.
    AddIndex(*def, "INDEX_FAB_LOVBELEGID_ASC", GetColNameLovBelegID());
    AddIndex(*def, "INDEX_FAB_VORGANGNR_ASC", GetColNameVorgangNr());
    AddIndex(*def, "INDEX_FAB_BELEGID_ASC", GetColNameBelegID());
    AddIndex(*def, "INDEX_FAB_BELEGNR_ASC", GetColNameBelegNr());
    AddIndex(*def, "INDEX_FAB_IBELEGART_ASC", GetColNameBelegArt());
    AddIndex(*def, "INDEX_FAB_BEZEICHNUNG_ASC", GetColNameBezeichnung());
    AddIndex(*def, "INDEX_FAB_IFSTATUS_ASC", GetColNameFBelegStatus());
    AddIndex(*def, "INDEX_FAB_GPIDENTNR_ASC", GetColNameGPIdentNr());
    AddIndex(*def, "INDEX_FAB_VORNAME_ASC", GetColNameGPVorname());
    AddIndex(*def, "INDEX_FAB_NAME_ASC", GetColNameGPName());
    AddIndex(*def, "INDEX_FAB_STRASSE_ASC", GetColNameGPStrasse());
    AddIndex(*def, "INDEX_FAB_PLZ_ASC", GetColNameGPPlz());
    AddIndex(*def, "INDEX_FAB_ORT_ASC", GetColNameGPOrt());
    AddIndex(*def, "INDEX_FAB_LAND_ASC", GetColNameGPLand());
    AddIndex(*def, "INDEX_FAB_LIEFERTERMIN", GetColNameLieferDatum());
    AddIndex(*def, "INDEX_FAB_LIEFERTEEXT", GetColNameLieferText());
    AddIndex(*def, "INDEX_FAB_GLASLIEFERTERMIN", GetColNameGlasLieferDatum());
    AddIndex(*def, "INDEX_FAB_GLASLIEFERTEEXT", GetColNameGlasLieferText());
    AddIndex(*def, "INDEX_FAB_ROLLADENLIEFERTERMIN", GetColNameRolladenLieferDatum());
    AddIndex(*def, "INDEX_FAB_ROLLADENLIEFERTEEXT", GetColNameRolladenLieferText());
    AddIndex(*def, "INDEX_FAB_FERTIGUNGBEGINN", GetColNameFertigungsBeginn());
    AddIndex(*def, "INDEX_FAB_FERTIGUNGTEXT", GetColNameFertigungsText());
    AddIndex(*def, "INDEX_FAB_MONTAGEBEGINN", GetColNameMontageBeginn());
    AddIndex(*def, "INDEX_FAB_MONTAGETEXT", GetColNameMontageText());
    AddIndex(*def, "INDEX_FAB_URAUFTRAGNR_ASC", GetColNameUrAuftragNr());
    AddIndex(*def, "INDEX_FAB_TOUR_ASC", GetColNameTour());
    return def;
}

// Looks in the global map first and builds the definition only if the table has none there yet.
// Use the pointer the map returns, which need not be the definition just built; the map is handed
// the ownership, so callers must not delete it.
const Y_DataContainerDef* Y_DorvFertigungsBeleg::GetStaticDataContainerDef()
{
    Y_DataContainerDefMap& map = GetGlobalDataContainerDefMap();
    if (const Y_DataContainerDef* def = map.GetDataContDef(GetLockTableName())) return def;
    // The map keeps the first definition added, should two threads build one at the same time.
    return map.AddDataContDef(CreateStaticDataContainerDef());
}

std::unique_ptr<Y_Context> Y_DorvFertigungsBeleg::GetColContext(int column) const
{
    // The sorted column gets a context with the flag set and the sort order; any other column gets
    // a default one. ToDataContainer asks for the document number only, so just that column can
    // carry a sort mark.
    if (m_sortInfo.IsSortCol(column)) return std::make_unique<Y_Context>(Y_Flag(true), m_sortInfo.GetSortOrder());
    return std::make_unique<Y_Context>();
}

// Writes the values in the exact order of the column definition. The table name goes in as well,
// because FromDataContainer refuses a container that does not carry it.
void Y_DorvFertigungsBeleg::ToDataContainer(Y_DataContainer* c) const
{
    if (!c) return;
    c->SetTableName(GetLockTableName());
    c->Add(GetYid());
    c->Add(GetTimestamp());
    c->Add(GetModUser());
    c->Add(m_lovBelegId);
    c->Add(m_vorgangNr);
    c->Add(m_belegId);
    c->Add(m_belegNr, GetColContext(BelegNrColumn));
    // The member holds the enum value as text while the column is an integer, so the enum supplies
    // the database key. The status below is handled the same way, and FromDataContainer reverses
    // both.
    c->Add(Y_AtVKBelegArt::EnumValueToDBKey(m_belegArt));
    c->Add(m_urAuftragNr);
    c->Add(m_bezeichnung);
    c->Add(Y_AtDorvBelegStatus::EnumValueToDBKey(m_fBelegStatus));
    c->Add(m_gpIdentNr);
    c->Add(m_anschrift.GetVorname());
    c->Add(m_anschrift.GetName());
    c->Add(m_anschrift.GetStrasse());
    c->Add(m_anschrift.GetPlzStrasse());
    c->Add(m_anschrift.GetOrt());
    c->Add(m_land);
    // Adds date and remark alternately, as the columns are defined: delivery date, delivery
    // remark, glass delivery date and so on.
    for (const DatePair& p : DatePairs()) {
        c->Add(this->*p.date);
        c->Add(this->*p.text);
    }
    c->Add(m_tour);
}

// Mirror of ToDataContainer: every Get takes the next value, so leaving out or swapping one shifts
// all that follow. A null container or one of another table leaves the object unchanged.
void Y_DorvFertigungsBeleg::FromDataContainer(Y_DataContainer* c)
{
    if (!CheckDataCont(c)) return;
    // The container may have been read before; starting at the first column keeps the positional
    // reads in step.
    c->ResetReadPosition();
    // These locals take the values that cannot be read straight into a member of this class: those
    // set through setters and the two database keys that still need converting.
    X_Id id, modUser;
    X_DateTime modDate;
    X_Int32 art, status;
    X_String vorname, name, strasse, plz, ort;
    c->Get(id);
    c->Get(modDate);
    c->Get(modUser);
    c->Get(m_lovBelegId);
    c->Get(m_vorgangNr);
    c->Get(m_belegId);
    c->Get(m_belegNr);
    c->Get(art);
    c->Get(m_urAuftragNr);
    c->Get(m_bezeichnung);
    c->Get(status);
    c->Get(m_gpIdentNr);
    c->Get(vorname);
    c->Get(name);
    c->Get(strasse);
    c->Get(plz);
    c->Get(ort);
    c->Get(m_land);
    for (const DatePair& p : DatePairs()) {
        c->Get(this->*p.date);
        c->Get(this->*p.text);
    }
    c->Get(m_tour);
    SetYid(id);
    SetTimestamp(modDate);
    SetModUser(modUser);
    m_belegArt = Y_AtVKBelegArt::DBKeyToEnumValue(art);
    m_fBelegStatus = Y_AtDorvBelegStatus::DBKeyToEnumValue(status);
    m_anschrift.SetVorname(vorname);
    m_anschrift.SetName(name);
    m_anschrift.SetStrasse(strasse);
    m_anschrift.SetPlzStrasse(plz);
    m_anschrift.SetOrt(ort);
}

// Accepts a container only if it carries this class's table name, which ToDataContainer sets. The
// null test comes first, so a caller may use the pointer after a true result.
bool Y_DorvFertigungsBeleg::CheckDataCont(Y_DataContainer* c) const
{
    return c && c->GetTableName().Compare(GetLockTableName()) == 0;
}

// Copies the current values into the backup object by way of a row, so exactly what the table
// columns hold is kept; the sort setting, for example, is not. The result only tells whether a
// backup object was given.
bool Y_DorvFertigungsBeleg::SaveData(IStorable* backup)
{
    if (!backup) return false;
    Y_DataContainer row;
    ToDataContainer(&row);
    backup->FromDataContainer(&row);
    return true;
}

// The way back of SaveData: the backup writes a row and this object reads it. A row with another
// table name is ignored by FromDataContainer, and the values then stay as they are.
bool Y_DorvFertigungsBeleg::RejectData(IStorable* backup)
{
    if (!backup) return false;
    Y_DataContainer row;
    backup->ToDataContainer(&row);
    FromDataContainer(&row);
    return true;
}

// Gives a fresh object of the same class in the given work space and copies no values. To carry
// the values over, use a row, as SaveData does.
std::unique_ptr<IStorable> Y_DorvFertigungsBeleg::Clone(IWorkSpace* workSpace) const
{
    return std::make_unique<Y_DorvFertigungsBeleg>(workSpace);
}

// The new list is empty and sets up its own prototype in its constructor.
std::unique_ptr<IStorableSequenz> Y_DorvFertigungsBeleg::CloneList(IWorkSpace* workSpace) const
{
    return std::make_unique<Y_DorvFertigungsBelegListe>(workSpace);
}

// The text argument has no influence here; every call gives the same kind of object as Clone.
std::unique_ptr<IStorable> Y_DorvFertigungsBeleg::CreateObject(IWorkSpace* workSpace, const Y_LStringW&) const
{
    return Clone(workSpace);
}

bool Y_DorvFertigungsBeleg::Reload()
{
    // Without a work space nothing can be loaded and the result is false. ReloadObject also wants
    // a variable for its change flag, which is not passed on to the caller.
    IWorkSpace* ws = GetWorkSpace();
    bool changed = false;
    return ws && ws->ReloadObject(this, changed);
}

// Lets the visitor pick the method for this class without a cast; the result is the visitor's own
// answer, or false without a visitor.
bool Y_DorvFertigungsBeleg::Visit(IDorvFertigungsEntryVisitor* visitor) const
{
    return visitor && visitor->VisitFertigungsBeleg(this);
}

// ---- description for other modules ----

bool Y_DorvFertigungsBeleg::GetObjInfo(Y_VeltoObjInfo& info, int flags) const
{
    info.SetObjId(GetYid().Get());
    info.SetTyp(m_belegArt.Get());
    info.SetNr(m_belegNr.Get());
    info.SetBezeichnung(m_bezeichnung.Get());
    // Only the lowest bit matters here: flags 1 or 3 add the address as extra data, flags 0 or 2
    // do not.
    if (flags & 1) {
        auto address = std::make_unique<Y_ExchangeItemClass>("anschrift");
        m_anschrift.ToExchangeItem(address.get(), nullptr);
        info.AddAdditionalData(std::move(address));
    }
    return true;
}

// GetObjInfo has no failing path, so its result needs no test and the caller always receives a
// filled record.
std::unique_ptr<Y_VeltoObjInfo> Y_DorvFertigungsBeleg::CreateObjInfo(int flags) const
{
    auto info = std::make_unique<Y_VeltoObjInfo>();
    GetObjInfo(*info, flags);
    return info;
}

bool Y_DorvFertigungsBeleg::GetVeltoIdentity(Y_VeltoIdentity& identity, int flags) const
{
    Y_VeltoObjInfo info;
    if (!GetObjInfo(info, flags)) return false;
    identity.SetKind(Y_AtVeltoIdentity::Fertigung());
    identity.SetObjInfo(info);
    // Version and mandator come from the system settings; if there are none, the identity keeps
    // its defaults for both and the call still succeeds.
    if (ISystemSettings* system = YGetSettings()->GetSystemSetting()) {
        identity.SetVersionIdent(system->GetVersionIdent());
        identity.SetMandatorIdent(system->GetMandatorIdent());
    }
    return true;
}

std::unique_ptr<Y_VeltoIdentity> Y_DorvFertigungsBeleg::CreateVeltoIdentity(int flags) const
{
    auto identity = std::make_unique<Y_VeltoIdentity>();
    GetVeltoIdentity(*identity, flags);
    return identity;
}

// ---- exchange ----

bool Y_DorvFertigungsBeleg::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const
{
    // The keys, their spelling and the version number 1 form a contract with FromExchangeItem, so
    // change both methods together. Kind and status must arrive there as text, or the item is
    // refused.
    if (!item) return false;
    item->AddVersionEntry(1);
    item->AddValue("lovbelegid", m_lovBelegId);
    item->AddValue("vorgangsnr", m_vorgangNr);
    item->AddValue("fbelegid", m_belegId);
    item->AddValue("belegnr", m_belegNr);
    item->AddValue("belegart", m_belegArt);
    item->AddValue("urauftragnr", m_urAuftragNr);
    item->AddValue("bezeichnung", m_bezeichnung);
    item->AddValue("tour", m_tour);
    // Sends the enum value rather than the text for display, because FromExchangeItem builds the
    // enum from this string again.
    item->AddStringValue("belegstatus", GetFBelegStatus().Get());
    item->AddValue("gpnummer", m_gpIdentNr);
    item->AddValue("belegland", m_land);
    auto address = std::make_unique<Y_ExchangeItemClass>("beleganschrift");
    // An address that cannot be written makes the whole call fail. The item already holds the
    // values added so far, so the caller must not use it after false.
    if (!m_anschrift.ToExchangeItem(address.get(), info)) {
        YGetActiveErrorHandler()->ReportText("FBeleg-Anschrift invalid!");
        return false;
    }
    item->AddItem(std::move(address));
    item->AddValue("fertigungsbeginn", m_fertigungsBeginn);
    item->AddValue("fertigungstext", m_fertigungsText);
    item->AddValue("lieferdatum", m_lieferDatum);
    item->AddValue("liefertext", m_lieferText);
    item->AddValue("glaslieferdatum", m_glasLieferDatum);
    item->AddValue("glasliefertext", m_glasLieferText);
    // The two Rolladen keys begin with a capital letter, unlike their neighbours, and the reader
    // spells them the same way.
    item->AddValue("Rolladenlieferdatum", m_rolladenLieferDatum);
    item->AddValue("Rolladenliefertext", m_rolladenLieferText);
    item->AddValue("montagebeginn", m_montageBeginn);
    item->AddValue("montagetext", m_montageText);
    return true;
}

bool Y_DorvFertigungsBeleg::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info)
{
    // Clears before any check, so even a null item or an unsupported version leaves an emptied
    // document. After clearing, optional keys that are missing simply stay empty.
    SetEmpty();
    if (!item) return false;
    // Only version 1 is accepted, the number ToExchangeItem writes.
    if (item->CheckVersionRange(1, 1, __FILE__, __LINE__) < 1) return false;
    ReadId(*item, "lovbelegid", m_lovBelegId);
    ReadText(*item, "vorgangsnr", m_vorgangNr);
    ReadId(*item, "fbelegid", m_belegId);
    ReadText(*item, "belegnr", m_belegNr);
    // Kind and status are the two values without which the item is refused. A failure here leaves
    // the fields read so far filled, so the object is not to be used after false.
    if (!ReadText(*item, "belegart", m_belegArt)) return false;
    ReadText(*item, "urauftragnr", m_urAuftragNr);
    ReadText(*item, "bezeichnung", m_bezeichnung);
    ReadText(*item, "tour", m_tour);
    X_String status;
    if (!ReadText(*item, "belegstatus", status)) return false;
    Y_AtDorvBelegStatus value(status.Get());
    // A text that names no status makes the document available again.
    m_fBelegStatus = value.IsListed() ? value.Get() : Y_LStringW(Y_AtDorvBelegStatus::KeyVerfuegbar);
    ReadText(*item, "gpnummer", m_gpIdentNr);
    ReadText(*item, "belegland", m_land);
    // A missing address is accepted and leaves the cleared one; an address that is present but
    // unreadable fails the whole item.
    if (const Y_ExchangeItemClass* address = item->GetItemClass("beleganschrift")) {
        if (!m_anschrift.FromExchangeItem(address, info)) {
            YGetActiveErrorHandler()->ReportText("FBeleg: Anschrift invalid!");
            return false;
        }
    }
    ReadDate(*item, "fertigungsbeginn", m_fertigungsBeginn);
    ReadText(*item, "fertigungstext", m_fertigungsText);
    ReadDate(*item, "lieferdatum", m_lieferDatum);
    ReadText(*item, "liefertext", m_lieferText);
    ReadDate(*item, "glaslieferdatum", m_glasLieferDatum);
    ReadText(*item, "glasliefertext", m_glasLieferText);
    ReadDate(*item, "Rolladenlieferdatum", m_rolladenLieferDatum);
    ReadText(*item, "Rolladenliefertext", m_rolladenLieferText);
    ReadDate(*item, "montagebeginn", m_montageBeginn);
    ReadText(*item, "montagetext", m_montageText);
    return true;
}

// Reads the data of another component, whose keys differ from the exchange format above:
// "vorgangnummer" instead of "vorgangsnr", "belegid" instead of "fbelegid". It does not clear
// first, so optional values that are missing keep their former content, which lets
// UpdateFromExchangeData share this code. On a missing required value it stops, and the fields
// read before that stay changed.
bool Y_DorvFertigungsBeleg::InitFromExchangeData(const Y_ExchangeItem* item, Y_Error& error)
{
    const Y_ExchangeItemClass* data = item ? item->GetExchangeItemClass() : nullptr;
    if (!data) return false;
    // Records the name of the missing key and returns false, so that each check can report and
    // leave in one statement. Only the first missing key is reported.
    auto missing = [&error](const char* key) {
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {key});
        return false;
    };
    if (!ReadText(*data, "vorgangnummer", m_vorgangNr)) return missing("vorgangnummer");
    if (!ReadId(*data, "belegid", m_belegId)) return missing("belegid");
    // Two spellings are accepted, the short one first; the longer one is looked up only if the
    // short one gives no text. The error names the short one.
    if (!ReadText(*data, "belegnr", m_belegNr) && !ReadText(*data, "belegnummer", m_belegNr)) return missing("belegnr");
    if (!ReadText(*data, "belegart", m_belegArt)) return missing("belegart");
    ReadText(*data, "urbelegnr", m_urAuftragNr);
    if (!ReadText(*data, "bezeichnung", m_bezeichnung)) return missing("bezeichnung");
    // A new document becomes available; a known one keeps the status the component gave it.
    if (m_fBelegStatus.Get() == IEnum::UnknownKey) SetFBelegStatus_Verfuegbar();
    if (!ReadText(*data, "gpnummer", m_gpIdentNr)) return missing("gpnummer");

    if (const Y_ExchangeItemClass* address = data->GetItemClass("beleganschrift")) {
        // One variable serves all keys. It is used only after a successful read, so a value from
        // an earlier key cannot slip into a later field.
        X_String v;
        if (ReadText(*address, "vorname", v)) m_anschrift.SetVorname(v);
        if (ReadText(*address, "name", v)) m_anschrift.SetName(v);
        if (ReadText(*address, "strasse", v)) m_anschrift.SetStrasse(v);
        if (ReadText(*address, "plz", v)) m_anschrift.SetPlzStrasse(v);
        if (ReadText(*address, "ort", v)) m_anschrift.SetOrt(v);
        if (ReadText(*address, "land_iso", v)) {
            // The column holds 20 characters; a longer country name is cut so the document stays storable.
            if (const ILand* land = YGetLandServer()->GetLandByIsoCode(v.Get())) m_land = land->GetName().Left(LandLength);
            else m_land.Clear();
        }
    }
    // Without this sequence the known dates stay. If it is there, it replaces all five pairs, and
    // those it has no appointment for are cleared.
    if (const Y_ExchangeItemSequence* dates = data->GetItemSequence("techniktermine")) {
        Y_BelegTerminListe list;
        list.FromExchangeItem(dates, nullptr);
        UpdateBelegTermine(list);
    }
    // Unlike the dates, a missing tour is information: the document is no longer on one, so the
    // old name is removed.
    if (const Y_ExchangeItemClass* tourItem = data->GetItemClass("tourinfo")) {
        Y_AuslieferungTour tour;
        tour.FromExchangeItem(tourItem, nullptr);
        m_tour = tour.GetTourName();
    } else {
        m_tour.Clear();
    }
    return true;
}

// An update is the same as a first reading; the status test in InitFromExchangeData keeps a status
// that was already given.
bool Y_DorvFertigungsBeleg::UpdateFromExchangeData(const Y_ExchangeItem* item, Y_Error& error)
{
    return InitFromExchangeData(item, error);
}

// Sets every date and remark from the list. The planned kind wins if it is there and set,
// otherwise the plain kind is taken, and without either the pair is cleared. For example, with an
// unset NupaLieferTermin and a LieferTermin of 12 May, the delivery date becomes 12 May.
bool Y_DorvFertigungsBeleg::UpdateBelegTermine(const Y_BelegTerminListe& dates)
{
    for (const DatePair& p : DatePairs()) {
        X_Date& date = this->*p.date;
        X_String& text = this->*p.text;
        // Being in the list is not enough, as a planned appointment without a date must not hide
        // the plain one. Contains is asked first, so Get is called only for kinds the list has.
        const bool planned = dates.Contains(p.planned) && dates.Get(p.planned).IsSet();
        if (planned || dates.Contains(p.plain)) {
            // Date and remark are taken from the same appointment, so a remark never ends up
            // beside a date of the other kind.
            const Y_Termin t = dates.Get(planned ? p.planned : p.plain);
            date = t.GetDatum();
            text = t.GetBemerkung();
        } else {
            date.SetNull();
            text.Clear();
        }
    }
    return true;
}

// ---- print fields ----

bool Y_DorvFertigungsBeleg::CreateFieldContainerDef(Y_FieldContainerDef* def, Y_FieldContainerDefInfo*)
{
    // Every key declared here needs its answer in FillFieldContainer, which compares the same
    // strings; a key added in one place only would be offered but never filled, or the reverse.
    if (!def) return false;
    if (Y_FieldDef* f = def->AddStringField("FAB_BELEGART", 30, "Belegart"))
        f->SetChooser(IObjectChooser_SC(CreateEnumChooser(Y_AtVKBelegArt()), false));
    def->AddStringField("FAB_BELEGNR", 20, "Belegnummer");

    // These fields form a group of their own, so they are requested by a compound key whose first
    // part is FAB_NP_FBELEG.
    auto beleg = std::make_unique<Y_FieldContainerDef>("FAB_NP_FBELEG", 0);
    beleg->AddStringField("FAB_BEZEICHNUNG", 50, "Bezeichnung");
    beleg->AddStringField("FAB_VORGANGNR", 20, "Vorgangsnummer");
    beleg->AddStringField("FAB_URAUFTRAGNR", 50, "UrAuftragsnummer");
    if (Y_FieldDef* f = beleg->AddStringField("FAB_FBELEGSTATUS", 30, "Belegstatus"))
        f->SetChooser(IObjectChooser_SC(CreateEnumChooser(Y_AtDorvBelegStatus()), false));
    beleg->AddStringField("FAB_GPIDENTNR", 20, "Kundennummer");
    beleg->AddStringField("FAB_GPVORNAME", 50, "Vorname");
    beleg->AddStringField("FAB_GPNAME", 50, "Name");
    beleg->AddStringField("FAB_GPSTRASSE", 50, "Straße");
    beleg->AddStringField("FAB_GPPLZ", 20, "PLZ");
    beleg->AddStringField("FAB_GPORT", 50, "Ort");
    beleg->AddStringField("FAB_GPLAND", 20, "Land");
    def->AddFieldContainerDef("FAB_NP_FBELEG", std::move(beleg));

    // Must have the same order and length as DatePairs, since the loop below joins the two by
    // index: entry 2 puts FAX_ROLLADENLIEFERTEXT beside FAX_ROLLADENLIEFERDATUM.
    static const char* const remarks[][2] = {{"FAB_LIEFERTEXT", "Liefertext"},
                                             {"FAB_GLASLIEFERTEXT", "Glasliefertext"},
                                             {"FAX_ROLLADENLIEFERTEXT", "Rolladenliefertext"},
                                             {"FAB_FERTIGUNGTEXT", "Fertigungstext"},
                                             {"FAB_MONTAGETEXT", "Montagetext"}};
    for (std::size_t i = 0; i < DatePairs().size(); ++i) {
        const char* key = DatePairs()[i].printKey;
        // A date is a container and not a plain field, so that a form can ask for its parts;
        // Y_DateValue defines them here and answers them in FillFieldContainer.
        auto date = std::make_unique<Y_FieldContainerDef>(key, 0);
        Y_VeltoPrinting::Y_DateValue::CreateFieldDef(date.get());
        def->AddFieldContainerDef(key, std::move(date));
        def->AddStringField(remarks[i][0], 50, remarks[i][1]);
    }
    def->AddStringField("FAB_TOUR", 50, "Tour");
    return true;
}

bool Y_DorvFertigungsBeleg::FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item,
                                               Y_FieldContainerInfo* info) const
{
    using K = Y_FieldContainerItem;
    auto answer = [&item](const Y_LStringW& text) {
        item.GetValue().SetStringValue(text);
        return true;
    };
    // Keys without a child part are the plain fields. A date key alone is not among them and gives
    // false, because a date is answered only through one of its parts.
    if (!K::IsKeyForChild(key)) {
        if (K::CompareKeys(key, "FAB_BELEGART")) return answer(GetBelegArtT());
        if (K::CompareKeys(key, "FAB_BELEGNR")) return answer(m_belegNr.Get());
        if (K::CompareKeys(key, "FAB_LIEFERTEXT")) return answer(m_lieferText.Get());
        if (K::CompareKeys(key, "FAB_GLASLIEFERTEXT")) return answer(m_glasLieferText.Get());
        if (K::CompareKeys(key, "FAX_ROLLADENLIEFERTEXT")) return answer(m_rolladenLieferText.Get());
        if (K::CompareKeys(key, "FAB_FERTIGUNGTEXT")) return answer(m_fertigungsText.Get());
        if (K::CompareKeys(key, "FAB_MONTAGETEXT")) return answer(m_montageText.Get());
        if (K::CompareKeys(key, "FAB_TOUR")) return answer(m_tour.Get());
        return false;
    }
    // Splits off the group name; the rest names the field within the group. An unknown field of
    // FAB_NP_FBELEG matches no date key below either and ends in the final false.
    Y_LStringW first, rest;
    K::SplitKey(key, first, rest);
    if (K::CompareKeys(first, "FAB_NP_FBELEG")) {
        if (K::CompareKeys(rest, "FAB_BEZEICHNUNG")) return answer(m_bezeichnung.Get());
        if (K::CompareKeys(rest, "FAB_VORGANGNR")) return answer(m_vorgangNr.Get());
        if (K::CompareKeys(rest, "FAB_URAUFTRAGNR")) return answer(m_urAuftragNr.Get());
        if (K::CompareKeys(rest, "FAB_FBELEGSTATUS")) return answer(GetFBelegStatus().GetT());
        if (K::CompareKeys(rest, "FAB_GPIDENTNR")) return answer(m_gpIdentNr.Get());
        if (K::CompareKeys(rest, "FAB_GPVORNAME")) return answer(m_anschrift.GetVorname().Get());
        if (K::CompareKeys(rest, "FAB_GPNAME")) return answer(m_anschrift.GetName().Get());
        if (K::CompareKeys(rest, "FAB_GPSTRASSE")) return answer(m_anschrift.GetStrasse().Get());
        if (K::CompareKeys(rest, "FAB_GPPLZ")) return answer(m_anschrift.GetPlzStrasse().Get());
        if (K::CompareKeys(rest, "FAB_GPORT")) return answer(m_anschrift.GetOrt().Get());
        if (K::CompareKeys(rest, "FAB_GPLAND")) return answer(m_land.Get());
    }
    // The print key finds the pair, so a further date in DatePairs is answered here without new
    // code.
    for (const DatePair& p : DatePairs()) {
        if (!K::CompareKeys(first, p.printKey)) continue;
        Y_VeltoPrinting::Y_DateValue value;
        const X_Date& date = this->*p.date;
        // A null date is passed on as an empty value, so its parts are still answered by
        // Y_DateValue instead of being reported as unknown keys.
        if (date.IsNull()) value.Empty();
        else value.Set(date.Get());
        return value.FillFieldContainer(rest, item, info);
    }
    return false;
}

// ---- comparators ----

AT_Ordnung Y_DorvFertigungsBeleg::CompareByBelegNr(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetBelegNr().Get(); });
}
// Orders by the status value itself, not by the text from GetT that the print field shows, so the
// order can differ from the alphabetical order of the printed names.
AT_Ordnung Y_DorvFertigungsBeleg::CompareByBelegStatus(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetFBelegStatus().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByBezeichnung(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetBezeichnung().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByGPIdentNr(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetGPIdentNr().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByLand(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetLand().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByTour(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetTour().Get(); });
}
// The five address comparators starting here reach through the address object, as the document has
// no members of its own for these parts.
AT_Ordnung Y_DorvFertigungsBeleg::CompareByVorname(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetAnschrift().GetVorname().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByName(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetAnschrift().GetName().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByStrasse(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetAnschrift().GetStrasse().Get(); });
}
// Postal codes are texts, so leading zeros and country prefixes take part in the comparison.
AT_Ordnung Y_DorvFertigungsBeleg::CompareByPlz(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetAnschrift().GetPlzStrasse().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByOrt(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetAnschrift().GetOrt().Get(); });
}
// The date comparators name only the getter; the lambda returns a copy of the date, which ByDate
// then compares.
AT_Ordnung Y_DorvFertigungsBeleg::CompareByLieferDatum(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Beleg& d) { return d.GetLieferDatum(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByLieferText(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetLieferText().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByGlasLieferDatum(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Beleg& d) { return d.GetGlasLieferDatum(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByGlasLieferText(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetGlasLieferText().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByRolladenLieferDatum(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Beleg& d) { return d.GetRolladenLieferDatum(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByRolladenLieferText(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetRolladenLieferText().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByFertigungsBeginn(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Beleg& d) { return d.GetFertigungsBeginn(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByFertigungsText(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetFertigungsText().Get(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByMontageBeginn(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Beleg& d) { return d.GetMontageBeginn(); });
}
AT_Ordnung Y_DorvFertigungsBeleg::CompareByMontageText(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Beleg& d) { return d.GetMontageText().Get(); });
}

// ---- list ----

Y_DorvFertigungsBelegListe::Y_DorvFertigungsBelegListe(IWorkSpace* workSpace) : IStorableSequenz(workSpace)
{
    // The prototype tells the base list which class its elements have; it gets the same work space
    // as the list.
    SetPrototype(std::make_unique<Y_DorvFertigungsBeleg>(workSpace));
}

// Spares callers the cast. An element of another class comes back as null, so test the result. The
// base class must be named in the call, since a plain GetElement would call this method again
// without end.
Y_DorvFertigungsBeleg* Y_DorvFertigungsBelegListe::GetElement(int index) const
{
    return dynamic_cast<Y_DorvFertigungsBeleg*>(IStorableSequenz::GetElement(index));
}
