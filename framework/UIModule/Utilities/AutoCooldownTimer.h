#pragma once
// A cooldown that ticks by the day, hour, minute or second depending on how much time is left,
// reports the remaining seconds at every tick and corrects itself for the time the application
// spent in the background (UpdateTimeAfterFocusSignal).
//
//   auto timer = timerFactory->Create();                       // IFactory<AutoCooldownTimer>
//   timer->CountDown(seconds, [&](int64_t left) { ... }, [&] { ... });
//   ...
//   timer->Dispose();                                          // stops it (back to its pool)
//
// Ticks run on unscaled frame time: a cooldown does not stop with the game's time scale, and the
// time away from the foreground, when no frame runs, comes through the focus signal. The value
// reported at a tick is the remaining time before that tick is counted, so a 3-second countdown
// reports 3, 2, 1 and 0 at 1, 2, 3 and 4 seconds and completes at 4 seconds.
//
// A timer follows the focus signal while it counts down (made by a factory) and, in a memory pool,
// from its spawn to its despawn; the signal corrects only a running countdown.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Kernel/Container/MemoryPool.h"
#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Disposable.h"
#include "framework/Utilities/ApplicationServices/ApplicationSignals.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

class AutoCooldownTimer final : public Engine::IDisposable,
                                public Engine::IPoolable<std::shared_ptr<Engine::IMemoryPool>> {
public:
    using CycleCallback = std::function<void(int64_t remainingSeconds)>;

    explicit AutoCooldownTimer(std::shared_ptr<Engine::SignalBus> signalBus, int minMinutes = 60,
                               int minHours = 24, int minDays = 30);
    // Stops ticking; what Dispose does beyond that (the callbacks, the pool) is left to Dispose.
    ~AutoCooldownTimer() override;
    AutoCooldownTimer(const AutoCooldownTimer&) = delete;
    AutoCooldownTimer& operator=(const AutoCooldownTimer&) = delete;

    // Starts (or restarts) the countdown of `cooldownTime` seconds; returns the timer, the handle
    // to dispose. `depth` counts the restarts when the cycle length changes.
    AutoCooldownTimer& CountDown(int64_t cooldownTime, CycleCallback onEveryCycleParam,
                                 std::function<void()> onCompleteParam = {}, int depth = 0);
    // 86400 while more than minDays days remain, 3600 while more than minHours hours, 60 while more
    // than minMinutes minutes, else 1.
    int64_t GetCycleByTime(int64_t seconds) const;

    int64_t CurrentCooldownTime() const { return currentCooldownTime; }
    bool IsRunning() const { return !timer.IsEmpty(); }

    // Stops the countdown, drops both callbacks and returns the timer to its pool when it has one.
    void Dispose() override;
    void OnSpawned(std::shared_ptr<Engine::IMemoryPool> pool) override;
    void OnDespawned() override;

private:
    void StartTimer();
    void StopTimer();
    void OnTick(uint64_t run);
    void Complete();
    void OnUpdateTimeAfterFocus(
        const Grundwerk::Scripts::Utilities::ApplicationServices::UpdateTimeAfterFocusSignal& signal);
    void FollowFocus();
    void StopFollowingFocus();

    std::shared_ptr<Engine::SignalBus> signalBus;
    int minDays;
    int minHours;
    int minMinutes;
    int64_t currentCooldownTime = 0;
    int64_t cycle = 1;
    int depth = 0;
    CycleCallback onEveryCycle;
    std::function<void()> onComplete;
    std::shared_ptr<Engine::IMemoryPool> pool;
    Engine::Subscription timer;
    Engine::Subscription focus;
    // Changes whenever the repeating timer starts or stops: a tick of an earlier one is dropped.
    uint64_t run = 0;
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities
