/*
 * Lengths, angles, limited steps and text for 2-D vectors, built on the header's inline operators
 * and SqrMagnitude. Code that divides by a length first rules out zero. The clamped Lerp limits t
 * and leaves the arithmetic to LerpUnclamped.
 */
#include "engine/Math/Vector2.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Mathf.h"

namespace Engine {

namespace detail {
// The 3-D and 4-D index operators call this too, passing their own type names.
void ThrowBadIndex(const char* type) {
    throw IndexOutOfRangeException(std::string("Invalid ") + type + " index!");
}
}  // namespace detail

float Vector2::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector2 Vector2::Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float dist = delta.Magnitude();
    // The zero test also covers a negative step, which would otherwise divide by 0. From (0, 0) to
    // (3, 4) with step 2, dist is 5 and the result is (1.2, 1.6).
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDistanceDelta;
}

// Neither vector has to be unit length, since both atan2 arguments scale by the same product of
// lengths.
float Vector2::Angle(Vector2 from, Vector2 to) {
    if (from.SqrMagnitude() < 1e-15f || to.SqrMagnitude() < 1e-15f) return 0.0f;
    // atan2 keeps small angles that acos of a float cosine would round to 0.
    return std::fabs(std::atan2(from.x * to.y - from.y * to.x, Dot(from, to))) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    const float unsignedAngle = Angle(from, to);
    // From (1, 0) to (0, -1) the cross product is -1, giving -90; from (1, 0) to (-1, 0) it is 0,
    // giving +180.
    return from.x * to.y - from.y * to.x < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}
Vector2 Vector2::Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sqr = v.SqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

// Expects a unit normal: (1, -1) against (0, 1) has dot product -1 and becomes (1, 1).
Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

std::string Vector2::ToString() const {
    return fmt::format("({}, {})", x, y);
}

std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << v.ToString();
}

}  // namespace Engine
