/*
 * Holds the columns of the planning grid, singly and as an owning list, and moves them between
 * memory, a binary archive and exchange items. Setting a non-empty enumeration filter cuts it into
 * match tokens; after that, text and tokens are stored and read side by side, and no reader
 * derives one from the other. The archive has no field names, so storing, loading and size
 * calculation must keep the same fields in the same order. The list writes its own frame and
 * leaves the content to each column, stopping at the first one that fails to load. Archives and
 * copies keep a column's id, while the exchange form leaves it out.
 */
#include "Dorv/model/YDorvFPlanung.h"

namespace {

// The highest version the loader knows as well as the one written; a change of layout needs a new
// number here and a branch in LoadFromArchive.
constexpr std::uint8_t DefinitionVersion = 2;
constexpr std::uint8_t ListVersion = 1;
// Counts the layout of the blob "farben" alone, so tokens could join the colours there while the
// exchange item itself stays at version 1.
constexpr std::uint8_t FarbenVersion = 2;

// A copy of a blob value's bytes, read from the start (the item stays untouched).
bool BlobOf(const Y_ExchangeItemClass& item, const char* key, Y_Archive& out)
{
    const Y_ExchangeValue* v = item.GetItemValueNotNull(key);
    if (!v) return false;
    const Y_RefBasis_SC<Y_Archive> blob = v->GetBlobValue();
    if (!blob) return false;
    // Replaces the caller's archive as a whole, so one archive variable can serve several blobs in
    // turn. On the false returns above it is not touched.
    out = Y_Archive(blob->GetBytes());
    return true;
}

// A missing, null or differently typed value leaves the field as it is, so the caller's previous
// content acts as the default.
void ReadString(const Y_ExchangeItemClass& item, const char* key, Y_LStringW& field)
{
    const Y_ExchangeValue* v = item.GetItemValueNotNull(key);
    if (v && v->HasKind(X_TypeKind::String)) field = v->GetStringValue();
}

void ReadInt(const Y_ExchangeItemClass& item, const char* key, int& field)
{
    const Y_ExchangeValue* v = item.GetItemValueNotNull(key);
    if (v && v->HasKind(X_TypeKind::Int32)) field = v->GetInt32Value();
}

}  // namespace

Y_DorvFPlanung::Y_DorvFPlanung(Y_ID id) : m_id(id)
{
    const Y_RGBA_Value black(0, 0, 0, 255);
    // The colours get their start value here because SetEmpty leaves them alone; the alpha of 255
    // makes the black opaque.
    m_farbeFA = m_farbeTE = m_farbeHI = black;
    SetEmpty();
}

void Y_DorvFPlanung::SetEmpty()
{
    m_key.Empty();
    m_bezeichnung.Empty();
    m_aufzFilter.Empty();
    m_filter.RemoveAllEntries();
    m_einheit = Y_AtFPlanungsEinheiten::StueckPosition();
    // Cleared directly, since SetAufzaehlungFilter with an empty text would keep the old tokens.
    m_aufzFilterListe.RemoveAll();
    m_maxFAMenge = m_maxTEMenge = m_teilMenge = m_maxHIMenge = 0;
}

// CreateCopy and LoadFromArchive both pass their result through this method, so a new member that
// is left out here is lost in copies and after loading.
void Y_DorvFPlanung::CopyData(const Y_DorvFPlanung* source)
{
    if (!source || source == this) return;
    m_key = source->m_key;
    m_bezeichnung = source->m_bezeichnung;
    m_filter.CopyFrom(source->m_filter);
    m_einheit = source->m_einheit;
    m_aufzFilter = source->m_aufzFilter;
    m_aufzFilterListe = source->m_aufzFilterListe;
    m_maxFAMenge = source->m_maxFAMenge;
    m_maxTEMenge = source->m_maxTEMenge;
    m_teilMenge = source->m_teilMenge;
    m_maxHIMenge = source->m_maxHIMenge;
    m_farbeFA = source->m_farbeFA;
    m_farbeTE = source->m_farbeTE;
    m_farbeHI = source->m_farbeHI;
}

std::unique_ptr<Y_DorvFPlanung> Y_DorvFPlanung::CreateCopy() const
{
    // The id goes in through the constructor because CopyData does not carry it over.
    auto copy = std::make_unique<Y_DorvFPlanung>(m_id);
    copy->CopyData(this);
    return copy;
}

bool Y_DorvFPlanung::GetPlanungsEinheitenListe(Y_String_Array& list) const
{
    // Collected in a separate array first, so entries the caller already has in its list stay in
    // front.
    Y_String_Array texts;
    const bool ok = Y_AtFPlanungsEinheiten().GetTEnumValues(texts);
    for (const Y_LStringW& t : texts) list.Add(t);
    return ok;
}

