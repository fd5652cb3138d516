#pragma once
// Remote values travel as text: reading them as numbers and booleans the way the platform's
// runtime does in the invariant culture (blanks around the text allowed, a leading sign, no
// group separators), and the default texts handed to an SDK.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ServiceImplementation::RemoteConfiguration::RemoteValueText {

std::optional<int32_t> TryParseInt(std::string_view text);
std::optional<int64_t> TryParseLong(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> TryParseBool(std::string_view text);

// The same, a text that does not parse being a FormatException.
int32_t ParseInt(std::string_view text);
int64_t ParseLong(std::string_view text);
double ParseDouble(std::string_view text);
float ParseFloat(std::string_view text);
bool ParseBool(std::string_view text);

// "True" / "False"; numbers as their shortest round-trip text.
std::string ToText(bool value);
std::string ToText(int32_t value);
std::string ToText(int64_t value);
std::string ToText(double value);
std::string ToText(float value);

}  // namespace ServiceImplementation::RemoteConfiguration::RemoteValueText
