#pragma once
// A UI slider moving from `startValue` to `endValue` over a clip. Linear progress is t / d (the
// clip's local time over its length, no half-frame term; a clip of no length is at its end);
// Custom progress is `curve`. The track binds a UI::Slider; bound to anything else it changes
// nothing.
#include <string_view>

#include <boost/describe/class.hpp>

#include "engine/Sequence/SequenceBehaviour.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceCurve.h"

namespace Engine {
class SequenceTrackTypes;
}

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::Slider {

class SliderBehaviour : public Engine::SequenceBehaviour {
public:
    float startValue = 0.0f;
    float endValue = 0.0f;
    SequenceCurve curveType = SequenceCurve::Linear;
    float curve = 0.0f;

    void SetStartValue(float value) { startValue = value; }
    void SetEndValue(float value) { endValue = value; }
    // A slider takes no NaN or infinite values: such ends refuse the asset.
    void ReadFields(const Engine::Json::Value& fields) override;
    void ProcessFrame(const Engine::ClipFrame& frame) override;
};
BOOST_DESCRIBE_STRUCT(SliderBehaviour, (), (startValue, endValue, curveType, curve))

class SliderMixerBehaviour : public Engine::SequenceMixer {};

class SliderTrack {
public:
    static constexpr std::string_view kTypeName = "SliderTrack";
    // Once per process; later calls do nothing.
    static void Register(Engine::SequenceTrackTypes& types);
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::Slider
