/*
 * Turns each query method's description of a SELECT into the text and bound values of a
 * Y_SqlQuery. A public method fills a Statement with tables, columns, conditions and an optional
 * sort column, or goes through CountPieces for a single piece count of one document. Build is the
 * one place that puts a statement together: it names the tables to the SQL builder first and then
 * calls the callbacks, passing them the query that collects the values. No state is kept between
 * calls, and a fragment that comes back empty makes the whole result the empty query.
 */
#include "Dorv/model/YDorvSqlCommandFactory.h"

#include <functional>
#include <vector>

#include "Dorv/model/YAtDorvPositionStatus.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"

namespace {

using B = Y_DorvFertigungsBeleg;
using P = Y_DorvFertigungsPosition;

Y_LStringW JoinColumns(const std::vector<Y_LStringW>& columns)
{
    Y_LStringW list;
    // The separator goes in front of every column but the first, so {A, B, C} gives "A, B, C".
    for (std::size_t i = 0; i < columns.size(); ++i) list += (i ? ", " : "") + columns[i];
    return list;
}

// The kind as its database key in decimal. A kind without database key is stored as NULL in the
// positions, so it is matched against NULL rather than against a text no row can hold.
Y_LStringW KindCondition(const Y_SqlCommand& sql, const Y_LStringW& belegArt, Y_SqlQuery& query)
{
    const X_Int32 key = Y_AtVKBelegArt::EnumValueToDBKey(X_String(belegArt));
    if (key.IsNull()) return sql.CreateWhereNULL(P::GetColNameBelegArt());
    return sql.CreateWhereBound(P::GetColNameBelegArt(), key.Get(), query);
}

// Unlike KindCondition, a status without database key gives an empty text here, which Build
// answers with the empty query. A caller that sets the condition inside a larger fragment has to
// test for empty itself, as GetFPositionenStueckNachStatus does.
Y_LStringW StatusCondition(const Y_SqlCommand& sql, const char* statusKey, Y_SqlQuery& query)
{
    const X_Int32 key = Y_AtDorvPositionStatus::EnumValueToDBKey(X_String(statusKey));
    if (key.IsNull()) return Y_LStringW();
    return sql.CreateWhereBound(P::GetColNameFPosStatus(), key.Get(), query);
}

}  // namespace

// What one query consists of, filled by a method below and read by Build. The condition callbacks
// capture that method's arguments by reference, so a Statement must not outlive the call that
// fills it.
struct Y_DorvSqlCommandFactory::Statement {
    Tables tables = Tables::Positionen;
    bool distinct = false;
    std::vector<Y_LStringW> columns;   // empty: the piece count
    // Result columns with bound values; built after the FROM part, in place of the columns.
    std::function<Y_LStringW(const Y_SqlCommand&, Y_SqlQuery&)> select;
    // Applies between all conditions of the list. Mixing AND with OR needs one condition in
    // parentheses, as in GetFPositionenInFAuftraegen.
    bool useOr = false;
    // Built after the FROM part, so the builder checks each column against the tables named.
    // Values go into the query as bound values.
    std::function<std::vector<Y_LStringW>(const Y_SqlCommand&, Y_SqlQuery&)> conditions;
    // A column name, or empty for no sorting. With distinct set it should also be one of the
    // columns, since SQL databases commonly refuse to sort distinct rows by a column that is not
    // selected.
    Y_LStringW orderBy;
};

