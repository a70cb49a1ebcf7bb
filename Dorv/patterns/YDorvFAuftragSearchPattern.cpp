/*
 * Turns the criteria of a production-order search into SQL conditions and keeps them in an
 * archive. The setters fill nullable texts, two dates and three keyed values; CreateWhereForColumn
 * is then asked about one column at a time, and false means that the column adds no condition. A
 * range is widened by the date kind held at that moment, so the kind has to be set before the
 * dates. Size, store and load walk the same fields and have to stay in step.
 */
#include "Dorv/patterns/YDorvFAuftragSearchPattern.h"

#include <array>

namespace {

constexpr const char* SourceFile = "Dorv/patterns/YDorvFAuftragSearchPattern.cpp";
using Auftrag = Y_DorvFertigungsAuftrag;
using TerminArt = Y_AtDorvFAuftragTerminArt;

// The entry, status and print dates are the order's own and have no week form.
const std::array<DorvPattern::DateColumn, 8> DateColumns = {{
    {&Auftrag::GetColNameErfDatum, TerminArt::KeyErfassungsDatum, nullptr},
    {&Auftrag::GetColNameAuftragDatum, TerminArt::KeyStatusDatum, nullptr},
    {&Auftrag::GetColNameDruckDatum, TerminArt::KeyDruckDatum, nullptr},
    {&Auftrag::GetColNameLieferDatum, TerminArt::KeyLieferDatum, TerminArt::KeyLieferWoche},
    {&Auftrag::GetColNameGlasLieferDatum, TerminArt::KeyGlasLieferDatum, TerminArt::KeyGlasLieferWoche},
    {&Auftrag::GetColNameRolladenLieferDatum, TerminArt::KeyRolladenLieferDatum, TerminArt::KeyRolladenLieferWoche},
    {&Auftrag::GetColNameFertigungsBeginn, TerminArt::KeyFertigungsBeginn, TerminArt::KeyFertigungsWoche},
    {&Auftrag::GetColNameMontageBeginn, TerminArt::KeyMontageBeginn, TerminArt::KeyMontageWoche},
}};

}  // namespace

// Reset puts the three keyed values on their unset keys. The protected default constructor skips
// this and leaves them as their own constructors made them.
Y_DorvFAuftragSearchPattern::Y_DorvFAuftragSearchPattern(IDataBase* db) : ISqlSearchPattern(db) { Reset(); }

Y_LStringW Y_DorvFAuftragSearchPattern::GetModulname() const { return DorvPattern::ModulName; }

void Y_DorvFAuftragSearchPattern::Reset()
{
    for (X_String* text : {&m_fAuftragNr, &m_bezeichnung, &m_belegGPIdentNr, &m_belegVorname, &m_belegName,
                           &m_belegStrasse, &m_belegPlz, &m_belegOrt, &m_belegLand})
        text->SetNull();
    m_dateFrom.SetNull();
    m_dateTo.SetNull();
    m_terminArt.Set(TerminArt::KeyOhneDatum);
    // The unknown key stands for no choice, so neither status column adds a condition until a
    // setter picks a status.
    m_fAuftragStatus.Set(IEnum::UnknownKey);
    m_druckStatus.Set(IEnum::UnknownKey);
}

void Y_DorvFAuftragSearchPattern::SetFAuftragStatus(const Y_LStringW& text) { DorvPattern::SetStatusByText(m_fAuftragStatus, text); }
void Y_DorvFAuftragSearchPattern::SetDruckStatus(const Y_LStringW& text) { DorvPattern::SetStatusByText(m_druckStatus, text); }

// The widening happens here and not when the statement is built, so a later SetTerminArt leaves
// the stored dates as they are. With a week kind, a Wednesday to the Tuesday after it is stored as
// the Monday before to the Sunday after: 7 days become 14.
void Y_DorvFAuftragSearchPattern::SetDateFromTo(const Y_Date& first, const Y_Date& second)
{
    DorvPattern::SetDateRange(m_dateFrom, m_dateTo, first, second, IstTerminArtWoche());
}

// The all-countries text is for display only: the field stays null, and CreateWhereForColumn reads
// the field, so this text does not reach the statement from here.
Y_LStringW Y_DorvFAuftragSearchPattern::GetBelegLand() const
{
    return m_belegLand.IsNull() ? DorvPattern::Text(DorvPattern::AlleLaenderKey) : m_belegLand.Get();
}

Y_LStringW Y_DorvFAuftragSearchPattern::GetFAuftragStatus() const { return DorvPattern::GetStatusText(m_fAuftragStatus); }
Y_LStringW Y_DorvFAuftragSearchPattern::GetDruckStatus() const { return DorvPattern::GetStatusText(m_druckStatus); }
// The date conditions are built from the fields and not from these getters, so showing today's
// date does not set a criterion.
Y_Date Y_DorvFAuftragSearchPattern::GetDateFrom() const { return DorvPattern::DateOrToday(m_dateFrom); }
Y_Date Y_DorvFAuftragSearchPattern::GetDateTo() const { return DorvPattern::DateOrToday(m_dateTo); }

// ---- archive ----

