// One frame of the main loop with 1,000 ticking subscribers, against 1,000 plain frame handlers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/ObservableTimers.h"
#include "engine/Runtime/Runtime.h"

namespace {

using Engine::FrameLoop;
using Engine::Runtime;
using Engine::Subscription;

// Times FrameLoop::Step with kSubscribers callbacks attached, each of which adds one to a shared
// counter. RunFrames holds the runtime, the counter and the subscriptions, and each benchmark
// hands it a factory that makes one subscription. The plain-handler factory finds the loop through
// Runtime::Current(), so the runtime is made before the factory is called.
constexpr int kSubscribers = 1000;

template <class MakeSubscription>
void RunFrames(benchmark::State& state, MakeSubscription make) {
    Runtime runtime;
    FrameLoop& loop = runtime.Loop();
    // The callbacks keep a reference to this counter, so it has to outlive the subscriptions.
    int64_t calls = 0;
    std::vector<Subscription> subscriptions;
    subscriptions.reserve(kSubscribers);
    for (int i = 0; i < kSubscribers; ++i) subscriptions.push_back(make(calls));
    for (auto _ : state) loop.Step();
    // Callbacks that run once in every frame give 1000 here; a lower figure means that some frames
    // passed without a call.
    state.counters["calls/frame"] =
        benchmark::Counter(static_cast<double>(calls) / static_cast<double>(state.iterations()));
    // Detached by hand after the timing loop, while the runtime and the counter still exist.
    for (auto& s : subscriptions) s.Dispose();
}

void BM_FrameWithPlainHandlers(benchmark::State& state) {
    RunFrames(state, [](int64_t& calls) {
        return Runtime::Current().Loop().Add(Engine::FramePhase::Update, [&calls] { ++calls; });
    });
}
BENCHMARK(BM_FrameWithPlainHandlers);

void BM_FrameWithEveryUpdateSubscribers(benchmark::State& state) {
    RunFrames(state, [](int64_t& calls) {
        return Engine::Observable::EveryUpdate().Subscribe([&calls](int64_t) { ++calls; });
    });
}
BENCHMARK(BM_FrameWithEveryUpdateSubscribers);

// Due every frame: each one ticks in every frame stepped.
void BM_FrameWithIntervalSubscribers(benchmark::State& state) {
    RunFrames(state, [](int64_t& calls) {
        return Engine::Observable::Interval(FrameLoop::kDefaultFrame, Engine::TimeKind::Unscaled)
            .Subscribe([&calls](int64_t) { ++calls; });
    });
}
BENCHMARK(BM_FrameWithIntervalSubscribers);

// Due twice a second: most frames only check the clock.
void BM_FrameWithWaitingIntervalSubscribers(benchmark::State& state) {
    RunFrames(state, [](int64_t& calls) {
        // Half a second spans many frames, so calls/frame comes out far below 1000.
        return Engine::Observable::Interval(0.5, Engine::TimeKind::Unscaled).Subscribe([&calls](int64_t) {
            ++calls;
        });
    });
}
BENCHMARK(BM_FrameWithWaitingIntervalSubscribers);

}  // namespace
