/*
 * Builds the value table of the sales-document kinds and converts between stored numbers and key
 * texts, with GetEnumData and DBKeyToEnumValue reading the same table from one singleton slot.
 */
#include "yaf/YAtVKBelegArt.h"

namespace {
// Declared ahead because the slot takes its address while the body in turn needs the slot.
void ReleaseVKBelegArtData(bool byManager);
constinit Y_SingletonSlot<Y_AtVKBelegArtData> s_data(&ReleaseVKBelegArtData, "YAF32U");
void ReleaseVKBelegArtData(bool byManager) { s_data.Release(byManager); }
}  // namespace

Y_AtVKBelegArtData::Y_AtVKBelegArtData()
{
    BeginInitEnumData();
    AddValue(10, Y_AtVKBelegArt::KeyAngebot, 0);
    AddValue(20, Y_AtVKBelegArt::KeyAuftrag, 1);
    AddValue(30, Y_AtVKBelegArt::KeyBetriebsAuftrag, 2);
    AddValue(40, Y_AtVKBelegArt::KeyLieferschein, 3);
    AddValue(50, Y_AtVKBelegArt::KeyRechnung, 4);
    AddValue(60, Y_AtVKBelegArt::KeyGutschrift, 5);
    FinishInitEnumData();
}

Y_EnumData* Y_AtVKBelegArt::GetEnumData() const { return s_data.Get(); }

X_String Y_AtVKBelegArt::DBKeyToEnumValue(const X_Int32& dbKey)
{
    if (dbKey.IsNull()) return X_String();
    // Every row read converts its key: a listed one is taken from the table as it stands, without a
    // value object in between.
    const Y_EnumData* data = s_data.Get();
    if (const Y_EnumValue* listed = data ? data->FindDBKey(dbKey.Get()) : nullptr) return X_String(listed->key);
    Y_AtVKBelegArt v;
    // Reached only for a number not found above: 70 comes back as the text "70", which
    // EnumValueToDBKey turns into 70 again.
    v.SetByDBKey(dbKey);
    return X_String(v.Get());
}

X_Int32 Y_AtVKBelegArt::EnumValueToDBKey(const X_String& key)
{
    if (key.IsNull()) return X_Int32();
    return Y_AtVKBelegArt(key.Get()).GetDBKey();
}
