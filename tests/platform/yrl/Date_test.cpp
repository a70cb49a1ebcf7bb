/*
 * Checks calendar arithmetic, parsing and formatting of Y_Date and Y_DateTime, mostly with tables
 * of cases around leap days, year ends and the limits of the calendar. Failure follows one
 * pattern: parsing returns false and leaves its target alone, while calculations return an invalid
 * date. The last two tests change the clock and the current user, which are shared by all threads,
 * and therefore put them back before they end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "YRL32U.h"

TEST(Date, WeekdaysAndIsoWeeksAcrossYearEnds)
{
    // kwYear is the year the ISO week belongs to and can differ from y on either side of New Year.
    struct Case {
        int y, m, d;
        int dayOfWeek;   // 1 = Sunday
        int kw, kwYear, dayOfYear;
    };
    // A week belongs to the year of its Thursday. 2024-12-30 is a Monday whose Thursday is
    // 2025-01-02, so it lies in week 1 of 2025. 2027-01-01 is a Friday whose Thursday is
    // 2026-12-31, so it lies in week 53 of 2026.
    const Case cases[] = {
        {2020, 12, 31, 5, 53, 2020, 366},
        {2021, 1, 3, 1, 53, 2020, 3},
        {2021, 1, 4, 2, 1, 2021, 4},
        {2024, 12, 29, 1, 52, 2024, 364},
        {2024, 12, 30, 2, 1, 2025, 365},
        {2026, 1, 1, 5, 1, 2026, 1},
        {2027, 1, 1, 6, 53, 2026, 1},
        {2027, 1, 3, 1, 53, 2026, 3},
        {2008, 12, 29, 2, 1, 2009, 364},
        {2010, 1, 3, 1, 53, 2009, 3},
        {2000, 2, 29, 3, 9, 2000, 60},
        {2024, 1, 6, 7, 1, 2024, 6},
    };
    for (const Case& c : cases) {
        const Y_Date d(c.y, c.m, c.d);
        SCOPED_TRACE(d.ToISO().str());
        ASSERT_TRUE(d.IsValid());
        EXPECT_EQ(d.GetDayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(d.GetKW(), c.kw);
        EXPECT_EQ(d.GetKWYear(), c.kwYear);
        EXPECT_EQ(d.GetDayOfYear(), c.dayOfYear);
        // The week's Monday and FromKW lead back to the same week.
        EXPECT_EQ(d.GetMondayOfWeek().GetDayOfWeek(), 2);
        // FromKW counts days from Monday = 1, while GetDayOfWeek counts from Sunday = 1 and gives
        // Monday as 2. For 2021-01-03 both sides are 2020-12-28.
        EXPECT_EQ(Y_Date::FromKW(c.kwYear, c.kw, 1), d.GetMondayOfWeek());
    }
    EXPECT_FALSE(Y_Date::FromKW(2024, 53).IsValid());   // 2024 has 52 weeks
    EXPECT_EQ(Y_Date::FromKW(2020, 53, 7), Y_Date(2021, 1, 3));
    // Day 8 is refused and does not run on into the next week.
    EXPECT_FALSE(Y_Date::FromKW(2024, 1, 8).IsValid());
}

TEST(Date, ParseFormatAndInvalidDates)
{
    struct Case {
        const char* text;
        bool ok;
        const char* iso;
    };
    // Two notations are accepted, with blanks around them, but month and day need two digits. 1900
    // is no leap year, being divisible by 100 and not by 400. Years run from 1 to 9999.
    const Case cases[] = {
        {"2024-02-29", true, "2024-02-29"},
        {"29.02.2024", true, "2024-02-29"},
        {" 2024-03-01 ", true, "2024-03-01"},
        {"0001-01-01", true, "0001-01-01"},
        {"9999-12-31", true, "9999-12-31"},
        {"2023-02-29", false, ""},
        {"1900-02-29", false, ""},
        {"2024-13-01", false, ""},
        {"2024-04-31", false, ""},
        {"0000-01-01", false, ""},
        {"2024-1-01", false, ""},
        {"2024/01/01", false, ""},
        {"2024-01-0x", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a valid date, so a failed parse that wrote to its target would be noticed.
        Y_Date d(1999, 9, 9);
        EXPECT_EQ(Y_Date::Parse(c.text, d), c.ok);
        EXPECT_EQ(d.ToISO(), c.ok ? Y_LStringW(c.iso) : Y_LStringW("1999-09-09"));   // untouched on failure
    }
    EXPECT_EQ(Y_Date(2024, 3, 5).ToDisplayString(), "05.03.2024");

    // Invalid dates answer neutrally and sort first.
    const Y_Date bad(2023, 2, 29);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_EQ(bad.GetDayOfWeek(), 0);
    EXPECT_EQ(bad.GetKW(), 0);
    EXPECT_EQ(bad.ToISO(), "");
    EXPECT_FALSE(bad.AddDays(1).IsValid());
    EXPECT_TRUE(bad < Y_Date(1, 1, 1));
    // An invalid date does not remember the parts it was built from; it equals the
    // default-constructed one.
    EXPECT_EQ(bad, Y_Date());
    EXPECT_FALSE(Y_Date(9999, 12, 31).AddDays(1).IsValid());
}

TEST(Date, ArithmeticAndSerials)
{
    const Y_Date d(2024, 2, 28);
    EXPECT_EQ(d.AddDays(1), Y_Date(2024, 2, 29));
    EXPECT_EQ(d.AddDays(2), Y_Date(2024, 3, 1));
    // Going back 365 days from 28 February 2024 crosses no leap day and lands on the same day of
    // 2023. Going forward a year crosses 29 February 2024, hence 366 below.
    EXPECT_EQ(d.AddDays(-365), Y_Date(2023, 2, 28));
    EXPECT_EQ(d.DaysUntil(Y_Date(2025, 2, 28)), 366);
    EXPECT_EQ(Y_Date(1970, 1, 1).ToSerial(), 0);
    EXPECT_EQ(Y_Date(1969, 12, 31).ToSerial(), -1);
    // "No date" has to come back as "no date". Its serial cannot be -1, since that is the real day
    // 1969-12-31.
    for (const Y_Date& x : {Y_Date(1, 1, 1), Y_Date(1969, 12, 31), d, Y_Date(9999, 12, 31), Y_Date()})
        EXPECT_EQ(Y_Date::FromSerial(x.ToSerial()), x);
}

TEST(DateTime, ParseFormatAndEpoch)
{
    Y_DateTime t;
    ASSERT_TRUE(Y_DateTime::Parse("2024-12-31T23:59:59", t));
    EXPECT_EQ(t.ToISO(), "2024-12-31T23:59:59");
    EXPECT_EQ(t.ToDisplayString(), "31.12.2024 23:59:59");
    EXPECT_EQ(t.AddSeconds(1).ToISO(), "2025-01-01T00:00:00");
    // 2024 has 366 days, so this goes back exactly one calendar year.
    EXPECT_EQ(t.AddSeconds(-86400 * 366).ToISO(), "2023-12-31T23:59:59");
    EXPECT_EQ(Y_DateTime::FromEpochSeconds(t.ToEpochSeconds()), t);
    // Needs division that rounds down: second -1 belongs to day -1 at 23:59:59, not to day 0.
    EXPECT_EQ(Y_DateTime::FromEpochSeconds(-1).ToISO(), "1969-12-31T23:59:59");

    ASSERT_TRUE(Y_DateTime::Parse("2024-01-02 03:04:05.678", t));
    // The fraction is cut off, not rounded; rounding .678 would give second 6.
    EXPECT_EQ(t.ToISO(), "2024-01-02T03:04:05");
    ASSERT_TRUE(Y_DateTime::Parse("2024-01-02", t));
    EXPECT_EQ(t.ToISO(), "2024-01-02T00:00:00");
    // A date alone is accepted as midnight, but a time needs its seconds and takes no zone suffix.
    // Hour 24 is refused as well.
    for (const char* bad : {"2024-01-02T24:00:00", "2024-01-02T10:60:00", "2024-01-02T10:00", "2024-01-02X10:00:00",
                            "2024-01-02T10:00:00Z", "2023-02-29T00:00:00", ""}) {
        Y_DateTime keep(Y_Date(2000, 1, 1), 1, 2, 3);
        EXPECT_FALSE(Y_DateTime::Parse(bad, keep)) << bad;
        EXPECT_EQ(keep.ToISO(), "2000-01-01T01:02:03") << bad;
    }
    EXPECT_FALSE(Y_DateTime(Y_Date(2024, 1, 1), 24, 0, 0).IsValid());

    // Seconds far outside the calendar give no date rather than a wrapped one.
    EXPECT_FALSE(Y_DateTime::FromEpochSeconds((std::int64_t(1) << 32) * 86400).IsValid());
    // The case above is 2^32 days, which would shrink to day 0, a valid 1970-01-01, if the day
    // count were narrowed to 32 bits before the range check.
    EXPECT_FALSE(Y_DateTime::FromEpochSeconds(INT64_MAX).IsValid());
    EXPECT_FALSE(Y_DateTime::FromEpochSeconds(INT64_MIN).IsValid());
    EXPECT_FALSE(Y_DateTime(Y_Date(9999, 12, 31), 23, 59, 59).AddSeconds(1).IsValid());
}

TEST(RuntimeClock, FixedNowIsTodayForEveryThread)
{
    const Y_DateTime fixed(Y_Date(2024, 12, 30), 8, 15, 0);
    Y_RuntimeClock::SetFixedNow(fixed);
    EXPECT_EQ(Y_RuntimeClock::Now(), fixed);
    EXPECT_EQ(Y_Date::GetCurrentDate(), Y_Date(2024, 12, 30));
    Y_Date seen;
    // The join comes before seen is read, so the two threads never touch it at the same time.
    std::thread([&] { seen = Y_Date::GetCurrentDate(); }).join();
    EXPECT_EQ(seen, Y_Date(2024, 12, 30));

    Y_RuntimeClock::ResetToSystemClock();
    EXPECT_TRUE(Y_RuntimeClock::Now().IsValid());
    // Holds as long as the machine's own date is not the fixed one.
    EXPECT_NE(Y_Date::GetCurrentDate(), Y_Date(2024, 12, 30));
}

TEST(CurrentUser, SetIsSeenEverywhere)
{
    // Kept so that the last line can restore the user for the tests that follow in the same
    // process.
    const Y_CurrentUser before = Y_CurrentUser::Get();
    EXPECT_FALSE(before.login.IsEmpty());
    EXPECT_LE(before.kuerzel.GetLength(), 10);

    Y_CurrentUser planer{"planer", "PL", Y_ID(42)};
    Y_CurrentUser::Set(planer);
    Y_CurrentUser seen;
    std::thread([&] { seen = Y_CurrentUser::Get(); }).join();
    EXPECT_EQ(seen.login, "planer");
    EXPECT_EQ(seen.kuerzel, "PL");
    EXPECT_EQ(seen.id, Y_ID(42));
    Y_CurrentUser::Set(before);
}
