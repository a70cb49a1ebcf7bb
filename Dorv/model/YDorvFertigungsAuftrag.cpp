/*
 * Maps a production order between memory, its database row, exchange items and print fields, and
 * supplies sort functions, short descriptions and the typed list. The database row is positional:
 * the column table, ToDataContainer and FromDataContainer must take the columns in the same order.
 * For the country of each address the ISO code leads, while id and name are looked up on demand
 * and remembered through landLoaded. The planning rows travel in the details blob; a blob that
 * cannot be read is kept as bytes and written back until the plan is replaced or cleared.
 */
#include "Dorv/model/YDorvFertigungsAuftrag.h"

#include "Dorv/model/YDorvExchangeValues.h"
#include "Dorv/model/YDorvHelper.h"

namespace {

using Auftrag = Y_DorvFertigungsAuftrag;
using DorvExchange::Read;
constexpr int LandLength = 20;   // FAX_BELEG_LAND, FAX_LIEFER_LAND

// ---- table definition ----

enum class Col { Id, Stamp, User, Int, Date, Blob, Text };
// One column of the order table. The name is held as a function pointer and asked for when the
// definition is built. The size is used for Text columns alone; the other kinds carry 0.
struct ColumnDef {
    Y_LStringW (*name)();
    Col kind;
    int size;
    bool nullable;
};

// The order of the entries is a contract, because values are written and read by position without
// a look at the names. There are 15 leading columns, 18 for the document address, 18 for the
// delivery address and 13 at the end, 64 in total. A new column needs its place here, in
// ToDataContainer and in FromDataContainer.
const ColumnDef* Columns(int& count)
{
    using A = Auftrag;
    static const ColumnDef cols[] = {
        {&A::GetColNameID, Col::Id, 0, false},
        {&A::GetColNameModDate, Col::Stamp, 0, false},
        {&A::GetColNameModUser, Col::User, 0, false},
        {&A::GetColNameFAuftragArt, Col::Int, 0, false},
        {&A::GetColNameFAuftragNr, Col::Text, 50, false},
        {&A::GetColNameBezeichnung, Col::Text, 50, false},
        {&A::GetColNameErfDatum, Col::Date, 0, false},
        {&A::GetColNameErfasser, Col::Text, 10, false},
        {&A::GetColNameAuftragStatus, Col::Int, 0, false},
        {&A::GetColNameAuftragDatum, Col::Date, 0, true},
        {&A::GetColNameAuftragUser, Col::Text, 10, false},
        {&A::GetColNameDruckStatus, Col::Int, 0, false},
        {&A::GetColNameDruckDatum, Col::Date, 0, true},
        {&A::GetColNameDruckUser, Col::Text, 10, false},
        {&A::GetColNameGPIdentNr, Col::Text, 30, false},
        {&A::GetColNameGPAnrede, Col::Text, 50, false},
        {&A::GetColNameGPVorname, Col::Text, 50, false},
        {&A::GetColNameGPName, Col::Text, 50, false},
        {&A::GetColNameGPZusatz, Col::Text, 50, false},
        {&A::GetColNameGPZusatz2, Col::Text, 50, false},
        {&A::GetColNameGPStrasse, Col::Text, 50, false},
        {&A::GetColNameGPPlzStrasse, Col::Text, 20, false},
        {&A::GetColNameGPPostfach, Col::Text, 20, false},
        {&A::GetColNameGPPlzPostfach, Col::Text, 20, false},
        {&A::GetColNameGPOrt, Col::Text, 50, false},
        {&A::GetColNameGPISOLand, Col::Text, 3, false},
        {&A::GetColNameGPLand, Col::Text, LandLength, false},
        {&A::GetColNameGPTelefon1, Col::Text, 50, false},
        {&A::GetColNameGPTelText1, Col::Text, 50, false},
        {&A::GetColNameGPTelefon2, Col::Text, 50, false},
        {&A::GetColNameGPTelText2, Col::Text, 50, false},
        {&A::GetColNameGPEMail, Col::Text, 50, false},
        {&A::GetColNameGPEMailText, Col::Text, 50, false},
        {&A::GetColNameLIAnrede, Col::Text, 50, false},
        {&A::GetColNameLIVorname, Col::Text, 50, false},
        {&A::GetColNameLIName, Col::Text, 50, false},
        {&A::GetColNameLIZusatz, Col::Text, 50, false},
        {&A::GetColNameLIZusatz2, Col::Text, 50, false},
        {&A::GetColNameLIStrasse, Col::Text, 50, false},
        {&A::GetColNameLIPlzStrasse, Col::Text, 20, false},
        {&A::GetColNameLIPostfach, Col::Text, 20, false},
        {&A::GetColNameLIPlzPostfach, Col::Text, 20, false},
        {&A::GetColNameLIOrt, Col::Text, 50, false},
        {&A::GetColNameLIISOLand, Col::Text, 3, false},
        {&A::GetColNameLILand, Col::Text, LandLength, false},
        {&A::GetColNameLITelefon1, Col::Text, 50, false},
        {&A::GetColNameLITelText1, Col::Text, 50, false},
        {&A::GetColNameLITelefon2, Col::Text, 50, false},
        {&A::GetColNameLITelText2, Col::Text, 50, false},
        {&A::GetColNameLIEMail, Col::Text, 50, false},
        {&A::GetColNameLIEMailText, Col::Text, 50, false},
        {&A::GetColNameLieferDatum, Col::Date, 0, true},
        {&A::GetColNameLieferText, Col::Text, 50, false},
        {&A::GetColNameGlasLieferDatum, Col::Date, 0, true},
        {&A::GetColNameGlasLieferText, Col::Text, 50, false},
        {&A::GetColNameRolladenLieferDatum, Col::Date, 0, true},
        {&A::GetColNameRolladenLieferText, Col::Text, 50, false},
        {&A::GetColNameFertigungsBeginn, Col::Date, 0, true},
        {&A::GetColNameFertigungsText, Col::Text, 50, false},
        {&A::GetColNameMontageBeginn, Col::Date, 0, true},
        {&A::GetColNameMontageText, Col::Text, 50, false},
        {&A::GetColNameTechnikModule, Col::Int, 0, true},
        {&A::GetColNameFPlanung, Col::Int, 0, true},
        {&A::GetColNameDetails, Col::Blob, 0, true},
    };
    count = static_cast<int>(std::size(cols));
    return cols;
}

// ---- comparators ----

// The order behind a list element; a null or foreign element counts as an empty order.
const Auftrag& AsAuftrag(IStorable* p)
{
    // dynamic_cast gives null for a null pointer as well as for another type, so both cases end at
    // this one object. It is static because the function returns a reference, which has to stay
    // valid after the call.
    static const Auftrag empty;
    const Auftrag* a = dynamic_cast<const Auftrag*>(p);
    return a ? *a : empty;
}

// Compares two orders by a text that the passed function picks from each of them. Case is ignored,
// so "Abc" and "ABC" count as equal and their order is left to the sort.
template <class F>
AT_Ordnung ByText(IStorable* a, IStorable* b, F value)
{
    return YOrdnungFromInt(Y_LStringW(value(AsAuftrag(a))).CompareNoCase(Y_LStringW(value(AsAuftrag(b)))));
}

// The same pattern for dates: the picked values must have a Compare method whose integer result
// gives the order.
template <class F>
AT_Ordnung ByDate(IStorable* a, IStorable* b, F value)
{
    return YOrdnungFromInt(value(AsAuftrag(a)).Compare(value(AsAuftrag(b))));
}

// ---- print fields ----

void AddDateContainer(Y_FieldContainerDef& def, const char* key)
{
    // The container carries the same key as its place in the parent. Its sub-fields come from
    // Y_DateValue, the class that AnswerDate later asks for the values, so definition and answer
    // stay in step.
    auto date = std::make_unique<Y_FieldContainerDef>(key, 0);
    Y_VeltoPrinting::Y_DateValue::CreateFieldDef(date.get());
    def.AddFieldContainerDef(key, std::move(date));
}

template <class Enum>
void AddEnumField(Y_FieldContainerDef& def, const char* key, int length, const char* label)
{
    // The chooser is attached only when a field was really created; AddStringField's result is
    // tested for null first.
    if (Y_FieldDef* f = def.AddStringField(key, length, label))
        f->SetChooser(IObjectChooser_SC(CreateEnumChooser(Enum()), false));
}

void AddContactFields(Y_FieldContainerDef& def)
{
    // These keys serve the document address and the delivery address alike, although they all say
    // GP. The container key in front of them tells the two apart, and FillFieldContainer picks the
    // matching Kontakte by it.
    def.AddStringField("FAX_GPTELEFON1", 50, "Telefon1");
    def.AddStringField("FAX_GPTELTEXT1", 50, "Telefon1-Beschreibung");
    def.AddStringField("FAX_GPTELEFON2", 50, "Telefon2");
    def.AddStringField("FAX_GPTELTEXT2", 50, "Telefon2-Beschreibung");
    def.AddStringField("FAX_GPEMAIL", 50, "EMail");
    def.AddStringField("FAX_GPEMAILTEXT", 50, "EMail-Beschreibung");
}

// A date answers the sub-field the rest of the path names; an empty date answers empty values.
bool AnswerDate(const Y_Date& date, bool empty, const Y_LStringW& rest, Y_FieldContainerItem& item,
                Y_FieldContainerInfo* info)
{
    // The emptiness comes as a separate flag, so a caller can decide on it itself. The overload
    // below takes it from the null state of the X_Date.
    Y_VeltoPrinting::Y_DateValue value;
    if (empty) value.Empty();
    else value.Set(date);
    return value.FillFieldContainer(rest, item, info);
}

bool AnswerDate(const X_Date& date, const Y_LStringW& rest, Y_FieldContainerItem& item, Y_FieldContainerInfo* info)
{
    return AnswerDate(date.Get(), date.IsNull(), rest, item, info);
}

}  // namespace

