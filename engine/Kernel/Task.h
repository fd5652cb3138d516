#pragma once
// Awaitable tasks on the main loop, as C++20 coroutines.
//
// A Task starts at once: calling a coroutine runs it synchronously up to its first real
// suspension, as callers expect. Tasks share their state, so a task can be copied, awaited
// several times and dropped while it runs (the coroutine keeps running to its end).
// Continuations run inline when a task completes, through a queue that keeps the stack flat,
// so a long chain of completions cannot overflow it. A task that can never complete (its
// coroutine was destroyed, or its completion source dropped) destroys the coroutines waiting
// on it, so nothing leaks.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"

namespace Engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

struct Continuation {
    std::coroutine_handle<> handle;
    std::function<void()> callback;
};

// Runs continuations with a flat stack. A scope is opened by whoever completes a task outside a
// coroutine's final step; completions inside it queue their continuations on it.
class ResumeScope {
public:
    ResumeScope();
    ~ResumeScope();
    ResumeScope(const ResumeScope&) = delete;
    ResumeScope& operator=(const ResumeScope&) = delete;
    void Push(Continuation c);
    void Drain();
    static ResumeScope* Current();

private:
    std::vector<Continuation> queue_;
    size_t head_ = 0;
    ResumeScope* previous_;
};

void RunContinuation(Continuation& c);
// Resumes a suspended coroutine now, inside a scope of its own.
void ResumeNow(std::coroutine_handle<> h);
// Destroys coroutines that will never be resumed, without deep recursion.
void DestroyAbandoned(std::vector<std::coroutine_handle<>> handles);

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase() = default;

    TaskStatus Status() const { return status_; }
    bool IsCompleted() const { return status_ != TaskStatus::Pending; }
    const std::exception_ptr& Error() const { return error_; }

    void AddWaiter(std::coroutine_handle<> h) { continuations_.push_back({h, {}}); }
    // Runs at once when already completed.
    void AddCallback(std::function<void()> callback);

    void SetError(std::exception_ptr e);
    // Marks the task done (succeeded unless an error was set) and runs its continuations.
    void Complete(bool fromFinalSuspend);
    // The task will never complete: waiting coroutines are destroyed, callbacks dropped.
    void Abandon();
    void RethrowIfFailed() const;

private:
    TaskStatus status_ = TaskStatus::Pending;
    std::exception_ptr error_;
    std::vector<Continuation> continuations_;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};
template <>
class TaskState<void> : public TaskStateBase {};

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    bool completed = false;

    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() {
        if (!completed && state) state->Abandon();
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            auto st = std::move(h.promise().state);
            h.promise().completed = true;
            h.destroy();  // nothing of the frame is touched after this
            st->Complete(true);
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->SetError(std::current_exception()); }
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task;

namespace detail {
template <class T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};
template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object();
    void return_void() noexcept {}
};
}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using ValueType = T;

    // A default task of void is already complete; of a value, it is bound to nothing.
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr || std::is_void_v<T>; }
    TaskStatus Status() const { return state_ ? state_->Status() : DefaultStatus(); }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    std::exception_ptr Exception() const { return state_ ? state_->Error() : nullptr; }

    // The result of a completed task; rethrows its error. Fails while it is still running.
    decltype(auto) Result() const {
        CheckBound();
        if constexpr (std::is_void_v<T>) {
            if (!state_) return;
            if (!state_->IsCompleted()) throw InvalidOperationException("The task has not completed yet.");
            state_->RethrowIfFailed();
        } else {
            if (!state_->IsCompleted()) throw InvalidOperationException("The task has not completed yet.");
            state_->RethrowIfFailed();
            return static_cast<const T&>(*state_->value);
        }
    }

    // Runs `callback` once the task has completed (at once when it already has).
    void OnCompleted(std::function<void()> callback) const {
        if (!state_) {
            CheckBound();
            callback();
            return;
        }
        state_->AddCallback(std::move(callback));
    }

    // Lets the task run on without an awaiter; a failure is written to the log.
    void Forget() const;

    struct Awaiter {
        std::shared_ptr<detail::TaskState<T>> state;
        bool await_ready() const noexcept { return !state || state->IsCompleted(); }
        void await_suspend(std::coroutine_handle<> h) const { state->AddWaiter(h); }
        decltype(auto) await_resume() const {
            if constexpr (std::is_void_v<T>) {
                if (state) state->RethrowIfFailed();
            } else {
                state->RethrowIfFailed();
                if constexpr (std::is_copy_constructible_v<T>) {
                    return T(*state->value);
                } else {
                    return T(std::move(*state->value));
                }
            }
        }
    };
    Awaiter operator co_await() const {
        CheckBound();
        return Awaiter{state_};
    }

    const std::shared_ptr<detail::TaskState<T>>& State() const { return state_; }

