/*
 * Builds SQL as text fragments that the caller joins into a statement. Column names pass through
 * one check against known table definitions before they enter a fragment, and values go in either
 * as quoted literals or as numbered placeholders whose values a query object keeps. Choosing the
 * tables first matters, because that choice narrows which columns the later fragments accept. An
 * empty fragment signals refusal, so callers must test for it before joining.
 */
#include "ydi/YSqlCommand.h"

#include <algorithm>

bool YdiForIdChunks(int count, const std::function<bool(int first, int n, int slots)>& chunk)
{
    constexpr int Chunk = 64;
    for (int first = 0; first < count; first += Chunk) {
        const int n = std::min(Chunk, count - first);
        // 73 ids give (0, 64, 64) and then (64, 9, 64): nine ids no longer fit 8 slots. A count of
        // 0 makes no call and answers true.
        if (!chunk(first, n, n == 1 ? 1 : n <= 8 ? 8 : Chunk)) return false;
    }
    return true;
}

Y_LStringW Y_SqlQuery::Bind(Value value)
{
    m_values.push_back(std::move(value));
    // The number is the size after the push, so the first value is "?1" and BindTo hands it over
    // as index 0. Values must therefore stay in the order they were added.
    return "?" + Y_LStringW::FromInt(static_cast<int>(m_values.size()));
}

void Y_SqlQuery::BindTo(Y_DbStatement& statement) const
{
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const int index = static_cast<int>(i);
        if (const auto* number = std::get_if<std::int64_t>(&m_values[i])) statement.BindInt64(index, *number);
        else statement.BindText(index, std::get<Y_LStringW>(m_values[i]).str());
    }
}

Y_LStringW Y_SqlCommand::Quote(const Y_LStringW& value)
{
    const std::string& s = value.str();
    std::string out = "'";
    out.reserve(s.size() + 2);
    for (char c : s) {
        if (c == '\'') out += "''";
        else if (c == '\0') out += "' || char(0) || '";   // a NUL would end the statement text early
        else out += c;
    }
    out += "'";
    return Y_LStringW(out);
}

// Escaping comes before the closing % is added, so that one stays a wildcard: 5%_a as a prefix
// becomes '5\%\_a%'. The backslash is escaped too, since it is the escape character itself.
Y_LStringW Y_SqlCommand::QuoteLike(const Y_LStringW& value, bool prefix)
{
    std::string escaped;
    for (char c : value.str()) {
        if (c == '\\' || c == '%' || c == '_') escaped += '\\';
        escaped += c;
    }
    if (prefix) escaped += '%';
    return Quote(Y_LStringW(escaped)) + " ESCAPE '\\'";
}

bool Y_SqlCommand::IsKnownColumn(const Y_LStringW& column) const
{
    if (!Y_DataContainerDef::IsValidName(column)) return false;
    // After a successful CreateFrom the database and the global map are no longer asked.
    if (!m_from.empty()) {
        for (const Y_DataContainerDef* d : m_from)
            if (d->FindColumn(column) >= 0) return true;
        return false;
    }
    return (m_db && m_db->HasColumn(column)) || GetGlobalDataContainerDefMap().HasColumn(column);
}

Y_LStringW Y_SqlCommand::Column(const Y_LStringW& column) const
{
    if (IsKnownColumn(column)) return column;
    Y_Error e;
    e.AddTailErrKey("YDI_ERR_UNKNOWN_COLUMN", {column});
    YGetActiveErrorHandler()->ReportError(e);
    return Y_LStringW();
}

Y_LStringW Y_SqlCommand::CreateFrom(const Y_DataContainerDef* def)
{
    if (!def || !Y_DataContainerDef::IsValidName(def->GetTableName())) return Y_LStringW();
    // Replaces the tables of an earlier call and keeps the bare pointer, so the definition must
    // outlive its use here. A refused call leaves the earlier choice standing.
    m_from.assign(1, def);
    return " FROM " + def->GetTableName() + " ";
}