void Y_DorvFPlanung::SetAufzaehlungFilter(const Y_LStringW& text)
{
    m_aufzFilter = text;
    if (!text.IsEmpty()) BuildAufzaehlungFilterListe();
}

void Y_DorvFPlanung::BuildAufzaehlungFilterListe()
{
    m_aufzFilterListe.RemoveAll();
    // A text that holds no ";" after its first character is one term; a leading ";" is no cut.
    if (m_aufzFilter.Find(";") <= 0) {
        m_aufzFilterListe.Add(ParseAufzaehlFilter(m_aufzFilter));
        return;
    }
    // For example "Rot;Blau*;" gives the terms "Rot" and "Blau*", which become the tokens "|Rot#"
    // and "|Blau".
    std::vector<Y_LStringW> terms = m_aufzFilter.Split(U';');
    // The rest after the last ";" is a term only when it holds something.
    if (!terms.empty() && terms.back().IsEmpty()) terms.pop_back();
    for (const Y_LStringW& term : terms) m_aufzFilterListe.Add(ParseAufzaehlFilter(term));
}

// "|" ties a token to the start of an entry name and "#" to its end; a "*" at that end leaves the
// mark out. "Rot" becomes "|Rot#", "Rot*" becomes "|Rot", "*Rot" becomes "Rot#" and "*Rot*"
// becomes "Rot". The term must not be empty, as its first character is looked at.
Y_LStringW Y_DorvFPlanung::ParseAufzaehlFilter(const Y_LStringW& term)
{
    Y_LStringW token = term;
    if (token.GetAt(0) != U'*') token = "|" + token;
    if (token.GetAt(token.GetLength() - 1) != U'*') token += "#";
    // The stars go last, because both tests above still need to see them.
    token.Replace("*", "");
    return token;
}

// ---- archive ----

int Y_DorvFPlanung::ArchiveSize(Y_ArchiveInfo*) const
{
    // 21 is the version byte plus five 32-bit numbers (the unit and four quantities), 8 is the id;
    // the other parts report their own size. A field added to StoreToArchive has to be counted
    // here too.
    return 21 + 8 + Y_Archive::StringSize(m_key) + Y_Archive::StringSize(m_bezeichnung) +
           Y_Archive::StringSize(m_aufzFilter) + m_filter.ArchiveSize(nullptr) + m_aufzFilterListe.GetArchiveSize() +
           m_farbeFA.ArchiveSize() + m_farbeTE.ArchiveSize() + m_farbeHI.ArchiveSize();
}

bool Y_DorvFPlanung::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo*) const
{
    ar.StoreUByte(DefinitionVersion);
    ar.StoreId(m_id);
    ar.StoreString(m_key);
    ar.StoreString(m_bezeichnung);
    m_filter.StoreToArchive(ar, nullptr);
    // The unit is stored by its database key, not by its display text, so the archive does not
    // depend on the wording shown to the user.
    ar.StoreInt32(GetPEinheitBDKey());
    ar.StoreString(m_aufzFilter);
    m_aufzFilterListe.StoreToArchive(ar);
    // FA, TE, part quantity, HI: the stored order.
    ar.StoreInt32(m_maxFAMenge);
    ar.StoreInt32(m_maxTEMenge);
    ar.StoreInt32(m_teilMenge);
    ar.StoreInt32(m_maxHIMenge);
    m_farbeFA.StoreToArchive(ar);
    m_farbeTE.StoreToArchive(ar);
    m_farbeHI.StoreToArchive(ar);
    return true;
}

bool Y_DorvFPlanung::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo*)
{
    std::uint8_t version = 0;
    if (!ar.LoadUByte(version)) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    // Loading goes on after the report: version 0 is then read like 1, without tokens, and version
    // 3 like 2.
    if (version < 1 || version > DefinitionVersion) Y_Archive::VersionError(ClassName(), __FILE__, __LINE__, version, 1, DefinitionVersion);

    // Read into a copy first, so a short archive leaves this definition as it was.
    Y_DorvFPlanung d;
    std::int32_t einheit = 0;
    // The reads run in stored order and stop at the first failure, since everything behind a
    // failed field would be read from the wrong place.
    bool ok = ar.LoadId(d.m_id) && ar.LoadString(d.m_key) && ar.LoadString(d.m_bezeichnung) &&
              d.m_filter.LoadFromArchive(ar, nullptr) && ar.LoadInt32(einheit) && ar.LoadString(d.m_aufzFilter);
    // Version 1 has no tokens; they are not made up from the filter.
    if (ok && version >= 2) ok = d.m_aufzFilterListe.LoadFromArchive(ar);
    ok = ok && ar.LoadInt32(d.m_maxFAMenge) && ar.LoadInt32(d.m_maxTEMenge) && ar.LoadInt32(d.m_teilMenge) &&
         ar.LoadInt32(d.m_maxHIMenge) && d.m_farbeFA.LoadFromArchive(ar) && d.m_farbeTE.LoadFromArchive(ar) &&
         d.m_farbeHI.LoadFromArchive(ar);
    if (!ok) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    d.m_einheit.SetByDBKey(X_Int32(einheit));
    // Taken separately, as CopyData leaves the id out. From here on nothing can fail any more.
    m_id = d.m_id;
    // After a version 1 archive this also replaces the old tokens, by an empty list.
    CopyData(&d);
    return true;
}

