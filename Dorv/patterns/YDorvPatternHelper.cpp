/*
 * Builds the WHERE and ORDER BY fragments that search patterns share, and translates between
 * stored filter values and what a chooser shows. The condition functions return whether a
 * condition applies and write its text to an out parameter, so an empty text with a true result
 * differs from a false one. Nothing is kept here between calls: the pattern passed in supplies the
 * database, the table definition and the sort state.
 */
#include "Dorv/patterns/YDorvPatternHelper.h"

#include <utility>

namespace DorvPattern {

Y_LStringW Text(const Y_LStringW& key) { return YGetResource()->GetText(key); }

bool TextCondition(const ISqlSearchPattern& pattern, Y_LStringW& condition, const Y_LStringW& column,
                   const X_String& text)
{
    // On false the condition is left as the caller passed it, so only the result tells whether
    // there is a filter.
    if (text.IsNull() || text.Get().IsEmpty()) return false;
    condition = pattern.CreateWhereSearchText(column, text.Get());
    return true;
}

bool NumberCondition(const ISqlSearchPattern& pattern, Y_LStringW& condition, const Y_LStringW& column,
                     const X_Int32& number)
{
    if (number.IsNull()) {
        condition.Empty();
        return true;
    }
    Y_SqlCommand cmd(pattern.GetDataBase());
    condition = cmd.CreateWhere(column, Y_LStringW::FromInt(number.Get()), true);
    return true;
}

bool RangeCondition(const ISqlSearchPattern& pattern, Y_LStringW& condition, const Y_LStringW& column,
                    const X_Date& from, const X_Date& to)
{
    Y_SqlCommand cmd(pattern.GetDataBase());
    // A null bound travels as a default-built Y_Date, the form in which CreateWhere gets an open
    // side.
    condition = cmd.CreateWhere(column, from.IsNull() ? Y_Date() : from.Get(), to.IsNull() ? Y_Date() : to.Get());
    return true;
}

bool DateCondition(const ISqlSearchPattern& pattern, Y_LStringW& condition, const DateColumn& date,
                   const IEnum& kind, const X_Date& from, const X_Date& to)
{
    // The week kind may be null, so it is tested before Compare sees it.
    const bool applies = kind.Get().Compare(date.day) == 0 || (date.week && kind.Get().Compare(date.week) == 0);
    // An unset bound is searched as what the pattern shows for it: today.
    return applies && RangeCondition(pattern, condition, date.column(), X_Date(DateOrToday(from)), X_Date(DateOrToday(to)));
}

void SetDateRange(X_Date& from, X_Date& to, const Y_Date& first, const Y_Date& second, bool wholeWeeks)
{
    Y_Date start = first, end = second;
    if (start > end) std::swap(start, end);
    // A range from a Wednesday to the Tuesday after it grows to 14 days, from the Monday before to
    // the Sunday after. The swap has to come first, since each end is widened in its own
    // direction.
    if (wholeWeeks) {
        // Day of week 1 is Sunday: a week runs from day 2 to day 1 of the next.
        if (start.IsValid()) start = start.GetMondayOfWeek();
        if (end.IsValid()) end = end.GetMondayOfWeek().AddDays(6);
    }
    // An invalid day is stored as null, which DateOrToday later reads as today.
    if (start.IsValid()) from = start;
    else from.SetNull();
    if (end.IsValid()) to = end;
    else to.SetNull();
}

Y_Date DateOrToday(const X_Date& date) { return date.IsNull() ? Y_Date::GetCurrentDate() : date.Get(); }

void SetStatusByText(IEnum& status, const Y_LStringW& text)
{
    // Compared with the text of the current language. The key stored here makes IsChosen false, so
    // GetStatusText gives the same text back.
    if (text.Compare(Text(AlleStatiKey)) == 0) status.Set(IEnum::UnknownKey);
    else status.SetT(text);
}

bool IsChosen(const IEnum& status) { return status.HasValue() && status.Get().Compare(IEnum::UnknownKey) != 0; }

Y_LStringW GetStatusText(const IEnum& status) { return IsChosen(status) ? status.GetT() : Text(AlleStatiKey); }

bool LoadKey(Y_Archive& ar, IEnum& value)
{
    Y_LStringW key;
    if (!ar.LoadString(key)) return false;
    value.Set(key);
    return true;
}

void Sort(ISqlSearchPattern& pattern, const Y_LStringW& column, bool ascending)
{
    pattern.SetSortedColumn(column, ascending ? ISearchPattern::SORTSTATE_ASCENDING : ISearchPattern::SORTSTATE_DESCENDING);
}

// The framework's version is called by its qualified name because a pattern's own CreateOrderPart
// may call this function, and a virtual call would then never end.
bool OrderPartAsInMemory(const ISqlSearchPattern& pattern, Y_LStringW& part, const Y_LStringW& idColumn)
{
    // The framework checks the sorted columns; only what it accepted is written again.
    if (!pattern.ISqlSearchPattern::CreateOrderPart(part)) return false;
    if (part.IsEmpty()) return true;
    const Y_DataContainerDef* def = pattern.GetDataDef();
    if (!def) return false;
    const char* direction = pattern.GetSortState() == ISearchPattern::SORTSTATE_ASCENDING ? " ASC" : " DESC";
    Y_LStringW order;
    // The sorted column can be a comma-separated list, and each entry gets the same direction:
    // text columns "A,B" descending give A DESC, B DESC, each with its collation, then the id
    // ascending.
    for (Y_LStringW column : pattern.GetSortedColumn().Split(U',')) {
        column.Trim();
        const Y_ColumnDef* c = def->GetColumn(def->FindColumn(column));
        // The part still holds the framework's text at this point, so a caller must go by the
        // result.
        if (!c) return false;
        order += order.IsEmpty() ? "ORDER BY " : ", ";
        order += c->GetName();
        if (c->GetType() == Y_ColumnType::String) order += Y_LStringW(" COLLATE ") + Y_DataBase::CollationNoCase;
        order += direction;
    }
    part = order + ", " + idColumn + " ASC";
    return true;
}

}  // namespace DorvPattern
