#pragma once
// Runs the routines of components: resumes each one in the phase its wait names once the wait
// has ended, and stops them with their owners. Owned by the scene system.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Routine.h"

namespace Engine {

class Component;

namespace detail {
struct RoutineState {
    std::coroutine_handle<RoutinePromise> top;
    std::coroutine_handle<> current;
    uint64_t ownerId = 0;
    FramePhase phase = FramePhase::Update;
    std::function<bool()> ready;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState();
    void DestroyFrames();
};
}  // namespace detail

class RoutineScheduler {
public:
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& routine);
    void StopAll(uint64_t ownerId);
    // Resumes the routines whose wait has ended and that wait in this phase.
    void Run(FramePhase phase);
    // Drops every routine without running anything.
    void Clear();
    size_t Count() const;

    // Called by a routine's wait when it suspends.
    static void Suspend(detail::RoutineState& state, std::coroutine_handle<> handle, FramePhase phase,
                        std::function<bool()> ready);

private:
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    void Finish(detail::RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    int runDepth_ = 0;
};

}  // namespace Engine