Y_LStringW Y_SqlCommand::CreateFrom(const Y_DataContainerDef* first, const Y_DataContainerDef* second)
{
    if (!first || !second || !Y_DataContainerDef::IsValidName(first->GetTableName()) ||
        !Y_DataContainerDef::IsValidName(second->GetTableName()))
        return Y_LStringW();
    m_from = {first, second};
    // The comma pairs every row of one table with every row of the other; the joining condition
    // has to come from the caller's WHERE.
    return " FROM " + first->GetTableName() + ", " + second->GetTableName() + " ";
}

Y_LStringW Y_SqlCommand::CreateWhere(const Y_LStringW& column, const Y_LStringW& value, bool exact) const
{
    Y_LStringW c = Column(column);
    if (c.IsEmpty()) return c;
    return exact ? c + " = " + Quote(value) : c + " LIKE " + QuoteLike(value, true);
}

Y_LStringW Y_SqlCommand::CreateWhere(const Y_LStringW& column, const Y_Date& from, const Y_Date& to) const
{
    Y_LStringW c = Column(column);
    if (c.IsEmpty()) return c;
    // Dates and timestamps are ISO texts, so text order is time order; the upper bound is the
    // start of the day after, which keeps every time of the last day.
    // Nothing lies after the last day a date can hold: that upper bound is no bound.
    const Y_Date upTo = to.IsValid() && to.AddDays(1).IsValid() ? to : Y_Date();
    // With both sides open, rows without a date are still left out, as they are by the comparisons
    // below.
    if (!from.IsValid() && !upTo.IsValid()) return "(" + c + " IS NOT NULL)";
    if (!upTo.IsValid()) return "(" + c + " >= " + Quote(from.ToISO()) + ")";
    if (!from.IsValid()) return "(" + c + " < " + Quote(upTo.AddDays(1).ToISO()) + ")";
    // For March 1 to March 31, 2024 the bounds are >= '2024-03-01' and < '2024-04-01'. The
    // parentheses keep the pair together beside an OR.
    return "(" + c + " >= " + Quote(from.ToISO()) + " AND " + c + " < " + Quote(upTo.AddDays(1).ToISO()) + ")";
}

Y_LStringW Y_SqlCommand::CreateWhere(const Y_LStringW& column, const Y_ID& id) const
{
    Y_LStringW c = Column(column);
    return c.IsEmpty() ? c : c + " = " + id.ToString();
}

Y_LStringW Y_SqlCommand::CreateWhereBound(const Y_LStringW& column, const Y_LStringW& value, Y_SqlQuery& query) const
{
    Y_LStringW c = Column(column);
    // An unknown column returns before Bind, so the query gains no value that lacks a placeholder.
    return c.IsEmpty() ? c : c + " = " + query.Bind(value);
}

Y_LStringW Y_SqlCommand::CreateWhereBound(const Y_LStringW& column, std::int64_t value, Y_SqlQuery& query) const
{
    Y_LStringW c = Column(column);
    return c.IsEmpty() ? c : c + " = " + query.Bind(value);
}

Y_LStringW Y_SqlCommand::CreateWhereNULL(const Y_LStringW& column) const
{
    Y_LStringW c = Column(column);
    return c.IsEmpty() ? c : c + " IS NULL";
}

Y_LStringW Y_SqlCommand::CreateWhereNotNULL(const Y_LStringW& column) const
{
    Y_LStringW c = Column(column);
    return c.IsEmpty() ? c : c + " IS NOT NULL";
}

Y_LStringW Y_SqlCommand::CreateCountField(const Y_LStringW& column, const Y_LStringW& alias) const
{
    Y_LStringW c = Column(column);
    // Unlike an unknown column, an invalid alias is refused without a report.
    if (c.IsEmpty() || !Y_DataContainerDef::IsValidName(alias)) return Y_LStringW();
    return "SUM(" + c + ") AS " + alias;
}

Y_LStringW Y_SqlCommand::BuildOrderCmd(const Y_LStringW& column, bool ascending) const
{
    Y_LStringW c = Column(column);
    if (c.IsEmpty()) return c;
    return " ORDER BY " + c + (ascending ? " ASC" : " DESC");
}
