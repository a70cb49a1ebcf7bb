/*
 * Keeps an ordered list of split rules together with number-range settings, and converts both a
 * single rule and the whole set to and from a binary archive and a tree of exchange items. The set
 * writes its own values and has each rule write itself; reading mirrors this. Each reader fills a
 * local object and moves it over *this as its last step, so a failed read changes nothing.
 * Insertion and both set readers give rules without an id a new one and refuse an id that occurs
 * twice.
 */
#include "ycas/YBelegAufteilungsVorschrift.h"

#include <set>
#include <utility>

#include "yrl/YExchange.h"

namespace {

// Each archive version is the first byte of its record and the single version accepted on loading.
// Raising one makes existing archives of that record unreadable unless ReadVersion is given a
// wider range.
constexpr std::uint8_t RegelArchiveVersion = 1;
constexpr std::uint8_t VorschriftArchiveVersion = 1;
constexpr int ExchangeVersion = 1;
// Smallest archive of a rule: version, id, three empty texts, an empty filter and two empty sorts.
constexpr int MinRegelArchiveSize = 1 + 8 + 3 * 4 + 9 + 2 * 5;

bool ReadVersion(Y_Archive& ar, const Y_LStringW& className, std::uint8_t accepted, int line)
{
    std::uint8_t v = 0;
    // The accepted version is both lower and upper bound, so exactly one version passes and the
    // value read need not be returned.
    return ar.LoadVersionInRange(v, className, __FILE__, line, accepted, accepted);
}

Y_LStringW TextOf(const Y_ExchangeItemClass& node, const char* key)
{
    // When the node yields no value under the key the result is an empty text, so a missing text
    // does not fail a read.
    const Y_ExchangeValue* v = node.GetItemValueNotNull(key);
    return v ? v->GetStringValue() : Y_LStringW();
}

}  // namespace

// ---- Y_AufteilungsRegel

bool Y_AufteilungsRegel::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const
{
    // Only their order tells the fields apart, so LoadFromArchive must read them in this same
    // sequence and ArchiveSize must count the same ones.
    ar.StoreUByte(RegelArchiveVersion);
    ar.StoreId(m_yid);
    ar.StoreString(m_key);
    ar.StoreString(m_bezeichnung);
    ar.StoreString(m_kennung);
    return m_filter.StoreToArchive(ar, info) && m_gruppierung.StoreToArchive(ar, info) &&
           m_sortierung.StoreToArchive(ar, info);
}

bool Y_AufteilungsRegel::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info)
{
    if (!ReadVersion(ar, ClassName(), RegelArchiveVersion, __LINE__)) return false;
    Y_AufteilungsRegel r;
    if (!ar.LoadId(r.m_yid) || !ar.LoadString(r.m_key) || !ar.LoadString(r.m_bezeichnung) ||
        !ar.LoadString(r.m_kennung)) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    // The nested objects report their own failures.
    if (!r.m_filter.LoadFromArchive(ar, info) || !r.m_gruppierung.LoadFromArchive(ar, info) ||
        !r.m_sortierung.LoadFromArchive(ar, info))
        return false;
    *this = std::move(r);
    return true;
}

int Y_AufteilungsRegel::ArchiveSize(Y_ArchiveInfo* info) const
{
    // The fixed part is 1 byte for the version and 8 for the id; with three empty texts of 4 bytes
    // each that makes 21 before the nested objects.
    return 1 + 8 + Y_Archive::StringSize(m_key) + Y_Archive::StringSize(m_bezeichnung) +
           Y_Archive::StringSize(m_kennung) + m_filter.ArchiveSize(info) + m_gruppierung.ArchiveSize(info) +
           m_sortierung.ArchiveSize(info);
}

bool Y_AufteilungsRegel::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const
{
    Y_ExchangeItemClass* node = item ? item->GetExchangeItemClass() : nullptr;
    // A null item, or one that is not a class item, is refused before anything is written. A
    // nested object that fails later leaves the values written so far in the node.
    if (!node) return false;
    node->AddVersionEntry(ExchangeVersion, LowerClassName());
    node->AddYidValue("regel_id", m_yid);
    node->AddStringValue("regel_key", m_key);
    node->AddStringValue("regel_bezeichnung", m_bezeichnung);
    node->AddStringValue("regel_kennung", m_kennung);
    return m_filter.ToExchangeItem(node->AddClass("filter"), info) &&
           m_gruppierung.ToExchangeItem(node->AddClass("gruppierung"), info) &&
           m_sortierung.ToExchangeItem(node->AddClass("sortierung"), info);
}

