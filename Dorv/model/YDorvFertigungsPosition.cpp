/*
 * Keeps one production position and converts it between a database row, an exchange item and print
 * fields. The table definition, ToDataContainer and FromDataContainer share one column order,
 * because values are written and read by position and not by name. Technical information and
 * construction numbers travel as blobs whose first byte is a version, each with its own null flag
 * telling whether a NULL blob is written. Data from the sales-document module come in through
 * InitFromExchangeData, while ToExchangeItem and FromExchangeItem form a pair with other key
 * names. The picture is kept as raw bytes and decoded on the first GetPicture after a change,
 * under the lock of the picture cache. Comparators and a typed list complete the class.
 */
#include "Dorv/model/YDorvFertigungsPosition.h"

#include "Dorv/model/YAtDorvTechnikPosType.h"
#include "Dorv/model/YAtFieldDorvBelegArt.h"
#include "YCAS32U.h"

namespace {

// Handed to the error and version reports together with __LINE__, so that a report names the place
// that raised it.
constexpr const char* SourceFile = "Dorv/model/YDorvFertigungsPosition.cpp";
// Written by ToExchangeItem and used as the upper bound in FromExchangeItem, so raising it here
// widens what is accepted as well as what is written.
constexpr int ExchangeVersion = 1;

// Takes the result of an Add...Column call directly; a null result is passed over, so the table
// definition can be written as one plain list.
void AddNullable(Y_ColumnDef* column)
{
    if (column) column->SetAllowsNull(true);
}

// A blob holding the archive.
X_Blob BlobOf(std::unique_ptr<Y_Archive> archive)
{
    return X_Blob(Y_RefBasis_SC<Y_Archive>(std::move(archive)));
}

// A value of the item that is present, not null and of the kind.
const Y_ExchangeValue* ValueOf(const Y_ExchangeItemClass& item, const char* key, X_TypeKind kind)
{
    // A value of another kind is treated like a missing one. The static_cast in Read depends on
    // this check: without it, a text sent where a number is expected would be cast to the wrong
    // type.
    const Y_ExchangeValue* v = item.GetItemValueNotNull(key);
    return v && v->HasKind(kind) ? v : nullptr;
}

// The field type supplies the expected kind through X::Kind. If the value is missing, null or of
// another kind, the field keeps what it held, so optional values can be read without testing the
// result and defaults set beforehand survive: after SetEmpty, a missing "posrang" leaves the rank
// at -1.
template <class X>
bool Read(const Y_ExchangeItemClass& item, const char* key, X& field)
{
    const Y_ExchangeValue* v = ValueOf(item, key, X::Kind);
    if (!v) return false;
    field = static_cast<const X&>(*v->GetValue());
    return true;
}

// Separate from Read because a blob is taken through GetBlobValue and wrapped anew instead of
// being assigned from GetValue. The field is likewise left alone when false is returned.
bool ReadBlob(const Y_ExchangeItemClass& item, const char* key, X_Blob& field)
{
    const Y_ExchangeValue* v = ValueOf(item, key, X_TypeKind::Blob);
    if (!v) return false;
    field = X_Blob(v->GetBlobValue());
    return true;
}

// Gives null for a null pointer as well as for an element of another class, so the comparators
// need a single test for both.
const Y_DorvFertigungsPosition* AsPosition(IStorable* p)
{
    return dynamic_cast<const Y_DorvFertigungsPosition*>(p);
}

// Compares one text field of two positions; a foreign element counts as an empty position.
AT_Ordnung CompareText(IStorable* a, IStorable* b, const X_String& (Y_DorvFertigungsPosition::*field)() const)
{
    // Built once, on the first comparison, and then shared by all calls. Two foreign elements are
    // both replaced by it and so compare as equal.
    static const Y_DorvFertigungsPosition empty;
    const Y_DorvFertigungsPosition* pa = AsPosition(a);
    const Y_DorvFertigungsPosition* pb = AsPosition(b);
    // The getter is called through its member pointer on either the real position or the empty
    // one, so no comparator needs a branch of its own. The comparison ignores case and works on
    // text, not on numbers: "10" sorts before "9".
    return YOrdnungFromInt(((pa ? pa : &empty)->*field)().Get().CompareNoCase(((pb ? pb : &empty)->*field)().Get()));
}

// The display text of a position type text; any other text is shown as it is.
Y_LStringW PosTypeText(const X_String& type)
{
    struct Entry {
        const char* text;
        Y_AtDorvTechnikPosType (*value)();
    };
    // Holds functions instead of finished values, so an enumeration value is built for the
    // matching entry alone and nothing is built when the table is set up.
    static const Entry entries[] = {
        {"konstruktion", &Y_AtDorvTechnikPosType::Konstruktion},
        {"artikel", &Y_AtDorvTechnikPosType::Artikel},
        {"freier_artikel", &Y_AtDorvTechnikPosType::FreierArtikel},
        {"technikartikel", &Y_AtDorvTechnikPosType::TechnikArtikel},
        {"vermassungsartikel", &Y_AtDorvTechnikPosType::VermassungsArtikel},
        {"technikvermassungsartikel", &Y_AtDorvTechnikPosType::TechnikVermassungsArtikel},
    };
    // The comparison is exact, case included: "artikel" gives the display text of Artikel, whereas
    // "Artikel" matches no entry and is returned unchanged.
    for (const Entry& e : entries)
        if (type.Get().Compare(e.text) == 0) return e.value().GetT();
    return type.Get();
}

}  // namespace

// ---- construction numbers ----

int Y_DorvFertigungsPosition::Y_AdditionalData::ArchiveSize(Y_ArchiveInfo* /*info*/) const
{
    // One byte more than the numbers need, for the version byte that StoreToArchive puts in front:
    // numbers taking 40 bytes give 41. Both methods have to change together, since ToDataContainer
    // creates the archive with this size.
    return BauNummern.GetArchiveSize() + 1;
}

void Y_DorvFertigungsPosition::Y_AdditionalData::StoreToArchive(Y_Archive& archive, Y_ArchiveInfo* /*info*/) const
{
    // The version goes first because LoadFromArchive needs it to decide whether numbers follow at
    // all.
    archive.StoreUByte(ArchiveVersion);
    BauNummern.StoreToArchive(archive);
}

