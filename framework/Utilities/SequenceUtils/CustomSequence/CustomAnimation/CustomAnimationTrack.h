#pragma once
// Drives the engine's legacy animation component from a sequence: while the time is inside a
// clip, the component is enabled and the state named `animationName` is started (at `startTime`,
// with `wrapMode`, played or cross-faded over 0.5 s, stopping all others, then at `speed`)
// unless it is playing already, so a state is started once when its clip begins and left alone
// while it plays. The track binds an Animation; bound to anything else it does nothing.
//
// In the asset, "wrapMode" is a wrap mode's number or name ("Once", "Loop", "PingPong" ...).
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>

#include "engine/Effects/Animation.h"
#include "engine/Sequence/SequenceBehaviour.h"

namespace Engine {
class SequenceTrackTypes;
}

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::CustomAnimation {

// The clip's data; the mixer does the work.
class CustomAnimationBehaviour : public Engine::SequenceBehaviour {
public:
    std::string animationName;
    float startTime = 0.0f;
    Engine::WrapMode wrapMode = Engine::WrapMode::Default;
    bool crossFade = false;
    float speed = 1.0f;

    // Reads "wrapMode"; a start time or speed that is not finite, or an unknown wrap mode, refuses
    // the asset.
    void ReadFields(const Engine::Json::Value& fields) override;
};
BOOST_DESCRIBE_STRUCT(CustomAnimationBehaviour, (), (animationName, startTime, crossFade, speed))

class CustomAnimationMixerBehaviour : public Engine::SequenceMixer {
public:
    static constexpr float kCrossFadeSeconds = 0.5f;
    void ProcessFrame(const Engine::MixerFrame& frame) override;
};

class CustomAnimationTrack {
public:
    static constexpr std::string_view kTypeName = "CustomAnimationTrack";
    // Once per process; later calls do nothing.
    static void Register(Engine::SequenceTrackTypes& types);
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::CustomAnimation
