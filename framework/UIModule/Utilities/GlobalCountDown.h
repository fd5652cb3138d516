#pragma once
// One countdown for the whole process, on the wall clock (UTC), and the epoch-time readings
// countdown labels compare against. A new StartCountDown replaces the running one.
#include <cstdint>

#include "engine/Kernel/DateTime.h"
#include "engine/Kernel/TimeSpan.h"

namespace Grundwerk::Scripts::UIModule::Utilities::GlobalCountDown {

// 1970-01-01 00:00:00 UTC.
inline constexpr Engine::DateTime Jan1st1970 = Engine::DateTime::UnixEpoch;

void StartCountDown(Engine::TimeSpan duration);
// What is left of the countdown; zero, never negative, once it has run out (and before any start).
Engine::TimeSpan TimeLeft();
Engine::DateTime TimeStarted();
Engine::TimeSpan TotalTime();

// Whole milliseconds and whole seconds from the epoch to now (UTC), truncated.
int64_t CurrentTimeMillis();
int64_t CurrentTimeSecond();

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GlobalCountDown
