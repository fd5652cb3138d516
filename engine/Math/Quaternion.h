#pragma once
// A rotation as a unit quaternion.
//
// Euler angles are in degrees and apply, about the world axes, z first, then x, then y
// (so Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)):
// yaw about y turns forward toward +x, pitch about x turns forward toward -y.
// EulerAngles() gives each angle in [0, 360).
#include <glm/gtc/quaternion.hpp>

#include <iosfwd>
#include <string>

#include "engine/Math/Vector3.h"

namespace Engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit Quaternion(const glm::quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    operator glm::quat() const;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation by `angle` degrees about `axis`; identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // The rotation whose forward is `forward` and whose up is as close to `upwards` as it can be;
    // identity for a zero forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::Up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q);
    // Spherical interpolation along the shorter arc; t clamped to 0..1 (Unclamped extrapolates).
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // The angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    Vector3 EulerAngles() const;
    void ToAngleAxis(float& angle, Vector3& axis) const;
    Quaternion Normalized() const;

    std::string ToString() const;

    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

// Composition: (a * b) rotates by b first, then by a.
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace Engine