// ---- fields ----

void Y_DorvFertigungsAuftrag::Kontakte::Clear()
{
    // The flag is reset together with the texts, since a look-up remembered for the old ISO code
    // would otherwise pass for one of the cleared code.
    for (X_String* s : {&isoLand, &land, &telefon1, &telText1, &telefon2, &telText2, &eMail, &eMailText}) s->Clear();
    landLoaded = false;
}

// Cuts a long text so that the result, dots included, is exactly the permitted length. With a
// limit of 50, a text of 60 characters keeps its first 47 and gets "..." behind them, while one of
// exactly 50 stays whole.
void Y_DorvFertigungsAuftrag::SetBezeichnung(const Y_LStringW& v)
{
    const int max = GetBezeichnungLength();
    m_bezeichnung = v.GetLength() > max ? v.Left(max - 3) + "..." : v;
}

void Y_DorvFertigungsAuftrag::SetIncludedModulKeys(const Y_String_Set& modulKeys)
{
    // Each known module key owns one bit, so the sum says exactly which ones were in the set:
    // "veltoro" and "veltoro3d" together give 1 + 4 = 5. Keys not listed here are ignored, and an
    // empty set stores 0, not NULL.
    int mask = 0;
    if (modulKeys.Contains("veltoro")) mask += 1;
    if (modulKeys.Contains("veltomirl")) mask += 2;
    if (modulKeys.Contains("veltoro3d")) mask += 4;
    m_technikModule = mask;
}

// Replaces the plan by copies of the given rows, skipping null elements. A null list is refused
// with false and changes nothing, whereas an empty list is accepted and clears the plan.
bool Y_DorvFertigungsAuftrag::SetFPlanungListe(const Y_DorvFPlanungHelperRowListe* rows)
{
    if (!rows) return false;
    // Copies first: the given list may be this order's own.
    Y_DorvFPlanungHelperRowListe copies;
    for (const auto& row : *rows)
        if (row) copies.AddTail(row->CreateCopy());
    ResetFPlanungListe();
    m_fPlanungListe = std::move(copies);
    // With no rows the order keeps the state ResetFPlanungListe has just set: plan flag 0 and
    // empty details.
    if (m_fPlanungListe.Anzahl() > 0) {
        m_fPlanung = 1;
        SetEmptyDetails(false);
    }
    return true;
}

void Y_DorvFertigungsAuftrag::ResetFPlanungListe()
{
    m_fPlanungListe.RemoveAll();
    // The unread bytes must go too. ToDataContainer looks at them before the rows, so bytes left
    // here would be written back in place of a new plan.
    m_unreadDetails = X_Blob();
    SetEmptyDetails(true);
    m_fPlanung = 0;
}

void Y_DorvFertigungsAuftrag::SetPositionsSelectionList(const Y_Yid_Array& ids)
{
    // The selection is working data: SetEmpty, FillFertigungsAuftragKopie, the table row and the
    // exchange item leave it alone.
    m_selection = ids;
}

void Y_DorvFertigungsAuftrag::AddPositionsSelectionList(const Y_Yid_Array& ids)
{
    m_selection.Append(ids);
}

// ---- countries ----

void Y_DorvFertigungsAuftrag::LoadLand(const Kontakte& k, Y_Anschrift& address)
{
    // Derives the country's id and name from the ISO code, once for each code. The const getters
    // call this too, so the values it sets act as a cache and not as a change to the order.
    if (k.landLoaded) return;
    // Set before the look-up and whatever its result, so an unknown code is not searched for again
    // on the next call.
    k.landLoaded = true;
    if (const ILand* land = YGetLandServer()->GetLandByIsoCode(k.isoLand.Get())) {
        address.SetLand(land->GetId());
        // The column holds 20 characters; a longer name is cut so that the order stays storable.
        k.land = land->GetName().Left(LandLength);
    } else {
        // An unknown code clears both the id and the name. The getters of the country name rely on
        // the null id to answer an empty text.
        address.ClearLand();
        k.land.Clear();
    }
}

void Y_DorvFertigungsAuftrag::SetIdLand(Kontakte& k, Y_Anschrift& address, const Y_ID& landId)
{
    // Works the other way round from LoadLand: the id is given and the ISO code follows from it.
    // An id the country server does not know clears the code.
    const ILand* land = YGetLandServer()->GetLandById(landId);
    address.SetLand(landId);
    if (land) k.isoLand = land->GetIsoCode();
    else k.isoLand.Clear();
}

void Y_DorvFertigungsAuftrag::SetBelegISOLand(const Y_LStringW& isoCode)
{
    m_beleg.isoLand = isoCode;
    // The flag has to be dropped before the load. With it still set, LoadLand would return at once
    // and the address would keep the id and name of the previous country.
    m_beleg.landLoaded = false;
    LoadBelegLand();
}

void Y_DorvFertigungsAuftrag::SetLieferISOLand(const Y_LStringW& isoCode)
{
    m_liefer.isoLand = isoCode;
    m_liefer.landLoaded = false;
    LoadLieferLand();
}

void Y_DorvFertigungsAuftrag::SetIdBelegLand(const Y_ID& landId) { SetIdLand(m_beleg, m_belegAnschrift, landId); }
void Y_DorvFertigungsAuftrag::SetIdLieferLand(const Y_ID& landId) { SetIdLand(m_liefer, m_lieferAnschrift, landId); }
void Y_DorvFertigungsAuftrag::LoadBelegLand() const { LoadLand(m_beleg, m_belegAnschrift); }
void Y_DorvFertigungsAuftrag::LoadLieferLand() const { LoadLand(m_liefer, m_lieferAnschrift); }

Y_LStringW Y_DorvFertigungsAuftrag::GetBelegLand() const
{
    // The load comes first because the test below reads the id that LoadLand sets or clears.
    LoadBelegLand();
    return m_belegAnschrift.GetLandId().IsNull() ? Y_LStringW() : m_beleg.land.Get();
}

Y_LStringW Y_DorvFertigungsAuftrag::GetLieferLand() const
{
    LoadLieferLand();
    return m_lieferAnschrift.GetLandId().IsNull() ? Y_LStringW() : m_liefer.land.Get();
}

// ---- last change ----

namespace {
// Finds the user who last changed the order. The result is null when there is no user manager,
// when the order records no such user, or when the manager does not know the id. The three getters
// below turn that null into an empty text or an empty id.
const Y_User* ModUserOf(const Auftrag& a)
{
    IUserManager* users = YGetSettings()->GetUserManager();
    return users && !a.GetModUser().IsNull() ? users->GetUserById(a.GetModUser().Get()) : nullptr;
}
}  // namespace

Y_LStringW Y_DorvFertigungsAuftrag::GetModUserKey() const
{
    const Y_User* u = ModUserOf(*this);
    return u ? u->GetKey() : Y_LStringW();
}

Y_LStringW Y_DorvFertigungsAuftrag::GetModUserName() const
{
    const Y_User* u = ModUserOf(*this);
    return u ? u->GetName() : Y_LStringW();
}

Y_ID Y_DorvFertigungsAuftrag::GetIdModUser() const
{
    const Y_User* u = ModUserOf(*this);
    return u ? u->GetId() : Y_ID();
}

