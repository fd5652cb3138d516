/*
 * Hands the eight custom track types to the current runtime and registers the sequence player
 * helper as a component type. Each track class supplies its own Register, so this function settles
 * only which of them take part, and a new track kind needs a line here to be included.
 */
#include "engine/Assets/ComponentRegistry.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Sequence/SequenceTrackTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/CustomAnimation/CustomAnimationTrack.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/Marker/MarkerTrack.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/SequenceEventTrack.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/Slider/SliderTrack.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/TimeMachine/TimeMachineTrack.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/TimeScale/TimeScaleTrack.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/UITextCounter/UITextCounterTrack.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/WorldTextCounter/WorldTextCounterTrack.h"
#include "framework/Utilities/SequenceUtils/Extensions/SequencePlayerHelper.h"

namespace Grundwerk::Scripts {

// The custom track kinds, before any sequence asset that uses them is read.
void RegisterSequenceUtilsTypes() {
    using namespace Utilities::SequenceUtils;
    // The track registry is reached through the current runtime, so the intended runtime must be
    // current when this is called.
    auto& kinds = Engine::Runtime::Current().TrackTypes();
    CustomSequence::UITextCounter::UITextCounterTrack::Register(kinds);
    CustomSequence::WorldTextCounter::WorldTextCounterTrack::Register(kinds);
    CustomSequence::Slider::SliderTrack::Register(kinds);
    CustomSequence::TimeScale::TimeScaleTrack::Register(kinds);
    CustomSequence::Marker::MarkerTrack::Register(kinds);
    CustomSequence::CustomAnimation::CustomAnimationTrack::Register(kinds);
    CustomSequence::TimeMachine::TimeMachineTrack::Register(kinds);
    CustomSequence::SequenceEvents::SequenceEventTrack::Register(kinds);
    // The helper is a component that sits on a game object, not a track inside a sequence, so it
    // does not go through kinds.
    Engine::RegisterComponent<Extensions::SequencePlayerHelper>();
}

}  // namespace Grundwerk::Scripts
