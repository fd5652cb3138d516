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
    RandomGuid guid{};
    guid[0] = key;
    return guid;
}

class RandomFixture : public Engine::Testing::RuntimeFixture {
protected:
    RandomFixture() { Engine::Random::SetSource(random); }
    ~RandomFixture() override {
        Engine::Random::SetSource(nullptr);
        SetRandomGuidSource({});
    }

    // The next GUIDs drawn carry these sort keys, in order; drawing more fails the test.
    void ScriptGuids(std::vector<uint8_t> keys) {
        auto queue = std::make_shared<std::deque<uint8_t>>(keys.begin(), keys.end());
        guidsDrawn = std::make_shared<int>(0);
        auto drawn = guidsDrawn;
        SetRandomGuidSource([queue, drawn] {
            ++*drawn;
            if (queue->empty()) throw std::logic_error("no scripted GUID left");
            auto key = queue->front();
            queue->pop_front();
            return GuidKey(key);
        });
    }

    void UseDefaultGuids() { SetRandomGuidSource({}); }

    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<int> guidsDrawn = std::make_shared<int>(0);
};

}  // namespace Grundwerk::Scripts::Utilities::Extension::Testing
