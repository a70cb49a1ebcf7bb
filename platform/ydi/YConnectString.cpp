/*
 * Tells server connection texts from file names and hides passwords before a text or message is
 * shown. A text is tested as a URI first, then as a keyword string, and each form has its own
 * masking; anything else counts as a file name and stays unchanged. MaskedIn finds the passwords
 * by comparing the text with its masked form, so Passwords has to follow the same value boundaries
 * as MaskUri and MaskKeywords.
 */
#include "ydi/YConnectString.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Only s is folded to lower case, so the prefix must be given in lower case. A text shorter than
// the prefix does not match.
bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool IsUri(const std::string& s) { return StartsWithNoCase(s, "postgresql://") || StartsWithNoCase(s, "postgres://"); }

// A keyword string begins with a keyword of letters and underscores and its "=": a file name hardly
// does, and one that begins so can be given as "./name".
bool IsKeywordString(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const std::size_t start = i;
    while (i < s.size() && (std::islower(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    // No keyword at the front: "C:/dorv.db" stops at once at the capital letter. "dorv.db" gets
    // past this test but fails the one for "=" below.
    if (i == start) return false;
    while (i < s.size() && s[i] == ' ') ++i;
    return i < s.size() && s[i] == '=';
}

std::string MaskUri(const std::string& s)
{
    std::string out = s;
    // user:password@ in the authority (up to the first '/', '?' or '#' after the scheme).
    const std::size_t authority = out.find("://") + 3;
    std::size_t end = out.find_first_of("/?#", authority);
    if (end == std::string::npos) end = out.size();
    // The last '@' of the authority ends the password, so one with a raw '@' is masked whole:
    // "u:a@b@h" becomes "u:***@h".
    const std::size_t at = out.rfind('@', end);
    if (at != std::string::npos && at >= authority) {
        const std::size_t colon = out.find(':', authority);
        // A colon behind the '@' belongs to the port: "user@host:5432" has no password and stays
        // as it is.
        if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
    // ...?password=... among the parameters.
    std::size_t q = out.find('?');
    while (q != std::string::npos) {
        const std::size_t key = q + 1;
        const std::size_t eq = out.find('=', key);
        std::size_t next = out.find('&', key);
        // The '=' must lie before the next '&', or it belongs to a later parameter. The length
        // test makes the prefix match an exact one.
        if (eq != std::string::npos && (next == std::string::npos || eq < next) && StartsWithNoCase(out.substr(key, eq - key), "password") &&
            eq - key == 8) {
            const std::size_t valueEnd = next == std::string::npos ? out.size() : next;
            out.replace(eq + 1, valueEnd - eq - 1, "***");
            // The replacement moved everything behind it, so the '&' is searched again: "secret"
            // shrinks by three characters.
            next = out.find('&', eq + 1);
        }
        q = next;
    }
    return out;
}

// keyword = value pairs; a value is a word or a single-quoted text with \' and \\ inside.
std::string MaskKeywords(const std::string& s)
{
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            out += s[i++];
            continue;
        }
        std::size_t k = i;
        while (k < s.size() && s[k] != '=' && !std::isspace(static_cast<unsigned char>(s[k]))) ++k;
        const std::string keyword = s.substr(i, k - i);
        std::size_t e = k;
        while (e < s.size() && std::isspace(static_cast<unsigned char>(s[e]))) ++e;
        // A word without "=" is copied as it stands and the scan goes on, so a malformed text
        // still gets its later password masked.
        if (e >= s.size() || s[e] != '=') {
            out += s.substr(i, e - i);
            i = e;
            continue;
        }
        std::size_t v = e + 1;
        while (v < s.size() && std::isspace(static_cast<unsigned char>(s[v]))) ++v;
        std::size_t valueEnd = v;
        if (valueEnd < s.size() && s[valueEnd] == '\'') {
            // A backslash takes the next character with it, so \' does not end the value. Without
            // a closing quote the value runs to the end of the text.
            ++valueEnd;
            while (valueEnd < s.size() && s[valueEnd] != '\'') valueEnd += (s[valueEnd] == '\\' && valueEnd + 1 < s.size()) ? 2 : 1;
            if (valueEnd < s.size()) ++valueEnd;
        } else {
            while (valueEnd < s.size() && !std::isspace(static_cast<unsigned char>(s[valueEnd]))) ++valueEnd;
        }
        out += s.substr(i, v - i);
        out += keyword == "password" ? std::string("***") : s.substr(v, valueEnd - v);
        i = valueEnd;
    }
    return out;
}

// "a%40b" becomes "a@b"; a '%' without two hex digits behind it is kept as written.
std::string PercentDecoded(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The passwords the text holds, as written: the parts that Masked replaces by "***".
std::vector<std::string> Passwords(const std::string& text, const std::string& masked)
{
    std::vector<std::string> out;
    // Where the masked text says "***", the text says the password: walk both from the front.
    std::size_t t = 0, m = 0;
    while (t < text.size() && m < masked.size()) {
        // A "***" that the text itself contains at this place is walked over like other
        // characters.
        if (masked.compare(m, 3, "***") == 0 && text.compare(t, 3, "***") != 0) {
            // The password runs up to what follows "***" in the masked text.
            const std::string after = masked.substr(m + 3, 1);
            std::size_t end = after.empty() ? text.size() : text.find(after[0], t);
            if (text[t] == '\'') {   // a quoted value of a keyword string, with \' and \\ inside
                end = t + 1;
                while (end < text.size() && text[end] != '\'') end += (text[end] == '\\' && end + 1 < text.size()) ? 2 : 1;
                end = std::min(end + 1, text.size());
            }
            // Takes the last '@' of the authority, as MaskUri does: for "u:a@b@h" the password is
            // "a@b", not "a".
            if (after == "@") end = text.rfind('@', text.find_first_of("/?#", t) == std::string::npos ? text.size() : text.find_first_of("/?#", t));
            if (end == std::string::npos || end < t) end = text.size();
            out.push_back(text.substr(t, end - t));
            t = end;
            m += 3;
            continue;
        }
        ++t;
        ++m;
    }
    return out;
}

void ReplaceAll(std::string& s, const std::string& what, const std::string& by)
{
    // An empty password, as in "u:@h", gets here; searching for it would match at every position
    // and never end.
    if (what.empty()) return;
    // The search resumes behind the inserted text, so a password of "*" does not match its own
    // replacement again.
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + by.size())) s.replace(at, what.size(), by);
}

}  // namespace

std::string Y_ConnectString::MaskedIn(const std::string& message, const std::string& text)
{
    const std::string masked = Masked(text);
    std::string out = message;
    // The whole text goes first, while it still matches as written; replacing single passwords
    // before would break that match.
    ReplaceAll(out, text, masked);
    for (std::string password : Passwords(text, masked)) {
        // The quotes are syntax of the keyword string, and a message may name the password without
        // them.
        if (password.size() >= 2 && password.front() == '\'' && password.back() == '\'') password = password.substr(1, password.size() - 2);
        ReplaceAll(out, password, "***");
        ReplaceAll(out, PercentDecoded(password), "***");
    }
    return out;
}

bool Y_ConnectString::IsServer(const std::string& text) { return IsUri(text) || IsKeywordString(text); }

std::string Y_ConnectString::Masked(const std::string& text)
{
    if (IsUri(text)) return MaskUri(text);
    if (IsKeywordString(text)) return MaskKeywords(text);
    return text;
}
