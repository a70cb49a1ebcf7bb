#pragma once
#include "YAF32U.h"
#include "yaf/YFieldContainer.h"

namespace Y_VeltoPrinting {

// The printable form of a date: the sub-fields a print form may show of one date. An empty date
// answers every sub-field with an empty value.
//   DATUM "25.12.2026"  ISO "2026-12-25"  TAG, MONAT, JAHR (numbers)  KW (ISO week)  KWJAHR (its year)
//   WOCHENTAG (German day name)
class Y_DateValue {
public:
    Y_DateValue() = default;
    explicit Y_DateValue(const Y_Date& date) { Set(date); }

    void Set(const Y_Date& date) { m_date = date; }
    void Empty() { m_date = Y_Date(); }
    bool IsEmpty() const { return !m_date.IsValid(); }
    const Y_Date& GetDate() const { return m_date; }

    // Adds the sub-fields to a date container; false when one could not be added.
    static bool CreateFieldDef(Y_FieldContainerDef* def);
    // Answers one sub-field; false for a key that is no sub-field.
    bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo* info) const;

private:
    Y_Date m_date;
};

}  // namespace Y_VeltoPrinting
