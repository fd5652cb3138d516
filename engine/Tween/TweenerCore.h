#pragma once
// A tween of one value of type T between a start and an end, read and written through a getter
// and a setter.
#include <functional>
#include <optional>
#include <utility>

#include "engine/Tween/TweenCore.h"
#include "engine/Tween/TweenValue.h"

namespace Engine::detail {

template <class T>
class TweenerCore final : public TweenCore {
public:
    using Traits = TweenValue<T>;

    std::function<T()> getter;
    std::function<void(const T&)> setter;
    // The end as given (a speed, in units per second, replaces the duration when speed-based).
    T givenEnd{};
    double duration = 0.0;
    T startValue{};
    T endValue{};
    // Set by From(): the start and end are already fixed.
    bool fixedEnds = false;
    // Adjusts the ends once they are known (shortest rotations, say).
    std::function<void(T& start, T& end)> adjustEnds;
    // Replaces the blend between the ends (punches, say).
    std::function<T(const T& start, const T& end, float share)> interpolate;

    double Duration() const override { return duration; }

    void Startup() override {
        if (!TargetAlive()) return Kill(false);
        if (!fixedEnds) {
            startValue = getter();
            endValue = relative ? Traits::Add(startValue, givenEnd) : givenEnd;
        }
        if (adjustEnds) adjustEnds(startValue, endValue);
        if (speedBased) {
            // The given duration was a speed.
            const double speed = duration;
            const double distance = Traits::Distance(startValue, endValue);
            duration = speed > 0.0 ? distance / speed : 0.0;
        }
    }

    void Apply(int64_t loop, double position) override {
        if (!TargetAlive()) return;
        const float share = Progress(loop, position);
        T a = startValue;
        T b = endValue;
        if constexpr (Traits::kAdditive) {
            if (loopType == LoopType::Incremental && loop > 0) {
                const T offset =
                    Traits::Scale(Traits::Subtract(endValue, startValue), static_cast<double>(loop));
                a = Traits::Add(a, offset);
                b = Traits::Add(b, offset);
            }
        }
        setter(interpolate ? interpolate(a, b, share) : Traits::Lerp(a, b, share));
    }

    // Fixes the start now and shows it (the tween runs from `from` to the given end).
    void FromValue(const T& from, bool fromIsRelative) {
        const T current = getter();
        startValue = fromIsRelative ? Traits::Add(current, from) : from;
        endValue = relative ? Traits::Add(current, givenEnd) : givenEnd;
        fixedEnds = true;
        setter(startValue);
    }
    // Runs from the given end (relative to the current value when asked) back to the current value.
    void FromEnd(bool fromIsRelative) {
        const T current = getter();
        startValue = fromIsRelative ? Traits::Add(current, givenEnd) : givenEnd;
        endValue = current;
        fixedEnds = true;
        setter(startValue);
    }
};

}  // namespace Engine::detail
