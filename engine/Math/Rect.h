#pragma once
// An axis-aligned 2-D rectangle: position (x, y) of its minimum corner and its size.
#include <iosfwd>
#include <string>

#include "engine/Math/Vector2.h"

namespace Engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float XMin() const { return width < 0 ? x + width : x; }
    constexpr float XMax() const { return width < 0 ? x : x + width; }
    constexpr float YMin() const { return height < 0 ? y + height : y; }
    constexpr float YMax() const { return height < 0 ? y : y + height; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }

    // The minimum edges are inside, the maximum edges outside.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    // True when the two share some area (touching edges do not count).
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() &&
               other.YMin() < YMax();
    }

    std::string ToString() const;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace Engine