bool Y_AufteilungsRegel::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info)
{
    const Y_ExchangeItemClass* node = item ? item->GetExchangeItemClass() : nullptr;
    if (!node || node->CheckVersionRange(ExchangeVersion, ExchangeVersion, LowerClassName(), __FILE__, __LINE__) < 0)
        return false;
    Y_AufteilungsRegel r;
    // Without a "regel_id" the rule keeps its default id; AdoptIds fills in an empty one once the
    // whole set has been read.
    if (const Y_ExchangeValue* id = node->GetItemValueNotNull("regel_id")) r.m_yid = id->GetYidValue();
    r.m_key = TextOf(*node, "regel_key");
    r.m_bezeichnung = TextOf(*node, "regel_bezeichnung");
    r.m_kennung = TextOf(*node, "regel_kennung");
    if (!r.m_filter.FromExchangeItem(node->GetItemClass("filter"), info) ||
        !r.m_gruppierung.FromExchangeItem(node->GetItemClass("gruppierung"), info) ||
        !r.m_sortierung.FromExchangeItem(node->GetItemClass("sortierung"), info))
        return false;
    *this = std::move(r);
    return true;
}

// ---- Y_BelegAufteilungsVorschrift

const Y_AufteilungsRegel* Y_BelegAufteilungsVorschrift::GetRegelAt(int index) const
{
    // The test for negative values must come before the cast, which would turn -1 into a huge
    // index. The pointer refers into the vector, so inserting or deleting rules can invalidate it.
    return (index >= 0 && index < GetCountRegeln()) ? &m_regeln[static_cast<std::size_t>(index)] : nullptr;
}

int Y_BelegAufteilungsVorschrift::IndexOf(Y_ID id) const
{
    // Linear search in rule order. An empty id gets no special treatment here, which is why the
    // lookup and delete methods sort it out first.
    for (int i = 0; i < GetCountRegeln(); ++i)
        if (m_regeln[static_cast<std::size_t>(i)].GetYid() == id) return i;
    return -1;
}

const Y_AufteilungsRegel* Y_BelegAufteilungsVorschrift::GetAufteilungsRegel(Y_ID id) const
{
    int i = id.IsEmpty() ? -1 : IndexOf(id);
    return i < 0 ? nullptr : &m_regeln[static_cast<std::size_t>(i)];
}

Y_AufteilungsRegel* Y_BelegAufteilungsVorschrift::GetAufteilungsRegel(Y_ID id)
{
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting const away is allowed because this overload runs on a non-const set.
    return const_cast<Y_AufteilungsRegel*>(std::as_const(*this).GetAufteilungsRegel(id));
}

bool Y_BelegAufteilungsVorschrift::InsertAufteilungsRegel(const Y_AufteilungsRegel& regel)
{
    Y_AufteilungsRegel copy(regel);
    // The id is given to the copy before the duplicate check, so the new id is checked too. The
    // caller's rule stays without id and does not learn the new one.
    if (copy.GetYid().IsEmpty()) copy.SetYid(Y_YidFactory::GetNewYid());
    if (IndexOf(copy.GetYid()) >= 0) return false;
    m_regeln.push_back(std::move(copy));
    return true;
}

bool Y_BelegAufteilungsVorschrift::UpdateAufteilungsRegel(const Y_AufteilungsRegel& regel)
{
    // The rule keeps its place in the order, since it is overwritten where it stands. A rule with
    // an empty id finds no target and is refused.
    Y_AufteilungsRegel* target = GetAufteilungsRegel(regel.GetYid());
    if (!target) return false;
    *target = regel;
    return true;
}

bool Y_BelegAufteilungsVorschrift::DeleteAufteilungsRegel(Y_ID id)
{
    int i = id.IsEmpty() ? -1 : IndexOf(id);
    if (i < 0) return false;
    // Later rules move down by one: after deleting index 1 of 4, the former index 2 is found at 1.
    // Indexes held by callers must be looked up again.
    m_regeln.erase(m_regeln.begin() + i);
    return true;
}

bool Y_BelegAufteilungsVorschrift::SwapElements(int first, int second)
{
    // Both indexes are checked before anything moves. The ids travel with their rules, so lookup
    // by id still finds the same rule after the swap.
    if (first < 0 || second < 0 || first >= GetCountRegeln() || second >= GetCountRegeln()) return false;
    std::swap(m_regeln[static_cast<std::size_t>(first)], m_regeln[static_cast<std::size_t>(second)]);
    return true;
}

bool Y_BelegAufteilungsVorschrift::AdoptIds(std::vector<Y_AufteilungsRegel>& regeln)
{
    std::set<Y_ID> seen;
    for (Y_AufteilungsRegel& r : regeln) {
        // Empty ids are replaced before the insert, otherwise two rules without id would count as
        // duplicates. For the ids A, empty, A the second rule gets a new id and the third fails.
        // By then the vector has been changed, so callers pass one they can discard.
        if (r.GetYid().IsEmpty()) r.SetYid(Y_YidFactory::GetNewYid());
        if (!seen.insert(r.GetYid()).second) return false;
    }
    return true;
}

bool Y_BelegAufteilungsVorschrift::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const
{
    ar.StoreUByte(VorschriftArchiveVersion);
    ar.StoreString(m_key);
    ar.StoreString(m_bezeichnung);
    ar.StoreId(m_nummernkreisId);
    ar.StoreString(m_keyNummernKreis);
    ar.StoreBool(m_zaehlerReset);
    // The count precedes the rules because the loader sizes its vector by it before reading the
    // first rule.
    ar.StoreInt32(GetCountRegeln());
    for (const Y_AufteilungsRegel& r : m_regeln)
        if (!r.StoreToArchive(ar, info)) return false;
    return true;
}

