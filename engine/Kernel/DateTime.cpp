/*
 * Converts between ticks, calendar fields and Unix time, and does date arithmetic on the ticks. A
 * value is a tick count from 0001-01-01 plus a kind; DaysFromCivil turns a date into a day number,
 * DateParts reverses it, and the calendar methods build on that pair. Ranges are checked before
 * ticks are multiplied or added, because signed overflow is undefined. The current time and local
 * offsets come from WallClock::Current().
 */
#include "engine/Kernel/DateTime.h"

#include <nlohmann/json.hpp>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/WallClock.h"

namespace Engine {

namespace {

// Days before each month, indexed from 0 for January. The 13th entry is the year's length, so
// December's length is also a difference of neighbours and the month search in DateParts stops.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int kDaysPer400Years = 146097;
// 100 * 365 + 24: the century year is not counted as leap here, so a 400-year cycle is one day
// longer than four of these.
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
// One past the last whole millisecond, used as an exclusive bound in AddScaled.
constexpr int64_t kMaxMillis = (DateTime::MaxTicks + 1) / TimeSpan::TicksPerMillisecond;
constexpr int64_t kUnixEpochSeconds = DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
constexpr int64_t kUnixEpochMillis = DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
constexpr const char* kUnrepresentable =
    "The added or subtracted value results in an un-representable DateTime.";

// Day number with 0001-01-01 as 0. Leap days are counted over the completed years only; the table
// covers the current year. For 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 = 719162. The
// arguments must already be valid, since month indexes the table.
int64_t DaysFromCivil(int year, int month, int day) {
    const int* table = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

// ticks + offset, clamped to the representable range (a clock may report any offset).
DateTime Shifted(int64_t ticks, int64_t offset, DateTimeKind kind) {
    int64_t result;
    // On overflow the result holds a wrapped value, so the sign of the offset picks the end to
    // clamp to.
    if (__builtin_add_overflow(ticks, offset, &result)) result = offset < 0 ? 0 : DateTime::MaxTicks;
    if (result < 0) result = 0;
    if (result > DateTime::MaxTicks) result = DateTime::MaxTicks;
    return DateTime(result, kind);
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks)
        throw ArgumentOutOfRangeException(
            "ticks", std::to_string(ticks),
            "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    if (kind != DateTimeKind::Unspecified && kind != DateTimeKind::Utc && kind != DateTimeKind::Local)
        throw ArgumentException("Invalid DateTimeKind value.", "kind");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
    // The order matters: DaysInMonth throws its own errors for a bad year or month, so it runs
    // only once both are known to be in range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw ArgumentOutOfRangeException(
            "", "", "Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw ArgumentOutOfRangeException(
            "", "", "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRangeException("millisecond", std::to_string(millisecond),
                                          "Valid values are between 0 and 999, inclusive.");
    *this = DateTime(DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                         minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                         millisecond * TimeSpan::TicksPerMillisecond,
                     kind);
}

DateTime DateTime::UtcNow() {
    return WallClock::Current()->UtcNow();
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today() {
    return Now().Date();
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999)
        throw ArgumentOutOfRangeException("year", std::to_string(year), "Year must be between 1 and 9999.");
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

// The month is checked here and the year in IsLeapYear. February 2024 gives 60 - 31 = 29.
int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12)
        throw ArgumentOutOfRangeException("month", std::to_string(month),
                                          "Month must be between one and twelve.");
    const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[month] - table[month - 1];
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
    constexpr int64_t kMin = -kUnixEpochSeconds;
    constexpr int64_t kMax = MaxTicks / TimeSpan::TicksPerSecond - kUnixEpochSeconds;
    // Checked before the multiplication below, which could otherwise overflow. The lower limit
    // maps to tick 0, the upper to the last whole second.
    if (seconds < kMin || seconds > kMax)
        throw ArgumentOutOfRangeException(
            "seconds", std::to_string(seconds),
            "Valid values are between -62135596800 and 253402300799, inclusive.");
    return DateTime(seconds * TimeSpan::TicksPerSecond + UnixEpochTicks, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds) {
    constexpr int64_t kMin = -kUnixEpochMillis;
    constexpr int64_t kMax = MaxTicks / TimeSpan::TicksPerMillisecond - kUnixEpochMillis;
    if (milliseconds < kMin || milliseconds > kMax)
        throw ArgumentOutOfRangeException(
            "milliseconds", std::to_string(milliseconds),
            "Valid values are between -62135596800000 and 253402300799999, inclusive.");
    return DateTime(milliseconds * TimeSpan::TicksPerMillisecond + UnixEpochTicks, DateTimeKind::Utc);
}

// Dividing before subtracting the epoch rounds down, because ticks are never negative: half a
// second before 1970 gives -1, not 0. An Unspecified value is converted as local time first.
int64_t DateTime::ToUnixTimeSeconds() const {
    return ToUniversalTime().ticks_ / TimeSpan::TicksPerSecond - kUnixEpochSeconds;
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
    return ToUniversalTime().ticks_ / TimeSpan::TicksPerMillisecond - kUnixEpochMillis;
}

// Peels off 400-, 100-, 4- and 1-year blocks from the day number, leaving n as the zero-based day
// of the year. For 2000-12-31, n is 730484: y400 is 4, y100 is capped from 4 to 3, y4 is 24, and
// y1 is capped from 4 to 3. That gives year 2000 with n = 365, which is month 12, day 31. Without
// the two caps the year would come out too high.
void DateTime::DateParts(int& year, int& month, int& day) const {
    int n = static_cast<int>(ticks_ / TimeSpan::TicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // Ends by month 12 at the latest, as n is below the table's last entry.
    int m = 1;
    while (n >= table[m]) ++m;
    month = m;
    day = n - table[m - 1] + 1;
}

int DateTime::Year() const {
    int y, m, d;
    DateParts(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    DateParts(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    DateParts(y, m, d);
    return d;
}

// Day 0 gives 1, so the cast relies on the enum numbering Monday 1 and Sunday 0.
Engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

// Counts from January 1 of the same year, starting at 1, so December 31 is 365 or 366.
int DateTime::DayOfYear() const {
    int y, m, d;
    DateParts(y, m, d);
    return static_cast<int>(ticks_ / TimeSpan::TicksPerDay - DaysFromCivil(y, 1, 1)) + 1;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Compares against the room left on each side instead of adding first, so extreme arguments
    // cannot overflow.
    if (ticks > MaxTicks - ticks_ || ticks < -ticks_)
        throw ArgumentOutOfRangeException("value", std::to_string(ticks), kUnrepresentable);
    return DateTime(ticks_ + ticks, kind_, 0);
}

// Works on the value directly rather than calling AddTicks with its negation, since the smallest
// int64_t has no positive counterpart.
DateTime DateTime::Subtract(TimeSpan value) const {
    const int64_t t = value.Ticks();
    if (t > ticks_ || t < ticks_ - MaxTicks)
        throw ArgumentOutOfRangeException("value", value.ToString(), kUnrepresentable);
    return DateTime(ticks_ - t, kind_, 0);
}

// Rounds to whole milliseconds, halves away from zero: the added 0.5 is followed by a truncating
// cast. AddSeconds(0.0625) is 62.5 ms, becomes 63.0 and adds 63 ms; -0.0625 adds -63 ms. Finer
// fractions are lost, so use AddTicks for those. AddTicks still checks the exact result.
DateTime DateTime::AddScaled(double value, int64_t millisecondsPerUnit) const {
    const double millis = value * static_cast<double>(millisecondsPerUnit) + (value >= 0 ? 0.5 : -0.5);
    // Checked as a double so NaN and huge values never reach the cast.
    if (!(millis > static_cast<double>(-kMaxMillis) && millis < static_cast<double>(kMaxMillis)))
        throw ArgumentOutOfRangeException("value", "", "Value to add was out of range.");
    return AddTicks(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMilliseconds(double value) const {
    return AddScaled(value, 1);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddScaled(value, 1000);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddScaled(value, 60'000);
}
DateTime DateTime::AddHours(double value) const {
    return AddScaled(value, 3'600'000);
}
DateTime DateTime::AddDays(double value) const {
    return AddScaled(value, 86'400'000);
}

// Keeps the time of day and shortens the day to fit the target month, so January 31 plus one month
// is the last day of February. Adding months one by one can therefore differ from adding them at
// once.
DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeException("months", std::to_string(months),
                                          "Months value must be between +/-120000.");
    int y, m, d;
    DateParts(y, m, d);
    // Zero-based month counted from January of the starting year; negative means an earlier year.
    const int i = m - 1 + months;
    if (i >= 0) {
        m = i % 12 + 1;
        y += i / 12;
    } else {
        // C++ division truncates toward zero, so negative counts need their own formula. March
        // minus 15 months has i = -13: the month is 12 + (-12 % 12) = 12 and the year changes by
        // -24 / 12 = -2.
        m = 12 + (i + 1) % 12;
        y += (i - 11) / 12;
    }
    if (y < 1 || y > 9999)
        throw ArgumentOutOfRangeException("months", std::to_string(months), kUnrepresentable);
    const int days = DaysInMonth(y, m);
    if (d > days) d = days;
    return DateTime(DaysFromCivil(y, m, d) * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay, kind_,
                    0);
}

// February 29 becomes February 28 in a common year, through the day limit in AddMonths. The range
// check keeps years * 12 within what AddMonths accepts.
DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000)
        throw ArgumentOutOfRangeException("years", std::to_string(years),
                                          "Years value must be between +/-10000.");
    try {
        return AddMonths(years * 12);
    } catch (const ArgumentOutOfRangeException&) {
        // Rethrown so that the error names this method's argument and not the month count.
        throw ArgumentOutOfRangeException("years", std::to_string(years), kUnrepresentable);
    }
}

// An Unspecified value is taken as local time here, but as UTC in ToLocalTime, so converting one
// both ways does not agree on its meaning.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    const TimeSpan offset =
        WallClock::Current()->LocalOffsetForLocal(DateTime(ticks_, DateTimeKind::Local, 0));
    // Negating INT64_MIN would overflow, so it becomes INT64_MAX. Shifted then clamps to the valid
    // range instead of throwing.
    return Shifted(ticks_, offset.Ticks() == INT64_MIN ? INT64_MAX : -offset.Ticks(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    const TimeSpan offset = WallClock::Current()->LocalOffsetAt(DateTime(ticks_, DateTimeKind::Utc, 0));
    return Shifted(ticks_, offset.Ticks(), DateTimeKind::Local);
}

void to_json(nlohmann::json& j, const DateTime& value) {
    j = value.ToString("o");
}

// A JSON value that is not a string throws nlohmann's type error before Parse runs.
void from_json(const nlohmann::json& j, DateTime& value) {
    value = DateTime::Parse(j.get<std::string>());
}

}  // namespace Engine
