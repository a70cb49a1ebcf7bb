/*
 * Carries contacts in and out of their exchange form, supplies the value table of the connection
 * kinds, and records requested connections. Reading goes through one helper that tells an absent
 * value from one of the wrong kind, so a sparse item loads while a mistyped one fails. A contact's
 * Connect hands it to the process's connector, which checks the value and appends to its own list.
 * The value table and the connector live in singleton slots, so all callers share that list.
 */
#include "ycs/YItKontakt.h"

namespace {
// Declared ahead because the slot takes the function's address while the function's body needs the
// slot.
void ReleaseVerbindungsArtData(bool byManager);
constinit Y_SingletonSlot<Y_AtVerbindungsArtData> s_data(&ReleaseVerbindungsArtData, "YCS32U");
void ReleaseVerbindungsArtData(bool byManager) { s_data.Release(byManager); }
void ReleaseConnector(bool byManager);
constinit Y_SingletonSlot<Y_ItKontaktConnector> s_connector(&ReleaseConnector, "YCS32U");
void ReleaseConnector(bool byManager) { s_connector.Release(byManager); }

// A present value of the wanted kind, or a refusal: null and absent values are skipped.
enum class Read { Absent, Taken, Refused };

// Leaves the field untouched unless the value is taken, so the caller has to clear it beforehand.
template <class X>
Read ReadValue(const Y_ExchangeItemClass& item, const char* key, X& field)
{
    const Y_ExchangeValue* v = item.GetItemValue(key);
    if (!v || v->IsNull()) return Read::Absent;
    if (!v->HasKind(X::Kind)) return Read::Refused;
    // The cast relies on the kind check above; without it a text could be read as an integer.
    field = static_cast<const X&>(*v->GetValue());
    return Read::Taken;
}
}  // namespace

Y_AtVerbindungsArtData::Y_AtVerbindungsArtData()
{
    BeginInitEnumData();
    AddValue(1, Y_AtVerbindungsArt::KeyPhone);
    AddValue(2, Y_AtVerbindungsArt::KeyEMail);
    AddValue(3, Y_AtVerbindungsArt::KeyFax);
    AddValue(11, Y_AtVerbindungsArt::KeyPhoneLiefer);
    AddValue(12, Y_AtVerbindungsArt::KeyEMailLiefer);
    FinishInitEnumData();
}

Y_EnumData* Y_AtVerbindungsArt::GetEnumData() const { return s_data.Get(); }

bool Y_ItKontakt::SetVerbindungsArt(const Y_LStringW& key, Y_Error* error)
{
    m_art = key;
    // The temporary only looks the key up in the value table; the contact itself keeps the text.
    return Y_AtVerbindungsArt().Set(key, error);
}

void Y_ItKontakt::Clear()
{
    m_art.SetNull();
    m_rang.SetNull();
    m_wert.SetNull();
    m_kommentar.SetNull();
}

bool Y_ItKontakt::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*) const
{
    if (!item) return false;
    item->AddVersionEntry(1);
    item->AddValue("verbindungsart", m_art);
    item->AddValue("rang", m_rang);
    item->AddValue("wert", m_wert);
    item->AddValue("kommentar", m_kommentar);
    return true;
}

bool Y_ItKontakt::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*)
{
    Clear();
    if (!item) return false;
    if (item->CheckVersionRange(1, 1, __FILE__, __LINE__) < 1) return false;
    // Reading stops at the first refusal and the fields already taken stay set, so after false the
    // contact may be partly filled.
    return ReadValue(*item, "verbindungsart", m_art) != Read::Refused &&
           ReadValue(*item, "rang", m_rang) != Read::Refused && ReadValue(*item, "wert", m_wert) != Read::Refused &&
           ReadValue(*item, "kommentar", m_kommentar) != Read::Refused;
}

bool Y_ItKontakt::Connect(const Y_LStringW& displayName, Y_Error* error) const
{
    return YGetItKontaktConnector()->Connect(*this, displayName, error);
}

bool Y_ItKontaktConnector::Connect(const Y_ItKontakt& kontakt, const Y_LStringW& displayName, Y_Error* error)
{
    const Y_LStringW wert = kontakt.GetWert().IsNull() ? Y_LStringW() : kontakt.GetWert().Get();
    // Trims a copy for the test only: a value of blanks is refused, while " 0123 " is recorded
    // with its blanks.
    if (Y_LStringW(wert).Trim().IsEmpty()) {
        if (error) error->AddTailErrKey(KeyOhneWert, {displayName});
        return false;
    }
    // The initialisers follow the field order of Connection; a null text is recorded as an empty
    // one.
    m_connections.push_back({kontakt.GetVerbindungsArtKey().IsNull() ? Y_LStringW() : kontakt.GetVerbindungsArtKey().Get(),
                             wert, kontakt.GetKommentar().IsNull() ? Y_LStringW() : kontakt.GetKommentar().Get(),
                             displayName});
    return true;
}

Y_ItKontaktConnector* YGetItKontaktConnector()
{
    return s_connector.Get();
}
