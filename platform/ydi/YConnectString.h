#pragma once
#include <string>

// The text that names a database: a file (SQLite, the embedded default) or a PostgreSQL connection,
// either as a URI ("postgresql://user@host:5432/db?sslmode=require") or as a libpq keyword string
// ("host=db1 dbname=dorv user=office", "service=dorv").
class Y_ConnectString {
public:
    static bool IsServer(const std::string& text);
    // The text with any password replaced by "***", for everything that shows or logs it.
    static std::string Masked(const std::string& text);
    // A message about the connection (libpq's own quotes the text as written, also when it cannot
    // parse it) with the text masked and every password of the text, as written and decoded, replaced.
    static std::string MaskedIn(const std::string& message, const std::string& text);
};
