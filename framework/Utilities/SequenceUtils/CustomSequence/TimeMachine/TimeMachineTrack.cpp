#include "framework/Utilities/SequenceUtils/CustomSequence/TimeMachine/TimeMachineTrack.h"

#include "engine/Kernel/Format.h"
#include "engine/Kernel/Log.h"
#include "engine/Sequence/SequenceAsset.h"
#include "engine/Sequence/SequenceTrackTypes.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeMachine {

void TimeMachineMixerBehaviour::OnCreate(const Engine::MixerFrame& frame) {
    director = Engine::Handle<Engine::SequencePlayer>(frame.player);
}

void TimeMachineMixerBehaviour::ProcessFrame(const Engine::MixerFrame& frame) {
    Engine::SequencePlayer* player = director.Get();
    if (!player) return;
    for (size_t i = 0; i < frame.InputCount(); ++i) {
        if (!(frame.Weight(i) > 0.0f)) continue;
        auto* clip = frame.InputAs<TimeMachineBehaviour>(i);
        if (!clip || clip->clipExecuted || !clip->ConditionMet()) continue;
        switch (clip->action) {
            case TimeMachineAction::JumpToTime:
                player->SetTime(clip->timeToJumpTo);
                clip->clipExecuted = false;  // jumps again each time the clip is reached
                break;
            case TimeMachineAction::JumpToMarker: {
                auto it = markerClips.find(clip->markerToJumpTo);
                if (it == markerClips.end()) {
                    if (warnedMarkers_.insert(clip->markerToJumpTo).second)
                        Engine::Debug::LogWarning(
                            "Time machine track " + (frame.track ? frame.track->Name() : std::string()) +
                            " has no marker " + clip->markerToJumpTo + " to jump to; the jump is skipped.");
                    break;
                }
                player->SetTime(it->second);
                clip->clipExecuted = false;
                break;
            }
            case TimeMachineAction::Pause:
                clip->clipExecuted = true;
                break;
            case TimeMachineAction::Marker:
                break;
        }
    }
}

std::unique_ptr<Engine::SequenceMixer> TimeMachineTrack::CreateMixer(Engine::SequenceTrack& track) {
    auto mixer = std::make_unique<TimeMachineMixerBehaviour>();
    for (const auto& clip : track.Clips()) {
        const auto* authored = clip->Template<TimeMachineBehaviour>();
        if (!authored) continue;
        switch (authored->action) {
            case TimeMachineAction::Marker:
                clip->name = std::string(kMarkerPrefix) + authored->markerLabel;
                mixer->markerClips.try_emplace(authored->markerLabel, clip->start);
                break;
            case TimeMachineAction::JumpToTime:
                clip->name = std::string(kJumpToTimePrefix) + Engine::ToString(authored->timeToJumpTo);
                break;
            case TimeMachineAction::JumpToMarker:
                clip->name = std::string(kJumpToMarkerPrefix) + authored->markerToJumpTo;
                break;
            case TimeMachineAction::Pause:
                clip->name = std::string(kPauseName);
                break;
        }
    }
    return mixer;
}

void TimeMachineTrack::Register(Engine::SequenceTrackTypes& types) {
    if (types.Contains(kTypeName)) return;
    Engine::SequenceTrackKind& kind =
        types.Register<TimeMachineBehaviour, TimeMachineMixerBehaviour>(std::string(kTypeName));
    kind.makePlayable = [](Engine::SequenceClip& clip, Engine::SequencePlayer&) {
        return TimeMachineClip::CreatePlayable(clip);
    };
    kind.makeMixer = [](Engine::SequenceTrack& track, Engine::SequencePlayer&) { return CreateMixer(track); };
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeMachine
