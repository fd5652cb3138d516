#include "framework/Utilities/SequenceUtils/CustomSequence/TimeScale/TimeScaleTrack.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Sequence/SequenceTrackTypes.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeScale {

void TimeScaleBehaviour::ReadFields(const Engine::Json::Value& /*fields*/) {
    if (!(timeScale >= 0.0f) || !std::isfinite(timeScale))
        throw Engine::FormatException("A time scale clip's timeScale is zero or more.");
}

void TimeScaleBehaviour::ProcessFrame(const Engine::ClipFrame& /*frame*/) {
    Engine::Time::SetTimeScale(timeScale);
}

void TimeScaleBehaviour::OnBehaviourPause(const Engine::ClipFrame& /*frame*/) {
    Engine::Time::SetTimeScale(1.0f);
}

void TimeScaleTrack::Register(Engine::SequenceTrackTypes& types) {
    if (!types.Contains(kTypeName))
        types.Register<TimeScaleBehaviour, TimeScaleMixerBehaviour>(std::string(kTypeName));
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeScale
