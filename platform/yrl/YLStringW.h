#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The platform's text type. It holds UTF-8; every length, position and cut counts Unicode code points,
// so nothing ever splits a character. Compare is exact, CompareNoCase folds case (keys, class names
// and service names are compared that way).
class Y_LStringW {
public:
    Y_LStringW() = default;
    Y_LStringW(const char* s) : m_s(s ? s : "") {}
    Y_LStringW(std::string s) : m_s(std::move(s)) {}
    Y_LStringW(std::string_view s) : m_s(s) {}

    const std::string& str() const { return m_s; }
    const char* c_str() const { return m_s.c_str(); }
    std::size_t ByteLength() const { return m_s.size(); }

    bool IsEmpty() const { return m_s.empty(); }
    // Replaces the text by these UTF-8 bytes.
    void Assign(const char* bytes, std::size_t count) { m_s.assign(bytes, count); }
    void Empty() { m_s.clear(); }
    int GetLength() const;  // code points

    // Cuts by code points; out-of-range arguments are clamped.
    Y_LStringW Left(int count) const;
    Y_LStringW Right(int count) const;
    Y_LStringW Mid(int first, int count = -1) const;
    char32_t GetAt(int index) const;  // 0 when out of range

    // Position in code points of the first occurrence at or after start, -1 when absent.
    int Find(const Y_LStringW& what, int start = 0) const;
    int ReverseFind(char32_t ch) const;
    bool StartsWith(const Y_LStringW& prefix) const;
    bool EndsWith(const Y_LStringW& suffix) const;

    int Compare(const Y_LStringW& other) const;        // <0, 0, >0
    int CompareNoCase(const Y_LStringW& other) const;  // <0, 0, >0
    // The same comparison over two UTF-8 texts (the database's collation of texts uses it).
    static int CompareNoCase(std::string_view a, std::string_view b);
    bool EqualsNoCase(const Y_LStringW& other) const { return CompareNoCase(other) == 0; }

    Y_LStringW& MakeUpper();
    Y_LStringW& MakeLower();
    Y_LStringW ToUpper() const { Y_LStringW r(*this); return r.MakeUpper(); }
    Y_LStringW ToLower() const { Y_LStringW r(*this); return r.MakeLower(); }
    Y_LStringW& Trim();
    Y_LStringW& TrimLeft();
    Y_LStringW& TrimRight();
    int Replace(const Y_LStringW& from, const Y_LStringW& to);  // returns the number of replacements
    std::vector<Y_LStringW> Split(char32_t separator) const;

    static Y_LStringW FromInt(long long v);
    // Parses a whole decimal integer (surrounding blanks allowed); false leaves value untouched.
    bool ToInt64(long long& value) const;
    int ToInt(int fallback = 0) const;

    Y_LStringW& operator+=(const Y_LStringW& o) { m_s += o.m_s; return *this; }
    Y_LStringW& operator+=(const char* o) { m_s += o; return *this; }
    Y_LStringW& operator+=(char32_t ch);
    friend Y_LStringW operator+(Y_LStringW a, const Y_LStringW& b) { a += b; return a; }
    friend Y_LStringW operator+(Y_LStringW a, const char* b) { a += b; return a; }
    friend Y_LStringW operator+(const char* a, const Y_LStringW& b) { return Y_LStringW(a) + b; }

    friend bool operator==(const Y_LStringW& a, const Y_LStringW& b) { return a.m_s == b.m_s; }
    friend bool operator==(const Y_LStringW& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const Y_LStringW& a, const Y_LStringW& b) { return a.m_s <=> b.m_s; }

    // Helpers on code points used by the rest of the runtime.
    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view cps);
    static char32_t FoldCase(char32_t c);   // simple lower-case folding
    static char32_t UpperCase(char32_t c);

private:
    std::string m_s;
};

// Ordering that ignores case, for maps keyed by class or service name.
struct Y_LessNoCase {
    bool operator()(const Y_LStringW& a, const Y_LStringW& b) const { return a.CompareNoCase(b) < 0; }
};

template <>
struct std::hash<Y_LStringW> {
    std::size_t operator()(const Y_LStringW& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
