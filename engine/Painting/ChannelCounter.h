#pragma once
// Counts the paint of a surface, per channel: how many pixels the surface has (its total) and
// how many of them are painted in each channel (see PaintMask.h for "painted").
//
// The counter reads the surface set on it, else the one on its own object. The static helpers
// add up a list of counters, and All() is every counter that is enabled on an active object.
#include <cstdint>
#include <vector>

#include "engine/Painting/PaintableSurface.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"

namespace Engine {

class ChannelCounter : public Component {
public:
    const Handle<PaintableSurface>& Surface() const { return surface_; }
    void SetSurface(Handle<PaintableSurface> surface) { surface_ = std::move(surface); }

    // 0 without a surface.
    int64_t Total() const;
    int64_t Count(PaintChannel channel) const;
    int64_t CountR() const { return Count(PaintChannel::Red); }
    int64_t CountG() const { return Count(PaintChannel::Green); }
    int64_t CountB() const { return Count(PaintChannel::Blue); }
    int64_t CountA() const { return Count(PaintChannel::Alpha); }
    // Count over total, 0 to 1 (0 when the total is 0).
    float Ratio(PaintChannel channel) const;

    static std::vector<Handle<ChannelCounter>> All();
    // Sums over the live counters of the list.
    static int64_t GetTotal(const std::vector<Handle<ChannelCounter>>& counters);
    static int64_t GetCount(const std::vector<Handle<ChannelCounter>>& counters, PaintChannel channel);

    // A ratio as a percentage rounded to `decimalPlaces` (0 to 15, else
    // ArgumentOutOfRangeException), ties to even: 0.12345 with 2 places is 12.35, 0.125 with
    // none is 12. NaN throws ArgumentException.
    static float RatioToPercentage(float ratio, int decimalPlaces);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    const PaintableSurface* Target() const;

    Handle<PaintableSurface> surface_;
};

}  // namespace Engine
