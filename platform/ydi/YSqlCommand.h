#pragma once
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "ydi/YDataBase.h"
#include "ydi/YDataContainer.h"
#include "yrl/YDate.h"
#include "yrl/YId.h"

// A statement and the values it is run with: each value is bound to its numbered placeholder
// ("?1", "?2", ...) and never becomes part of the text. The empty text means no statement.
// A list of ids asked in statements of a few fixed sizes (1, 8 or 64 placeholders, the last id of a
// chunk repeated to fill it), so that a few prepared texts serve every list. Calls the chunk with the
// index of its first id, its number of ids and its number of placeholders; false from it stops (and
// is answered).
bool YdiForIdChunks(int count, const std::function<bool(int first, int n, int slots)>& chunk);

class Y_SqlQuery {
public:
    using Value = std::variant<std::int64_t, Y_LStringW>;

    Y_SqlQuery() = default;
    explicit Y_SqlQuery(Y_LStringW text) : m_text(std::move(text)) {}

    const Y_LStringW& GetText() const { return m_text; }
    void SetText(const Y_LStringW& text) { m_text = text; }
    bool IsEmpty() const { return m_text.IsEmpty(); }
    const std::vector<Value>& GetValues() const { return m_values; }
    // Keeps the value and answers its placeholder.
    Y_LStringW Bind(Value value);
    // Binds the values to a prepared statement of the text.
    void BindTo(Y_DbStatement& statement) const;

private:
    Y_LStringW m_text;
    std::vector<Value> m_values;
};

// Builds SQL text in pieces. Values become literals only through Quote / QuoteLike; table and column
// names come from table definitions: a name that is no column of a known table gives an empty fragment
// and is reported ("YDI_ERR_UNKNOWN_COLUMN"), so outside input never changes the shape of a statement.
// A column is known when it belongs to a table given to CreateFrom, or, before any CreateFrom, to a
// table registered with the database or kept in the global definition map.
class Y_SqlCommand {
public:
    explicit Y_SqlCommand(IDataBase* db = nullptr) : m_db(db) {}

    Y_LStringW CreateSelectKeyword() const { return "SELECT "; }
    Y_LStringW CreateDistinctKeyword() const { return "DISTINCT "; }
    Y_LStringW CreateWhereKeyword() const { return " WHERE "; }
    Y_LStringW CreateAND() const { return " AND "; }
    Y_LStringW CreateOR() const { return " OR "; }

    Y_LStringW CreateFrom(const Y_DataContainerDef* def);
    Y_LStringW CreateFrom(const Y_DataContainerDef* first, const Y_DataContainerDef* second);

    // exact true: the column equals the text; false: the column starts with the text (LIKE, the
    // text's own wildcards escaped).
    Y_LStringW CreateWhere(const Y_LStringW& column, const Y_LStringW& value, bool exact) const;
    // From..to, both days included; an invalid bound leaves that side open.
    Y_LStringW CreateWhere(const Y_LStringW& column, const Y_Date& from, const Y_Date& to) const;
    Y_LStringW CreateWhere(const Y_LStringW& column, const Y_ID& id) const;
    // The column equals the value, which the query binds.
    Y_LStringW CreateWhereBound(const Y_LStringW& column, const Y_LStringW& value, Y_SqlQuery& query) const;
    Y_LStringW CreateWhereBound(const Y_LStringW& column, std::int64_t value, Y_SqlQuery& query) const;
    Y_LStringW CreateWhereNULL(const Y_LStringW& column) const;
    Y_LStringW CreateWhereNotNULL(const Y_LStringW& column) const;
    // The sum of a numeric column under an alias (a plain identifier).
    Y_LStringW CreateCountField(const Y_LStringW& column, const Y_LStringW& alias) const;
    Y_LStringW BuildOrderCmd(const Y_LStringW& column, bool ascending) const;

    // The one quoting function: a text literal with doubled quotes.
    static Y_LStringW Quote(const Y_LStringW& value);
    // A LIKE operand matching the text literally as a prefix, with its ESCAPE clause.
    static Y_LStringW QuoteLike(const Y_LStringW& value, bool prefix);

private:
    bool IsKnownColumn(const Y_LStringW& column) const;
    Y_LStringW Column(const Y_LStringW& column) const;   // the column, or empty (reported)

    IDataBase* m_db = nullptr;
    std::vector<const Y_DataContainerDef*> m_from;
};
