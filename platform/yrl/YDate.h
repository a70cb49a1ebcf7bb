#pragma once
#include <chrono>
#include <cstdint>

#include "yrl/YLStringW.h"

// A calendar day. Day of week 1 is Sunday; calendar weeks (KW) follow ISO 8601: Monday to Sunday,
// week 1 holds the year's first Thursday. A default-constructed date is invalid.
class Y_Date {
public:
    Y_Date() = default;
    Y_Date(int year, int month, int day);
    explicit Y_Date(std::chrono::year_month_day ymd);

    bool IsValid() const { return m_valid; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetDayOfWeek() const;        // 1 = Sunday ... 7 = Saturday, 0 when invalid
    // The name of a day of week (1 = Sunday ... 7 = Saturday), in full or as two letters; empty
    // for any other number.
    static Y_LStringW GetNameOfDay(int dayOfWeek, bool shortForm);
    int GetKW() const;               // ISO week number, 0 when invalid
    int GetKWYear() const;           // the ISO year the week belongs to
    int GetDayOfYear() const;
    Y_Date AddDays(int days) const;
    int DaysUntil(const Y_Date& other) const;   // other - this, in days
    Y_Date GetMondayOfWeek() const;
    static Y_Date FromKW(int isoYear, int week, int isoWeekday = 1);   // isoWeekday 1 = Monday

    // Serial day number (days since 1970-01-01), for storage and arithmetic.
    std::int32_t ToSerial() const;
    static Y_Date FromSerial(std::int32_t serial);

    Y_LStringW ToISO() const;            // YYYY-MM-DD, empty when invalid
    Y_LStringW ToDisplayString() const;  // DD.MM.YYYY, empty when invalid
    // Accepts YYYY-MM-DD and DD.MM.YYYY; false for anything else or an impossible day.
    static bool Parse(const Y_LStringW& text, Y_Date& out);

    int Compare(const Y_Date& other) const;   // invalid dates sort first
    friend bool operator==(const Y_Date& a, const Y_Date& b) { return a.Compare(b) == 0; }
    friend bool operator<(const Y_Date& a, const Y_Date& b) { return a.Compare(b) < 0; }
    friend bool operator>(const Y_Date& a, const Y_Date& b) { return a.Compare(b) > 0; }
    friend bool operator<=(const Y_Date& a, const Y_Date& b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const Y_Date& a, const Y_Date& b) { return a.Compare(b) >= 0; }

    // "Today" comes from the runtime clock, which tests can set (Y_RuntimeClock).
    static Y_Date GetCurrentDate();

private:
    std::chrono::sys_days Days() const { return std::chrono::sys_days(m_ymd); }
    std::chrono::year_month_day m_ymd{};
    bool m_valid = false;
};

// A point in time to the second, in local civil time of the workplace (no zone is stored).
class Y_DateTime {
public:
    Y_DateTime() = default;
    Y_DateTime(const Y_Date& date, int hour = 0, int minute = 0, int second = 0);

    bool IsValid() const { return m_date.IsValid(); }
    const Y_Date& GetDate() const { return m_date; }
    int GetHour() const { return m_secs / 3600; }
    int GetMinute() const { return (m_secs / 60) % 60; }
    int GetSecond() const { return m_secs % 60; }
    Y_DateTime AddSeconds(long long seconds) const;

    std::int64_t ToEpochSeconds() const;
    static Y_DateTime FromEpochSeconds(std::int64_t s);

    Y_LStringW ToISO() const;            // YYYY-MM-DDTHH:MM:SS, empty when invalid
    Y_LStringW ToDisplayString() const;  // DD.MM.YYYY HH:MM:SS
    static bool Parse(const Y_LStringW& text, Y_DateTime& out);   // ISO 8601 with 'T' or ' '

    int Compare(const Y_DateTime& other) const;
    friend bool operator==(const Y_DateTime& a, const Y_DateTime& b) { return a.Compare(b) == 0; }
    friend bool operator<(const Y_DateTime& a, const Y_DateTime& b) { return a.Compare(b) < 0; }

    static Y_DateTime GetCurrentDateTime();

private:
    Y_Date m_date;
    int m_secs = 0;
};

// The one place "now" comes from. Tests fix it; everything else asks it.
class Y_RuntimeClock {
public:
    static Y_DateTime Now();
    static void SetFixedNow(const Y_DateTime& now);   // an invalid value returns to the real clock
    static void ResetToSystemClock() { SetFixedNow(Y_DateTime()); }
};
