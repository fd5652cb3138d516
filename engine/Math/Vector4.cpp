/*
 * Lengths, interpolation, limited steps and text for 4-D vectors. All four components count
 * equally, so w adds to every length and distance here. Lerp clamps t and hands over to
 * LerpUnclamped, which works through the header's operators.
 */
#include "engine/Math/Vector4.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Mathf.h"

namespace Engine {

float Vector4::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector4 Vector4::Normalized() const {
    const float m = Magnitude();
    // The same 1e-5 cut-off as in the smaller vectors keeps a near-zero length out of the
    // division.
    return m > 1e-5f ? *this / m : Zero();
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).Magnitude();
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * t;
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 delta = target - current;
    const float dist = delta.Magnitude();
    // The zero test matters when the step is negative, as dist would then reach the division as 0.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDistanceDelta;
}

std::string Vector4::ToString() const {
    return fmt::format("({}, {}, {}, {})", x, y, z, w);
}

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << v.ToString();
}

}  // namespace Engine