private:
    static TaskStatus DefaultStatus() {
        return std::is_void_v<T> ? TaskStatus::Succeeded : TaskStatus::Pending;
    }
    void CheckBound() const {
        if (!IsValid()) throw InvalidOperationException("The task is not bound to an operation.");
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> Promise<void>::get_return_object() {
    return Task<void>(this->state);
}
}  // namespace detail

// A task completed by hand. Copies share one task; when the last copy goes away before the
// task completed, the task is abandoned (its waiters are destroyed, never resumed).
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : source_(std::make_shared<Source>()) {}

    Task<T> GetTask() const { return Task<T>(source_->state); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) const {
        if (source_->state->IsCompleted()) return false;
        source_->state->value.emplace(std::move(value));
        source_->state->Complete(false);
        return true;
    }
    template <class U = T>
    requires(std::is_void_v<U>) bool TrySetResult() const {
        if (source_->state->IsCompleted()) return false;
        source_->state->Complete(false);
        return true;
    }
    template <class... A>
    void SetResult(A&&... value) const {
        if (!TrySetResult(std::forward<A>(value)...)) ThrowCompleted();
    }
    bool TrySetException(std::exception_ptr e) const {
        if (source_->state->IsCompleted()) return false;
        source_->state->SetError(std::move(e));
        source_->state->Complete(false);
        return true;
    }
    void SetException(std::exception_ptr e) const {
        if (!TrySetException(std::move(e))) ThrowCompleted();
    }
    bool TrySetCanceled() const {
        return TrySetException(std::make_exception_ptr(OperationCanceledException()));
    }
    void SetCanceled() const {
        if (!TrySetCanceled()) ThrowCompleted();
    }
    bool IsCompleted() const { return source_->state->IsCompleted(); }

private:
    [[noreturn]] static void ThrowCompleted() {
        throw InvalidOperationException(
            "An attempt was made to transition a task to a final state when it had already completed.");
    }
    struct Source {
        std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
        Source() = default;
        Source(const Source&) = delete;
        Source& operator=(const Source&) = delete;
        ~Source() {
            if (!state->IsCompleted()) state->Abandon();
        }
    };
    std::shared_ptr<Source> source_;
};

// Ready-made tasks.
inline Task<void> CompletedTask() {
    return Task<void>();
}

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    TaskCompletionSource<std::decay_t<T>> tcs;
    tcs.TrySetResult(std::forward<T>(value));
    return tcs.GetTask();
}

template <class T = void>
Task<T> FromException(std::exception_ptr e) {
    TaskCompletionSource<T> tcs;
    tcs.TrySetException(std::move(e));
    return tcs.GetTask();
}

template <class T = void>
Task<T> FromCanceled() {
    TaskCompletionSource<T> tcs;
    tcs.TrySetCanceled();
    return tcs.GetTask();
}

void LogTaskFailure(const std::exception_ptr& e);

template <class T>
void Task<T>::Forget() const {
    if (!state_) return;
    auto state = state_;
    state_->AddCallback([state] {
        if (state->Status() == TaskStatus::Faulted) LogTaskFailure(state->Error());
    });
}

}  // namespace Engine
