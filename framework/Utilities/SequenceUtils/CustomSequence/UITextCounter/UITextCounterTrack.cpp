#include "framework/Utilities/SequenceUtils/CustomSequence/UITextCounter/UITextCounterTrack.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Format.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Sequence/SequenceTrackTypes.h"
#include "engine/UI/Text.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter {

void UITextCounterBehaviour::ProcessFrame(const Engine::ClipFrame& frame) {
    auto* label = dynamic_cast<Engine::UI::Text*>(frame.binding);
    if (!label) return;
    curve = detail::CurveAt(frame, curve);
    const double halfFrame = Engine::Runtime::Current().Loop().Delta(Engine::TimeKind::Scaled) * 0.5;
    const auto progress =
        static_cast<float>(detail::Progress(curveType, curve, frame.localTime + halfFrame, frame.duration));
    const float value = detail::RoundTo3Decimals(startValue + (endValue - startValue) * progress);
    label->SetText(Engine::Format(format, value));
    onUpdate.Invoke(value);
}

void UITextCounterTrack::Register(Engine::SequenceTrackTypes& types) {
    if (!types.Contains(kTypeName))
        types.Register<UITextCounterBehaviour, UITextCounterMixerBehaviour>(std::string(kTypeName));
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter
