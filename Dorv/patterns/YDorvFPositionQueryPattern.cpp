/*
 * Selects production positions by text filters, document kind, a list of documents and whether
 * they are still free for an order. Setters and Reset shape the fields, and CreateWhereForColumn
 * turns them into one condition per column. Sorting by document number is special: its sorted
 * column is a pair of names, which CreateOrderPart takes apart. The archive has grown over several
 * versions, so loading follows the version byte while storing writes the current form only.
 */
#include "Dorv/patterns/YDorvFPositionQueryPattern.h"

namespace {
constexpr const char* SourceFile = "Dorv/patterns/YDorvFPositionQueryPattern.cpp";
using Position = Y_DorvFertigungsPosition;
}  // namespace

Y_DorvFPositionQueryPattern::Y_DorvFPositionQueryPattern(IDataBase* db) : ISqlSearchPattern(db) { Reset(); }

// Written out so that a copy takes over the framework part and the fields named in CopyFilters. A
// new filter field is copied only once it is added there.
Y_DorvFPositionQueryPattern::Y_DorvFPositionQueryPattern(const Y_DorvFPositionQueryPattern& other)
    : ISqlSearchPattern(other)
{
    CopyFilters(other);
}

Y_DorvFPositionQueryPattern& Y_DorvFPositionQueryPattern::operator=(const Y_DorvFPositionQueryPattern& other)
{
    if (this != &other) {
        ISqlSearchPattern::operator=(other);
        CopyFilters(other);
    }
    return *this;
}

// The document id list, the three order-kind flags and the free-only flag are not taken over: an
// assignment leaves the target's own values in place.
void Y_DorvFPositionQueryPattern::CopyFilters(const Y_DorvFPositionQueryPattern& other)
{
    m_belegArt = other.m_belegArt;
    m_positionNr = other.m_positionNr;
    m_positionLvNr = other.m_positionLvNr;
    m_belegNr = other.m_belegNr;
    m_artikelNr = other.m_artikelNr;
    m_artikelText = other.m_artikelText;
    m_technikKey = other.m_technikKey;
    m_description = other.m_description;
    m_warenGruppe = other.m_warenGruppe;
    m_urAuftragNr = other.m_urAuftragNr;
}

Y_LStringW Y_DorvFPositionQueryPattern::GetModulname() const { return DorvPattern::ModulName; }

// Clears the text filters and the document kind. The document id list and the free-only flag are
// not touched and outlive a reset.
void Y_DorvFPositionQueryPattern::Reset()
{
    for (X_String* text : {&m_positionNr, &m_positionLvNr, &m_belegNr, &m_artikelNr, &m_artikelText, &m_technikKey,
                           &m_description, &m_warenGruppe, &m_urAuftragNr})
        text->SetNull();
    m_belegArt.Set(IEnum::UnknownKey);
    SetFAuftragActive();
}

// An emptied input becomes null, so a cleared filter and one that was never set are the same
// state.
void Y_DorvFPositionQueryPattern::SetFilter(X_String& field, const Y_LStringW& v)
{
    if (v.IsEmpty()) field.SetNull();
    else field = v;
}

// Writes all three flags at once, so a call replaces the earlier kind completely. The flags matter
// to the statement only together with the free-only flag.
void Y_DorvFPositionQueryPattern::SetKind(bool main, bool glas, bool sonst)
{
    m_fAuftragActive = main;
    m_glasFAuftragActive = glas;
    m_sonstFAuftragActive = sonst;
}

// Not const because it stores a default: with no kind chosen the field itself changes to all
// documents. The query stays the same, as both states add no condition, but a later store writes
// the new key.
Y_LStringW Y_DorvFPositionQueryPattern::GetBelegArt()
{
    if (!DorvPattern::IsChosen(m_belegArt)) m_belegArt.Set(Y_AtQueryDorvBelegArt::GetAlleBelegeKey());
    return m_belegArt.GetT();
}

Y_LStringW Y_DorvFPositionQueryPattern::GetBelegArtAlle()
{
    m_belegArt.Set(Y_AtQueryDorvBelegArt::GetAlleBelegeKey());
    return m_belegArt.GetT();
}

