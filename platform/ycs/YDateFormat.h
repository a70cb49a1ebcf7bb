#pragma once
#include "YUI32U.h"

// How a regional scheme writes a date: the order of day, month and year and the character between
// them, with two-digit days and months and four-digit years ("31.12.2026", "12/31/2026",
// "2026-12-31").
class Y_DateFormat {
public:
    enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

    constexpr Y_DateFormat(Order order, char separator) : m_order(order), m_separator(separator) {}

    // The date in this format; empty for an invalid date.
    Y_LStringW Format(const Y_Date& date) const;
    Order GetOrder() const { return m_order; }
    char GetSeparator() const { return m_separator; }

    // The installation's standard: DD.MM.YYYY.
    static const Y_DateFormat& Standard();
    // The format of a regional scheme ("de_DE", "en_US", "sv_SE"; language, or language and
    // country); the standard for an empty scheme or one it does not know.
    static const Y_DateFormat& ForRegionalSchema(const Y_LStringW& scheme);

private:
    Order m_order;
    char m_separator;
};
