/*
 * Turns the criteria of the document selection into conditions and carries them through an
 * archive. The framework asks CreateWhereForColumn for one column at a time, and false means that
 * the column restricts nothing. The date columns share a single date range, which is handed on
 * together with the chosen date kind. GetArchiveSize, StoreToArchive and LoadFromArchive describe
 * the same bytes, so a new field has to go into all three. SetDateFromTo depends on the date kind,
 * which therefore has to be set before the dates.
 */
#include "Dorv/patterns/YDorvBelegSearchPattern.h"

#include <array>

namespace {

constexpr const char* SourceFile = "Dorv/patterns/YDorvBelegSearchPattern.cpp";
using Beleg = Y_DorvFertigungsBeleg;
using TerminArt = Y_AtDorvFAuftragTerminArt;

// Each row joins a date column to the day kind and the week kind that mean it. The column getters
// are kept as pointers and called only during the lookup, so no column name is fetched while
// statics are initialised. A further date column needs a row here and a larger array size.
const std::array<DorvPattern::DateColumn, 5> DateColumns = {{
    {&Beleg::GetColNameLieferDatum, TerminArt::KeyLieferDatum, TerminArt::KeyLieferWoche},
    {&Beleg::GetColNameGlasLieferDatum, TerminArt::KeyGlasLieferDatum, TerminArt::KeyGlasLieferWoche},
    {&Beleg::GetColNameRolladenLieferDatum, TerminArt::KeyRolladenLieferDatum, TerminArt::KeyRolladenLieferWoche},
    {&Beleg::GetColNameFertigungsBeginn, TerminArt::KeyFertigungsBeginn, TerminArt::KeyFertigungsWoche},
    {&Beleg::GetColNameMontageBeginn, TerminArt::KeyMontageBeginn, TerminArt::KeyMontageWoche},
}};

}  // namespace

// A virtual call in a constructor runs this class's Reset, even when a derived object is being
// built.
Y_DorvBelegSearchPattern::Y_DorvBelegSearchPattern(IDataBase* db) : ISqlSearchPattern(db) { Reset(); }

Y_LStringW Y_DorvBelegSearchPattern::GetModulname() const { return DorvPattern::ModulName; }

void Y_DorvBelegSearchPattern::Reset()
{
    // The texts become null rather than empty, because GetLand shows the all-countries text only
    // for a null country.
    for (X_String* text : {&m_belegNr, &m_belegArt, &m_bezeichnung, &m_gpIdentNr, &m_vorname, &m_nachname, &m_strasse,
                           &m_plz, &m_ort, &m_land, &m_tour})
        text->SetNull();
    m_dateFrom.SetNull();
    m_dateTo.SetNull();
    m_terminArt.Set(TerminArt::KeyOhneDatum);
    m_belegStatus.Set(IEnum::UnknownKey);
}

void Y_DorvBelegSearchPattern::SetBelegStatus(const Y_LStringW& text) { DorvPattern::SetStatusByText(m_belegStatus, text); }

void Y_DorvBelegSearchPattern::SetDateFromTo(const Y_Date& first, const Y_Date& second)
{
    // The kind is read at this moment only. With a week kind, Tuesday to Thursday is stored as
    // Monday to Sunday of that week; choosing another kind later does not change the stored dates.
    DorvPattern::SetDateRange(m_dateFrom, m_dateTo, first, second, IstTerminArtWoche());
}

Y_LStringW Y_DorvBelegSearchPattern::GetLand() const
{
    return m_land.IsNull() ? DorvPattern::Text(DorvPattern::AlleLaenderKey) : m_land.Get();
}

Y_LStringW Y_DorvBelegSearchPattern::GetBelegStatus() const { return DorvPattern::GetStatusText(m_belegStatus); }
Y_Date Y_DorvBelegSearchPattern::GetDateFrom() const { return DorvPattern::DateOrToday(m_dateFrom); }
Y_Date Y_DorvBelegSearchPattern::GetDateTo() const { return DorvPattern::DateOrToday(m_dateTo); }

// ---- archive ----

int Y_DorvBelegSearchPattern::GetArchiveSize() const
{
    // The 1 is the version byte. A sum has no order, so the tour can stand among the other texts
    // here although it is written last.
    int size = ISqlSearchPattern::GetArchiveSize() + 1;
    for (const X_String* text : {&m_belegNr, &m_belegArt, &m_bezeichnung, &m_gpIdentNr, &m_vorname, &m_nachname,
                                 &m_strasse, &m_plz, &m_ort, &m_land, &m_tour})
        size += text->GetArchiveSize();
    // Both keys are counted as strings, since that is how StoreToArchive writes them.
    return size + Y_Archive::StringSize(m_belegStatus.Get()) + Y_Archive::StringSize(m_terminArt.Get()) +
           m_dateFrom.GetArchiveSize() + m_dateTo.GetArchiveSize();
}

