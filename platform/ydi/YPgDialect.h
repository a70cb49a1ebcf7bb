#pragma once
#include <string>

// The library writes its statements in SQLite's dialect. On PostgreSQL each text is rewritten once,
// when it is prepared:
// - parameters "?" and "?N" become "$N";
// - INTEGER, BLOB and REAL column types become BIGINT, BYTEA and DOUBLE PRECISION; a text column of a
//   new table orders byte by byte ("C") as SQLite's BINARY does, unless it names a collation, which
//   moves to where PostgreSQL wants it (right after the type);
// - COLLATE NOCASE and YNOCASE name the case-insensitive collation "ynocase" of the database,
//   COLLATE BINARY names "C";
// - LIKE folds case as SQLite's does (ILIKE, on the bytes: a case-insensitive collation cannot LIKE);
//   GLOB becomes the regular expression of its pattern;
// - "IS x" / "IS NOT x" compare with NULL equal to NULL (IS [NOT] DISTINCT FROM);
// - INSERT OR IGNORE becomes ON CONFLICT DO NOTHING; ifnull() coalesce(); likelihood(x, p) only x;
// - BEGIN IMMEDIATE becomes a transaction that first takes the database's write lock (an advisory
//   lock every writer takes: writers follow one another as on SQLite, readers never wait).
// Text inside quotes and comments is left as it is.
namespace ydi {

struct PgText {
    enum Kind { Query, Utility, BeginWrite };
    std::string sql;
    Kind kind = Query;
    int params = 0;          // highest parameter number
    std::string unused;      // by parameter number - 1: 'x' for a number the text does not use
    bool single = true;      // nothing but blanks, comments and semicolons follow the first statement
    bool readOnly = false;   // a query that cannot change the database
    bool empty = false;      // no statement at all
};

// The first statement of the text, rewritten.
PgText PgTranslate(const std::string& text);
// Every statement of the text, rewritten (for texts run without parameters).
std::string PgTranslateAll(const std::string& text);

// The key of the advisory lock that writers take, and the statement that takes it.
constexpr long long PgWriteLockKey = 0x59444957;   // "YDIW"
std::string PgWriteLockSql();

}  // namespace ydi
