/*
 * Moves the technical features of a construction, counts and list texts, between memory, archives,
 * exchange items and print fields, and joins and splits a module key of up to three parts. Two
 * name tables, indexed by the enums of the record, feed the exchange and print code, so reading
 * and writing use the same names. Y_TechnikInfos owns at most one feature record and wraps it as a
 * named entry of a list, while the record handles its own content. Size, writer and reader of an
 * archive form describe one layout and have to change together.
 */
#include "yaf/YTechnikInfos.h"

#include <string_view>

#include "yaf/YFieldContainer.h"

namespace {

constexpr const char* SourceFile = "platform/yaf/YTechnikInfos.cpp";

struct Names {
    const char* exchange;
    const char* print;
    const char* label;
};

// The row position is the enum value, so the order here must follow Count, and that of the next
// table List. A missing row would still compile and leave null names, because the array size comes
// from the enum.
constexpr Names CountNames[Y_TechnikMerkmalInfo::CountCount] = {
    {"anzrahmen", "TMI_ANZRAHMEN", "Anzahl Rahmen"},
    {"anzfelder", "TMI_ANZFELDER", "Anzahl Felder"},
    {"anzfluegel", "TMI_ANZFLUEGEL", "Anzahl Flügel"},
    {"anzfib", "TMI_ANZFIB", "Anzahl FIB"},
    {"anzaufdopp", "TMI_ANZAUFDOPP", "Anzahl Aufdopplungen"},
    {"anzpfosten", "TMI_ANZPFOSTEN", "Anzahl Pfosten"},
    {"anzriegel", "TMI_ANZRIEGEL", "Anzahl Riegel"},
    {"anzbasis", "TMI_ANZBASIS", "Anzahl Basisprofile"},
    {"anzkopplungen", "TMI_ANZKOPPLUNGEN", "Anzahl Kopplungen"},
    {"anzstulp", "TMI_ANZSTULP", "Anzahl Stulp"},
    {"anzsprglas", "TMI_ANZSPRGLAS", "Anzahl Sprossen im Glas"},
    {"anzsprauf", "TMI_ANZSPRAUF", "Anzahl aufgesetzte Sprossen"},
};

constexpr Names ListNames[Y_TechnikMerkmalInfo::ListCount] = {
    {"beschlagsarten", "TMI_BESCHLAGSARTEN", "Beschlagsarten"},
    {"beschlagsgrundtypen", "TMI_BESCHLAGSGRUNDTYPEN", "Beschlagsgrundtypen"},
    {"sicherheitsstufen", "TMI_SICHERHEITSSTUFEN", "Sicherheitsstufen"},
    {"glasarten", "TMI_GLASARTEN", "Glasarten"},
    {"ifluegelsystem", "TMI_IFLUEGELSYSTEM", "Flügelsystem innen"},
    {"afluegelsystem", "TMI_AFLUEGELSYSTEM", "Flügelsystem außen"},
};

// Print size of a list text.
constexpr int ListPrintSize = 255;

const Y_LStringW& EmptyText()
{
    // Static, so that GetList can return a reference even for an index out of range.
    static const Y_LStringW empty;
    return empty;
}

}  // namespace

// --- Y_TechnikModulKey ---

Y_LStringW Y_TechnikModulKey::ToString() const
{
    if (IsEmpty()) return {};
    Y_LStringW text = m_modul;
    // A class without a section still gets the separator of the empty section, so that FromString
    // finds the class as the third part. A module alone is written without a separator.
    if (!m_section.IsEmpty() || !m_class.IsEmpty()) {
        text += Separator;
        text += m_section;
    }
    if (!m_class.IsEmpty()) {
        text += Separator;
        text += m_class;
    }
    return text;
}