bool Y_DorvFertigungsPosition::Y_AdditionalData::LoadFromArchive(Y_Archive& archive, Y_ArchiveInfo* /*info*/)
{
    // The archive stands for all numbers: what was held before is dropped, also when the archive
    // holds none (version 1) or cannot be read.
    BauNummern.RemoveAll();
    std::uint8_t version = 0;
    if (!archive.LoadUByte(version)) {
        Y_Archive::ReportLoadError(ClassName(), SourceFile, __LINE__);
        return false;
    }
    if (version == 0 || version > ArchiveVersion) Y_Archive::VersionError(ClassName(), SourceFile, __LINE__, version, 1, ArchiveVersion);
    // Version 1 consists of the version byte alone, so reading on would run past its data. Such an
    // archive loads successfully with an empty list; from version 2 on the numbers must be
    // readable, or the load fails.
    if (version > 1 && !BauNummern.LoadFromArchive(archive)) {
        Y_Archive::ReportLoadError(ClassName(), SourceFile, __LINE__);
        return false;
    }
    return true;
}

// ---- fields, kinds and naming ----

Y_DorvFertigungsPosition::PictureCache::PictureCache(const PictureCache& other)
{
    // Copying a cache needs code of its own because a mutex cannot be copied. Only the source is
    // locked: the new object is not yet known to another thread. Picture and reload flag are taken
    // under one lock so that they belong together.
    std::lock_guard lock(other.mutex);
    picture = other.picture;
    reload = other.reload;
}

Y_DorvFertigungsPosition::PictureCache& Y_DorvFertigungsPosition::PictureCache::operator=(const PictureCache& other)
{
    // Assigning a cache to itself is skipped, as it would ask for the same mutex twice.
    if (this != &other) {
        // Locks both mutexes in one step that avoids deadlock, so one thread may assign a to b
        // while another assigns b to a.
        std::scoped_lock lock(mutex, other.mutex);
        picture = other.picture;
        reload = other.reload;
    }
    return *this;
}

// Stores the bytes without decoding them. The flag is raised after the data are in place, so the
// GetPicture call that acts on it decodes the new bytes; until then the cache still holds the
// former picture.
void Y_DorvFertigungsPosition::SetPictureData(const X_Blob& data)
{
    m_pictureData = data;
    std::lock_guard lock(m_pictureCache.mutex);
    m_pictureCache.reload = true;
}

// Knows two answers: a production order is named as such, and everything else, a null document
// type included, counts as an ordinary order.
Y_LStringW Y_DorvFertigungsPosition::GetBelegArtT() const
{
    if (!m_belegArt.IsNull() && Y_AtVKBelegArt().IstBetriebsAuftrag(m_belegArt.Get())) return Y_AtVKBelegArt::BetriebsAuftrag().GetT();
    return Y_AtVKBelegArt::Auftrag().GetT();
}

// Joins document type text, document number and position number. With number "4711" and position
// "10" the type text is followed by "/4711, 10".
Y_LStringW Y_DorvFertigungsPosition::GetStringKey() const
{
    return GetBelegArtT() + "/" + m_belegNr.Get() + ", " + m_posNr.Get();
}

// The sales-document module names a type by its text ("konstruktion") or by the key of the type
// enumeration ("DORV_POSTYPE_KONSTRUKTION"); both mean the same type.
bool Y_DorvFertigungsPosition::IsArtikelPosition() const
{
    const Y_LStringW& t = m_posType.Get();
    // A null type belongs to no group, here and in the two tests below. The texts are compared as
    // they stand, so a further article type has to be added in both spellings.
    return !m_posType.IsNull() && (t == "artikel" || t == "freier_artikel" || t == "vermassungsartikel" ||
                                   t == Y_AtDorvTechnikPosType::KeyArtikel || t == Y_AtDorvTechnikPosType::KeyFreierArtikel ||
                                   t == Y_AtDorvTechnikPosType::KeyVermassungsArtikel);
}

bool Y_DorvFertigungsPosition::IsKonstruktionsPosition() const
{
    const Y_LStringW& t = m_posType.Get();
    return !m_posType.IsNull() && (t == "konstruktion" || t == Y_AtDorvTechnikPosType::KeyKonstruktion);
}

bool Y_DorvFertigungsPosition::IsTechnikArtikelPosition() const
{
    const Y_LStringW& t = m_posType.Get();
    return !m_posType.IsNull() && (t == "technikartikel" || t == Y_AtDorvTechnikPosType::KeyTechnikArtikel);
}

// ---- table ----

