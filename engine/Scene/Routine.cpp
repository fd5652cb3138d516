/*
 * Builds the wait descriptions a routine can await and implements the coroutine plumbing that
 * links nested routines. A wait is plain data until co_await hands it to the promise, which stores
 * an end test in the routine's state for the scheduler to poll. Awaiting another routine jumps
 * straight into the child, and the child's end jumps back, while the shared state's current handle
 * follows whichever frame must be resumed next. A coroutine frame has one owner at a time: the
 * Routine object, the awaiter in its parent's frame, or the scheduler's state.
 */
#include "engine/Scene/Routine.h"

#include "engine/Kernel/Errors.h"
#include "engine/Scene/RoutineScheduler.h"

namespace Engine {

namespace Wait {

RoutineWait Seconds(double seconds, TimeKind clock) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.seconds = seconds;
    w.clock = clock;
    return w;
}

RoutineWait Frame() {
    return Frames(1);
}

// Zero is refused because its target would be the current frame, so the wait could end in the
// frame it began.
RoutineWait Frames(int frames) {
    if (frames < 1)
        throw ArgumentOutOfRangeException("frames", std::to_string(frames), "At least one frame.");
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frames;
    w.frames = frames;
    return w;
}

RoutineWait FixedUpdate() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::FixedUpdate;
    return w;
}

RoutineWait EndOfFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    return w;
}

RoutineWait Until(std::function<bool()> predicate) {
    if (!predicate) throw ArgumentNullException("predicate");
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.predicate = std::move(predicate);
    return w;
}

// Checked here because the wrapping lambda is never empty, so the check in Until would let a null
// predicate through.
RoutineWait While(std::function<bool()> predicate) {
    if (!predicate) throw ArgumentNullException("predicate");
    return Until([p = std::move(predicate)] { return !p(); });
}

}  // namespace Wait

namespace detail {

Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    // A nested routine hands control back to the routine that awaited it.
    auto continuation = h.promise().continuation;
    // The outermost routine has no continuation; the no-op handle returns control to the
    // scheduler's resume call, which then finds the frame done.
    if (!continuation) return std::noop_coroutine();
    if (h.promise().state) h.promise().state->current = continuation;
    return continuation;
}

RoutinePromise::ChildAwaiter RoutinePromise::await_transform(Routine&& child) {
    return ChildAwaiter(child.Release());
}

// The child needs the shared state before it runs, since its own waits are stored there.
std::coroutine_handle<> RoutinePromise::ChildAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> parent) {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    if (parent.promise().state) parent.promise().state->current = child;
    return child;
}

void RoutinePromise::SuspendOnPoll(std::coroutine_handle<RoutinePromise> h, std::function<bool()> ready) {
    RoutineScheduler::Suspend(*h.promise().state, h, FramePhase::Update, std::move(ready));
}

}  // namespace detail

// Destroys the unstarted coroutine held so far; the exchange leaves the source empty, so no frame
// is destroyed twice.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// A routine asked to stop counts as not running, even while its body is still on the way to its
// next wait.
bool RoutineHandle::IsRunning() const {
    auto state = state_.lock();
    return state && !state->finished && !state->stopRequested;
}

}  // namespace Engine
