/*
 * Drives the main-thread frame loop. Each Step advances the clocks, runs posted actions, joins
 * finished workers and then runs the phases, repeating FixedUpdate until it catches up with scaled
 * time. Within a phase the order is before steps, handlers, after steps, then waiters. Posted
 * actions and the worker list each have their own mutex, and callbacks run outside those locks. A
 * std::exception from a callback is logged so that the rest of the frame continues.
 */
#include "engine/Kernel/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    // Checked under the lock that Shutdown uses to close the queue, so nothing can be queued after
    // closing; late posts are dropped.
    if (closed_) return;
    posted_.push_back(std::move(action));
}

FrameLoop::FrameLoop() : wallStart_(std::chrono::steady_clock::now()) {}

FrameLoop::~FrameLoop() {
    // Pending waits own coroutine frames; drop them while the loop still exists.
    try {
        // Joins the workers, so destruction blocks until their bodies return. Exceptions are
        // swallowed because one leaving a destructor would terminate the program.
        Shutdown();
    } catch (...) {
    }
}

float FrameLoop::DeltaTime() const {
    return InFixedStep() ? fixedDelta_ : static_cast<float>(delta_);
}

double FrameLoop::Realtime() const {
    if (!realtimeFromWallClock_) return virtualRealtime_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

double FrameLoop::Now(TimeKind kind) const {
    switch (kind) {
        case TimeKind::Scaled:
            return time_;
        case TimeKind::Unscaled:
            return unscaledTime_;
        case TimeKind::Realtime:
            return Realtime();
    }
    return time_;
}

double FrameLoop::Delta(TimeKind kind) const {
    // Realtime shares the unscaled delta; only Scaled is affected by the time scale.
    return kind == TimeKind::Scaled ? delta_ : unscaledDelta_;
}

void FrameLoop::SetTimeScale(float scale) {
    // The negated comparison also rejects NaN, which compares false with everything. Zero is
    // accepted and holds the scaled clock still.
    if (!(scale >= 0.0f) || !std::isfinite(scale))
        throw ArgumentOutOfRangeException("timeScale", std::to_string(scale),
                                          "Time scale must be zero or more.");
    timeScale_ = scale;
}

void FrameLoop::SetFixedDeltaTime(float step) {
    // Zero must be refused, because the catch-up loop in Step would never advance with it.
    if (!(step > 0.0f) || !std::isfinite(step))
        throw ArgumentOutOfRangeException("fixedDeltaTime", std::to_string(step),
                                          "The fixed step must be positive.");
    fixedDelta_ = step;
}

Subscription FrameLoop::Add(FramePhase phase, std::function<void()> handler) {
    auto h = std::make_shared<Handler>(Handler{std::move(handler), true});
    phases_[static_cast<int>(phase)].handlers.push_back(h);
    std::weak_ptr<Handler> weak = h;
    std::weak_ptr<int> life = life_;
    // The raw this pointer is used only while life_ exists. Clearing alive matters during
    // delivery: RunPhase walks a copy of the list, and the flag makes it skip a handler removed
    // mid-phase.
    return Subscription::Create([this, weak, life, phase] {
        auto strong = weak.lock();
        if (!strong || life.expired()) return;
        strong->alive = false;
        std::erase(phases_[static_cast<int>(phase)].handlers, strong);
    });
}

void FrameLoop::SetPhaseOrder(FramePhase phase, std::vector<std::function<void()>> beforeHandlers,
                              std::vector<std::function<void()>> afterHandlers) {
    auto& p = phases_[static_cast<int>(phase)];
    p.before = std::move(beforeHandlers);
    p.after = std::move(afterHandlers);
}

// The poll runs once each time the phase runs, until it returns true.
void FrameLoop::AddWaiter(FramePhase phase, std::function<bool()> poll) {
    phases_[static_cast<int>(phase)].waiters.push_back(std::move(poll));
}

size_t FrameLoop::WaiterCount() const {
    size_t n = 0;
    for (auto& p : phases_) n += p.waiters.size();
    return n;
}

void FrameLoop::RunSteps(const std::vector<std::function<void()>>& steps) {
    for (auto& step : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void FrameLoop::RunPhase(FramePhase phase) {
    phase_ = phase;
    auto& p = phases_[static_cast<int>(phase)];
    RunSteps(p.before);
    // The copy lets handlers add or remove others while running; one added now first runs the next
    // time the phase does.
    auto handlers = p.handlers;
    for (auto& h : handlers) {
        if (!h->alive) continue;
        try {
            h->fn();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    RunSteps(p.after);
    // Waiters added while these run wait for the next time the phase comes round.
    auto waiters = std::move(p.waiters);
    p.waiters.clear();
    std::vector<std::function<bool()>> keep;
    for (auto& w : waiters) {
        // Starts as true so that a poll that throws is dropped instead of being retried.
        bool done = true;
        try {
            done = w();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        if (!done) keep.push_back(std::move(w));
    }
    // Keep the survivors ahead of the newcomers so waits complete in the order they began.
    if (!keep.empty()) {
        for (auto& w : p.waiters) keep.push_back(std::move(w));
        p.waiters = std::move(keep);
    }
}

void FrameLoop::Step(double unscaledDelta) {
    if (!IsMainThread())
        throw InvalidOperationException("The frame loop can only be stepped on the main thread.");
    if (inFrame_) throw InvalidOperationException("A frame cannot be stepped from inside a frame.");
    if (!(unscaledDelta >= 0.0) || !std::isfinite(unscaledDelta))
        throw ArgumentOutOfRangeException("unscaledDelta", std::to_string(unscaledDelta));
    inFrame_ = true;
    // Resets the flags on every exit, including an exception that RunPhase does not catch, so that
    // a later Step is not refused as nested.
    struct FrameEnd {
        FrameLoop* self;
        ~FrameEnd() {
            self->inFrame_ = false;
            self->inFixedStep_ = false;
        }
    } end{this};

    ++frameCount_;
    unscaledDelta_ = unscaledDelta;
    // With a time scale of 0.5, a frame of 0.02 s moves the unscaled clock by 0.02 and the scaled
    // one by 0.01.
    delta_ = unscaledDelta * static_cast<double>(timeScale_);
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    if (!realtimeFromWallClock_) virtualRealtime_ += unscaledDelta_;

    DrainPosted();
    ReapWorkers(false);
    RunPhase(FramePhase::EarlyUpdate);

    // Fixed steps catch the physics clock up with the scaled clock.
    const double step = fixedDelta_;
    // With a step of 0.02 and scaled time 0.05, two steps run and about 0.01 stays for later
    // frames. The small tolerance keeps rounding from delaying a step that is due.
    while (fixedTime_ + step <= time_ + 1e-9) {
        fixedTime_ += step;
        inFixedStep_ = true;
        RunPhase(FramePhase::FixedUpdate);
        inFixedStep_ = false;
    }

    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::EndOfFrame);
}

void FrameLoop::StepFrames(int frames, double unscaledDelta) {
    for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

void FrameLoop::RunFor(double seconds, double unscaledDelta) {
    // Ten additions of 0.1 give slightly less than 1.0 in doubles; without the tolerance, running
    // for one second from zero would take an eleventh frame.
    const double end = unscaledTime_ + seconds - 1e-9;
    while (unscaledTime_ < end) Step(unscaledDelta);
}

// The condition is tested before each step and once after the last, so maxFrames of zero only
// tests it.
bool FrameLoop::RunUntil(const std::function<bool()>& done, int maxFrames, double unscaledDelta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(unscaledDelta);
    }
    return done();
}

void FrameLoop::RunRealTime(const std::function<bool()>& done, int targetFps) {
    using clock = std::chrono::steady_clock;
    if (targetFps <= 0) throw ArgumentOutOfRangeException("targetFps", std::to_string(targetFps));
    realtimeFromWallClock_ = true;
    // Moves the start back by the virtual time already elapsed, so Realtime() carries on from
    // there: after 12 virtual seconds it continues from 12.
    wallStart_ = clock::now() -
                 std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(virtualRealtime_));
    const auto frame = std::chrono::duration<double>(1.0 / targetFps);
    auto last = clock::now();
    while (!quitting_ && !done()) {
        auto next = last + std::chrono::duration_cast<clock::duration>(frame);
        std::this_thread::sleep_until(next);
        auto now = clock::now();
        // A stall (debugger, slow machine) must not flood the fixed step.
        double dt = std::min(std::chrono::duration<double>(now - last).count(), 1.0 / 3.0);
        // Takes the true time, so whatever exceeded the cap is discarded, not carried over. A
        // stall of 2 s advances the frame clocks by a third of a second at most.
        last = now;
        Step(dt);
    }
}

size_t FrameLoop::DrainPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queue_->mutex_);
        // Swapping out the batch lets actions run unlocked, so an action may call Post without
        // deadlock; what it posts waits for the next drain.
        batch.swap(queue_->posted_);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    return batch.size();
}

void FrameLoop::StartWorker(std::function<void()> body) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread t([body = std::move(body), done]() mutable {
        body();
        // Set after the body returns, so ReapWorkers can join the thread with almost no waiting.
        done->store(true);
    });
    std::lock_guard lock(workerMutex_);
    workers_.push_back(Worker{std::move(t), done});
}

void FrameLoop::ReapWorkers(bool all) {
    std::vector<Worker> finished;
    {
        std::lock_guard lock(workerMutex_);
        // Running workers stay in front and finished ones move to the tail. With all set, the
        // predicate is false for each worker, so every one is taken.
        auto it = std::stable_partition(workers_.begin(), workers_.end(),
                                        [all](const Worker& w) { return !all && !w.done->load(); });
        std::move(it, workers_.end(), std::back_inserter(finished));
        workers_.erase(it, workers_.end());
    }
    // Joined outside the lock, so a worker still running can call StartWorker without deadlock.
    for (auto& w : finished)
        if (w.thread.joinable()) w.thread.join();
}

void FrameLoop::JoinWorkers() {
    ReapWorkers(true);
}

void FrameLoop::SetPaused(bool paused) {
    paused_ = paused;
    ApplicationPause.Invoke(paused);
}

void FrameLoop::SetFocused(bool focused) {
    ApplicationFocus.Invoke(focused);
}

void FrameLoop::Quit() {
    if (quitting_) return;
    // Set before the event, so a handler that calls Quit again returns at once. RunRealTime sees
    // the flag before its next frame.
    quitting_ = true;
    ApplicationQuit.Invoke();
}

void FrameLoop::Shutdown() {
    // Comes before closing the queue, because workers may still post while finishing. Those
    // actions are discarded below, not run.
    JoinWorkers();
    {
        std::lock_guard lock(queue_->mutex_);
        queue_->closed_ = true;
    }
    // Destroying waiters and posted actions may destroy coroutine frames, which may post or
    // add more; repeat until nothing is left.
    for (int round = 0; round < 100; ++round) {
        bool any = false;
        for (auto& p : phases_) {
            // Moved to a local first, so a destructor that adds a waiter does not modify the
            // vector being destroyed.
            auto waiters = std::move(p.waiters);
            p.waiters.clear();
            any = any || !waiters.empty();
        }
        std::vector<std::function<void()>> posted;
        {
            std::lock_guard lock(queue_->mutex_);
            posted.swap(queue_->posted_);
        }
        any = any || !posted.empty();
        // Destroyed outside the lock, because a destructor that calls Post would need the same
        // mutex.
        posted.clear();
        if (!any) break;
    }
    for (auto& p : phases_) {
        // Marks handlers dead as well as dropping them, so a phase still walking its copy skips
        // them.
        for (auto& h : p.handlers) h->alive = false;
        p.handlers.clear();
        p.before.clear();
        p.after.clear();
    }
    ApplicationPause.Clear();
    ApplicationFocus.Clear();
    ApplicationQuit.Clear();
}

}  // namespace Engine
