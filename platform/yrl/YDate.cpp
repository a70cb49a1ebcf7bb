/*
 * Implements calendar days and times to the second on top of the std::chrono calendar, plus the
 * clock that supplies the current time. A date holds year, month and day with a validity flag; day
 * arithmetic converts to a day count and returns through a checking constructor. A date-time adds
 * the seconds since midnight and takes its validity from its date. The current time is either a
 * fixed value shared by all threads or the system's local time.
 */
#include "yrl/YDate.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

using namespace std::chrono;

Y_Date::Y_Date(int y, int m, int d)
{
    // The ranges are checked before the chrono types are built, as those take unsigned values and
    // do not check them. The ok() test below then catches days such as 30 February.
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1 || y > 9999) return;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return;
    m_ymd = ymd;
    m_valid = true;
}

Y_Date::Y_Date(year_month_day ymd)
{
    // chrono accepts years outside 1 to 9999; refusing them here keeps the text forms at four year
    // digits.
    if (ymd.ok() && int(ymd.year()) >= 1 && int(ymd.year()) <= 9999) { m_ymd = ymd; m_valid = true; }
}

int Y_Date::GetYear() const { return m_valid ? int(m_ymd.year()) : 0; }
int Y_Date::GetMonth() const { return m_valid ? int(unsigned(m_ymd.month())) : 0; }
int Y_Date::GetDay() const { return m_valid ? int(unsigned(m_ymd.day())) : 0; }

int Y_Date::GetDayOfWeek() const
{
    if (!m_valid) return 0;
    return int(weekday(Days()).c_encoding()) + 1;   // c_encoding: 0 = Sunday
}