bool Y_TechnikModulKey::FromString(const Y_LStringW& text)
{
    Clear();
    // The separator is one ASCII byte, which never occurs inside a UTF-8 character: the text is cut
    // at its bytes (records are read by the thousand).
    static_assert(std::char_traits<char>::length(Separator) == 1 && static_cast<unsigned char>(*Separator) < 0x80);
    const std::string_view all(text.str());
    // With "|" standing for the separator, "ab|c|d" gives first = 2 and second = 4: the module has
    // 2 bytes, the section 4 - 2 - 1 = 1 and the class 6 - 4 - 1 = 1. Any further separator stays
    // in the class text.
    const std::size_t first = all.find(*Separator);
    if (first == std::string_view::npos) {
        m_modul = text;
        return true;
    }
    m_modul.Assign(all.data(), first);
    const std::size_t second = all.find(*Separator, first + 1);
    if (second == std::string_view::npos) {
        m_section.Assign(all.data() + first + 1, all.size() - first - 1);
        return true;
    }
    m_section.Assign(all.data() + first + 1, second - first - 1);
    m_class.Assign(all.data() + second + 1, all.size() - second - 1);
    return true;
}

bool Y_TechnikModulKey::Equals(const Y_TechnikModulKey& other) const
{
    return m_modul.EqualsNoCase(other.m_modul) && m_section.EqualsNoCase(other.m_section) &&
           m_class.EqualsNoCase(other.m_class);
}

// --- Y_TechnikMerkmalInfo ---

const Y_LStringW& Y_TechnikMerkmalInfo::GetList(List l) const
{
    return (l >= 0 && l < ListCount) ? m_lists[l] : EmptyText();
}

const char* Y_TechnikMerkmalInfo::GetExchangeKey(Count c) { return (c >= 0 && c < CountCount) ? CountNames[c].exchange : ""; }
const char* Y_TechnikMerkmalInfo::GetExchangeKey(List l) { return (l >= 0 && l < ListCount) ? ListNames[l].exchange : ""; }
const char* Y_TechnikMerkmalInfo::GetPrintKey(Count c) { return (c >= 0 && c < CountCount) ? CountNames[c].print : ""; }
const char* Y_TechnikMerkmalInfo::GetPrintKey(List l) { return (l >= 0 && l < ListCount) ? ListNames[l].print : ""; }

int Y_TechnikMerkmalInfo::ArchiveSize(Y_ArchiveInfo* /*info*/) const
{
    // The version byte and four bytes per count, so twelve counts take 1 + 4 * 12 = 49 bytes ahead
    // of the texts. Must match what StoreToArchive writes, as Y_TechnikInfos adds this size to its
    // own.
    int size = 1 + 4 * CountCount;
    for (const auto& l : m_lists) size += Y_Archive::StringSize(l);
    return size;
}

void Y_TechnikMerkmalInfo::StoreToArchive(Y_Archive& archive, Y_ArchiveInfo* /*info*/) const
{
    archive.StoreUByte(ArchiveVersion);
    for (auto c : m_counts) archive.StoreInt32(c);
    for (const auto& l : m_lists) archive.StoreString(l);
}

bool Y_TechnikMerkmalInfo::LoadFromArchive(Y_Archive& archive, Y_ArchiveInfo* /*info*/)
{
    std::uint8_t version = 0;
    if (!archive.LoadUByte(version)) return false;
    // Another version number does not end the load here; the values are still read in the present
    // layout.
    if (version != ArchiveVersion) Y_Archive::VersionError(ClassName(), SourceFile, __LINE__, version, 1, ArchiveVersion);
    // Read into locals and taken over only when every value was there, so a short archive leaves
    // the record as it was.
    std::array<std::int32_t, CountCount> counts{};
    std::array<Y_LStringW, ListCount> lists{};
    for (auto& c : counts)
        if (!archive.LoadInt32(c)) return false;
    for (auto& l : lists)
        if (!archive.LoadString(l)) return false;
    m_counts = counts;
    m_lists = std::move(lists);
    return true;
}

bool Y_TechnikMerkmalInfo::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* /*info*/) const
{
    if (!item) return false;
    item->AddVersionEntry(ExchangeVersion);
    for (int c = 0; c < CountCount; ++c) item->AddInt32Value(CountNames[c].exchange, m_counts[static_cast<std::size_t>(c)]);
    for (int l = 0; l < ListCount; ++l) item->AddStringValue(ListNames[l].exchange, m_lists[static_cast<std::size_t>(l)]);
    return true;
}

