/*
 * Keeps text as UTF-8 bytes while positions and lengths are counted in code points. Nearly
 * everything that counts or splits steps through NextCp, so a malformed byte has the same length
 * of one in each of them. ByteOffset turns a code point index into a byte offset by walking from
 * the start, which makes access by position linear in the index. Case changes map one code point
 * to one code point through fixed ranges, and MapCps applies them to a whole string.
 */
#include "yrl/YLStringW.h"

#include <algorithm>
#include <charconv>

namespace {

// Decodes the code point at byte offset i and advances i. A malformed byte counts as one
// code point of its own (U+FFFD) so that lengths stay well defined for any input.
char32_t NextCp(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) { ++i; return b0; }
    int len = 0;
    char32_t cp = 0;
    // The high bits of the first byte give the length, the rest the top bits of the value. For C3
    // A4, cp starts as 3 and becomes (3 << 6) | 0x24 = 0xE4.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
    else { ++i; return 0xFFFD; }
    // A sequence cut off by the end consumes only its first byte; E2 82 at the end therefore
    // counts as two malformed code points.
    if (i + len > s.size()) { ++i; return 0xFFFD; }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the first byte is skipped, so the byte that broke the sequence is decoded afresh:
        // C3 41 gives U+FFFD and then 'A'.
        if ((b & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    return cp;
}

void AppendCp(std::string& out, char32_t cp)
{
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Byte offset of code point number n (clamped to the end).
std::size_t ByteOffset(std::string_view s, int n)
{
    // A negative n gives 0 and a large one s.size(). Callers pass the result to substr, which
    // throws for an offset beyond the end.
    std::size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) NextCp(s, i);
    return i;
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0xA0; }

template <class F>
std::string MapCps(std::string_view s, F f)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        const char32_t cp = NextCp(s, i);
        const char32_t m = f(cp);
        if (m == cp) out.append(s.substr(start, i - start));  // keep the original bytes (even malformed ones)
        else AppendCp(out, m);
    }
    return out;
}

}  // namespace

char32_t Y_LStringW::FoldCase(char32_t c)
{
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        // The capital of 0xFF lies outside its block, so the pair is handled by hand here and in
        // UpperCase.
        if (c == 0x178) return 0xFF;
        // Capital and small letters are neighbours in this block, but the capital is even in some
        // stretches and odd in others: 0x100 folds to 0x101, while 0x139 folds to 0x13A.
        if ((c <= 0x137 || (c >= 0x14A && c <= 0x177)) && c % 2 == 0) return c + 1;
        if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 1) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    // This row of Cyrillic capitals lies 0x50 below its small letters, not 0x20: 0x401 folds to
    // 0x451.
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

char32_t Y_LStringW::UpperCase(char32_t c)
{
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if ((c <= 0x137 || (c >= 0x14A && c <= 0x177)) && c % 2 == 1) return c - 1;
        if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 0) return c - 1;
        return c;
    }
    // The final sigma 0x3C2 stays as it is, since subtracting 0x20 would give 0x3A2, which is no
    // letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// Malformed bytes become U+FFFD, so encoding the result again does not bring the original bytes
// back.
std::u32string Y_LStringW::Decode(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out += NextCp(utf8, i);
    return out;
}

std::string Y_LStringW::Encode(std::u32string_view cps)
{
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) AppendCp(out, c);
    return out;
}

int Y_LStringW::GetLength() const
{
    int n = 0;
    for (std::size_t i = 0; i < m_s.size(); ++n) NextCp(m_s, i);
    return n;
}

Y_LStringW Y_LStringW::Left(int count) const
{
    if (count <= 0) return {};
    return Y_LStringW(m_s.substr(0, ByteOffset(m_s, count)));
}

Y_LStringW Y_LStringW::Right(int count) const
{
    if (count <= 0) return {};
    const int len = GetLength();
    if (count >= len) return *this;
    return Y_LStringW(m_s.substr(ByteOffset(m_s, len - count)));
}

Y_LStringW Y_LStringW::Mid(int first, int count) const
{
    if (first < 0) first = 0;
    const std::size_t b = ByteOffset(m_s, first);
    if (count < 0) return Y_LStringW(m_s.substr(b));
    // The end is measured from b onward, not from the start again. On "abcdef", Mid(2, 3) gets b =
    // 2 and e = 5, hence "cde".
    const std::size_t e = b + ByteOffset(std::string_view(m_s).substr(b), count);
    return Y_LStringW(m_s.substr(b, e - b));
}

char32_t Y_LStringW::GetAt(int index) const
{
    if (index < 0) return 0;
    std::size_t i = ByteOffset(m_s, index);
    // Past the end the result is 0, the same as for a real null character in the text.
    if (i >= m_s.size()) return 0;
    return NextCp(m_s, i);
}

int Y_LStringW::Find(const Y_LStringW& what, int start) const
{
    if (start < 0) start = 0;
    const std::size_t from = ByteOffset(m_s, start);
    if (from > m_s.size()) return -1;
    std::size_t pos = m_s.find(what.m_s, from);
    // A match must begin on a character boundary; UTF-8 guarantees that for well-formed needles.
    if (pos == std::string::npos) return -1;
    // The hit is a byte offset and has to be counted back into code points: in "äb", "b" is found
    // at byte 2 but returned as 1.
    int n = 0;
    for (std::size_t i = 0; i < pos; ++n) NextCp(m_s, i);
    return n;
}