// ---- clearing and copying ----

void Y_DorvFertigungsAuftrag::SetEmpty()
{
    // The three enumerations go back to the empty value that their own type defines. The id, the
    // time stamp and the changing user are not touched in this method.
    m_art = Y_AtFAuftragArt::EmptyValue().Get();
    m_status = Y_AtDorvAuftragStatus::EmptyValue().Get();
    m_druckStatus = Y_AtDorvAuftragDruckStatus::EmptyValue().Get();
    // Cleared texts are empty texts: the text columns refuse NULL.
    for (X_String* s : {&m_fAuftragNr, &m_bezeichnung, &m_erfasser, &m_statusUser, &m_druckUser, &m_gpIdentNr,
                        &m_lieferText, &m_glasLieferText, &m_rolladenLieferText, &m_fertigungsText, &m_montageText})
        s->Clear();
    for (X_Date* d : {&m_erfDatum, &m_statusDatum, &m_druckDatum, &m_lieferDatum, &m_glasLieferDatum,
                      &m_rolladenLieferDatum, &m_fertigungsBeginn, &m_montageBeginn})
        d->SetNull();
    // Unlike the texts, these two number columns allow NULL. An emptied order has no plan flag at
    // all, whereas ResetFPlanungListe sets it to 0.
    m_technikModule.SetNull();
    m_fPlanung.SetNull();
    m_belegAnschrift.Clear();
    m_lieferAnschrift.Clear();
    m_beleg.Clear();
    m_liefer.Clear();
    // Rows and unread bytes are two forms of the same plan, so both are dropped before the details
    // are marked empty.
    m_fPlanungListe.RemoveAll();
    m_unreadDetails = X_Blob();
    SetEmptyDetails(true);
}

bool Y_DorvFertigungsAuftrag::FillFertigungsAuftragKopie(const Y_DorvFertigungsAuftrag* source)
{
    if (!source) return false;
    // Copying an order onto itself is a success with nothing to do. It leaves before the field
    // copies and before the plan is rebuilt.
    if (source == this) return true;
    // The copy stands for the same order and takes over its id; it is not a new order. Time stamp
    // and changing user are not carried over.
    SetYid(source->GetYid());
    m_art = source->m_art;
    m_fAuftragNr = source->m_fAuftragNr;
    m_bezeichnung = source->m_bezeichnung;
    m_erfDatum = source->m_erfDatum;
    m_erfasser = source->m_erfasser;
    m_status = source->m_status;
    m_statusDatum = source->m_statusDatum;
    m_statusUser = source->m_statusUser;
    m_druckStatus = source->m_druckStatus;
    m_druckDatum = source->m_druckDatum;
    m_druckUser = source->m_druckUser;
    m_gpIdentNr = source->m_gpIdentNr;
    m_lieferDatum = source->m_lieferDatum;
    m_lieferText = source->m_lieferText;
    m_glasLieferDatum = source->m_glasLieferDatum;
    m_glasLieferText = source->m_glasLieferText;
    m_rolladenLieferDatum = source->m_rolladenLieferDatum;
    m_rolladenLieferText = source->m_rolladenLieferText;
    m_fertigungsBeginn = source->m_fertigungsBeginn;
    m_fertigungsText = source->m_fertigungsText;
    m_montageBeginn = source->m_montageBeginn;
    m_montageText = source->m_montageText;
    m_belegAnschrift = source->m_belegAnschrift;
    m_beleg = source->m_beleg;
    m_lieferAnschrift = source->m_lieferAnschrift;
    m_liefer = source->m_liefer;
    m_technikModule = source->m_technikModule;
    // Copies the rows with their ids, so split links between them still hold. Positions and cells
    // attached for editing are not part of a row copy.
    SetFPlanungListe(&source->m_fPlanungListe);
    // This must follow SetFPlanungListe, which empties the unread bytes by way of
    // ResetFPlanungListe. In the other order the copy would lose a plan that could not be read,
    // and saving it would not write those bytes back.
    m_unreadDetails = source->m_unreadDetails;
    if (HasUnreadDetails()) SetEmptyDetails(false);
    // The flags came along with the contact data above. Resetting them makes the copy look its
    // countries up again when they are first asked for.
    m_beleg.landLoaded = m_liefer.landLoaded = false;
    return true;
}

std::unique_ptr<IStorable> Y_DorvFertigungsAuftrag::Clone(IWorkSpace* workSpace) const
{
    // Gives an empty order of the same type in the given workspace. The values are not copied;
    // FillFertigungsAuftragKopie does that.
    return std::make_unique<Y_DorvFertigungsAuftrag>(workSpace);
}

std::unique_ptr<IStorableSequenz> Y_DorvFertigungsAuftrag::CloneList(IWorkSpace* workSpace) const
{
    return std::make_unique<Y_DorvFertigungsAuftragListe>(workSpace);
}

std::unique_ptr<IStorable> Y_DorvFertigungsAuftrag::CreateObject(IWorkSpace* workSpace, const Y_LStringW&) const
{
    return Clone(workSpace);
}

bool Y_DorvFertigungsAuftrag::Reload()
{
    IWorkSpace* ws = GetWorkSpace();
    // ReloadObject reports here whether anything changed. The caller of Reload learns just whether
    // the reload worked, and gets false for an order without a workspace.
    bool changed = false;
    return ws && ws->ReloadObject(this, changed);
}

bool Y_DorvFertigungsAuftrag::Visit(IDorvFertigungsEntryVisitor* visitor) const
{
    return visitor && visitor->VisitFertigungsAuftrag(this);
}

// ---- table ----

std::unique_ptr<Y_DataContainerDef> Y_DorvFertigungsAuftrag::CreateStaticDataContainerDef()
{
    auto def = std::make_unique<Y_DataContainerDef>(GetLockTableName(), Y_LStringW());
    def->SetVersionNumber(8);
    int count = 0;
    const ColumnDef* cols = Columns(count);
    // Turns the column table into the database definition, in table order. The switch covers each
    // kind of Col, so a new kind needs a branch here; without one, column stays null and nothing
    // is added for it.
    for (int i = 0; i < count; ++i) {
        const ColumnDef& c = cols[i];
        Y_ColumnDef* column = nullptr;
        switch (c.kind) {
        case Col::Id: column = def->AddYidColumnPrimaryKey(c.name()); break;
        case Col::Stamp: column = def->AddTimestampColumn(c.name()); break;
        case Col::User: column = def->AddYidColumn(c.name()); break;
        case Col::Int: column = def->AddIntColumn(c.name()); break;
        case Col::Date: column = def->AddDateColumn(c.name()); break;
        case Col::Blob: column = def->AddBlobColumn(c.name()); break;
        case Col::Text: column = def->AddStringColumn(c.name(), c.size); break;
        }
        if (column && c.nullable) column->SetAllowsNull(true);
    }
    // The stored index names, spelled as the existing databases have them.
    static const std::pair<const char*, Y_LStringW (*)()> indexes[] = {
        {"FAX_IDX_ON_IAUFTRAGART", &GetColNameFAuftragArt},
        {"FAX_IDX_ON_AUFTRAGNR", &GetColNameFAuftragNr},
        {"FAX_IDX_ON_BEZEICHNUNG", &GetColNameBezeichnung},
        {"FAX_IDX_ON_ERFDATUM", &GetColNameErfDatum},
        {"FAX_IDX_ON_IAUFTRAGSTATUS", &GetColNameAuftragStatus},
        {"FAX_IDX_ON_AUFTRAGDATUM", &GetColNameAuftragDatum},
        {"FAX_IDX_ON_IDRUCKSTATUS", &GetColNameDruckStatus},
        {"FAX_IDX_ON_DRUCKDATUM", &GetColNameDruckDatum},
        {"FAX_IDX_ON_GPIDENTNR", &GetColNameGPIdentNr},
        {"FAX_IDX_ON_GPVORNAME", &GetColNameGPVorname},
        {"FAX_IDX_ON_GPNAME", &GetColNameGPName},
        {"FAX_IDX_ON_GPSTRASSE", &GetColNameGPStrasse},
        {"FAX_IDX_ON_GPPLZ", &GetColNameGPPlzStrasse},
        {"FAX_IDX_ON_GPORT", &GetColNameGPOrt},
        {"FAX_IDX_ON_GPLAND", &GetColNameGPISOLand},
        {"FAX_IDX_ON_LIEFERTERMIN", &GetColNameLieferDatum},
        {"FAX_IDX_ON_LIEFERTEEXT", &GetColNameLieferText},
        {"FAX_IDX_ON_GLASLIEFERTERMIN", &GetColNameGlasLieferDatum},
        {"FAX_IDX_ON_GLASLIEFERTEEXT", &GetColNameGlasLieferText},
        {"FAX_IDX_ON_ROLLADENLIEFERTERMIN", &GetColNameRolladenLieferDatum},
        {"FAX_IDX_ON_ROLLADENLIEFERTEEXT", &GetColNameRolladenLieferText},
        {"FAX_IDX_ON_FERTIGUNGBEGINN", &GetColNameFertigungsBeginn},
        {"FAX_IDX_ON_FERTIGUNGTEXT", &GetColNameFertigungsText},
        {"FAX_IDX_ON_MONTAGEBEGINN", &GetColNameMontageBeginn},
        {"FAX_IDX_ON_MONTAGETEXT", &GetColNameMontageText},
        {"FAX_IDX_ON_FPLANUNG", &GetColNameFPlanung},
    };
    // The column names are fetched here through the function pointers. Some indexes are named more
    // broadly than their column: the one ending in GPLAND lies on the ISO code, the one ending in
    // GPPLZ on the postcode of the street.
    for (const auto& [name, column] : indexes) def->AddIndex(new Y_IndexDef(name, column(), false, true));
    return def;
}

