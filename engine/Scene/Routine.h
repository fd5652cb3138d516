#pragma once
// Routines: coroutines that belong to a component and stop with its object.
//
//     Routine Blink() {
//         while (true) {
//             co_await Wait::Seconds(0.5);
//             ...
//         }
//     }
//     StartRoutine(Blink());
//
// A routine does nothing until a component starts it; it then runs at once up to its first wait.
// Inside a routine, co_await takes a Wait (below), another Routine (run to its end, its errors
// passed on), or a Task (resumed in the Update after it completes). Waits never end in the frame
// in which they began, except a Task that has already completed. An error that leaves a routine
// is logged and ends it.
//
// Do not capture by reference in a lambda that returns a Routine: the lambda object dies before
// the routine runs. Member functions are safe because routines stop with their component.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Task.h"

namespace Engine {

class Routine;

// What a routine waits for; made by the functions of namespace Wait.
struct RoutineWait {
    enum class Kind { Seconds, Frames, FixedUpdate, EndOfFrame, Until };
    Kind kind = Kind::Frames;
    double seconds = 0.0;
    TimeKind clock = TimeKind::Scaled;
    int frames = 1;
    std::function<bool()> predicate;
};

namespace Wait {
// Ends in the first Update at which `seconds` have passed on the clock, counted from the wait.
RoutineWait Seconds(double seconds, TimeKind clock = TimeKind::Scaled);
// Ends in the Update of the next frame (or of the n-th next frame).
RoutineWait Frame();
RoutineWait Frames(int frames);
// Ends after the next physics step.
RoutineWait FixedUpdate();
// Ends at the end of this frame (of the next one when this frame's end has already come).
RoutineWait EndOfFrame();
// Ends in the first Update, from the next frame on, at which the predicate holds (or fails).
RoutineWait Until(std::function<bool()> predicate);
RoutineWait While(std::function<bool()> predicate);
}  // namespace Wait

namespace detail {

struct RoutineState;

struct RoutinePromise {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct WaitAwaiter {
        RoutineWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<RoutinePromise> h);
        void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(RoutineWait wait) { return WaitAwaiter{std::move(wait)}; }

    struct ChildAwaiter {
        std::coroutine_handle<RoutinePromise> child;
        ChildAwaiter(std::coroutine_handle<RoutinePromise> h) : child(h) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, nullptr)) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> parent);
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    ChildAwaiter await_transform(Routine&& child);

    template <class T>
    struct TaskAwaiter {
        Task<T> task;
        bool await_ready() const { return task.IsCompleted(); }
        void await_suspend(std::coroutine_handle<RoutinePromise> h) {
            auto t = task;
            SuspendOnPoll(h, [t] { return t.IsCompleted(); });
        }
        decltype(auto) await_resume() const {
            if constexpr (std::is_void_v<T>)
                task.Result();
            else
                return T(task.Result());
        }
    };
    template <class T>
    TaskAwaiter<T> await_transform(Task<T> task) {
        return TaskAwaiter<T>{std::move(task)};
    }

    static void SuspendOnPoll(std::coroutine_handle<RoutinePromise> h, std::function<bool()> ready);
};

}  // namespace detail

// The coroutine type of routines; owns the coroutine until a component starts it.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, nullptr); }

private:
    std::coroutine_handle<promise_type> handle_;
};

// A started routine, for StopRoutine and for asking whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    const std::weak_ptr<detail::RoutineState>& State() const { return state_; }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

}  // namespace Engine
