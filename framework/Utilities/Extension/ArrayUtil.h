#pragma once
// Grid rows and columns (walks and fills), the second-last element of an array, and a new array
// of new elements.
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "framework/Utilities/Extension/Array2D.h"
#include "framework/Utilities/Extension/CollectionAccess.h"
#include "framework/Utilities/Extension/ListUtil.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::ArrayUtil {

// Lazy: (x, 0), (x, 1), ... up to the last y. An x outside the grid fails at the first read.
template <class G>
requires detail::IsArray2D<std::remove_cvref_t<G>>::value auto ValuesAtX(G&& grid, int x) {
    using T = typename std::remove_cvref_t<G>::value_type;
    auto g = detail::Hold(std::forward<G>(grid));
    return ListUtil::detail::Stepped<T>([g, x, y = 0](auto emit) mutable {
        if (y >= g->GetLength(1)) return false;
        emit((*g)(x, y++));
        return true;
    });
}

// Lazy: (0, y), (1, y), ... up to the last x.
template <class G>
requires detail::IsArray2D<std::remove_cvref_t<G>>::value auto ValuesAtY(G&& grid, int y) {
    using T = typename std::remove_cvref_t<G>::value_type;
    auto g = detail::Hold(std::forward<G>(grid));
    return ListUtil::detail::Stepped<T>([g, y, x = 0](auto emit) mutable {
        if (x >= g->GetLength(0)) return false;
        emit((*g)(x++, y));
        return true;
    });
}

template <class T, class V>
void SetValuesAtX(Array2D<T>& grid, int x, const V& val) {
    for (int y = 0; y < grid.GetLength(1); ++y) grid(x, y) = val;
}

template <class T, class V>
void SetValuesAtY(Array2D<T>& grid, int y, const V& val) {
    for (int x = 0; x < grid.GetLength(0); ++x) grid(x, y) = val;
}

// The element before the last one; an array of fewer than two fails with an index error.
template <detail::IndexedList A>
ElementOf<A> SecondLast(const A& array) {
    const long long position = static_cast<long long>(detail::CountOf(array)) - 2;
    if (position < 0) throw Engine::IndexOutOfRangeException(kIndexOutsideBounds);
    return detail::ItemAt(array, position);
}

// A new array of `count` new elements: a new object per slot for pointer elements, the default
// value otherwise. A negative count fails with an overflow error, as an array of negative size.
template <class T>
std::vector<T> MakeNew(int count) {
    if (count < 0) throw Engine::OverflowException("Arithmetic operation resulted in an overflow.");
    std::vector<T> made;
    made.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if constexpr (detail::IsSmartPointer<T>::value)
            made.push_back(T(new typename T::element_type()));
        else
            made.push_back(T{});
    }
    return made;
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ArrayUtil