// The finished condition is kept, not the ids, so later changes to the array have no effect. When
// no condition comes back, the field is null and the document column is not restricted.
void Y_DorvFPositionQueryPattern::SetBelegIdListe(const Y_Yid_Array& ids)
{
    // An IN list: a chain of OR terms stops working above about a thousand ids.
    const Y_LStringW condition = CreateWhereIdList(Position::GetColNameBelegId(), ids);
    if (condition.IsEmpty()) m_belegIdListe.SetNull();
    else m_belegIdListe = condition;
}

// ---- sorting ----

Y_LStringW Y_DorvFPositionQueryPattern::BelegNrSortColumns()
{
    // Setter and check both use this one text, since IsSortedBy compares the whole sorted column.
    // A different separator in one place would make IsSortedByBelegNr fail and send the pair to
    // the framework's order part.
    return Position::GetColNameBelegNr() + ", " + Position::GetColNamePosRang();
}

bool Y_DorvFPositionQueryPattern::IsSortedBy(const Y_LStringW& column) const { return GetSortedColumn().EqualsNoCase(column); }

void Y_DorvFPositionQueryPattern::SetSortByAnzahl(bool a) { DorvPattern::Sort(*this, Position::GetColNameStueck(), a); }
void Y_DorvFPositionQueryPattern::SetSortByArtikelNr(bool a) { DorvPattern::Sort(*this, Position::GetColNameArtNr(), a); }
void Y_DorvFPositionQueryPattern::SetSortByArtikelText(bool a) { DorvPattern::Sort(*this, Position::GetColNameLangText(), a); }
void Y_DorvFPositionQueryPattern::SetSortByBelegArt(bool a) { DorvPattern::Sort(*this, Position::GetColNameBelegArt(), a); }
void Y_DorvFPositionQueryPattern::SetSortByBelegNr(bool a) { DorvPattern::Sort(*this, BelegNrSortColumns(), a); }
// The description is the TTechnikKey column, for the sort here as for the filter in
// CreateWhereForColumn.
void Y_DorvFPositionQueryPattern::SetSortByDescription(bool a) { DorvPattern::Sort(*this, Position::GetColNameTTechnikKey(), a); }
void Y_DorvFPositionQueryPattern::SetSortByPositionLvNr(bool a) { DorvPattern::Sort(*this, Position::GetColNamePosNrArch(), a); }
void Y_DorvFPositionQueryPattern::SetSortByPositionNr(bool a) { DorvPattern::Sort(*this, Position::GetColNamePosNr(), a); }
void Y_DorvFPositionQueryPattern::SetSortByTechnikKey(bool a) { DorvPattern::Sort(*this, Position::GetColNameTechnikKey(), a); }
void Y_DorvFPositionQueryPattern::SetSortByUrAuftragNr(bool a) { DorvPattern::Sort(*this, Position::GetColNameUrAuftragNr(), a); }
void Y_DorvFPositionQueryPattern::SetSortByWarengruppe(bool a) { DorvPattern::Sort(*this, Position::GetColNameWarengruppe(), a); }
bool Y_DorvFPositionQueryPattern::IsSortedByAnzahl() const { return IsSortedBy(Position::GetColNameStueck()); }
bool Y_DorvFPositionQueryPattern::IsSortedByArtikelNr() const { return IsSortedBy(Position::GetColNameArtNr()); }
bool Y_DorvFPositionQueryPattern::IsSortedByArtikelText() const { return IsSortedBy(Position::GetColNameLangText()); }
bool Y_DorvFPositionQueryPattern::IsSortedByBelegArt() const { return IsSortedBy(Position::GetColNameBelegArt()); }
bool Y_DorvFPositionQueryPattern::IsSortedByBelegNr() const { return IsSortedBy(BelegNrSortColumns()); }
bool Y_DorvFPositionQueryPattern::IsSortedByDescription() const { return IsSortedBy(Position::GetColNameTTechnikKey()); }
bool Y_DorvFPositionQueryPattern::IsSortedByPositionLvNr() const { return IsSortedBy(Position::GetColNamePosNrArch()); }
bool Y_DorvFPositionQueryPattern::IsSortedByPositionNr() const { return IsSortedBy(Position::GetColNamePosNr()); }
bool Y_DorvFPositionQueryPattern::IsSortedByTechnikKey() const { return IsSortedBy(Position::GetColNameTechnikKey()); }
bool Y_DorvFPositionQueryPattern::IsSortedByUrAuftragNr() const { return IsSortedBy(Position::GetColNameUrAuftragNr()); }
bool Y_DorvFPositionQueryPattern::IsSortedByWarengruppe() const { return IsSortedBy(Position::GetColNameWarengruppe()); }

