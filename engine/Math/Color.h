/*
 * Defines a float colour for arithmetic and a byte colour for compact storage, with conversions
 * between them. Float operators work channel by channel, alpha included, and do not clamp, so
 * intermediate results may leave 0..1. Limits apply when ToColor32 hands the value to
 * Color32::FromColor.
 */
#pragma once
// Colours: `Color` holds floats 0..1 per channel, `Color32` one byte per channel.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/Math/Vector4.h"

namespace Engine {

// Declared ahead so that Color::ToColor32 can name it as a return type before its definition
// below.
struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    // Three channels give an opaque colour, unlike the default constructor, which leaves alpha at
    // 0.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Green and blue are 235/255 and 4/255, so the byte form is (255, 235, 4, 255), not pure
    // yellow.
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Channel by index 0..3 (r, g, b, a); others throw IndexOutOfRangeException.
    float operator[](int index) const;

    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);
    // The same colour with another alpha.
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // The weights sum to 1, so a grey of 0.5 stays about 0.5; alpha plays no part.
    float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    Color32 ToColor32() const;

    std::string ToString() const;

    // Exact float comparison: colours that differ by rounding are unequal, and so is one holding
    // NaN.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Alpha adds too: two opaque colours sum to alpha 2 until something clamps it.
constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scales alpha along with the rest; use WithAlpha afterwards to keep the old opacity.
constexpr Color operator*(const Color& x, float d) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
}
constexpr Color operator*(float d, const Color& x) {
    return x * d;
}
// Dividing by 0 follows float rules: infinity for a non-zero channel, NaN for a zero one.
constexpr Color operator/(const Color& x, float d) {
    return {x.r / d, x.g / d, x.b / d, x.a / d};
}

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    // Alpha defaults to 255, the byte counterpart of the 1.0 default in Color.
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}

    // Each channel clamped to 0..1, times 255, rounded to the nearest byte (ties to even); NaN gives 0.
    static Color32 FromColor(const Color& c);
    // Dividing by 255 maps 255 to exactly 1, and FromColor brings the same bytes back.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // Packed as 0xRRGGBBAA, and back.
    uint32_t ToRgba() const { return uint32_t{r} << 24 | uint32_t{g} << 16 | uint32_t{b} << 8 | uint32_t{a}; }
    static Color32 FromRgba(uint32_t rgba);
    static Color32 Lerp(const Color32& from, const Color32& to, float t);

    std::string ToString() const;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

std::ostream& operator<<(std::ostream& os, const Color& c);
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace Engine
