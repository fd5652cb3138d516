#pragma once
#include <string>
#include <string_view>

#include "engine/Kernel/Json.h"

namespace Utilities::Extension::StringExtension {

// "_" before every upper-case ASCII letter but one in first place, then all lower case:
// LevelStart -> level_start, GetXValue -> get_x_value. Other characters pass unchanged.
std::string ToSnakeCase(std::string_view str);

namespace detail {
// Compact JSON text of a value, with every "$type" member left out.
std::string DumpWithoutTypeNames(Engine::Json::Value value);
}  // namespace detail

// The plain JSON text of an object: no type names, unlike the saved user data.
template <class T>
std::string ToJson(const T& obj) {
    return detail::DumpWithoutTypeNames(Engine::Json::ToValue(obj));
}

}  // namespace Utilities::Extension::StringExtension
