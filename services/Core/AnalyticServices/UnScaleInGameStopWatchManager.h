#pragma once
// Stopwatches that measure play time only: every stopwatch handed out stops while the
// application is paused. Readings come from the main loop's real-time clock (the virtual clock
// in tests).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Scene/Component.h"

namespace Core::AnalyticServices {

class UnScaleInGameStopWatch {
public:
    // A new stopwatch runs from zero.
    UnScaleInGameStopWatch() { Reset(); }

    void Reset();
    void Pause();
    void Resume();
    bool IsPaused() const { return isPaused; }
    // Milliseconds elapsed while running.
    int64_t GetTime() const;

private:
    double RunningSeconds() const;

    double startedAt_ = 0.0;
    double elapsed_ = 0.0;
    bool isPaused = false;
};

class UnScaleInGameStopWatchManager final : public Engine::Component {
public:
    UnScaleInGameStopWatchManager() = default;
    UnScaleInGameStopWatchManager(const UnScaleInGameStopWatchManager&) = delete;
    UnScaleInGameStopWatchManager& operator=(const UnScaleInGameStopWatchManager&) = delete;

    // A stopwatch from the pool (or a new one), reset and running.
    std::shared_ptr<UnScaleInGameStopWatch> StartNew();
    // Pauses the stopwatch, returns it to the pool and answers its milliseconds; the caller must
    // not use it afterwards. Stopping one that is not active (stopped already) only answers its
    // reading.
    int64_t Stop(const std::shared_ptr<UnScaleInGameStopWatch>& stopWatch);

    size_t ActiveCount() const { return activeTimers.size(); }
    size_t PooledCount() const { return pool.size(); }

protected:
    void OnApplicationPause(bool pauseStatus) override;

private:
    std::vector<std::shared_ptr<UnScaleInGameStopWatch>> pool;
    std::vector<std::shared_ptr<UnScaleInGameStopWatch>> activeTimers;
};

}  // namespace Core::AnalyticServices
