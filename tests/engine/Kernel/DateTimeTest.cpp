/*
 * Pins down DateTime as a count of 100-nanosecond ticks, running from the start of year 1 to the
 * end of year 9999, with a kind attached. The fixture installs a manual wall clock, so the current
 * time, local conversions, offset texts and the defaults of partial parses all have fixed answers.
 * The larger tests walk tables of rows and name the row in a failure. Equality looks at ticks
 * alone, so tests that depend on the kind compare it separately. A row's offset has to be on the
 * clock before its text is written or read.
 */
#include "engine/Kernel/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/WallClock.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

// Every test runs on a manual clock at 2024-06-20 11:30:50 UTC, seven hours ahead locally.
class DateTimeTest : public Testing::RuntimeFixture {
protected:
    // The clock member is already built when this body runs, so WallClock receives a ready object.
    DateTimeTest() { WallClock::Set(clock); }
    // Runs after a failed test too, so a moved time or changed offset does not reach the next
    // test.
    ~DateTimeTest() override { WallClock::Set(nullptr); }

    // The kind comes after the milliseconds in the constructor, so these helpers fill the unused
    // time fields with zeros to reach it.
    static DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
    }
    static DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Local);
    }

    // The fixture keeps its own pointer to the installed clock, which lets a test advance it,
    // reset it or change its offset halfway through.
    std::shared_ptr<ManualWallClock> clock =
        std::make_shared<ManualWallClock>(Utc(2024, 6, 20, 11, 30, 50), TimeSpan(7, 0, 0));
};

TEST_F(DateTimeTest, CalendarComponents) {
    // A leap day that is also the 60th day of its year: 31 days of January plus 29.
    const DateTime d(2024, 2, 29, 13, 45, 30, 123);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 30);
    EXPECT_EQ(d.Millisecond(), 123);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(d.Kind(), DateTimeKind::Unspecified);
    // Equality ignores the kind, so this line proves only the cut to midnight. The Local case
    // below proves that Date() carries the kind over.
    EXPECT_EQ(d.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 13, 45, 30, 123));
    EXPECT_EQ(Local(2024, 1, 1, 5).Date().Kind(), DateTimeKind::Local);

    // Tick 0 is midnight on 1 January of year 1, so tick counts need no negative values.
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(2000, 1, 1).DayOfWeek(), DayOfWeek::Saturday);
    // 2000 is divisible by 400 and so keeps its leap day, giving 366 days.
    EXPECT_EQ(DateTime(2000, 12, 31).DayOfYear(), 366);
    // 2100 is divisible by 100 but not by 400, so February has 28 days and 1 March is day 31 + 28
    // + 1 = 60. A plain divide-by-four rule would give 61.
    EXPECT_EQ(DateTime(2100, 3, 1).DayOfYear(), 60);
    const DateTime max = DateTime::MaxValue;
    EXPECT_EQ(max.Year(), 9999);
    EXPECT_EQ(max.Month(), 12);
    EXPECT_EQ(max.Day(), 31);
    EXPECT_EQ(max.Millisecond(), 999);
    // A millisecond holds 10,000 ticks, so the start of the last millisecond lies 9,999 ticks
    // before the maximum.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MaxTicks - 9999);

    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2024, 4), 30);
    // Month and year are checked here as well as in the constructor. Year 0 is refused because the
    // calendar starts at year 1.
    EXPECT_THROW(DateTime::DaysInMonth(2024, 13), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::IsLeapYear(0), ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, RejectsComponentsOutOfRange) {
    // Each row wraps its constructor call in a function, so the exception is thrown inside
    // EXPECT_THROW and not while the table is being built. The rows sit just outside each limit,
    // such as hour 24 or millisecond 1000, and the day limit depends on both month and year.
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"month 0", [] { DateTime(2024, 0, 1); }},
        {"month 13", [] { DateTime(2024, 13, 1); }},
        {"day 0", [] { DateTime(2024, 1, 0); }},
        {"Feb 29 in a common year", [] { DateTime(2023, 2, 29); }},
        {"April 31", [] { DateTime(2024, 4, 31); }},
        {"year 0", [] { DateTime(0, 1, 1); }},
        {"year 10000", [] { DateTime(10000, 1, 1); }},
        {"hour 24", [] { DateTime(2024, 1, 1, 24, 0, 0); }},
        {"minute 60", [] { DateTime(2024, 1, 1, 0, 60, 0); }},
        {"second -1", [] { DateTime(2024, 1, 1, 0, 0, -1); }},
        {"millisecond 1000", [] { DateTime(2024, 1, 1, 0, 0, 0, 1000); }},
        {"negative ticks", [] { DateTime(int64_t{-1}); }},
        {"ticks past the maximum", [] { DateTime(DateTime::MaxTicks + 1); }},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, since the failing line is the same for the
        // whole table.
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.make(), ArgumentOutOfRangeException);
    }
}

