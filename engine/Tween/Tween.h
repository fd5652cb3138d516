#pragma once
// Handles to tweens: values animated over time on the main loop (see Tweens.h to make them).
//
// A handle never dangles: it shares the tween's state, and after the tween has been killed it
// reports IsActive() false and its controls do nothing. Settings chain and apply before the
// tween starts (most may also change later):
//
//     Tweens::Move(transform, target, 0.5).SetEase(Ease::OutBack).SetDelay(1).OnComplete(done);
//
// A tween starts playing at once (first stepped in the frame after the one that made it), waits
// its delay, takes its start value, plays its loops (1 by default, -1 for ever) on its clock
// (scaled game time by default) and completes; then, unless auto-kill is off, it is killed.
// Callbacks, one of each kind (setting one replaces the last):
// - on-start: once, when it first plays after its delay;
// - on-update: after each step that moved it;
// - on-step-complete: at the end of each loop (the last one included);
// - on-complete: once, when the last loop ends (again after a restart);
// - on-kill: once, when it is killed, also after completing and when its target died.
// In a step that ends the tween the order is on-update, on-step-complete, on-complete, on-kill.
// What a callback throws is logged; the tween goes on.
//
// A tween inside a sequence (TweenSequence.h) is run by its sequence: its clock, time scale and
// auto-kill are the sequence's, it cannot be paused, restarted or completed on its own (that is
// an InvalidOperationException) and killing it alone does nothing; kill the sequence.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Kernel/Cancellation.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Object.h"
#include "engine/Tween/AnimationCurve.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/TweenCore.h"

namespace Engine {

class Tween {
public:
    // An empty handle: no tween; queries give false or zero, controls do nothing, settings throw.
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    bool IsValid() const { return core_ != nullptr; }
    // Not killed.
    bool IsActive() const { return core_ && core_->active; }
    // Active, not paused and not complete.
    bool IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
    bool IsComplete() const { return core_ && core_->complete; }
    bool IsInSequence() const { return core_ && core_->parent; }
    int64_t CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
    // Seconds of one loop, or of every loop (infinity for endless loops); without the delay.
    double Duration(bool includeLoops = true) const;
    // Seconds played after the delay, in the current loop or over all loops.
    double Elapsed(bool includeLoops = true) const;

    void Play();
    void Pause();
    void TogglePause();
    // Back to the start, playing; the delay runs again unless `includeDelay` is false.
    void Restart(bool includeDelay = true);
    // Plays to the end at once, with its callbacks (not for endless loops); auto-kill applies.
    void Complete();
    // Kills it; with `complete` it first completes (not endless loops).
    void Kill(bool complete = false);

    // A task that completes when the tween completes. When the tween is killed before that, the
    // task completes too unless `onKilled` is Cancel; a cancelled token cancels the task only.
    Task<> WaitForCompletion(CancellationToken ct = {},
                             TweenKillBehaviour onKilled = TweenKillBehaviour::Complete) const;

    // --- settings -------------------------------------------------------------------------
    Tween& SetEase(Ease ease, float overshootOrAmplitude = kCurveDefault, float period = 0.0f);
    Tween& SetEase(EaseFunction ease);
    Tween& SetEase(AnimationCurve curve);
    Tween& SetDelay(double seconds);
    // `loops` is 1 or more, or -1 for ever (0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetAutoKill(bool autoKill = true);
    // True: unscaled time (it plays on while the time scale is 0).
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetUpdate(TimeKind clock);
    Tween& SetTimeScale(float scale);
    // The tween dies with `target`, and Tweens::Kill(target) and the like reach it.
    Tween& SetTarget(const Object& target);
    // The end is taken as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // The duration given at creation is a speed in units per second.
    Tween& SetSpeedBased(bool speedBased = true);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }
    friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

protected:
    detail::TweenCore& Checked() const;
    detail::TweenCore& CheckedBeforeStart(const char* what) const;
    void CheckStandalone(const char* what) const;

    std::shared_ptr<detail::TweenCore> core_;
};

// The settings again, returning the derived handle so that chains keep its own operations.
template <class Self>
class TweenBuilder : public Tween {
public:
    using Tween::Tween;

    Self& SetEase(Ease ease, float overshootOrAmplitude = kCurveDefault, float period = 0.0f) {
        Tween::SetEase(ease, overshootOrAmplitude, period);
        return self();
    }
    Self& SetEase(EaseFunction ease) {
        Tween::SetEase(std::move(ease));
        return self();
    }
    Self& SetEase(AnimationCurve curve) {
        Tween::SetEase(std::move(curve));
        return self();
    }
    Self& SetDelay(double seconds) {
        Tween::SetDelay(seconds);
        return self();
    }
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return self();
    }
    Self& SetAutoKill(bool autoKill = true) {
        Tween::SetAutoKill(autoKill);
        return self();
    }
    Self& SetUpdate(bool ignoreTimeScale) {
        Tween::SetUpdate(ignoreTimeScale);
        return self();
    }
    Self& SetUpdate(TimeKind clock) {
        Tween::SetUpdate(clock);
        return self();
    }
    Self& SetTimeScale(float scale) {
        Tween::SetTimeScale(scale);
        return self();
    }
    Self& SetTarget(const Object& target) {
        Tween::SetTarget(target);
        return self();
    }
    Self& SetRelative(bool relative = true) {
        Tween::SetRelative(relative);
        return self();
    }
    Self& SetSpeedBased(bool speedBased = true) {
        Tween::SetSpeedBased(speedBased);
        return self();
    }
    Self& OnStart(std::function<void()> callback) {
        Tween::OnStart(std::move(callback));
        return self();
    }
    Self& OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return self();
    }
    Self& OnStepComplete(std::function<void()> callback) {
        Tween::OnStepComplete(std::move(callback));
        return self();
    }
    Self& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return self();
    }
    Self& OnKill(std::function<void()> callback) {
        Tween::OnKill(std::move(callback));
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace Engine
