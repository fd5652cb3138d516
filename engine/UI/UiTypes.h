#pragma once
// Small value types shared by the UI components.
#include <cstdint>

namespace Engine::UI {

// Where content sits inside a rectangle (text alignment, a layout group's child alignment).
// The order matters: value % 3 is the column (left, centre, right), value / 3 the row (upper,
// middle, lower).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class Axis { Horizontal = 0, Vertical = 1 };

inline int AxisIndex(Axis axis) {
    return axis == Axis::Horizontal ? 0 : 1;
}

// Padding of a layout group, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace Engine::UI