const Y_DataContainerDef* Y_DorvFertigungsAuftrag::GetStaticDataContainerDef()
{
    Y_DataContainerDefMap& map = GetGlobalDataContainerDefMap();
    // The definition is built at the first request and served from the global map afterwards, with
    // the table name as key.
    if (const Y_DataContainerDef* def = map.GetDataContDef(GetLockTableName())) return def;
    // The map keeps the first definition added, should two threads build one at the same time.
    return map.AddDataContDef(CreateStaticDataContainerDef());
}

std::unique_ptr<Y_Context> Y_DorvFertigungsAuftrag::GetColContext(int number) const
{
    // Marks the column by which the order list is sorted, together with the sort direction; any
    // other column gets a plain context. ToDataContainer asks for this on the order number and the
    // description.
    if (m_sortInfo.IsSortCol(number)) return std::make_unique<Y_Context>(Y_Flag(true), m_sortInfo.GetSortOrder());
    return std::make_unique<Y_Context>();
}

bool Y_DorvFertigungsAuftrag::CheckDataCont(Y_DataContainer* c) const
{
    // Guards FromDataContainer: a container of another table would have its values read into the
    // wrong fields, as reading goes by position. A null container is refused as well.
    return c && c->GetTableName().Compare(GetLockTableName()) == 0;
}

void Y_DorvFertigungsAuftrag::AddressToDataContainer(Y_DataContainer& c, const Y_Anschrift& a, const Kontakte& k)
{
    // Ten address parts, then eight contact values, in the order of the GP and LI blocks in
    // Columns(). The pointers are valid because the address getters return references to the
    // stored strings; a getter returning a copy could not be used here.
    for (const X_String* s : std::initializer_list<const X_String*>{&a.GetAnrede(), &a.GetVorname(), &a.GetName(), &a.GetZusatz(), &a.GetZusatz2(),
                              &a.GetStrasse(), &a.GetPlzStrasse(), &a.GetPostfach(), &a.GetPlzPostfach(), &a.GetOrt(),
                              &k.isoLand, &k.land, &k.telefon1, &k.telText1, &k.telefon2, &k.telText2, &k.eMail,
                              &k.eMailText})
        c.Add(*s);
}

void Y_DorvFertigungsAuftrag::AddressFromDataContainer(Y_DataContainer& c, Y_Anschrift& a, Kontakte& k)
{
    // The address parts go through a local array because Y_Anschrift takes them by setter. Index
    // and setter must match the order in AddressToDataContainer: index 6 is the postcode of the
    // street, index 8 that of the post-office box.
    X_String parts[10];
    for (X_String& p : parts) c.Get(p);
    a.SetAnrede(parts[0]);
    a.SetVorname(parts[1]);
    a.SetName(parts[2]);
    a.SetZusatz(parts[3]);
    a.SetZusatz2(parts[4]);
    a.SetStrasse(parts[5]);
    a.SetPlzStrasse(parts[6]);
    a.SetPostfach(parts[7]);
    a.SetPlzPostfach(parts[8]);
    a.SetOrt(parts[9]);
    for (X_String* s : {&k.isoLand, &k.land, &k.telefon1, &k.telText1, &k.telefon2, &k.telText2, &k.eMail, &k.eMailText})
        c.Get(*s);
}

// Adds one value for each entry of Columns(), in the same order. An empty value must still be
// added, since leaving one out would shift the columns behind it.
void Y_DorvFertigungsAuftrag::ToDataContainer(Y_DataContainer* c) const
{
    if (!c) return;
    c->SetTableName(GetLockTableName());
    c->Add(GetYid());
    c->Add(GetTimestamp());
    c->Add(GetModUser());
    // The enumerations are kept in memory as text keys but stored as numbers. FromDataContainer
    // turns them back with DBKeyToEnumValue.
    c->Add(Y_AtFAuftragArt::EnumValueToDBKey(m_art));
    c->Add(m_fAuftragNr, GetColContext(SortAuftragNr));
    c->Add(m_bezeichnung, GetColContext(SortBezeichnung));
    c->Add(m_erfDatum);
    c->Add(m_erfasser);
    c->Add(Y_AtDorvAuftragStatus::EnumValueToDBKey(m_status));
    c->Add(m_statusDatum);
    c->Add(m_statusUser);
    c->Add(Y_AtDorvAuftragDruckStatus::EnumValueToDBKey(m_druckStatus));
    c->Add(m_druckDatum);
    c->Add(m_druckUser);
    c->Add(m_gpIdentNr);
    AddressToDataContainer(*c, m_belegAnschrift, m_beleg);
    AddressToDataContainer(*c, m_lieferAnschrift, m_liefer);
    c->Add(m_lieferDatum);
    c->Add(m_lieferText);
    c->Add(m_glasLieferDatum);
    c->Add(m_glasLieferText);
    c->Add(m_rolladenLieferDatum);
    c->Add(m_rolladenLieferText);
    c->Add(m_fertigungsBeginn);
    c->Add(m_fertigungsText);
    c->Add(m_montageBeginn);
    c->Add(m_montageText);
    c->Add(m_technikModule);
    c->Add(m_fPlanung);
    // The last column has three possible sources, tried in this order: bytes that could not be
    // read, NULL for an order without details, and the archived rows. Each way adds exactly one
    // value. The unread bytes go first because the row list is empty while they exist, and
    // archiving that list would overwrite the stored plan.
    if (HasUnreadDetails()) {
        c->Add(X_Blob(m_unreadDetails.GetBytes()));
        return;
    }
    if (m_detailsNull) {
        c->Add(X_Blob());
        return;
    }
    // The size covers the details version byte in front of the list. With two rows that is 1 + 5 +
    // 2 * 37 = 80 bytes.
    auto details = std::make_shared<Y_Archive>(m_fPlanungListe.GetArchiveSize(nullptr) + 1);
    details->StoreUByte(DetailsVersion);
    m_fPlanungListe.StoreToArchive(*details, nullptr);
    c->Add(X_Blob(details));
}

void Y_DorvFertigungsAuftrag::LoadDetails(const X_Blob& blob)
{
    // Whatever the blob holds, it stands for all rows: the old ones go first. A NULL blob means no
    // plan, also when the order is restored from a backup.
    m_fPlanungListe.RemoveAll();
    // Cleared up front, so bytes from an earlier load cannot be taken for part of the blob being
    // read now.
    m_unreadDetails = X_Blob();
    if (blob.IsNull()) {
        SetEmptyDetails(true);
        return;
    }
    // From here on the order counts as having details, even if the plan turns out to be
    // unreadable. ToDataContainer then does not write NULL.
    SetEmptyDetails(false);
    Y_Archive ar(blob.GetBytes());
    std::uint8_t version = 0;
    // Stays true for versions below DetailsVersion: their plan is empty without being an error,
    // and no bytes are kept for them.
    bool read = true;
    // A blob that is not NULL but holds no bytes fails here, is reported, and is treated like any
    // other unreadable plan.
    if (!ar.LoadUByte(version)) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        read = false;
    } else if (version > DetailsVersion) {
        // A plan of a newer build is not read in this layout.
        Y_Archive::VersionError(ClassName(), __FILE__, __LINE__, version, 0, DetailsVersion);
        read = false;
    } else if (version == DetailsVersion) {
        // Versions 0 and 1 carry no rows this build reads.
        read = m_fPlanungListe.LoadFromArchive(ar, nullptr);
    }
    // The order keeps an empty plan, and the stored bytes to write back: a save for another
    // change must not wipe out a plan this build cannot read.
    if (!read) m_unreadDetails = X_Blob(blob.GetBytes());
}

