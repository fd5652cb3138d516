#pragma once
// A whole number counting on a text label over a clip: the label shows `format` filled with the
// value rounded to the nearest integer, ties to even. The engine has one rich-text label, UI::Text
// (in the 3D scene it sits on a world-space canvas): the track binds one; bound to anything else
// it changes nothing.
//
// Progress as for the UI counter: (t + dt / 2) / d with Linear, `curve` with Custom; a clip of no
// length is at its end. The value is worked out in float arithmetic.
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>

#include "engine/Sequence/SequenceBehaviour.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceCurve.h"

namespace Engine {
class SequenceTrackTypes;
}

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::WorldTextCounter {

class WorldTextCounterBehaviour : public Engine::SequenceBehaviour {
public:
    int startValue = 0;
    int endValue = 0;
    SequenceCurve curveType = SequenceCurve::Linear;
    float curve = 0.0f;
    std::string format = "{0}";

    void ProcessFrame(const Engine::ClipFrame& frame) override;
};
BOOST_DESCRIBE_STRUCT(WorldTextCounterBehaviour, (), (startValue, endValue, curveType, curve, format))

class WorldTextCounterMixerBehaviour : public Engine::SequenceMixer {};

class WorldTextCounterTrack {
public:
    static constexpr std::string_view kTypeName = "WorldTextCounterTrack";
    // Once per process; later calls do nothing.
    static void Register(Engine::SequenceTrackTypes& types);
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::WorldTextCounter
