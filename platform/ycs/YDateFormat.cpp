/*
 * Writes dates in the manner of a regional scheme. ForRegionalSchema picks one of five constant
 * formats by looking for the full scheme and then for its language, and Format prints the date in
 * the order and with the separator of that format. The references it returns point to these
 * constants, so they stay valid as long as the program runs.
 */
#include "ycs/YDateFormat.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr Y_DateFormat kDayDot(Y_DateFormat::Order::DayMonthYear, '.');
constexpr Y_DateFormat kDaySlash(Y_DateFormat::Order::DayMonthYear, '/');
constexpr Y_DateFormat kDayDash(Y_DateFormat::Order::DayMonthYear, '-');
constexpr Y_DateFormat kMonthSlash(Y_DateFormat::Order::MonthDayYear, '/');
constexpr Y_DateFormat kIso(Y_DateFormat::Order::YearMonthDay, '-');

// A scheme that names its country comes before the one of its language alone.
struct SchemeFormat {
    std::string_view scheme;
    const Y_DateFormat* format;
};
constexpr SchemeFormat kSchemes[] = {
    {"en_US", &kMonthSlash}, {"de", &kDayDot}, {"en", &kDaySlash}, {"fr", &kDaySlash}, {"it", &kDaySlash},
    {"es", &kDaySlash},      {"pl", &kDayDot}, {"cs", &kDayDot},   {"nl", &kDayDash},  {"sv", &kIso},
};

// Compares without regard to case and takes "-" in the first text for "_", so "EN-us" matches
// "en_US". Setting bit 0x20 folds ASCII letters only, which is enough for the keys of the table.
bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '-' ? '_' : a[i], y = b[i];
        if ((x | 0x20) != (y | 0x20)) return false;
    }
    return true;
}

}  // namespace

Y_LStringW Y_DateFormat::Format(const Y_Date& date) const
{
    // Without this check an invalid date would be printed as numbers.
    if (!date.IsValid()) return {};
    int first = date.GetDay(), second = date.GetMonth(), third = date.GetYear();
    const char* pattern = "%02d%c%02d%c%04d";
    if (m_order == Order::MonthDayYear) {
        first = date.GetMonth();
        second = date.GetDay();
    } else if (m_order == Order::YearMonthDay) {
        first = date.GetYear();
        second = date.GetMonth();
        third = date.GetDay();
        pattern = "%04d%c%02d%c%02d";
    }
    char buf[24];
    std::snprintf(buf, sizeof buf, pattern, first, m_separator, second, m_separator, third);
    return Y_LStringW(buf);
}

const Y_DateFormat& Y_DateFormat::Standard() { return kDayDot; }

const Y_DateFormat& Y_DateFormat::ForRegionalSchema(const Y_LStringW& scheme)
{
    const std::string_view text = scheme.str();
    // Without a separator find_first_of gives npos, and min turns that into the whole length: "de"
    // stays "de", "de_AT" becomes "de".
    const std::string_view language = text.substr(0, std::min(text.find_first_of("_-"), text.size()));
    // The full text has to be tried first: "en_US" finds its month-first format here, while
    // "en_GB" finds nothing and gets the day-first one of "en" in the second loop.
    for (const SchemeFormat& s : kSchemes)
        if (SameLetters(text, s.scheme)) return *s.format;
    for (const SchemeFormat& s : kSchemes)
        if (SameLetters(language, s.scheme)) return *s.format;
    return Standard();
}