// ---- exchange ----

bool Y_DorvFPlanung::ToExchangeItem(Y_ExchangeItem* target, Y_ExchangeContainerInfo*) const
{
    // A null target and an item that is no class item both end up as null here and are refused
    // alike.
    Y_ExchangeItemClass* item = target ? target->GetExchangeItemClass() : nullptr;
    if (!item) {
        YGetActiveErrorHandler()->ReportText("ExchangeClass invalid!");
        return false;
    }
    item->AddVersionEntry(1);
    item->AddStringValue("key", m_key);
    item->AddStringValue("bezeichnung", m_bezeichnung);
    // The filter has its own archive format, so it travels as one opaque blob instead of as
    // separate values.
    Y_Archive filter(m_filter.ArchiveSize(nullptr));
    m_filter.StoreToArchive(filter, nullptr);
    item->AddValue("filter", X_Blob(filter.GetBytes()));
    item->AddInt32Value("einheiten", GetPEinheitBDKey());
    item->AddStringValue("aufzfilter", m_aufzFilter);
    item->AddInt32Value("famenge", m_maxFAMenge);
    item->AddInt32Value("temenge", m_maxTEMenge);
    item->AddInt32Value("teilmenge", m_teilMenge);
    item->AddInt32Value("himenge", m_maxHIMenge);
    // One version byte, then three colours of 4 bytes each, then the tokens.
    Y_Archive farben(1 + 12 + m_aufzFilterListe.GetArchiveSize());
    farben.StoreUByte(FarbenVersion);
    m_farbeFA.StoreToArchive(farben);
    m_farbeTE.StoreToArchive(farben);
    m_farbeHI.StoreToArchive(farben);
    // The tokens stand behind the colours, so both blob versions are alike up to this point and
    // can share the reading code.
    m_aufzFilterListe.StoreToArchive(farben);
    item->AddValue("farben", X_Blob(farben.GetBytes()));
    return true;
}

bool Y_DorvFPlanung::FromExchangeItem(const Y_ExchangeItem* source, Y_ExchangeContainerInfo*)
{
    const Y_ExchangeItemClass* item = source ? source->GetExchangeItemClass() : nullptr;
    if (!item) {
        YGetActiveErrorHandler()->ReportText("ExchangeSequence invalid!");
        return false;
    }
    // Checked before the first assignment, so an item with a refused version leaves this
    // definition unchanged.
    if (item->CheckVersionRange(1, 1, __FILE__, __LINE__) < 1) return false;
    ReadString(*item, "key", m_key);
    ReadString(*item, "bezeichnung", m_bezeichnung);
    // Unlike the other values, a missing or wrongly typed unit does not keep the old one but falls
    // back to pieces per position.
    const Y_ExchangeValue* einheit = item->GetItemValueNotNull("einheiten");
    if (einheit && einheit->HasKind(X_TypeKind::Int32)) m_einheit.SetByDBKey(X_Int32(einheit->GetInt32Value()));
    else m_einheit = Y_AtFPlanungsEinheiten::StueckPosition();
    // Taken as it stands: the tokens come with the colours.
    ReadString(*item, "aufzfilter", m_aufzFilter);
    ReadInt(*item, "famenge", m_maxFAMenge);
    ReadInt(*item, "temenge", m_maxTEMenge);
    ReadInt(*item, "teilmenge", m_teilMenge);
    ReadInt(*item, "himenge", m_maxHIMenge);

    Y_Archive ar;
    if (BlobOf(*item, "filter", ar)) m_filter.LoadFromArchive(ar, nullptr);   // a broken filter leaves the old one
    if (BlobOf(*item, "farben", ar)) {
        // All or nothing, so a short blob cannot leave half a colour set.
        std::uint8_t version = 0;
        Y_RGBA_Value fa, te, hi;
        Y_String_Array tokens;
        bool ok = ar.LoadUByte(version) && fa.LoadFromArchive(ar) && te.LoadFromArchive(ar) && hi.LoadFromArchive(ar);
        // A version 1 blob ends after the colours; the tokens held so far then stay.
        const bool withTokens = version > 1;
        if (ok && withTokens) ok = tokens.LoadFromArchive(ar);
        if (ok) {
            m_farbeFA = fa;
            m_farbeTE = te;
            m_farbeHI = hi;
            if (withTokens) m_aufzFilterListe = tokens;
        } else {
            // Only the colours and tokens are given up here; the values read before stay, and the
            // method still returns true.
            Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        }
    }
    return true;
}