// In SQL a direction belongs only to the column it follows, so after the plain pair it would turn
// the ranks and leave the numbers ascending. Here each column gets its own: descending, documents
// 11 and 12 with two ranks each come as 12/1, 12/2, 11/1, 11/2.
bool Y_DorvFPositionQueryPattern::CreateOrderPart(Y_LStringW& part) const
{
    if (!IsSortedByBelegNr()) return ISqlSearchPattern::CreateOrderPart(part);
    if (!GetDataDef()) return false;
    // No sorting is a valid result: the part is emptied, so that no older text stays in it, and
    // the answer is true.
    if (GetSortState() == SORTSTATE_NONE) {
        part.Empty();
        return true;
    }
    // The ranks of a document stay in their order whichever way the numbers run.
    part = "ORDER BY " + Position::GetColNameBelegNr() + (GetSortState() == SORTSTATE_ASCENDING ? " ASC " : " DESC ") +
           ", " + Position::GetColNamePosRang() + " ASC ";
    return true;
}

// ---- archive ----

int Y_DorvFPositionQueryPattern::GetArchiveSize() const
{
    // The 1 is the version byte. Only the sum counts, so the article text may stand in this list
    // although it is written last.
    int size = ISqlSearchPattern::GetArchiveSize() + 1;
    for (const X_String* text : {&m_artikelNr, &m_positionNr, &m_positionLvNr, &m_belegNr, &m_technikKey, &m_description,
                                 &m_warenGruppe, &m_artikelText})
        size += text->GetArchiveSize();
    return size + Y_Archive::StringSize(m_belegArt.Get());
}

// The article text follows the document kind because it joined the format later. Moving it into
// the loop would change the byte order and need a new version.
bool Y_DorvFPositionQueryPattern::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const
{
    ISqlSearchPattern::StoreToArchive(ar, info);
    ar.StoreUByte(Version);
    for (const X_String* text : {&m_artikelNr, &m_positionNr, &m_positionLvNr, &m_belegNr, &m_technikKey, &m_description,
                                 &m_warenGruppe})
        text->StoreToArchive(ar, info);
    ar.StoreString(m_belegArt.Get());
    m_artikelText.StoreToArchive(ar, info);
    return true;
}

// Reads each older form up to its own end. Version 1 has a number after the article number and a
// flag after the texts; version 2 has the number and three strings; version 3 adds the document
// kind and the article text; version 4 drops the number and the strings; later ones add the LV
// number.
bool Y_DorvFPositionQueryPattern::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info)
{
    if (!ISqlSearchPattern::LoadFromArchive(ar, info)) return false;
    std::uint8_t version = 0;
    if (!ar.LoadUByte(version)) return false;
    if (version < 1 || version > Version) Y_Archive::VersionError(StaticClassString(), SourceFile, __LINE__, version, 1, Version);
    const int v = version;
    X_Int32 droppedNumber;
    if (!m_artikelNr.LoadFromArchive(ar, info)) return false;
    // Dropped values are still read, because the archive has no field marks and the next read
    // would otherwise start in the wrong place.
    if (v < 4 && !droppedNumber.LoadFromArchive(ar, info)) return false;
    if (!m_positionNr.LoadFromArchive(ar, info)) return false;
    // The LV number came with version 5; an older pattern leaves it as it is.
    if (v > 4 && !m_positionLvNr.LoadFromArchive(ar, info)) return false;
    for (X_String* text : {&m_belegNr, &m_technikKey, &m_description, &m_warenGruppe})
        if (!text->LoadFromArchive(ar, info)) return false;
    bool droppedFlag = false;
    if (v < 2 && !ar.LoadBool(droppedFlag)) return false;
    Y_LStringW dropped;
    // The three strings share one variable, as only moving past them matters.
    if ((v == 2 || v == 3) && !(ar.LoadString(dropped) && ar.LoadString(dropped) && ar.LoadString(dropped))) return false;
    // Versions 1 and 2 end here. The two newer criteria get neutral values, so nothing left in the
    // object narrows the loaded search.
    if (v < 3) {
        m_belegArt.Set(Y_AtQueryDorvBelegArt::GetAlleBelegeKey());
        m_artikelText.SetNull();
        return true;
    }
    return DorvPattern::LoadKey(ar, m_belegArt) && m_artikelText.LoadFromArchive(ar, info);
}

