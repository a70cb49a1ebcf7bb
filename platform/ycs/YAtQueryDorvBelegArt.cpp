/*
 * Fills the value table behind the document-kind filter: an all-documents entry first, then a copy
 * of each sales-document kind. The table sits in one singleton slot, from which GetEnumData serves
 * every filter value.
 */
#include "ycs/YAtQueryDorvBelegArt.h"

namespace {
void ReleaseQueryBelegArtData(bool byManager);
constinit Y_SingletonSlot<Y_AtQueryDorvBelegArtData> s_data(&ReleaseQueryBelegArtData, "YCS32U");
void ReleaseQueryBelegArtData(bool byManager) { s_data.Release(byManager); }
}  // namespace

Y_AtQueryDorvBelegArtData::Y_AtQueryDorvBelegArtData()
{
    // The kinds keep the database keys and pictures of the sales-document kinds.
    Y_AtVKBelegArt kinds;
    const Y_EnumData* base = kinds.GetEnumData();
    BeginInitEnumData();
    AddValue(Y_AtQueryDorvBelegArt::KeyAlleBelege);
    for (int i = 0; base && i < base->GetCount(); ++i) {
        const Y_EnumValue* v = base->GetAt(i);
        // A kind without a database key is added by its key alone, just like the all-documents
        // entry.
        if (v->dbKey) AddValue(*v->dbKey, v->key, v->picture);
        else AddValue(v->key);
    }
    FinishInitEnumData();
}

Y_EnumData* Y_AtQueryDorvBelegArt::GetEnumData() const { return s_data.Get(); }
