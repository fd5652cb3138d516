#pragma once
// What the collection helpers need to know about element values: whether a type admits "none"
// (pointers, optionals, empty functions and anys), its default value, the natural order and the
// default equality. Floating-point values follow the total order callers expect from sorting:
// NaN sorts before every number and equals itself, so no comparison-based algorithm is ever
// handed an inconsistent order.
#include <any>
#include <cmath>
#include <compare>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Grundwerk::Scripts::Utilities::Extension::detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

// Pointer-like: something that may point at an object or at nothing.
template <class T>
concept PointerLike =
    std::is_pointer_v<std::remove_cvref_t<T>> || IsSmartPointer<std::remove_cvref_t<T>>::value;

// A type whose values may be "none".
template <class T>
concept Nullable = PointerLike<T> || IsOptional<std::remove_cvref_t<T>>::value ||
    IsStdFunction<std::remove_cvref_t<T>>::value || std::is_same_v<std::remove_cvref_t<T>, std::any> ||
    std::is_same_v<std::remove_cvref_t<T>, std::nullptr_t>;

// True when `value` is none; always false for plain values.
template <class T>
constexpr bool IsNull(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, std::nullptr_t>) {
        return true;
    } else if constexpr (PointerLike<U> || IsStdFunction<U>::value) {
        return !static_cast<bool>(value);
    } else if constexpr (IsOptional<U>::value) {
        return !value.has_value();
    } else if constexpr (std::is_same_v<U, std::any>) {
        return !value.has_value();
    } else {
        (void)value;
        return false;
    }
}

// std::pair<const K, V> (a map entry) becomes std::pair<K, V>, so that helpers can store,
// assign and sort the entries they copy.
template <class T>
struct UnconstEntry {
    using type = std::remove_cv_t<T>;
};
template <class K, class V>
struct UnconstEntry<std::pair<const K, V>> {
    using type = std::pair<K, V>;
};
template <class T>
using Unconst = typename UnconstEntry<std::remove_cvref_t<T>>::type;

// A maybe-none argument (a pointer, smart pointer or optional) as a plain pointer, and any other
// argument as a pointer to itself.
template <class T>
auto AsPointer(T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (PointerLike<U>) {
        return std::to_address(value);
    } else if constexpr (IsOptional<U>::value) {
        return value.has_value() ? std::addressof(*value) : nullptr;
    } else {
        return std::addressof(value);
    }
}

template <class T>
using PointeeOf = std::remove_reference_t<decltype(*AsPointer(std::declval<T&>()))>;

// The natural order of two values: below 0, 0 or above 0. None sorts before any value.
template <class T>
int NaturalCompare(const T& a, const T& b) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_floating_point_v<U>) {
        const bool an = std::isnan(a), bn = std::isnan(b);
        if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
        return a < b ? -1 : (b < a ? 1 : 0);
    } else if constexpr (IsOptional<U>::value) {
        if (!a || !b) return a.has_value() == b.has_value() ? 0 : (a.has_value() ? 1 : -1);
        return NaturalCompare(*a, *b);
    } else if constexpr (requires { a.CompareTo(b); }) {
        const auto r = a.CompareTo(b);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    } else if constexpr (std::three_way_comparable<U>) {
        const auto r = a <=> b;
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    } else {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
}

struct NaturalLess {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        return NaturalCompare(a, b) < 0;
    }
};

// The default equality of two values (NaN equals NaN, as for keys and repeats).
template <class T>
bool DefaultEquals(const T& a, const T& b) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_floating_point_v<U>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::detail