std::unique_ptr<Y_DataContainerDef> Y_DorvFertigungsPosition::CreateStaticDataContainerDef()
{
    // The order of the Add...Column calls is the order in which ToDataContainer adds values and
    // FromDataContainer fetches them. A column inserted here must go to the same place in both, or
    // every value behind it lands in the wrong field.
    auto def = std::make_unique<Y_DataContainerDef>(GetLockTableName(), Y_LStringW());
    def->SetVersionNumber(7);
    // The id, the time of change and the changing user are the columns not marked as nullable; all
    // columns after them may be NULL, matching fields that can be null.
    def->AddYidColumnPrimaryKey(GetColNameId());
    def->AddTimestampColumn(GetColNameModDate());
    def->AddYidColumn(GetColNameModUser());
    AddNullable(def->AddYidColumn(GetColNameLovPosId()));
    AddNullable(def->AddStringColumn(GetColNameVorgangNr(), 50));
    AddNullable(def->AddYidColumn(GetColNameBelegId()));
    AddNullable(def->AddStringColumn(GetColNameBelegNr(), 50));
    AddNullable(def->AddIntColumn(GetColNameBelegArt()));
    AddNullable(def->AddStringColumn(GetColNameUrAuftragNr(), 30));
    AddNullable(def->AddStringColumn(GetColNamePosNr(), 50));
    AddNullable(def->AddStringColumn(GetColNamePosNrArch(), 50));
    AddNullable(def->AddStringColumn(GetColNamePosType(), 25));
    AddNullable(def->AddIntColumn(GetColNamePosRang()));
    AddNullable(def->AddIntColumn(GetColNameStueck()));
    AddNullable(def->AddStringColumn(GetColNameMenge(), 30));
    AddNullable(def->AddStringColumn(GetColNameArtNr(), 50));
    AddNullable(def->AddStringColumn(GetColNameArtNrIntern(), 50));
    AddNullable(def->AddStringColumn(GetColNameKurzBez(), 50));
    AddNullable(def->AddStringColumn(GetColNameLangText(), 255));
    AddNullable(def->AddStringColumn(GetColNameSortKz(), 12));
    AddNullable(def->AddStringColumn(GetColNameWarengruppe(), 20));
    AddNullable(def->AddStringColumn(GetColNameTechnikKey(), 100));
    AddNullable(def->AddStringColumn(GetColNameTTechnikKey(), 100));
    // Stored as a number: ToDataContainer and FromDataContainer translate between the status and
    // its database key, as they do for the document type above.
    AddNullable(def->AddIntColumn(GetColNameFPosStatus()));
    AddNullable(def->AddYidColumn(GetColNameFAuftragID()));
    AddNullable(def->AddStringColumn(GetColNameFAuftragNR(), 50));
    AddNullable(def->AddIntColumn(GetColNameFAuftragRang()));
    AddNullable(def->AddYidColumn(GetColNameGlasFAuftragID()));
    AddNullable(def->AddStringColumn(GetColNameGlasFAuftragNR(), 50));
    AddNullable(def->AddIntColumn(GetColNameGlasFAuftragRang()));
    AddNullable(def->AddYidColumn(GetColNameSonstFAuftragID()));
    AddNullable(def->AddStringColumn(GetColNameSonstFAuftragNR(), 50));
    AddNullable(def->AddIntColumn(GetColNameSonstFAuftragRang()));
    // The three blobs close the row. A NULL in the second or third means that the position has no
    // such data, which differs from an archive with empty content.
    AddNullable(def->AddBlobColumn(GetColNamePicture()));
    AddNullable(def->AddBlobColumn(GetColNameTechnikInfo()));
    AddNullable(def->AddBlobColumn(GetColNameAdditionalData()));

    // Pairs of index name and column. Quantity, amount, type, position rank, the change columns
    // and the blobs have no index here, and the id is covered by the primary key.
    const std::pair<const char*, Y_LStringW> indexes[] = {
        {"INDEX_FAP_LOVPOSID_ASC", GetColNameLovPosId()},
        {"INDEX_FAP_VORGANGNR_ASC", GetColNameVorgangNr()},
        {"INDEX_FAP_BELEGID_ASC", GetColNameBelegId()},
        {"INDEX_FAP_BELEGNR_ASC", GetColNameBelegNr()},
        {"INDEX_FAP_IBELEGART_ASC", GetColNameBelegArt()},
        {"INDEX_FAP_POSNR_ASC", GetColNamePosNr()},
        {"INDEX_FAP_POSNRARCH_ASC", GetColNamePosNrArch()},
        {"INDEX_FAP_ARTIKELNR_ASC", GetColNameArtNr()},
        {"INDEX_FAP_ARTIKELNRINT_ASC", GetColNameArtNrIntern()},
        {"INDEX_FAP_KURZBEZ_ASC", GetColNameKurzBez()},
        {"INDEX_FAP_LANGTEXT_ASC", GetColNameLangText()},
        {"INDEX_FAP_SORTKZ_ASC", GetColNameSortKz()},
        {"INDEX_FAP_WARENGRP_ASC", GetColNameWarengruppe()},
        {"INDEX_FAP_TECKEY_ASC", GetColNameTechnikKey()},
        {"INDEX_FAP_TTECKEY_ASC", GetColNameTTechnikKey()},
        {"INDEX_FAP_IFSTATUS_ASC", GetColNameFPosStatus()},
        {"INDEX_FAP_FAUFTRAGID_ASC", GetColNameFAuftragID()},
        {"INDEX_FAP_FAUFTRAGNR_ASC", GetColNameFAuftragNR()},
        {"INDEX_FAP_FAUFTRAGRANG_ASC", GetColNameFAuftragRang()},
        {"INDEX_FAP_GLASFAUFTRAGID_ASC", GetColNameGlasFAuftragID()},
        {"INDEX_FAP_GLASFAUFTRAGNR_ASC", GetColNameGlasFAuftragNR()},
        {"INDEX_FAP_GLASFAUFTRAGRANG_ASC", GetColNameGlasFAuftragRang()},
        {"INDEX_FAP_SONSTFAUFTRAGID_ASC", GetColNameSonstFAuftragID()},
        {"INDEX_FAP_SONSTFAUFTRAGNR_ASC", GetColNameSonstFAuftragNR()},
        {"INDEX_FAP_SONSTFAUFTRAGRANG_ASC", GetColNameSonstFAuftragRang()},
        {"INDEX_FAP_URAUFTRAGNR_ASC", GetColNameUrAuftragNr()},
    };
    for (const auto& [name, column] : indexes) def->AddIndex(new Y_IndexDef(name, column, false, true));
    return def;
}

// Looks the table up by name and builds the definition on the first miss. Callers get the pointer
// the map returns, which need not be the definition just built.
const Y_DataContainerDef* Y_DorvFertigungsPosition::GetStaticDataContainerDef()
{
    Y_DataContainerDefMap& map = GetGlobalDataContainerDefMap();
    if (const Y_DataContainerDef* def = map.GetDataContDef(GetLockTableName())) return def;
    // The map keeps the first definition added, should two threads build one at the same time.
    return map.AddDataContDef(CreateStaticDataContainerDef());
}

// ---- rows ----

std::unique_ptr<Y_Context> Y_DorvFertigungsPosition::GetColContext(int number) const
{
    // Columns taking part in the current sorting carry a set flag and the sort order along with
    // their value; the rest get a default context. ToDataContainer asks for the position numbers
    // and the ranks.
    if (m_sortInfo.IsSortCol(number)) return std::make_unique<Y_Context>(Y_Flag(true), m_sortInfo.GetSortOrder());
    return std::make_unique<Y_Context>();
}

