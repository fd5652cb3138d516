#pragma once
// Sequence tests: the framework's track kinds registered, authored test sequences read from the
// Sequences folder beside this file, and a player on its own object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Scene/GameObject.h"
#include "engine/Sequence/SequenceAsset.h"
#include "engine/Sequence/SequencePlayer.h"
#include "framework/FrameworkTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace SequenceTests {

inline std::shared_ptr<Engine::SequenceAsset> LoadSequence(const std::string& name) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "Sequences" / (name + ".json");
    std::ifstream in(path);
    if (!in) throw std::runtime_error("No test sequence " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return Engine::SequenceAsset::FromJson(text.str());
}

class SequenceFixture : public Engine::Testing::RuntimeFixture {
protected:
    SequenceFixture() { Grundwerk::Scripts::RegisterFrameworkTypes(); }

    // A player of the named test sequence on a new object.
    Engine::SequencePlayer& MakePlayer(const std::string& sequence,
                                       const std::string& objectName = "Director") {
        auto& object = Engine::GameObject::Create(objectName);
        return object.AddComponent<Engine::SequencePlayer>(LoadSequence(sequence));
    }
    // Frames of 0.1 s of unscaled time.
    void Step(int frames = 1) { Loop().StepFrames(frames, 0.1); }
};

}  // namespace SequenceTests