int Y_DorvFAuftragSearchPattern::GetArchiveSize() const
{
    // The 1 is the version byte. A field added to StoreToArchive has to be counted here as well,
    // or the size no longer fits what is written.
    int size = ISqlSearchPattern::GetArchiveSize() + 1;
    for (const X_String* text : {&m_fAuftragNr, &m_bezeichnung, &m_belegGPIdentNr, &m_belegVorname, &m_belegName,
                                 &m_belegStrasse, &m_belegPlz, &m_belegOrt, &m_belegLand})
        size += text->GetArchiveSize();
    return size + Y_Archive::StringSize(m_fAuftragStatus.Get()) + Y_Archive::StringSize(m_druckStatus.Get()) +
           Y_Archive::StringSize(m_terminArt.Get()) + m_dateFrom.GetArchiveSize() + m_dateTo.GetArchiveSize();
}

// The order of the calls is the format, as nothing written here names a field. The three keyed
// values go in as keys and not as the display texts their getters return.
bool Y_DorvFAuftragSearchPattern::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const
{
    ISqlSearchPattern::StoreToArchive(ar, info);
    ar.StoreUByte(Version);
    for (const X_String* text : {&m_fAuftragNr, &m_bezeichnung, &m_belegGPIdentNr, &m_belegVorname, &m_belegName,
                                 &m_belegStrasse, &m_belegPlz, &m_belegOrt, &m_belegLand})
        text->StoreToArchive(ar, info);
    ar.StoreString(m_fAuftragStatus.Get());
    ar.StoreString(m_druckStatus.Get());
    ar.StoreString(m_terminArt.Get());
    m_dateFrom.StoreToArchive(ar, info);
    m_dateTo.StoreToArchive(ar, info);
    return true;
}

// Reads in the order of StoreToArchive and gives up at the first failed read. The fields before
// that point then already hold the loaded values, so after false the pattern is a mix of old and
// new.
bool Y_DorvFAuftragSearchPattern::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info)
{
    if (!ISqlSearchPattern::LoadFromArchive(ar, info)) return false;
    std::uint8_t version = 0;
    if (!ar.LoadUByte(version)) return false;
    if (version != Version) Y_Archive::VersionError(StaticClassString(), SourceFile, __LINE__, version, 1, Version);
    for (X_String* text : {&m_fAuftragNr, &m_bezeichnung, &m_belegGPIdentNr, &m_belegVorname, &m_belegName,
                           &m_belegStrasse, &m_belegPlz, &m_belegOrt, &m_belegLand})
        if (!text->LoadFromArchive(ar, info)) return false;
    // && works from left to right and stops at the first failure, which keeps the reads in archive
    // order. Reordering the operands would read the wrong fields.
    return DorvPattern::LoadKey(ar, m_fAuftragStatus) && DorvPattern::LoadKey(ar, m_druckStatus) &&
           DorvPattern::LoadKey(ar, m_terminArt) && m_dateFrom.LoadFromArchive(ar, info) && m_dateTo.LoadFromArchive(ar, info);
}

// ---- statement ----

std::unique_ptr<IStorable> Y_DorvFAuftragSearchPattern::CreateMuster() const { return std::make_unique<Auftrag>(); }

bool Y_DorvFAuftragSearchPattern::EnumUsedTables(Y_String_List& tables) const
{
    tables.Add(Auftrag::GetLockTableName());
    return true;
}

// Compares the column with the known names and hands the matching criterion to a helper. A column
// without a criterion, such as the id, falls through to false.
bool Y_DorvFAuftragSearchPattern::CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const
{
    using DorvPattern::TextCondition;
    if (column == Auftrag::GetColNameFAuftragNr()) return TextCondition(*this, condition, column, m_fAuftragNr);
    if (column == Auftrag::GetColNameBezeichnung()) return TextCondition(*this, condition, column, m_bezeichnung);
    if (column == Auftrag::GetColNameAuftragStatus()) {
        // An unchosen status has to leave before GetDBKey, or the statement would compare the
        // column with the key of no real status.
        if (!DorvPattern::IsChosen(m_fAuftragStatus)) return false;
        return DorvPattern::NumberCondition(*this, condition, column, m_fAuftragStatus.GetDBKey());
    }
    if (column == Auftrag::GetColNameDruckStatus()) {
        if (!DorvPattern::IsChosen(m_druckStatus)) return false;
        return DorvPattern::NumberCondition(*this, condition, column, m_druckStatus.GetDBKey());
    }
    if (column == Auftrag::GetColNameGPIdentNr()) return TextCondition(*this, condition, column, m_belegGPIdentNr);
    if (column == Auftrag::GetColNameGPVorname()) return TextCondition(*this, condition, column, m_belegVorname);
    if (column == Auftrag::GetColNameGPName()) return TextCondition(*this, condition, column, m_belegName);
    if (column == Auftrag::GetColNameGPStrasse()) return TextCondition(*this, condition, column, m_belegStrasse);
    if (column == Auftrag::GetColNameGPPlzStrasse()) return TextCondition(*this, condition, column, m_belegPlz);
    if (column == Auftrag::GetColNameGPOrt()) return TextCondition(*this, condition, column, m_belegOrt);
    if (column == Auftrag::GetColNameGPLand()) return TextCondition(*this, condition, column, m_belegLand);
    // The names in DateColumns differ per date, so one row answers for a column. For the glas
    // delivery date that row brings its date kind and its week kind along, and DateCondition gets
    // both together with the kind chosen in the pattern.
    for (const DorvPattern::DateColumn& d : DateColumns)
        if (column == d.column()) return DorvPattern::DateCondition(*this, condition, d, m_terminArt, m_dateFrom, m_dateTo);
    return false;
}

bool Y_DorvFAuftragSearchPattern::CreateOrderPart(Y_LStringW& part) const
{
    return DorvPattern::OrderPartAsInMemory(*this, part, Auftrag::GetColNameID());
}
