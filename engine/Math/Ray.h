#pragma once
// A half-line: an origin and a unit direction.
#include <iosfwd>
#include <string>

#include "engine/Math/Vector3.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& os, const Ray& r);

}  // namespace Engine
