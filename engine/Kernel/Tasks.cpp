/*
 * Builds waits, combinators and a semaphore on TaskCompletionSource. The timed and conditional
 * waits rest on PollWait, which gives the frame loop a function that returns true once the wait is
 * over, while cancellation completes the same source from outside. Combinators register callbacks
 * on their input tasks, and the semaphore keeps a queue of sources that Release completes in
 * order. Several parties may try to complete one source; the first wins and the Try calls of the
 * others do nothing.
 */
#include "engine/Kernel/Tasks.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

namespace {

// Keeps a cancellation registration for as long as the wait that owns it.
struct ScopedRegistration {
    Subscription registration;
    ScopedRegistration() = default;
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;
    ~ScopedRegistration() { registration.Dispose(); }
};

// A wait completed by a frame-loop poll: `ready` is asked each time the phase runs.
Task<> PollWait(FramePhase phase, std::function<bool()> ready, CancellationToken ct) {
    if (ct.IsCancellationRequested()) return FromCanceled();
    TaskCompletionSource<> tcs;
    auto reg = std::make_shared<ScopedRegistration>();
    if (ct.CanBeCanceled()) reg->registration = ct.Register([tcs] { tcs.TrySetCanceled(); });
    Runtime::Current().Loop().AddWaiter(phase, [tcs, reg, ready = std::move(ready)] {
        // A cancellation may have completed the source between polls; returning true then ends the
        // polling.
        if (tcs.IsCompleted()) return true;
        bool done = false;
        try {
            done = ready();
        } catch (...) {
            reg->registration.Dispose();
            tcs.TrySetException(std::current_exception());
            return true;
        }
        if (!done) return false;
        // Disposed before completing, since completion resumes the waiter inline and its code may
        // cancel the token.
        reg->registration.Dispose();
        tcs.TrySetResult();
        return true;
    });
    return tcs.GetTask();
}

}  // namespace

Task<> Delay(double seconds, TimeKind kind, CancellationToken ct) {
    auto& loop = Runtime::Current().Loop();
    const double start = loop.Now(kind);
    const int64_t startFrame = loop.FrameCount();
    return PollWait(
        FramePhase::Update,
        [&loop, start, startFrame, seconds, kind] {
            // The frame test keeps a zero or negative delay from ending in the frame it began. The
            // tolerance accepts a clock difference that rounding left just short, such as
            // 0.99999999995 for 1 second.
            return loop.FrameCount() > startFrame && loop.Now(kind) - start >= seconds - 1e-9;
        },
        std::move(ct));
}

Task<> DelayFrame(int frames, FramePhase phase, CancellationToken ct) {
    if (frames < 0) throw ArgumentOutOfRangeException("frames", std::to_string(frames));
    auto& loop = Runtime::Current().Loop();
    // Zero frames counts as one: at frame 10, both 0 and 1 give target 11, and 3 gives 13.
    const int64_t target = loop.FrameCount() + (frames == 0 ? 1 : frames);
    return PollWait(
        phase, [&loop, target] { return loop.FrameCount() >= target; }, std::move(ct));
}

Task<> NextFrame(CancellationToken ct) {
    return DelayFrame(1, FramePhase::Update, std::move(ct));
}

Task<> Yield(FramePhase phase, CancellationToken ct) {
    return PollWait(
        phase, [] { return true; }, std::move(ct));
}

Task<> WaitForEndOfFrame(CancellationToken ct) {
    return Yield(FramePhase::EndOfFrame, std::move(ct));
}

Task<> WaitForFixedUpdate(CancellationToken ct) {
    return Yield(FramePhase::FixedUpdate, std::move(ct));
}

Task<> WaitUntil(std::function<bool()> predicate, FramePhase phase, CancellationToken ct) {
    if (ct.IsCancellationRequested()) return FromCanceled();
    try {
        if (predicate()) return CompletedTask();
    } catch (...) {
        // A predicate that throws here yields a failed task, just as it does later inside
        // PollWait.
        return FromException(std::current_exception());
    }
    return PollWait(phase, std::move(predicate), std::move(ct));
}

Task<> WaitWhile(std::function<bool()> predicate, FramePhase phase, CancellationToken ct) {
    return WaitUntil([p = std::move(predicate)] { return !p(); }, phase, std::move(ct));
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    struct Shared {
        TaskCompletionSource<> tcs;
        size_t remaining;
    };
    auto shared = std::make_shared<Shared>(Shared{{}, tasks.size()});
    if (tasks.empty()) return CompletedTask();
    for (auto& task : tasks) {
        // Tasks that have already ended run this callback during the loop. The counter starts at
        // the full size, so three successes take it to 2, 1 and 0, and only the last completes the
        // result.
        task.OnCompleted([shared, task] {
            if (shared->tcs.IsCompleted()) return;
            // A cancelled task carries an exception too, so it ends the whole wait as cancelled.
            if (auto e = task.Exception()) {
                shared->tcs.TrySetException(e);
                return;
            }
            if (--shared->remaining == 0) shared->tcs.TrySetResult();
        });
    }
    return shared->tcs.GetTask();
}

