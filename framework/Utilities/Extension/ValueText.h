#pragma once
// The text form of a value, as the dictionary helpers and enum exclusions print keys and values:
// texts as they are, numbers in their shortest round-trip form, booleans as "True"/"False",
// enum values by their declared name (the number when they have none), and none (a null
// pointer, an empty optional or any) as no text at all. Types with a ToString() member or a
// stream output operator print through it; other types print their type name.
#include <any>
#include <charconv>
#include <concepts>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Utilities/Extension/ValueTraits.h"

namespace Grundwerk::Scripts::Utilities::Extension::detail {

std::string FloatText(double value, bool single);
std::optional<std::string> AnyText(const std::any& value);

template <class T>
std::optional<std::string> TextOf(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<U, std::string_view>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        if (!value) return std::nullopt;
        return std::string(value);
    } else if constexpr (std::is_same_v<U, bool>) {
        return std::string(value ? "True" : "False");
    } else if constexpr (std::is_same_v<U, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<U>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        return FloatText(static_cast<double>(value), std::is_same_v<U, float>);
    } else if constexpr (std::is_enum_v<U>) {
        const auto raw = static_cast<int64_t>(static_cast<std::underlying_type_t<U>>(value));
        if (auto name = Engine::TypeOf<U>()->EnumNameOf(raw)) return *name;
        return std::to_string(raw);
    } else if constexpr (std::is_same_v<U, std::any>) {
        return AnyText(value);
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        return std::nullopt;
    } else if constexpr (IsOptional<U>::value || PointerLike<U>) {
        if (IsNull(value)) return std::nullopt;
        return TextOf(*value);
    } else if constexpr (requires {
                             { value.ToString() } -> std::convertible_to<std::string>;
                         }) {
        return std::string(value.ToString());
    } else if constexpr (requires(std::ostream & os) { os << value; }) {
        std::ostringstream os;
        os << value;
        return os.str();
    } else {
        return Engine::TypeRegistry::Demangle(typeid(U).name());
    }
}

// The text form, with none as the empty text.
template <class T>
std::string TextOrEmpty(const T& value) {
    auto text = TextOf(value);
    return text ? *text : std::string();
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::detail
