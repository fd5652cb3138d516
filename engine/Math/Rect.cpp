/*
 * Text output for rectangles, printing the stored width and height, so a negative size keeps its
 * sign.
 */
#include "engine/Math/Rect.h"

#include <fmt/format.h>

#include <ostream>

namespace Engine {

std::string Rect::ToString() const {
    return fmt::format("(x:{}, y:{}, width:{}, height:{})", x, y, width, height);
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << r.ToString();
}

}  // namespace Engine
