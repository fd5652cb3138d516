#pragma once
// Operations on one-dimensional arrays (any indexed list: std::vector, std::array, C arrays),
// plus the walk over a grid: extremes by distance, the smallest element, a walk with positions,
// a hash and an equality of the contents, the curve order and the x-then-y walk.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "framework/Utilities/Extension/Array2D.h"
#include "framework/Utilities/Extension/CollectionAccess.h"
#include "framework/Utilities/Extension/ListExtensions.h"
#include "framework/Utilities/Extension/ListUtil.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::ArrayExtensions {

// Lazy: every element of the grid, x outer and y inner: (0,0), (0,1), ..., (1,0), ...
// The grid is referenced and read as the walk goes.
template <class G>
requires detail::IsArray2D<std::remove_cvref_t<G>>::value auto XYIter(G&& grid) {
    using T = typename std::remove_cvref_t<G>::value_type;
    auto g = detail::Hold(std::forward<G>(grid));
    return ListUtil::detail::Stepped<T>([g, x = 0, y = 0](auto emit) mutable {
        while (x < g->GetLength(0)) {
            if (y < g->GetLength(1)) {
                emit((*g)(x, y++));
                return true;
            }
            ++x;
            y = 0;
        }
        return false;
    });
}

// Lazy: the elements at even positions ascending, then those at odd positions descending
// (length 6: 0, 2, 4, 5, 3, 1; length 5: 0, 2, 4, 3, 1).
template <class A>
requires detail::IndexedList<std::remove_cvref_t<A>> Sequence<ElementOf<A>> CurveOrder(A&& listToOrder) {
    auto array = detail::Hold(std::forward<A>(listToOrder));
    return ListUtil::detail::Stepped<ElementOf<A>>([array, i = 0LL, descending = false](auto emit) mutable {
        const long long length = static_cast<long long>(std::ranges::size(*array));
        if (!descending) {
            if (i < length) {
                emit(detail::ItemAt(*array, i));
                i += 2;
                return true;
            }
            descending = true;
            i = length - (length % 2) - 1;
        }
        if (i < 0) return false;
        emit(detail::ItemAt(*array, i));
        i -= 2;
        return true;
    });
}

// The element with the smallest distance (32-bit); ties keep the earlier one; default when empty.
template <detail::IndexedList A, class F>
ElementOf<A> MinObj(const A& enumeration, F&& distanceFunc) {
    return ListExtensions::MinObj(enumeration, std::forward<F>(distanceFunc));
}

// The element with the largest distance: 64-bit when `distanceFunc` returns double, else 32-bit.
template <detail::IndexedList A, class F>
ElementOf<A> MaxObj(const A& array, F&& distanceFunc) {
    return ListExtensions::MaxObj(array, std::forward<F>(distanceFunc));
}

// The smallest element itself, by the elements' own order; default when empty.
template <detail::IndexedList A>
ElementOf<A> MinIndex(const A& array) {
    return ListExtensions::MinIndex(array);
}

// handler(element, position) for every position in order.
template <detail::IndexedList A, class F>
void ForEachIndex(const A& array, F&& handler) {
    const int length = detail::CountOf(array);
    for (int i = 0; i < length; ++i) handler(detail::ItemAt(array, i), i);
}

// h = length, then h = h * 314159 + hash(element) for every element, wrapping in 32 bits.
template <detail::IndexedList A>
int32_t GetArrayHashCode(const A& array) {
    using T = ElementOf<A>;
    uint32_t h = static_cast<uint32_t>(detail::CountOf(array));
    for (const auto& element : array) h = h * 314159u + static_cast<uint32_t>(std::hash<T>{}(element));
    return static_cast<int32_t>(h);
}

// Equal lengths and equal elements position by position.
template <detail::IndexedList A, detail::IndexedList B>
bool ArrayEquals(const A& array, const B& otherArray) {
    const int length = detail::CountOf(array);
    if (length != detail::CountOf(otherArray)) return false;
    for (int i = 0; i < length; ++i)
        if (!(detail::ItemAt(array, i) == detail::ItemAt(otherArray, i))) return false;
    return true;
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ArrayExtensions
