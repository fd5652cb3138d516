#include "framework/Utilities/SequenceUtils/CustomSequence/TimeMachine/TimeMachineBehaviour.h"

#include <cmath>
#include <memory>

#include "engine/Kernel/Errors.h"
#include "engine/Sequence/SequenceAsset.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeMachine {

void TimeMachineBehaviour::ReadFields(const Engine::Json::Value& /*fields*/) {
    // A sequence time is never negative: such a jump would fail on every frame.
    if (!(timeToJumpTo >= 0.0f) || !std::isfinite(timeToJumpTo))
        throw Engine::FormatException("A time machine clip's timeToJumpTo is zero or more seconds.");
}

std::shared_ptr<Engine::SequenceBehaviour> TimeMachineClip::CreatePlayable(const Engine::SequenceClip& clip) {
    const auto* authored = clip.Template<TimeMachineBehaviour>();
    if (!authored) return nullptr;
    auto playable = std::make_shared<TimeMachineBehaviour>(*authored);
    playable->clipExecuted = false;
    return playable;
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeMachine
