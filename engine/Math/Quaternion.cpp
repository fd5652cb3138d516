/*
 * Builds rotations from angles, axes and directions, blends them, and converts them back to
 * angles. The formulas work on half angles and expect unit length, so many paths go through
 * Normalized, which turns a zero or non-finite quaternion into identity. A quaternion and its
 * negation mean the same rotation, so the blends and angle measures pick the sign that gives the
 * shorter turn.
 */
#include "engine/Math/Quaternion.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "engine/Math/Mathf.h"

namespace Engine {

namespace {
float Normalize360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must wrap to 0. Ordinary
    // values such as -90 are already 270 here.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// The columns must be perpendicular unit vectors, the images of x, y and z, because quat_cast
// expects a pure rotation.
Quaternion FromMatrixColumns(const Vector3& right, const Vector3& up, const Vector3& forward) {
    // glm's mat3 takes columns.
    const glm::mat3 m{static_cast<glm::vec3>(right), static_cast<glm::vec3>(up),
                      static_cast<glm::vec3>(forward)};
    return Quaternion(glm::normalize(glm::quat_cast(m)));
}
}  // namespace

Quaternion::operator glm::quat() const {
    glm::quat q;
    // Assigned by name, so the result does not depend on the argument order of glm's constructor.
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    return q;
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) return Identity();
    // Quaternions hold half the angle: 90 degrees about y gives y = w = sin(45), about 0.7071.
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Applied right to left: z first, then x, then y. EulerAngles relies on this order.
    return AngleAxis(ey, Vector3::Up()) * AngleAxis(ex, Vector3::Right()) * AngleAxis(ez, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    // The rotation matrix R = Ry * Rx * Rz; read its angles back.
    const Quaternion q = Normalized();
    const glm::mat3 m = glm::mat3_cast(static_cast<glm::quat>(q));
    // glm indexes [column][row].
    const float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
    const float m00 = m[0][0], m20 = m[0][2];
    // In this order m12 is -sin(x). Rounding can push it just past 1, where asin would give NaN.
    const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    // Beyond about 89.7 degrees of pitch, cos(x) nears 0 and the atan2 arguments below lose their
    // meaning.
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: roll folds into yaw.
        ey = std::atan2(-m20, m00);
        // Only yaw and roll combined can be recovered: Euler(90, 30, 10) reads back as about (90,
        // 20, 0).
        ez = 0.0f;
    }
    return {Normalize360(ex * Mathf::Rad2Deg), Normalize360(ey * Mathf::Rad2Deg),
            Normalize360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 r = Vector3::Cross(upwards, f).Normalized();
    if (r == Vector3::Zero()) {
        // Up is parallel to forward: any perpendicular right will do; prefer the world axes.
        r = Vector3::Cross(Vector3::Up(), f).Normalized();
        if (r == Vector3::Zero()) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
    }
    // f and r are perpendicular unit vectors, so their cross product needs no normalising.
    const Vector3 u = Vector3::Cross(f, r);
    return FromMatrixColumns(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized(), b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    // Near opposite directions the cross product and 1 + d both approach 0, so the general formula
    // has no usable axis.
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to them.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        // The first cross product vanishes when `a` lies along the right axis.
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The parts are sin(angle) and 1 + cos(angle), in the ratio of the half angle's sine and
    // cosine. At 90 degrees both are 1, and normalising gives 0.7071.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n <= 0.0f) return Identity();
    // Dividing by the squared length makes this hold for non-unit input too; for a unit quaternion
    // it is the conjugate.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        // Negating the end keeps its rotation but takes the shorter arc.
        end = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // Here sin(angle) is close to 0 and the weights would divide by it; a straight blend is nearly
    // identical.
    if (cosine > 1.0f - 1e-6f) return LerpUnclamped(a, end, t);
    const float angle = std::acos(Mathf::Clamp(cosine, -1.0f, 1.0f));
    const float s = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / s, wb = std::sin(t * angle) / s;
    return Quaternion{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                      a.w * wa + end.w * wb}
        .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                      a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as the same rotation, and the cap keeps acos in its
    // domain.
    const float d = Mathf::Min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // The dot product is the cosine of half the turn, hence the doubling: 0.7071 gives 90 degrees.
    // Turns under about 0.16 degrees report 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // At 90 degrees apart with a step of 30, t is 1/3; the cap prevents overshoot. A negative step
    // turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalized();
    // A non-negative w keeps the reported angle within 0..180.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    // s is the sine of half the angle. With almost no turn the axis is undefined, so a fixed one
    // stands in.
    axis = s < 1e-6f ? Vector3::Right() : Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(Dot(*this, *this));
    if (n < Mathf::Epsilon || !std::isfinite(n)) return Identity();
    return {x / n, y / n, z / n, w / n};
}

std::string Quaternion::ToString() const {
    return fmt::format("({}, {}, {}, {})", x, y, z, w);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << q.ToString();
}

}  // namespace Engine