Y_SqlQuery Y_DorvSqlCommandFactory::Build(const Statement& s) const
{
    if (!m_workSpace) return Y_SqlQuery();
    const Y_DataContainerDef* belege = s.tables == Tables::Positionen ? nullptr : B::GetStaticDataContainerDef();
    const Y_DataContainerDef* positionen = s.tables == Tables::Belege ? nullptr : P::GetStaticDataContainerDef();
    // Only the definitions the chosen tables need are tested: for Positionen a null belege is
    // expected, while Beide needs both.
    if ((s.tables != Tables::Positionen && !belege) || (s.tables != Tables::Belege && !positionen)) return Y_SqlQuery();

    Y_SqlCommand sql(m_workSpace->GetDataBase());
    Y_LStringW from;
    switch (s.tables) {
    case Tables::Positionen: from = sql.CreateFrom(positionen); break;
    case Tables::Belege: from = sql.CreateFrom(belege); break;
    case Tables::Beide: from = sql.CreateFrom(belege, positionen); break;
    }
    Y_SqlQuery query;
    // A select callback wins over the columns. With neither, the statement sums the pieces under
    // the count alias, which is how CountPieces and GetVerfuegbarForUrAuftrag get their sum
    // without naming a column.
    const Y_LStringW select = s.select            ? s.select(sql, query)
                              : s.columns.empty() ? sql.CreateCountField(P::GetColNameStueck(), GetCountAlias())
                                                  : JoinColumns(s.columns);
    // Called without a test, so a Statement with no conditions callback would throw
    // std::bad_function_call here. The list must also hold at least one entry, because the WHERE
    // keyword is written regardless.
    const std::vector<Y_LStringW> conditions = s.conditions(sql, query);
    // An empty order is right when no sorting was asked for, so the check below refuses it only
    // when orderBy names a column.
    const Y_LStringW order = s.orderBy.IsEmpty() ? Y_LStringW() : sql.BuildOrderCmd(s.orderBy, true);
    // A fragment the builder refused leaves no statement at all rather than a wider one.
    if (from.IsEmpty() || select.IsEmpty() || (!s.orderBy.IsEmpty() && order.IsEmpty())) return Y_SqlQuery();

    Y_LStringW text = sql.CreateSelectKeyword();
    if (s.distinct) text += sql.CreateDistinctKeyword();
    // No blanks are added between the parts, so the builder's keywords and fragments have to bring
    // their own.
    text += select + from + sql.CreateWhereKeyword();
    // The first condition gets no connective: a, b and c become a AND b AND c, or the same with
    // OR.
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (conditions[i].IsEmpty()) return Y_SqlQuery();
        if (i) text += s.useOr ? sql.CreateOR() : sql.CreateAND();
        text += conditions[i];
    }
    query.SetText(text + order);
    return query;
}

namespace {

// The join of a document with its positions.
Y_LStringW Join() { return B::GetColNameBelegID() + " = " + P::GetColNameBelegId(); }

}  // namespace

// Several positions of the document can be in the same order; distinct reduces them to one row for
// each pair of order id and number.
Y_SqlQuery Y_DorvSqlCommandFactory::GetFAuftraegeForBeleg(const Y_ID& belegId) const
{
    Statement s;
    s.tables = Tables::Beide;
    s.distinct = true;
    s.columns = {P::GetColNameFAuftragID(), P::GetColNameFAuftragNR()};
    s.conditions = [&](const Y_SqlCommand& sql, Y_SqlQuery& query) {
        // Join() has to stay in the list: no other condition ties a position to its document row.
        return std::vector<Y_LStringW>{Join(), sql.CreateWhereBound(P::GetColNameBelegId(), belegId.GetValue(), query),
                                       sql.CreateWhereNotNULL(P::GetColNameFAuftragID())};
    };
    s.orderBy = P::GetColNameFAuftragNR();
    return Build(s);
}

// The process number is a column of the document table, so the join is needed to reach the orders
// in the positions. Distinct works on whole rows: two documents of the process sharing one order
// give two rows, as their ids differ.
Y_SqlQuery Y_DorvSqlCommandFactory::GetFAuftraegeForVorgang(const Y_LStringW& vorgangNr) const
{
    Statement s;
    s.tables = Tables::Beide;
    s.distinct = true;
    s.columns = {B::GetColNameBelegID(), P::GetColNameBelegId(), P::GetColNameFAuftragID(), P::GetColNameFAuftragNR()};
    s.conditions = [&](const Y_SqlCommand& sql, Y_SqlQuery& query) {
        return std::vector<Y_LStringW>{Join(), sql.CreateWhereNotNULL(P::GetColNameFAuftragID()),
                                       sql.CreateWhereBound(B::GetColNameVorgangNr(), vorgangNr, query)};
    };
    s.orderBy = P::GetColNameFAuftragNR();
    return Build(s);
}

// Reads the positions alone, since they carry the document's id, number and kind themselves. An
// order with five positions from two documents gives two rows, as long as number and kind agree
// within each document.
Y_SqlQuery Y_DorvSqlCommandFactory::GetFAuftragsBelege(const Y_ID& fAuftragId) const
{
    Statement s;
    s.distinct = true;
    s.columns = {P::GetColNameBelegId(), P::GetColNameBelegNr(), P::GetColNameBelegArt()};
    s.conditions = [&](const Y_SqlCommand& sql, Y_SqlQuery& query) {
        return std::vector<Y_LStringW>{sql.CreateWhereBound(P::GetColNameFAuftragID(), fAuftragId.GetValue(), query)};
    };
    return Build(s);
}

