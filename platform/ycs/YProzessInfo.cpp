/*
 * Converts process information to and from nested exchange class items. Each type writes its own
 * fields and hands a nested class item to the objects it holds; reading walks the same tree, so
 * keys and value kinds must stay in step on both sides. The FromExchangeItem functions fill a
 * local object and take it over only at the end, so a false result leaves the target as it was.
 * The ReadExchangeParts functions work directly on their object and rely on the caller for that. A
 * writer that returns false can leave a partly filled item.
 */
#include "ycs/YProzessInfo.h"

namespace {

// A 32-bit number of the item; false when it is absent, null or of another type.
bool ReadInt32(const Y_ExchangeItemClass& item, const char* key, std::int32_t& target)
{
    const Y_ExchangeValue* value = item.GetItemValueNotNull(key);
    // The kind is checked before the value is fetched, so a value of another kind is refused, not
    // converted, and target stays untouched.
    if (!value || !value->HasKind(X_TypeKind::Int32)) return false;
    target = value->GetInt32Value();
    return true;
}

// A missing class item counts as a failure just like an unreadable one, so even an empty identity
// has to be present under its key.
bool ReadIdentity(const Y_ExchangeItemClass& item, const char* key, Y_VeltoIdentity& target,
                  Y_ExchangeContainerInfo* info)
{
    const Y_ExchangeItemClass* part = item.GetItemClass(key);
    return part && target.FromExchangeItem(part, info);
}

}  // namespace

// ---- progress ----

void Y_ProdProgressInfo::SetProcessLevels(std::int32_t offen, std::int32_t inArbeit, std::int32_t fertig)
{
    m_offen = offen;
    m_inArbeit = inArbeit;
    m_fertig = fertig;
}

bool Y_ProdProgressInfo::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*) const
{
    if (!item) return false;
    item->AddInt32Value("offen", m_offen);
    item->AddInt32Value("in_arbeit", m_inArbeit);
    item->AddInt32Value("fertig", m_fertig);
    return true;
}

bool Y_ProdProgressInfo::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*)
{
    // If "offen" and "in_arbeit" are read but "fertig" is missing, the two numbers are dropped
    // with this local object and the old levels remain.
    Y_ProdProgressInfo read;
    if (!item || !ReadInt32(*item, "offen", read.m_offen) || !ReadInt32(*item, "in_arbeit", read.m_inArbeit) ||
        !ReadInt32(*item, "fertig", read.m_fertig))
        return false;
    *this = read;
    return true;
}

// ---- object reference ----

bool Y_ProzessObjRef::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const
{
    if (!item) return false;
    // The owner is written even when it is empty, because FromExchangeItem demands both class
    // items.
    return m_identity.ToExchangeItem(item->AddClass("identity"), info) &&
           m_owner.ToExchangeItem(item->AddClass("owner_identity"), info);
}

bool Y_ProzessObjRef::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info)
{
    Y_ProzessObjRef read;
    if (!item || !ReadIdentity(*item, "identity", read.m_identity, info) ||
        !ReadIdentity(*item, "owner_identity", read.m_owner, info))
        return false;
    *this = read;
    return true;
}

// ---- infos ----

const Y_ProzessObjRef* Y_ProzessInfo::GetRef(int index) const
{
    // The range test runs before the cast, so a negative index cannot turn into a huge one. With
    // three refs, 0 to 2 give an address, -1 and 3 give null. The address points into the vector
    // and can become invalid with the next AddRef.
    return index >= 0 && index < GetRefCount() ? &m_refs[static_cast<std::size_t>(index)] : nullptr;
}

bool Y_ProzessInfo::WriteExchangeParts(Y_ExchangeItemClass& item, Y_ExchangeContainerInfo* info) const
{
    if (!m_identity.ToExchangeItem(item.AddClass("identity"), info)) return false;
    // Added even when there are no refs: ReadExchangeParts refuses an item without this sequence.
    Y_ExchangeItemSequence* refs = item.AddSequence("refs");
    for (const Y_ProzessObjRef& ref : m_refs) {
        auto entry = std::make_unique<Y_ExchangeItemClass>("ref");
        if (!ref.ToExchangeItem(entry.get(), info)) return false;
        refs->AddItem(std::move(entry));
    }
    return true;
}