bool Y_BelegAufteilungsVorschrift::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info)
{
    if (!ReadVersion(ar, ClassName(), VorschriftArchiveVersion, __LINE__)) return false;
    Y_BelegAufteilungsVorschrift v;
    std::int32_t count = 0;
    // The minimum handed to LoadCount is 1 + 8 + 12 + 9 + 10 = 40 bytes per rule. The count has to
    // be accepted here because the resize below allocates by it.
    if (!ar.LoadString(v.m_key) || !ar.LoadString(v.m_bezeichnung) || !ar.LoadId(v.m_nummernkreisId) ||
        !ar.LoadString(v.m_keyNummernKreis) || !ar.LoadBool(v.m_zaehlerReset) ||
        !ar.LoadCount(count, MinRegelArchiveSize)) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    v.m_regeln.resize(static_cast<std::size_t>(count));
    for (Y_AufteilungsRegel& r : v.m_regeln)
        if (!r.LoadFromArchive(ar, info)) return false;
    // A duplicate id can occur in an archive whose every read succeeded, so the archive is marked
    // as failed explicitly.
    if (!AdoptIds(v.m_regeln)) {
        ar.SetFailed();
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    *this = std::move(v);
    return true;
}

int Y_BelegAufteilungsVorschrift::ArchiveSize(Y_ArchiveInfo* info) const
{
    // The fixed bytes are 1 for the version, 8 for the number-range id, 1 for the flag and 4 for
    // the count, 14 in all; the three texts and the rules come on top.
    int size = 1 + Y_Archive::StringSize(m_key) + Y_Archive::StringSize(m_bezeichnung) + 8 +
               Y_Archive::StringSize(m_keyNummernKreis) + 1 + 4;
    for (const Y_AufteilungsRegel& r : m_regeln) size += r.ArchiveSize(info);
    return size;
}

bool Y_BelegAufteilungsVorschrift::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const
{
    Y_ExchangeItemClass* node = item ? item->GetExchangeItemClass() : nullptr;
    if (!node) return false;
    node->AddVersionEntry(ExchangeVersion, LowerClassName());
    node->AddStringValue("aufteilung_key", m_key);
    node->AddStringValue("aufteilung_bezeichnung", m_bezeichnung);
    node->AddYidValue("nummernkreis_id", m_nummernkreisId);
    node->AddStringValue("nummernkreis_key", m_keyNummernKreis);
    node->AddBoolValue("zaehler_reset", m_zaehlerReset);
    // The sequence is added even when there are no rules, because FromExchangeItem treats a
    // missing sequence as an error.
    Y_ExchangeItemSequence* seq = node->AddSequence("aufteilungsregeln");
    for (const Y_AufteilungsRegel& r : m_regeln) {
        // The sequence takes ownership of the new item; the pointer it returns is only borrowed to
        // fill the item in.
        Y_ExchangeItemClass* child = seq->AddItem(std::make_unique<Y_ExchangeItemClass>("aufteilungsregel"));
        if (!r.ToExchangeItem(child, info)) return false;
    }
    return true;
}

bool Y_BelegAufteilungsVorschrift::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info)
{
    const Y_ExchangeItemClass* node = item ? item->GetExchangeItemClass() : nullptr;
    if (!node || node->CheckVersionRange(ExchangeVersion, ExchangeVersion, LowerClassName(), __FILE__, __LINE__) < 0)
        return false;
    const Y_ExchangeItemSequence* seq = node->GetItemSequence("aufteilungsregeln");
    Y_BelegAufteilungsVorschrift v;
    bool ok = seq != nullptr;
    for (int i = 0; ok && i < seq->GetCount(); ++i) {
        Y_AufteilungsRegel r;
        ok = r.FromExchangeItem(seq->GetItemByIdx(i), info);
        if (ok) v.m_regeln.push_back(std::move(r));
    }
    // One error covers three cases: no rule sequence, a rule that could not be read, and two rules
    // with the same id. A refused version has already returned above without it.
    if (!ok || !AdoptIds(v.m_regeln)) {
        Y_Error err;
        err.AddTailErrKey("YCAS_ERR_AUFTEILUNG_EXCHANGE", {node->GetName()});
        YGetActiveErrorHandler()->ReportError(err);
        return false;
    }
    // Apart from the sequence, the set's own values are optional: missing texts become empty, and
    // a missing id or flag keeps its default, which for the counter reset is false.
    v.m_key = TextOf(*node, "aufteilung_key");
    v.m_bezeichnung = TextOf(*node, "aufteilung_bezeichnung");
    if (const Y_ExchangeValue* id = node->GetItemValueNotNull("nummernkreis_id")) v.m_nummernkreisId = id->GetYidValue();
    v.m_keyNummernKreis = TextOf(*node, "nummernkreis_key");
    if (const Y_ExchangeValue* reset = node->GetItemValueNotNull("zaehler_reset")) v.m_zaehlerReset = reset->GetBoolValue();
    *this = std::move(v);
    return true;
}