void Y_DorvFertigungsPosition::ToDataContainer(Y_DataContainer* c) const
{
    if (!c) return;
    // FromDataContainer accepts a row by this name, so it must be set before the row is handed on.
    c->SetTableName(GetLockTableName());
    // From here on the sequence must follow the table definition exactly, with one value for each
    // column. A value left out would shift all that come after it.
    c->Add(GetYid());
    c->Add(GetTimestamp());
    c->Add(GetModUser());
    c->Add(m_lovPosId);
    c->Add(m_vorgangNr);
    c->Add(m_belegId);
    c->Add(m_belegNr);
    // The field holds the enumeration value, the column its numeric key, hence the translation;
    // FromDataContainer turns it back with DBKeyToEnumValue.
    c->Add(Y_AtVKBelegArt::EnumValueToDBKey(m_belegArt));
    c->Add(m_urAuftragNr);
    c->Add(m_posNr, GetColContext(SortPosNr));
    c->Add(m_posNrArch, GetColContext(SortPosNrArch));
    c->Add(m_posType);
    c->Add(m_posRang, GetColContext(SortPosRang));
    c->Add(m_stueck);
    c->Add(m_menge);
    c->Add(m_artikelNr);
    c->Add(m_artikelNrIntern);
    c->Add(m_kurzBez);
    c->Add(m_langText);
    c->Add(m_sortKz);
    c->Add(m_warenGruppe);
    // An empty key is written as a default X_String and not as the text the key object would
    // produce for it.
    c->Add(m_technicKey.IsEmpty() ? X_String() : X_String(m_technicKey.ToString()));
    c->Add(m_tTechnikKey);
    c->Add(Y_AtDorvPositionStatus::EnumValueToDBKey(m_fPosStatus));
    c->Add(m_fAuftragId);
    c->Add(m_fAuftragNr);
    c->Add(m_fAuftragRang, GetColContext(SortFAuftragRang));
    c->Add(m_glasFAuftragId);
    c->Add(m_glasFAuftragNr);
    c->Add(m_glasFAuftragRang, GetColContext(SortGlasFAuftragRang));
    c->Add(m_sonstFAuftragId);
    c->Add(m_sonstFAuftragNr);
    c->Add(m_sonstFAuftragRang, GetColContext(SortSonstFAuftragRang));
    c->Add(m_pictureData);
    // Must be asked before the null flag: a failed load sets m_technikInfoNull as well, so with
    // the tests swapped a NULL would overwrite the bytes that are being kept.
    if (HasUnreadTechnikInfo()) {
        c->Add(X_Blob(m_unreadTechnikInfo.GetBytes()));
    } else if (m_technikInfoNull) {
        c->Add(X_Blob());
    } else {
        // The size is worked out first and the archive created with it, so TechnikInfoArchiveSize
        // and StoreTechnikInfoToArchive have to agree on what is written.
        auto archive = std::make_unique<Y_Archive>(TechnikInfoArchiveSize(nullptr));
        StoreTechnikInfoToArchive(*archive, nullptr);
        c->Add(BlobOf(std::move(archive)));
    }
    // The flag decides, not the length of the list: an empty list with the flag cleared is still
    // written as an archive.
    if (m_additionalDataNull) {
        c->Add(X_Blob());
    } else {
        auto archive = std::make_unique<Y_Archive>(m_additionalData.ArchiveSize(nullptr));
        m_additionalData.StoreToArchive(*archive, nullptr);
        c->Add(BlobOf(std::move(archive)));
    }
}

void Y_DorvFertigungsPosition::FromDataContainer(Y_DataContainer* c)
{
    // A null container or one of another table leaves the position unchanged and raises no report.
    if (!CheckDataCont(c)) return;
    // The container may have been read or filled before. Each Get takes the next value, so reading
    // has to start at the first column.
    c->ResetReadPosition();
    // Collects the values that cannot go straight into a field: those set through the base class,
    // those needing a conversion, and the blobs. The conversions follow once all columns have been
    // fetched.
    X_Id id, modUser;
    X_DateTime modDate;
    X_Int32 art, status;
    X_String technicKey;
    X_Blob picture, technikInfo, additional;
    c->Get(id);
    c->Get(modDate);
    c->Get(modUser);
    c->Get(m_lovPosId);
    c->Get(m_vorgangNr);
    c->Get(m_belegId);
    c->Get(m_belegNr);
    c->Get(art);
    c->Get(m_urAuftragNr);
    c->Get(m_posNr);
    c->Get(m_posNrArch);
    c->Get(m_posType);
    c->Get(m_posRang);
    c->Get(m_stueck);
    c->Get(m_menge);
    c->Get(m_artikelNr);
    c->Get(m_artikelNrIntern);
    c->Get(m_kurzBez);
    c->Get(m_langText);
    c->Get(m_sortKz);
    c->Get(m_warenGruppe);
    c->Get(technicKey);
    c->Get(m_tTechnikKey);
    c->Get(status);
    c->Get(m_fAuftragId);
    c->Get(m_fAuftragNr);
    c->Get(m_fAuftragRang);
    c->Get(m_glasFAuftragId);
    c->Get(m_glasFAuftragNr);
    c->Get(m_glasFAuftragRang);
    c->Get(m_sonstFAuftragId);
    c->Get(m_sonstFAuftragNr);
    c->Get(m_sonstFAuftragRang);
    c->Get(picture);
    c->Get(technikInfo);
    c->Get(additional);
    SetYid(id);
    SetTimestamp(modDate);
    SetModUser(modUser);
    m_belegArt = Y_AtVKBelegArt::DBKeyToEnumValue(art);
    m_fPosStatus = Y_AtDorvPositionStatus::DBKeyToEnumValue(status);
    m_technicKey.FromString(technicKey.Get());
    m_pictureData = picture;

    // A NULL blob means the position has no such data: the values held before are dropped, so
    // that they are not written back on the next save.
    m_unreadTechnikInfo = X_Blob();
    if (technikInfo.IsNull()) {
        m_fPosMerkmale.Clear();
        m_technikInfoNull = true;
    } else {
        // The archive may have been read already, so it is rewound before the version byte is
        // fetched; otherwise reading would go on from wherever the last reader stopped.
        technikInfo.GetArchive()->Reset();
        // Bytes this build cannot read are kept to be written back: a save for another change
        // must not wipe them out.
        if (!LoadTechnikInfoFromArchive(*technikInfo.GetArchive(), nullptr))
            m_unreadTechnikInfo = X_Blob(technikInfo.GetBytes());
    }
    if (additional.IsNull()) {
        m_additionalData.BauNummern.RemoveAll();
        m_additionalDataNull = true;
    } else {
        // Rewound for the same reason as the archive above. LoadFromArchive drops the old numbers
        // itself, so no clearing is needed in this branch.
        additional.GetArchive()->Reset();
        m_additionalData.LoadFromArchive(*additional.GetArchive(), nullptr);
        m_additionalDataNull = false;
    }
    // Decoding is left to GetPicture, so loading many rows does not cost a decoded picture for
    // each of them.
    std::lock_guard lock(m_pictureCache.mutex);
    m_pictureCache.reload = true;
}

bool Y_DorvFertigungsPosition::CheckDataCont(Y_DataContainer* c) const
{
    return c && c->GetTableName().Compare(GetLockTableName()) == 0;
}

void Y_DorvFertigungsPosition::StoreTechnikInfoToArchive(Y_Archive& archive, Y_ArchiveInfo* info) const
{
    // The version byte comes before the content, as LoadTechnikInfoFromArchive expects it, and
    // accounts for the extra byte in TechnikInfoArchiveSize.
    archive.StoreUByte(TechnikInfoArchiveVersion);
    m_fPosMerkmale.StoreToArchive(archive, info);
}

int Y_DorvFertigungsPosition::TechnikInfoArchiveSize(Y_ArchiveInfo* info) const
{
    return m_fPosMerkmale.ArchiveSize(info) + 1;
}

