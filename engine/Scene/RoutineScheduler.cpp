/*
 * Keeps the started routines and resumes each one when the test stored by its last wait holds. A
 * co_await turns its wait into a phase and a ready test on the shared state; Run polls the tests
 * of one phase and resumes those that pass, and Resume then ends routines that are done or were
 * asked to stop. Finished states stay in the list until Run compacts it, so stopping never removes
 * entries under a loop.
 */
#include "engine/Scene/RoutineScheduler.h"

#include <algorithm>

#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine {

namespace detail {

RoutineState::~RoutineState() {
    DestroyFrames();
}

// Clearing the handle before destroying makes a second call, such as the one from the destructor,
// do nothing.
void RoutineState::DestroyFrames() {
    // The outermost frame owns the nested ones (through their awaiters).
    if (auto t = std::exchange(top, nullptr)) t.destroy();
    current = nullptr;
    ready = nullptr;
}

// Captures the starting point of the wait and builds the test that Run polls. The routine must
// have been started, because the test is stored in the state that Start attaches to it.
void RoutinePromise::WaitAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    FrameLoop& loop = Runtime::Current().Loop();
    SceneSystem& scenes = Runtime::Current().Scenes();
    const int64_t frame = loop.FrameCount();
    FramePhase phase = FramePhase::Update;
    std::function<bool()> ready;
    switch (wait.kind) {
        case RoutineWait::Kind::Seconds: {
            // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up
            // to 0.9999999999999999, which must still end a wait of 1 second. Zero or negative
            // seconds end in the next frame.
            const double start = loop.Now(wait.clock), seconds = wait.seconds;
            const TimeKind clock = wait.clock;
            ready = [&loop, frame, start, seconds, clock] {
                return loop.FrameCount() > frame && loop.Now(clock) - start >= seconds - 1e-9;
            };
            break;
        }
        case RoutineWait::Kind::Frames: {
            const int64_t target = frame + wait.frames;
            ready = [&loop, target] { return loop.FrameCount() >= target; };
            break;
        }
        case RoutineWait::Kind::FixedUpdate: {
            // A wait begun at step count 7 ends at the first FixedUpdate poll that sees 8.
            const int64_t step = scenes.FixedStepCount();
            phase = FramePhase::FixedUpdate;
            ready = [&scenes, step] { return scenes.FixedStepCount() > step; };
            break;
        }
        case RoutineWait::Kind::EndOfFrame: {
            // Begun in frame 20 before its end-of-frame pass, the wait targets 20; begun after
            // that pass or between frames, it targets the following frame.
            const bool thisFrame = loop.InFrame() && scenes.LastEndOfFramePass() != frame;
            const int64_t target = thisFrame ? frame : frame + 1;
            phase = FramePhase::EndOfFrame;
            ready = [&loop, target] { return loop.FrameCount() >= target; };
            break;
        }
        case RoutineWait::Kind::Until: {
            auto predicate = wait.predicate;
            // The frame test comes first, so the predicate is not called at all in the frame where
            // the wait began.
            ready = [&loop, frame, predicate] { return loop.FrameCount() > frame && predicate(); };
            break;
        }
    }
    RoutineScheduler::Suspend(*h.promise().state, h, phase, std::move(ready));
}

}  // namespace detail

void RoutineScheduler::Suspend(detail::RoutineState& state, std::coroutine_handle<> handle, FramePhase phase,
                               std::function<bool()> ready) {
    state.current = handle;
    state.phase = phase;
    state.ready = std::move(ready);
}

// Takes over the coroutine and runs it to its first wait before returning. When the owner is dead
// or its object is not running, the frame is destroyed and an empty handle is returned.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    GameObject& go = owner.GetGameObject();
    if (!owner.IsAlive() || !go.running_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + go.Name() +
                        "' is inactive!");
        handle.destroy();
        return {};
    }
    auto state = std::make_shared<detail::RoutineState>();
    state->top = handle;
    state->current = handle;
    state->ownerId = owner.InstanceId();
    handle.promise().state = state.get();
    // Listed before the first resume, so that a stop issued from inside that first stretch finds
    // it.
    routines_.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineState>& state) {
    // The extra reference keeps the state alive even if the routine's own code causes the list to
    // drop it.
    auto keep = state;
    state->running = true;
    ++runDepth_;
    {
        SceneSystem::CallScope scope(Runtime::Current().Scenes());
        state->current.resume();
    }
    --runDepth_;
    state->running = false;
    if (state->top && state->top.done()) {
        // The error lives in the coroutine frame, so it is copied out before Finish destroys that
        // frame.
        auto error = state->top.promise().error;
        Finish(*state);
        if (error) Debug::LogException(error);
    } else if (state->stopRequested) {
        Finish(*state);
    }
}

void RoutineScheduler::Finish(detail::RoutineState& state) {
    state.finished = true;
    state.DestroyFrames();
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    auto state = routine.State().lock();
    if (!state || state->finished) return;
    // A routine cannot be destroyed while it runs: it ends at its next wait.
    if (state->running)
        state->stopRequested = true;
    else
        Finish(*state);
}

void RoutineScheduler::StopAll(uint64_t ownerId) {
    for (auto& state : routines_) {
        if (state->ownerId != ownerId || state->finished) continue;
        if (state->running)
            state->stopRequested = true;
        else
            Finish(*state);
    }
}

void RoutineScheduler::Run(FramePhase phase) {
    // The copy lets routines start others during the pass; those newcomers are first polled in a
    // later pass.
    auto snapshot = routines_;
    for (auto& state : snapshot) {
        if (state->finished || state->stopRequested || state->running || state->phase != phase ||
            !state->ready)
            continue;
        bool ready = false;
        try {
            ready = state->ready();
        } catch (...) {
            // An error thrown by the test ends the routine from outside, so the routine's own code
            // gets no chance to catch it.
            Finish(*state);
            Debug::LogException(std::current_exception());
            continue;
        }
        if (ready) Resume(state);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

void RoutineScheduler::Clear() {
    // The list is emptied before any frame is destroyed, because destructors of a routine's locals
    // may call back into the scheduler.
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& state : all) state->DestroyFrames();
}

// Leaves out finished routines that still wait to be compacted.
size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished; }));
}

}  // namespace Engine