bool Y_TechnikMerkmalInfo::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* /*info*/)
{
    if (!item) return false;
    // Checked before the reset, so a refused item leaves the record unchanged. After the reset, a
    // value that the item lacks reads as its default instead of keeping an older one.
    if (item->CheckVersionRange(1, ExchangeVersion, SourceFile, __LINE__) < 1) return false;
    *this = Y_TechnikMerkmalInfo();
    for (int c = 0; c < CountCount; ++c)
        if (const Y_ExchangeValue* v = item->GetItemValueNotNull(CountNames[c].exchange))
            m_counts[static_cast<std::size_t>(c)] = v->GetInt32Value();
    for (int l = 0; l < ListCount; ++l)
        if (const Y_ExchangeValue* v = item->GetItemValueNotNull(ListNames[l].exchange))
            m_lists[static_cast<std::size_t>(l)] = v->GetStringValue();
    return true;
}

// --- Y_TechnikInfos ---

Y_TechnikInfos::Y_TechnikInfos(const Y_TechnikInfos& other)
    : m_merkmal(other.m_merkmal ? std::make_unique<Y_TechnikMerkmalInfo>(*other.m_merkmal) : nullptr)
{
}

Y_TechnikInfos& Y_TechnikInfos::operator=(const Y_TechnikInfos& other)
{
    // Each object has a record of its own. The new copy is complete before the old record is
    // released, so a failed allocation changes nothing.
    if (this != &other) m_merkmal = other.m_merkmal ? std::make_unique<Y_TechnikMerkmalInfo>(*other.m_merkmal) : nullptr;
    return *this;
}

bool operator==(const Y_TechnikInfos& a, const Y_TechnikInfos& b)
{
    // Past this line both records exist. Having no record is not equal to having one with default
    // values.
    if (!a.m_merkmal || !b.m_merkmal) return !a.m_merkmal && !b.m_merkmal;
    return *a.m_merkmal == *b.m_merkmal;
}

int Y_TechnikInfos::ArchiveSize(Y_ArchiveInfo* info) const
{
    int size = 1 + 4;
    if (m_merkmal) size += Y_Archive::StringSize(m_merkmal->ClassName()) + 4 + m_merkmal->ArchiveSize(info);
    return size;
}

void Y_TechnikInfos::StoreToArchive(Y_Archive& archive, Y_ArchiveInfo* info) const
{
    archive.StoreUByte(ArchiveVersion);
    archive.StoreInt32(m_merkmal ? 1 : 0);
    if (m_merkmal) {
        // The record goes into an archive of its own first, so that it is stored as one block of
        // bytes and a reader can step over a kind it does not know.
        Y_Archive entry(m_merkmal->ArchiveSize(info));
        m_merkmal->StoreToArchive(entry, info);
        archive.StoreString(m_merkmal->ClassName());
        archive.StoreBytes(entry.GetBytes());
    }
}