void Y_DorvFertigungsAuftrag::FromDataContainer(Y_DataContainer* c)
{
    // A null or foreign container leaves the order as it is, without a message.
    if (!CheckDataCont(c)) return;
    c->ResetReadPosition();
    // These values need a conversion or a setter, so they are read into locals and handed over
    // after the last column. The other columns go straight into their members.
    X_Id id, modUser;
    X_DateTime modDate;
    X_Int32 art, status, druckStatus;
    X_Blob details;
    // The reads must follow Columns() step by step. Nothing here compares names, so two swapped
    // lines of the same type would exchange their values without an error.
    c->Get(id);
    c->Get(modDate);
    c->Get(modUser);
    c->Get(art);
    c->Get(m_fAuftragNr);
    c->Get(m_bezeichnung);
    c->Get(m_erfDatum);
    c->Get(m_erfasser);
    c->Get(status);
    c->Get(m_statusDatum);
    c->Get(m_statusUser);
    c->Get(druckStatus);
    c->Get(m_druckDatum);
    c->Get(m_druckUser);
    c->Get(m_gpIdentNr);
    AddressFromDataContainer(*c, m_belegAnschrift, m_beleg);
    AddressFromDataContainer(*c, m_lieferAnschrift, m_liefer);
    c->Get(m_lieferDatum);
    c->Get(m_lieferText);
    c->Get(m_glasLieferDatum);
    c->Get(m_glasLieferText);
    c->Get(m_rolladenLieferDatum);
    c->Get(m_rolladenLieferText);
    c->Get(m_fertigungsBeginn);
    c->Get(m_fertigungsText);
    c->Get(m_montageBeginn);
    c->Get(m_montageText);
    c->Get(m_technikModule);
    c->Get(m_fPlanung);
    c->Get(details);
    SetYid(id);
    SetTimestamp(modDate);
    SetModUser(modUser);
    m_art = Y_AtFAuftragArt::DBKeyToEnumValue(art);
    m_status = Y_AtDorvAuftragStatus::DBKeyToEnumValue(status);
    m_druckStatus = Y_AtDorvAuftragDruckStatus::DBKeyToEnumValue(druckStatus);
    // LoadDetails replaces the rows but does not touch m_fPlanung, which keeps the value just read
    // from its own column. Calling ResetFPlanungListe there instead would set that flag to 0.
    LoadDetails(details);
    // The members may hold flags from an earlier load, so they are reset before the look-up. The
    // country server's current name, cut to the column length, then replaces the name read from
    // the row; a code it does not know clears the name.
    m_beleg.landLoaded = m_liefer.landLoaded = false;
    LoadBelegLand();
    LoadLieferLand();
}

// ---- exchange ----

bool Y_DorvFertigungsAuftrag::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const
{
    if (!item) return false;
    // Version 2 is the layout with "fauftragart"; FromExchangeItem does not expect that key in
    // version 1. The order's id, its plan flag and its planning rows are not put into the item.
    item->AddVersionEntry(2);
    item->AddStringValue("fauftragart", GetFAuftragArt().Get());
    item->AddStringValue("fauftragnr", m_fAuftragNr.Get());
    item->AddStringValue("bezeichnung", m_bezeichnung.Get());
    item->AddValue("erfdatum", m_erfDatum);
    item->AddStringValue("erfasser", m_erfasser.Get());
    item->AddStringValue("status", GetFAuftragStatus().Get());
    item->AddValue("statusdatum", m_statusDatum);
    item->AddStringValue("statususer", m_statusUser.Get());
    item->AddStringValue("druckstatus", GetDruckStatus().Get());
    item->AddValue("druckdatum", m_druckDatum);
    item->AddStringValue("druckuser", m_druckUser.Get());
    item->AddStringValue("gpnummer", m_gpIdentNr.Get());
    auto address = std::make_unique<Y_ExchangeItemClass>("beleganschrift");
    // The address is written into a node of its own and attached once it is complete. On failure
    // the values added so far remain in the item, so the caller should discard it when the result
    // is false.
    if (!m_belegAnschrift.ToExchangeItem(address.get(), info)) {
        YGetActiveErrorHandler()->ReportText("FAuftrag: Beleg-Anschrift invalid!");
        return false;
    }
    item->AddItem(std::move(address));
    // Both keys carry the ISO code: readers look the country name up again.
    item->AddValue("belegisoland", m_beleg.isoLand);
    item->AddValue("belegland", m_beleg.isoLand);
    item->AddStringValue("belegtelefon1", m_beleg.telefon1.Get());
    item->AddStringValue("belegteltext1", m_beleg.telText1.Get());
    item->AddStringValue("belegtelefon2", m_beleg.telefon2.Get());
    item->AddStringValue("belegteltext2", m_beleg.telText2.Get());
    item->AddStringValue("email", m_beleg.eMail.Get());
    item->AddStringValue("emailtext", m_beleg.eMailText.Get());
    address = std::make_unique<Y_ExchangeItemClass>("lieferanschrift");
    if (!m_lieferAnschrift.ToExchangeItem(address.get(), info)) {
        YGetActiveErrorHandler()->ReportText("FAuftrag: Liefer-Anschrift invalid!");
        return false;
    }
    item->AddItem(std::move(address));
    item->AddValue("lieferisoland", m_liefer.isoLand);
    item->AddValue("lieferland", m_liefer.isoLand);
    item->AddStringValue("liefertelefon1", m_liefer.telefon1.Get());
    item->AddStringValue("lieferteltext1", m_liefer.telText1.Get());
    item->AddStringValue("liefertelefon2", m_liefer.telefon2.Get());
    item->AddStringValue("lieferteltext2", m_liefer.telText2.Get());
    item->AddStringValue("lieferemail", m_liefer.eMail.Get());
    item->AddStringValue("lieferemailtext", m_liefer.eMailText.Get());
    item->AddValue("fertigungsbeginn", m_fertigungsBeginn);
    item->AddStringValue("fertigungstext", GetFertigungsText());
    item->AddValue("lieferdatum", m_lieferDatum);
    item->AddStringValue("liefertext", GetLieferText());
    item->AddValue("glaslieferdatum", m_glasLieferDatum);
    item->AddStringValue("glasliefertext", GetGlasLieferText());
    // This key and the next begin with a capital letter, unlike the others. FromExchangeItem uses
    // the same spelling, and the two sides must stay alike.
    item->AddValue("Rolladenlieferdatum", m_rolladenLieferDatum);
    item->AddStringValue("Rolladenliefertext", GetRolladenLieferText());
    item->AddValue("montagebeginn", m_montageBeginn);
    item->AddStringValue("montagetext", GetMontageText());
    item->AddValue("technikmodule", m_technikModule);
    return true;
}

