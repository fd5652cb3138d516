#pragma once
// The frame loop and its clocks: a virtual clock that tests and headless runs step frame by
// frame, or the real-time driver of the app. The runtime owns the loop (Runtime::Current().Loop())
// and sets which systems run in each phase (the frame order, Runtime.cpp).
//
// A frame runs, in order: the main-thread queue, EarlyUpdate, as many FixedUpdate steps as the
// scaled time allows (0.02 s each by default), Update, LateUpdate, EndOfFrame. In a phase the
// systems placed before the handlers run first, then the handlers added with Add, then the
// systems placed after them, then the phase's waiters.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Event.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

enum class FramePhase { EarlyUpdate, FixedUpdate, Update, LateUpdate, EndOfFrame };
inline constexpr int kFramePhaseCount = 5;

// Which clock a wait, tween or countdown reads.
enum class TimeKind {
    Scaled,    // game time: stops at time scale 0
    Unscaled,  // frame time without the time scale
    Realtime,  // time since start-up (the virtual clock in tests, the steady clock in the app)
};

// Work handed to the main thread. Shared, so that a worker can hold on to it past its loop: what
// is posted after the loop has ended is dropped.
class MainThreadQueue {
public:
    // Thread-safe.
    void Post(std::function<void()> action);
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_.load(); }

private:
    friend class FrameLoop;
    std::atomic<std::thread::id> mainThread_{std::this_thread::get_id()};
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    bool closed_ = false;
};

class FrameLoop {
public:
    FrameLoop();
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // --- driving ---------------------------------------------------------------------------
    // Runs one frame that lasted `unscaledDelta` seconds.
    void Step(double unscaledDelta = kDefaultFrame);
    void StepFrames(int frames, double unscaledDelta = kDefaultFrame);
    // Steps frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds, double unscaledDelta = kDefaultFrame);
    // Steps until `done` holds (checked before each frame); false when `maxFrames` ran out first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000,
                  double unscaledDelta = kDefaultFrame);
    // Drives frames on the wall clock at `targetFps` until `done` holds or Quit() is called.
    void RunRealTime(const std::function<bool()>& done, int targetFps = 60);

    // --- clocks ----------------------------------------------------------------------------
    float DeltaTime() const;  // the fixed step inside FixedUpdate
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    float Time() const { return static_cast<float>(InFixedStep() ? fixedTime_ : time_); }
    float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
    float RealtimeSinceStartup() const { return static_cast<float>(Realtime()); }
    double TimeAsDouble() const { return InFixedStep() ? fixedTime_ : time_; }
    double UnscaledTimeAsDouble() const { return unscaledTime_; }
    double Realtime() const;
    double Now(TimeKind kind) const;
    double Delta(TimeKind kind) const;

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    float FixedDeltaTime() const { return fixedDelta_; }
    void SetFixedDeltaTime(float step);
    int64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }
    FramePhase CurrentPhase() const { return phase_; }
    bool InFrame() const { return inFrame_; }

    // --- per-frame handlers ----------------------------------------------------------------
    // Called every time the phase runs, in the order they were added, over a snapshot.
    Subscription Add(FramePhase phase, std::function<void()> handler);
    // Called each time the phase runs until it returns true; then it is dropped.
    // Used by waits: the callback owns whatever it resumes.
    void AddWaiter(FramePhase phase, std::function<bool()> poll);
    size_t WaiterCount() const;

    // The systems of a phase, placed before and after its handlers (the runtime's frame order).
    void SetPhaseOrder(FramePhase phase, std::vector<std::function<void()>> beforeHandlers,
                       std::vector<std::function<void()>> afterHandlers);

    // --- main thread -----------------------------------------------------------------------
    // Thread-safe: runs `action` on the main thread at the start of the next frame.
    void Post(std::function<void()> action) { queue_->Post(std::move(action)); }
    // What a worker captures to post to this loop (Post on the main thread, in the next frame).
    const std::shared_ptr<MainThreadQueue>& MainQueue() const { return queue_; }
    // Runs what has been posted so far (main thread only).
    size_t DrainPosted();
    bool IsMainThread() const { return queue_->IsMainThread(); }
    // Makes the calling thread the main thread (the loop's creator is the default).
    void BindToCurrentThread() { queue_->mainThread_.store(std::this_thread::get_id()); }

    // Runs `body` on a new worker thread; the loop joins its workers so that none outlives it.
    void StartWorker(std::function<void()> body);
    void JoinWorkers();

    // --- application life cycle ------------------------------------------------------------
    Event<bool> ApplicationPause;  // true: going to the background
    Event<bool> ApplicationFocus;
    Event<> ApplicationQuit;
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void Quit();
    bool IsPaused() const { return paused_; }
    bool IsQuitting() const { return quitting_; }

    // Joins the workers and drops every handler, waiter and posted action (pending waits are
    // destroyed); posts that come later are dropped. The runtime calls it when it ends.
    void Shutdown();

    static constexpr double kDefaultFrame = 1.0 / 60.0;

private:
    struct Handler {
        std::function<void()> fn;
        bool alive = true;
    };
    struct Phase {
        std::vector<std::function<void()>> before, after;
        std::vector<std::shared_ptr<Handler>> handlers;
        std::vector<std::function<bool()>> waiters;
    };

    void RunPhase(FramePhase phase);
    void RunSteps(const std::vector<std::function<void()>>& steps);
    void ReapWorkers(bool all);

    Phase phases_[kFramePhaseCount];

    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, virtualRealtime_ = 0;
    double delta_ = 0, unscaledDelta_ = 0;
    float timeScale_ = 1.0f;
    float fixedDelta_ = 0.02f;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false, inFrame_ = false;
    FramePhase phase_ = FramePhase::EarlyUpdate;
    bool realtimeFromWallClock_ = false;
    std::chrono::steady_clock::time_point wallStart_;
    bool paused_ = false, quitting_ = false;

    std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex workerMutex_;
    std::vector<Worker> workers_;
    // Lets handler subscriptions outlive the loop safely.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The time accessors of the current runtime's loop, for code that reads time the way game code
// does.
namespace Time {
inline float DeltaTime() {
    return Runtime::Current().Loop().DeltaTime();
}
inline float UnscaledDeltaTime() {
    return Runtime::Current().Loop().UnscaledDeltaTime();
}
inline float GameTime() {
    return Runtime::Current().Loop().Time();
}
inline float UnscaledTime() {
    return Runtime::Current().Loop().UnscaledTime();
}
inline float RealtimeSinceStartup() {
    return Runtime::Current().Loop().RealtimeSinceStartup();
}
inline float TimeScale() {
    return Runtime::Current().Loop().TimeScale();
}
inline void SetTimeScale(float scale) {
    Runtime::Current().Loop().SetTimeScale(scale);
}
inline float FixedDeltaTime() {
    return Runtime::Current().Loop().FixedDeltaTime();
}
inline int64_t FrameCount() {
    return Runtime::Current().Loop().FrameCount();
}
}  // namespace Time

}  // namespace Engine