TEST_F(DateTimeTest, Arithmetic) {
    const DateTime start = Utc(2024, 1, 31, 12);
    // One and a half days is 36 hours: noon on 31 January becomes midnight on 2 February.
    EXPECT_EQ(start.AddDays(1.5), Utc(2024, 2, 2));
    EXPECT_EQ(start.AddHours(-25), Utc(2024, 1, 30, 11));
    EXPECT_EQ(start.AddMinutes(90), Utc(2024, 1, 31, 13, 30));
    // Fractional amounts are rounded to whole milliseconds: 1.0004 seconds is 1000.4 ms and
    // becomes 1000, while the 0.5 ms below goes up to 1. AddTicks is the way to move by less than
    // a millisecond.
    EXPECT_EQ(start.AddSeconds(1.0004), start.AddMilliseconds(1000));
    EXPECT_EQ(start.AddMilliseconds(0.5), start.AddMilliseconds(1));
    EXPECT_EQ(start.AddTicks(1).Ticks(), start.Ticks() + 1);
    EXPECT_EQ(start.AddDays(1).Kind(), DateTimeKind::Utc);

    EXPECT_EQ(start.AddMonths(1), Utc(2024, 2, 29, 12));  // clamped to the month's end
    // February 2024 has no 31st, so stepping back from 31 March also lands on the 29th.
    EXPECT_EQ(Utc(2024, 3, 31).AddMonths(-1), Utc(2024, 2, 29));
    EXPECT_EQ(Utc(2024, 12, 15).AddMonths(1), Utc(2025, 1, 15));
    // Going back 13 months from January 2024 crosses two year boundaries: 12 months reach January
    // 2023 and one more reaches December 2022.
    EXPECT_EQ(Utc(2024, 1, 15).AddMonths(-13), Utc(2022, 12, 15));
    // 2025 has no 29 February, so the day is clamped to 28. Four years back is a leap year and the
    // day survives.
    EXPECT_EQ(Utc(2024, 2, 29).AddYears(1), Utc(2025, 2, 28));
    EXPECT_EQ(Utc(2024, 2, 29).AddYears(-4), Utc(2020, 2, 29));

    EXPECT_EQ(Utc(2024, 1, 2) - Utc(2024, 1, 1, 12), TimeSpan(12, 0, 0));
    // The four-argument TimeSpan starts with days, so this is minus one day. A difference may be
    // negative even though a DateTime may not.
    EXPECT_EQ(Utc(2024, 1, 1) - Utc(2024, 1, 2), TimeSpan(-1, 0, 0, 0));
    EXPECT_EQ(Utc(2024, 1, 1) + TimeSpan(1, 0, 0), Utc(2024, 1, 1, 1));
    EXPECT_EQ(Utc(2024, 1, 1) - TimeSpan(1, 0, 0), Utc(2023, 12, 31, 23));

    // Leaving the range must throw whatever the route: a tick too many, a NaN, a double too large
    // for a tick count, or a month count beyond the calendar. MaxValue plus INT64_MAX ticks does
    // not fit in 64 bits, so the check cannot rest on a wrapped sum. Subtracting the minimum span
    // is a limit case as well, because the result would lie far past the end.
    const struct {
        const char* name;
        std::function<void()> act;
    } outOfRange[] = {
        {"max plus a tick", [] { (void)DateTime::MaxValue.AddTicks(1); }},
        {"min minus a day", [] { (void)DateTime::MinValue.AddDays(-1); }},
        {"NaN days", [] { (void)DateTime::MinValue.AddDays(std::nan("")); }},
        {"huge seconds", [] { (void)DateTime::MinValue.AddSeconds(1e300); }},
        {"months past the limit", [] { (void)DateTime::MinValue.AddMonths(120001); }},
        {"months before year 1", [] { (void)DateTime::MinValue.AddMonths(-1); }},
        {"years past 9999", [] { (void)DateTime::MaxValue.AddYears(1); }},
        {"plus a span past the end", [] { (void)(DateTime::MaxValue + TimeSpan(1)); }},
        {"minus a span before the start", [] { (void)(DateTime::MinValue - TimeSpan(1)); }},
        {"minus the minimum span", [] { (void)(DateTime::MaxValue - TimeSpan::MinValue); }},
        {"ticks that overflow", [] { (void)DateTime::MaxValue.AddTicks(INT64_MAX); }},
    };
    for (const auto& c : outOfRange) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.act(), ArgumentOutOfRangeException);
    }
}

