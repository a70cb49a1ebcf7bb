/*
 * Implements enumerated values that are held as key texts and looked up in a value table per type.
 * Setters search the table by key, DB key or display text and store the table's spelling; getters
 * look the stored key up again on each call. Set and SetByDBKey keep values the table does not
 * list, so data read from storage survives being written back. Pictures are numbered within the
 * table, and a picture list receives one entry for each index up to the highest.
 */
#include "yaf/YEnum.h"

#include <algorithm>

#include "yaf/YResource.h"

namespace {
constexpr std::uint8_t EnumArchiveVersion = 1;
}

// ---- value table ----

void Y_EnumData::BeginInitEnumData()
{
    m_values.clear();
    m_finished = false;
}

// Every way of filling the table ends here, which keeps keys and DB keys unique. Values without a
// DB key are not compared on that point, so a table may hold many of them.
bool Y_EnumData::Add(Y_EnumValue v)
{
    if (v.key.IsEmpty() || FindKey(v.key)) return false;
    if (v.dbKey && FindDBKey(*v.dbKey)) return false;
    m_values.push_back(std::move(v));
    return true;
}

bool Y_EnumData::AddValue(const Y_LStringW& key) { return Add({key, std::nullopt, -1}); }
bool Y_EnumData::AddValue(int dbKey, const Y_LStringW& key) { return Add({key, dbKey, -1}); }
bool Y_EnumData::AddValue(int dbKey, const Y_LStringW& key, int picture)
{
    // Any negative picture becomes -1, the one mark for "no picture".
    return Add({key, dbKey, picture < 0 ? -1 : picture});
}

void Y_EnumData::FinishInitEnumData() { m_finished = true; }

bool Y_EnumData::InitEnumData(const std::vector<Y_LStringW>& keys)
{
    BeginInitEnumData();
    bool ok = true;
    // AddValue stands before ok so that it still runs after a failure: of the keys A, a, B, the
    // second is refused, B is still added and the result is false.
    for (const Y_LStringW& k : keys) ok = AddValue(k) && ok;
    FinishInitEnumData();
    return ok;
}

// The pointer refers into the vector, so adding values or starting a new build can invalidate it.
// The same holds for FindKey and FindDBKey.
const Y_EnumValue* Y_EnumData::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? &m_values[static_cast<std::size_t>(index)] : nullptr;
}

const Y_EnumValue* Y_EnumData::FindKey(const Y_LStringW& key) const
{
    // Keys are unique regardless of case, so an exact match is the match. Values mostly carry the
    // table's own spelling (set from it or read back from what was stored), so the exact pass
    // usually finds the key without folding a character.
    for (const Y_EnumValue& v : m_values)
        if (v.key == key) return &v;
    for (const Y_EnumValue& v : m_values)
        if (v.key.EqualsNoCase(key)) return &v;
    return nullptr;
}

const Y_EnumValue* Y_EnumData::FindDBKey(int dbKey) const
{
    for (const Y_EnumValue& v : m_values)
        if (v.dbKey && *v.dbKey == dbKey) return &v;
    return nullptr;
}

bool Y_EnumData::HasDBKeys() const
{
    return std::any_of(m_values.begin(), m_values.end(), [](const Y_EnumValue& v) { return v.dbKey.has_value(); });
}

bool Y_EnumData::HasPictures() const { return GetMaxPicture() >= 0; }

int Y_EnumData::GetMaxPicture() const
{
    // Starting at -1 makes an empty table and one without pictures give the same answer.
    int m = -1;
    for (const Y_EnumValue& v : m_values) m = std::max(m, v.picture);
    return m;
}

// ---- value ----

const Y_EnumValue* IEnum::Find() const
{
    if (m_key.IsEmpty()) return nullptr;
    const Y_EnumData* data = GetEnumData();
    return data ? data->FindKey(m_key) : nullptr;
}

bool IEnum::Set(const Y_LStringW& key, Y_Error* error)
{
    // UnknownKey is matched in its exact spelling; in other case it goes through the table search
    // like any other key.
    if (key.IsEmpty() || key == UnknownKey) {
        m_key = key;
        return true;
    }
    const Y_EnumData* data = GetEnumData();
    if (const Y_EnumValue* v = data ? data->FindKey(key) : nullptr) {
        m_key = v->key;   // the table's spelling, so values compare exactly
        return true;
    }
    m_key = key;
    if (error) error->AddTailErrKey("YAF_ERR_ENUM_UNKNOWN_KEY", {key, ClassName()});
    return false;
}

// Clears on null, takes the table's key for a listed number and otherwise keeps the number as
// text. With 10 to 60 in the table, 70 is stored as "70" and the result is false.
bool IEnum::SetByDBKey(const X_Int32& dbKey, Y_Error* error)
{
    if (dbKey.IsNull()) {
        m_key.Empty();
        return true;
    }
    const Y_EnumData* data = GetEnumData();
    if (const Y_EnumValue* v = data ? data->FindDBKey(dbKey.Get()) : nullptr) {
        m_key = v->key;
        return true;
    }
    // Kept as its number, so that writing the value back stores what was read.
    m_key = Y_LStringW::FromInt(dbKey.Get());
    if (error) error->AddTailErrKey("YAF_ERR_ENUM_UNKNOWN_DBKEY", {m_key, ClassName()});
    return false;
}

