/*
 * Lists the two workflow event keys in a single shared value table, which GetEnumData hands to
 * every event object from the singleton slot.
 */
#include "ycs/YAtYbsEvents.h"

namespace {
void ReleaseYbsEventsData(bool byManager);
constinit Y_SingletonSlot<Y_AtYbsEventsData> s_data(&ReleaseYbsEventsData, "YCS32U");
void ReleaseYbsEventsData(bool byManager) { s_data.Release(byManager); }
}  // namespace

Y_AtYbsEventsData::Y_AtYbsEventsData()
{
    BeginInitEnumData();
    AddValue(Y_AtYbsEvents::KeyAVDruckOriginal);
    AddValue(Y_AtYbsEvents::KeyAVDruckReset);
    FinishInitEnumData();
}

Y_EnumData* Y_AtYbsEvents::GetEnumData() const { return s_data.Get(); }

