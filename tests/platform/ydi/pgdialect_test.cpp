// The statements of the library as the PostgreSQL connection rewrites them.
#include <gtest/gtest.h>

#include "ydi/YPgDialect.h"

// Pins what ydi::PgTranslate makes of SQLite statements. The first test compares the rewritten SQL
// with a table of expected texts; the second looks at the rest of the result: kind, single, empty,
// readOnly and unused. Each check is a call on a literal text, with no connection and no state
// shared between the cases, so a row can be added or moved without touching the others.
TEST(PgDialect, RewritesSqliteTexts)
{
    // The expected texts are exact, blanks included. Plain ? markers are numbered from left to
    // right, while ?2 keeps its own number and may stand before ?1. A ? inside a string literal or
    // a -- comment stays and uses up no number: after 'it''s ? here' the next marker is still $1.
    // IS before a parameter becomes IS NOT DISTINCT FROM, but IS NULL and IS NOT NULL stay.
    const struct { const char* sqlite; const char* pg; } cases[] = {
        {"SELECT A FROM T WHERE B = ? AND C = ?", "SELECT A FROM T WHERE B = $1 AND C = $2"},
        {"UPDATE T SET A = ?2 WHERE ID = ?1 AND TS IS ?3", "UPDATE T SET A = $2 WHERE ID = $1 AND TS IS NOT DISTINCT FROM $3"},
        {"SELECT A IS NULL, B IS NOT NULL, C IS NOT ?1 FROM T", "SELECT A IS NULL, B IS NOT NULL, C IS DISTINCT FROM $1 FROM T"},
        {"SELECT 'it''s ? here' FROM T WHERE A = ?", "SELECT 'it''s ? here' FROM T WHERE A = $1"},
        {"INSERT OR IGNORE INTO T (A) VALUES (?)", "INSERT INTO T (A) VALUES ($1) ON CONFLICT DO NOTHING"},
        {"SELECT A FROM T WHERE N = ? COLLATE NOCASE ORDER BY N COLLATE YNOCASE", "SELECT A FROM T WHERE N = $1 COLLATE ynocase ORDER BY lower((N) COLLATE \"und-x-icu\") COLLATE \"C\" NULLS FIRST"},
        {"SELECT A FROM T ORDER BY A, B COLLATE YNOCASE DESC, C", "SELECT A FROM T ORDER BY A NULLS FIRST, lower((B) COLLATE \"und-x-icu\") "
                                                                  "COLLATE \"C\" DESC NULLS LAST, C NULLS FIRST"},
        // NULL sorts first, as on SQLite; also in an index, which then still serves the sort.
        {"SELECT A FROM T WHERE B IN (SELECT C FROM U ORDER BY C DESC LIMIT 1) ORDER BY A DESC, lower(B, C) ASC, D",
         "SELECT A FROM T WHERE B IN (SELECT C FROM U ORDER BY C DESC NULLS LAST LIMIT 1) ORDER BY A DESC NULLS LAST, "
         "lower(B, C) ASC NULLS FIRST, D NULLS FIRST"},
        {"CREATE UNIQUE INDEX IF NOT EXISTS X ON T (A ASC)", "CREATE UNIQUE INDEX IF NOT EXISTS X ON T (A ASC NULLS FIRST)"},
        {"CREATE INDEX X ON T (A COLLATE NOCASE, B DESC)", "CREATE INDEX X ON T (A COLLATE ynocase NULLS FIRST, B DESC NULLS LAST)"},
        {"SELECT A FROM T WHERE N LIKE 'a\\%%' ESCAPE '\\'", "SELECT A FROM T WHERE N COLLATE \"C\" ILIKE 'a\\%%' ESCAPE '\\'"},
        {"SELECT A FROM T WHERE N NOT LIKE 'x%'", "SELECT A FROM T WHERE N COLLATE \"C\" NOT ILIKE 'x%'"},
        {"SELECT A FROM T WHERE N GLOB 'FA*[?]x.y'", "SELECT A FROM T WHERE N COLLATE \"C\" ~ '^FA.*[?]x\\.y$'"},
        {"SELECT A FROM T WHERE likelihood(R = ?, 0.001) AND S = ?", "SELECT A FROM T WHERE (R = $1) AND S = $2"},
        {"SELECT ifnull(A, 0) FROM T", "SELECT coalesce(A, 0) FROM T"},
        {"CREATE TABLE IF NOT EXISTS V (NAME TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, N INTEGER NOT NULL, B BLOB, "
         "PRIMARY KEY (NAME))",
         "CREATE TABLE IF NOT EXISTS V (NAME TEXT COLLATE ynocase NOT NULL PRIMARY KEY, N BIGINT NOT NULL, B BYTEA, "
         "PRIMARY KEY (NAME))"},
        {"CREATE TABLE T (S TEXT CHECK (length(S) <= 5), I INTEGER)",
         "CREATE TABLE T (S TEXT COLLATE \"C\" CHECK (length(S) <= 5), I BIGINT)"},
        {"BEGIN IMMEDIATE", "BEGIN"},
        {"-- a comment ?\nSELECT ?", "-- a comment ?\nSELECT $1"},
    };
    // EXPECT rather than ASSERT, so that one wrong rewrite does not hide the rows after it; the
    // SQLite text is printed to tell which row failed.
    for (const auto& c : cases) EXPECT_EQ(ydi::PgTranslate(c.sqlite).sql, c.pg) << c.sqlite;
}

TEST(PgDialect, TellsKindsSingleStatementsAndQueries)
{
    // The rewritten text is a plain BEGIN, which no longer tells that a write was announced; the
    // kind keeps that.
    EXPECT_EQ(ydi::PgTranslate("BEGIN IMMEDIATE").kind, ydi::PgText::BeginWrite);
    EXPECT_EQ(ydi::PgTranslate("SAVEPOINT ydi_work").kind, ydi::PgText::Utility);
    EXPECT_EQ(ydi::PgTranslate("SELECT 1").kind, ydi::PgText::Query);
    // Semicolons and blanks at the end start no second statement; text after a semicolon does.
    EXPECT_TRUE(ydi::PgTranslate("SELECT 1;  ;").single);
    EXPECT_FALSE(ydi::PgTranslate("SELECT 1; DELETE FROM T").single);
    EXPECT_TRUE(ydi::PgTranslate(" ; ").empty);
    // The first word does not settle readOnly. DELETE within a literal is harmless, but a DELETE
    // inside a WITH, an INTO or a FOR UPDATE makes the query count as writing. The call of
    // pg_terminate_backend gives false too, while pg_indexes and current_schema() pass.
    const struct { const char* text; bool readOnly; } queries[] = {
        {"SELECT A FROM T WHERE B = 'DELETE'", true},
        {"WITH X AS (SELECT 1) SELECT * FROM X", true},
        {"WITH X AS (DELETE FROM T RETURNING *) SELECT * FROM X", false},
        {"SELECT pg_terminate_backend(1)", false},
        {"SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()", true},
        {"SELECT * INTO U FROM T", false},
        {"SELECT * FROM T FOR UPDATE", false},
        {"UPDATE T SET A = 1", false},
    };
    for (const auto& q : queries) EXPECT_EQ(ydi::PgTranslate(q.text).readOnly, q.readOnly) << q.text;
    // A parameter number the text skips is known as such.
    EXPECT_EQ(ydi::PgTranslate("UPDATE T SET A = ?3 WHERE ID = ?1").unused, " x ");
}
