/*
 * Converts a signed 64-bit tick count to and from components, floating-point units, text and JSON.
 * Factories and constructors go through whole milliseconds and check the range before scaling to
 * ticks. For output, Split breaks the magnitude into parts that the standard formats and Custom
 * print. For input, ParseTimeSpan turns text into ticks and reports a result code, on which Parse
 * throws and TryParse returns false.
 */
#include "engine/Kernel/TimeSpan.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Kernel/Errors.h"

namespace Engine {

namespace {

constexpr const char* kTooLong = "TimeSpan overflowed because the duration is too long.";
// The most whole milliseconds that can still be scaled to ticks without overflow; the division
// truncates toward zero, so both bounds lie inside the range.
constexpr int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr int64_t kMinMilliseconds = INT64_MIN / TimeSpan::TicksPerMillisecond;

// Rounds to whole milliseconds, halves away from zero, by adding half a unit before the truncating
// cast: 1.5 ms becomes 2.0 and gives 2, -1.5 becomes -2.0 and gives -2, and 1.4 becomes 1.9 and
// gives 1.
TimeSpan Interval(double value, double millisecondsPerUnit) {
    if (std::isnan(value))
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // Compared as doubles first: the cast below is only defined inside the range.
    if (!(millis <= static_cast<double>(kMaxMilliseconds) && millis >= static_cast<double>(kMinMilliseconds)))
        throw OverflowException(kTooLong);
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// Components as ints cannot overflow a 64-bit count of milliseconds; only the ticks can.
int64_t CheckedTicks(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds) {
    // Components may be negative or exceed their usual range and simply add up: 25 hours and -30
    // minutes make 88,200,000 ms, the same as 1 day and 30 minutes.
    const int64_t totalMs = ((days * 86400 + hours * 3600 + minutes * 60 + seconds) * 1000) + milliseconds;
    if (totalMs > kMaxMilliseconds || totalMs < kMinMilliseconds)
        throw ArgumentOutOfRangeException("", "", kTooLong);
    return totalMs * TimeSpan::TicksPerMillisecond;
}

// The range test is negated so that NaN, which fails every comparison, is rejected along with the
// infinities. The lower bound is inclusive because -2^63 is INT64_MIN itself.
TimeSpan FromDoubleTicks(double ticks) {
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!(ticks < 9223372036854775808.0 && ticks >= -9223372036854775808.0))
        throw OverflowException(kTooLong);
    return TimeSpan(static_cast<int64_t>(ticks));
}

// Negates in unsigned arithmetic, where INT64_MIN gives 2^63; as a signed value it would overflow.
uint64_t Magnitude(int64_t ticks) {
    return ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
}

struct Parts {
    bool negative;
    uint64_t days, hours, minutes, seconds, fraction;  // fraction in ticks
};

// Works on the magnitude, so the sign lives only in the flag. Minus 93784.5 seconds gives
// negative, 1 day, 2 hours, 3 minutes, 4 seconds and half a second of ticks.
Parts Split(int64_t ticks) {
    const uint64_t m = Magnitude(ticks);
    const uint64_t perDay = TimeSpan::TicksPerDay;
    return {ticks < 0,
            m / perDay,
            (m / TimeSpan::TicksPerHour) % 24,
            (m / TimeSpan::TicksPerMinute) % 60,
            (m / TimeSpan::TicksPerSecond) % 60,
            m % TimeSpan::TicksPerSecond};
}

std::string Padded(uint64_t value, size_t width) {
    std::string s = std::to_string(value);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

// The first `digits` fraction digits; trimmed of trailing zeros (possibly to nothing) when asked.
std::string Fraction(uint64_t fractionTicks, int digits, bool trim) {
    // Padding to seven digits first keeps each digit in its decimal place: 500000 ticks become
    // 0500000, so three digits give 050, trimmed to 05. Further digits are cut, not rounded.
    std::string s = Padded(fractionTicks, 7).substr(0, static_cast<size_t>(digits));
    if (trim) {
        while (!s.empty() && s.back() == '0') s.pop_back();
    }
    return s;
}

[[noreturn]] void BadFormat() {
    throw FormatException("Input string was not in a correct format.");
}

// Each pass consumes a run of one specifier, a quoted text, an escaped character or a percent
// mark. Other characters are errors, so separators need a quote or backslash: hh\:mm prints 02:03
// for 2 hours 3 minutes, while hh:mm throws. The sign is not printed.
std::string Custom(const Parts& p, std::string_view format) {
    std::string out;
    size_t i = 0;
    auto repeat = [&](char c) {
        size_t n = 1;
        while (i + n < format.size() && format[i + n] == c) ++n;
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        switch (c) {
            case 'd': {
                // The run length is a minimum width: ddd prints 1 day as 001, and longer day
                // counts are not cut.
                const size_t n = repeat(c);
                if (n > 8) BadFormat();
                out += Padded(p.days, n);
                i += n;
                break;
            }
            case 'h':
            case 'm':
            case 's': {
                const size_t n = repeat(c);
                if (n > 2) BadFormat();
                out += Padded(c == 'h' ? p.hours : c == 'm' ? p.minutes : p.seconds, n);
                i += n;
                break;
            }
            case 'f':
            case 'F': {
                const size_t n = repeat(c);
                if (n > 7) BadFormat();
                // For half a second fff gives 500 and FFF gives 5; for a zero fraction F adds
                // nothing.
                out += Fraction(p.fraction, static_cast<int>(n), c == 'F');
                i += n;
                break;
            }
            case '\'':
            case '"': {
                const size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) BadFormat();
                out.append(format.substr(i + 1, end - i - 1));
                i = end + 1;
                break;
            }
            case '\\':
                if (i + 1 >= format.size()) BadFormat();
                out += format[i + 1];
                i += 2;
                break;
            case '%':
                // Marks a lone specifier as custom; two in a row are not allowed.
                if (i + 1 >= format.size() || format[i + 1] == '%') BadFormat();
                ++i;
                break;
            default:
                BadFormat();
        }
    }
    return out;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

enum class ParseResult { Ok, Format, Overflow };

// Reads up to five numbers, then takes their meaning from the separators between them. Format
// means a wrong shape; Overflow means a valid shape with a number or total out of range. ticks is
// written only on Ok.
ParseResult ParseTimeSpan(std::string_view text, int64_t& ticks) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    std::string_view s = text.substr(b, e - b);
    bool negative = false;
    if (!s.empty() && s[0] == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    // Numbers and the separators between them.
    struct Number {
        uint64_t value;
        size_t digits;
        std::string_view text;
    };
    Number nums[5];
    char seps[4];
    size_t count = 0;
    size_t i = 0;
    while (true) {
        if (count == 5) return ParseResult::Format;
        const size_t start = i;
        uint64_t v = 0;
        bool big = false;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // Set while v still fits in 64 bits. The number then becomes UINT64_MAX and fails the
            // later range check, so a huge component in a valid shape reports Overflow.
            if (v > 100'000'000'000ull) big = true;
            v = v * 10 + static_cast<uint64_t>(s[i] - '0');
            ++i;
        }
        if (i == start) return ParseResult::Format;
        nums[count] = {big ? UINT64_MAX : v, i - start, s.substr(start, i - start)};
        ++count;
        if (i == s.size()) break;
        if (s[i] != ':' && s[i] != '.') return ParseResult::Format;
        // A separator after the fifth number is an error; stopping here also keeps seps within its
        // four slots.
        if (count > 4) return ParseResult::Format;
        seps[count - 1] = s[i];
        ++i;
    }
    // The separators alone: 1.02:03:04.5 gives .::. and so has days, hours, minutes, seconds and
    // fraction, while 6 means 6 days and 6:12 means hours and minutes.
    std::string shape(seps, count - 1);
    uint64_t d = 0, h = 0, m = 0, sec = 0;
    std::string_view frac;
    if (shape.empty()) {
        d = nums[0].value;
    } else if (shape == ":") {
        h = nums[0].value, m = nums[1].value;
    } else if (shape == "::") {
        h = nums[0].value, m = nums[1].value, sec = nums[2].value;
    } else if (shape == ".:") {
        d = nums[0].value, h = nums[1].value, m = nums[2].value;
    } else if (shape == ".::") {
        d = nums[0].value, h = nums[1].value, m = nums[2].value, sec = nums[3].value;
    } else if (shape == "::.") {
        h = nums[0].value, m = nums[1].value, sec = nums[2].value, frac = nums[3].text;
    } else if (shape == ".::.") {
        d = nums[0].value, h = nums[1].value, m = nums[2].value, sec = nums[3].value, frac = nums[4].text;
    } else if (shape == ":::") {
        d = nums[0].value, h = nums[1].value, m = nums[2].value, sec = nums[3].value;
    } else if (shape == ":::.") {
        d = nums[0].value, h = nums[1].value, m = nums[2].value, sec = nums[3].value, frac = nums[4].text;
    } else {
        return ParseResult::Format;
    }
    // Nothing is carried, so 24:00 is out of range. The day limit also keeps the unsigned sum
    // below from wrapping before it is compared with limit.
    if (d > 10'675'199 || h > 23 || m > 59 || sec > 59 || frac.size() > 7) return ParseResult::Overflow;
    uint64_t fractionTicks = 0;
    // Missing digits count as zeros on the right: .5 becomes 5000000 ticks and .05 becomes 500000.
    for (size_t k = 0; k < 7; ++k)
        fractionTicks = fractionTicks * 10 + (k < frac.size() ? static_cast<uint64_t>(frac[k] - '0') : 0);
    const uint64_t total = d * TimeSpan::TicksPerDay + h * TimeSpan::TicksPerHour +
                           m * TimeSpan::TicksPerMinute + sec * TimeSpan::TicksPerSecond + fractionTicks;
    // The negative side reaches one tick further, so the text of the smallest value can be parsed
    // back.
    const uint64_t limit = negative ? static_cast<uint64_t>(INT64_MAX) + 1 : static_cast<uint64_t>(INT64_MAX);
    if (total > limit) return ParseResult::Overflow;
    ticks = negative ? static_cast<int64_t>(0 - total) : static_cast<int64_t>(total);
    return ParseResult::Ok;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : ticks_(CheckedTicks(0, hours, minutes, seconds, 0)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(CheckedTicks(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, 86'400'000.0);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, 3'600'000.0);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, 60'000.0);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, 1'000.0);
}
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, 1.0);
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t result;
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) throw OverflowException(kTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t result;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) throw OverflowException(kTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    if (ticks_ == INT64_MIN)
        throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN)
        throw OverflowException("The duration cannot be returned for TimeSpan.MinValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::Multiply(double factor) const {
    if (std::isnan(factor))
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.", "factor");
    // By default nearbyint rounds halves to even: 5 ticks times 0.5 is 2.5 and gives 2. Counts
    // beyond 2^53 can lose their lowest bits in the conversion to double.
    return FromDoubleTicks(std::nearbyint(static_cast<double>(ticks_) * factor));
}

TimeSpan TimeSpan::Divide(double divisor) const {
    if (std::isnan(divisor))
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.", "divisor");
    // A zero divisor gives an infinity, or NaN for zero ticks, and FromDoubleTicks turns both into
    // an OverflowException.
    return FromDoubleTicks(std::nearbyint(static_cast<double>(ticks_) / divisor));
}

double TimeSpan::Divide(TimeSpan divisor) const {
    // An unrounded ratio; a zero divisor yields an infinity or NaN instead of an exception.
    return static_cast<double>(ticks_) / static_cast<double>(divisor.ticks_);
}

// Days and fraction appear only when they are not zero, the fraction then with all seven digits:
// 01:30:00 or 1.02:03:04.5000000. ParseTimeSpan accepts each of these shapes, which the JSON round
// trip relies on.
std::string TimeSpan::ToString() const {
    const Parts p = Split(ticks_);
    std::string out;
    if (p.negative) out += '-';
    if (p.days != 0) out += std::to_string(p.days) + '.';
    out += Padded(p.hours, 2) + ':' + Padded(p.minutes, 2) + ':' + Padded(p.seconds, 2);
    if (p.fraction != 0) out += '.' + Padded(p.fraction, 7);
    return out;
}

std::string TimeSpan::ToString(std::string_view format) const {
    if (format.empty() || format == "c" || format == "t" || format == "T") return ToString();
    const Parts p = Split(ticks_);
    // The short form leaves out zero days, does not pad hours and trims the fraction, as in
    // 1:2:03:04.5.
    if (format == "g") {
        std::string out = p.negative ? "-" : "";
        if (p.days != 0) out += std::to_string(p.days) + ':';
        out += std::to_string(p.hours) + ':' + Padded(p.minutes, 2) + ':' + Padded(p.seconds, 2);
        const std::string f = Fraction(p.fraction, 7, true);
        if (!f.empty()) out += '.' + f;
        return out;
    }
    // The long form prints every part, so the same span gives 1:02:03:04.5000000.
    if (format == "G") {
        std::string out = p.negative ? "-" : "";
        return out + std::to_string(p.days) + ':' + Padded(p.hours, 2) + ':' + Padded(p.minutes, 2) + ':' +
               Padded(p.seconds, 2) + '.' + Padded(p.fraction, 7);
    }
    return Custom(p, format);
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    int64_t ticks = 0;
    switch (ParseTimeSpan(text, ticks)) {
        case ParseResult::Ok:
            return TimeSpan(ticks);
        case ParseResult::Overflow:
            throw OverflowException(
                "The TimeSpan string '" + std::string(text) +
                "' could not be parsed because at least one of the numeric components is out "
                "of range or contains too many digits.");
        case ParseResult::Format:
            break;
    }
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid TimeSpan.");
}

bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
    int64_t ticks = 0;
    // On failure result keeps its old value.
    if (ParseTimeSpan(text, ticks) != ParseResult::Ok) return false;
    result = TimeSpan(ticks);
    return true;
}

void to_json(nlohmann::json& j, const TimeSpan& value) {
    j = value.ToString();
}

void from_json(const nlohmann::json& j, TimeSpan& value) {
    // A JSON value that is not a string makes get throw; unusable text makes Parse throw.
    value = TimeSpan::Parse(j.get<std::string>());
}

}  // namespace Engine
