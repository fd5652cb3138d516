/*
 * Value arithmetic on three floats, extending the 2-D type and converting implicitly to and from
 * it. Dot and Cross are the inline base on which the out-of-line angle, projection and reflection
 * functions rest. Binary operators return new vectors, while Normalize, the compound assignments
 * and the mutable index change one in place.
 */
#pragma once
// A 3-D vector of floats. World axes: x right, y up, z forward (left-handed, as the cameras
// and LookRotation assume).
#include <glm/vec3.hpp>

#include <iosfwd>
#include <string>

#include "engine/Math/Vector2.h"

namespace Engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // The default z lets two floats make a vector in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // A 2-D vector with z = 0, and back (dropping z), both implicit as game code expects.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    // The loss of z is silent: passing (1, 2, 3) where a Vector2 is expected hands over (1, 2).
    constexpr operator Vector2() const { return {x, y}; }
    // Explicit, unlike the conversion to glm below, so a glm result must be wrapped by name before
    // it is used as this type.
    explicit constexpr Vector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr operator glm::vec3() const { return {x, y, z}; }

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    // Component by index 0..2; other indexes throw IndexOutOfRangeException.
    float operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }
    // Also reached by the const overload through a const_cast, so it must stay free of writes to
    // the vector.
    float& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        detail::ThrowBadIndex("Vector3");
    }

    float Magnitude() const;
    // Compare it with a squared limit to avoid a root, as ClampMagnitude does.
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    // The unit vector in the same direction; zero for a vector shorter than 1e-5.
    Vector3 Normalized() const;
    // Follows the rule of Normalized, so a vector that is too short is overwritten with zero.
    void Normalize() { *this = Normalized(); }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Order matters: Right with Up
    // gives Forward, while Up with Right gives Back.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    // t is used as given, so values below 0 run back past a and values above 1 run on beyond b;
    // Lerp clamps t first.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // The step is a distance, not a fraction as in Lerp, so repeated calls with one positive step
    // advance evenly and stop at target.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Unsigned angle in degrees (0 when either vector is zero).
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, signed by which side of `axis` the turn is on.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Multiplies component by component: (1, 2, 3) and (2, 2, 2) give (2, 4, 6).
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Min and Max choose each component separately, so the result may equal neither input: Min of
    // (1, 5, 0) and (2, 3, 0) is (1, 3, 0).
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // Keeps the part of v at right angles to the normal: (3, 4, 0) with normal (0, 1, 0) leaves
    // (3, 0, 0).
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Needs a unit normal, because the normal enters the product twice and its length is not
    // divided out.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);

    std::string ToString() const;

    // Exact on all three components; for a tolerance, compare the Distance with a small limit.
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(const Vector3& a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, const Vector3& a) {
    return {a.x * d, a.y * d, a.z * d};
}
// Does not test d for zero; that is left to the caller.
constexpr Vector3 operator/(const Vector3& a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}
// Returns a itself, so the result can be chained or assigned to further.
inline Vector3& operator+=(Vector3& a, const Vector3& b) {
    return a = a + b;
}
inline Vector3& operator-=(Vector3& a, const Vector3& b) {
    return a = a - b;
}
inline Vector3& operator*=(Vector3& a, float d) {
    return a = a * d;
}
inline Vector3& operator/=(Vector3& a, float d) {
    return a = a / d;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v);

}  // namespace Engine
