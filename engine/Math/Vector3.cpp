/*
 * Lengths, angles, projections and limited steps for 3-D vectors, built on the header's inline
 * Dot, Cross and operators. SignedAngle adds a sign to Angle, and ProjectOnPlane subtracts what
 * Project finds. Very short inputs get a fixed answer in Normalized, Angle and Project, because
 * they have no usable direction.
 */
#include "engine/Math/Vector3.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Mathf.h"

namespace Engine {

float Vector3::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector3 Vector3::Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).Magnitude();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float dist = delta.Magnitude();
    // Returning target itself makes the last step land exactly, free of rounding from the division
    // below.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDistanceDelta;
}

// The cross product's length is never negative, so the result lies in 0..180 and the order of the
// vectors does not matter.
float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.SqrMagnitude() < 1e-15f || to.SqrMagnitude() < 1e-15f) return 0.0f;
    // atan2 keeps small angles that acos of a float cosine would round to 0.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    // Only the sign of the dot product counts, so axis may have any length. Forward to Right about
    // Up gives +90, and about Down -90.
    return Dot(axis, Cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = v.SqrMagnitude();
    // The root is taken only for a vector that is too long: (6, 8, 0) with limit 5 becomes (3, 4,
    // 0).
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < Mathf::Epsilon) return Zero();
    // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (2, 0,
    // 0) is 6 / 4 = 1.5 times onNormal, or (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

// With a normal too short for Project, nothing is subtracted and v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

std::string Vector3::ToString() const {
    return fmt::format("({}, {}, {})", x, y, z);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << v.ToString();
}

}  // namespace Engine
