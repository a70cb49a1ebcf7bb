#include "ydi/YConnectString.h"

#include <cctype>

namespace {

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
    const std::size_t at = out.rfind('@', end);
    if (at != std::string::npos && at >= authority) {
        const std::size_t colon = out.find(':', authority);
        if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
    // ...?password=... among the parameters.
    std::size_t q = out.find('?');
    while (q != std::string::npos) {
        const std::size_t key = q + 1;
        const std::size_t eq = out.find('=', key);
        std::size_t next = out.find('&', key);
        if (eq != std::string::npos && (next == std::string::npos || eq < next) && StartsWithNoCase(out.substr(key, eq - key), "password") &&
            eq - key == 8) {
            const std::size_t valueEnd = next == std::string::npos ? out.size() : next;
            out.replace(eq + 1, valueEnd - eq - 1, "***");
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
        if (e >= s.size() || s[e] != '=') {
            out += s.substr(i, e - i);
            i = e;
            continue;
        }
        std::size_t v = e + 1;
        while (v < s.size() && std::isspace(static_cast<unsigned char>(s[v]))) ++v;
        std::size_t valueEnd = v;
        if (valueEnd < s.size() && s[valueEnd] == '\'') {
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

}  // namespace

bool Y_ConnectString::IsServer(const std::string& text) { return IsUri(text) || IsKeywordString(text); }

std::string Y_ConnectString::Masked(const std::string& text)
{
    if (IsUri(text)) return MaskUri(text);
    if (IsKeywordString(text)) return MaskKeywords(text);
    return text;
}
