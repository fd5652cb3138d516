#pragma once
// The paint of a surface: a grid of RGBA pixels, one byte per channel, addressed by surface
// coordinates (u, v) from 0 to 1, pixel (x, y) having its centre at ((x + 0.5) / width,
// (y + 0.5) / height). Each channel holds its own paint, so one surface can carry up to four
// kinds of paint.
//
// A pixel counts as painted in a channel when its value there is at least half (128); the
// counts are kept up to date by every write.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"

namespace Engine {

enum class PaintChannel { Red = 0, Green = 1, Blue = 2, Alpha = 3 };

class PaintMask {
public:
    static constexpr int kMaxResolution = 4096;
    static constexpr uint8_t kPaintedThreshold = 128;

    // Each side 1..kMaxResolution (others throw ArgumentOutOfRangeException); all pixels clear.
    PaintMask(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int64_t PixelCount() const { return static_cast<int64_t>(width_) * height_; }

    // Out of the grid throws IndexOutOfRangeException.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void Clear(Color32 color = Color32(0, 0, 0, 0));

    // Pixels painted in the channel.
    int64_t Count(PaintChannel channel) const { return counts_[Index(channel)]; }

    // Writes `value` into the channel of every pixel whose centre lies within the stroke: the
    // segment from `from` to `to` (surface coordinates) widened by `radius` along u and v (an
    // ellipse when the surface is not square in the world). Parts outside the grid are dropped.
    // Returns the pixels whose value changed. Non-finite points, or a radius that is negative
    // or not finite, throw ArgumentOutOfRangeException; a zero radius paints nothing.
    int64_t Stamp(const Vector2& from, const Vector2& to, const Vector2& radius, PaintChannel channel,
                  uint8_t value);

private:
    static size_t Index(PaintChannel channel);
    size_t Offset(int x, int y) const;
    void Write(size_t offset, size_t channel, uint8_t value);

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;  // RGBA, row by row from y = 0
    std::array<int64_t, 4> counts_{};
};

}  // namespace Engine