bool Y_DorvFertigungsPosition::LoadTechnikInfoFromArchive(Y_Archive& archive, Y_ArchiveInfo* info)
{
    std::uint8_t version = 0;
    // An archive without even a version byte is handled like unreadable content: the old
    // information is cleared, the null flag is set, and false tells FromDataContainer to keep the
    // raw bytes.
    if (!archive.LoadUByte(version)) {
        Y_Archive::ReportLoadError(ClassName(), SourceFile, __LINE__);
        m_fPosMerkmale.Clear();
        m_technikInfoNull = true;
        return false;
    }
    if (version != TechnikInfoArchiveVersion)
        Y_Archive::VersionError(ClassName(), SourceFile, __LINE__, version, 1, TechnikInfoArchiveVersion);
    // An unreadable archive leaves the position without technical information (reported by the reader).
    const bool ok = m_fPosMerkmale.LoadFromArchive(archive, info);
    // The flag follows the outcome of the load, so FillFieldContainer has nothing to print after a
    // failure.
    m_technikInfoNull = !ok;
    return ok;
}

void Y_DorvFertigungsPosition::SetEmpty()
{
    m_vorgangNr.SetNull();
    m_belegNr.SetNull();
    m_belegArt.SetNull();
    m_urAuftragNr.SetNull();
    m_posNr.SetNull();
    m_posNrArch.SetNull();
    m_posType.SetNull();
    // Ranks are set to -1 and the quantity to 0 instead of null, so these fields still hold a
    // number after emptying.
    m_posRang = -1;
    m_stueck = 0;
    m_menge.SetNull();
    m_artikelNr.SetNull();
    m_artikelNrIntern.SetNull();
    m_kurzBez.SetNull();
    m_langText.SetNull();
    m_sortKz.SetNull();
    m_warenGruppe.SetNull();
    m_fAuftragNr.SetNull();
    m_fAuftragRang = -1;
    m_glasFAuftragNr.SetNull();
    m_glasFAuftragRang = -1;
    m_sonstFAuftragNr.SetNull();
    m_sonstFAuftragRang = -1;
    m_tTechnikKey.SetNull();
    // The empty status is a value of its own and not a null. InitFromExchangeData tests for both
    // and replaces either by the available status.
    m_fPosStatus = Y_AtDorvPositionStatus::EmptyValue().Get();
    m_fPosMerkmale.Clear();
    m_technikInfoNull = true;
    // Bytes kept from an earlier load must go too: ToDataContainer prefers them to the null flag
    // and would write them back into the emptied position.
    m_unreadTechnikInfo = X_Blob();
    m_additionalDataNull = true;
}

// Copies through a temporary row, so the backup receives exactly what would go to the database.
// Unreadable technical information survives the trip: the raw bytes are put into the row, the
// backup fails on them as well and keeps them in turn.
bool Y_DorvFertigungsPosition::SaveData(IStorable* backup)
{
    if (!backup) return false;
    Y_DataContainer row;
    ToDataContainer(&row);
    // Unreadable blobs were reported when the position was loaded; the copy need not tell again.
    Y_Error toldAlready;
    // Reports raised while the backup reads the row end up in the local error object, which is
    // dropped at the end of the method. Reports from ToDataContainer above still reach the usual
    // handler.
    Y_ErrorHandlerCookie quiet(toldAlready);
    backup->FromDataContainer(&row);
    return true;
}

// The way back from SaveData: the backup writes the row and this position reads it. As
// FromDataContainer also raises the reload flag, the next GetPicture decodes the restored bytes.
bool Y_DorvFertigungsPosition::RejectData(IStorable* backup)
{
    if (!backup) return false;
    Y_DataContainer row;
    backup->ToDataContainer(&row);
    Y_Error toldAlready;
    Y_ErrorHandlerCookie quiet(toldAlready);
    FromDataContainer(&row);
    return true;
}

std::unique_ptr<IStorable> Y_DorvFertigungsPosition::Clone(IWorkSpace* workSpace) const
{
    // Yields a new position of the same class bound to the workspace and hands over none of this
    // one's values; SaveData can fill it afterwards.
    return std::make_unique<Y_DorvFertigungsPosition>(workSpace);
}

std::unique_ptr<IStorableSequenz> Y_DorvFertigungsPosition::CloneList(IWorkSpace* workSpace) const
{
    return std::make_unique<Y_DorvFertigungsPositionListe>(workSpace);
}

bool Y_DorvFertigungsPosition::Reload()
{
    // Without a workspace there is nothing to reload from and the result is false. Whether the
    // reload changed anything is not passed on to the caller.
    IWorkSpace* ws = GetWorkSpace();
    bool changed = false;
    return ws && ws->ReloadObject(this, changed);
}

bool Y_DorvFertigungsPosition::Visit(IDorvFertigungsEntryVisitor* visitor) const
{
    // A null visitor gives false; otherwise the visitor's own answer is returned, so the caller
    // cannot tell the two kinds of false apart.
    return visitor && visitor->VisitFertigungsPosition(this);
}

// ---- picture ----

std::unique_ptr<Y_Pixmap> Y_DorvFertigungsPosition::LoadPicture() const
{
    if (m_pictureData.IsNull() || !m_pictureData.GetArchive()) return nullptr;
    // Errors are gathered in a local object and go to the active handler as one report, and only
    // if decoding fails.
    Y_Error error;
    error.MitSammelModus();
    auto pixmap = std::make_unique<Y_Pixmap>();
    // A reader of its own: the blob's archive may be shared with rows read elsewhere.
    Y_Archive archive(m_pictureData.GetBytes());
    // The bytes are read as ".jpg" in every case; no picture format is stored with them.
    if (!pixmap->LoadFromArchiveRaw(error, ".jpg", archive, nullptr)) {
        YGetActiveErrorHandler()->ReportError(error);
        return nullptr;
    }
    return pixmap;
}

Y_PictureRef Y_DorvFertigungsPosition::GetPicture() const
{
    // Held while the picture is decoded, so callers arriving meanwhile wait and then get the
    // finished picture instead of decoding the same bytes again.
    std::lock_guard lock(m_pictureCache.mutex);
    if (!m_pictureCache.reload) return m_pictureCache.picture;
    // Whatever the data give, also nothing, stands until they change: a bad picture is told once.
    m_pictureCache.reload = false;
    // The old picture is released before decoding, so bytes that cannot be read lead to an empty
    // reference and not to the picture of the former data.
    m_pictureCache.picture.reset();
    if (std::unique_ptr<Y_Pixmap> pixmap = LoadPicture()) m_pictureCache.picture = Y_PictureRef(std::move(pixmap));
    return m_pictureCache.picture;
}

// ---- exchange ----

