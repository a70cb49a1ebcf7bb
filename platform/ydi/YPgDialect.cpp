/*
 * Turns SQL written for SQLite into SQL that PostgreSQL runs. A text is cut into tokens, the
 * tokens are split into statements at the semicolons, and each statement is rewritten in one pass
 * from its token list to an output string. The passes look ahead in the tokens and now and then
 * back into the text already written, so a rewrite that skips tokens must move the index past
 * them. Quoted texts, quoted names and comments are tokens of their own, which keeps keywords
 * inside them from being rewritten. PgTranslate gives one statement with what a caller needs to
 * prepare it; PgTranslateAll gives a whole script as one string.
 */
#include "ydi/YPgDialect.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace ydi {
namespace {

// A piece of the source text, kept exactly as written: joining the texts of all tokens gives the
// input back.
struct Token {
    // Blank covers comments as well as white space, Word covers numbers as well as keywords and
    // bare names, and Ident is a quoted name.
    enum Type { Blank, Word, Literal, Ident, Param, Punct } type;
    std::string text;
};

// A byte with the high bit set counts as a letter, so a name with UTF-8 characters beyond ASCII
// stays one token.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool IsWordChar(char c) { return IsWordStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$'; }

// Each round takes at least one character, since j starts at i + 1, so the loop ends on any input.
// A quote or block comment that is not closed runs to the end of the text.
std::vector<Token> Tokenize(const std::string& s)
{
    std::vector<Token> out;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        std::size_t j = i + 1;
        Token::Type type = Token::Punct;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (j < n && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
            type = Token::Blank;
        } else if (c == '-' && j < n && s[j] == '-') {
            while (j < n && s[j] != '\n') ++j;
            type = Token::Blank;
        } else if (c == '/' && j < n && s[j] == '*') {
            const std::size_t end = s.find("*/", j + 1);
            j = end == std::string::npos ? n : end + 2;
            type = Token::Blank;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            // A quoted text or name; a doubled quote stays inside.
            const char close = c == '[' ? ']' : c;
            while (j < n) {
                if (s[j] == close) {
                    // Two closing quotes in a row stand for one inside: 'it''s' is a single token
                    // of seven characters. Brackets have no such doubling, so the first ] ends the
                    // name.
                    if (close != ']' && j + 1 < n && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            // Single quotes alone make a Literal; the GLOB rewrite relies on this to know a
            // pattern it can convert.
            type = c == '\'' ? Token::Literal : Token::Ident;
        } else if (c == '?') {
            while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            type = Token::Param;
        } else if (IsWordStart(c)) {
            while (j < n && IsWordChar(s[j])) ++j;
            type = Token::Word;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
            type = Token::Word;
        }
        out.push_back({type, s.substr(i, j - i)});
        i = j;
    }
    return out;
}

// Compares the whole word without regard to case. The word passed in must be in capitals, because
// just the token's side is folded; a quoted name does not match, being no Word.
bool Is(const Token& t, const char* word)
{
    if (t.type != Token::Word) return false;
    std::size_t i = 0;
    for (; word[i]; ++i)
        if (i >= t.text.size() || std::toupper(static_cast<unsigned char>(t.text[i])) != word[i]) return false;
    return i == t.text.size();
}

// As Is, but the token may go on after the prefix, which must be in capitals too.
bool HasPrefix(const Token& t, const char* prefix)
{
    if (t.type != Token::Word) return false;
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= t.text.size() || std::toupper(static_cast<unsigned char>(t.text[i])) != prefix[i]) return false;
    return true;
}

// Functions that act beyond reading the database's rows (on sessions, files, sequences, settings).
bool HasSideEffects(const Token& t)
{
    // Matched as prefixes to take in whole families of functions. A plain column such as lo_date
    // matches as well, and then its query just isn't marked read-only.
    static const char* const prefixes[] = {"PG_TERMINATE", "PG_CANCEL", "PG_RELOAD", "PG_ROTATE", "PG_SLEEP", "PG_ADVISORY",
                                           "PG_TRY_ADVISORY", "PG_NOTIFY", "PG_READ_", "PG_LS_", "PG_STAT_RESET", "PG_CREATE_",
                                           "PG_DROP_", "PG_REPLICATION_", "PG_SWITCH_", "PG_PROMOTE", "PG_BACKUP", "PG_LOG_",
                                           "PG_FILE_", "PG_LOGICAL_", "PG_IMPORT_", "PG_CURRENT_XACT_ID", "PG_COPY_", "LO_",
                                           "SET_CONFIG", "NEXTVAL", "SETVAL", "DBLINK", "TXID_CURRENT"};
    for (const char* p : prefixes)
        if (HasPrefix(t, p)) return true;
    return false;
}

bool IsPunct(const Token& t, char c) { return t.type == Token::Punct && t.text.size() == 1 && t.text[0] == c; }

// The next token that is not blank, from i on; tokens.size() when there is none.
std::size_t Next(const std::vector<Token>& t, std::size_t i)
{
    while (i < t.size() && t[i].type == Token::Blank) ++i;
    return i;
}

// The nearest token before i that is not blank, i itself left out; npos when there is none.
std::size_t Previous(const std::vector<Token>& t, std::size_t i)
{
    while (i > 0) {
        --i;
        if (t[i].type != Token::Blank) return i;
    }
    return std::string::npos;
}

// GLOB's pattern (a quoted literal) as an anchored regular expression, also quoted.
std::string GlobLiteralToRegex(const std::string& literal)
{
    // First the bare pattern: the outer quotes are dropped and doubled quotes become one, so
    // 'a''b' gives a'b.
    std::string glob;
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
        glob += literal[i];
        if (literal[i] == '\'') ++i;   // a doubled quote
    }
    // GLOB must match the whole text while the operator ~ is content with a part of it, hence the
    // anchors. For example '*.tx?' becomes '^.*\.tx.$'.
    std::string re = "^";
    for (std::size_t i = 0; i < glob.size(); ++i) {
        const char c = glob[i];
        if (c == '*') {
            re += ".*";
        } else if (c == '?') {
            re += ".";
        } else if (c == '[') {
            // Searching from i + 2 lets a ] directly after the [ be a member of the set: in "[]x]"
            // the set is "]x". Without a closing bracket the [ is an ordinary character and gets
            // escaped.
            const std::size_t close = glob.find(']', i + 2);
            if (close == std::string::npos) {
                re += "\\[";
                continue;
            }
            std::string set = glob.substr(i + 1, close - i - 1);
            re += '[';
            // A leading ^ negates in both notations and stays. Backslash and [ are escaped, as
            // they have a meaning of their own inside a PostgreSQL bracket expression.
            for (std::size_t k = 0; k < set.size(); ++k) {
                if (k == 0 && set[k] == '^') re += '^';
                else if (set[k] == '\\' || set[k] == '[') re += std::string("\\") + set[k];
                else re += set[k];
            }
            re += ']';
            i = close;
        } else if (std::string_view(".^$+(){}|\\").find(c) != std::string_view::npos) {
            // These are plain characters to GLOB but operators to a regular expression.
            re += '\\';
            re += c;
        } else {
            re += c;
        }
    }
    re += '$';
    // Back to a literal: quotes inside the expression are doubled again.
    std::string out = "'";
    for (char c : re) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

bool StartsWithWord(const std::vector<Token>& t, const char* word)
{
    const std::size_t i = Next(t, 0);
    return i < t.size() && Is(t[i], word);
}

// CREATE TABLE: a column's collation goes right after its type; a text column without one orders
// by bytes.
void PlaceCollations(std::vector<Token>& t)
{
    // The first parenthesis opens the column list; a statement without one is left as it is.
    std::size_t open = 0;
    while (open < t.size() && !IsPunct(t[open], '(')) ++open;
    if (open >= t.size()) return;
    std::vector<Token> out(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(open) + 1);
    std::size_t i = open + 1;
    while (i < t.size()) {
        // One column or constraint, up to its comma at this depth or the closing parenthesis.
        std::size_t end = i;
        // Depth keeps the comma of a type like DECIMAL(10,2) from ending the column.
        int depth = 0;
        for (; end < t.size(); ++end) {
            if (IsPunct(t[end], '(')) ++depth;
            else if (IsPunct(t[end], ')')) {
                if (depth == 0) break;
                --depth;
            } else if (IsPunct(t[end], ',') && depth == 0) break;
        }
        std::vector<Token> def(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(end));
        const std::size_t name = Next(def, 0);
        // A table constraint has no type to put a collation after, so it is copied unchanged; the
        // same goes for an empty definition.
        const bool constraint = name >= def.size() || Is(def[name], "PRIMARY") || Is(def[name], "UNIQUE") ||
                                Is(def[name], "CHECK") || Is(def[name], "FOREIGN") || Is(def[name], "CONSTRAINT");
        const std::size_t type = constraint ? def.size() : Next(def, name + 1);
        if (type < def.size() && def[type].type == Token::Word) {
            std::string collation;
            for (std::size_t k = type + 1; k < def.size(); ++k) {
                if (!Is(def[k], "COLLATE")) continue;
                const std::size_t c = Next(def, k + 1);
                if (c >= def.size()) break;
                collation = def[c].text;
                // The blank before COLLATE goes with it, so that taking the clause out leaves no
                // double space.
                const std::size_t from = def[k - 1].type == Token::Blank ? k - 1 : k;
                def.erase(def.begin() + static_cast<std::ptrdiff_t>(from), def.begin() + static_cast<std::ptrdiff_t>(c) + 1);
                break;
            }
            // "name TEXT NOT NULL COLLATE NOCASE" becomes "name TEXT COLLATE NOCASE NOT NULL"; the
            // main pass then renames NOCASE. For a type other than TEXT the clause taken out is
            // not put back.
            if (Is(def[type], "TEXT")) {
                if (collation.empty()) collation = "\"C\"";
                def.insert(def.begin() + static_cast<std::ptrdiff_t>(type) + 1,
                           {{Token::Blank, " "}, {Token::Word, "COLLATE"}, {Token::Blank, " "}, {Token::Word, collation}});
            }
        }
        out.insert(out.end(), def.begin(), def.end());
        if (end < t.size()) out.push_back(t[end]);
        i = end + 1;
        if (end < t.size() && IsPunct(t[end], ')')) break;
    }
    // What follows the list is copied as it stands. When the closing parenthesis is missing, i is
    // one past the end, hence the min.
    out.insert(out.end(), t.begin() + static_cast<std::ptrdiff_t>(std::min(i, t.size())), t.end());
    t.swap(out);
}

// One statement (no semicolon in it), rewritten.
std::string RewriteStatement(std::vector<Token> t, int& params, std::string& used, PgText::Kind& kind, bool& readOnly)
{
    kind = PgText::Query;
    auto firstIs = [&](const char* w) { return StartsWithWord(t, w); };
    if (firstIs("BEGIN")) {
        // PostgreSQL's BEGIN has no IMMEDIATE or EXCLUSIVE. The word is dropped and the wish to
        // write survives in kind, from which the write lock is added.
        const std::size_t w = Next(t, Next(t, 0) + 1);
        const bool write = w < t.size() && (Is(t[w], "IMMEDIATE") || Is(t[w], "EXCLUSIVE"));
        kind = write ? PgText::BeginWrite : PgText::Utility;
        return "BEGIN";
    }
    if (!(firstIs("SELECT") || firstIs("WITH") || firstIs("VALUES") || firstIs("INSERT") || firstIs("UPDATE") ||
          firstIs("DELETE") || firstIs("REPLACE")))
        kind = PgText::Utility;
    // A first guess by the opening keyword; the main loop withdraws it when it meets a word that
    // can write, as in WITH ... INSERT.
    readOnly = firstIs("SELECT") || firstIs("WITH") || firstIs("VALUES");

    if (firstIs("CREATE")) {
        std::size_t w = Next(t, Next(t, 0) + 1);
        while (w < t.size() && (Is(t[w], "TEMP") || Is(t[w], "TEMPORARY"))) w = Next(t, w + 1);
        // Runs before the main loop, so the collations it moves or adds still pass through the
        // type and collation rewrites there.
        if (w < t.size() && Is(t[w], "TABLE")) PlaceCollations(t);
    }

    // Set by INSERT OR IGNORE, whose counterpart ON CONFLICT DO NOTHING belongs near the end of
    // the statement rather than after INSERT.
    bool onConflictNothing = false;
    std::string out;
    // SQLite sorts NULL before every value, the server after: each sort key (of ORDER BY, and of an
    // index, so that it still serves the sort) says where NULL goes.
    const bool isIndex = firstIs("CREATE") && [&] {
        std::size_t w = Next(t, Next(t, 0) + 1);
        if (w < t.size() && Is(t[w], "UNIQUE")) w = Next(t, w + 1);
        return w < t.size() && Is(t[w], "INDEX");
    }();
    // A sort list being written. The lists form a stack because a subquery may have its own ORDER
    // BY inside another's key; depth tells whose comma or end a token is.
    struct Sort {
        int depth;
        std::size_t start = 0;   // where the key begins in the text written
        bool descending = false, placed = false;
    };
    std::vector<Sort> sorts;
    int depth = 0;
    // Finishes the current key of the innermost sort. It must run before the token that ends the
    // key is written, while the key is still the tail of out.
    const auto endKey = [&] {
        Sort& key = sorts.back();
        std::size_t at = out.size();
        while (at > 0 && std::isspace(static_cast<unsigned char>(out[at - 1]))) --at;
        // A case-insensitive sort goes by the texts folded to lower case, code point by code point, as
        // the in-memory comparison does (the collation "ynocase" orders as a dictionary would).
        const std::string folded = "COLLATE ynocase";
        // The collation is sought in the written text, where NOCASE has already become ynocase.
        // The last occurrence is taken, and start > at (an empty key) is kept out because the
        // length would wrap round.
        const std::size_t c = isIndex || key.start > at ? std::string::npos : out.substr(key.start, at - key.start).rfind(folded);
        if (c != std::string::npos) {
            std::string expr = out.substr(key.start, c);
            const std::string rest = out.substr(key.start + c + folded.size(), at - key.start - c - folded.size());
            while (!expr.empty() && std::isspace(static_cast<unsigned char>(expr.back()))) expr.pop_back();
            std::size_t lead = 0;
            while (lead < expr.size() && std::isspace(static_cast<unsigned char>(expr[lead]))) ++lead;
            // "name COLLATE ynocase DESC" becomes "lower((name) COLLATE "und-x-icu") COLLATE "C"
            // DESC": ICU folds the case, then bytes decide the order.
            const std::string sortKey = out.substr(key.start, lead) + "lower((" + expr.substr(lead) +
                                        ") COLLATE \"und-x-icu\") COLLATE \"C\"" + rest;
            out.replace(key.start, at - key.start, sortKey);
            at = key.start + sortKey.size();
        }
        // SQLite's NULL is the smallest value, so it comes first ascending and last descending. A
        // key that names its NULLS order itself is left alone.
        if (!key.placed) out.insert(at, key.descending ? " NULLS LAST" : " NULLS FIRST");
        key.descending = key.placed = false;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        // Compared before this token changes depth, so commas within a function call are passed
        // over, while the ) that closes a subquery still ends the sort inside it.
        if (!sorts.empty() && sorts.back().depth == depth) {
            const bool endsAll = IsPunct(k, ')') || Is(k, "LIMIT") || Is(k, "OFFSET") || Is(k, "FETCH") || Is(k, "FOR") ||
                                 Is(k, "UNION") || Is(k, "EXCEPT") || Is(k, "INTERSECT") || Is(k, "WINDOW") || Is(k, "WHERE");
            if (endsAll || IsPunct(k, ',')) endKey();
            if (endsAll) sorts.pop_back();
            else if (IsPunct(k, ',')) sorts.back().start = out.size() + 1;
            else if (Is(k, "DESC")) sorts.back().descending = true;
            else if (Is(k, "NULLS")) sorts.back().placed = true;
        }
        if (IsPunct(k, '(')) {
            ++depth;
            // An index's key list has no ORDER BY to announce it, so its parenthesis opens the
            // sort. The + 1 steps over the parenthesis, not yet written.
            if (isIndex && depth == 1 && sorts.empty()) sorts.push_back({1, out.size() + 1});
        } else if (IsPunct(k, ')')) {
            --depth;
        } else if (Is(k, "ORDER")) {
            const std::size_t by = Next(t, i + 1);
            if (by < t.size() && Is(t[by], "BY")) {
                // Both words are written here and skipped together, so that the first key starts
                // right after BY.
                out += k.text + (by > i + 1 ? " " : "") + t[by].text;
                i = by;
                sorts.push_back({depth, out.size()});
                continue;
            }
        }
        if (k.type == Token::Param) {
            // A bare ? takes the number after the highest so far, as in SQLite: "?5, ?" becomes
            // "$5, $6".
            int n = k.text.size() > 1 ? std::atoi(k.text.c_str() + 1) : params + 1;
            if (n > params) params = n;
            if (n > 0) {
                // One character per parameter: a space for one that occurs, x for a gap. A text
                // with just ?3 gives "xx ".
                if (used.size() < static_cast<std::size_t>(n)) used.resize(static_cast<std::size_t>(n), 'x');
                used[static_cast<std::size_t>(n - 1)] = ' ';
            }
            out += "$" + std::to_string(n);
            continue;
        }
        if (k.type != Token::Word) {
            out += k.text;
            continue;
        }
        // Anything that can write or reach beyond the query makes a text no query.
        if (Is(k, "INSERT") || Is(k, "UPDATE") || Is(k, "DELETE") || Is(k, "MERGE") || Is(k, "INTO") || Is(k, "FOR") ||
            Is(k, "COPY") || HasSideEffects(k))
            readOnly = false;
        if (Is(k, "INSERT")) {
            const std::size_t o = Next(t, i + 1);
            const std::size_t g = o < t.size() ? Next(t, o + 1) : o;
            if (o < t.size() && Is(t[o], "OR") && g < t.size() && Is(t[g], "IGNORE")) {
                onConflictNothing = true;
                out += "INSERT";
                i = g;
                continue;
            }
        } else if (Is(k, "RETURNING") && onConflictNothing) {
            // PostgreSQL wants the conflict clause before RETURNING. Clearing the flag keeps it
            // from being added again at the end.
            out += "ON CONFLICT DO NOTHING RETURNING";
            onConflictNothing = false;
            continue;
        } else if (Is(k, "COLLATE")) {
            const std::size_t c = Next(t, i + 1);
            if (c < t.size() && (Is(t[c], "NOCASE") || Is(t[c], "YNOCASE") || Is(t[c], "BINARY"))) {
                // BINARY compares bytes, which is what the collation "C" does.
                out += Is(t[c], "BINARY") ? "COLLATE \"C\"" : "COLLATE ynocase";
                i = c;
                continue;
            }
        } else if (Is(k, "LIKE")) {
            const std::size_t p = Previous(t, i);
            if (p != std::string::npos && Is(t[p], "NOT")) {
                // "x NOT LIKE y": the NOT is written already; put the collation before it.
                const std::size_t at = out.rfind(t[p].text);
                out.insert(at, "COLLATE \"C\" ");
                out += "ILIKE";
            } else {
                // SQLite's LIKE ignores case for ASCII letters; ILIKE under the collation "C"
                // folds those same letters.
                out += "COLLATE \"C\" ILIKE";
            }
            continue;
        } else if (Is(k, "GLOB")) {
            const std::size_t l = Next(t, i + 1);
            out += "COLLATE \"C\" ~";
            if (l < t.size() && t[l].type == Token::Literal) {
                out += " " + GlobLiteralToRegex(t[l].text);
                i = l;
            }
            continue;
        } else if (Is(k, "IS")) {
            const std::size_t a = Next(t, i + 1);
            // After these words IS means the same on both sides and stays; so it does at the end
            // of the text.
            const auto plain = [&](std::size_t x) {
                return x >= t.size() || Is(t[x], "NULL") || Is(t[x], "TRUE") || Is(t[x], "FALSE") || Is(t[x], "DISTINCT") ||
                       Is(t[x], "UNKNOWN");
            };
            if (a < t.size() && Is(t[a], "NOT")) {
                const std::size_t b = Next(t, a + 1);
                if (!plain(b)) {
                    // SQLite's IS compares any two values, with NULL equal to NULL: "a IS NOT ?"
                    // becomes "a IS DISTINCT FROM $1". Moving i to the NOT keeps it from being
                    // written as well.
                    out += "IS DISTINCT FROM";
                    i = a;
                    continue;
                }
            } else if (!plain(a)) {
                out += "IS NOT DISTINCT FROM";
                continue;
            }
        } else if (Is(k, "INTEGER")) {
            // An SQLite INTEGER holds 64 bits, PostgreSQL's only 32.
            out += "BIGINT";
            continue;
        } else if (Is(k, "BLOB")) {
            out += "BYTEA";
            continue;
        } else if (Is(k, "REAL")) {
            // SQLite's REAL has eight bytes, PostgreSQL's four.
            out += "DOUBLE PRECISION";
            continue;
        } else if (Is(k, "IFNULL")) {
            out += "coalesce";
            continue;
        } else if (Is(k, "LIKELIHOOD")) {
            // likelihood(x, p): only x, which may hold commas of its own inside parentheses.
            const std::size_t open = Next(t, i + 1);
            if (open < t.size() && IsPunct(t[open], '(')) {
                int depth = 0;
                std::size_t comma = std::string::npos, close = std::string::npos;
                for (std::size_t x = open; x < t.size(); ++x) {
                    if (IsPunct(t[x], '(')) ++depth;
                    else if (IsPunct(t[x], ')') && --depth == 0) {
                        close = x;
                        break;
                    } else if (IsPunct(t[x], ',') && depth == 1 && comma == std::string::npos) comma = x;
                }
                if (comma != std::string::npos && close != std::string::npos) {
                    std::vector<Token> inner(t.begin() + static_cast<std::ptrdiff_t>(open) + 1, t.begin() + static_cast<std::ptrdiff_t>(comma));
                    PgText::Kind ignoredKind;
                    bool ignoredReadOnly = false;
                    // params and used are shared with the inner call, so numbering runs on:
                    // "likelihood(a = ?, 0.5) AND b = ?" gives $1 and $2. The parentheses keep x
                    // together as one operand.
                    out += "(" + RewriteStatement(inner, params, used, ignoredKind, ignoredReadOnly) + ")";
                    // Jumps over the closing parenthesis too; as neither it nor the opening one is
                    // counted by the loop, the outer depth stays right.
                    i = close;
                    continue;
                }
            }
        }
        out += k.text;
    }
    // A sort that runs to the end of the statement has met no token to end its last key.
    while (!sorts.empty()) {
        endKey();
        sorts.pop_back();
    }
    if (onConflictNothing) {
        while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
        out += " ON CONFLICT DO NOTHING";
    }
    return out;
}

// The statements of the text, split at the semicolons outside quotes.
std::vector<std::vector<Token>> Statements(const std::string& text)
{
    // Starts with one list, so a text without a semicolon is one statement. A trailing semicolon
    // leaves an empty list behind, which the callers skip.
    std::vector<std::vector<Token>> out(1);
    for (Token& k : Tokenize(text)) {
        if (IsPunct(k, ';')) out.emplace_back();
        else out.back().push_back(std::move(k));
    }
    return out;
}

bool AllBlank(const std::vector<Token>& t) { return Next(t, 0) >= t.size(); }

}  // namespace

// Translates the first statement that is not blank. Later ones are not translated but clear
// single; a text of nothing but blanks, comments and semicolons sets empty.
PgText PgTranslate(const std::string& text)
{
    PgText r;
    auto statements = Statements(text);
    std::size_t first = 0;
    while (first < statements.size() && AllBlank(statements[first])) ++first;
    if (first >= statements.size()) {
        r.empty = true;
        return r;
    }
    for (std::size_t i = first + 1; i < statements.size(); ++i)
        if (!AllBlank(statements[i])) r.single = false;
    r.sql = RewriteStatement(statements[first], r.params, r.unused, r.kind, r.readOnly);
    r.unused.resize(static_cast<std::size_t>(r.params), 'x');
    return r;
}

// The lock waits until no other transaction holds the same key, and the server frees it when the
// transaction ends, so there is no unlock to send.
std::string PgWriteLockSql() { return "SELECT pg_advisory_xact_lock(" + std::to_string(PgWriteLockKey) + ")"; }

std::string PgTranslateAll(const std::string& text)
{
    std::string out;
    for (auto& st : Statements(text)) {
        if (AllBlank(st)) continue;
        // Fresh for each statement, so parameter numbers start again at $1; the counts are not
        // handed to the caller.
        int params = 0;
        std::string used;
        PgText::Kind kind;
        bool readOnly = false;
        std::string one = RewriteStatement(st, params, used, kind, readOnly);
        // The lock belongs to a transaction, so it has to follow BEGIN: "BEGIN IMMEDIATE" becomes
        // BEGIN and then the lock's SELECT.
        if (kind == PgText::BeginWrite) one += "; " + PgWriteLockSql();
        out += (out.empty() ? "" : "; ") + one;
    }
    return out;
}

}  // namespace ydi
