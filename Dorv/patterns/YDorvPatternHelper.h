#pragma once
// What the component's search, query and tree patterns share: text, number and date-range
// conditions, the all-statuses text, the whole-week widening of a date range, and reading an
// enumeration key back from a saved pattern.
#include "YAF32U.h"

namespace DorvPattern {

// The module whose saved patterns these are.
inline constexpr const char* ModulName = "Dorv";
inline constexpr const char* AlleStatiKey = "DORV_ALLESTATI";
inline constexpr const char* AlleLaenderKey = "TAMV_ALLELAENDER";

// The current-language text of a resource key.
Y_LStringW Text(const Y_LStringW& key);

// A user's search text on a text column: none for null or an empty text; "*" is the only wildcard,
// every other character matches itself.
bool TextCondition(const ISqlSearchPattern& pattern, Y_LStringW& condition, const Y_LStringW& column,
                   const X_String& text);
// The column equals the database number. A value that has no number (a key no value table holds)
// answers true with an empty condition, so the statement is refused rather than widened to every row.
bool NumberCondition(const ISqlSearchPattern& pattern, Y_LStringW& condition, const Y_LStringW& column,
                     const X_Int32& number);
// From..to on a date column, both days included; a null bound leaves that side open.
bool RangeCondition(const ISqlSearchPattern& pattern, Y_LStringW& condition, const Y_LStringW& column,
                    const X_Date& from, const X_Date& to);

// A date column and the date kinds whose range applies to it: its day kind and its week kind
// (null for a date without a week form).
struct DateColumn {
    Y_LStringW (*column)();
    const char* day;
    const char* week;
};
// The range condition when the date kind is one of the column's; false for any other kind.
bool DateCondition(const ISqlSearchPattern& pattern, Y_LStringW& condition, const DateColumn& date,
                   const IEnum& kind, const X_Date& from, const X_Date& to);

// Stores the two days in ascending order; with wholeWeeks the range grows to the Monday before the
// first day and the Sunday after the last.
void SetDateRange(X_Date& from, X_Date& to, const Y_Date& first, const Y_Date& second, bool wholeWeeks);
// The stored date, or today for a null one.
Y_Date DateOrToday(const X_Date& date);

// A status filter set from a chooser's text: the all-statuses text (exactly as shown) means any
// status; any other text is a value's display text.
void SetStatusByText(IEnum& status, const Y_LStringW& text);
// The all-statuses text for any status, else the value's display text.
Y_LStringW GetStatusText(const IEnum& status);
// True when a status or kind filter names one value (neither cleared nor "UNKNOWN").
bool IsChosen(const IEnum& status);

// Reads a key text and sets the value by it; a key the table does not hold is kept as the
// enumeration keeps it. False when the archive ends early.
bool LoadKey(Y_Archive& ar, IEnum& value);

void Sort(ISqlSearchPattern& pattern, const Y_LStringW& column, bool ascending);

// The ORDER BY of a pattern sorted as the lists sort their rows in memory: texts with letter case
// folded (the database's collation Y_DataBase::CollationNoCase), nulls first, and rows that compare
// equal by their id ascending, so that a list sorted by the database and one sorted in memory come
// out in one order. Empty without a sort; false for a sorted column the table does not have.
bool OrderPartAsInMemory(const ISqlSearchPattern& pattern, Y_LStringW& part, const Y_LStringW& idColumn);

}  // namespace DorvPattern