// ---- statement ----

std::unique_ptr<IStorable> Y_DorvFPositionQueryPattern::CreateMuster() const { return std::make_unique<Position>(); }

bool Y_DorvFPositionQueryPattern::EnumUsedTables(Y_String_List& tables) const
{
    tables.Add(Position::GetLockTableName());
    return true;
}

// Answers for one column at a time; false means that the column stays out of the condition.
bool Y_DorvFPositionQueryPattern::CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const
{
    using DorvPattern::TextCondition;
    Y_SqlCommand cmd(GetDataBase());
    if (column == Position::GetColNameBelegId()) {
        if (m_belegIdListe.IsNull()) return false;
        // The parentheses keep the ready-made condition together as one term when it is joined
        // with others.
        condition = " ( " + m_belegIdListe.Get() + " ) ";
        return true;
    }
    if (column == Position::GetColNamePosNr()) return TextCondition(*this, condition, column, m_positionNr);
    if (column == Position::GetColNamePosNrArch()) return TextCondition(*this, condition, column, m_positionLvNr);
    if (column == Position::GetColNameBelegNr()) return TextCondition(*this, condition, column, m_belegNr);
    if (column == Position::GetColNameBelegArt()) {
        // All documents is a choice of its own and not a kind stored with a position, so it must
        // not be compared with the column.
        if (m_belegArt.IsAlleBelege() || !DorvPattern::IsChosen(m_belegArt)) return false;
        return DorvPattern::NumberCondition(*this, condition, column, m_belegArt.GetDBKey());
    }
    if (column == Position::GetColNameArtNr()) return TextCondition(*this, condition, column, m_artikelNr);
    if (column == Position::GetColNameTechnikKey()) return TextCondition(*this, condition, column, m_technikKey);
    if (column == Position::GetColNameTTechnikKey()) return TextCondition(*this, condition, column, m_description);
    // Only available positions are offered for an order.
    if (column == Position::GetColNameFPosStatus()) {
        if (!m_nurFreie) return false;
        return DorvPattern::NumberCondition(*this, condition, column, Y_AtDorvPositionStatus::Verfuegbar().GetDBKey());
    }
    if (column == Position::GetColNameLangText()) return TextCondition(*this, condition, column, m_artikelText);
    if (column == Position::GetColNameWarengruppe()) {
        // Null and the text for all groups both mean no restriction. The text for no entry does
        // restrict: it is swapped for an empty search text and still yields a condition. Letter
        // case does not matter in either comparison.
        if (m_warenGruppe.IsNull() || m_warenGruppe.Get().EqualsNoCase(WarenGruppeAlle)) return false;
        const Y_LStringW group = m_warenGruppe.Get().EqualsNoCase(WarenGruppeKeinEintrag) ? Y_LStringW() : m_warenGruppe.Get();
        condition = CreateWhereSearchText(column, group);
        return true;
    }
    // Picks the flag that belongs to the column. For the glas order id it is m_glasFAuftragActive;
    // a column that matches none of the three names fails the last comparison and gives false.
    const bool orderColumn = column == Position::GetColNameFAuftragID() ? m_fAuftragActive
                             : column == Position::GetColNameGlasFAuftragID() ? m_glasFAuftragActive
                             : column == Position::GetColNameSonstFAuftragID() && m_sonstFAuftragActive;
    // A position is free for a kind of order while its id column for that kind is null. Both flags
    // are needed: without free-only, positions already in an order are listed too.
    if (!orderColumn || !m_nurFreie) return false;
    condition = cmd.CreateWhereNULL(column);
    return true;
}