// Each document row is tested once, so a document whose own and originating number both match
// still appears once, without distinct.
Y_SqlQuery Y_DorvSqlCommandFactory::GetFBelegeForUrAuftrag(const Y_LStringW& nummer) const
{
    Statement s;
    s.tables = Tables::Belege;
    s.columns = {B::GetColNameID(), B::GetColNameBelegNr(), B::GetColNameLieferDatum(), B::GetColNameFertigungsBeginn(),
                 B::GetColNameFBelegStatus()};
    s.useOr = true;
    s.conditions = [&](const Y_SqlCommand& sql, Y_SqlQuery& query) {
        return std::vector<Y_LStringW>{sql.CreateWhereBound(B::GetColNameBelegNr(), nummer, query),
                                       sql.CreateWhereBound(B::GetColNameUrAuftragNr(), nummer, query)};
    };
    return Build(s);
}

// Leaves tables, columns and select at their defaults, so Build sums the pieces over the position
// table. GetFPositionenInProduktion, for instance, ends up with four conditions: number, kind,
// available status and an order id that is not NULL.
Y_SqlQuery Y_DorvSqlCommandFactory::CountPieces(const Y_LStringW& belegNr, const Y_LStringW& belegArt,
                                                const char* posStatus, Zuordnung zuordnung) const
{
    Statement s;
    s.conditions = [&](const Y_SqlCommand& sql, Y_SqlQuery& query) {
        std::vector<Y_LStringW> c{sql.CreateWhereBound(P::GetColNameBelegNr(), belegNr, query), KindCondition(sql, belegArt, query)};
        // A null posStatus means no status filter. A status without database key still adds its
        // empty condition, so the count is refused instead of covering every status.
        if (posStatus) c.push_back(StatusCondition(sql, posStatus, query));
        // Egal matches neither test and leaves the order id out of the conditions.
        if (zuordnung == Zuordnung::MitAuftrag) c.push_back(sql.CreateWhereNotNULL(P::GetColNameFAuftragID()));
        if (zuordnung == Zuordnung::OhneAuftrag) c.push_back(sql.CreateWhereNULL(P::GetColNameFAuftragID()));
        return c;
    };
    return Build(s);
}

