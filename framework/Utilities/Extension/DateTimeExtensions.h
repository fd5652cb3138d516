#pragma once
// Unix timestamps and calendar weeks. Weeks follow the invariant culture's calendar: week 1
// starts on 1 January and weeks start on Sunday.
#include <cstdint>
#include <string>

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/TimeSpan.h"

namespace Grundwerk::Scripts::Utilities::Extension {

// A date and time with its distance from UTC: Value − Offset is the UTC instant.
struct DateTimeOffset {
    Engine::DateTime Value;
    Engine::TimeSpan Offset;

    // Whole Unix seconds of the UTC instant, rounded down.
    int64_t ToUnixTimeSeconds() const;
};

namespace DateTimeExtensions {

// Offset zero for a UTC value; the device's local offset at that moment for a local or
// unspecified one. An instant outside the calendar's range is an ArgumentOutOfRangeException.
DateTimeOffset GetTimestamp(Engine::DateTime dateTime);
int64_t GetTimestampInSecond(Engine::DateTime dateTime);
// The UTC date and time of a count of Unix seconds.
Engine::DateTime ToDateTime(int64_t timestamp);
int64_t GetCurrentTimestampInSecond();
int64_t GetCurrentTimestampInMilliSecond();
// "dd/MM/yyyy".
std::string ToFormatDateTime(Engine::DateTime dateTime);
// The week of the year, 1 for the week holding 1 January.
int GetWeekIndexOfYear(Engine::DateTime date);
// Whole weeks since 0001-01-01.
int GetWeekIndexFromStart(Engine::DateTime date);
// How many weeks of the year the month touches.
int GetTotalWeeksOfMonth(int year, int month);

}  // namespace DateTimeExtensions

}  // namespace Grundwerk::Scripts::Utilities::Extension
