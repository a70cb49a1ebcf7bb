/*
 * Lists the two object kinds of workflow tasks in a single shared value table, which GetEnumData
 * hands to every kind object.
 */
#include "ycs/YAtYbsObject.h"

namespace {
void ReleaseYbsObjectData(bool byManager);
constinit Y_SingletonSlot<Y_AtYbsObjectData> s_data(&ReleaseYbsObjectData, "YCS32U");
void ReleaseYbsObjectData(bool byManager) { s_data.Release(byManager); }
}  // namespace

Y_AtYbsObjectData::Y_AtYbsObjectData()
{
    BeginInitEnumData();
    AddValue(Y_AtYbsObject::KeyFertigungsAuftrag);
    AddValue(Y_AtYbsObject::KeyVKBeleg);
    FinishInitEnumData();
}

Y_EnumData* Y_AtYbsObject::GetEnumData() const { return s_data.Get(); }
