/*
 * Converts tours to and from their exchange form. The derived delivery tour lets the base class
 * write or read the version entry and the two texts first, then handles its date in the same class
 * item. Reading starts by clearing, so values of an earlier tour do not survive into the new one.
 */
#include "ycs/YTour.h"

namespace {
constexpr const char* VersionClass = "y_tour";

// Reads a text value when present; false when it is there with another type.
bool ReadText(const Y_ExchangeItemClass& item, const char* key, Y_LStringW& out)
{
    const Y_ExchangeItem* child = item.GetItem(key);
    // An absent or null value is no error: out keeps what it had, which for the caller is an empty
    // text.
    if (!child) return true;
    const Y_ExchangeValue* v = child->GetExchangeValue();
    if (!v) return false;
    if (v->IsNull()) return true;
    if (!v->HasKind(X_TypeKind::String)) return false;
    out = v->GetStringValue();
    return true;
}
}  // namespace

void Y_Tour::Clear()
{
    m_name.Empty();
    m_nr.Empty();
}

bool Y_Tour::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo*) const
{
    Y_ExchangeItemClass* cls = item ? item->GetExchangeItemClass() : nullptr;
    if (!cls) return false;
    cls->AddVersionEntry(1, VersionClass);
    cls->AddStringValue("tourname", m_name);
    cls->AddStringValue("tournr", m_nr);
    return true;
}

bool Y_Tour::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo*)
{
    // Clear is virtual, so for a delivery tour this resets the date too.
    Clear();
    const Y_ExchangeItemClass* cls = item ? item->GetExchangeItemClass() : nullptr;
    if (!cls || cls->CheckVersionRange(0, 1, VersionClass, __FILE__, __LINE__) < 0) return false;
    // Read into locals first, so that a wrong type in the second text does not leave the first one
    // set.
    Y_LStringW name, nr;
    if (!ReadText(*cls, "tourname", name) || !ReadText(*cls, "tournr", nr)) return false;
    m_name = name;
    m_nr = nr;
    return true;
}

void Y_AuslieferungTour::Clear()
{
    Y_Tour::Clear();
    m_datum = Y_Date();
}

bool Y_AuslieferungTour::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const
{
    if (!Y_Tour::ToExchangeItem(item, info)) return false;
    // The base has succeeded, which proves that item and its class item are not null.
    item->GetExchangeItemClass()->AddValue("tourdatum", X_Date(m_datum));
    return true;
}

bool Y_AuslieferungTour::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info)
{
    m_datum = Y_Date();
    if (!Y_Tour::FromExchangeItem(item, info)) return false;
    const Y_ExchangeValue* v = item->GetExchangeItemClass()->GetItemValue("tourdatum");
    if (!v || v->IsNull()) return true;
    X_Date d;
    if (!v->GetDateValue(d)) return false;
    m_datum = d.Get();
    return true;
}
