// Which texts name a server, and that no password survives in what is shown of them.
#include <gtest/gtest.h>

#include "ydi/YConnectString.h"

TEST(ConnectString, ServerOrFile)
{
    const struct { const char* text; bool server; } cases[] = {
        {"postgresql://office@db1/dorv", true},
        {"POSTGRES://db1/dorv", true},
        {"host=/tmp/pg dbname=dorv", true},
        {"service=dorv", true},
        {"  dbname = dorv", true},
        {"/var/lib/dorv/orders.db", false},
        {"orders.db", false},
        {"./host=x.db", false},
        {"Orders=1.db", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Y_ConnectString::IsServer(c.text), c.server) << c.text;
}

TEST(ConnectString, PasswordsAreMasked)
{
    const struct { const char* text; const char* shown; } cases[] = {
        {"postgresql://office:s3cret@db1:5432/dorv", "postgresql://office:***@db1:5432/dorv"},
        {"postgresql://office:p@ss@db1/dorv", "postgresql://office:***@db1/dorv"},
        {"postgresql://office@db1/dorv?password=s3cret&sslmode=require", "postgresql://office@db1/dorv?password=***&sslmode=require"},
        {"postgresql://db1/dorv?sslmode=require&password=s3cret", "postgresql://db1/dorv?sslmode=require&password=***"},
        {"postgresql://office@db1/dorv", "postgresql://office@db1/dorv"},
        {"host=db1 password=s3cret dbname=dorv", "host=db1 password=*** dbname=dorv"},
        {"host=db1 password = 's3 cr\\'et' dbname=dorv", "host=db1 password = *** dbname=dorv"},
        {"password=s3cret", "password=***"},
        {"host=db1 passfile=/home/o/.pgpass", "host=db1 passfile=/home/o/.pgpass"},
        {"/data/password=x.db", "/data/password=x.db"},
    };
    for (const auto& c : cases) EXPECT_EQ(Y_ConnectString::Masked(c.text), c.shown) << c.text;
}

TEST(ConnectString, MessagesQuotingTheTextLoseItsPasswords)
{
    const struct { const char* text; const char* message; const char* shown; } cases[] = {
        {"postgresql://u:s3cret@[::1/db", "missing \"]\" in URI: \"postgresql://u:s3cret@[::1/db\"",
         "missing \"]\" in URI: \"postgresql://u:***@[::1/db\""},
        {"postgresql://u:s3%cret@/db?host=/x", "invalid percent-encoded token: \"s3%cret\"", "invalid percent-encoded token: \"***\""},
        {"postgresql://u:p%40ss@/db", "password authentication failed (p@ss)", "password authentication failed (***)"},
        {"host=x password='a b' dbname=d", "bad value 'a b'", "bad value '***'"},
        {"host=x dbname=d", "could not connect to x", "could not connect to x"},
    };
    for (const auto& c : cases) EXPECT_EQ(Y_ConnectString::MaskedIn(c.message, c.text), c.shown) << c.text;
}
