/*
 * Samples a piecewise linear curve whose keys AddKey keeps finite, sorted and at distinct times,
 * which Evaluate needs for its binary search and for dividing by the gap between two keys.
 */
#include "engine/Tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/Kernel/Errors.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k.time, k.value);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve{{timeStart, valueStart}, {timeEnd, valueEnd}};
}

void AnimationCurve::AddKey(float time, float value) {
    if (!std::isfinite(time) || !std::isfinite(value))
        throw ArgumentException("A keyframe needs a finite time and value.", "time");
    auto pos = std::lower_bound(keys_.begin(), keys_.end(), time,
                                [](const Keyframe& k, float t) { return k.time < t; });
    if (pos != keys_.end() && pos->time == time)
        pos->value = value;
    else
        keys_.insert(pos, Keyframe{time, value});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // The negated test also sends a NaN time to the first value.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The time is now strictly between the first and last keys, so `next` has a key before it and
    // is not the end. Keys (0, 0) and (2, 10) at time 0.5 give share 0.25 and value 2.5.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float share = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * share;
}

}  // namespace Engine