bool Y_DorvFertigungsPosition::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* /*info*/) const
{
    // A null item, or one that is not of the class kind, is refused before anything is written to
    // it.
    if (!item || !item->GetExchangeItemClass()) return false;
    item->AddVersionEntry(ExchangeVersion);
    item->AddValue("lovposid", m_lovPosId);
    item->AddValue("vorgangsnr", m_vorgangNr);
    item->AddValue("fbelegid", m_belegId);
    item->AddValue("belegnr", m_belegNr);
    // Carries the enumeration value itself, unlike the table column, which holds its numeric key.
    item->AddValue("belegart", m_belegArt);
    item->AddValue("urauftragnr", m_urAuftragNr);
    item->AddValue("posnr", m_posNr);
    item->AddValue("posnummerarchitekt", m_posNrArch);
    item->AddValue("postype", m_posType);
    item->AddValue("posrang", m_posRang);
    item->AddValue("stueck", m_stueck);
    item->AddValue("menge", m_menge);
    item->AddValue("artikelnr", m_artikelNr);
    item->AddValue("nrintern", m_artikelNrIntern);
    item->AddValue("bezeichnung", m_kurzBez);
    item->AddValue("text", m_langText);
    item->AddValue("sortkz", m_sortKz);
    item->AddValue("wg", m_warenGruppe);
    item->AddValue("faid", m_fAuftragId);
    item->AddValue("fauftragnr", m_fAuftragNr);
    item->AddValue("farang", m_fAuftragRang);
    item->AddValue("gaid", m_glasFAuftragId);
    item->AddValue("ganr", m_glasFAuftragNr);
    item->AddValue("garang", m_glasFAuftragRang);
    item->AddValue("said", m_sonstFAuftragId);
    item->AddValue("sanr", m_sonstFAuftragNr);
    item->AddValue("sarang", m_sonstFAuftragRang);
    item->AddValue("imagedata", m_pictureData);
    item->AddStringValue("teckey", m_technicKey.ToString());
    item->AddValue("tteckey", m_tTechnikKey);
    // The status is sent as the text of the enumeration, which FromExchangeItem turns back through
    // Set.
    item->AddStringValue("fposstatus", Y_AtDorvPositionStatus(m_fPosStatus.Get()).Get());
    m_fPosMerkmale.ToExchangeItem(item->AddSequence("technikinfos"), nullptr);
    return true;
}

// Counterpart of ToExchangeItem and bound to the same keys. The position id of the sales document,
// the document type and the status are required, and false is returned where one of them is
// missing; other values may be absent.
bool Y_DorvFertigungsPosition::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* /*info*/)
{
    // Emptied before the checks, so values of an earlier state do not mix with optional ones
    // absent from the item. A null item or a refused version therefore also leaves the position
    // emptied.
    SetEmpty();
    if (!item) return false;
    if (item->CheckVersionRange(1, ExchangeVersion, SourceFile, __LINE__) < 1) return false;
    const Y_ExchangeItemClass& d = *item;
    if (!Read(d, "lovposid", m_lovPosId)) return false;
    Read(d, "vorgangsnr", m_vorgangNr);
    Read(d, "fbelegid", m_belegId);
    Read(d, "belegnr", m_belegNr);
    if (!Read(d, "belegart", m_belegArt)) return false;
    Read(d, "urauftragnr", m_urAuftragNr);
    Read(d, "posnr", m_posNr);
    Read(d, "posnummerarchitekt", m_posNrArch);
    Read(d, "postype", m_posType);
    Read(d, "posrang", m_posRang);
    Read(d, "stueck", m_stueck);
    Read(d, "menge", m_menge);
    Read(d, "artikelnr", m_artikelNr);
    Read(d, "nrintern", m_artikelNrIntern);
    Read(d, "bezeichnung", m_kurzBez);
    Read(d, "text", m_langText);
    Read(d, "sortkz", m_sortKz);
    Read(d, "wg", m_warenGruppe);
    Read(d, "faid", m_fAuftragId);
    Read(d, "fauftragnr", m_fAuftragNr);
    Read(d, "farang", m_fAuftragRang);
    Read(d, "gaid", m_glasFAuftragId);
    Read(d, "ganr", m_glasFAuftragNr);
    Read(d, "garang", m_glasFAuftragRang);
    Read(d, "said", m_sonstFAuftragId);
    Read(d, "sanr", m_sonstFAuftragNr);
    Read(d, "sarang", m_sonstFAuftragRang);
    X_Blob picture;
    if (ReadBlob(d, "imagedata", picture)) SetPictureData(picture);
    X_String text;
    if (Read(d, "teckey", text)) m_technicKey.FromString(text.Get());
    Read(d, "tteckey", m_tTechnikKey);
    X_String status;
    if (!Read(d, "fposstatus", status)) return false;
    Y_AtDorvPositionStatus value;
    // A status text unknown to the enumeration does not stop the import: the position counts as
    // available. A missing status, in contrast, has already ended the method above.
    SetFPosStatus(value.Set(status.Get()) ? value : Y_AtDorvPositionStatus::Verfuegbar());
    m_unreadTechnikInfo = X_Blob();
    // The presence of the sequence clears the null flag, even if it has no entries; without it the
    // position has no technical information.
    if (const Y_ExchangeItem* child = d.GetItem("technikinfos"); child && child->GetExchangeItemSequence()) {
        m_fPosMerkmale.FromExchangeItem(child, nullptr);
        m_technikInfoNull = false;
    } else {
        m_fPosMerkmale.Clear();
        m_technikInfoNull = true;
    }
    return true;
}

