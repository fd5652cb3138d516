/*
 * Plain value arithmetic on two floats, with small operations inline and longer ones defined out
 * of line. The named static operations and binary operators return new vectors, while Normalize,
 * the compound assignments and the mutable index work in place. The index-error helper is shared
 * with the wider vector types, which build on this header.
 */
#pragma once
// A 2-D vector of floats (screen points, UI sizes, 2-D directions).
#include <glm/vec2.hpp>

#include <iosfwd>
#include <string>

namespace Engine {

namespace detail {
// Being noreturn lets the index operators end with this call and no return statement after it.
[[noreturn]] void ThrowBadIndex(const char* type);
}  // namespace detail

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Conversion from glm must be written out, while the one to glm below is implicit, so a vector
    // can be passed straight to a glm function.
    explicit constexpr Vector2(const glm::vec2& v) : x(v.x), y(v.y) {}
    constexpr operator glm::vec2() const { return {x, y}; }

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Component by index 0..1; other indexes throw IndexOutOfRangeException.
    float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }
    // The const overload casts constness away and calls this one, so nothing in this body may
    // write to the vector.
    float& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        detail::ThrowBadIndex("Vector2");
    }

    float Magnitude() const;
    // Needs no square root, so it suits length comparisons, provided the limit is squared too:
    // length 5 is tested as 25.
    float SqrMagnitude() const { return x * x + y * y; }
    // The unit vector in the same direction; zero for a vector shorter than 1e-5.
    Vector2 Normalized() const;
    // A vector too short for Normalized becomes zero here and loses its direction.
    void Normalize() { *this = Normalized(); }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // A t outside 0..1 extrapolates: from (0, 10) to (10, 20), t = 1.5 gives (15, 25).
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // Unsigned angle in degrees (0 when either vector is zero).
    static float Angle(Vector2 from, Vector2 to);
    // Angle in degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b);
    static Vector2 Max(Vector2 a, Vector2 b);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // Quarter turn counter-clockwise with the length kept: (1, 0) becomes (0, 1).
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static Vector2 Reflect(Vector2 direction, Vector2 normal);

    std::string ToString() const;

    // Exact comparison of both components with no tolerance, so computed results that differ by
    // rounding are unequal.
    friend constexpr bool operator==(Vector2, Vector2) = default;
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(Vector2 a, float d) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, Vector2 a) {
    return {a.x * d, a.y * d};
}
// Component by component, the same result as Scale; use Dot for the scalar product.
constexpr Vector2 operator*(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
// A zero d is not caught here, so callers such as Normalized test the length first.
constexpr Vector2 operator/(Vector2 a, float d) {
    return {a.x / d, a.y / d};
}
constexpr Vector2 operator/(Vector2 a, Vector2 b) {
    return {a.x / b.x, a.y / b.y};
}
inline Vector2& operator+=(Vector2& a, Vector2 b) {
    return a = a + b;
}
inline Vector2& operator-=(Vector2& a, Vector2 b) {
    return a = a - b;
}
inline Vector2& operator*=(Vector2& a, float d) {
    return a = a * d;
}
inline Vector2& operator/=(Vector2& a, float d) {
    return a = a / d;
}

std::ostream& operator<<(std::ostream& os, Vector2 v);

}  // namespace Engine