bool Y_TechnikInfos::LoadFromArchive(Y_Archive& archive, Y_ArchiveInfo* info)
{
    // Cleared first, so a failure below leaves no record, whereas a failed load of the record
    // class keeps its old values.
    Clear();
    std::uint8_t version = 0;
    if (!archive.LoadUByte(version)) {
        Y_Archive::ReportLoadError("Y_TechnikInfos", SourceFile, __LINE__);
        return false;
    }
    if (version != ArchiveVersion) Y_Archive::VersionError("Y_TechnikInfos", SourceFile, __LINE__, version, 1, ArchiveVersion);
    std::int32_t count = 0;
    // An entry needs at least its name length and its byte length.
    if (!archive.LoadCount(count, 8) || count > MaxEntries) {
        Y_Archive::ReportLoadError("Y_TechnikInfos", SourceFile, __LINE__);
        return false;
    }
    std::unique_ptr<Y_TechnikMerkmalInfo> merkmal;
    for (std::int32_t i = 0; i < count; ++i) {
        Y_LStringW kind;
        std::vector<std::uint8_t> bytes;
        if (!archive.LoadString(kind) || !archive.LoadBytes(bytes)) {
            Y_Archive::ReportLoadError("Y_TechnikInfos", SourceFile, __LINE__);
            return false;
        }
        // The bytes of an unknown kind are already consumed here, so the archive stands at the
        // next entry.
        if (!kind.EqualsNoCase(Y_TechnikMerkmalInfo::StaticClassName())) continue;
        Y_Archive entry(std::move(bytes));
        auto record = std::make_unique<Y_TechnikMerkmalInfo>();
        if (!record->LoadFromArchive(entry, info)) {
            Y_Archive::ReportLoadError(Y_TechnikMerkmalInfo::StaticClassName(), SourceFile, __LINE__);
            return false;
        }
        // If several entries are of this kind, the last one stays. The member is set only after
        // the whole list was read.
        merkmal = std::move(record);
    }
    m_merkmal = std::move(merkmal);
    return true;
}

bool Y_TechnikInfos::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const
{
    if (!item) return false;
    // A sequence is preferred; without one, a class item serves as the list. If there is no
    // record, nothing is added and the result is still true.
    Y_ExchangeItemList* list = item->GetExchangeItemSequence();
    if (!list) list = item->GetExchangeItemClass();
    if (!list) return false;
    if (m_merkmal) {
        auto entry = std::make_unique<Y_ExchangeItemClass>(Y_TechnikMerkmalInfo::ExchangeName);
        m_merkmal->ToExchangeItem(entry.get(), info);
        list->AddItem(std::move(entry));
    }
    return true;
}

bool Y_TechnikInfos::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info)
{
    Clear();
    if (!item) return false;
    const Y_ExchangeItemList* list = item->GetExchangeItemSequence();
    if (!list) list = item->GetExchangeItemClass();
    if (!list) return false;
    for (int i = 0; i < list->GetCount(); ++i) {
        const Y_ExchangeItemClass* entry = list->GetItemClassByIdx(i);
        if (!entry || !entry->HasName(Y_TechnikMerkmalInfo::ExchangeName)) continue;
        auto record = std::make_unique<Y_TechnikMerkmalInfo>();
        // A record refused for its version is skipped without failing the call, and one read
        // earlier stays; of several good ones the last wins.
        if (record->FromExchangeItem(entry, info)) m_merkmal = std::move(record);
    }
    return true;
}

bool Y_TechnikInfos::CreateFieldContainerDef(Y_FieldContainerDef* def, Y_FieldContainerDefInfo* /*info*/)
{
    if (!def) return false;
    // The print names defined here are the keys FillFieldContainer answers to; both walk the same
    // tables, so a new row is defined and filled alike.
    for (const auto& n : CountNames) def->AddInt32Field(n.print, n.label);
    for (const auto& n : ListNames) def->AddStringField(n.print, ListPrintSize, n.label);
    return true;
}

bool Y_TechnikInfos::FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo* /*info*/) const
{
    for (int c = 0; c < Y_TechnikMerkmalInfo::CountCount; ++c) {
        if (!Y_FieldContainerItem::CompareKeys(key, CountNames[c].print)) continue;
        // A known key without a record returns true and leaves the item's value untouched; false
        // means that the key is in neither table.
        if (m_merkmal) item.GetValue().SetInt32Value(m_merkmal->GetCount(static_cast<Y_TechnikMerkmalInfo::Count>(c)));
        return true;
    }
    for (int l = 0; l < Y_TechnikMerkmalInfo::ListCount; ++l) {
        if (!Y_FieldContainerItem::CompareKeys(key, ListNames[l].print)) continue;
        if (m_merkmal) item.GetValue().SetStringValue(m_merkmal->GetList(static_cast<Y_TechnikMerkmalInfo::List>(l)));
        return true;
    }
    return false;
}
