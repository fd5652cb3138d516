#include "engine/Kernel/Random.h"

#include <climits>
#include <mutex>
#include <string>

#include "engine/Kernel/Errors.h"

namespace Engine {

int SeededRandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widen first: max - 1 cannot overflow, and the span may exceed INT_MAX.
    std::uniform_int_distribution<int64_t> d(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(d(engine_));
}

float SeededRandomSource::Range(float minInclusive, float maxInclusive) {
    if (!(maxInclusive > minInclusive)) return minInclusive;
    // 24 random bits give every float step of [0, 1] including 1 itself.
    const uint32_t bits = engine_() >> 8;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

namespace {
std::mutex g_randomMutex;
std::shared_ptr<SeededRandomSource>& DefaultSource() {
    static auto source = std::make_shared<SeededRandomSource>();
    return source;
}
std::shared_ptr<IRandomSource>& SharedSource() {
    static std::shared_ptr<IRandomSource> source = DefaultSource();
    return source;
}
}  // namespace

namespace Random {
int Range(int minInclusive, int maxExclusive) {
    std::lock_guard lock(g_randomMutex);
    return SharedSource()->Range(minInclusive, maxExclusive);
}
float Range(float minInclusive, float maxInclusive) {
    std::lock_guard lock(g_randomMutex);
    return SharedSource()->Range(minInclusive, maxInclusive);
}
float Value() {
    std::lock_guard lock(g_randomMutex);
    return SharedSource()->Value();
}
void InitState(uint32_t seed) {
    std::lock_guard lock(g_randomMutex);
    DefaultSource()->Seed(seed);
    SharedSource() = DefaultSource();
}
IRandomSource& Source() {
    std::lock_guard lock(g_randomMutex);
    return *SharedSource();
}
void SetSource(std::shared_ptr<IRandomSource> source) {
    std::lock_guard lock(g_randomMutex);
    SharedSource() = source ? std::move(source) : DefaultSource();
}
}  // namespace Random

SystemRandom::SystemRandom() : engine_(static_cast<uint64_t>(Random::Range(0, INT_MAX))) {}

int SystemRandom::Next() {
    return Next(0, INT_MAX);
}

int SystemRandom::Next(int maxExclusive) {
    if (maxExclusive < 0)
        throw ArgumentOutOfRangeException("maxValue", std::to_string(maxExclusive),
                                          "'maxValue' must be greater than zero.");
    return Next(0, maxExclusive);
}

int SystemRandom::Next(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive)
        throw ArgumentOutOfRangeException("minValue", std::to_string(minInclusive),
                                          "'minValue' cannot be greater than maxValue.");
    if (minInclusive == maxExclusive) return minInclusive;
    std::uniform_int_distribution<int64_t> d(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(d(engine_));
}

double SystemRandom::NextDouble() {
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace Engine
