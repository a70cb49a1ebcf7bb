/*
 * Handles a postal address through one table of its text parts, each row tying an exchange key, a
 * print field and a member together. Clearing, the empty test, comparison, exchange and print
 * fields all loop over that table, while the country is treated separately after it. Only the
 * country's id is stored; name and ISO code are fetched from the country service when needed, and
 * the exchange form carries the ISO code instead of the id.
 */
#include "ycs/YAnschrift.h"

#include "ycs/YLandServer.h"

namespace {
constexpr const char* VersionClass = "y_anschrift";
constexpr const char* LandIsoKey = "land_iso";

}  // namespace

const Y_AnschriftBase::Part* Y_AnschriftBase::Parts(int& count)
{
    // A new text part needs its member and one row here, and all loops pick it up. Row order sets
    // the order of writing, and the length goes into the print field definition. The table is
    // static, so the returned pointer stays valid.
    static const Part parts[] = {
        {"anrede", "ANREDE", 30, "Anrede", &Y_AnschriftBase::m_anrede},
        {"vorname", "VORNAME", 50, "Vorname", &Y_AnschriftBase::m_vorname},
        {"name", "NAME", 50, "Name", &Y_AnschriftBase::m_name},
        {"zusatz", "ZUSATZ", 50, "Zusatz", &Y_AnschriftBase::m_zusatz},
        {"zusatz2", "ZUSATZ2", 50, "Zusatz 2", &Y_AnschriftBase::m_zusatz2},
        {"strasse", "STRASSE", 50, "Straße", &Y_AnschriftBase::m_strasse},
        {"postfach", "POSTFACH", 30, "Postfach", &Y_AnschriftBase::m_postfach},
        {"plz", "PLZ", 20, "PLZ", &Y_AnschriftBase::m_plzStrasse},
        {"plzpostfach", "PLZPOSTFACH", 20, "PLZ Postfach", &Y_AnschriftBase::m_plzPostfach},
        {"ort", "ORT", 50, "Ort", &Y_AnschriftBase::m_ort},
        {"briefanrede", "BRIEFANREDE", 80, "Briefanrede", &Y_AnschriftBase::m_briefanrede},
    };
    count = static_cast<int>(std::size(parts));
    return parts;
}

void Y_AnschriftBase::Clear()
{
    int n = 0;
    const Part* parts = Parts(n);
    for (int i = 0; i < n; ++i) (this->*parts[i].field).Clear();
}

bool Y_AnschriftBase::IsEmpty() const
{
    int n = 0;
    const Part* parts = Parts(n);
    for (int i = 0; i < n; ++i)
        if (!(this->*parts[i].field).Get().IsEmpty()) return false;
    return true;
}

void Y_Anschrift::Clear()
{
    // The qualified call clears the text parts; unqualified it would call this override again.
    Y_AnschriftBase::Clear();
    m_land.SetNull();
}

bool Y_Anschrift::IsEmpty() const { return Y_AnschriftBase::IsEmpty() && m_land.IsNull(); }

const ILand* Y_Anschrift::GetLand() const
{
    return m_land.IsNull() ? nullptr : YGetLandServer()->GetLandById(m_land.Get());
}

void Y_Anschrift::SetLand(const Y_ID& landId)
{
    // An invalid id is stored as null, so that IsEmpty and GetLand, which test for null, see an
    // address without country.
    if (landId.IsValid()) m_land = landId;
    else m_land.SetNull();
}

bool Y_Anschrift::SetLandByIsoCode(const Y_LStringW& isoCode)
{
    const ILand* land = YGetLandServer()->GetLandByIsoCode(isoCode);
    if (!land) {
        m_land.SetNull();
        return false;
    }
    m_land = land->GetId();
    return true;
}

Y_LStringW Y_Anschrift::GetIsoLand() const
{
    const ILand* land = GetLand();
    return land ? land->GetIsoCode() : Y_LStringW();
}

