/*
 * Keeps an RGBA byte grid and, beside it, the number of painted pixels per channel, so that asking
 * for a count never scans the grid. Single pixels and strokes go through Write, which moves a
 * count when a byte crosses the threshold; Clear overwrites the grid and sets the counts outright.
 * Any other code that changes pixels_ must keep counts_ in step. Stamp narrows a stroke to a
 * rectangle of pixels, then tests each centre in it.
 */
#include "engine/Painting/PaintMask.h"

#include <algorithm>
#include <cmath>

#include "engine/Kernel/Errors.h"

namespace Engine {

namespace {
bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The pixel range whose centres may lie in [low, high] (surface coordinates), clamped to the
// grid; empty when first > last.
void PixelRange(double low, double high, int size, int& first, int& last) {
    // A coordinate c falls at index c * size - 0.5, because centres sit half a pixel in. Rounding
    // outwards can admit a pixel too many at each end, which Stamp's distance test drops. With
    // size 10, low 0.32 and high 0.58 give 2.7 and 5.3, so pixels 2 to 6.
    const double a = std::floor(low * size - 0.5);
    const double b = std::ceil(high * size - 0.5);
    // Clamping comes before the cast so that huge values fit an int. The limits reach one past the
    // grid: a range far to the right of 10 pixels becomes 10 to 9, one far to the left 0 to -1,
    // both empty.
    first = static_cast<int>(std::clamp(a, 0.0, static_cast<double>(size)));
    last = static_cast<int>(std::clamp(b, -1.0, static_cast<double>(size - 1)));
}
}  // namespace

PaintMask::PaintMask(int width, int height) : width_(width), height_(height) {
    if (width < 1 || width > kMaxResolution)
        throw ArgumentOutOfRangeException("width", std::to_string(width), "A side is 1 to 4096 pixels.");
    if (height < 1 || height > kMaxResolution)
        throw ArgumentOutOfRangeException("height", std::to_string(height), "A side is 1 to 4096 pixels.");
    pixels_.assign(static_cast<size_t>(PixelCount()) * 4, 0);
}

size_t PaintMask::Index(PaintChannel channel) {
    const int index = static_cast<int>(channel);
    if (index < 0 || index > 3)
        throw ArgumentOutOfRangeException("channel", std::to_string(index), "A channel is 0 to 3.");
    return static_cast<size_t>(index);
}

size_t PaintMask::Offset(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        throw IndexOutOfRangeException("The pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                       ") is outside the mask.");
    // In a mask 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
}

Color32 PaintMask::GetPixel(int x, int y) const {
    const size_t o = Offset(x, y);
    return Color32(pixels_[o], pixels_[o + 1], pixels_[o + 2], pixels_[o + 3]);
}

void PaintMask::Write(size_t offset, size_t channel, uint8_t value) {
    // Nothing is checked here: the offset must come from Offset and the channel be 0 to 3. Going
    // from 100 to 200 adds one to the count, from 200 to 130 leaves it alone.
    uint8_t& slot = pixels_[offset + channel];
    const bool was = slot >= kPaintedThreshold;
    const bool now = value >= kPaintedThreshold;
    slot = value;
    if (was != now) counts_[channel] += now ? 1 : -1;
}

void PaintMask::SetPixel(int x, int y, Color32 color) {
    const size_t o = Offset(x, y);
    Write(o, 0, color.r);
    Write(o, 1, color.g);
    Write(o, 2, color.b);
    Write(o, 3, color.a);
}

void PaintMask::Clear(Color32 color) {
    const uint8_t values[4] = {color.r, color.g, color.b, color.a};
    for (size_t o = 0; o < pixels_.size(); o += 4)
        for (size_t c = 0; c < 4; ++c) pixels_[o + c] = values[c];
    for (size_t c = 0; c < 4; ++c) counts_[c] = values[c] >= kPaintedThreshold ? PixelCount() : 0;
}

int64_t PaintMask::Stamp(const Vector2& from, const Vector2& to, const Vector2& radius, PaintChannel channel,
                         uint8_t value) {
    const size_t c = Index(channel);
    if (!Finite(from) || !Finite(to))
        throw ArgumentOutOfRangeException("from", "", "A stroke needs finite surface coordinates.");
    if (!Finite(radius) || radius.x < 0.0f || radius.y < 0.0f)
        throw ArgumentOutOfRangeException("radius", "", "A stroke's radius is finite, 0 or more.");
    // Must come before the divisions by the radius below.
    if (radius.x == 0.0f || radius.y == 0.0f) return 0;

    // In a space scaled by 1 / radius the stroke is a capsule of radius 1.
    const double rx = radius.x, ry = radius.y;
    const double ax = from.x / rx, ay = from.y / ry;
    const double dx = to.x / rx - ax, dy = to.y / ry - ay;
    const double lengthSquared = dx * dx + dy * dy;

    int x0, x1, y0, y1;
    PixelRange(std::min(from.x, to.x) - rx, std::max(from.x, to.x) + rx, width_, x0, x1);
    PixelRange(std::min(from.y, to.y) - ry, std::max(from.y, to.y) + ry, height_, y0, y1);
    int64_t changed = 0;
    for (int y = y0; y <= y1; ++y) {
        const double py = (y + 0.5) / height_ / ry - ay;
        for (int x = x0; x <= x1; ++x) {
            const double px = (x + 0.5) / width_ / rx - ax;
            // The nearest point of the segment, 0 at its start and 1 at its end. A stroke without
            // length takes 0, which avoids a division by zero and leaves a disc.
            double t = lengthSquared > 0.0 ? (px * dx + py * dy) / lengthSquared : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = px - t * dx, ey = py - t * dy;
            // Written so that an overflow to NaN paints nothing.
            if (!(ex * ex + ey * ey <= 1.0)) continue;
            const size_t o = Offset(x, y);
            // Equal bytes are skipped so that the result counts real changes: the same stroke
            // stamped twice returns 0 the second time.
            if (pixels_[o + c] == value) continue;
            Write(o, c, value);
            ++changed;
        }
    }
    return changed;
}

}  // namespace Engine
