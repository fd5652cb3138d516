/*
 * Checks requests made through a tween handle and passes them to the shared core, which holds the
 * settings and does the playing. Setters throw on an empty handle and return the handle for
 * chaining, while the play controls return quietly when the tween is not active. For a tween
 * inside a sequence, play control, delay, loops and speed-based timing are refused, because the
 * sequence drives its parts and has already counted their length.
 */
#include "engine/Tween/Tween.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/Kernel/Errors.h"

namespace Engine {

detail::TweenCore& Tween::Checked() const {
    if (!core_) throw InvalidOperationException("The tween handle is empty.");
    return *core_;
}

detail::TweenCore& Tween::CheckedBeforeStart(const char* what) const {
    detail::TweenCore& core = Checked();
    if (core.started)
        throw InvalidOperationException(std::string(what) + " must be set before the tween starts playing.");
    return core;
}

// An empty handle passes, so callers test for that first. The argument completes the message, as
// in "cannot be paused on its own".
void Tween::CheckStandalone(const char* what) const {
    if (core_ && core_->parent)
        throw InvalidOperationException(std::string("A tween inside a sequence cannot be ") + what +
                                        " on its own; use its sequence.");
}

double Tween::Duration(bool includeLoops) const {
    if (!core_) return 0.0;
    return includeLoops ? core_->FullDuration() : core_->Duration();
}

// Gives the time over all loops, or within the current one: 7 s into loops of 3 s, with 2
// completed, is 1 s.
double Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0.0;
    if (includeLoops) return core_->elapsed;
    const double d = core_->Duration();
    if (d <= detail::TweenCore::kTimeEpsilon) return 0.0;
    // Once the last loop is counted, the subtraction below would give 0 (6 - 2 * 3), so a
    // completed tween reports a whole loop instead.
    if (core_->complete) return d;
    const double inLoop = core_->elapsed - static_cast<double>(core_->completedLoops) * d;
    return inLoop < 0.0 ? 0.0 : inLoop;
}

void Tween::Play() {
    if (!IsActive()) return;
    CheckStandalone("played");
    core_->playing = true;
}

void Tween::Pause() {
    if (!IsActive()) return;
    CheckStandalone("paused");
    core_->playing = false;
}

void Tween::TogglePause() {
    if (!IsActive()) return;
    CheckStandalone("paused");
    core_->playing = !core_->playing;
}

void Tween::Restart(bool includeDelay) {
    if (!IsActive()) return;
    CheckStandalone("restarted");
    // With its target gone the tween has nothing to write to, so it is killed without being
    // completed.
    if (!core_->TargetAlive()) return core_->Kill(false);
    core_->Restart(includeDelay);
}

void Tween::Complete() {
    if (!IsActive()) return;
    CheckStandalone("completed");
    if (!core_->TargetAlive()) return core_->Kill(false);
    // Callbacks run by CompleteNow may empty or reassign this handle; the local pointer keeps the
    // core alive for the test that follows.
    auto core = core_;
    core->CompleteNow();
    // The state is read afresh, since a callback may have killed or restarted the tween.
    if (core->active && core->complete && core->autoKill) core->Kill(false);
}

// A part of a sequence is left alone without an error, as its sequence kills it. Completing first
// is asked for only while the target lives, because it would write the end value.
void Tween::Kill(bool complete) {
    if (!IsActive() || core_->parent) return;
    core_->Kill(complete && core_->TargetAlive());
}

Task<> Tween::WaitForCompletion(CancellationToken ct, TweenKillBehaviour onKilled) const {
    // Only an empty handle is refused; a tween that has already ended goes on to the core, which
    // decides what the wait does.
    if (!core_) throw InvalidOperationException("The tween handle is empty.");
    return core_->WaitForCompletion(std::move(ct), onKilled);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    auto& core = Checked();
    // NaN must pass for the first value, because kCurveDefault is NaN and asks for the curve's own
    // setting. That is why it is tested for infinity only, while the period must be finite.
    if (std::isinf(overshootOrAmplitude) || !std::isfinite(period))
        throw ArgumentOutOfRangeException("overshootOrAmplitude", "The ease settings must be finite.");
    core.ease = ease;
    // A custom curve takes precedence over the named one, so the new ease would have no effect if
    // it stayed.
    core.customEase = nullptr;
    core.overshoot = overshootOrAmplitude;
    core.period = period;
    return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
    auto& core = Checked();
    if (!ease) throw ArgumentNullException("ease");
    core.customEase = std::move(ease);
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    if (curve.Empty()) throw ArgumentException("An ease curve needs at least one key.", "curve");
    // The curve moves into the function, so the tween keeps its own. Naming EaseFunction selects
    // the overload above.
    return SetEase(EaseFunction([curve = std::move(curve)](float t) { return curve.Evaluate(t); }));
}

Tween& Tween::SetDelay(double seconds) {
    auto& core = Checked();
    CheckStandalone("delayed");
    // The negated comparison refuses NaN as well as negative delays.
    if (!(seconds >= 0.0) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("delay", std::to_string(seconds),
                                          "A delay is zero or more seconds.");
    core.delay = seconds;
    // Before the start, a delay of zero counts as done at once and a longer one is still to be
    // waited for. After the start the waiting is over, so the mark stays as it is.
    if (!core.started) core.delayDone = seconds <= 0.0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    auto& core = Checked();
    CheckStandalone("given loops");
    if (loops < -1)
        throw ArgumentOutOfRangeException("loops", std::to_string(loops),
                                          "Loops are 1 or more, or -1 for ever.");
    // Zero means one play; -1 is kept as the mark for endless loops.
    core.loops = loops == 0 ? 1 : loops;
    core.loopType = type;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    Checked().autoKill = autoKill;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    return SetUpdate(ignoreTimeScale ? TimeKind::Unscaled : TimeKind::Scaled);
}

Tween& Tween::SetUpdate(TimeKind clock) {
    Checked().timeKind = clock;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    auto& core = Checked();
    if (!(scale >= 0.0f) || !std::isfinite(scale))
        throw ArgumentOutOfRangeException("timeScale", std::to_string(scale),
                                          "A time scale is zero or more.");
    core.timeScale = scale;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    auto& core = Checked();
    if (!target.IsAlive()) throw NullReferenceException("The tween's target has been destroyed.");
    core.target = Handle<Object>(const_cast<Object*>(&target));
    // Tells a tween whose target has been destroyed from one that never had a target.
    core.hasTarget = true;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    CheckedBeforeStart("Relative").relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    auto& core = CheckedBeforeStart("Speed-based");
    // SequenceCore::Insert turns speed-based tweens away because their length is unknown; this
    // keeps a part from becoming one afterwards.
    CheckStandalone("speed-based");
    core.speedBased = speedBased;
    return *this;
}

// This and the callback setters below replace the earlier callback rather than adding to it, and
// an empty function clears it.
Tween& Tween::OnStart(std::function<void()> callback) {
    Checked().onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    Checked().onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    Checked().onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    Checked().onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    Checked().onKill = std::move(callback);
    return *this;
}

}  // namespace Engine
