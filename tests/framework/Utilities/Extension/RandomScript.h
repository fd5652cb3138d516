#pragma once
// Scripted randomness for the tests of the random helpers: the engine's shared source answers
// from a queue (and records what it was asked), and the GUIDs of the random orders come from a
// list of sort keys. The fixture restores both defaults afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Kernel/Random.h"
#include "framework/Utilities/Extension/RandomGuid.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts::Utilities::Extension::Testing {

class ScriptedRandom final : public Engine::IRandomSource {
public:
    std::deque<int> ints;
    std::deque<float> reals;
    std::vector<std::pair<int, int>> intRanges;
    std::vector<std::pair<float, float>> realRanges;

    int Range(int minInclusive, int maxExclusive) override {
        intRanges.emplace_back(minInclusive, maxExclusive);
        if (ints.empty()) throw std::logic_error("no scripted integer left");
        int v = ints.front();
        ints.pop_front();
        return v;
    }
    float Range(float minInclusive, float maxInclusive) override {
        realRanges.emplace_back(minInclusive, maxInclusive);
        if (reals.empty()) throw std::logic_error("no scripted real left");
        float v = reals.front();
        reals.pop_front();
        return v;
    }
};

// A GUID whose order is that of `key`.
inline RandomGuid GuidKey(uint8_t key) {
    Engine::Guid::Bytes bytes{};
    bytes[0] = key;
    return RandomGuid(bytes);
}

// Hands out scripted GUIDs; drawing more than were scripted fails the test.
class ScriptedGuids final : public Engine::IGuidSource {
public:
    ScriptedGuids(std::vector<uint8_t> keys, std::shared_ptr<int> drawn)
        : keys_(keys.begin(), keys.end()), drawn_(std::move(drawn)) {}
    Engine::Guid Next() override {
        ++*drawn_;
        if (keys_.empty()) throw std::logic_error("no scripted GUID left");
        auto key = keys_.front();
        keys_.pop_front();
        return GuidKey(key);
    }

private:
    std::deque<uint8_t> keys_;
    std::shared_ptr<int> drawn_;
};

class RandomFixture : public Engine::Testing::RuntimeFixture {
protected:
    RandomFixture() { Engine::Random::SetSource(random); }
    ~RandomFixture() override {
        Engine::Random::SetSource(nullptr);
        Engine::Guid::SetSource(nullptr);
    }

    // The next GUIDs drawn carry these sort keys, in order; drawing more fails the test.
    void ScriptGuids(std::vector<uint8_t> keys) {
        guidsDrawn = std::make_shared<int>(0);
        Engine::Guid::SetSource(std::make_shared<ScriptedGuids>(std::move(keys), guidsDrawn));
    }

    void UseDefaultGuids() { Engine::Guid::SetSource(nullptr); }

    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<int> guidsDrawn = std::make_shared<int>(0);
};

}  // namespace Grundwerk::Scripts::Utilities::Extension::Testing
