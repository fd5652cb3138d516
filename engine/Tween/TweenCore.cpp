/*
 * Steps one tween through its life. Advance spends frame time on the delay and passes the rest to
 * Goto, which on its first call takes the start values, then walks the loop ends, applies the
 * value and fires callbacks, leaving the last loop to Finish. Restart, CompleteNow, Kill and Drop
 * raise the shared epoch, and a step compares it after running outside code, so a step whose tween
 * was changed under it stops instead of overwriting the new state.
 */
#include "engine/Tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"

namespace Engine::detail {

TweenCore::TweenCore() {
    const FrameLoop& loop = Runtime::Current().Loop();
    if (loop.InFrame()) createdFrame = loop.FrameCount();
}

TweenCore::~TweenCore() = default;

double TweenCore::FullDuration() const {
    if (Infinite()) return std::numeric_limits<double>::infinity();
    return Duration() * loops;
}

float TweenCore::Progress(int64_t loop, double position) const {
    const double d = Duration();
    // A loop with no length counts as at its end. Yoyo mirrors the share before easing, so odd
    // loops retrace the same curve: 0.5 s into a 2 s loop gives 0.25, or 0.75 in loop 1.
    double t = d > kTimeEpsilon ? position / d : 1.0;
    if (t < 0.0) t = 0.0;
    if (t > 1.0) t = 1.0;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0 - t;
    const float share = static_cast<float>(t);
    if (customEase) return customEase(share);
    return Easing::Evaluate(ease, share, overshoot, period);
}

bool TweenCore::Call(const std::function<void()>& callback) {
    const uint64_t before = epoch;
    if (callback) {
        auto keep = shared_from_this();
        try {
            callback();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    return active && epoch == before;
}

void TweenCore::SafeApply(int64_t loop, double position) {
    try {
        Apply(loop, position);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void TweenCore::Advance(double dt) {
    if (!active || !playing || complete) return;
    auto keep = shared_from_this();
    if (!delayDone) {
        if (delay > 0.0) {
            delayElapsed += dt;
            if (delayElapsed + kTimeEpsilon < delay) return;
            // Time left over from the delay is played in the same step: with a delay of 1, 0.95
            // waited and a dt of 0.1, 0.05 remains.
            dt = delayElapsed > delay ? delayElapsed - delay : 0.0;
            delayElapsed = delay;
        }
        delayDone = true;
    }
    Goto(elapsed + dt, true);
    if (active && complete && autoKill && !parent) Kill(false);
}

void TweenCore::Goto(double targetTime, bool fire) {
    if (!active) return;
    auto keep = shared_from_this();
    bool first = false;
    if (!started) {
        started = true;
        first = true;
        const uint64_t before = epoch;
        Startup();
        if (!active || epoch != before) return;
        if (fire && !Call(onStart)) return;
    }
    const double d = Duration();
    if (d <= kTimeEpsilon) {
        GotoZeroLength(fire);
        return;
    }
    const double full = FullDuration();
    // Written this way round so that NaN also becomes 0.
    if (!(targetTime > 0.0)) targetTime = 0.0;
    if (targetTime > full) targetTime = full;
    // A step that moves nothing fires no on-update, but the first one goes on so that the start
    // value is shown.
    if (!first && targetTime == elapsed) return;

    const bool forward = targetTime >= elapsed;
    // With 0.5 s loops, 0.4999995 already counts as one loop; the position below then comes out
    // slightly negative and is clamped to 0.
    const double loopsDone = std::floor((targetTime + kTimeEpsilon) / d);
    int64_t reached = loopsDone >= 9.0e15 ? static_cast<int64_t>(9.0e15) : static_cast<int64_t>(loopsDone);
    if (!Infinite() && reached > loops) reached = loops;

    const uint64_t before = epoch;
    bool finished = false;
    if (forward) {
        // A long step still visits each loop end: three 0.5 s loops going from 0.4 to 1.2 apply
        // two ends, then 0.2 s into loop 2. The last loop breaks out before its callback, since
        // Finish fires it after on-update.
        while (completedLoops < reached) {
            SafeApply(completedLoops, d);
            if (!active || epoch != before) return;
            ++completedLoops;
            if (!Infinite() && completedLoops >= loops) {
                finished = true;
                break;
            }
            if (fire && !Call(onStepComplete)) return;
        }
    } else {
        // Going back lowers the loop count without on-step-complete and makes a completed tween
        // playable again.
        completedLoops = reached;
        if (Infinite() || reached < loops) complete = false;
    }
    elapsed = targetTime;
    if (!finished && !complete) {
        double position = targetTime - static_cast<double>(completedLoops) * d;
        if (position < 0.0) position = 0.0;
        if (position > d) position = d;
        SafeApply(completedLoops, position);
        if (!active || epoch != before) return;
    }
    if (fire && !Call(onUpdate)) return;
    if (finished) Finish(fire);
}

void TweenCore::GotoZeroLength(bool fire) {
    const uint64_t before = epoch;
    if (Infinite()) {
        // An endless loop of no length plays one loop per step, so that it cannot hang the frame.
        SafeApply(completedLoops, 0.0);
        if (!active || epoch != before) return;
        ++completedLoops;
        if (fire && !Call(onUpdate)) return;
        if (fire) Call(onStepComplete);
        return;
    }
    if (complete) return;
    while (completedLoops < loops - 1) {
        SafeApply(completedLoops, 0.0);
        if (!active || epoch != before) return;
        ++completedLoops;
        if (fire && !Call(onStepComplete)) return;
    }
    SafeApply(loops - 1, 0.0);
    if (!active || epoch != before) return;
    completedLoops = loops;
    if (fire && !Call(onUpdate)) return;
    Finish(fire);
}

void TweenCore::Finish(bool fire) {
    complete = true;
    // Tasks waiting now saw this completion, whatever the callbacks do next.
    auto waiting = std::move(waiters_);
    waiters_.clear();
    // If on-step-complete restarts or kills the tween, on-complete is skipped; the tasks taken
    // above still end.
    if (fire && Call(onStepComplete)) Call(onComplete);
    for (auto& w : waiting) {
        w->cancellation.Dispose();
        w->tcs.TrySetResult();
    }
}

void TweenCore::Restart(bool includeDelay) {
    if (!active) return;
    auto keep = shared_from_this();
    ++epoch;
    // The start value shows at once, even when the delay is to run again. Before the first play
    // there is none to show. `started` stays set, so on-start does not fire twice.
    if (started) SafeApply(0, 0.0);
    if (!active) return;
    elapsed = 0.0;
    completedLoops = 0;
    complete = false;
    delayElapsed = 0.0;
    delayDone = !includeDelay || delay <= 0.0;
    playing = true;
}

// Works on a paused or unstarted tween too, as Goto does not look at `playing`. Auto-kill is left
// to the caller.
void TweenCore::CompleteNow() {
    if (!active || complete || Infinite()) return;
    auto keep = shared_from_this();
    ++epoch;
    delayDone = true;
    delayElapsed = delay;
    Goto(FullDuration(), true);
}

void TweenCore::Kill(bool completeFirst) {
    if (!active) return;
    auto keep = shared_from_this();
    if (completeFirst) CompleteNow();
    if (!active) return;
    // Cleared before the callback, so that a Kill from inside on-kill returns at once.
    active = false;
    playing = false;
    ++epoch;
    OnKilled();
    Call(onKill);
    ResolveWaiters(true);
}

void TweenCore::Drop() {
    active = false;
    playing = false;
    ++epoch;
    waiters_.clear();
}

void TweenCore::ResolveWaiters(bool killed) {
    auto waiting = std::move(waiters_);
    waiters_.clear();
    for (auto& w : waiting) {
        w->cancellation.Dispose();
        if (!killed || w->onKilled == TweenKillBehaviour::Complete)
            w->tcs.TrySetResult();
        else
            w->tcs.TrySetCanceled();
    }
}

Task<> TweenCore::WaitForCompletion(CancellationToken ct, TweenKillBehaviour onKilled) {
    if (ct.IsCancellationRequested()) return FromCanceled();
    // Tested before `active`, so a tween that completed and was then auto-killed gives a finished
    // task even with Cancel.
    if (complete) return CompletedTask();
    if (!active) return onKilled == TweenKillBehaviour::Cancel ? FromCanceled() : CompletedTask();
    auto waiter = std::make_shared<Waiter>();
    waiter->onKilled = onKilled;
    waiters_.push_back(waiter);
    if (ct.CanBeCanceled()) {
        std::weak_ptr<Waiter> weak = waiter;
        waiter->cancellation = ct.Register([weak] {
            if (auto w = weak.lock()) w->tcs.TrySetCanceled();
        });
    }
    return waiter->tcs.GetTask();
}

}  // namespace Engine::detail
