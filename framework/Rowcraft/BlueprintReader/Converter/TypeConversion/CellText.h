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
inline bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline std::string_view TrimWhiteSpace(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsWhiteSpace(text[b])) ++b;
    while (e > b && IsWhiteSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}
// The first `c` in `text`, or npos. Cells are short: a loop beats a call to memchr.
inline size_t FindChar(std::string_view text, char c) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == c) return i;
    return std::string_view::npos;
}
// The parts between every delimiter, empty ones kept, nothing trimmed.
std::vector<std::string_view> Split(std::string_view text, char delimiter);
// Hands `visit` the parts Split would give, one by one, without making the list; stops at the
// first part it answers false for. Answers whether it took every part.
template <class F>
bool ForEachPart(std::string_view text, char delimiter, F&& visit) {
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != delimiter) continue;
        if (!visit(text.substr(begin, i - begin))) return false;
        begin = i + 1;
    }
    return visit(text.substr(begin));
}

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