bool Y_ProzessInfo::ReadExchangeParts(const Y_ExchangeItemClass& item, Y_ExchangeContainerInfo* info)
{
    // Clearing first keeps a repeated read from appending to old refs. After a failure the object
    // may hold a new identity and only some of the refs, so call this on a scratch object, as
    // Y_YpmPosProzessInfo::FromExchangeItem does.
    m_refs.clear();
    const Y_ExchangeItemClass* identity = item.GetItemClass("identity");
    const Y_ExchangeItemSequence* refs = item.GetItemSequence("refs");
    if (!identity || !refs || !m_identity.FromExchangeItem(identity, info)) return false;
    for (int i = 0; i < refs->GetCount(); ++i) {
        const Y_ExchangeItemClass* entry = refs->GetItemClassByIdx(i);
        Y_ProzessObjRef ref;
        if (!entry || !ref.FromExchangeItem(entry, info)) return false;
        m_refs.push_back(ref);
    }
    return true;
}

// Hides the base function instead of overriding it, as neither is virtual; Y_YpmPosProzessInfo
// gets this version by name lookup.
bool Y_ProdProzessInfo::WriteExchangeParts(Y_ExchangeItemClass& item, Y_ExchangeContainerInfo* info) const
{
    if (!Y_ProzessInfo::WriteExchangeParts(item, info)) return false;
    return !m_hasProgress || m_progress.ToExchangeItem(item.AddClass("progress"), info);
}

bool Y_ProdProzessInfo::ReadExchangeParts(const Y_ExchangeItemClass& item, Y_ExchangeContainerInfo* info)
{
    m_hasProgress = false;
    m_progress = Y_ProdProgressInfo();
    if (!Y_ProzessInfo::ReadExchangeParts(item, info)) return false;
    // An absent "progress" is valid and means that none was set. One that is present but
    // unreadable fails the whole read.
    const Y_ExchangeItem* progress = item.GetItem("progress");
    if (!progress) return true;
    if (!m_progress.FromExchangeItem(progress->GetExchangeItemClass(), info)) return false;
    m_hasProgress = true;
    return true;
}

bool Y_YpmPosProzessInfo::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const
{
    if (!item) return false;
    item->AddVersionEntry(1, VersionClass);
    item->AddBoolValue("filled", m_filled);
    return WriteExchangeParts(*item, info);
}

bool Y_YpmPosProzessInfo::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info)
{
    Y_YpmPosProzessInfo read;
    // Only version 1 is accepted, so a higher number written by ToExchangeItem needs a wider range
    // here.
    if (!item || item->CheckVersionRange(1, 1, VersionClass, __FILE__, __LINE__) < 1) return false;
    const Y_ExchangeValue* filled = item->GetItemValueNotNull("filled");
    if (!filled || !filled->HasKind(X_TypeKind::Bool) || !read.ReadExchangeParts(*item, info)) return false;
    read.m_filled = filled->GetBoolValue();
    *this = read;
    return true;
}

// ---- map ----

const Y_YpmPosProzessInfo* Y_YpmPosProzessInfoMap::Lookup(const Y_ID& id) const
{
    const auto it = m_infos.find(id);
    return it == m_infos.end() ? nullptr : &it->second;
}

bool Y_YpmPosProzessInfoMap::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const
{
    if (!item) return false;
    item->AddVersionEntry(1, VersionClass);
    Y_ExchangeItemSequence* infos = item->AddSequence("infos");
    for (const auto& [id, entry] : m_infos) {
        auto written = std::make_unique<Y_ExchangeItemClass>("info");
        // The id shares one class item with the info's own entries, so the info must not use the
        // key "posid" itself.
        written->AddYidValue("posid", id);
        if (!entry.ToExchangeItem(written.get(), info)) return false;
        infos->AddItem(std::move(written));
    }
    return true;
}

bool Y_YpmPosProzessInfoMap::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info)
{
    if (!item || item->CheckVersionRange(1, 1, VersionClass, __FILE__, __LINE__) < 1) return false;
    const Y_ExchangeItemSequence* infos = item->GetItemSequence("infos");
    if (!infos) return false;
    std::map<Y_ID, Y_YpmPosProzessInfo> read;
    for (int i = 0; i < infos->GetCount(); ++i) {
        const Y_ExchangeItemClass* entry = infos->GetItemClassByIdx(i);
        const Y_ExchangeValue* id = entry ? entry->GetItemValueNotNull("posid") : nullptr;
        Y_YpmPosProzessInfo one;
        if (!id || !id->HasKind(X_TypeKind::Id) || !one.FromExchangeItem(entry, info)) return false;
        // emplace does not overwrite: if the same id comes twice, second is false and the whole
        // map is refused, rather than one of the two infos winning silently.
        if (!read.emplace(id->GetYidValue(), one).second) return false;
    }
    m_infos = std::move(read);
    return true;
}
