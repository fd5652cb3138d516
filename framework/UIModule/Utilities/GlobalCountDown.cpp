/*
 * Keeps a start time and a duration in a slot of the current runtime and computes the rest on
 * demand, so nothing ticks.
 */
#include "framework/UIModule/Utilities/GlobalCountDown.h"

#include "engine/Runtime/Runtime.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GlobalCountDown {

namespace {
struct State {
    Engine::DateTime timeStarted = Jan1st1970;
    Engine::TimeSpan totalTime = Engine::TimeSpan::Zero;
};
State& Current() {
    return Engine::Runtime::Current().Slot<State>();
}
}  // namespace

void StartCountDown(Engine::TimeSpan duration) {
    Current().timeStarted = Engine::DateTime::UtcNow();
    Current().totalTime = duration;
}

Engine::TimeSpan TimeLeft() {
    const State& state = Current();
    // For 60 seconds, 45 seconds after the start leave 15; after 75 the difference is -15 and zero
    // is returned. The defaults also give zero.
    const Engine::TimeSpan left = state.totalTime - (Engine::DateTime::UtcNow() - state.timeStarted);
    return left > Engine::TimeSpan::Zero ? left : Engine::TimeSpan::Zero;
}

Engine::DateTime TimeStarted() {
    return Current().timeStarted;
}

Engine::TimeSpan TotalTime() {
    return Current().totalTime;
}

int64_t CurrentTimeMillis() {
    return (Engine::DateTime::UtcNow() - Jan1st1970).Ticks() / Engine::TimeSpan::TicksPerMillisecond;
}

// Integer division: 1.9995 seconds after the epoch reads 1 here and 1999 in CurrentTimeMillis.
int64_t CurrentTimeSecond() {
    return (Engine::DateTime::UtcNow() - Jan1st1970).Ticks() / Engine::TimeSpan::TicksPerSecond;
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GlobalCountDown
