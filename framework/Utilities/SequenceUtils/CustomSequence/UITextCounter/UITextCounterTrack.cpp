/*
 * Turns each processed frame of a clip into a number, writes it to the bound label and then passes
 * it to the listeners; registration ties this behaviour and its mixer to the track's type name.
 */
#include "framework/Utilities/SequenceUtils/CustomSequence/UITextCounter/UITextCounterTrack.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Format.h"
#include "engine/Sequence/SequenceTrackTypes.h"
#include "engine/UI/Text.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter {

void UITextCounterBehaviour::ProcessFrame(const Engine::ClipFrame& frame) {
    const detail::CounterFrame count = detail::CountOnLabel(frame, curveType, curve, startValue, endValue);
    // Without a label the listeners hear nothing either.
    if (!count.label) return;
    // Rounded once, so the label and the listeners get the same number.
    const float value = detail::RoundTo3Decimals(count.value);
    count.label->SetText(Engine::Format(format, value));
    onUpdate.Invoke(value);
}

void UITextCounterTrack::Register(Engine::SequenceTrackTypes& types) {
    if (!types.Contains(kTypeName))
        types.Register<UITextCounterBehaviour, UITextCounterMixerBehaviour>(std::string(kTypeName));
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter
