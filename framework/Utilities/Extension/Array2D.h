#pragma once
// A two-dimensional array indexed (x, y): dimension 0 has GetLength(0) entries, dimension 1
// GetLength(1); elements are stored row by row, (x, y) after (x, y - 1). Every access is checked:
// a position outside the bounds fails with an index-out-of-range error.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Kernel/Errors.h"

namespace Grundwerk::Scripts::Utilities::Extension {

inline constexpr const char* kIndexOutsideBounds = "Index was outside the bounds of the array.";

template <class T>
class Array2D {
public:
    using value_type = T;

    Array2D() = default;
    // A negative length fails with an overflow error, as an array of negative size does.
    Array2D(int length0, int length1) : length0_(length0), length1_(length1) {
        if (length0 < 0 || length1 < 0)
            throw Engine::OverflowException("Arithmetic operation resulted in an overflow.");
        cells_.resize(static_cast<std::size_t>(length0) * static_cast<std::size_t>(length1));
    }

    int GetLength(int dimension) const {
        if (dimension == 0) return length0_;
        if (dimension == 1) return length1_;
        throw Engine::IndexOutOfRangeException(kIndexOutsideBounds);
    }
    // The number of elements in all.
    std::size_t Length() const { return cells_.size(); }

    T& operator()(int x, int y) { return cells_[Offset(x, y)].value; }
    const T& operator()(int x, int y) const { return cells_[Offset(x, y)].value; }

    friend bool operator==(const Array2D& a, const Array2D& b) {
        return a.length0_ == b.length0_ && a.length1_ == b.length1_ && a.cells_ == b.cells_;
    }

private:
    // A cell wraps its value, so that a grid of bool holds real bools.
    struct Cell {
        T value{};
        friend bool operator==(const Cell& a, const Cell& b) { return a.value == b.value; }
    };

    std::size_t Offset(int x, int y) const {
        if (x < 0 || x >= length0_ || y < 0 || y >= length1_)
            throw Engine::IndexOutOfRangeException(kIndexOutsideBounds);
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(length1_) + static_cast<std::size_t>(y);
    }

    int length0_ = 0;
    int length1_ = 0;
    std::vector<Cell> cells_;
};

namespace detail {
template <class T>
struct IsArray2D : std::false_type {};
template <class T>
struct IsArray2D<Array2D<T>> : std::true_type {};
}  // namespace detail

}  // namespace Grundwerk::Scripts::Utilities::Extension
