// The PostgreSQL server the database tests run against. tests/support/pg-test-server starts one and
// names it in DORV_TEST_PG (a libpq connection string); without it the test is skipped.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct PgConnClose { void operator()(PGconn* c) const { PQfinish(c); } };
struct PgResultClear { void operator()(PGresult* r) const { PQclear(r); } };

}  // namespace

TEST(PgServer, AnswersAStatementWithABoundParameter) {
    const char* conninfo = std::getenv("DORV_TEST_PG");
    if (conninfo == nullptr || *conninfo == '\0')
        GTEST_SKIP() << "DORV_TEST_PG names no PostgreSQL server";

    std::unique_ptr<PGconn, PgConnClose> conn(PQconnectdb(conninfo));
    ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());

    // The value goes as a parameter and comes back as it was: quotes and semicolons are no SQL.
    const std::string value = "O'Brien'); DROP TABLE x; -- Tür";
    const char* params[] = {value.c_str()};
    std::unique_ptr<PGresult, PgResultClear> res(PQexecParams(
        conn.get(), "SELECT $1::text, char_length($1::text)", 1, nullptr, params, nullptr, nullptr, 0));
    ASSERT_EQ(PQresultStatus(res.get()), PGRES_TUPLES_OK) << PQerrorMessage(conn.get());
    ASSERT_EQ(PQntuples(res.get()), 1);
    EXPECT_EQ(std::string(PQgetvalue(res.get(), 0, 0)), value);
    EXPECT_STREQ(PQgetvalue(res.get(), 0, 1), "31");
}