Task<int> WhenAny(std::vector<Task<>> tasks) {
    if (tasks.empty()) throw ArgumentException("At least one task is required.", "tasks");
    TaskCompletionSource<int> tcs;
    for (size_t i = 0; i < tasks.size(); ++i) {
        // Later finishers are ignored. If several tasks have already ended, the lowest index wins,
        // because their callbacks run in the order of this loop.
        tasks[i].OnCompleted([tcs, i] { tcs.TrySetResult(static_cast<int>(i)); });
    }
    return tcs.GetTask();
}

bool SwitchToMainThread::await_ready() const noexcept {
    return queue_->IsMainThread();
}

void SwitchToMainThread::await_suspend(std::coroutine_handle<> h) const {
    // The queued action owns the coroutine until it runs; dropped unrun, it destroys it.
    struct Owned {
        std::coroutine_handle<> h;
        explicit Owned(std::coroutine_handle<> handle) : h(handle) {}
        Owned(const Owned&) = delete;
        Owned& operator=(const Owned&) = delete;
        ~Owned() {
            if (h) detail::DestroyAbandoned({h});
        }
    };
    auto owned = std::make_shared<Owned>(h);
    queue_->Post([owned] {
        // Cleared before resuming: the coroutine may finish and free its own frame, which Owned
        // must not destroy again.
        auto handle = std::exchange(owned->h, nullptr);
        detail::ResumeNow(handle);
    });
}

SemaphoreSlim::SemaphoreSlim(int initialCount, int maxCount) : impl_(std::make_shared<SemaphoreImpl>()) {
    if (maxCount <= 0) throw ArgumentOutOfRangeException("maxCount", std::to_string(maxCount));
    if (initialCount < 0 || initialCount > maxCount)
        throw ArgumentOutOfRangeException("initialCount", std::to_string(initialCount));
    impl_->count = initialCount;
    impl_->max = maxCount;
}

Task<> SemaphoreSlim::WaitAsync(CancellationToken ct) {
    if (ct.IsCancellationRequested()) return FromCanceled();
    // Release raises the count only once the queue is empty, so a free slot means that no live
    // waiter is queued and taking it overtakes nobody.
    if (impl_->count > 0) {
        --impl_->count;
        return CompletedTask();
    }
    TaskCompletionSource<> tcs;
    impl_->waiters.push_back(tcs);
    if (ct.CanBeCanceled()) {
        // Weak, so that a long-lived token does not keep the semaphore alive.
        std::weak_ptr<SemaphoreImpl> weak = impl_;
        auto reg = std::make_shared<Subscription>();
        *reg = ct.Register([weak, tcs] {
            if (tcs.TrySetCanceled()) {
                if (auto impl = weak.lock()) {
                    // A cancelled waiter gives up its place in the queue.
                    for (auto it = impl->waiters.begin(); it != impl->waiters.end(); ++it)
                        if (it->IsCompleted()) {
                            impl->waiters.erase(it);
                            break;
                        }
                }
            }
        });
        tcs.GetTask().OnCompleted([reg] { reg->Dispose(); });
    }
    return tcs.GetTask();
}

void SemaphoreImpl::Release() {
    // Waiters that were already cancelled refuse the result and are skipped. With a count of 0 and
    // two live waiters, two releases complete both and leave the count at 0; a third raises it to
    // 1.
    while (!waiters.empty()) {
        auto next = waiters.front();
        waiters.pop_front();
        if (next.TrySetResult()) return;  // the count passes straight to the next waiter
    }
    if (count >= max)
        throw InvalidOperationException(
            "Adding the specified count to the semaphore would cause it to exceed its maximum count.");
    ++count;
}

void SemaphoreSlim::Release() {
    impl_->Release();
}

SemaphoreSlim::Releaser& SemaphoreSlim::Releaser::operator=(Releaser&& o) noexcept {
    if (this != &o) {
        // Assigning over a held lock releases it, but only after the new one is in place, because
        // Release can run a waiter's code inline. An exception leaving this noexcept function
        // would terminate the program.
        auto old = std::move(impl_);
        impl_ = std::move(o.impl_);
        if (old) {
            try {
                old->Release();
            } catch (...) {
            }
        }
    }
    return *this;
}

SemaphoreSlim::Releaser::~Releaser() {
    if (auto impl = std::move(impl_)) {
        try {
            impl->Release();
        } catch (...) {
        }
    }
}

Task<std::shared_ptr<SemaphoreSlim::Releaser>> SemaphoreSlim::LockAsync(CancellationToken ct) {
    // A cancelled wait throws here, so no Releaser is made. The semaphore object must outlive the
    // wait, as *this is read after it.
    co_await WaitAsync(std::move(ct));
    co_return std::make_shared<Releaser>(*this);
}

}  // namespace Engine