bool Y_DorvFertigungsAuftrag::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info)
{
    // Clears the order even when the item is null or turns out to be unusable. After a false
    // result the order may hold some of the values read so far, so it should not be used as a
    // complete one.
    SetEmpty();
    if (!item) return false;
    const int version = item->CheckVersionRange(1, 2, __FILE__, __LINE__);
    if (version < 1) return false;
    // Version 1 has no kind of order, so a fixed one is assumed. From version 2 on the kind is
    // required, and an unlisted one refuses the whole order.
    if (version == 1) {
        m_art = Y_LStringW(Y_AtFAuftragArt::KeyAVFertigung);
    } else {
        X_String art;
        if (!Read(*item, "fauftragart", art) || !Y_AtFAuftragArt(art.Get()).IsListed()) return false;
        m_art = art;
    }
    X_String text;
    // The order number is mandatory: a missing or an empty one ends the import.
    if (!Read(*item, "fauftragnr", text) || text.Get().IsEmpty()) return false;
    m_fAuftragNr = text;
    // The variable still holds the order number. Without this reset, an item lacking "bezeichnung"
    // would get its number as the description.
    text = Y_LStringW();
    Read(*item, "bezeichnung", text);
    // Goes through the setter, so an imported description that is too long is shortened like one
    // entered by hand.
    SetBezeichnung(text.Get());
    X_Date erfDatum;
    // Read into a local first, so an invalid date leaves the member at the NULL that SetEmpty gave
    // it.
    if (Read(*item, "erfdatum", erfDatum) && erfDatum.Get().IsValid()) m_erfDatum = erfDatum;
    Read(*item, "erfasser", m_erfasser);
    X_String status;
    // The status key must be present, but an unlisted value is tolerated and becomes KeyErfasst.
    // The print status below is more lenient still: a missing key and an unlisted value both give
    // KeyOhne.
    if (!Read(*item, "status", status)) return false;
    m_status = Y_AtDorvAuftragStatus(status.Get()).IsListed() ? status.Get() : Y_LStringW(Y_AtDorvAuftragStatus::KeyErfasst);
    Read(*item, "statusdatum", m_statusDatum);
    Read(*item, "statususer", m_statusUser);
    X_String druck;
    const bool druckKnown = Read(*item, "druckstatus", druck) && Y_AtDorvAuftragDruckStatus(druck.Get()).IsListed();
    m_druckStatus = druckKnown ? druck.Get() : Y_LStringW(Y_AtDorvAuftragDruckStatus::KeyOhne);
    Read(*item, "druckdatum", m_druckDatum);
    Read(*item, "druckuser", m_druckUser);
    Read(*item, "gpnummer", m_gpIdentNr);

    // Reads one of the two addresses. A missing node, or one that is not a class node, is accepted
    // and leaves the address empty; just a node that is there and cannot be read is reported and
    // ends the import.
    const auto readAddress = [&](const char* key, Y_Anschrift& address, const char* message) {
        const Y_ExchangeItem* child = item->GetItem(key);
        const Y_ExchangeItemClass* cls = child ? child->GetExchangeItemClass() : nullptr;
        if (cls && !address.FromExchangeItem(cls, info)) {
            YGetActiveErrorHandler()->ReportText(message);
            return false;
        }
        return true;
    };
    if (!readAddress("beleganschrift", m_belegAnschrift, "FAuftrag: Beleg-Anschrift invalid!")) return false;
    Read(*item, "belegisoland", m_beleg.isoLand);
    // Items written by ToExchangeItem carry the ISO code under "belegland" as well, so
    // m_beleg.land first holds a code and not a name. With the flag off, the next LoadBelegLand
    // replaces it by the real name.
    m_beleg.landLoaded = false;
    Read(*item, "belegland", m_beleg.land);
    Read(*item, "belegtelefon1", m_beleg.telefon1);
    Read(*item, "belegteltext1", m_beleg.telText1);
    Read(*item, "belegtelefon2", m_beleg.telefon2);
    Read(*item, "belegteltext2", m_beleg.telText2);
    Read(*item, "email", m_beleg.eMail);
    Read(*item, "emailtext", m_beleg.eMailText);
    if (!readAddress("lieferanschrift", m_lieferAnschrift, "FAuftrag: Liefer-Anschrift invalid!")) return false;
    Read(*item, "lieferisoland", m_liefer.isoLand);
    m_liefer.landLoaded = false;
    Read(*item, "lieferland", m_liefer.land);
    Read(*item, "liefertelefon1", m_liefer.telefon1);
    Read(*item, "lieferteltext1", m_liefer.telText1);
    Read(*item, "liefertelefon2", m_liefer.telefon2);
    Read(*item, "lieferteltext2", m_liefer.telText2);
    Read(*item, "lieferemail", m_liefer.eMail);
    Read(*item, "lieferemailtext", m_liefer.eMailText);
    Read(*item, "fertigungsbeginn", m_fertigungsBeginn);
    Read(*item, "fertigungstext", m_fertigungsText);
    Read(*item, "lieferdatum", m_lieferDatum);
    Read(*item, "liefertext", m_lieferText);
    Read(*item, "glaslieferdatum", m_glasLieferDatum);
    Read(*item, "glasliefertext", m_glasLieferText);
    Read(*item, "Rolladenlieferdatum", m_rolladenLieferDatum);
    Read(*item, "Rolladenliefertext", m_rolladenLieferText);
    Read(*item, "montagebeginn", m_montageBeginn);
    Read(*item, "montagetext", m_montageText);
    // An optional value, like the dates and texts above: the result of Read is not tested, and a
    // missing key does not stop the import.
    Read(*item, "technikmodule", m_technikModule);
    return true;
}

bool Y_DorvFertigungsAuftrag::KontaktSequence(const Kontakte& k, const Y_AtVerbindungsArt& phone,
                                              const Y_AtVerbindungsArt& eMail, Y_ExchangeItemSequence* sequence)
{
    if (!sequence) return false;
    // Holds references to the caller's contact data and exists just for the length of this call,
    // so nothing is copied before a value is known to be needed.
    struct Row {
        const Y_AtVerbindungsArt& art;
        const X_String& wert;
        const X_String& kommentar;
    };
    const Row rows[] = {{phone, k.telefon1, k.telText1}, {phone, k.telefon2, k.telText2}, {eMail, k.eMail, k.eMailText}};
    // The rank is the position in the table, not a count of the entries written. If the first
    // phone number is empty, the second still gets rank 1 and the e-mail rank 2.
    for (int rang = 0; rang < 3; ++rang) {
        const Row& r = rows[rang];
        if (r.wert.Get().IsEmpty()) continue;   // the ranks stay those of the rows
        Y_ItKontakt kontakt;
        kontakt.SetVerbindungsArt(r.art.Get());
        kontakt.SetRang(rang);
        kontakt.SetWert(r.wert.Get());
        kontakt.SetKommentar(r.kommentar.Get());
        auto entry = std::make_unique<Y_ExchangeItemClass>("itkontakt");
        // An entry joins the sequence after it has been filled. If one fails, those added before
        // it stay in the sequence and the result is false.
        if (!kontakt.ToExchangeItem(entry.get(), nullptr)) return false;
        sequence->AddItem(std::move(entry));
    }
    return true;
}

bool Y_DorvFertigungsAuftrag::GetBelegItKontaktSequence(Y_ExchangeItemSequence* sequence, Y_ExchangeContainerInfo*) const
{
    return KontaktSequence(m_beleg, Y_AtVerbindungsArt::Phone(), Y_AtVerbindungsArt::EMail(), sequence);
}

bool Y_DorvFertigungsAuftrag::GetLieferItKontaktSequence(Y_ExchangeItemSequence* sequence, Y_ExchangeContainerInfo*) const
{
    // Same steps as for the document address, but with the delivery kinds of phone and e-mail, so
    // a reader can tell the two sets of contacts apart.
    return KontaktSequence(m_liefer, Y_AtVerbindungsArt::Phone_Liefer(), Y_AtVerbindungsArt::EMail_Liefer(), sequence);
}

bool Y_DorvFertigungsAuftrag::FillSelectedFAuftrag(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*) const
{
    if (!item) return false;
    item->AddStringValue("key", m_fAuftragNr.Get());
    return true;
}

bool Y_DorvFertigungsAuftrag::FillSelectedFAuftragForRO(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*) const
{
    if (!item) return false;
    const Y_AtFAuftragArt art = GetFAuftragArt();
    item->AddStringValue("key", m_fAuftragNr.Get());
    item->AddValue("belegid", GetYid());
    // The kind goes out twice: as the fixed key for programs to compare, and below it as
    // translated text for display.
    item->AddStringValue("belegart", art.Get());
    item->AddStringValue("translated_belegart", art.GetT());
    item->AddStringValue("belegbez", m_bezeichnung.Get());
    item->AddBoolValue("originalgedruckt", GetDruckStatus().IstGedruckt());
    return true;
}

// ---- print fields ----

