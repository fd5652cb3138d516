#include "framework/Utilities/SequenceUtils/CustomSequence/WorldTextCounter/WorldTextCounterTrack.h"

#include "engine/Kernel/Format.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Sequence/SequenceTrackTypes.h"
#include "engine/UI/Text.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::WorldTextCounter {

void WorldTextCounterBehaviour::ProcessFrame(const Engine::ClipFrame& frame) {
    auto* label = dynamic_cast<Engine::UI::Text*>(frame.binding);
    if (!label) return;
    curve = detail::CurveAt(frame, curve);
    const double halfFrame = Engine::Runtime::Current().Loop().Delta(Engine::TimeKind::Scaled) * 0.5;
    const auto progress =
        static_cast<float>(detail::Progress(curveType, curve, frame.localTime + halfFrame, frame.duration));
    // In float: the ends may be far apart, and their int difference could overflow.
    const auto start = static_cast<float>(startValue);
    const float value = start + (static_cast<float>(endValue) - start) * progress;
    label->SetText(Engine::Format(format, detail::RoundToInt(value)));
}

void WorldTextCounterTrack::Register(Engine::SequenceTrackTypes& types) {
    if (!types.Contains(kTypeName))
        types.Register<WorldTextCounterBehaviour, WorldTextCounterMixerBehaviour>(std::string(kTypeName));
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::WorldTextCounter
