#pragma once
// Checked access to the standard containers as the helpers use them: positions are checked
// (an out-of-range position fails with the list's out-of-range error, never reads past the
// end), counts are 32-bit like the positions callers pass, and adding and membership work the
// same on lists and sets.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::detail {

inline constexpr const char* kIndexOutOfRange =
    "Index was out of range. Must be non-negative and less than the size of the collection.";
inline constexpr const char* kNullReference = "Object reference not set to an instance of an object.";

// Moves a 32-bit position on; a walk longer than the 32-bit range fails instead of overflowing.
inline int NextPosition(int& position) {
    if (position == INT_MAX) throw Engine::OverflowException(SequenceErrors::kOverflow);
    return position++;
}

// A real as a 32-bit float: values beyond its range become infinities (NaN stays NaN).
template <class R>
float ToFloat(R value) {
    if constexpr (std::is_floating_point_v<R> && sizeof(R) > sizeof(float)) {
        if (value > static_cast<R>(std::numeric_limits<float>::max()))
            return std::numeric_limits<float>::infinity();
        if (value < -static_cast<R>(std::numeric_limits<float>::max()))
            return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// What a lazy result keeps of a container argument: the container itself when it was passed as
// an lvalue (the caller keeps it alive, as for the standard views), a moved-in copy otherwise.
template <class C>
std::shared_ptr<const std::remove_cvref_t<C>> Hold(C&& container) {
    using D = std::remove_cvref_t<C>;
    if constexpr (std::is_lvalue_reference_v<C>)
        return std::shared_ptr<const D>(std::shared_ptr<const D>(), std::addressof(container));
    else
        return std::make_shared<const D>(std::move(container));
}

// A list: positions can be read (and, when not const, written).
template <class L>
concept IndexedList = std::ranges::random_access_range<L> && std::ranges::sized_range<L>;

template <class R>
int CountOf(const R& range) {
    const auto n = std::ranges::size(range);
    if (n > static_cast<decltype(n)>(INT_MAX)) throw Engine::OverflowException(SequenceErrors::kOverflow);
    return static_cast<int>(n);
}

template <IndexedList L>
bool HasPosition(const L& list, long long index) {
    return index >= 0 && index < static_cast<long long>(std::ranges::size(list));
}

[[noreturn]] inline void ThrowIndexOutOfRange(long long index) {
    throw Engine::ArgumentOutOfRangeException("index", std::to_string(index), kIndexOutOfRange);
}

// The item at `index`; fails with an out-of-range error for a position outside the list.
template <IndexedList L>
decltype(auto) ItemAt(L& list, long long index) {
    if (!HasPosition(list, index)) ThrowIndexOutOfRange(index);
    return std::ranges::begin(list)[static_cast<std::ranges::range_difference_t<L>>(index)];
}

// Adds to a list (at the end) or a set.
template <class C, class V>
void AddItem(C& collection, V&& value) {
    if constexpr (requires { collection.push_back(std::forward<V>(value)); }) {
        collection.push_back(std::forward<V>(value));
    } else {
        collection.insert(std::forward<V>(value));
    }
}

// The collection's membership test.
template <class C, class V>
bool ContainsItem(const C& collection, const V& value) {
    if constexpr (requires { collection.contains(value); }) {
        return collection.contains(value);
    } else {
        return std::find(std::ranges::begin(collection), std::ranges::end(collection), value) !=
               std::ranges::end(collection);
    }
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::detail
