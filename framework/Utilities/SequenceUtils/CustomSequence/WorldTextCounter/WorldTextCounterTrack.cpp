/*
 * Counts in float from one integer end to the other and writes the rounded result to the bound
 * label on each processed frame; registration ties this behaviour and its mixer to the track's
 * type name.
 */
#include "framework/Utilities/SequenceUtils/CustomSequence/WorldTextCounter/WorldTextCounterTrack.h"

#include "engine/Kernel/Format.h"
#include "engine/Sequence/SequenceTrackTypes.h"
#include "engine/UI/Text.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::WorldTextCounter {

// Float holds whole numbers exactly only up to 16777216 in size: an end of 16777217 counts to
// 16777216.
void WorldTextCounterBehaviour::ProcessFrame(const Engine::ClipFrame& frame) {
    // In float: the ends may be far apart, and their int difference could overflow.
    const detail::CounterFrame count = detail::CountOnLabel(
        frame, curveType, curve, static_cast<float>(startValue), static_cast<float>(endValue));
    if (!count.label) return;
    count.label->SetText(Engine::Format(format, detail::RoundToInt(count.value)));
}

void WorldTextCounterTrack::Register(Engine::SequenceTrackTypes& types) {
    if (!types.Contains(kTypeName))
        types.Register<WorldTextCounterBehaviour, WorldTextCounterMixerBehaviour>(std::string(kTypeName));
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::WorldTextCounter
