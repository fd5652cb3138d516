#pragma once
// The state behind a tween sequence: tweens and callbacks placed on one time line.
//
// Moving forward, the parts are visited in the order of their start times (ties in the order
// they were added): a tween plays to the sequence's time, a callback runs once the time reaches
// it. Moving backward (a yoyo loop, or the jump back to the start of a restarted loop), the
// parts are visited in the reverse order and set back without callbacks, so that overlapping
// tweens of one value end on the earliest one's value; callbacks behind the time run again the
// next time it passes them going forward.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Tween/TweenCore.h"

namespace Engine::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    double Duration() const override { return duration_; }
    void Apply(int64_t loop, double position) override;
    void OnKilled() override;
    void Drop() override;

    // Places a tween (its delay and loops included) at `at` seconds.
    void Insert(double at, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(double at, std::function<void()> callback);
    void Append(const std::shared_ptr<TweenCore>& tween) { Insert(duration_, tween); }
    // At the start of the part added last (the sequence's start when there is none).
    void Join(const std::shared_ptr<TweenCore>& tween) { Insert(lastStart_, tween); }
    void AppendInterval(double seconds);

private:
    struct Part {
        double start = 0.0;
        uint64_t order = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    void CheckOpen() const;
    void DropParts();
    void AddPart(Part part);
    void MoveTo(double time);
    void PlayPart(Part& part, double time, bool forward);

    std::vector<Part> parts_;
    double duration_ = 0.0;
    double lastStart_ = 0.0;
    double position_ = 0.0;
    uint64_t nextOrder_ = 0;
};

}  // namespace Engine::detail
