/*
 * Draws random numbers from a source shared through the current runtime and from separate
 * SystemRandom objects. The Random functions fetch the runtime's source and hold one mutex while
 * drawing or reseeding. A SystemRandom takes a single shared draw as its seed when
 * default-constructed, then uses its own engine without that lock.
 */
#include "engine/Kernel/Random.h"

#include <climits>
#include <mutex>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

int SeededRandomSource::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so it does not advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widen first: max - 1 cannot overflow, and the span may exceed INT_MAX.
    std::uniform_int_distribution<int64_t> d(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(d(engine_));
}

float SeededRandomSource::Range(float minInclusive, float maxInclusive) {
    // Written as a negation so that a NaN bound also ends here.
    if (!(maxInclusive > minInclusive)) return minInclusive;
    // 24 random bits give every float step of [0, 1] including 1 itself.
    const uint32_t bits = engine_() >> 8;
    // The bits run from 0 to 16777215, which float holds exactly, so t reaches both 0 and 1.
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

namespace {
// Sources need not be thread-safe: every call goes through here.
std::mutex g_randomMutex;
}  // namespace

namespace Random {
int Range(int minInclusive, int maxExclusive) {
    auto source = Runtime::Current().RandomSource();
    // The mutex is not recursive: a source must not call these functions from inside its own Range
    // or Value.
    std::lock_guard lock(g_randomMutex);
    return source->Range(minInclusive, maxExclusive);
}
float Range(float minInclusive, float maxInclusive) {
    auto source = Runtime::Current().RandomSource();
    std::lock_guard lock(g_randomMutex);
    return source->Range(minInclusive, maxInclusive);
}
float Value() {
    auto source = Runtime::Current().RandomSource();
    std::lock_guard lock(g_randomMutex);
    return source->Value();
}
void InitState(uint32_t seed) {
    Runtime& runtime = Runtime::Current();
    std::lock_guard lock(g_randomMutex);
    runtime.SeedRandom(seed);
}
IRandomSource& Source() {
    // The runtime keeps it alive.
    return *Runtime::Current().RandomSource();
}
void SetSource(std::shared_ptr<IRandomSource> source) {
    Runtime::Current().SetRandomSource(std::move(source));
}
}  // namespace Random

// The draw is never negative, so the cast keeps its value.
SystemRandom::SystemRandom() : engine_(static_cast<uint64_t>(Random::Range(0, INT_MAX))) {}

int SystemRandom::Next() {
    return Next(0, INT_MAX);
}

int SystemRandom::Next(int maxExclusive) {
    // Zero is accepted and gives 0 through the equal-bounds case below.
    if (maxExclusive < 0)
        throw ArgumentOutOfRangeException("maxValue", std::to_string(maxExclusive),
                                          "'maxValue' must be greater than zero.");
    return Next(0, maxExclusive);
}

int SystemRandom::Next(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive)
        throw ArgumentOutOfRangeException("minValue", std::to_string(minInclusive),
                                          "'minValue' cannot be greater than maxValue.");
    // Equal bounds would give the distribution an upper limit below its lower one, which it does
    // not allow.
    if (minInclusive == maxExclusive) return minInclusive;
    std::uniform_int_distribution<int64_t> d(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(d(engine_));
}

double SystemRandom::NextDouble() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53; the largest
    // result is (2^53 - 1) / 2^53, just below 1.
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace Engine
