/*
 * Measures running time as a banked sum plus the stretch since the last start, both taken from the
 * main loop's clock. The manager moves each stopwatch between an active list and a pool, and
 * application pauses reach the active ones only.
 */
#include "services/Core/AnalyticServices/UnScaleInGameStopWatchManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"

namespace Core::AnalyticServices {

namespace {
double Now() {
    return Engine::Runtime::Current().Loop().Realtime();
}
}  // namespace

void UnScaleInGameStopWatch::Reset() {
    elapsed_ = 0.0;
    startedAt_ = Now();
    isPaused = false;
}

void UnScaleInGameStopWatch::Pause() {
    // A second Pause would bank the same stretch again, with the paused gap added.
    if (isPaused) return;
    elapsed_ += Now() - startedAt_;
    isPaused = true;
}

void UnScaleInGameStopWatch::Resume() {
    if (!isPaused) return;
    startedAt_ = Now();
    isPaused = false;
}

double UnScaleInGameStopWatch::RunningSeconds() const {
    // Started at 10.0, paused at 12.5, resumed at 20.0 and read at 21.0, it gives 2.5 + 1.0 = 3.5
    // seconds.
    return isPaused ? elapsed_ : elapsed_ + (Now() - startedAt_);
}

int64_t UnScaleInGameStopWatch::GetTime() const {
    // The small addend absorbs rounding error: 1000.9999999999999 gives 1001, where floor alone
    // would give 1000.
    return static_cast<int64_t>(std::floor(RunningSeconds() * 1000.0 + 1e-6));
}

std::shared_ptr<UnScaleInGameStopWatch> UnScaleInGameStopWatchManager::StartNew() {
    std::shared_ptr<UnScaleInGameStopWatch> stopWatch;
    if (!pool.empty()) {
        stopWatch = std::move(pool.back());
        pool.pop_back();
    } else {
        stopWatch = std::make_shared<UnScaleInGameStopWatch>();
    }
    // A pooled stopwatch is still paused and holds its last reading.
    stopWatch->Reset();
    activeTimers.push_back(stopWatch);
    return stopWatch;
}

int64_t UnScaleInGameStopWatchManager::Stop(const std::shared_ptr<UnScaleInGameStopWatch>& stopWatch) {
    if (!stopWatch) throw Engine::ArgumentNullException("stopWatch");
    stopWatch->Pause();
    auto it = std::find(activeTimers.begin(), activeTimers.end(), stopWatch);
    // Pooling it again would hand one stopwatch to two later callers.
    if (it == activeTimers.end()) return stopWatch->GetTime();
    activeTimers.erase(it);
    pool.push_back(stopWatch);
    return stopWatch->GetTime();
}

void UnScaleInGameStopWatchManager::OnApplicationPause(bool pauseStatus) {
    for (auto& stopWatch : activeTimers) {
        if (pauseStatus)
            stopWatch->Pause();
        else
            stopWatch->Resume();
    }
}

}  // namespace Core::AnalyticServices
