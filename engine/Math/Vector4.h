/*
 * Value arithmetic on four floats that also accepts and yields the 2-D and 3-D types implicitly.
 * Operators treat w like the other components and give it no homogeneous meaning. Dot and
 * SqrMagnitude are inline, and the length-based functions defined out of line start from the
 * latter.
 */
#pragma once
// A 4-D vector of floats (homogeneous points, matrix columns).
#include <glm/vec4.hpp>

#include <iosfwd>
#include <string>

#include "engine/Math/Vector3.h"

namespace Engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // w defaults to 0, so three floats give a vector that a translation matrix leaves unmoved;
    // pass 1 for a point.
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // From fewer components (the rest 0), and back (dropping the extra ones).
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Both z and w become 0, so a screen point turned into a homogeneous point still needs its w
    // set.
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), so a projected point must be
    // divided by w beforehand.
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }
    // Explicit on the way in from glm and implicit on the way out, as in the smaller vectors.
    explicit constexpr Vector4(const glm::vec4& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
    constexpr operator glm::vec4() const { return {x, y, z, w}; }

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Component by index 0..3; other indexes throw IndexOutOfRangeException.
    float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }
    // The const overload calls this through a const_cast, so the body may only select a component.
    float& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        if (index == 3) return w;
        detail::ThrowBadIndex("Vector4");
    }

    float Magnitude() const;
    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Scales by the length of all four components, so it does not make the xyz part unit length
    // unless w is 0.
    Vector4 Normalized() const;

    // Includes the w product: two points with w = 1 get 1 more than their 3-D dot product.
    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }

    std::string ToString() const;

    // Compares w as well, so a point and a direction with the same xyz are unequal.
    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, const Vector4& a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
// d is used unchecked, so a caller that may have zero has to test for it.
constexpr Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace Engine
