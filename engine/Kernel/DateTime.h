#pragma once
// A calendar date and time of day counted in 100 ns ticks from 0001-01-01 00:00:00 in the
// proleptic Gregorian calendar, with a kind telling whether it is UTC, local or unspecified.
// Texts follow the C# runtime's invariant culture. Now, UtcNow and Today read the current runtime's
// wall clock (WallClock.h), and local conversions use that clock's time-zone rule.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Kernel/TimeSpan.h"

namespace Engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static const DateTime MinValue;   // 0001-01-01 00:00:00, unspecified
    static const DateTime MaxValue;   // 9999-12-31 23:59:59.9999999, unspecified
    static const DateTime UnixEpoch;  // 1970-01-01 00:00:00 UTC

    constexpr DateTime() = default;
    // Ticks outside [0, MaxTicks]: ArgumentOutOfRangeException.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Components out of their calendar ranges: ArgumentOutOfRangeException.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();     // local
    static DateTime UtcNow();  // UTC
    static DateTime Today();   // local date at midnight

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind, 0); }

    // Unix time: out of the representable range is an ArgumentOutOfRangeException.
    static DateTime FromUnixTimeSeconds(int64_t seconds);
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);
    // Local and unspecified values are taken as local time and converted to UTC first.
    // Whole units, rounded down.
    int64_t ToUnixTimeSeconds() const;
    int64_t ToUnixTimeMilliseconds() const;

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    Engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, 0); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // The fractional adds are taken to the nearest whole millisecond (halves away from zero), as
    // the original runtime did. A result out of range: ArgumentOutOfRangeException.
    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime Subtract(TimeSpan value) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is clamped to the length of the target month (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Subtract(value); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan value) { return *this = Add(value); }
    DateTime& operator-=(TimeSpan value) { return *this = Subtract(value); }

    // Ordered and equal by ticks alone; the kind is not compared.
    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const {
        return ticks_ <=> other.ticks_;
    }
    static int Compare(DateTime a, DateTime b) { return a < b ? -1 : (a > b ? 1 : 0); }

    // Utc stays; Unspecified is taken as local. Results past the range are clamped to it.
    DateTime ToUniversalTime() const;
    // Local stays; Unspecified is taken as UTC. Results past the range are clamped to it.
    DateTime ToLocalTime() const;

    // The general form "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // A standard format (d D f F g G M m o O r R s t T u U y Y) or a custom one of d, dd, ddd,
    // dddd, M, MM, MMM, MMMM, y, yy, yyyy, h, hh, H, HH, m, mm, s, ss, f.., F.., t, tt, z, zz,
    // zzz, K, ':' and '/', with quoted or '\'-escaped literals. Bad format: FormatException.
    std::string ToString(std::string_view format) const;

    // The round-trip text and ISO 8601 forms "yyyy-MM-dd[(T| )HH:mm[:ss[.fraction]]][Z|+hh:mm|+hhmm|+hh]".
    // Z gives a UTC value, an offset a local one (converted through the wall clock's rule), no
    // zone an unspecified one. Bad text: FormatException.
    static DateTime Parse(std::string_view text);
    static bool TryParse(std::string_view text, DateTime& result);
    // Exactly the given format ("o" or a custom pattern as for ToString); a date that is not in
    // the text is today (local). Kinds as for Parse. Bad text or format: FormatException.
    static DateTime ParseExact(std::string_view text, std::string_view format);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& result);

private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind, int) : ticks_(ticks), kind_(kind) {}
    void DateParts(int& year, int& month, int& day) const;
    DateTime AddScaled(double value, int64_t millisecondsPerUnit) const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, 0};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, 0};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc, 0};

// JSON: the "o" text written; read back as by Parse, so the kind survives.
void to_json(nlohmann::json& j, const DateTime& value);
void from_json(const nlohmann::json& j, DateTime& value);

}  // namespace Engine

template <>
struct std::hash<Engine::DateTime> {
    size_t operator()(const Engine::DateTime& d) const noexcept { return std::hash<int64_t>()(d.Ticks()); }
};