bool IEnum::SetT(const Y_LStringW& text, Y_Error* error)
{
    if (text.IsEmpty()) {
        m_key.Empty();
        return true;
    }
    // Unlike the other setters, this one does not keep what it cannot find, since a display text
    // is no key. If two values share a text, the one added first is taken.
    if (const Y_EnumData* data = GetEnumData()) {
        Y_Resource* res = YGetResource();
        for (int i = 0; i < data->GetCount(); ++i) {
            const Y_EnumValue* v = data->GetAt(i);
            if (res->GetText(v->key) == text) {
                m_key = v->key;
                return true;
            }
        }
    }
    if (error) error->AddTailErrKey("YAF_ERR_ENUM_UNKNOWN_TEXT", {text, ClassName()});
    return false;
}

bool IEnum::IsListed() const { return Find() != nullptr; }

Y_LStringW IEnum::GetT() const
{
    return m_key.IsEmpty() ? Y_LStringW() : YGetResource()->GetText(m_key);
}

X_Int32 IEnum::GetDBKey() const
{
    X_Int32 r;
    if (const Y_EnumValue* v = Find()) {
        // A listed value without a DB key gives null here and does not reach the number parsing
        // below.
        if (v->dbKey) r.Set(*v->dbKey);
        return r;
    }
    long long n = 0;
    // Recovers the number SetByDBKey kept as text. The range test comes before the narrowing, so
    // "3000000000" gives null and not a cut-off number.
    if (!m_key.IsEmpty() && m_key.ToInt64(n) && n >= INT32_MIN && n <= INT32_MAX) r.Set(static_cast<int>(n));
    return r;
}

int IEnum::GetPictureID() const
{
    const Y_EnumValue* v = Find();
    return v ? v->picture : -1;
}

bool IEnum::GetEnumValues(Y_String_Array& keys) const
{
    const Y_EnumData* data = GetEnumData();
    if (!data) return false;
    // Emptied only once the table is known to exist; on false the caller's list is unchanged.
    keys.RemoveAll();
    for (int i = 0; i < data->GetCount(); ++i) keys.Add(data->GetAt(i)->key);
    return true;
}

bool IEnum::GetTEnumValues(Y_String_Array& texts) const
{
    const Y_EnumData* data = GetEnumData();
    if (!data) return false;
    texts.RemoveAll();
    Y_Resource* res = YGetResource();
    for (int i = 0; i < data->GetCount(); ++i) texts.Add(res->GetText(data->GetAt(i)->key));
    return true;
}

bool IEnum::FillListItems(const Y_String_Array& keys, Y_ListItemList& list, bool removeAll) const
{
    const Y_EnumData* data = GetEnumData();
    // The list is emptied even when there is no table; each key then still gets a row, and the
    // result is false.
    if (removeAll) list.RemoveAll();
    Y_Resource* res = YGetResource();
    bool ok = data != nullptr;
    for (const Y_LStringW& key : keys) {
        auto item = std::make_unique<Y_ListItem>();
        const Y_EnumValue* v = data ? data->FindKey(key) : nullptr;
        if (!v) ok = false;
        // A listed key takes the table's spelling, an unlisted one stays as given. The display
        // text below is looked up by this stored key, so the key has to be set first.
        item->SetKey(v ? v->key : key);
        item->SetText(0, res->GetText(item->GetKey()));
        item->SetPicture(0, v ? v->picture : -1);
        if (v && v->dbKey) item->SetData(Y_ID(*v->dbKey));
        list.AddTail(std::move(item));
    }
    return ok;
}

void IEnum::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo*) const
{
    ar.StoreUByte(EnumArchiveVersion);
    ar.StoreString(m_key);
}

// Reads into locals and assigns m_key only at the end, so a failed load leaves the value as it
// was. The key is not checked against the table, which lets unlisted values come back too.
bool IEnum::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo*)
{
    std::uint8_t version = 0;
    Y_LStringW key;
    if (!ar.LoadUByte(version)) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    if (version != EnumArchiveVersion) {
        Y_Archive::VersionError(ClassName(), __FILE__, __LINE__, version, EnumArchiveVersion, EnumArchiveVersion);
        // The key text is still unread at this point, so the archive is marked failed before
        // returning.
        ar.SetFailed();
        return false;
    }
    if (!ar.LoadString(key)) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    m_key = key;
    return true;
}

// Has to match what StoreToArchive writes: one version byte plus the stored string.
int IEnum::ArchiveSize(Y_ArchiveInfo*) const { return 1 + Y_Archive::StringSize(m_key); }

// ---- pictured ----

std::unique_ptr<Y_PictureList> IPicturedEnum::CreatePictureList() const
{
    auto list = std::make_unique<Y_PictureList>();
    AddTailPictures(*list);
    return list;
}

int IPicturedEnum::AddTailPictures(Y_PictureList& pictures) const
{
    // The count before appending is the offset of this type's pictures: with 4 pictures already in
    // the list, picture 2 of this type ends up at index 6.
    int first = pictures.GetCount();
    const Y_EnumData* data = GetEnumData();
    // The highest index sets the number of entries, gaps included: a table using 0 and 3 appends
    // four pictures. Without pictures the loop does not run.
    int last = data ? data->GetMaxPicture() : -1;
    for (int i = 0; i <= last; ++i) pictures.Add(LowerClassName() + "_" + Y_LStringW::FromInt(i));
    return first;
}