// ---- list ----

std::unique_ptr<Y_DorvFPlanung> Y_DorvFPlanungListe::CreateFPlanung() const
{
    return std::make_unique<Y_DorvFPlanung>(Y_YidFactory::GetNewYid());
}

std::unique_ptr<Y_DorvFPlanungListe> Y_DorvFPlanungListe::CreateCopy() const
{
    auto copy = std::make_unique<Y_DorvFPlanungListe>();
    for (const auto& def : *this) copy->AddTail(def->CreateCopy());
    return copy;
}

Y_DorvFPlanung* Y_DorvFPlanungListe::pFindKey(Y_ID const& id, Y_ListPos& position) const
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i)->GetYid() == id) {
            position = i;
            return GetAt(i);
        }
    }
    // Set explicitly, so a caller that reuses its variable does not keep the position of an
    // earlier search.
    position = -1;
    return nullptr;
}

int Y_DorvFPlanungListe::ArchiveSize(Y_ArchiveInfo* info) const
{
    // The version byte and the 32-bit count.
    int size = 5;
    for (const auto& def : *this) size += def->ArchiveSize(info);
    return size;
}

bool Y_DorvFPlanungListe::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const
{
    ar.StoreUByte(ListVersion);
    // The definitions follow without separators, so the loader relies on this count to know where
    // the list ends.
    ar.StoreInt32(GetSize());
    for (const auto& def : *this) def->StoreToArchive(ar, info);
    return true;
}

bool Y_DorvFPlanungListe::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info)
{
    RemoveAll();
    std::uint8_t version = 0;
    std::int32_t count = 0;
    if (!ar.LoadUByte(version)) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    if (version != ListVersion) Y_Archive::VersionError(ClassName(), __FILE__, __LINE__, version, ListVersion, ListVersion);
    // Each column takes at least its version byte.
    if (!ar.LoadCount(count, 1)) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // Its empty id is only a placeholder, as the definition takes its id from the archive.
        auto def = std::make_unique<Y_DorvFPlanung>();
        // Reading cannot skip to the next definition, because no definition stores its own length.
        if (!def->LoadFromArchive(ar, info)) return false;   // reported by the definition
        AddTail(std::move(def));
    }
    return true;
}

bool Y_DorvFPlanungListe::ToExchangeItem(Y_ExchangeItem* target, Y_ExchangeContainerInfo* info) const
{
    Y_ExchangeItemClass* item = target ? target->GetExchangeItemClass() : nullptr;
    if (!item) {
        YGetActiveErrorHandler()->ReportText("ExchangeClass invalid!");
        return false;
    }
    // Built apart and attached only when every definition was written, so a failure leaves the
    // target item without a partial sequence.
    auto sequence = std::make_unique<Y_ExchangeItemSequence>("fplanungliste");
    for (const auto& def : *this) {
        auto entry = std::make_unique<Y_ExchangeItemClass>("fplanung");
        if (!def->ToExchangeItem(entry.get(), info)) return false;
        sequence->AddItem(std::move(entry));
    }
    item->AddItem(std::move(sequence));
    return true;
}

bool Y_DorvFPlanungListe::FromExchangeItem(const Y_ExchangeItem* source, Y_ExchangeContainerInfo* info)
{
    const Y_ExchangeItemClass* item = source ? source->GetExchangeItemClass() : nullptr;
    if (!item) {
        YGetActiveErrorHandler()->ReportText("ExchangeSequence invalid!");
        return false;
    }
    RemoveAll();
    const Y_ExchangeItemSequence* sequence = item->GetItemSequence("fplanungliste");
    // An item without the sequence counts as an empty list, not as an error; the old definitions
    // are gone by then.
    if (!sequence) return true;
    for (int i = 0; i < sequence->GetCount(); ++i) {
        const Y_ExchangeItemClass* entry = sequence->GetItemClassByIdx(i);
        if (!entry) {
            YGetActiveErrorHandler()->ReportText("FPlanungListe: ItemClass invalid!");
            return false;
        }
        // Starts out empty with black colours, so values missing in the entry get these defaults
        // and nothing from the columns removed above.
        std::unique_ptr<Y_DorvFPlanung> def = CreateFPlanung();
        if (!def->FromExchangeItem(entry, info)) return false;
        AddTail(std::move(def));
    }
    return true;
}