bool Y_DorvFertigungsAuftrag::CreateFieldContainerDef(Y_FieldContainerDef* def, Y_FieldContainerDefInfo* info)
{
    // Describes the tree of print fields that FillFieldContainer answers. A key added here needs a
    // matching branch there at the same depth, otherwise the field is offered but gets no value.
    if (!def) return false;
    AddEnumField<Y_AtFAuftragArt>(*def, "FAX_AUFTRAGART", 30, "Fertigungsauftragart");
    def->AddStringField("FAX_AUFTRAGNR", 20, "Fertigungsauftragnummer");

    // Groups are built from the inside out: a nested definition is filled completely and then
    // moved into its parent. After the move the local pointer is empty, so further fields must be
    // added before it.
    auto auftrag = std::make_unique<Y_FieldContainerDef>("FAX_NP_FAUFTRAG", 0);
    auftrag->AddStringField("FAX_BEZEICHNUNG", 50, "Bezeichnung");
    AddDateContainer(*auftrag, "FAX_ERFDATUM");
    auftrag->AddStringField("FAX_ERFASSER", 6, "Erfasser");
    AddDateContainer(*auftrag, "FAX_AENDERUNGSDATUM");
    auftrag->AddStringField("FAX_BEARBEITER", 20, "Bearbeiter");
    // The status and print status groups have the same shape: a text with a chooser, a date
    // container and a user. FillFieldContainer uses that likeness to answer both from one loop.
    auto status = std::make_unique<Y_FieldContainerDef>("FAX_NP_AUFTRAGSTATUS", 0);
    AddEnumField<Y_AtDorvAuftragStatus>(*status, "FAX_AUFTRAGSTATUS", 30, "Fertigungsauftragstatus");
    AddDateContainer(*status, "FAX_STATUSDATUM");
    status->AddStringField("FAX_STATUSUSER", 6, "Bearbeiter");
    auftrag->AddFieldContainerDef("FAX_NP_AUFTRAGSTATUS", std::move(status));
    auto druck = std::make_unique<Y_FieldContainerDef>("FAX_NP_DRUCKSTATUS", 0);
    AddEnumField<Y_AtDorvAuftragDruckStatus>(*druck, "FAX_DRUCKSTATUS", 30, "Druckstatus");
    AddDateContainer(*druck, "FAX_DRUCKSTATUSDATUM");
    druck->AddStringField("FAX_DRUCKSTATUSUSER", 6, "Bearbeiter");
    auftrag->AddFieldContainerDef("FAX_NP_DRUCKSTATUS", std::move(druck));
    auftrag->AddBoolField("FAX_NP_INCLUDES_Y2D", false);
    auftrag->AddBoolField("FAX_NP_INCLUDES_Y3D_MIRL", false);
    auftrag->AddBoolField("FAX_NP_INCLUDES_Y3D_RO", false);
    def->AddFieldContainerDef("FAX_NP_FAUFTRAG", std::move(auftrag));

    // Both address groups are built alike, apart from the customer number, which belongs to the
    // document address alone.
    for (const char* key : {"FAX_NP_BELEG_ANSCHRIFT", "FAX_NP_LIEFER_ANSCHRIFT"}) {
        auto container = std::make_unique<Y_FieldContainerDef>(key, 0);
        // Wrapping the key in Y_LStringW makes this a comparison of the text; comparing two char
        // pointers would compare addresses.
        const bool beleg = Y_LStringW(key) == "FAX_NP_BELEG_ANSCHRIFT";
        if (beleg) container->AddStringField("FAX_GPIDENTNR", 20, "Kundennummer");
        auto address = std::make_unique<Y_FieldContainerDef>("FAX_NP_ANSCHRIFT", 0);
        Y_Anschrift::CreateFieldContainerDef(address.get(), info);
        container->AddFieldContainerDef("FAX_NP_ANSCHRIFT", std::move(address));
        AddContactFields(*container);
        def->AddFieldContainerDef(key, std::move(container));
    }

    static const char* const pairs[][3] = {
        {"FAX_LIEFERDATUM", "FAX_LIEFERTEXT", "Liefertext"},
        {"FAX_GLASLIEFERDATUM", "FAX_GLASLIEFERTEXT", "Glasliefertext"},
        {"FAX_ROLLADENLIEFERDATUM", "FAX_ROLLADENLIEFERTEXT", "Rolladenliefertext"},
        {"FAX_FERTIGUNGBEGINN", "FAX_FERTIGUNGTEXT", "Fertigungstext"},
        {"FAX_MONTAGEBEGINN", "FAX_MONTAGETEXT", "Montagetext"},
    };
    // Each entry gives a date container and the text field that goes with it, both directly at the
    // top level and not inside a group.
    for (const auto& p : pairs) {
        AddDateContainer(*def, p[0]);
        def->AddStringField(p[1], 50, p[2]);
    }
    return true;
}

bool Y_DorvFertigungsAuftrag::FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item,
                                                 Y_FieldContainerInfo* info) const
{
    using K = Y_FieldContainerItem;
    // Both helpers return true, so a matching branch can store its value and report success in one
    // return statement. A key that nothing matches ends in false.
    auto text = [&item](const Y_LStringW& v) {
        item.GetValue().SetStringValue(v);
        return true;
    };
    auto flag = [&item](bool v) {
        item.GetValue().SetBoolValue(v);
        return true;
    };
    // A key without a child part names a field at the top level. Anything else is a path, which is
    // taken apart one level at a time further down.
    if (!K::IsKeyForChild(key)) {
        // Prints the translated text of the kind, not its stored key.
        if (K::CompareKeys(key, "FAX_AUFTRAGART")) return text(GetFAuftragArt().GetT());
        if (K::CompareKeys(key, "FAX_AUFTRAGNR")) return text(m_fAuftragNr.Get());
        if (K::CompareKeys(key, "FAX_LIEFERTEXT")) return text(GetLieferText());
        if (K::CompareKeys(key, "FAX_GLASLIEFERTEXT")) return text(GetGlasLieferText());
        if (K::CompareKeys(key, "FAX_ROLLADENLIEFERTEXT")) return text(GetRolladenLieferText());
        if (K::CompareKeys(key, "FAX_FERTIGUNGTEXT")) return text(GetFertigungsText());
        if (K::CompareKeys(key, "FAX_MONTAGETEXT")) return text(GetMontageText());
        return false;
    }
    Y_LStringW first, rest;
    // For a path of FAX_NP_FAUFTRAG, FAX_NP_AUFTRAGSTATUS and FAX_STATUSDATUM, first takes the
    // opening key and rest keeps the others. The branches below split rest again, and what is left
    // after the date key goes to AnswerDate.
    K::SplitKey(key, first, rest);
    if (K::CompareKeys(first, "FAX_NP_FAUFTRAG")) {
        // The plain fields of the group are compared with the whole rest, so they match when
        // nothing follows them. Dates and nested groups need the further split below.
        if (K::CompareKeys(rest, "FAX_BEZEICHNUNG")) return text(m_bezeichnung.Get());
        if (K::CompareKeys(rest, "FAX_ERFASSER")) return text(GetErfasser());
        if (K::CompareKeys(rest, "FAX_BEARBEITER")) return text(GetModUserKey());
        if (K::CompareKeys(rest, "FAX_NP_INCLUDES_Y2D")) return flag(IncludesModul_Y2D());
        if (K::CompareKeys(rest, "FAX_NP_INCLUDES_Y3D_MIRL")) return flag(IncludesModul_Y3D_Mirl());
        if (K::CompareKeys(rest, "FAX_NP_INCLUDES_Y3D_RO")) return flag(IncludesModul_Y3D_Ro());
        Y_LStringW second, remainder;
        K::SplitKey(rest, second, remainder);
        if (K::CompareKeys(second, "FAX_ERFDATUM")) return AnswerDate(m_erfDatum, remainder, item, info);
        // The change date has no emptiness test: an order never stored answers its empty date.
        if (K::CompareKeys(second, "FAX_AENDERUNGSDATUM"))
            return AnswerDate(GetModDatum(), false, remainder, item, info);
        // One nested status group: its keys, and the values that answer them. The date is a
        // reference to the order's member, so its null state reaches AnswerDate.
        struct StatusGroup {
            const char* container;
            const char* textKey;
            const char* dateKey;
            const char* userKey;
            Y_LStringW shown;
            const X_Date& date;
            Y_LStringW user;
        };
        const StatusGroup groups[] = {
            {"FAX_NP_AUFTRAGSTATUS", "FAX_AUFTRAGSTATUS", "FAX_STATUSDATUM", "FAX_STATUSUSER",
             GetFAuftragStatus().GetT(), m_statusDatum, GetFAuftragStatusUser()},
            {"FAX_NP_DRUCKSTATUS", "FAX_DRUCKSTATUS", "FAX_DRUCKSTATUSDATUM", "FAX_DRUCKSTATUSUSER",
             GetDruckStatus().GetT(), m_druckDatum, GetDruckStatusUser()},
        };
        for (const StatusGroup& g : groups) {
            // Once the container matches, this group decides the answer: an unknown field inside
            // it ends in false and the other group is not tried.
            if (!K::CompareKeys(second, g.container)) continue;
            if (K::CompareKeys(remainder, g.textKey)) return text(g.shown);
            if (K::CompareKeys(remainder, g.userKey)) return text(g.user);
            Y_LStringW dateKey, dateRest;
            K::SplitKey(remainder, dateKey, dateRest);
            // A date is answered when the path goes on below it. The date key alone names a
            // container, which has no value of its own.
            if (K::IsKeyForChild(remainder) && K::CompareKeys(dateKey, g.dateKey)) return AnswerDate(g.date, dateRest, item, info);
            return false;
        }
        return false;
    }
    const bool beleg = K::CompareKeys(first, "FAX_NP_BELEG_ANSCHRIFT");
    if (beleg || K::CompareKeys(first, "FAX_NP_LIEFER_ANSCHRIFT")) {
        // Chooses the contact set once, so the field table below serves both address groups. The
        // address itself is chosen the same way further down.
        const Kontakte& k = beleg ? m_beleg : m_liefer;
        // Tested for the document address alone, in line with the definition, which offers no
        // customer number for the delivery address.
        if (beleg && K::CompareKeys(rest, "FAX_GPIDENTNR")) return text(m_gpIdentNr.Get());
        const std::pair<const char*, const X_String*> contacts[] = {
            {"FAX_GPTELEFON1", &k.telefon1}, {"FAX_GPTELTEXT1", &k.telText1}, {"FAX_GPTELEFON2", &k.telefon2},
            {"FAX_GPTELTEXT2", &k.telText2}, {"FAX_GPEMAIL", &k.eMail},       {"FAX_GPEMAILTEXT", &k.eMailText},
        };
        for (const auto& [contactKey, field] : contacts)
            if (K::CompareKeys(rest, contactKey)) return text(field->Get());
        Y_LStringW second, remainder;
        K::SplitKey(rest, second, remainder);
        // The address answers its own fields and gets the path without the two keys already used.
        if (K::IsKeyForChild(rest) && K::CompareKeys(second, "FAX_NP_ANSCHRIFT"))
            return (beleg ? m_belegAnschrift : m_lieferAnschrift).FillFieldContainer(remainder, item, info);
        return false;
    }
    const std::pair<const char*, const X_Date*> dates[] = {
        {"FAX_LIEFERDATUM", &m_lieferDatum},         {"FAX_GLASLIEFERDATUM", &m_glasLieferDatum},
        {"FAX_ROLLADENLIEFERDATUM", &m_rolladenLieferDatum}, {"FAX_FERTIGUNGBEGINN", &m_fertigungsBeginn},
        {"FAX_MONTAGEBEGINN", &m_montageBeginn},
    };
    // The remaining dates lie at the top level, so first is the date key itself and rest names the
    // part of the date to print.
    for (const auto& [dateKey, field] : dates)
        if (K::CompareKeys(first, dateKey)) return AnswerDate(*field, rest, item, info);
    return false;
}