// Takes over a position from the sales-document module, whose keys differ from those of
// ToExchangeItem: "posnummer" for "posnr", "nummer" for "artikelnr". The rank comes from the
// caller. Production order ids, numbers and ranks as well as m_vorgangNr are not touched, so a
// repeated import keeps the planning. Fields are set as they are read; after a false return the
// position can hold new values next to former ones.
bool Y_DorvFertigungsPosition::InitFromExchangeData(const Y_ExchangeItem* item, int rank, Y_Error& error)
{
    const Y_ExchangeItemClass* data = item ? item->GetExchangeItemClass() : nullptr;
    if (!data) return false;
    const Y_ExchangeItemClass& d = *data;
    // Adds the key to the error and returns false, so each required value needs one line. A value
    // of the wrong kind is reported as missing too, because Read does not tell the cases apart. An
    // item of the wrong class returns false earlier, without an entry.
    auto missing = [&error](const char* key) {
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {key});
        return false;
    };
    if (!Read(d, "lovposid", m_lovPosId)) return missing("lovposid");
    if (!Read(d, "belegid", m_belegId)) return missing("belegid");
    if (!Read(d, "belegnr", m_belegNr)) return missing("belegnr");
    if (!Read(d, "belegart", m_belegArt)) return missing("belegart");
    Read(d, "auftragnr", m_urAuftragNr);
    if (!Read(d, "posnummer", m_posNr)) return missing("posnummer");
    if (!Read(d, "posnummerarchitekt", m_posNrArch)) return missing("posnummerarchitekt");
    if (!Read(d, "postype", m_posType)) return missing("postype");
    m_posRang = rank;
    if (!Read(d, "stueck", m_stueck)) return missing("stueck");
    if (!Read(d, "menge", m_menge)) return missing("menge");
    if (!Read(d, "nummer", m_artikelNr)) return missing("nummer");
    Read(d, "nummerintern", m_artikelNrIntern);
    Read(d, "kurzbezeichnung", m_kurzBez);
    Read(d, "sortierkennzeichen", m_sortKz);
    Read(d, "warengruppe_key", m_warenGruppe);
    X_String text;
    if (Read(d, "technikkey", text)) m_technicKey.FromString(text.Get());
    Read(d, "tteckey", m_tTechnikKey);
    // A new position starts as available; a known one keeps its production status.
    if (m_fPosStatus.IsNull() || m_fPosStatus.Get() == Y_AtDorvPositionStatus::EmptyValue().Get())
        m_fPosStatus = Y_LStringW(Y_AtDorvPositionStatus::KeyVerfuegbar);
    Read(d, "dorv_positionstext", m_langText);
    X_Blob picture;
    // Without a picture value the present picture stays and is not decoded again, since
    // SetPictureData is then not called.
    if (ReadBlob(d, "imagedata", picture)) SetPictureData(picture);

    m_fPosMerkmale.Clear();
    m_technikInfoNull = true;
    // The new data replace whatever was loaded. Raw bytes left here would win over them in
    // ToDataContainer, and the next save would write the old state.
    m_unreadTechnikInfo = X_Blob();
    if (const Y_ExchangeItem* child = d.GetItem("statistik"); child && child->GetExchangeItemClass()) {
        Y_LovPosStatistik statistik;
        statistik.FromExchangeItem(child->GetExchangeItemClass(), nullptr);
        // The statistics are read into a temporary object and their technical information is taken
        // over if it holds any features. Otherwise the null state set above remains and a NULL is
        // saved.
        if (statistik.GetTechnikInfos().ContainsTechnikMerkmalInfo()) {
            m_fPosMerkmale = statistik.GetTechnikInfos();
            m_technikInfoNull = false;
        }
    }

    // Gathered in a local list that then replaces the present one as a whole, so importing the
    // same position twice does not double its numbers.
    Y_String_Array numbers;
    if (const Y_ExchangeItemSequence* seq = d.GetItemSequence("baunummernliste")) {
        // A list that is sent, even an empty one, counts as additional data and is saved as an
        // archive. Entries without a value are skipped in the loop below.
        m_additionalDataNull = false;
        for (int i = 0; i < seq->GetCount(); ++i)
            if (const Y_ExchangeValue* v = seq->GetItemValueByIdx(i)) numbers.Add(v->GetStringValue());
    }
    m_additionalData.BauNummern = numbers;
    return true;
}

// Updating runs through the same steps as the first import; it can do so because
// InitFromExchangeData leaves the production orders and an already set status as they are.
bool Y_DorvFertigungsPosition::UpdateFromExchangeData(const Y_ExchangeItem* item, int rank, Y_Error& error)
{
    return InitFromExchangeData(item, rank, error);
}

// ---- print fields ----

bool Y_DorvFertigungsPosition::CreateFieldContainerDef(Y_FieldContainerDef* def, Y_FieldContainerDefInfo* info)
{
    if (!def) return false;
    def->AddStringField("FAP_POSNR", 50, "Positions-Nr.");
    def->AddStringField("BELEG_ENTRY_POSNR_ARCHITEKT", 50, "Positionsnummer_Architekt");
    // A chooser offers the values of the enumeration for this field; it is left out if the field
    // could not be added.
    if (Y_FieldDef* f = def->AddStringField("FAP_POSTYPE", 30, "Positionstyp"))
        f->SetChooser(IObjectChooser_SC(CreateEnumChooser(Y_AtDorvTechnikPosType()), false));
    if (Y_FieldDef* f = def->AddStringField("FAP_IFPOSSTATUS", 30, "Positions-Status"))
        f->SetChooser(IObjectChooser_SC(CreateEnumChooser(Y_AtDorvPositionStatus()), false));

    auto positionen = std::make_unique<Y_FieldContainerDef>("FAP_POSITIONEN", 0);
    positionen->AddInt32Field("FAP_POS_STK", Y_LStringW());
    positionen->AddStringField("FAP_POS_MENGE", 10, "Menge");
    positionen->AddStringField("FAP_POS_ARTNR", 20, "Artikel-Nr.");
    positionen->AddStringField("FAP_POS_ARTNR_INT", 20, "Artikel-Nr. intern");
    positionen->AddStringField("FAP_POS_KURZBEZ", 50, "Bezeichnung");
    positionen->AddStringField("FAP_POS_LANGTEXT", 255, "Langtext");
    positionen->AddStringField("FAP_POS_SORTKZ", 1, "Sortierkennzeichen");
    positionen->AddStringField("FAP_POS_WARENGRP", 20, "Warengruppe");
    positionen->AddStringField("FAP_POS_TTECKEY", 100, "Technik-Schlüssel");
    positionen->AddStringField("FAP_VORGANGNR", 20, "Vorgangs-Nr.");
    positionen->AddStringField("FAP_BELEGNR", 20, "Beleg-Nr.");
    if (Y_FieldDef* f = positionen->AddStringField("FAP_BELEGART", 30, "Belegart"))
        f->SetChooser(IObjectChooser_SC(CreateEnumChooser(Y_AtFieldDorvBelegArt()), false));
    positionen->AddStringField("FAP_URAUFTRAGNR", 20, "Auftrag-Nr.");
    def->AddFieldContainerDef("FAP_POSITIONEN", std::move(positionen));

    auto merkmale = std::make_unique<Y_FieldContainerDef>("FAP_NP_POSMERKMALE", 0);
    // The features declare their own fields, matching the delegation in FillFieldContainer. The
    // container has to be filled before the next line moves it away, since the pointer is empty
    // afterwards.
    Y_TechnikInfos::CreateFieldContainerDef(merkmale.get(), info);
    def->AddFieldContainerDef("FAP_NP_POSMERKMALE", std::move(merkmale));
    return true;
}

