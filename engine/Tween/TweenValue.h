#pragma once
// How each kind of tweened value is blended, added and measured. A tween of T needs
// TweenValue<T>; other layers may add specialisations for their own value types.
//
// Lerp is unclamped (overshooting eases go past the ends) and exact at both ends.
#include <cmath>
#include <limits>

#include "engine/Math/Color.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Math/Vector4.h"

namespace Engine {

template <class T>
struct TweenValue;

namespace detail {
// The componentwise form shared by floats, vectors and colours.
template <class T>
struct LinearTweenValue {
    static constexpr bool kAdditive = true;
    static T Lerp(const T& a, const T& b, float t) {
        if (t == 0.0f) return a;
        if (t == 1.0f) return b;
        return a + (b - a) * t;
    }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Subtract(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, double k) { return a * static_cast<float>(k); }
};
}  // namespace detail

template <>
struct TweenValue<float> : detail::LinearTweenValue<float> {
    static double Distance(float a, float b) { return std::fabs(static_cast<double>(b) - a); }
};

template <>
struct TweenValue<double> {
    static constexpr bool kAdditive = true;
    static double Lerp(double a, double b, float t) {
        if (t == 0.0f) return a;
        if (t == 1.0f) return b;
        return a + (b - a) * t;
    }
    static double Add(double a, double b) { return a + b; }
    static double Subtract(double a, double b) { return a - b; }
    static double Scale(double a, double k) { return a * k; }
    static double Distance(double a, double b) { return std::fabs(b - a); }
};

// Whole numbers: blended in double precision, rounded half to even, saturating at the int range.
template <>
struct TweenValue<int> {
    static constexpr bool kAdditive = true;
    static int FromDouble(double v) {
        if (std::isnan(v)) return 0;
        v = std::nearbyint(v);
        if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        return static_cast<int>(v);
    }
    static int Lerp(int a, int b, float t) {
        if (t == 0.0f) return a;
        if (t == 1.0f) return b;
        return FromDouble(a + (static_cast<double>(b) - a) * t);
    }
    static int Add(int a, int b) { return FromDouble(static_cast<double>(a) + b); }
    static int Subtract(int a, int b) { return FromDouble(static_cast<double>(a) - b); }
    static int Scale(int a, double k) { return FromDouble(a * k); }
    static double Distance(int a, int b) { return std::fabs(static_cast<double>(b) - a); }
};

template <>
struct TweenValue<Vector2> : detail::LinearTweenValue<Vector2> {
    static double Distance(const Vector2& a, const Vector2& b) { return Vector2::Distance(a, b); }
};

template <>
struct TweenValue<Vector3> : detail::LinearTweenValue<Vector3> {
    static double Distance(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }
};

template <>
struct TweenValue<Vector4> : detail::LinearTweenValue<Vector4> {
    static double Distance(const Vector4& a, const Vector4& b) { return Vector4::Distance(a, b); }
};

template <>
struct TweenValue<Color> : detail::LinearTweenValue<Color> {
    static double Distance(const Color& a, const Color& b) {
        const Color d = b - a;
        return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
    }
};

// Rotations blend along the shorter arc; "adding" composes (the end of a relative tween is the
// start turned further by the given rotation); incremental loops repeat like restarts.
template <>
struct TweenValue<Quaternion> {
    static constexpr bool kAdditive = false;
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        if (t == 0.0f) return a;
        if (t == 1.0f) return b;
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return a * b; }
    static double Distance(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }
};

}  // namespace Engine
