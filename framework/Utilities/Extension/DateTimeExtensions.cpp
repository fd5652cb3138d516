/*
 * Turns calendar dates into Unix timestamps and back, and numbers weeks by integer arithmetic on
 * ticks and days. GetTimestampInSecond goes through GetTimestamp, which pairs a date with its UTC
 * offset and checks the range, then through ToUnixTimeSeconds, which subtracts that offset. The
 * week functions ignore offsets and use the date as given.
 */
#include "framework/Utilities/Extension/DateTimeExtensions.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Format.h"
#include "engine/Kernel/WallClock.h"

namespace Grundwerk::Scripts::Utilities::Extension {

int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    const int64_t utcTicks = Value.Ticks() - Offset.Ticks();
    // Dividing before subtracting the epoch rounds down before 1970 too: half a second before the
    // epoch gives -1, not 0.
    return utcTicks / Engine::TimeSpan::TicksPerSecond -
           Engine::DateTime::UnixEpochTicks / Engine::TimeSpan::TicksPerSecond;
}

namespace DateTimeExtensions {

DateTimeOffset GetTimestamp(Engine::DateTime dateTime) {
    Engine::TimeSpan offset = dateTime.Kind() == Engine::DateTimeKind::Utc
                                  ? Engine::TimeSpan::Zero
                                  : Engine::WallClock::Current()->LocalOffsetForLocal(dateTime);
    const int64_t utcTicks = dateTime.Ticks() - offset.Ticks();
    // A local time near either end of the calendar can leave it once shifted: 0001-01-01 00:00 at
    // +1 hour gives negative ticks.
    if (utcTicks < 0 || utcTicks > Engine::DateTime::MaxTicks)
        throw Engine::ArgumentOutOfRangeException("dateTime", dateTime.ToString(),
                                                  "The UTC time of the value is outside the calendar.");
    return {dateTime, offset};
}

int64_t GetTimestampInSecond(Engine::DateTime dateTime) {
    return GetTimestamp(dateTime).ToUnixTimeSeconds();
}

Engine::DateTime ToDateTime(int64_t timestamp) {
    // The Utc kind makes GetTimestamp use offset zero, so the seconds survive a round trip.
    return Engine::DateTime::SpecifyKind(Engine::DateTime::FromUnixTimeSeconds(timestamp),
                                         Engine::DateTimeKind::Utc);
}

int64_t GetCurrentTimestampInSecond() {
    return Engine::DateTime::UtcNow().ToUnixTimeSeconds();
}

int64_t GetCurrentTimestampInMilliSecond() {
    return Engine::DateTime::UtcNow().ToUnixTimeMilliseconds();
}

std::string ToFormatDateTime(Engine::DateTime dateTime) {
    return Engine::Format("{0:dd/MM/yyyy}", dateTime);
}

int GetWeekIndexOfYear(Engine::DateTime date) {
    // Rule "first day": week 1 holds 1 January; a week starts on Sunday.
    constexpr int kFirstDayOfWeek = static_cast<int>(Engine::DayOfWeek::Sunday);
    const int dayOfYear = date.DayOfYear() - 1;
    const int dayForJanuaryFirst = static_cast<int>(date.DayOfWeek()) - dayOfYear % 7;
    // Adding 14 keeps the dividend positive, as the weekday difference can be negative. Wednesday
    // 10 January 2024: day 9, 3 - 2 = 1 (Monday), offset 1, (9 + 1) / 7 + 1 = week 2.
    const int offset = (dayForJanuaryFirst - kFirstDayOfWeek + 14) % 7;
    return (dayOfYear + offset) / 7 + 1;
}

int GetWeekIndexFromStart(Engine::DateTime date) {
    // Counts from 0, in blocks that start on Monday, the weekday of 0001-01-01.
    return static_cast<int>(date.Ticks() / Engine::TimeSpan::TicksPerDay / 7);
}

int GetTotalWeeksOfMonth(int year, int month) {
    const Engine::DateTime first(year, month, 1);
    const Engine::DateTime last(year, month, Engine::DateTime::DaysInMonth(year, month));
    // Both days share a year, so the numbering never restarts between them. February 2015: 9 - 6 +
    // 1 = 4.
    return GetWeekIndexOfYear(last) - GetWeekIndexOfYear(first) + 1;
}

}  // namespace DateTimeExtensions

}  // namespace Grundwerk::Scripts::Utilities::Extension