// Answers one print field by its key. True means that the key is known, even if nothing was set;
// false means that it is not a field of this position.
bool Y_DorvFertigungsPosition::FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item,
                                                  Y_FieldContainerInfo* info) const
{
    auto is = [](const Y_LStringW& k, const char* literal) { return Y_FieldContainerItem::CompareKeys(k, literal); };
    auto answer = [&item](const Y_LStringW& text) {
        item.GetValue().SetStringValue(text);
        return true;
    };
    // A key without a child part addresses the position itself. Anything unknown ends here, so the
    // code below deals with child keys alone.
    if (!Y_FieldContainerItem::IsKeyForChild(key)) {
        if (is(key, "FAP_POSNR")) return answer(m_posNr.ToString());
        if (is(key, "BELEG_ENTRY_POSNR_ARCHITEKT")) return answer(m_posNrArch.ToString());
        if (is(key, "FAP_POSTYPE")) return answer(PosTypeText(m_posType));
        if (is(key, "FAP_IFPOSSTATUS")) return answer(GetFPosStatus().GetT());
        return false;
    }
    Y_LStringW first, rest;
    // The first part picks the child container, the rest names the field in it: "FAP_POSITIONEN"
    // with "FAP_POS_STK" yields the text of m_stueck.
    Y_FieldContainerItem::SplitKey(key, first, rest);
    if (is(first, "FAP_POSITIONEN")) {
        // Fields printed as they are stored. They share the base type X_DataType, so one loop with
        // ToString serves texts and the quantity alike; a plain field needs just one more pair
        // here and its declaration in CreateFieldContainerDef.
        const std::pair<const char*, const X_DataType*> fields[] = {
            {"FAP_VORGANGNR", &m_vorgangNr},       {"FAP_BELEGNR", &m_belegNr},
            {"FAP_URAUFTRAGNR", &m_urAuftragNr},   {"FAP_POS_STK", &m_stueck},
            {"FAP_POS_MENGE", &m_menge},           {"FAP_POS_ARTNR", &m_artikelNr},
            {"FAP_POS_ARTNR_INT", &m_artikelNrIntern}, {"FAP_POS_KURZBEZ", &m_kurzBez},
            {"FAP_POS_LANGTEXT", &m_langText},     {"FAP_POS_SORTKZ", &m_sortKz},
            {"FAP_POS_WARENGRP", &m_warenGruppe},  {"FAP_POS_TTECKEY", &m_tTechnikKey},
        };
        // Kept out of the table because the display text of the document type is printed and not
        // the stored value.
        if (is(rest, "FAP_BELEGART")) return answer(Y_AtVKBelegArt(m_belegArt.Get()).GetT());
        for (const auto& [name, value] : fields)
            if (is(rest, name)) return answer(value->ToString());
        return false;
    }
    if (is(first, "FAP_NP_POSMERKMALE")) {
        // The field is known but the position has no technical information: the item stays as it
        // came in, and true keeps this from looking like an unknown key.
        if (m_technikInfoNull) return true;
        return m_fPosMerkmale.FillFieldContainer(rest, item, info);
    }
    return false;
}

// ---- comparators ----

AT_Ordnung Y_DorvFertigungsPosition::CompareByArtNr(IStorable* a, IStorable* b) { return CompareText(a, b, &Y_DorvFertigungsPosition::GetArtikelNr); }
AT_Ordnung Y_DorvFertigungsPosition::CompareByArtNrIntern(IStorable* a, IStorable* b) { return CompareText(a, b, &Y_DorvFertigungsPosition::GetArtikelNrIntern); }
AT_Ordnung Y_DorvFertigungsPosition::CompareByBelegNr(IStorable* a, IStorable* b) { return CompareText(a, b, &Y_DorvFertigungsPosition::GetBelegNr); }
AT_Ordnung Y_DorvFertigungsPosition::CompareByKurzBez(IStorable* a, IStorable* b) { return CompareText(a, b, &Y_DorvFertigungsPosition::GetKurzBez); }
AT_Ordnung Y_DorvFertigungsPosition::CompareByLangText(IStorable* a, IStorable* b) { return CompareText(a, b, &Y_DorvFertigungsPosition::GetLangText); }
AT_Ordnung Y_DorvFertigungsPosition::CompareByPosNr(IStorable* a, IStorable* b) { return CompareText(a, b, &Y_DorvFertigungsPosition::GetPosNr); }
AT_Ordnung Y_DorvFertigungsPosition::CompareByPosNrArch(IStorable* a, IStorable* b) { return CompareText(a, b, &Y_DorvFertigungsPosition::GetPosNrArch); }
AT_Ordnung Y_DorvFertigungsPosition::CompareByTTechnikKey(IStorable* a, IStorable* b) { return CompareText(a, b, &Y_DorvFertigungsPosition::GetTTechnikKey); }
AT_Ordnung Y_DorvFertigungsPosition::CompareByUrAuftragNr(IStorable* a, IStorable* b) { return CompareText(a, b, &Y_DorvFertigungsPosition::GetUrAuftragNr); }
AT_Ordnung Y_DorvFertigungsPosition::CompareByWarengruppe(IStorable* a, IStorable* b) { return CompareText(a, b, &Y_DorvFertigungsPosition::GetWarenGruppe); }

// Cannot go through CompareText, which expects getters returning an X_String reference, while the
// status comes as an enumeration object. The order follows the stored status value and not its
// display text.
AT_Ordnung Y_DorvFertigungsPosition::CompareByFPosStatus(IStorable* a, IStorable* b)
{
    auto key = [](IStorable* p) {
        const Y_DorvFertigungsPosition* pos = AsPosition(p);
        // A foreign or null element gets an empty text, in line with the empty position used by
        // the other comparators.
        return pos ? pos->GetFPosStatus().Get() : Y_LStringW();
    };
    return YOrdnungFromInt(key(a).CompareNoCase(key(b)));
}

// ---- list ----

Y_DorvFertigungsPositionListe::Y_DorvFertigungsPositionListe(IWorkSpace* workSpace) : IStorableSequenz(workSpace)
{
    // Tells the generic list which class its elements have, by way of a sample position bound to
    // the same workspace.
    SetPrototype(std::make_unique<Y_DorvFertigungsPosition>(workSpace));
}

Y_DorvFertigungsPosition* Y_DorvFertigungsPositionListe::GetElement(int index) const
{
    // Spares callers the cast. An element of another class gives null, as does a null from the
    // base list, so the result has to be tested before use.
    return dynamic_cast<Y_DorvFertigungsPosition*>(IStorableSequenz::GetElement(index));
}