Y_SqlQuery Y_DorvSqlCommandFactory::GetFPositionenGesamt(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const
{
    return CountPieces(belegNr, belegArt, nullptr, Zuordnung::Egal);
}

Y_SqlQuery Y_DorvSqlCommandFactory::GetFPositionenFertig(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const
{
    return CountPieces(belegNr, belegArt, Y_AtDorvPositionStatus::KeyFertig, Zuordnung::Egal);
}

// Counts available pieces whether or not they are in an order: the total of
// GetFPositionenInProduktion and GetVerfuegbarForBeleg once their NULL sums are read as zero.
Y_SqlQuery Y_DorvSqlCommandFactory::GetFPositionenVerfuegbar(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const
{
    return CountPieces(belegNr, belegArt, Y_AtDorvPositionStatus::KeyVerfuegbar, Zuordnung::Egal);
}

// No status of its own is asked for: a position counts when it is available and has an order id.
Y_SqlQuery Y_DorvSqlCommandFactory::GetFPositionenInProduktion(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const
{
    return CountPieces(belegNr, belegArt, Y_AtDorvPositionStatus::KeyVerfuegbar, Zuordnung::MitAuftrag);
}

// Gets three sums from one reading of the positions. With available positions of 3 pieces in an
// order and 5 in none, and a finished one of 2, the row holds 8, 3 and 2.
Y_SqlQuery Y_DorvSqlCommandFactory::GetFPositionenStueckNachStatus(const Y_LStringW& belegNr,
                                                                   const Y_LStringW& belegArt) const
{
    Statement s;
    s.select = [](const Y_SqlCommand& sql, Y_SqlQuery& query) {
        const Y_LStringW verfuegbar = StatusCondition(sql, Y_AtDorvPositionStatus::KeyVerfuegbar, query);
        const Y_LStringW fertig = StatusCondition(sql, Y_AtDorvPositionStatus::KeyFertig, query);
        const Y_LStringW inAuftrag = sql.CreateWhereNotNULL(P::GetColNameFAuftragID());
        // An empty part would be hidden inside the longer text, where Build could not notice it,
        // so it is turned into an empty select list here.
        if (verfuegbar.IsEmpty() || fertig.IsEmpty() || inAuftrag.IsEmpty()) return Y_LStringW();
        // A sum over no position is NULL, as the single counts' sums are.
        auto sum = [](const Y_LStringW& when, const char* alias) {
            // The CASE has no ELSE: a position that does not match yields NULL, which SUM leaves
            // out.
            return "SUM(CASE WHEN " + when + " THEN " + P::GetColNameStueck() + " END) AS " + alias;
        };
        return sum(verfuegbar, AliasVerfuegbar) + ", " + sum(verfuegbar + sql.CreateAND() + inAuftrag, AliasInProduktion) +
               ", " + sum(fertig, AliasFertig);
    };
    s.conditions = [&](const Y_SqlCommand& sql, Y_SqlQuery& query) {
        return std::vector<Y_LStringW>{sql.CreateWhereBound(P::GetColNameBelegNr(), belegNr, query),
                                       KindCondition(sql, belegArt, query)};
    };
    return Build(s);
}

Y_SqlQuery Y_DorvSqlCommandFactory::GetFPositionenInFAuftraegen(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const
{
    Statement s;
    s.columns = {P::GetColNameId()};
    s.conditions = [&](const Y_SqlCommand& sql, Y_SqlQuery& query) {
        const Y_LStringW main = sql.CreateWhereNotNULL(P::GetColNameFAuftragID());
        const Y_LStringW glas = sql.CreateWhereNotNULL(P::GetColNameGlasFAuftragID());
        const Y_LStringW sonst = sql.CreateWhereNotNULL(P::GetColNameSonstFAuftragID());
        // Once wrapped in parentheses the text is never empty, so a refused part has to be found
        // here for Build to refuse the statement.
        const bool built = !main.IsEmpty() && !glas.IsEmpty() && !sonst.IsEmpty();
        // AND binds tighter than OR. Without the parentheses, a position of another document would
        // match as soon as its second or third order id is set.
        return std::vector<Y_LStringW>{sql.CreateWhereBound(P::GetColNameBelegNr(), belegNr, query), KindCondition(sql, belegArt, query),
                                       built ? "(" + main + sql.CreateOR() + glas + sql.CreateOR() + sonst + ")"
                                             : Y_LStringW()};
    };
    return Build(s);
}

// The counterpart of GetFPositionenInProduktion: of 8 available pieces with 3 in an order, it
// gives 5.
Y_SqlQuery Y_DorvSqlCommandFactory::GetVerfuegbarForBeleg(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const
{
    return CountPieces(belegNr, belegArt, Y_AtDorvPositionStatus::KeyVerfuegbar, Zuordnung::OhneAuftrag);
}

// Does not use CountPieces because it filters by the originating order's number, across whatever
// documents and kinds the matching positions belong to.
Y_SqlQuery Y_DorvSqlCommandFactory::GetVerfuegbarForUrAuftrag(const Y_LStringW& urAuftragNr) const
{
    Statement s;
    s.conditions = [&](const Y_SqlCommand& sql, Y_SqlQuery& query) {
        return std::vector<Y_LStringW>{sql.CreateWhereBound(P::GetColNameUrAuftragNr(), urAuftragNr, query),
                                       StatusCondition(sql, Y_AtDorvPositionStatus::KeyVerfuegbar, query),
                                       sql.CreateWhereNULL(P::GetColNameFAuftragID())};
    };
    return Build(s);
}

// Asks by order number, not by order id. Many positions of one process in the order collapse to
// one row for each process number and partner number.
Y_SqlQuery Y_DorvSqlCommandFactory::GetVorgaengeForFAuftrag(const Y_LStringW& fAuftragNr) const
{
    Statement s;
    s.tables = Tables::Beide;
    s.distinct = true;
    s.columns = {P::GetColNameFAuftragNR(), B::GetColNameVorgangNr(), B::GetColNameGPIdentNr()};
    s.conditions = [&](const Y_SqlCommand& sql, Y_SqlQuery& query) {
        return std::vector<Y_LStringW>{Join(), sql.CreateWhereBound(P::GetColNameFAuftragNR(), fAuftragNr, query)};
    };
    s.orderBy = B::GetColNameVorgangNr();
    return Build(s);
}
