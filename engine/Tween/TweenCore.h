#pragma once
// The shared state behind every tween handle: settings, play state, the loop and time
// arithmetic and the callbacks. Reached through Tween (Tween.h); not used directly.
//
// Time: `elapsed` counts the seconds played after the delay, over all loops. A step moves it,
// clamped to the full length, and the value is set from the loop it falls in and the eased
// progress inside that loop. A loop end reached within 1e-6 s counts as reached, so sums of
// frame times that miss an end by rounding do not cost a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Kernel/Cancellation.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Object.h"
#include "engine/Tween/AnimationCurve.h"
#include "engine/Tween/Ease.h"

namespace Engine {

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every second loop plays backwards
    Incremental,  // each loop continues from where the last one ended
};

// What a task awaiting a tween does when the tween is killed before it completes.
enum class TweenKillBehaviour {
    Complete,  // the task completes normally (the default: awaiting code carries on)
    Cancel,    // the task ends with OperationCanceledException
};

namespace detail {

class SequenceCore;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    static constexpr double kTimeEpsilon = 1e-6;

    TweenCore();
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- settings ---------------------------------------------------------------------------
    TimeKind timeKind = TimeKind::Scaled;
    float timeScale = 1.0f;
    double delay = 0.0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    EaseFunction customEase;
    float overshoot = kCurveDefault;
    float period = 0.0f;
    bool autoKill = true;
    bool relative = false;
    bool speedBased = false;
    bool hasTarget = false;
    Handle<Object> target;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // --- state ------------------------------------------------------------------------------
    bool active = true;  // false once killed
    bool playing = true;
    bool started = false;  // start values taken, on-start fired
    bool delayDone = false;
    bool complete = false;
    double delayElapsed = 0.0;
    double elapsed = 0.0;
    int64_t completedLoops = 0;
    // The frame in which the tween was made (-1 outside a frame): it is first stepped in the next.
    int64_t createdFrame = -1;
    SequenceCore* parent = nullptr;
    // Changes whenever a callback could have restarted, completed or killed the tween.
    uint64_t epoch = 0;

    // --- what each kind supplies ------------------------------------------------------------
    // Seconds of one loop.
    virtual double Duration() const = 0;
    // Takes the start values when the tween first plays (after its delay).
    virtual void Startup() {}
    // Shows loop `loop` at `position` seconds into it (0..Duration()).
    virtual void Apply(int64_t loop, double position) = 0;
    // Sequences kill what they hold.
    virtual void OnKilled() {}

    // --- operations -------------------------------------------------------------------------
    bool Infinite() const { return loops < 0; }
    double FullDuration() const;
    bool TargetAlive() const { return !hasTarget || target.IsAlive(); }
    // The eased share (0..1, or past it for overshooting eases) of loop `loop` at `position`,
    // with yoyo loops reversed.
    float Progress(int64_t loop, double position) const;

    // A frame of a tween that stands alone: delay first, then time.
    void Advance(double dt);
    // Moves to `target` seconds after the delay; callbacks only when `fire`.
    void Goto(double target, bool fire);
    void Restart(bool includeDelay);
    // Plays to the end of the last loop at once (nothing for endless loops); no auto-kill.
    void CompleteNow();
    // Kills it: on-kill runs and waiting tasks end. With `completeFirst` it completes first.
    void Kill(bool completeFirst);
    // Kills it without any callback (the runtime is being reset).
    virtual void Drop();

    Task<> WaitForCompletion(CancellationToken ct, TweenKillBehaviour onKilled);

    // Runs a callback, logging what it throws; false when the tween was restarted, completed or
    // killed by it.
    bool Call(const std::function<void()>& callback);

private:
    struct Waiter {
        TaskCompletionSource<> tcs;
        TweenKillBehaviour onKilled;
        Subscription cancellation;
    };
    void GotoZeroLength(bool fire);
    void Finish(bool fire);
    void ResolveWaiters(bool killed);
    void SafeApply(int64_t loop, double position);

    std::vector<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace detail
}  // namespace Engine
