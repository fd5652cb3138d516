/*
 * Converts between float and byte colours, blends them and prints them. Float blending leaves
 * channels unbounded, while the byte paths clamp and round before narrowing, so values cannot
 * wrap. The clamped blends limit t first and then share the same arithmetic.
 */
#include "engine/Math/Color.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Mathf.h"

namespace Engine {

namespace {
// Clamping comes before scaling, so 1.5 becomes 255; 0.5 gives 127.5, which rounds to the even
// 128.
uint8_t ToByte(float channel) {
    if (std::isnan(channel)) return 0;
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

uint8_t LerpByte(uint8_t from, uint8_t to, float t) {
    // The bytes promote to int, so a falling blend has a negative difference. From 10 to 20 at
    // 0.25 gives 12.5, rounded to 12.
    return static_cast<uint8_t>(Mathf::Clamp(Mathf::RoundToInt(from + (to - from) * t), 0, 255));
}
}  // namespace

float Color::operator[](int index) const {
    switch (index) {
        case 0:
            return r;
        case 1:
            return g;
        case 2:
            return b;
        case 3:
            return a;
        default:
            throw IndexOutOfRangeException("Invalid Color index!");
    }
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    // A t of 2 stops at `to` here, whereas LerpUnclamped would go past it.
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color32 Color::ToColor32() const {
    return Color32::FromColor(*this);
}

std::string Color::ToString() const {
    return fmt::format("RGBA({}, {}, {}, {})", r, g, b, a);
}

Color32 Color32::FromColor(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color32 Color32::FromRgba(uint32_t rgba) {
    // The casts keep the low 8 bits: 0x11223344 >> 16 is 0x1122, which leaves 0x22 for green.
    return {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
            static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
}

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t) {
    t = Mathf::Clamp01(t);
    return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
            LerpByte(from.a, to.a, t)};
}

std::string Color32::ToString() const {
    return fmt::format("RGBA({}, {}, {}, {})", r, g, b, a);
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << c.ToString();
}
std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << c.ToString();
}

}  // namespace Engine
