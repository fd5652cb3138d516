#pragma once
// The engine's global time scale while the sequence time is inside a clip: each step of the clip
// sets it to `timeScale`; when the clip's playable pauses (the time leaves the clip, or the
// sequence pauses or stops) it goes back to 1. Otherwise it stays as the last clip left it.
// The track binds nothing.
#include <string_view>

#include <boost/describe/class.hpp>

#include "engine/Sequence/SequenceBehaviour.h"

namespace Engine {
class SequenceTrackTypes;
}

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeScale {

class TimeScaleBehaviour : public Engine::SequenceBehaviour {
public:
    float timeScale = 1.0f;

    // A time scale is zero or more: another value refuses the asset.
    void ReadFields(const Engine::Json::Value& fields) override;
    void ProcessFrame(const Engine::ClipFrame& frame) override;
    void OnBehaviourPause(const Engine::ClipFrame& frame) override;
};
BOOST_DESCRIBE_STRUCT(TimeScaleBehaviour, (), (timeScale))

class TimeScaleMixerBehaviour : public Engine::SequenceMixer {};

class TimeScaleTrack {
public:
    static constexpr std::string_view kTypeName = "TimeScaleTrack";
    // Once per process; later calls do nothing.
    static void Register(Engine::SequenceTrackTypes& types);
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeScale
