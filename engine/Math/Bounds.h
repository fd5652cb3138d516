#pragma once
// An axis-aligned box given by its centre and extents (half its size).
#include <iosfwd>
#include <string>

#include "engine/Math/Ray.h"
#include "engine/Math/Vector3.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);
    void SetSize(const Vector3& size) { extents = size * 0.5f; }

    // Points on the faces are inside.
    bool Contains(const Vector3& point) const;
    // True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    // Grows to include the point or box. A default box at the origin stays anchored there.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size by `amount` on every axis.
    void Expand(float amount);
    void Expand(const Vector3& amount);
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    // Where the ray enters the box (0 when it starts inside); false when it misses.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const;

    std::string ToString() const;

    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace Engine
