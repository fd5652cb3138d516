/*
 * Reports how many pixels of a paintable surface's mask a channel holds, singly or summed over a
 * group of counters. Per-counter queries go through Target and read the mask afresh, storing
 * nothing here. Group sums take handles, such as those from All, and RatioToPercentage turns a
 * ratio into a rounded percentage.
 */
#include "engine/Painting/ChannelCounter.h"

#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

// A surface set in surface_ wins over the one found by GetComponent. The result can be null, which
// the callers report as 0 pixels.
const PaintableSurface* ChannelCounter::Target() const {
    if (const PaintableSurface* set = surface_.Get()) return set;
    return GetComponent<PaintableSurface>();
}

int64_t ChannelCounter::Total() const {
    const PaintableSurface* surface = Target();
    return surface ? surface->Mask().PixelCount() : 0;
}

int64_t ChannelCounter::Count(PaintChannel channel) const {
    const PaintableSurface* surface = Target();
    return surface ? surface->Mask().Count(channel) : 0;
}

float ChannelCounter::Ratio(PaintChannel channel) const {
    const int64_t total = Total();
    // A missing surface also has total 0, so this test prevents 0 / 0. Dividing in double keeps
    // large counts precise until the final cast.
    return total == 0 ? 0.0f
                      : static_cast<float>(static_cast<double>(Count(channel)) / static_cast<double>(total));
}

std::vector<Handle<ChannelCounter>> ChannelCounter::All() {
    std::vector<Handle<ChannelCounter>> out;
    for (ChannelCounter* c : Object::FindObjectsOfType<ChannelCounter>())
        if (c->IsActiveAndEnabled()) out.emplace_back(c);
    return out;
}

// Handles that no longer resolve are skipped. A counter listed twice, or two counters sharing a
// surface, are added twice.
int64_t ChannelCounter::GetTotal(const std::vector<Handle<ChannelCounter>>& counters) {
    int64_t sum = 0;
    for (const auto& c : counters)
        if (const ChannelCounter* counter = c.Get()) sum += counter->Total();
    return sum;
}

int64_t ChannelCounter::GetCount(const std::vector<Handle<ChannelCounter>>& counters, PaintChannel channel) {
    int64_t sum = 0;
    for (const auto& c : counters)
        if (const ChannelCounter* counter = c.Get()) sum += counter->Count(channel);
    return sum;
}

float ChannelCounter::RatioToPercentage(float ratio, int decimalPlaces) {
    if (decimalPlaces < 0 || decimalPlaces > 15)
        throw ArgumentOutOfRangeException("decimalPlaces", std::to_string(decimalPlaces),
                                          "Rounding digits must be between 0 and 15, inclusive.");
    if (std::isnan(ratio)) throw ArgumentException("The ratio cannot be NaN.", "ratio");
    // For ratio 0.125 and 0 places, percent and scaled are both 12.5, which nearbyint turns into
    // 12 in the default half-to-even mode. With 1 place, scaled is 125 and the result stays 12.5.
    const double scale = std::pow(10.0, decimalPlaces);
    const double percent = static_cast<double>(ratio) * 100.0;
    const double scaled = percent * scale;
    // Beyond 2^52 a double has no fraction left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return static_cast<float>(percent);
    return static_cast<float>(std::nearbyint(scaled) / scale);
}

}  // namespace Engine
