/*
 * Counts seconds down with a repeating engine timer whose period is coarser the more time is left.
 * CountDown stores the callbacks, picks the period and starts the timer; OnTick then reports and
 * either completes, changes the period or subtracts one period. The focus handler corrects the
 * same remaining time between ticks. StopTimer raises the run number, which lets code that has
 * just called a callback see whether the countdown was stopped or replaced meanwhile.
 */
#include "framework/UIModule/Utilities/AutoCooldownTimer.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/ObservableTimers.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

using Grundwerk::Scripts::Utilities::ApplicationServices::UpdateTimeAfterFocusSignal;

AutoCooldownTimer::AutoCooldownTimer(std::shared_ptr<Engine::SignalBus> signalBus_, int minMinutes_,
                                     int minHours_, int minDays_)
    : signalBus(std::move(signalBus_)), minDays(minDays_), minHours(minHours_), minMinutes(minMinutes_) {
    if (!signalBus) throw Engine::ArgumentNullException("signalBus");
}

// Both subscriptions hold lambdas that capture this, so they must end before the object does.
AutoCooldownTimer::~AutoCooldownTimer() {
    timer.Dispose();
    focus.Dispose();
}

int64_t AutoCooldownTimer::GetCycleByTime(int64_t seconds) const {
    // Dividing as double keeps the fractions: with minMinutes at 60, 3600 seconds is exactly 60.0
    // and ticks by the second, while 3601 already ticks by the minute.
    const double t = static_cast<double>(seconds);
    if (t / 86400.0 > minDays) return 86400;
    if (t / 3600.0 > minHours) return 3600;
    if (t / 60.0 > minMinutes) return 60;
    return 1;
}

AutoCooldownTimer& AutoCooldownTimer::CountDown(int64_t cooldownTime, CycleCallback onEveryCycleParam,
                                                std::function<void()> onCompleteParam, int depth_) {
    currentCooldownTime = cooldownTime;
    onEveryCycle = std::move(onEveryCycleParam);
    onComplete = std::move(onCompleteParam);
    depth = depth_;
    cycle = GetCycleByTime(cooldownTime);
    // The timers made by the container's factory are never spawned from a pool, yet their callers
    // are promised the correction after a stay in the background: following starts here.
    FollowFocus();
    StartTimer();
    return *this;
}

void AutoCooldownTimer::StartTimer() {
    StopTimer();
    // Read after StopTimer has raised it, so the new ticks carry the new number.
    const uint64_t current = run;
    timer = Engine::Observable::Interval(static_cast<double>(cycle), Engine::TimeKind::Unscaled)
                .Subscribe([this, current](const int64_t&) { OnTick(current); });
}

void AutoCooldownTimer::StopTimer() {
    timer.Dispose();
    // IsRunning tests for an empty subscription, so the disposed one is replaced as well.
    timer = {};
    ++run;
}

void AutoCooldownTimer::OnTick(uint64_t tickRun) {
    if (tickRun != run) return;
    // Copies: a callback may dispose or restart the timer while it runs.
    if (CycleCallback report = onEveryCycle) report(currentCooldownTime);
    if (tickRun != run) return;
    if (currentCooldownTime <= 0) {
        Complete();
        return;
    }
    // One second is the finest cycle and the time left only shrinks, so no change is possible from
    // there.
    if (cycle != 1) {
        const int64_t next = GetCycleByTime(currentCooldownTime);
        if (next != cycle) {
            StopTimer();
            CountDown(currentCooldownTime, onEveryCycle, onComplete, depth + 1);
            return;
        }
    }
    currentCooldownTime -= cycle;
}

void AutoCooldownTimer::Complete() {
    const uint64_t completing = run;
    if (std::function<void()> done = onComplete) done();
    // A countdown that the callback started again keeps running.
    if (completing == run) Dispose();
}

void AutoCooldownTimer::OnUpdateTimeAfterFocus(const UpdateTimeAfterFocusSignal& signal) {
    // Only a running countdown has time to correct (a pooled timer follows the signal from its
    // spawn, before it counts anything).
    if (!IsRunning()) return;
    const double away = signal.MinimizeTime;
    // The negated comparison also turns away NaN, which must not reach the integer cast below.
    if (!(away > 0.0) || !std::isfinite(away)) return;
    const int64_t whole = away >= 9.0e18 ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(away);
    // Saturates at the minimum instead of wrapping round to a positive remainder; 100 seconds left
    // and 40.7 away leave 60.
    if (__builtin_sub_overflow(currentCooldownTime, whole, &currentCooldownTime))
        currentCooldownTime = std::numeric_limits<int64_t>::min();
    if (currentCooldownTime > 0) {
        StopTimer();
        CountDown(currentCooldownTime, onEveryCycle, onComplete, 0);
    } else {
        // Time that ran out in the background completes at once, without a last report of the
        // remaining seconds.
        Complete();
    }
}

void AutoCooldownTimer::Dispose() {
    StopTimer();
    onEveryCycle = nullptr;
    onComplete = nullptr;
    StopFollowingFocus();
    if (pool) {
        // Despawning calls OnDespawned, which forgets the pool.
        std::shared_ptr<Engine::IMemoryPool> owner = pool;
        // The local owner keeps the pool alive while the member is reset during this call.
        owner->Despawn(this);
    }
}

void AutoCooldownTimer::OnSpawned(std::shared_ptr<Engine::IMemoryPool> pool_) {
    pool = std::move(pool_);
    FollowFocus();
}

void AutoCooldownTimer::OnDespawned() {
    pool.reset();
    StopFollowingFocus();
}

void AutoCooldownTimer::FollowFocus() {
    // A pooled timer already follows since its spawn; a second subscription would subtract the
    // time away twice.
    if (!focus.IsEmpty()) return;
    focus = signalBus->Subscribe<UpdateTimeAfterFocusSignal>(
        [this](const UpdateTimeAfterFocusSignal& signal) { OnUpdateTimeAfterFocus(signal); });
}

void AutoCooldownTimer::StopFollowingFocus() {
    focus.Dispose();
    focus = {};
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities
