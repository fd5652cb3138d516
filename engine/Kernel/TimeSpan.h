#pragma once
// A signed duration counted in ticks of 100 ns, with the component, total, arithmetic and text
// operations callers know from the C# runtime (invariant culture).
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Components may be negative or past their usual range; the total must fit
    // (ArgumentOutOfRangeException otherwise).
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    // The value is taken to the nearest whole millisecond (halves away from zero), as the
    // original runtime did. NaN: ArgumentException; out of range: OverflowException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    constexpr int64_t Ticks() const { return ticks_; }
    // Components carry the sign of the whole duration.
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // Arithmetic that leaves the range throws OverflowException.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;  // the absolute value
    TimeSpan Multiply(double factor) const;
    TimeSpan Divide(double divisor) const;
    double Divide(TimeSpan divisor) const;

    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator*(double factor) const { return Multiply(factor); }
    TimeSpan operator/(double divisor) const { return Divide(divisor); }
    double operator/(TimeSpan divisor) const { return Divide(divisor); }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    static int Compare(TimeSpan a, TimeSpan b) { return a < b ? -1 : (a > b ? 1 : 0); }

    // "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;
    // Standard "c"/"t"/"T", "g", "G", or a custom format of d..dddddddd, h, hh, m, mm, s, ss,
    // f..fffffff, F..FFFFFFF with literals escaped by '\' or quoted. Custom formats write no sign.
    // A bad format is a FormatException.
    std::string ToString(std::string_view format) const;

    // Reads "[-]d", "[-][d.]h:m[:s[.f]]" and "[-]d:h:m:s[.f]" with surrounding blanks allowed.
    // Bad text: FormatException; a component out of range: OverflowException.
    static TimeSpan Parse(std::string_view text);
    static bool TryParse(std::string_view text, TimeSpan& result);

private:
    int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

// JSON: the "c" text.
void to_json(nlohmann::json& j, const TimeSpan& value);
void from_json(const nlohmann::json& j, TimeSpan& value);

}  // namespace Engine

template <>
struct std::hash<Engine::TimeSpan> {
    size_t operator()(const Engine::TimeSpan& t) const noexcept { return std::hash<int64_t>()(t.Ticks()); }
};