Y_LStringW Y_Date::GetNameOfDay(int dayOfWeek, bool shortForm)
{
    static constexpr const char* Names[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    if (dayOfWeek < 1 || dayOfWeek > 7) return Y_LStringW();
    const Y_LStringW name(Names[dayOfWeek - 1]);
    return shortForm ? name.Left(2) : name;
}

namespace {
// The Thursday of the ISO week decides which year the week belongs to.
sys_days ThursdayOfWeek(sys_days d)
{
    const unsigned iso = weekday(d).iso_encoding();   // 1 = Monday ... 7 = Sunday
    // Example: 1 January 2021 is a Friday (5), so the result is one day earlier, 31 December 2020.
    return d + days(4 - int(iso));
}
}  // namespace

int Y_Date::GetKW() const
{
    if (!m_valid) return 0;
    const sys_days thu = ThursdayOfWeek(Days());
    const year_month_day ty{thu};
    const sys_days jan1 = sys_days(ty.year() / January / 1);
    // For 1 January 2021 the Thursday lies 365 days after 1 January 2020, and 365 / 7 + 1 gives
    // week 53.
    return int((thu - jan1).count() / 7) + 1;
}

int Y_Date::GetKWYear() const
{
    if (!m_valid) return 0;
    // Differs from GetYear around New Year: 2021-01-01 belongs to 2020. Show a week number
    // together with this year.
    return int(year_month_day{ThursdayOfWeek(Days())}.year());
}

int Y_Date::GetDayOfYear() const
{
    if (!m_valid) return 0;
    return int((Days() - sys_days(m_ymd.year() / January / 1)).count()) + 1;
}

Y_Date Y_Date::AddDays(int n) const
{
    if (!m_valid) return {};
    // The constructor checks the result, so one day after 9999-12-31 is an invalid date.
    return Y_Date(year_month_day{Days() + days(n)});
}

int Y_Date::DaysUntil(const Y_Date& other) const
{
    if (!m_valid || !other.m_valid) return 0;
    return int((other.Days() - Days()).count());
}

Y_Date Y_Date::GetMondayOfWeek() const
{
    if (!m_valid) return {};
    // Monday moves by 0 days, Sunday (7) by -6.
    return AddDays(1 - int(weekday(Days()).iso_encoding()));
}

Y_Date Y_Date::FromKW(int isoYear, int week, int isoWeekday)
{
    if (week < 1 || week > 53 || isoWeekday < 1 || isoWeekday > 7) return {};
    // January 4th always lies in week 1.
    const Y_Date jan4(isoYear, 1, 4);
    if (!jan4.IsValid()) return {};
    Y_Date d = jan4.GetMondayOfWeek().AddDays((week - 1) * 7 + (isoWeekday - 1));
    // Not every year has a week 53. For 2021 it would start at 4 January plus 364 days,
    // 2022-01-03, which belongs to ISO year 2022 and is refused.
    if (d.GetKWYear() != isoYear) return {};
    return d;
}

// INT32_MIN stands for an invalid date. It cannot clash with a real one, as valid dates run from
// -719162 to 2932896.
std::int32_t Y_Date::ToSerial() const { return m_valid ? std::int32_t(Days().time_since_epoch().count()) : INT32_MIN; }

Y_Date Y_Date::FromSerial(std::int32_t serial)
{
    if (serial == INT32_MIN) return {};
    return Y_Date(year_month_day{sys_days(days(serial))});
}

Y_LStringW Y_Date::ToISO() const
{
    if (!m_valid) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", GetYear(), GetMonth(), GetDay());
    return Y_LStringW(buf);
}

Y_LStringW Y_Date::ToDisplayString() const
{
    if (!m_valid) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", GetDay(), GetMonth(), GetYear());
    return Y_LStringW(buf);
}

namespace {
// Reads exactly n ASCII digits, so signs and blanks are refused. The callers ask for at most four
// digits, which keeps the int from overflowing, and out is set only on success.
bool ReadDigits(const std::string& s, std::size_t pos, std::size_t n, int& out)
{
    if (pos + n > s.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}
}  // namespace

bool Y_Date::Parse(const Y_LStringW& text, Y_Date& out)
{
    Y_LStringW t(text);
    t.Trim();
    const std::string& s = t.str();
    int y = 0, m = 0, d = 0;
    // The length test comes first and keeps the fixed indexes inside the text. It also means that
    // short forms such as 1.2.2024 are refused.
    if (s.size() == 10 && s[4] == '-' && s[7] == '-') {
        if (!ReadDigits(s, 0, 4, y) || !ReadDigits(s, 5, 2, m) || !ReadDigits(s, 8, 2, d)) return false;
    } else if (s.size() == 10 && s[2] == '.' && s[5] == '.') {
        if (!ReadDigits(s, 0, 2, d) || !ReadDigits(s, 3, 2, m) || !ReadDigits(s, 6, 4, y)) return false;
    } else {
        return false;
    }
    Y_Date r(y, m, d);
    if (!r.IsValid()) return false;
    out = r;
    return true;
}

int Y_Date::Compare(const Y_Date& o) const
{
    // Two invalid dates give 0 and therefore count as equal; a valid one against an invalid one
    // gives 1.
    if (!m_valid || !o.m_valid) return (m_valid ? 1 : 0) - (o.m_valid ? 1 : 0);
    if (m_ymd == o.m_ymd) return 0;
    return m_ymd < o.m_ymd ? -1 : 1;
}

Y_Date Y_Date::GetCurrentDate() { return Y_RuntimeClock::Now().GetDate(); }

Y_DateTime::Y_DateTime(const Y_Date& date, int h, int mi, int s)
{
    // Rejected input leaves the object invalid with zero seconds. 24:00:00 and a leap second of 60
    // are rejected too.
    if (!date.IsValid() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return;
    m_date = date;
    m_secs = h * 3600 + mi * 60 + s;
}

std::int64_t Y_DateTime::ToEpochSeconds() const
{
    // This 0 is also the value of 1970-01-01 00:00:00, so check IsValid where the difference
    // matters.
    if (!IsValid()) return 0;
    return std::int64_t(m_date.ToSerial()) * 86400 + m_secs;
}

Y_DateTime Y_DateTime::FromEpochSeconds(std::int64_t s)
{
    std::int64_t day = s / 86400, rem = s % 86400;
    // Division truncates towards zero, so times before 1970 need a step back: -1 gives day 0 and
    // remainder -1, corrected to day -1 and 86399, that is 1969-12-31 23:59:59.
    if (rem < 0) { rem += 86400; --day; }
    Y_DateTime r;
    // A day number outside the serial range would wrap into some other, valid-looking date.
    if (day <= INT32_MIN || day > INT32_MAX) return r;
    r.m_date = Y_Date::FromSerial(std::int32_t(day));
    // Seconds are zeroed along with an invalid date because Compare looks at them; otherwise two
    // invalid values could differ.
    r.m_secs = r.m_date.IsValid() ? int(rem) : 0;
    return r;
}

Y_DateTime Y_DateTime::AddSeconds(long long seconds) const
{
    std::int64_t sum;
    // The sum is checked for 64-bit overflow before use, since signed overflow would be undefined
    // behaviour.
    if (!IsValid() || __builtin_add_overflow(ToEpochSeconds(), static_cast<std::int64_t>(seconds), &sum)) return {};
    return FromEpochSeconds(sum);
}

Y_LStringW Y_DateTime::ToISO() const
{
    if (!IsValid()) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%sT%02d:%02d:%02d", m_date.ToISO().c_str(), GetHour(), GetMinute(), GetSecond());
    return Y_LStringW(buf);
}

Y_LStringW Y_DateTime::ToDisplayString() const
{
    if (!IsValid()) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", m_date.ToDisplayString().c_str(), GetHour(), GetMinute(), GetSecond());
    return Y_LStringW(buf);
}

bool Y_DateTime::Parse(const Y_LStringW& text, Y_DateTime& out)
{
    Y_LStringW t(text);
    t.Trim();
    const std::string& s = t.str();
    Y_Date d;
    // The first ten characters go through the date parser, so DD.MM.YYYY works here as well. Text
    // without a time part means midnight.
    if (!Y_Date::Parse(Y_LStringW(s.substr(0, 10)), d)) return false;
    int h = 0, mi = 0, se = 0;
    if (s.size() > 10) {
        if ((s[10] != 'T' && s[10] != ' ') || s.size() < 19 || s[13] != ':' || s[16] != ':') return false;
        if (!ReadDigits(s, 11, 2, h) || !ReadDigits(s, 14, 2, mi) || !ReadDigits(s, 17, 2, se)) return false;
        // Fractions of a second are accepted and dropped.
        std::size_t i = 19;
        if (i < s.size() && s[i] == '.') { ++i; while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i; }
        // Anything left over is refused, including a zone suffix such as 'Z'.
        if (i != s.size()) return false;
    }
    Y_DateTime r(d, h, mi, se);
    if (!r.IsValid()) return false;
    out = r;
    return true;
}

int Y_DateTime::Compare(const Y_DateTime& o) const
{
    const int c = m_date.Compare(o.m_date);
    if (c != 0) return c;
    return m_secs == o.m_secs ? 0 : (m_secs < o.m_secs ? -1 : 1);
}

Y_DateTime Y_DateTime::GetCurrentDateTime() { return Y_RuntimeClock::Now(); }

namespace {
std::mutex g_clockMutex;
// An invalid value, the initial state, means that the system clock is used.
Y_DateTime g_fixedNow;
}  // namespace

Y_DateTime Y_RuntimeClock::Now()
{
    {
        std::lock_guard lock(g_clockMutex);
        if (g_fixedNow.IsValid()) return g_fixedNow;
    }
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The tm structure counts years from 1900 and months from 0.
    return Y_DateTime(Y_Date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), tm.tm_hour, tm.tm_min, tm.tm_sec);
}

void Y_RuntimeClock::SetFixedNow(const Y_DateTime& now)
{
    std::lock_guard lock(g_clockMutex);
    g_fixedNow = now;
}