TEST_F(DateTimeTest, ComparesByTicksWhateverTheKind) {
    // These two are different instants under the +07:00 offset, yet they compare equal because no
    // conversion takes place. Code that orders mixed kinds has to convert them first.
    EXPECT_EQ(Utc(2024, 1, 1), Local(2024, 1, 1));
    EXPECT_EQ(Utc(2024, 1, 1), DateTime(2024, 1, 1));
    EXPECT_LT(Local(2024, 1, 1), Utc(2024, 1, 1, 0, 0, 1));
    // The values are a whole day apart, yet Compare answers 1: the result is a sign and not a
    // distance.
    EXPECT_EQ(DateTime::Compare(Utc(2024, 1, 2), Utc(2024, 1, 1)), 1);
}

TEST_F(DateTimeTest, NowAndTodayReadTheWallClock) {
    EXPECT_EQ(DateTime::UtcNow(), Utc(2024, 6, 20, 11, 30, 50));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // 11:30:50 UTC plus seven hours is 18:30:50 local.
    EXPECT_EQ(DateTime::Now(), Local(2024, 6, 20, 18, 30, 50));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), Local(2024, 6, 20));
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);

    clock->Advance(TimeSpan(6, 0, 0));  // local time passes midnight
    EXPECT_EQ(DateTime::UtcNow(), Utc(2024, 6, 20, 17, 30, 50));
    EXPECT_EQ(DateTime::Now(), Local(2024, 6, 21, 0, 30, 50));
    // UTC is still on 20 June here, so Today has to take its date from local time.
    EXPECT_EQ(DateTime::Today(), Local(2024, 6, 21));

    // Both parts carry the minus sign, making the offset five and a half hours behind UTC. The
    // instant stays at 17:30:50 UTC, and only the local reading moves, back to 12:00:50 on the
    // 20th.
    clock->SetLocalOffset(TimeSpan(-5, -30, 0));
    EXPECT_EQ(DateTime::Now(), Local(2024, 6, 20, 12, 0, 50));
    clock->Set(Local(2024, 1, 1, 0, 0, 0));  // a local start is converted with the offset
    // Local midnight at -05:30 is 05:30 UTC.
    EXPECT_EQ(DateTime::UtcNow(), Utc(2024, 1, 1, 5, 30, 0));
    clock->Set(DateTime(2024, 1, 1));  // an unspecified one is taken as UTC
    EXPECT_EQ(DateTime::UtcNow(), Utc(2024, 1, 1));

    // With the manual clock gone the test no longer controls the time, so only the kind and a
    // lower bound on the year can be checked.
    WallClock::Set(nullptr);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_GE(DateTime::UtcNow().Year(), 2024);
}

