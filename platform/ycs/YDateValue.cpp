/*
 * Offers the parts of one date as sub-fields for print forms. CreateFieldDef declares the
 * sub-fields and FillFieldContainer answers them one at a time; the keys in both must agree, or a
 * declared field gets no value.
 */
#include "ycs/YDateValue.h"

namespace Y_VeltoPrinting {

namespace {
const char* const WeekDays[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
}

bool Y_DateValue::CreateFieldDef(Y_FieldContainerDef* def)
{
    if (!def) return false;
    bool ok = def->AddStringField("DATUM", 10, "Datum") != nullptr;
    // The add call stands before "&& ok", so the remaining fields are still added after one has
    // failed.
    ok = def->AddStringField("ISO", 10, "Datum (ISO)") != nullptr && ok;
    ok = def->AddInt32Field("TAG", "Tag") != nullptr && ok;
    ok = def->AddInt32Field("MONAT", "Monat") != nullptr && ok;
    ok = def->AddInt32Field("JAHR", "Jahr") != nullptr && ok;
    ok = def->AddInt32Field("KW", "Kalenderwoche") != nullptr && ok;
    ok = def->AddInt32Field("KWJAHR", "Jahr der Kalenderwoche") != nullptr && ok;
    // Ten characters hold the longest day name, "Donnerstag".
    ok = def->AddStringField("WOCHENTAG", 10, "Wochentag") != nullptr && ok;
    return ok;
}

bool Y_DateValue::FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo*) const
{
    using K = Y_FieldContainerItem;
    Y_FieldValue& v = item.GetValue();
    const bool empty = IsEmpty();
    // An empty date empties the value and still returns true, because the key itself is known;
    // false is kept for unknown keys.
    auto number = [&](int n) {
        if (empty) v.Empty();
        else v.SetInt32Value(n);
        return true;
    };
    auto text = [&](const Y_LStringW& t) {
        if (empty) v.Empty();
        else v.SetStringValue(t);
        return true;
    };
    if (K::CompareKeys(key, "DATUM")) return text(m_date.ToDisplayString());
    if (K::CompareKeys(key, "ISO")) return text(m_date.ToISO());
    if (K::CompareKeys(key, "TAG")) return number(m_date.GetDay());
    if (K::CompareKeys(key, "MONAT")) return number(m_date.GetMonth());
    if (K::CompareKeys(key, "JAHR")) return number(m_date.GetYear());
    if (K::CompareKeys(key, "KW")) return number(m_date.GetKW());
    // Differs from JAHR around the turn of the year: 1 January 2027 lies in week 53 of 2026.
    if (K::CompareKeys(key, "KWJAHR")) return number(m_date.GetKWYear());
    // Days count from 1 for Sunday, so a Friday gives 6 and reads index 5, "Freitag". The array is
    // read before the lambda tests for an empty date, hence the separate test here.
    if (K::CompareKeys(key, "WOCHENTAG")) return text(empty ? Y_LStringW() : Y_LStringW(WeekDays[m_date.GetDayOfWeek() - 1]));
    return false;
}

}  // namespace Y_VeltoPrinting
