/*
 * Converts object identities to and from exchange items and copies them together with their
 * further data. An identity handles its own fields and passes the nested class item "objinfo" to
 * its object info, which handles the rest; reading takes the same path as writing. Both readers
 * reset the object first and stop at the first value of a wrong type, so a failed read can leave
 * it partly filled. Absent values are accepted and keep their defaults.
 */
#include "yaf/YVeltoIdentity.h"

namespace {

// A text value of the item: absent or null leaves the target empty; another type refuses the read.
bool ReadText(const Y_ExchangeItemClass& item, const char* key, Y_LStringW& target)
{
    target.Empty();
    const Y_ExchangeValue* value = item.GetItemValue(key);
    if (!value || value->IsNull()) return true;
    if (!value->HasKind(X_TypeKind::String)) return false;
    target = value->GetStringValue();
    return true;
}

// An absent, null or empty text succeeds and leaves the default identifier, which matches the
// writers' empty text for an unset one. Text that is present must parse, or the read is refused.
bool ReadGuid(const Y_ExchangeItemClass& item, const char* key, Y_Guid& target)
{
    target = Y_Guid();
    Y_LStringW text;
    if (!ReadText(item, key, text)) return false;
    return text.IsEmpty() || target.FromString(text);
}

// Declared ahead because the slot below needs the function's address while the function itself
// uses the slot.
void ReleaseVeltoIdentityData(bool byManager);
constinit Y_SingletonSlot<Y_AtVeltoIdentityData> s_data(&ReleaseVeltoIdentityData, "YAF32U");
void ReleaseVeltoIdentityData(bool byManager) { s_data.Release(byManager); }
}  // namespace

Y_AtVeltoIdentityData::Y_AtVeltoIdentityData()
{
    BeginInitEnumData();
    AddValue(1, Y_AtVeltoIdentity::KeyBeleg);
    AddValue(2, Y_AtVeltoIdentity::KeyFertigung);
    AddValue(3, Y_AtVeltoIdentity::KeyGeschaeftspartner);
    AddValue(4, Y_AtVeltoIdentity::KeyFertPos);
    AddValue(5, Y_AtVeltoIdentity::KeyVorgang);
    FinishInitEnumData();
}

Y_EnumData* Y_AtVeltoIdentity::GetEnumData() const { return s_data.Get(); }

// The additional items are held by unique_ptr and cannot be copied member by member, so each is
// cloned, in the same order. The two infos then share no item.
Y_VeltoObjInfo::Y_VeltoObjInfo(const Y_VeltoObjInfo& other)
    : Y_MemBase(other), m_objId(other.m_objId), m_typ(other.m_typ), m_nr(other.m_nr),
      m_nrIntern(other.m_nrIntern), m_bezeichnung(other.m_bezeichnung), m_identification(other.m_identification)
{
    for (const auto& item : other.m_additional)
        m_additional.push_back(item->Clone());
}