TEST_F(DateTimeTest, ConvertsBetweenLocalAndUniversalTime) {
    // 20:00 UTC plus seven hours passes midnight, so the date has to change along with the hour.
    EXPECT_EQ(Utc(2024, 6, 20, 20).ToLocalTime(), Local(2024, 6, 21, 3));
    EXPECT_EQ(Utc(2024, 6, 20, 20).ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(Local(2024, 6, 21, 3).ToUniversalTime(), Utc(2024, 6, 20, 20));
    EXPECT_EQ(Local(2024, 6, 21, 3).ToUniversalTime().Kind(), DateTimeKind::Utc);
    // Same kind: unchanged. Unspecified: UTC for ToLocalTime, local for ToUniversalTime.
    EXPECT_EQ(Local(2024, 6, 21, 3).ToLocalTime(), Local(2024, 6, 21, 3));
    EXPECT_EQ(Utc(2024, 6, 21, 3).ToUniversalTime(), Utc(2024, 6, 21, 3));
    // The same unspecified 03:00 is read in two ways: as UTC it becomes 10:00 local, and as local
    // time it becomes 20:00 UTC on the day before.
    EXPECT_EQ(DateTime(2024, 6, 21, 3, 0, 0).ToLocalTime(), Local(2024, 6, 21, 10));
    EXPECT_EQ(DateTime(2024, 6, 21, 3, 0, 0).ToUniversalTime(), Utc(2024, 6, 20, 20));
    // Clamped at the ends of the range.
    EXPECT_EQ(DateTime::MaxValue.ToLocalTime().Ticks(), DateTime::MaxTicks);
    // MinValue is unspecified and so is read as local. Taking off seven hours would give negative
    // ticks, so the result stops at 0 and does not throw as the arithmetic operators do.
    EXPECT_EQ(DateTime::MinValue.ToUniversalTime().Ticks(), 0);
}

TEST_F(DateTimeTest, UnixTime) {
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0), DateTime::UnixEpoch);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0).Kind(), DateTimeKind::Utc);
    // Milliseconds are kept in full in this direction and back, while ToUnixTimeSeconds drops the
    // last three digits.
    const DateTime t = DateTime::FromUnixTimeMilliseconds(1'718'883'050'123);
    EXPECT_EQ(t, Utc(2024, 6, 20, 11, 30, 50, 123));
    EXPECT_EQ(t.ToUnixTimeMilliseconds(), 1'718'883'050'123);
    EXPECT_EQ(t.ToUnixTimeSeconds(), 1'718'883'050);
    // A local value is converted first: 18:30:50 at +07:00 is the same instant as 11:30:50 UTC, so
    // the count matches the one above.
    EXPECT_EQ(Local(2024, 6, 20, 18, 30, 50).ToUnixTimeSeconds(), 1'718'883'050);
    // The instant is half a second before the epoch. Cutting toward zero would give 0, the same
    // second as the epoch itself.
    EXPECT_EQ(Utc(1969, 12, 31, 23, 59, 59, 500).ToUnixTimeSeconds(), -1);  // rounded down
    // The first second of year 1 is the lowest count accepted. The rejected values below are the
    // first second of year 10000 and one millisecond before year 1.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(-62'135'596'800), DateTime::MinValue);
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(253'402'300'800), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(-62'135'596'800'001), ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, RoundTripTextKeepsEveryKind) {
    // Each row brings its own offset, because the text of a local value ends with the offset the
    // clock has at that time. The first and last local instants have UTC equivalents outside the
    // supported range, so a round trip that went through clamped UTC ticks would not return them
    // intact. The row with 1,234,567 extra ticks fills all seven fraction digits.
    const struct {
        const char* name;
        TimeSpan offset;
        DateTime value;
        const char* text;
    } cases[] = {
        {"utc", TimeSpan(7, 0, 0), Utc(2024, 6, 20, 11, 30, 50), "2024-06-20T11:30:50.0000000Z"},
        {"local", TimeSpan(7, 0, 0), Local(2024, 6, 20, 18, 30, 50), "2024-06-20T18:30:50.0000000+07:00"},
        {"local west of Greenwich", TimeSpan(-5, -30, 0), Local(2024, 6, 20, 6, 0, 50),
         "2024-06-20T06:00:50.0000000-05:30"},
        {"unspecified with every tick", TimeSpan(7, 0, 0),
         DateTime(2024, 6, 20, 11, 30, 50).AddTicks(1'234'567), "2024-06-20T11:30:50.1234567"},
        {"local at the first instant", TimeSpan(7, 0, 0), Local(1, 1, 1),
         "0001-01-01T00:00:00.0000000+07:00"},
        {"local at the last instant", TimeSpan(-5, 0, 0), DateTime(DateTime::MaxTicks, DateTimeKind::Local),
         "9999-12-31T23:59:59.9999999-05:00"},
        {"minimum", TimeSpan(7, 0, 0), DateTime::MinValue, "0001-01-01T00:00:00.0000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before both writing and reading: a local text parsed under another offset
        // would give different ticks.
        clock->SetLocalOffset(c.offset);
        EXPECT_EQ(c.value.ToString("o"), c.text);
        EXPECT_EQ(c.value.ToString("O"), c.text);
        // The general parser must accept the round-trip text with the same result as the exact
        // one. Ticks and kind are compared separately because equality would let a lost kind
        // through.
        for (const DateTime back : {DateTime::ParseExact(c.text, "o"), DateTime::Parse(c.text)}) {
            EXPECT_EQ(back.Ticks(), c.value.Ticks());
            EXPECT_EQ(back.Kind(), c.value.Kind());
        }
        // JSON holds the round-trip text as a string, so the kind and every tick survive there
        // too.
        const nlohmann::json j = c.value;
        EXPECT_EQ(j, c.text);
        const DateTime fromJson = j.get<DateTime>();
        EXPECT_EQ(fromJson.Ticks(), c.value.Ticks());
        EXPECT_EQ(fromJson.Kind(), c.value.Kind());
    }
}

TEST_F(DateTimeTest, ParsesOffsetsFromOtherZonesIntoLocalTime) {
    const DateTime d = DateTime::ParseExact("2024-06-20T11:30:50.0000000+02:00", "o");
    // 11:30:50 at +02:00 is 09:30:50 UTC, which is 16:30:50 at the clock's +07:00. The offset in
    // the text is used for the conversion and then lost, since a DateTime stores only its kind.
    EXPECT_EQ(d, Local(2024, 6, 20, 16, 30, 50));
    EXPECT_EQ(d.Kind(), DateTimeKind::Local);
    EXPECT_EQ(d.ToUniversalTime(), Utc(2024, 6, 20, 9, 30, 50));
    // The far end of the range cannot take a local time beyond it.
    EXPECT_THROW(DateTime::Parse("9999-12-31T23:00:00.0000000-05:00"), FormatException);
}

TEST_F(DateTimeTest, GeneralParse) {
    // A text without a zone gives an unspecified value, Z gives UTC, and a numeric offset gives
    // local time, even when that offset is +0000. The fraction .123456 is 123 ms plus 456
    // microseconds, or 4,560 ticks. Eight nines are more digits than ticks can hold, so they round
    // up and carry from second 50 to 51.
    const struct {
        const char* name;
        const char* text;
        DateTime value;
    } cases[] = {
        {"date alone", "2024-06-20", DateTime(2024, 6, 20)},
        {"minutes", "2024-06-20T11:30", DateTime(2024, 6, 20, 11, 30, 0)},
        {"space separator", "2024-06-20 11:30:50", DateTime(2024, 6, 20, 11, 30, 50)},
        {"world time answer", "2024-06-20T18:30:50.123456+07:00",
         Local(2024, 6, 20, 18, 30, 50, 123).AddTicks(4560)},
        {"utc with three digits", "2024-06-20T11:30:50.123Z", Utc(2024, 6, 20, 11, 30, 50, 123)},
        {"compact offset", "2024-06-20T11:30:50+0000", Local(2024, 6, 20, 18, 30, 50)},
        {"fraction past ticks rounds", "2024-06-20T11:30:50.99999999Z", Utc(2024, 6, 20, 11, 30, 51)},
        {"the general text", "06/20/2024 11:30:50", DateTime(2024, 6, 20, 11, 30, 50)},
        {"twelve-hour clock", "6/20/2024 1:30:50 PM", DateTime(2024, 6, 20, 13, 30, 50)},
        {"blanks", "  2024-06-20  ", DateTime(2024, 6, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime d = DateTime::Parse(c.text);
        EXPECT_EQ(d.Ticks(), c.value.Ticks());
        EXPECT_EQ(d.Kind(), c.value.Kind());
    }
    // An hour needs its minutes, a date needs separators, and slashed dates are read month first,
    // which makes 13/01/2024 invalid. Anything left over after a complete value is an error.
    for (const char* bad :
         {"", "yesterday", "2024-02-30", "20240620", "2024-06-20T25:00", "2024-06-20T11:30:50+25:00",
          "2024-06-20T11", "2024-06-20X", "13/01/2024", "2024-06-20T11:30:50Zjunk"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DateTime::Parse(bad), FormatException);
        // Starts from a recognisable value, so the check below shows that a failed parse leaves
        // the caller's variable alone.
        DateTime untouched = DateTime::UnixEpoch;
        EXPECT_FALSE(DateTime::TryParse(bad, untouched));
        EXPECT_EQ(untouched, DateTime::UnixEpoch);
    }
}

TEST_F(DateTimeTest, RoundTripParseIsExact) {
    // The general parser is looser: it takes six fraction digits, a space in place of T and an
    // offset without a colon. With "o" there must be seven digits, a T and a colon in the offset.
    for (const char* bad :
         {"2024-06-20T11:30:50.000000Z", "2024-06-20 11:30:50.0000000Z", "2024-13-01T00:00:00.0000000",
          "2024-06-20T11:30:50.0000000Zx", "2024-06-20T11:30:50.0000000+0700"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DateTime::ParseExact(bad, "o"), FormatException);
    }
}

TEST_F(DateTimeTest, FormatText) {
    // The date and time fields are single digits, so padded and unpadded forms such as dd and d
    // give different texts.
    const DateTime d(2024, 6, 5, 9, 7, 3, 45);  // a Wednesday morning
    const DateTime evening(2024, 6, 5, 21, 7, 3);
    // A lone letter is a standard format and anything longer is a custom pattern: "d" writes the
    // whole date, but the d at the end of the escaped row writes just the day. F trims trailing
    // zeros, so 40 ms gives 04, and a zero fraction takes the point before it away too. Of the
    // standard formats here, U converts local time first, 09:07:03 at +07:00 becoming 02:07:03,
    // while u and R put their Z and GMT after the unspecified value's digits unchanged.
    const struct {
        const char* name;
        DateTime value;
        const char* format;
        const char* text;
    } cases[] = {
        {"day/month/year", d, "dd/MM/yyyy", "05/06/2024"},
        {"month/day/year time", d, "MM/dd/yyyy HH:mm:ss", "06/05/2024 09:07:03"},
        {"iso date", d, "yyyy-MM-dd", "2024-06-05"},
        {"compact date", d, "yyyyMMdd", "20240605"},
        {"hours and minutes", d, "HH:mm", "09:07"},
        {"twelve-hour morning", d, "hh:mm tt", "09:07 AM"},
        {"twelve-hour evening", evening, "hh:mm tt", "09:07 PM"},
        {"midnight is twelve", DateTime(2024, 6, 5), "h tt", "12 AM"},
        {"short designator", evening, "h:mmt", "9:07P"},
        {"day name", d, "ddd", "Wed"},
        {"full day name", d, "dddd", "Wednesday"},
        {"month name", d, "MMM", "Jun"},
        {"full month name", d, "MMMM", "June"},
        {"short fields", d, "d/M/yy", "5/6/24"},
        {"milliseconds", d, "fff", "045"},
        {"trimmed fraction", DateTime(2024, 6, 5, 9, 7, 3, 40), "FFF", "04"},
        {"no fraction drops its point", evening, "ss.FFF", "03"},
        {"quoted literal", d, "yyyy'y'MM'm'", "2024y06m"},
        {"escaped letter", d, "\\d\\a\\y d", "day 5"},
        {"default text", d, "", "06/05/2024 09:07:03"},
        {"standard d", d, "d", "06/05/2024"},
        {"standard D", d, "D", "Wednesday, 05 June 2024"},
        {"standard g", d, "g", "06/05/2024 09:07"},
        {"standard s", d, "s", "2024-06-05T09:07:03"},
        {"standard u", d, "u", "2024-06-05 09:07:03Z"},
        {"standard t", d, "t", "09:07"},
        {"standard T", d, "T", "09:07:03"},
        {"standard M", d, "M", "June 05"},
        {"standard Y", d, "Y", "2024 June"},
        {"standard R", d, "R", "Wed, 05 Jun 2024 09:07:03 GMT"},
        {"standard U converts to UTC", Local(2024, 6, 5, 9, 7, 3), "U", "Wednesday, 05 June 2024 02:07:03"},
        {"offset of a local time", Local(2024, 6, 5), "zzz", "+07:00"},
        {"short offset", Local(2024, 6, 5), "zz z", "+07 +7"},
        {"zone of utc", Utc(2024, 6, 5), "HH:mmK", "00:00Z"},
        {"zone of unspecified", d, "HH:mmK", "09:07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.ToString(c.format), c.text);
    }
    // Calling without a format gives the same text as the empty format in the table.
    EXPECT_EQ(d.ToString(), "06/05/2024 09:07:03");
    // An unknown single letter, eight fraction digits where ticks provide seven, a quote left
    // open, and a backslash with nothing to escape.
    for (const char* bad : {"Q", "ffffffff", "'open", "yyyy\\"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(d.ToString(bad), FormatException);
    }
}

TEST_F(DateTimeTest, ParseExactCustomPatterns) {
    // Fields the pattern lacks are filled in by what is present. A time alone takes the clock's
    // date, 20 June 2024; a month and day take the clock's year; a year alone means 1 January.
    // Two-digit years pick a century, 24 giving 2024 and 75 giving 1975. The point before FFF may
    // be missing together with its digits. An offset is converted to local time: 09:07 at +02:00
    // is 07:07 UTC and 14:07 local.
    const struct {
        const char* name;
        const char* text;
        const char* format;
        DateTime value;
    } cases[] = {
        {"day/month/year", "05/06/2024", "dd/MM/yyyy", DateTime(2024, 6, 5)},
        {"month/day/year time", "06/05/2024 09:07:03", "MM/dd/yyyy HH:mm:ss", DateTime(2024, 6, 5, 9, 7, 3)},
        {"iso date", "2024-06-05", "yyyy-MM-dd", DateTime(2024, 6, 5)},
        {"compact date", "20240605", "yyyyMMdd", DateTime(2024, 6, 5)},
        {"time alone is today", "21:07", "HH:mm", DateTime(2024, 6, 20, 21, 7, 0)},
        {"twelve-hour evening", "09:07 PM", "hh:mm tt", DateTime(2024, 6, 20, 21, 7, 0)},
        {"twelve past midnight", "12:15 am", "hh:mm tt", DateTime(2024, 6, 20, 0, 15, 0)},
        {"names", "Wed 05 Jun 2024", "ddd dd MMM yyyy", DateTime(2024, 6, 5)},
        {"full names", "Wednesday, 05 June 2024", "D", DateTime(2024, 6, 5)},
        {"two-digit year in this century", "5/6/24", "d/M/yy", DateTime(2024, 6, 5)},
        {"two-digit year in the last", "5/6/75", "d/M/yy", DateTime(1975, 6, 5)},
        {"year alone is its first day", "2024", "yyyy", DateTime(2024, 1, 1)},
        {"month and day take this year", "06-05", "MM-dd", DateTime(2024, 6, 5)},
        {"optional fraction present", "09:07:03.5", "HH:mm:ss.FFF", DateTime(2024, 6, 20, 9, 7, 3, 500)},
        {"optional fraction absent", "09:07:03", "HH:mm:ss.FFF", DateTime(2024, 6, 20, 9, 7, 3)},
        {"quoted literal", "2024y06m05", "yyyy'y'MM'm'dd", DateTime(2024, 6, 5)},
        {"utc zone", "2024-06-05 09:07Z", "yyyy-MM-dd HH:mmK", Utc(2024, 6, 5, 9, 7)},
        {"offset", "2024-06-05 09:07 +02:00", "yyyy-MM-dd HH:mm zzz", Local(2024, 6, 5, 14, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime d = DateTime::ParseExact(c.text, c.format);
        EXPECT_EQ(d.Ticks(), c.value.Ticks());
        // The kind stays unspecified unless the pattern reads a zone, as the last two rows do.
        EXPECT_EQ(d.Kind(), c.value.Kind());
    }
    // A weekday is checked against the date, and 5 June 2024 was a Wednesday. The pattern dd
    // insists on two digits, and hh stops at 12 even with a PM. The last two rows have a faulty
    // pattern, which is reported in the same way as a faulty text.
    const struct {
        const char* name;
        const char* text;
        const char* format;
    } bad[] = {
        {"wrong weekday", "Thu 05 Jun 2024", "ddd dd MMM yyyy"},
        {"no such day", "31/02/2024", "dd/MM/yyyy"},
        {"one digit for dd", "5/06/2024", "dd/MM/yyyy"},
        {"trailing text", "20240605x", "yyyyMMdd"},
        {"short text", "202406", "yyyyMMdd"},
        {"thirteen o'clock PM", "13:00 PM", "hh:mm tt"},
        {"unknown month", "05 Jux 2024", "dd MMM yyyy"},
        {"literal mismatch", "2024/06/05", "yyyy-MM-dd"},
        {"unknown standard format", "2024", "Q"},
        {"unterminated quote", "2024", "yyyy'"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(DateTime::ParseExact(c.text, c.format), FormatException);
        DateTime untouched = DateTime::UnixEpoch;
        // A faulty pattern also makes the Try form return false here and does not throw.
        EXPECT_FALSE(DateTime::TryParseExact(c.text, c.format, untouched));
        EXPECT_EQ(untouched, DateTime::UnixEpoch);
    }
}

TEST_F(DateTimeTest, JsonReadsOtherRoundTripTexts) {
    // Three fraction digits are accepted, so reading from JSON is looser than ParseExact with "o",
    // although writing gives seven digits.
    EXPECT_EQ(nlohmann::json("2024-06-20T11:30:50.123Z").get<DateTime>(), Utc(2024, 6, 20, 11, 30, 50, 123));
    EXPECT_THROW(nlohmann::json("not a date").get<DateTime>(), FormatException);
    // A number fails in the JSON library's own type check, so callers have two kinds of exception
    // to expect: this one for a wrong type and FormatException for a wrong text.
    EXPECT_THROW(nlohmann::json(12).get<DateTime>(), nlohmann::json::type_error);
}

}  // namespace
}  // namespace Engine
