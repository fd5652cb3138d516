#pragma once
// Ready-made one-argument functions to pass where a selector or a predicate is expected:
// `Item::S` (identity), `Item::IsTrue`, `Item::IsFalse`, `Item::IsNull`, `Item::IsNotNull`.
// They are function objects, so they can be passed as they are (no template arguments).
#include <type_traits>
#include <utility>

#include "framework/Utilities/Extension/ValueTraits.h"

namespace Grundwerk::Scripts::Utilities::Extension::Item {

struct SFunction {
    template <class T>
    constexpr std::decay_t<T> operator()(T&& item) const {
        return std::forward<T>(item);
    }
};
struct IsTrueFunction {
    constexpr bool operator()(bool item) const noexcept { return item; }
};
struct IsFalseFunction {
    constexpr bool operator()(bool item) const noexcept { return !item; }
};
// True when the item is none (a null pointer, an empty optional); always false for plain values.
struct IsNullFunction {
    template <class T>
    constexpr bool operator()(const T& item) const {
        return detail::IsNull(item);
    }
};
struct IsNotNullFunction {
    template <class T>
    constexpr bool operator()(const T& item) const {
        return !detail::IsNull(item);
    }
};

inline constexpr SFunction S{};
inline constexpr IsTrueFunction IsTrue{};
inline constexpr IsFalseFunction IsFalse{};
inline constexpr IsNullFunction IsNull{};
inline constexpr IsNotNullFunction IsNotNull{};

}  // namespace Grundwerk::Scripts::Utilities::Extension::Item
