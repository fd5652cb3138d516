#pragma once
// Randomness. The engine's shared source serves game code (integers in [min, max), reals in
// [min, max] with both bounds included); `SystemRandom` is a generator object that callers create
// and pass around. Each runtime has its own shared source; tests replace it with a seeded or
// scripted one.
#include <cstdint>
#include <memory>
#include <random>

namespace Engine {

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // An integer from minInclusive up to but not including maxExclusive; minInclusive when the
    // range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // A real from minInclusive to maxInclusive, both included.
    virtual float Range(float minInclusive, float maxInclusive) = 0;
    // A real from 0 to 1, both included.
    virtual float Value() { return Range(0.0f, 1.0f); }
};

// The default shared source: a Mersenne twister, reseedable.
class SeededRandomSource : public IRandomSource {
public:
    explicit SeededRandomSource(uint32_t seed = 5489u) : engine_(seed) {}
    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    void Seed(uint32_t seed) { engine_.seed(seed); }

private:
    std::mt19937 engine_;
};

// The engine's shared source.
namespace Random {
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float Value();
// Reseeds the default source (and makes it the shared one again).
void InitState(uint32_t seed);
IRandomSource& Source();
// Replaces the shared source; null restores the default one.
void SetSource(std::shared_ptr<IRandomSource> source);
}  // namespace Random

// A generator object in the manner of a system random class: Next() in [0, INT_MAX),
// Next(max) in [0, max), Next(min, max) in [min, max), NextDouble() in [0, 1).
class SystemRandom {
public:
    SystemRandom();  // seeded from the shared source
    explicit SystemRandom(uint32_t seed) : engine_(seed) {}
    virtual ~SystemRandom() = default;
    virtual int Next();
    virtual int Next(int maxExclusive);
    virtual int Next(int minInclusive, int maxExclusive);
    virtual double NextDouble();

private:
    std::mt19937_64 engine_;
};

}  // namespace Engine
