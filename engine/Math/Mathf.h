#pragma once
// Scalar helpers in the manner game code expects (32-bit floats, angles in degrees).
//
// Float-to-int conversions never invoke undefined behaviour: NaN gives 0, and values beyond
// the int range saturate to INT_MIN or INT_MAX. RoundToInt and Round round ties to even.
#include <cmath>
#include <limits>

namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), as used by Approximately.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

// An integral double to int: NaN -> 0, beyond the range -> the nearest bound.
int SaturatingToInt(double value);

inline float Abs(float f) {
    return std::fabs(f);
}
inline int Abs(int v) {
    return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : (v < 0 ? -v : v);
}
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Max(float a, float b) {
    return a > b ? a : b;
}
inline int Min(int a, int b) {
    return a < b ? a : b;
}
inline int Max(int a, int b) {
    return a > b ? a : b;
}
// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}
inline float Sqrt(float f) {
    return std::sqrt(f);
}
inline float Pow(float f, float p) {
    return std::pow(f, p);
}
inline float Exp(float p) {
    return std::exp(p);
}
inline float Log(float f) {
    return std::log(f);
}
inline float Log10(float f) {
    return std::log10(f);
}
inline float Sin(float f) {
    return std::sin(f);
}
inline float Cos(float f) {
    return std::cos(f);
}
inline float Tan(float f) {
    return std::tan(f);
}
inline float Asin(float f) {
    return std::asin(f);
}
inline float Acos(float f) {
    return std::acos(f);
}
inline float Atan(float f) {
    return std::atan(f);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}

inline float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
inline int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where `value` lies between a and b, clamped to 0..1; 0 when a equals b.
inline float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Equal within a tolerance relative to the larger magnitude (at least 8 times Epsilon).
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Rounding to floats; Round ties to even.
inline float Round(float f) {
    return static_cast<float>(std::nearbyint(static_cast<double>(f)));
}
inline float Floor(float f) {
    return std::floor(f);
}
inline float Ceil(float f) {
    return std::ceil(f);
}
// Rounding to ints (saturating, NaN gives 0); RoundToInt ties to even.
inline int RoundToInt(float f) {
    return SaturatingToInt(std::nearbyint(static_cast<double>(f)));
}
inline int FloorToInt(float f) {
    return SaturatingToInt(std::floor(static_cast<double>(f)));
}
inline int CeilToInt(float f) {
    return SaturatingToInt(std::ceil(static_cast<double>(f)));
}

// Loops t into [0, length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Hermite interpolation between from and to, t clamped to 0..1.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// The shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

}  // namespace Engine::Mathf
