#include "yaf/YVeltoIdentity.h"

namespace {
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
    FinishInitEnumData();
}

Y_EnumData* Y_AtVeltoIdentity::GetEnumData() const { return s_data.Get(); }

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
        Y_VeltoObjInfo copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Y_VeltoObjInfo::AddAdditionalData(std::unique_ptr<Y_ExchangeItemClass> item)
{
    if (item) m_additional.push_back(std::move(item));
}

void Y_VeltoObjInfo::AddAdditionalItem(std::unique_ptr<Y_ExchangeItem> item)
{
    if (item) m_additional.push_back(std::move(item));
}

const Y_ExchangeItem* Y_VeltoObjInfo::GetAdditionalItem(int index) const
{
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
    if (ISystemSettings* system = YGetSettings()->GetSystemSetting()) {
        m_versionIdent = system->GetVersionIdent();
        m_mandatorIdent = system->GetMandatorIdent();
    }
}