bool Y_DorvBelegSearchPattern::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const
{
    ISqlSearchPattern::StoreToArchive(ar, info);
    ar.StoreUByte(Version);
    // This order is the format: nothing in the data names the fields, so LoadFromArchive has to
    // read them in the same sequence.
    for (const X_String* text : {&m_belegNr, &m_belegArt, &m_bezeichnung, &m_gpIdentNr, &m_vorname, &m_nachname,
                                 &m_strasse, &m_plz, &m_ort, &m_land})
        text->StoreToArchive(ar, info);
    ar.StoreString(m_belegStatus.Get());
    ar.StoreString(m_terminArt.Get());
    m_dateFrom.StoreToArchive(ar, info);
    m_dateTo.StoreToArchive(ar, info);
    // The tour stays behind the dates so that everything before it reads alike in versions 1 and
    // 2. A field added later belongs after it, with a higher Version.
    m_tour.StoreToArchive(ar, info);
    return true;
}

bool Y_DorvBelegSearchPattern::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info)
{
    if (!ISqlSearchPattern::LoadFromArchive(ar, info)) return false;
    std::uint8_t version = 0;
    if (!ar.LoadUByte(version)) return false;
    // Versions 1 and 2 are accepted; a 0 or a 3 goes to VersionError along with that range.
    if (version < 1 || version > Version) Y_Archive::VersionError(StaticClassString(), SourceFile, __LINE__, version, 1, Version);
    // The fields are filled directly, so a load that returns false midway leaves the pattern
    // partly overwritten.
    for (X_String* text : {&m_belegNr, &m_belegArt, &m_bezeichnung, &m_gpIdentNr, &m_vorname, &m_nachname, &m_strasse,
                           &m_plz, &m_ort, &m_land})
        if (!text->LoadFromArchive(ar, info)) return false;
    if (!DorvPattern::LoadKey(ar, m_belegStatus) || !DorvPattern::LoadKey(ar, m_terminArt)) return false;
    if (!m_dateFrom.LoadFromArchive(ar, info) || !m_dateTo.LoadFromArchive(ar, info)) return false;
    // Version 1 data ends before the tour, and reading on would take bytes that belong to whatever
    // follows. Setting null also removes a tour left in a reused object.
    if (version < 2) {
        m_tour.SetNull();
        return true;
    }
    return m_tour.LoadFromArchive(ar, info);
}

// ---- statement ----

std::unique_ptr<IStorable> Y_DorvBelegSearchPattern::CreateMuster() const { return std::make_unique<Beleg>(); }

bool Y_DorvBelegSearchPattern::EnumUsedTables(Y_String_List& tables) const
{
    tables.Add(Beleg::GetLockTableName());
    return true;
}

bool Y_DorvBelegSearchPattern::CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const
{
    using DorvPattern::TextCondition;
    if (column == Beleg::GetColNameBelegNr()) return TextCondition(*this, condition, column, m_belegNr);
    if (column == Beleg::GetColNameBelegArt()) {
        // "*", what an emptied kind holds, stands for every kind.
        if (m_belegArt.IsNull() || m_belegArt.Get().IsEmpty() || m_belegArt.Get() == "*") return false;
        // The kind is held as key text but compared as a number, hence the conversion; the test
        // above keeps the wildcard from reaching it.
        return DorvPattern::NumberCondition(*this, condition, column, Y_AtVKBelegArt::EnumValueToDBKey(m_belegArt));
    }
    if (column == Beleg::GetColNameBezeichnung()) return TextCondition(*this, condition, column, m_bezeichnung);
    if (column == Beleg::GetColNameFBelegStatus()) {
        // The database key is asked for only once a status is chosen; otherwise documents of every
        // status match.
        if (!DorvPattern::IsChosen(m_belegStatus)) return false;
        return DorvPattern::NumberCondition(*this, condition, column, m_belegStatus.GetDBKey());
    }
    if (column == Beleg::GetColNameGPIdentNr()) return TextCondition(*this, condition, column, m_gpIdentNr);
    if (column == Beleg::GetColNameGPVorname()) return TextCondition(*this, condition, column, m_vorname);
    if (column == Beleg::GetColNameGPName()) return TextCondition(*this, condition, column, m_nachname);
    if (column == Beleg::GetColNameGPStrasse()) return TextCondition(*this, condition, column, m_strasse);
    if (column == Beleg::GetColNameGPPlz()) return TextCondition(*this, condition, column, m_plz);
    if (column == Beleg::GetColNameGPOrt()) return TextCondition(*this, condition, column, m_ort);
    if (column == Beleg::GetColNameGPLand()) return TextCondition(*this, condition, column, m_land);
    // The matching column gets its own row of the table but the same two dates as the others.
    for (const DorvPattern::DateColumn& d : DateColumns)
        if (column == d.column()) return DorvPattern::DateCondition(*this, condition, d, m_terminArt, m_dateFrom, m_dateTo);
    if (column == Beleg::GetColNameTour()) return TextCondition(*this, condition, column, m_tour);
    // Columns without a criterion end here, for example the text columns that can be sorted by but
    // not searched.
    return false;
}
