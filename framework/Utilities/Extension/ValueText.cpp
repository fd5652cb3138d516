/*
 * Gives the text of floating-point numbers and of std::any contents, trying a fixed list of types
 * for the latter and falling back to the demangled type name.
 */
#include "framework/Utilities/Extension/ValueText.h"

#include <cmath>
#include <cstdint>

namespace Grundwerk::Scripts::Utilities::Extension::detail {

std::string FloatText(double value, bool single) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E";
    char buffer[64];
    // Narrowing back to float gives the shortest digits for that type: 0.1f prints 0.1, not
    // 0.10000000149011612.
    const auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                               : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {
template <class... T>
bool TryText(const std::any& value, std::optional<std::string>& out) {
    // The fold stops at the first matching type and counts as a match even when TextOf yields
    // none, as for a null const char*.
    return ((value.type() == typeid(T) ? (out = TextOf(std::any_cast<const T&>(value)), true) : false) ||
            ...);
}
}  // namespace

std::optional<std::string> AnyText(const std::any& value) {
    if (!value.has_value()) return std::nullopt;
    std::optional<std::string> out;
    if (TryText<std::string, const char*, std::string_view, bool, char, signed char, unsigned char, short,
                unsigned short, int, unsigned, long, unsigned long, long long, unsigned long long, float,
                double>(value, out))
        return out;
    return Engine::TypeRegistry::Demangle(value.type().name());
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::detail
