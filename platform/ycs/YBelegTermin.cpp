/*
 * Maps the date kinds of a document to their text keys and carries the dates to and from the
 * exchange form. Writing and reading share one key table, so what ToExchangeItem writes under
 * "art" is what FromExchangeItem looks up through FindTerminArt. The array slot, the enum value
 * and the position in the key table are the same number.
 */
#include "ycs/YBelegTermin.h"

namespace {
// Indexed by the enum value, so the order must follow Y_TerminArt: "nupa_liefertermin" stands at 1
// as NupaLieferTermin does. A renamed key makes the reader skip entries written under the old one.
const char* const KindKeys[Y_BelegTerminListe::KindCount] = {
    "liefertermin",         "nupa_liefertermin",         "glasliefertermin", "tarx_glasliefertermin",
    "rolladenliefertermin", "tarx_rolladenliefertermin", "fertigungsbeginn", "nupa_fertigungsbeginn",
    "montagetermin",        "zerpa_montagetermin",
};
constexpr const char* EntryName = "termin";
}  // namespace

const char* Y_BelegTerminListe::GetTerminArtKey(Y_TerminArt kind) { return KindKeys[Index(kind)]; }

std::optional<Y_TerminArt> Y_BelegTerminListe::FindTerminArt(const Y_LStringW& key)
{
    for (int i = 0; i < KindCount; ++i)
        if (key.EqualsNoCase(KindKeys[i])) return static_cast<Y_TerminArt>(i);
    return std::nullopt;
}

int Y_BelegTerminListe::GetCount() const
{
    int n = 0;
    for (const auto& d : m_dates) n += d.has_value() ? 1 : 0;
    return n;
}

bool Y_BelegTerminListe::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo*) const
{
    Y_ExchangeItemSequence* seq = item ? item->GetExchangeItemSequence() : nullptr;
    if (!seq) return false;
    for (int i = 0; i < KindCount; ++i) {
        const auto& d = m_dates[static_cast<std::size_t>(i)];
        if (!d) continue;
        auto entry = std::make_unique<Y_ExchangeItemClass>(EntryName);
        entry->AddStringValue("art", KindKeys[i]);
        entry->AddValue("start_datum", X_Date(d->GetStartDatum()));
        entry->AddValue("end_datum", X_Date(d->GetEndDatum()));
        entry->AddStringValue("termin_bemerkung", d->GetBemerkung());
        // The unsigned state word travels as a signed number and is cast back on reading, so a
        // word with the top bit set survives too.
        entry->AddInt32Value("status", static_cast<std::int32_t>(d->GetState()));
        seq->AddItem(std::move(entry));
    }
    return true;
}

bool Y_BelegTerminListe::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo*)
{
    const Y_ExchangeItemSequence* seq = item ? item->GetExchangeItemSequence() : nullptr;
    if (!seq) return false;
    // Cleared only after the item proved to be a sequence: a null or wrong item leaves the old
    // dates in place.
    RemoveAll();
    bool ok = true;
    for (int i = 0; i < seq->GetCount(); ++i) {
        const Y_ExchangeItemClass* entry = seq->GetItemClassByIdx(i);
        const Y_ExchangeValue* art = entry ? entry->GetItemValueNotNull("art") : nullptr;
        if (!art || !art->HasKind(X_TypeKind::String)) {
            ok = false;
            continue;
        }
        const std::optional<Y_TerminArt> kind = FindTerminArt(art->GetStringValue());
        if (!kind) continue;
        X_Date start, end;
        X_String remark;
        X_Int32 state;
        const Y_ExchangeValue* v = nullptr;
        // An absent value passes and keeps its default; only a value that is present but of
        // another type rejects the entry.
        if (((v = entry->GetItemValue("start_datum")) && !v->GetDateValue(start)) ||
            ((v = entry->GetItemValue("end_datum")) && !v->GetDateValue(end)) ||
            ((v = entry->GetItemValue("termin_bemerkung")) && !v->GetStringValue(remark)) ||
            ((v = entry->GetItemValue("status")) && !v->GetInt32Value(state))) {
            ok = false;
            continue;
        }
        Y_Termin date;
        date.SetStartDatum(start.Get());
        // A one-day date may come without an end; it then ends on its start day.
        date.SetEndDatum(end.IsNull() ? start.Get() : end.Get());
        date.SetBemerkung(remark.Get());
        date.SetState(static_cast<std::uint32_t>(state.Get()));
        // With two entries of the same kind the later one wins.
        Set(*kind, date);
    }
    return ok;
}