int Y_LStringW::ReverseFind(char32_t ch) const
{
    // Decoding works only forwards, so the whole string is walked and the last match remembered.
    int n = 0, found = -1;
    for (std::size_t i = 0; i < m_s.size(); ++n)
        if (NextCp(m_s, i) == ch) found = n;
    return found;
}

bool Y_LStringW::StartsWith(const Y_LStringW& prefix) const { return m_s.starts_with(prefix.m_s); }
bool Y_LStringW::EndsWith(const Y_LStringW& suffix) const { return m_s.ends_with(suffix.m_s); }

int Y_LStringW::Compare(const Y_LStringW& other) const
{
    // Bytes compare as unsigned, which for well-formed UTF-8 is also code point order.
    const int c = m_s.compare(other.m_s);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int Y_LStringW::CompareNoCase(const Y_LStringW& other) const
{
    return CompareNoCase(std::string_view(m_s), std::string_view(other.m_s));
}

int Y_LStringW::CompareNoCase(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    // Keys and names are mostly ASCII: compare bytes until either side leaves ASCII (no other
    // character folds into ASCII, so the result is the same as code point by code point).
    while (i < a.size() && j < b.size()) {
        const unsigned char xa = static_cast<unsigned char>(a[i]), xb = static_cast<unsigned char>(b[j]);
        // Everything before this point was ASCII, so i and j stand on character starts and the
        // decoding loop can go on from there.
        if (xa >= 0x80 || xb >= 0x80) break;
        const char32_t ca = FoldCase(xa), cb = FoldCase(xb);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    while (i < a.size() && j < b.size()) {
        const char32_t ca = FoldCase(NextCp(a, i));
        const char32_t cb = FoldCase(NextCp(b, j));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With equal beginnings the shorter text is the smaller one: "ab" against "ABC" gives -1.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

Y_LStringW& Y_LStringW::MakeUpper() { m_s = MapCps(m_s, UpperCase); return *this; }
Y_LStringW& Y_LStringW::MakeLower() { m_s = MapCps(m_s, FoldCase); return *this; }

Y_LStringW& Y_LStringW::TrimLeft()
{
    std::size_t i = 0;
    while (i < m_s.size()) {
        std::size_t k = i;
        if (!IsBlank(NextCp(m_s, k))) break;
        // The offset moves on only once the character proved blank, so it ends at the first byte
        // of the text to keep.
        i = k;
    }
    m_s.erase(0, i);
    return *this;
}

Y_LStringW& Y_LStringW::TrimRight()
{
    // Byte offset just after the last non-blank character seen so far; it stays 0 for an all-blank
    // string, which becomes empty.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < m_s.size();) {
        if (!IsBlank(NextCp(m_s, i))) keep = i;
    }
    m_s.resize(keep);
    return *this;
}

Y_LStringW& Y_LStringW::Trim() { return TrimRight().TrimLeft(); }

int Y_LStringW::Replace(const Y_LStringW& from, const Y_LStringW& to)
{
    // An empty pattern would match at pos again and again without moving it, and the loop would
    // not end.
    if (from.m_s.empty()) return 0;
    int n = 0;
    std::string out;
    std::size_t pos = 0, hit;
    while ((hit = m_s.find(from.m_s, pos)) != std::string::npos) {
        out.append(m_s, pos, hit - pos);
        out += to.m_s;
        // The search goes on behind the match in the old text, so inserted text is not searched:
        // replacing "aa" by "a" in "aaaa" gives "aa" and returns 2.
        pos = hit + from.m_s.size();
        ++n;
    }
    out.append(m_s, pos, std::string::npos);
    m_s = std::move(out);
    return n;
}

std::vector<Y_LStringW> Y_LStringW::Split(char32_t separator) const
{
    std::vector<Y_LStringW> parts;
    std::string cur;
    for (std::size_t i = 0; i < m_s.size();) {
        const std::size_t start = i;
        // The clear is needed because a moved-from string has unspecified contents.
        if (NextCp(m_s, i) == separator) { parts.emplace_back(std::move(cur)); cur.clear(); }
        else cur.append(m_s, start, i - start);
    }
    // Added unconditionally, so an empty string gives one empty part and a trailing separator an
    // empty last part.
    parts.emplace_back(std::move(cur));
    return parts;
}

Y_LStringW& Y_LStringW::operator+=(char32_t ch) { AppendCp(m_s, ch); return *this; }

Y_LStringW Y_LStringW::FromInt(long long v) { return Y_LStringW(std::to_string(v)); }

bool Y_LStringW::ToInt64(long long& value) const
{
    Y_LStringW t(*this);
    t.Trim();
    if (t.m_s.empty()) return false;
    const char* b = t.m_s.data();
    const char* e = b + t.m_s.size();
    // One sign only: from_chars would take the '-' of "+-5".
    if (*b == '+') {
        // from_chars does not accept a leading '+', so it is skipped by hand.
        ++b;
        if (b != e && *b == '-') return false;
    }
    long long v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    // Fails on overflow and on leftovers such as the "x" in "12x"; value is written only after
    // this check.
    if (ec != std::errc() || p != e) return false;
    value = v;
    return true;
}

int Y_LStringW::ToInt(int fallback) const
{
    long long v = 0;
    // A number that fits 64 but not 32 bits, such as 3000000000, gives the fallback instead of
    // being cut down.
    if (!ToInt64(v) || v < INT32_MIN || v > INT32_MAX) return fallback;
    return static_cast<int>(v);
}
