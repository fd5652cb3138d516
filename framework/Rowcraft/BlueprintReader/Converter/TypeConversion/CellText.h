#pragma once
// Cell text helpers. Numbers are culture-independent: '.' as decimal point, no locale forms,
// whatever the process locale is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Rowcraft::BlueprintReader::Converter::TypeConversion {

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool IsWhiteSpace(char c);
std::string_view TrimWhiteSpace(std::string_view text);
// The parts between every delimiter, empty ones kept, nothing trimmed.
std::vector<std::string_view> Split(std::string_view text, char delimiter);

// An integer with optional white space around it and an optional sign, in the range of T.
template <class T>
std::optional<T> ParseInteger(std::string_view text);

// A decimal number with optional white space, sign, decimal point, exponent and ',' group
// separators in the integer part, or "Infinity", "-Infinity", "NaN" (any letter case). Values
// past the type's range give an infinity, values too small for it zero.
template <class T>
std::optional<T> ParseFloating(std::string_view text);

// The shortest text that reads back as the same value (precision 0), or the general form
// with that many significant digits; infinities and NaN as "Infinity", "-Infinity", "NaN".
template <class T>
std::string FormatFloating(T value, int precision = 0);

template <class T>
std::string FormatInteger(T value);

}  // namespace Rowcraft::BlueprintReader::Converter::TypeConversion
