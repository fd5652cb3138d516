#pragma once
// Time sources on the main frame loop. Each subscription runs its own clock from the moment it
// subscribes, ticks in the Update phase of the frames, and stops when disposed; FrameLoop::Reset
// drops it without telling its subscriber. Subscribe on the main thread only.
//
// A tick is a per-frame event: a source ticks at most once per frame. When one long frame passes
// several due times, it ticks once and the ticks missed in that frame are dropped; the schedule
// stays on its grid (start + due + k x period), so short frames never make it drift. A tick is
// never delivered inside Subscribe: a due time of 0 ticks at the next Update phase that runs.
// The value of a tick is its number, counting from 0.
#include <cstdint>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Observable.h"

namespace Engine::Observable {

// Ticks every `seconds` of the chosen clock, the first time `seconds` after subscribing.
// 0 ticks every frame; a negative or non-finite period is an ArgumentOutOfRangeException.
AnyObservable<int64_t> Interval(double seconds, TimeKind kind = TimeKind::Scaled);

// Ticks once `dueSeconds` after subscribing, then ends. A negative due time counts as 0.
AnyObservable<int64_t> Timer(double dueSeconds, TimeKind kind = TimeKind::Scaled);

// Ticks `dueSeconds` after subscribing, then every `periodSeconds` (0: every frame).
AnyObservable<int64_t> Timer(double dueSeconds, double periodSeconds, TimeKind kind = TimeKind::Scaled);

// Ticks in every Update phase, starting with the next one.
AnyObservable<int64_t> EveryUpdate();

}  // namespace Engine::Observable
