#pragma once
// Runs every tween that stands alone (tweens inside a sequence are run by their sequence) once
// per frame, in the Update phase after the components' Update and the frame handlers (the
// runtime's frame order), on each tween's own clock. The runtime owns it
// (Runtime::Current().Tweens()).
//
// A tween made during a frame is first stepped in the next frame, so a tween of 0.5 s stepped at
// 0.1 s frames completes on the 5th frame after the one that made it. A tween whose target (a
// scene object or component, see Tween::SetTarget) has been destroyed is killed before it would
// be stepped, without a message: its on-kill runs, its getter and setter never do again.
//
// When the runtime ends, every tween is dropped without callbacks and the tasks awaiting them are
// abandoned, as the loop's own waits are.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Tween/TweenCore.h"

namespace Engine {

class FrameLoop;

class TweenManager {
public:
    explicit TweenManager(FrameLoop& loop) : loop_(loop) {}
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(std::shared_ptr<detail::TweenCore> tween);

    // Standing-alone tweens not yet killed (playing, paused or kept after completion).
    size_t ActiveCount() const;
    // The standing-alone tweens of a target (its instance id).
    int Kill(uint64_t targetId, bool complete);
    int Complete(uint64_t targetId);
    int Pause(uint64_t targetId);
    int Play(uint64_t targetId);
    bool IsTweening(uint64_t targetId, bool alsoPaused) const;
    int KillAll(bool complete);

    // One frame (the runtime's frame order calls it).
    void Update();

private:
    void Compact();
    template <class F>
    int ForTarget(uint64_t targetId, F&& action);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    int updating_ = 0;
    FrameLoop& loop_;
};

}  // namespace Engine
