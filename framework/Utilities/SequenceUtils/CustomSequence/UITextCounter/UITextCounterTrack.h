#pragma once
// A number counting up or down on a UI label over a clip: the label shows `format` filled with
// the value, rounded to 3 decimals, and `onUpdate` hears it. The track binds a UI::Text; bound to
// anything else it changes nothing.
//
// Linear progress is (t + dt / 2) / d (t the clip's local time, d its length, dt the frame's
// scaled game time), so the last frames may pass `endValue` slightly; a clip of no length is at
// its end. Custom progress is `curve` (the clip's curve "curve", else the field).
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>

#include "engine/Sequence/SequenceBehaviour.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceCurve.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/UITextCounter/TextCounterEvent.h"

namespace Engine {
class SequenceTrackTypes;
}

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter {

class UITextCounterBehaviour : public Engine::SequenceBehaviour {
public:
    float startValue = 0.0f;
    float endValue = 0.0f;
    SequenceCurve curveType = SequenceCurve::Linear;
    float curve = 0.0f;
    std::string format = "{0}";
    TextCounterEvent onUpdate;

    void ProcessFrame(const Engine::ClipFrame& frame) override;
};
BOOST_DESCRIBE_STRUCT(UITextCounterBehaviour, (), (startValue, endValue, curveType, curve, format))

class UITextCounterMixerBehaviour : public Engine::SequenceMixer {};

class UITextCounterTrack {
public:
    static constexpr std::string_view kTypeName = "UITextCounterTrack";
    // Once per process; later calls do nothing.
    static void Register(Engine::SequenceTrackTypes& types);
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter
