// What a fresh runtime costs (every test makes one): making and ending it, and registering every
// layer's types in it once the program's types are known.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"
#include "game/GameTypes.h"

namespace {

using Engine::Runtime;

Runtime::Options Quiet() {
    Runtime::Options options;
    options.echoLog = false;
    return options;
}

void BM_MakeAndEndARuntime(benchmark::State& state) {
    for (auto _ : state) {
        Runtime runtime(Quiet());
        runtime.Loop().Step();
    }
}
BENCHMARK(BM_MakeAndEndARuntime)->Unit(benchmark::kMicrosecond);

// The first registration of the process fills the type registry; the counter shows its cost.
void BM_RegisterEveryLayerInAFreshRuntime(benchmark::State& state) {
    double first = 0.0;
    {
        Runtime runtime(Quiet());
        const auto start = std::chrono::steady_clock::now();
        Lorvane::Snapfolk::RegisterGameTypes();
        first = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    for (auto _ : state) {
        state.PauseTiming();
        {
            Runtime runtime(Quiet());
            state.ResumeTiming();
            Lorvane::Snapfolk::RegisterGameTypes();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["first_us"] = first;
}
BENCHMARK(BM_RegisterEveryLayerInAFreshRuntime)->Unit(benchmark::kMicrosecond);

}  // namespace
