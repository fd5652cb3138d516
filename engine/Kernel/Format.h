#pragma once
// Composite formatting and the text of values, as the C# runtime writes them in the invariant
// culture.
//
//   Format("{0}/{1}", current, total)          "3/10"
//   Format("{1} {0,5} {0,-5}|", 42, "x")       "x    42 42   |"
//   Format("#{0:X2}{1:X2}{2:X2}", 255, 128, 0) "#FF8000"
//   Format("{{literal}} {0:0.0}", 16.666)      "{literal} 16.7"
//
// An item is {index[,alignment][:format]}; a positive alignment pads on the left, a negative one
// on the right; "{{" and "}}" are literal braces. The item's format goes to the argument's own
// ToString: numbers (NumberFormat.h), DateTime, TimeSpan, Guid and enums take formats; bool
// ("True"/"False"), characters and strings ignore them. Any other type is formatted through its
// ToString(format) or ToString() member, or a ToString(value[, format]) found beside it.
// A mistake in the format (an unclosed brace, an index past the arguments, a format the value
// does not take) is a FormatException.
#include <array>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Guid.h"
#include "engine/Kernel/NumberFormat.h"
#include "engine/Kernel/TimeSpan.h"

namespace Engine {

namespace detail {
template <class T>
std::string RenderValue(const T& value, std::string_view format);
[[noreturn]] void ThrowBadEnumFormat(std::string_view format);
}  // namespace detail

template <class T>
concept FormattableInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

template <FormattableInteger T>
std::string ToString(T value, std::string_view format = {}) {
    if constexpr (std::is_signed_v<T>)
        return NumberFormat::FormatSigned(static_cast<int64_t>(value), static_cast<int>(sizeof(T) * 8),
                                          format);
    else
        return NumberFormat::FormatUnsigned(static_cast<uint64_t>(value), static_cast<int>(sizeof(T) * 8),
                                            format);
}

inline std::string ToString(double value, std::string_view format = {}) {
    return NumberFormat::FormatDouble(value, format);
}
inline std::string ToString(float value, std::string_view format = {}) {
    return NumberFormat::FormatFloat(value, format);
}
inline std::string ToString(bool value, std::string_view = {}) {
    return value ? "True" : "False";
}
inline std::string ToString(char value, std::string_view = {}) {
    return std::string(1, value);
}
inline std::string ToString(const char* value, std::string_view = {}) {
    return value ? value : "";
}
inline std::string ToString(std::string_view value, std::string_view = {}) {
    return std::string(value);
}
inline std::string ToString(const std::string& value, std::string_view = {}) {
    return value;
}
inline std::string ToString(const Guid& value, std::string_view format = {}) {
    return value.ToString(format);
}
inline std::string ToString(const TimeSpan& value, std::string_view format = {}) {
    return value.ToString(format);
}
inline std::string ToString(const DateTime& value, std::string_view format = {}) {
    return format.empty() ? value.ToString() : value.ToString(format);
}
// Other pointers would silently read as bool.
template <class T>
std::string ToString(const T* value, std::string_view format = {}) = delete;

// Enums: "G" (the default) gives the enumerator's name when the enum is described with
// BOOST_DESCRIBE_ENUM and the value has one, else the number; "D" the number; "X" the number in
// hexadecimal over the width of the underlying type.
template <class E>
requires std::is_enum_v<E> std::string ToString(E value, std::string_view format = {}) {
    using U = std::underlying_type_t<E>;
    const auto raw = static_cast<U>(value);
    const int bits = static_cast<int>(sizeof(U) * 8);
    auto number = [&](std::string_view f) {
        if constexpr (std::is_signed_v<U>)
            return NumberFormat::FormatSigned(static_cast<int64_t>(raw), bits, f);
        else
            return NumberFormat::FormatUnsigned(static_cast<uint64_t>(raw), bits, f);
    };
    const char f = format.empty() ? 'G' : format[0];
    if (format.size() <= 1) {
        switch (f) {
            case 'G':
            case 'g':
            case 'F':
            case 'f': {
                std::string name;
                if constexpr (boost::describe::has_describe_enumerators<E>::value) {
                    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto D) {
                        if (name.empty() && D.value == value) name = D.name;
                    });
                }
                return name.empty() ? number("D") : name;
            }
            case 'D':
            case 'd':
                return number("D");
            case 'X':
            case 'x': {
                std::string spec(1, f);
                spec += std::to_string(sizeof(U) * 2);
                return number(spec);
            }
            default:
                break;
        }
    }
    detail::ThrowBadEnumFormat(format);
}

// None writes nothing, as a null value does.
template <class T>
std::string ToString(const std::optional<T>& value, std::string_view format = {}) {
    return value ? detail::RenderValue(*value, format) : std::string();
}

namespace detail {

template <class T>
std::string RenderValue(const T& value, std::string_view format) {
    if constexpr (std::is_array_v<T>) {
        return Engine::ToString(static_cast<const std::remove_extent_t<T>*>(value), format);
    } else if constexpr (requires { ToString(value, format); }) {
        return ToString(value, format);
    } else if constexpr (requires {
                             { value.ToString(format) } -> std::convertible_to<std::string>;
                         }) {
        return value.ToString(format);
    } else if constexpr (requires {
                             { value.ToString() } -> std::convertible_to<std::string>;
                         }) {
        return value.ToString();
    } else if constexpr (requires { ToString(value); }) {
        return ToString(value);
    } else {
        static_assert(sizeof(T) == 0, "This type has no text form: give it a ToString() member.");
    }
}

}  // namespace detail

// One argument of a composite format, referred to for the duration of the call.
class FormatArg {
public:
    template <class T>
    FormatArg(const T& value) : object_(&value), render_(&Render<T>) {}  // NOLINT: implicit on purpose

    std::string Text(std::string_view format) const { return render_(object_, format); }

private:
    template <class T>
    static std::string Render(const void* object, std::string_view format) {
        return detail::RenderValue(*static_cast<const T*>(object), format);
    }

    const void* object_;
    std::string (*render_)(const void*, std::string_view);
};

std::string FormatWith(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatWith(format, list);
}

}  // namespace Engine
