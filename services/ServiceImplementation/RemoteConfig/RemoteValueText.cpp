/*
 * Converts between text and typed values without regard to the locale. The TryParse functions trim
 * the text and then demand that all of it matches; a leftover character or a value out of range
 * gives none, not a partial or clamped result. Integers and floating-point numbers each have one
 * shared template. The throwing functions wrap the TryParse ones and turn none into a
 * FormatException.
 */
#include "services/ServiceImplementation/RemoteConfig/RemoteValueText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/NumberFormat.h"

namespace ServiceImplementation::RemoteConfiguration::RemoteValueText {

namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. A
// null character counts as blank too.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0';
}

// Returns a view into the caller's characters, not a copy, so it is valid only as long as they
// are.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

template <class I>
std::optional<I> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // The sign is read by hand because from_chars takes no plus sign, and no minus sign for an
    // unsigned type.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow directly: "-", "- 5" and "+-5" all give none.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // Read the magnitude wide enough for the most negative value.
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The end test refuses trailing characters, as in "12a" or "1,000"; the error code covers
    // numbers too large for 64 bits.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const auto limit = static_cast<uint64_t>(std::numeric_limits<I>::max());
    if (negative) {
        if (magnitude > limit + 1) return std::nullopt;
        // The negative side reaches one further than the positive. For int32_t the limit is
        // 2147483647, so "-2147483648" has magnitude limit + 1, which has no positive counterpart
        // to negate and is returned as min(); "-2147483649" was refused above.
        return magnitude == limit + 1 ? std::numeric_limits<I>::min() : static_cast<I>(-static_cast<I>(magnitude));
    }
    if (magnitude > limit) return std::nullopt;
    return static_cast<I>(magnitude);
}

template <class F>
std::optional<F> ParseFloating(std::string_view text) {
    text = Trim(text);
    // These names must match in letter case. "nan" or "infinity" falls through to the character
    // test below and gives none.
    if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<F>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<F>::infinity();
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Plain decimal texts only: from_chars would also take "inf" and hexadecimal forms.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return std::nullopt;
    F value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1e3" gives 1000. "1.2.3" stops at the second point and "1e999" is out of range, so both
    // give none.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T>
T OrFormatError(std::optional<T> value) {
    if (!value) throw Engine::FormatException("Input string was not in a correct format.");
    return *value;
}

// Only `a` is folded, and only for ASCII letters, so `b` must be passed in lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<int32_t> TryParseInt(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> TryParseLong(std::string_view text) { return ParseInteger<int64_t>(text); }
std::optional<double> TryParseDouble(std::string_view text) { return ParseFloating<double>(text); }
std::optional<float> TryParseFloat(std::string_view text) { return ParseFloating<float>(text); }

std::optional<bool> TryParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

int32_t ParseInt(std::string_view text) { return OrFormatError(TryParseInt(text)); }
int64_t ParseLong(std::string_view text) { return OrFormatError(TryParseLong(text)); }
double ParseDouble(std::string_view text) { return OrFormatError(TryParseDouble(text)); }
float ParseFloat(std::string_view text) { return OrFormatError(TryParseFloat(text)); }

bool ParseBool(std::string_view text) {
    auto value = TryParseBool(text);
    // Does not use OrFormatError because this message quotes the text, as received and before
    // trimming.
    if (!value) throw Engine::FormatException("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
    return *value;
}

// TryParseBool ignores letter case, so these texts read back as the same value.
std::string ToText(bool value) { return value ? "True" : "False"; }
std::string ToText(int32_t value) { return std::to_string(value); }
std::string ToText(int64_t value) { return std::to_string(value); }
std::string ToText(double value) { return Engine::NumberFormat::FormatDouble(value, ""); }
std::string ToText(float value) { return Engine::NumberFormat::FormatFloat(value, ""); }

}  // namespace ServiceImplementation::RemoteConfiguration::RemoteValueText