bool Y_Anschrift::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*) const
{
    if (!item) return false;
    item->AddVersionEntry(1, VersionClass);
    int n = 0;
    const Part* parts = Parts(n);
    for (int i = 0; i < n; ++i) item->AddValue(parts[i].key, this->*parts[i].field);
    const ILand* land = GetLand();
    // Without a country, or with an id the service does not know, the value is still written, but
    // as null.
    item->AddValue(LandIsoKey, land ? X_String(land->GetIsoCode()) : X_String());
    return true;
}

bool Y_Anschrift::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*)
{
    if (!item) return false;
    // Versions 0 and 1 are accepted; only a negative result refuses the item.
    if (item->CheckVersionRange(0, 1, VersionClass, __FILE__, __LINE__) < 0) return false;
    int n = 0;
    const Part* parts = Parts(n);
    // Check every present value first, so a refused item leaves the address as it was.
    for (int i = 0; i < n; ++i) {
        const Y_ExchangeItem* child = item->GetItem(parts[i].key);
        if (child && (!child->GetExchangeValue() || !(child->GetExchangeValue()->IsNull() ||
                                                     child->GetExchangeValue()->HasKind(X_TypeKind::String))))
            return false;
    }
    // The country code gets the same check as the parts, still before the first assignment; absent
    // and null both pass.
    const Y_ExchangeItem* iso = item->GetItem(LandIsoKey);
    if (iso && (!iso->GetExchangeValue() ||
                !(iso->GetExchangeValue()->IsNull() || iso->GetExchangeValue()->HasKind(X_TypeKind::String))))
        return false;

    for (int i = 0; i < n; ++i) {
        const Y_ExchangeValue* v = item->GetItemValue(parts[i].key);
        if (!v) continue;
        X_String text;
        v->GetStringValue(text);
        this->*parts[i].field = text;
    }
    // An absent "land_iso" keeps the present country, while an empty code clears it. An unknown
    // code also clears it, through SetLandByIsoCode, and the read still succeeds.
    if (iso) {
        const Y_LStringW code = iso->GetExchangeValue()->GetStringValue();
        if (code.IsEmpty()) m_land.SetNull();
        else SetLandByIsoCode(code);
    }
    return true;
}

bool Y_Anschrift::CreateFieldContainerDef(Y_FieldContainerDef* def, Y_FieldContainerDefInfo*)
{
    if (!def) return false;
    int n = 0;
    const Part* parts = Parts(n);
    bool ok = true;
    // The call stands before "&& ok" so that the remaining fields are added even after one has
    // failed; the other way round, the first failure would skip them.
    for (int i = 0; i < n; ++i) ok = def->AddStringField(parts[i].printKey, parts[i].length, parts[i].label) != nullptr && ok;
    ok = def->AddStringField("LAND", 50, "Land") != nullptr && ok;
    ok = def->AddStringField("LAND_ISO", 2, "Land (ISO)") != nullptr && ok;
    return ok;
}

bool Y_Anschrift::FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo*) const
{
    int n = 0;
    const Part* parts = Parts(n);
    for (int i = 0; i < n; ++i)
        if (Y_FieldContainerItem::CompareKeys(key, parts[i].printKey)) {
            item.GetValue().SetStringValue((this->*parts[i].field).Get());
            return true;
        }
    // For the two country keys a missing country gives an empty text and still true, since the key
    // is known. False means the key is no address field, and the item is then untouched.
    const ILand* land = GetLand();
    if (Y_FieldContainerItem::CompareKeys(key, "LAND")) {
        item.GetValue().SetStringValue(land ? land->GetName() : Y_LStringW());
        return true;
    }
    if (Y_FieldContainerItem::CompareKeys(key, "LAND_ISO")) {
        item.GetValue().SetStringValue(land ? land->GetIsoCode() : Y_LStringW());
        return true;
    }
    return false;
}

bool operator==(const Y_Anschrift& a, const Y_Anschrift& b)
{
    int n = 0;
    const Y_Anschrift::Part* parts = Y_Anschrift::Parts(n);
    for (int i = 0; i < n; ++i)
        if (!(a.*parts[i].field == b.*parts[i].field)) return false;
    // Countries are compared by stored id, without asking the country service.
    return a.m_land == b.m_land;
}
