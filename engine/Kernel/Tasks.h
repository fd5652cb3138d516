#pragma once
// Waits on the main loop, combinators, worker threads and a one-at-a-time lock.
//
// Every wait resumes its caller on the main thread, in the phase it names (Update unless
// said otherwise), never in the frame in which it began.
#include <deque>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/Kernel/Cancellation.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Task.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

// Completes once `seconds` have passed on the chosen clock.
Task<> Delay(double seconds, TimeKind kind = TimeKind::Scaled, CancellationToken ct = {});
// Completes after `frames` more frames have reached the phase.
Task<> DelayFrame(int frames, FramePhase phase = FramePhase::Update, CancellationToken ct = {});
// Completes in the next frame's Update.
Task<> NextFrame(CancellationToken ct = {});
// Completes the next time the phase runs (later in this frame when it has not run yet).
Task<> Yield(FramePhase phase = FramePhase::Update, CancellationToken ct = {});
Task<> WaitForEndOfFrame(CancellationToken ct = {});
Task<> WaitForFixedUpdate(CancellationToken ct = {});
// Completes once `predicate` holds: at once when it already does, else when a later phase finds it.
Task<> WaitUntil(std::function<bool()> predicate, FramePhase phase = FramePhase::Update,
                 CancellationToken ct = {});
Task<> WaitWhile(std::function<bool()> predicate, FramePhase phase = FramePhase::Update,
                 CancellationToken ct = {});

// A task that ends when `task` ends, with its error but without its value.
template <class T>
Task<> AsVoid(Task<T> task) {
    if (task.IsCompleted()) {
        if (auto e = task.Exception()) return FromException(e);
        return CompletedTask();
    }
    TaskCompletionSource<> tcs;
    task.OnCompleted([tcs, task] {
        if (auto e = task.Exception())
            tcs.TrySetException(e);
        else
            tcs.TrySetResult();
    });
    return tcs.GetTask();
}

// Completes when every task has succeeded, or fails at once with the first error that occurs.
Task<> WhenAll(std::vector<Task<>> tasks);

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<Task<>> plain;
    plain.reserve(tasks.size());
    for (auto& t : tasks) plain.push_back(AsVoid(t));
    co_await WhenAll(std::move(plain));
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& t : tasks) results.push_back(t.Result());
    co_return results;
}

namespace detail {
// g++ 12 cannot copy a parameter pack into a coroutine frame; a tuple goes through.
template <class... T>
Task<std::tuple<T...>> WhenAllOfTuple(std::tuple<Task<T>...> tasks) {
    co_await WhenAll(std::apply([](auto&... t) { return std::vector<Task<>>{AsVoid(t)...}; }, tasks));
    co_return std::apply([](auto&... t) { return std::tuple<T...>(t.Result()...); }, tasks);
}
}  // namespace detail

template <class... T>
requires(sizeof...(T) > 1 && (!std::is_void_v<T> && ...)) Task<std::tuple<T...>> WhenAll(Task<T>... tasks) {
    return detail::WhenAllOfTuple<T...>(std::tuple<Task<T>...>(std::move(tasks)...));
}

// Completes with the index of the first task to end (succeeded, failed or cancelled).
Task<int> WhenAny(std::vector<Task<>> tasks);

// Runs `work` on a worker thread; the task completes on the main thread with its result.
template <class F>
auto RunOnWorker(F work) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    TaskCompletionSource<R> tcs;
    FrameLoop& loop = Runtime::Current().Loop();
    loop.StartWorker([work = std::move(work), tcs, &loop]() mutable {
        std::exception_ptr error;
        if constexpr (std::is_void_v<R>) {
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            loop.Post([tcs = std::move(tcs), error] {
                if (error)
                    tcs.TrySetException(error);
                else
                    tcs.TrySetResult();
            });
        } else {
            std::optional<R> result;
            try {
                result.emplace(work());
            } catch (...) {
                error = std::current_exception();
            }
            loop.Post([tcs = std::move(tcs), error, result = std::move(result)]() mutable {
                if (error)
                    tcs.TrySetException(error);
                else
                    tcs.TrySetResult(std::move(*result));
            });
        }
    });
    return tcs.GetTask();
}

// `co_await SwitchToMainThread(queue)` continues on the main thread of the loop that `queue`
// belongs to (at once when already on it). Take the queue (FrameLoop::MainQueue) while still on
// the main thread.
struct SwitchToMainThread {
    explicit SwitchToMainThread(std::shared_ptr<MainThreadQueue> queue) : queue_(std::move(queue)) {}
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<MainThreadQueue> queue_;
};

struct SemaphoreImpl {
    int count = 1;
    int max = 1;
    std::deque<TaskCompletionSource<>> waiters;
    void Release();
};

// A counting lock whose waiters queue in order; with a count of one it lets one caller at a time in.
class SemaphoreSlim {
public:
    explicit SemaphoreSlim(int initialCount = 1, int maxCount = 1);
    Task<> WaitAsync(CancellationToken ct = {});
    void Release();
    int CurrentCount() const { return impl_->count; }

    // Releases the semaphore when it goes out of scope.
    class Releaser {
    public:
        Releaser() = default;
        explicit Releaser(SemaphoreSlim& s) : impl_(s.impl_) {}
        Releaser(Releaser&& o) noexcept : impl_(std::move(o.impl_)) {}
        Releaser& operator=(Releaser&& o) noexcept;
        Releaser(const Releaser&) = delete;
        Releaser& operator=(const Releaser&) = delete;
        ~Releaser();

    private:
        std::shared_ptr<SemaphoreImpl> impl_;
    };
    // Waits, then holds the semaphore until the releaser is destroyed.
    Task<std::shared_ptr<Releaser>> LockAsync(CancellationToken ct = {});

private:
    friend struct SemaphoreImpl;
    std::shared_ptr<SemaphoreImpl> impl_;
};

}  // namespace Engine