// ---- comparators ----

AT_Ordnung Y_DorvFertigungsAuftrag::CompareByAuftragNr(IStorable* a, IStorable* b)
{
    // Order numbers are compared as texts and not by their numeric value.
    return ByText(a, b, [](const Auftrag& o) { return o.GetFAuftragNr(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByBezeichnung(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetBezeichnung(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByFertigungsBeginn(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Auftrag& o) { return o.GetFertigungsBeginn(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByFertigungsText(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetFertigungsText(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByAuftragStatus(IStorable* a, IStorable* b)
{
    // Sorts by the stored key, not by the translated text that the print fields show, so the order
    // does not depend on the language. It need not match the alphabetical order of the words on
    // the screen.
    return ByText(a, b, [](const Auftrag& o) { return o.GetFAuftragStatus().Get(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByAuftragStatusDatum(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Auftrag& o) { return o.GetFAuftragStatusDatum(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByBelegGPIdentNr(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetBelegGPIdentNr(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByBelegVorname(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetBelegAnschrift().GetVorname().Get(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByBelegName(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetBelegAnschrift().GetName().Get(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByBelegStrasse(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetBelegAnschrift().GetStrasse().Get(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByBelegPlz(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetBelegAnschrift().GetPlzStrasse().Get(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByBelegOrt(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetBelegAnschrift().GetOrt().Get(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByBelegLand(IStorable* a, IStorable* b)
{
    // Sorts by the country's name, not by its code. The first comparison of an order may trigger
    // its look-up; later ones use the remembered name.
    return ByText(a, b, [](const Auftrag& o) { return o.GetBelegLand(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByLieferDatum(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Auftrag& o) { return o.GetLieferDatum(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByLieferText(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetLieferText(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByGlasLieferDatum(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Auftrag& o) { return o.GetGlasLieferDatum(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByGlasLieferText(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetGlasLieferText(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByMontageBeginn(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Auftrag& o) { return o.GetMontageBeginn(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByMontageText(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetMontageText(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByErfassungsDatum(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Auftrag& o) { return o.GetErfassungsDatum(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByDruckStatus(IStorable* a, IStorable* b)
{
    // Here too the stored key decides, as with the order status.
    return ByText(a, b, [](const Auftrag& o) { return o.GetDruckStatus().Get(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByDruckStatusDatum(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Auftrag& o) { return o.GetDruckStatusDatum(); });
}
// The flags become 0 or 1, so their difference is -1, 0 or 1. A planned order against an unplanned
// one gives 1 - 0 = 1 and comes later; two planned ones are equal.
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByFPlanung(IStorable* a, IStorable* b)
{
    // Unplanned orders first.
    return YOrdnungFromInt(int(AsAuftrag(a).HasFPlanungListe()) - int(AsAuftrag(b).HasFPlanungListe()));
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByRolladenLieferDatum(IStorable* a, IStorable* b)
{
    return ByDate(a, b, [](const Auftrag& o) { return o.GetRolladenLieferDatum(); });
}
AT_Ordnung Y_DorvFertigungsAuftrag::CompareByRolladenLieferText(IStorable* a, IStorable* b)
{
    return ByText(a, b, [](const Auftrag& o) { return o.GetRolladenLieferText(); });
}

// ---- description for other modules ----

bool Y_DorvFertigungsAuftrag::GetObjInfo(Y_VeltoObjInfo& info, int flags) const
{
    // Collects what other modules need to name the order without knowing its class. The values are
    // a snapshot: later changes to the order do not reach the info object through this method.
    info.SetObjId(GetYid().Get());
    info.SetTyp(ClassName());
    info.SetNr(m_fAuftragNr.Get());
    info.SetBezeichnung(m_bezeichnung.Get());
    info.SetIdentification(Y_DorvHelper::GetIdentification(this));
    info.AddAdditionalItem(std::make_unique<Y_ExchangeValue>("date", m_erfDatum));
    // The lowest bit of flags asks for the document address in addition. With flags 3 it is
    // included, since 3 & 1 is 1; with 2 it is not.
    if (flags & 1) {
        auto address = std::make_unique<Y_ExchangeItemClass>("anschrift");
        m_belegAnschrift.ToExchangeItem(address.get(), nullptr);
        info.AddAdditionalData(std::move(address));
    }
    return true;
}

std::unique_ptr<Y_VeltoObjInfo> Y_DorvFertigungsAuftrag::CreateObjInfo(int flags) const
{
    auto info = std::make_unique<Y_VeltoObjInfo>();
    GetObjInfo(*info, flags);
    return info;
}

bool Y_DorvFertigungsAuftrag::GetVeltoIdentity(Y_VeltoIdentity& identity, int flags) const
{
    // The identity is built from the same description that GetObjInfo gives, so number,
    // description and the optional address follow the same flags in both.
    Y_VeltoObjInfo info;
    if (!GetObjInfo(info, flags)) return false;
    identity.Fill(Y_AtVeltoIdentity::Fertigung(), info);
    return true;
}

std::unique_ptr<Y_VeltoIdentity> Y_DorvFertigungsAuftrag::CreateVeltoIdentity(int flags) const
{
    auto identity = std::make_unique<Y_VeltoIdentity>();
    GetVeltoIdentity(*identity, flags);
    return identity;
}

// ---- list ----

Y_DorvFertigungsAuftragListe::Y_DorvFertigungsAuftragListe(IWorkSpace* workSpace) : IStorableSequenz(workSpace)
{
    // An empty order serves as the list's pattern. It is created in the same workspace as the list
    // itself.
    SetPrototype(std::make_unique<Y_DorvFertigungsAuftrag>(workSpace));
}

Y_DorvFertigungsAuftrag* Y_DorvFertigungsAuftragListe::GetElement(int index) const
{
    // Saves callers the cast. The result is null when the element is not a production order, so it
    // must be tested before use.
    return dynamic_cast<Y_DorvFertigungsAuftrag*>(IStorableSequenz::GetElement(index));
}