Y_VeltoObjInfo& Y_VeltoObjInfo::operator=(const Y_VeltoObjInfo& other)
{
    if (this != &other) {
        // The copy is finished before the target changes, so an exception while cloning leaves the
        // target as it was. The move that follows is noexcept.
        Y_VeltoObjInfo copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Y_VeltoObjInfo::AddAdditionalData(std::unique_ptr<Y_ExchangeItemClass> item)
{
    AddAdditionalItem(std::move(item));
}

void Y_VeltoObjInfo::AddAdditionalItem(std::unique_ptr<Y_ExchangeItem> item)
{
    // Dropping null here lets copying, searching and writing use the entries without testing them.
    if (item) m_additional.push_back(std::move(item));
}

const Y_ExchangeItem* Y_VeltoObjInfo::GetAdditionalItem(int index) const
{
    // With two items, indexes 0 and 1 are answered; -1 and 2 give null.
    return index >= 0 && index < GetAdditionalDataCount() ? m_additional[static_cast<std::size_t>(index)].get() : nullptr;
}

const Y_ExchangeItemClass* Y_VeltoObjInfo::GetAdditionalData(int index) const
{
    const Y_ExchangeItem* item = GetAdditionalItem(index);
    return item ? item->GetExchangeItemClass() : nullptr;
}

const Y_ExchangeItem* Y_VeltoObjInfo::FindAdditionalItem(const Y_LStringW& name) const
{
    for (const auto& item : m_additional)
        if (item->HasName(name)) return item.get();
    return nullptr;
}

const Y_ExchangeItemClass* Y_VeltoObjInfo::FindAdditionalData(const Y_LStringW& name) const
{
    const Y_ExchangeItem* item = FindAdditionalItem(name);
    return item ? item->GetExchangeItemClass() : nullptr;
}

void Y_VeltoIdentity::Fill(const Y_AtVeltoIdentity& kind, const Y_VeltoObjInfo& info)
{
    m_kind = kind;
    m_objInfo = info;
    // Without system settings both identifiers keep their earlier values. The missing flag is not
    // touched here either, so filling a missing identity leaves it missing.
    if (ISystemSettings* system = YGetSettings()->GetSystemSetting()) {
        m_versionIdent = system->GetVersionIdent();
        m_mandatorIdent = system->GetMandatorIdent();
    }
}

bool Y_VeltoObjInfo::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*) const
{
    if (!item) return false;
    item->AddYidValue("objid", m_objId);
    item->AddStringValue("typ", m_typ);
    item->AddStringValue("nr", m_nr);
    item->AddStringValue("nr_intern", m_nrIntern);
    item->AddStringValue("bezeichnung", m_bezeichnung);
    item->AddStringValue("identification", m_identification);
    if (!m_additional.empty()) {
        Y_ExchangeItemSequence* additional = item->AddSequence("additional");
        // The sequence gets clones because this info stays the owner of its items and the method
        // is const.
        for (const auto& data : m_additional) additional->AddItem(data->Clone());
    }
    return true;
}

bool Y_VeltoObjInfo::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*)
{
    *this = Y_VeltoObjInfo();
    // The reset has already happened, so a null item answers false and also clears the info.
    if (!item) return false;
    if (const Y_ExchangeValue* id = item->GetItemValue("objid"); id && !id->IsNull()) {
        if (!id->HasKind(X_TypeKind::Id)) return false;
        m_objId = id->GetYidValue();
    }
    // The reads run in this order and stop at the first refusal; the texts after it stay empty
    // from the reset.
    if (!ReadText(*item, "typ", m_typ) || !ReadText(*item, "nr", m_nr) || !ReadText(*item, "nr_intern", m_nrIntern) ||
        !ReadText(*item, "bezeichnung", m_bezeichnung) || !ReadText(*item, "identification", m_identification))
        return false;
    // A missing "additional" is fine, since the writer leaves it out when there are no items, but
    // anything other than a sequence under that name is refused.
    if (const Y_ExchangeItem* additional = item->GetItem("additional")) {
        const Y_ExchangeItemSequence* sequence = additional->GetExchangeItemSequence();
        if (!sequence) return false;
        for (int i = 0; i < sequence->GetCount(); ++i) m_additional.push_back(sequence->GetItemByIdx(i)->Clone());
    }
    return true;
}

// IsEmpty also tests the flag, so this identity counts as missing and not as empty although no
// kind is set.
Y_VeltoIdentity Y_VeltoIdentity::CreateMissingIdentity()
{
    Y_VeltoIdentity identity;
    identity.m_missing = true;
    return identity;
}

bool Y_VeltoIdentity::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const
{
    if (!item) return false;
    item->AddStringValue("kind", m_kind.Get());
    item->AddBoolValue("missing", m_missing);
    // An unset identifier is written as an empty text, which ReadGuid turns back into an unset
    // one.
    item->AddStringValue("version_ident", m_versionIdent.IsNull() ? Y_LStringW() : m_versionIdent.ToString());
    item->AddStringValue("mandator_ident", m_mandatorIdent.IsNull() ? Y_LStringW() : m_mandatorIdent.ToString());
    return m_objInfo.ToExchangeItem(item->AddClass("objinfo"), info);
}

bool Y_VeltoIdentity::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info)
{
    *this = Y_VeltoIdentity();
    if (!item) return false;
    Y_LStringW kind;
    if (!ReadText(*item, "kind", kind)) return false;
    // A kind this installation does not list is kept: the identity may come from a newer module.
    m_kind.Set(kind);
    // An absent or null flag leaves false, as set by the reset above.
    if (const Y_ExchangeValue* missing = item->GetItemValue("missing"); missing && !missing->IsNull()) {
        if (!missing->HasKind(X_TypeKind::Bool)) return false;
        m_missing = missing->GetBoolValue();
    }
    if (!ReadGuid(*item, "version_ident", m_versionIdent) || !ReadGuid(*item, "mandator_ident", m_mandatorIdent))
        return false;
    const Y_ExchangeItemClass* objInfo = item->GetItemClass("objinfo");
    // Without an "objinfo" class item the read succeeds and the object info stays empty; otherwise
    // its own reader decides the result.
    return !objInfo || m_objInfo.FromExchangeItem(objInfo, info);
}
