#pragma once
// A value over time given by keyframes, straight lines between them and flat before the first
// and after the last. Serves as a custom ease for tweens and as an authored value curve of a
// sequence clip.
#include <initializer_list>
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time. A key at the time of another replaces it.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    void AddKey(float time, float value);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

    // 0 for a curve without keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
