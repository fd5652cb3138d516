/*
 * Splits cell text and converts numbers to and from it without consulting the locale. Both parsers
 * trim, take off one sign themselves and answer no value for text they cannot read, instead of
 * throwing. The floating parser hands the digits to std::from_chars and uses the decimal magnitude
 * of the text only to decide between infinity and zero when the result is out of range. The
 * templates are defined here, so the instantiations at the end decide which number types callers
 * can link.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CellText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

// The parts are views into `text` and must not outlive its characters. There is always at least
// one part: empty text gives one empty part, and "a," gives "a" and an empty one.
std::vector<std::string_view> Split(std::string_view text, char delimiter) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    for (;;) {
        size_t end = text.find(delimiter, begin);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Folds only the letters A to Z, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Roughly the power of ten of a decimal text's first significant digit, exponent included:
// large for a value that overflows, negative for one that underflows.
long Magnitude(std::string_view body) {
    size_t i = 0;
    long position = 0;
    bool significant = false;
    for (; i < body.size() && IsDigit(body[i]); ++i) {
        // Leading zeros do not count: "0012" gives position 2.
        if (significant || body[i] != '0') {
            significant = true;
            ++position;
        }
    }
    if (i < body.size() && body[i] == '.') {
        long zeros = 0;
        for (++i; i < body.size() && IsDigit(body[i]); ++i) {
            // After the first significant digit, further decimals cannot change the magnitude;
            // they are only passed over to reach the exponent.
            if (significant) continue;
            if (body[i] == '0') {
                ++zeros;
            } else {
                significant = true;
                // Counts the zeros after the point: "0.05" gives -1, and "0.5" gives 0.
                position = -zeros;
            }
        }
    }
    long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) negative = body[i++] == '-';
        // Digits past the cap are read but not added, so the exponent stays below ten million and
        // cannot overflow a long.
        for (; i < body.size() && IsDigit(body[i]); ++i)
            if (exponent < 1'000'000) exponent = exponent * 10 + (body[i] - '0');
        if (negative) exponent = -exponent;
    }
    return position + exponent;
}

}  // namespace

// The sign is taken off after trimming, so white space or a second sign behind it fails as a
// non-digit. The digits gather in 64 unsigned bits and are compared with the range of T only at
// the end.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = TrimWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Digits only, as far as 64 bits reach: nineteen digits always fit, longer texts (leading
    // zeros) are checked digit by digit.
    uint64_t magnitude = 0;
    const bool checked = text.size() > 19;
    for (char c : text) {
        // Characters below '0' wrap round to large unsigned values, so one comparison rejects
        // everything that is not a digit.
        auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
        if (digit > 9) return std::nullopt;
        if (!checked) {
            magnitude = magnitude * 10 + digit;
        } else if (__builtin_mul_overflow(magnitude, uint64_t{10}, &magnitude) ||
                   __builtin_add_overflow(magnitude, uint64_t{digit}, &magnitude)) {
            return std::nullopt;
        }
    }
    if constexpr (std::is_signed_v<T>) {
        using U = std::make_unsigned_t<T>;
        // The negative side reaches one further: for int8_t the limit is 127, or 128 after a
        // minus.
        uint64_t limit = negative ? static_cast<uint64_t>(static_cast<U>(std::numeric_limits<T>::max())) + 1
                                  : static_cast<uint64_t>(std::numeric_limits<T>::max());
        if (magnitude > limit) return std::nullopt;
        if (!negative) return static_cast<T>(magnitude);
        // Zero must leave here, since magnitude - 1 below would wrap. For "-128" as int8_t that
        // line computes -127 - 1.
        if (magnitude == 0) return T{0};
        // -(magnitude - 1) - 1 stays in range even for the most negative value.
        return static_cast<T>(-static_cast<T>(magnitude - 1) - 1);
    } else {
        // "-0" is a valid unsigned zero; any other negative number is out of range.
        if (negative) return magnitude == 0 ? std::optional<T>(T{0}) : std::nullopt;
        if (magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(magnitude);
    }
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
    text = TrimWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // This check also keeps from_chars from seeing a second minus or its own spellings such as
    // "inf", which it would accept.
    if (!IsDigit(text[0]) && text[0] != '.') {
        if (EqualsIgnoreCase(text, "Infinity"))
            return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        // A sign before NaN is accepted and has no effect.
        if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<T>::quiet_NaN();
        return std::nullopt;
    }
    // Declared outside the block below because `body` may point into it until parsing is done.
    std::string withoutGroups;
    std::string_view body = text;
    // Commas are dropped without checking group sizes: "1,234.5" becomes "1234" plus the rest
    // ".5". A comma before the first digit, or after the integer part as in "1.2,3", fails.
    if (FindChar(body, ',') != std::string_view::npos) {
        // Group separators may stand only in the integer part, after its first digit.
        size_t i = 0;
        for (; i < body.size(); ++i) {
            char c = body[i];
            if (c == ',') {
                if (withoutGroups.empty()) return std::nullopt;
                continue;
            }
            if (!IsDigit(c)) break;
            withoutGroups += c;
        }
        std::string_view rest = body.substr(i);
        if (FindChar(rest, ',') != std::string_view::npos) return std::nullopt;
        withoutGroups += rest;
        body = withoutGroups;
    }
    T value{};
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // The whole text must be consumed, so "5x" and "1e" give no value.
    if (end != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves `value` untouched in this case, so the text decides: "1e400" has
        // magnitude 401 and becomes infinity, "1e-400" has -399 and becomes zero.
        value = Magnitude(body) > 0 ? std::numeric_limits<T>::infinity() : T{0};
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

template <class T>
std::string FormatFloating(T value, int precision) {
    // NaN and infinities are handled first because to_chars would write them as "nan" and "inf",
    // not in the documented spelling.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    auto result = precision > 0 ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                                std::chars_format::general, precision)
                                : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The 32 characters suffice for any 64-bit value, which needs at most 20 with its sign. to_chars
// adds no closing null, so result.ptr marks the end.
template <class T>
std::string FormatInteger(T value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A type missing from this list compiles against the header but fails to link.
#define ROWCRAFT_INTEGER(T)                                      \
    template std::optional<T> ParseInteger<T>(std::string_view); \
    template std::string FormatInteger<T>(T);
ROWCRAFT_INTEGER(int8_t)
ROWCRAFT_INTEGER(uint8_t)
ROWCRAFT_INTEGER(int16_t)
ROWCRAFT_INTEGER(uint16_t)
ROWCRAFT_INTEGER(int32_t)
ROWCRAFT_INTEGER(uint32_t)
ROWCRAFT_INTEGER(int64_t)
ROWCRAFT_INTEGER(uint64_t)
#undef ROWCRAFT_INTEGER
template std::optional<float> ParseFloating<float>(std::string_view);
template std::optional<double> ParseFloating<double>(std::string_view);
template std::string FormatFloating<float>(float, int);
template std::string FormatFloating<double>(double, int);

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
