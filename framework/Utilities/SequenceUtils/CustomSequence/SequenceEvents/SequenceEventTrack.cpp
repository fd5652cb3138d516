#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/SequenceEventTrack.h"

#include <string>

#include "engine/Kernel/Json.h"
#include "engine/Sequence/SequenceAsset.h"
#include "engine/Sequence/SequencePlayer.h"
#include "engine/Sequence/SequenceTrackTypes.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents {

void SequenceEventClip::ReadFields(const Engine::Json::Value& fields) {
    Engine::Json::PopulateValue(fields, templateBehaviour);
}

std::shared_ptr<Engine::SequenceBehaviour> SequenceEventClip::CreatePlayable() const {
    auto playable = std::make_shared<SequenceEventBehaviour>(templateBehaviour);
    playable->TargetObject = TrackTargetObject;
    return playable;
}

std::unique_ptr<Engine::SequenceMixer> SequenceEventTrack::CreateMixer(Engine::SequenceTrack& track,
                                                                       Engine::SequencePlayer& player) {
    Engine::GameObject* bound = nullptr;
    Engine::Object* binding = player.GetGenericBinding(track);
    if (auto* object = dynamic_cast<Engine::GameObject*>(binding))
        bound = object;
    else if (auto* component = dynamic_cast<Engine::Component*>(binding))
        bound = &component->GetGameObject();
    // Always set, so that a track unbound since an earlier build does not keep its old target.
    for (const auto& clip : track.Clips())
        if (auto* eventClip = clip->Template<SequenceEventClip>())
            eventClip->TrackTargetObject = Engine::Handle<Engine::GameObject>(bound);
    return std::make_unique<SequenceEventMixerBehaviour>();
}

void SequenceEventTrack::Register(Engine::SequenceTrackTypes& types) {
    if (types.Contains(kTypeName)) return;
    Engine::SequenceTrackKind kind;
    kind.name = std::string(kTypeName);
    kind.makeTemplate = [](const Engine::Json::Value& fields) -> std::shared_ptr<Engine::SequenceBehaviour> {
        auto clip = std::make_shared<SequenceEventClip>();
        clip->ReadFields(fields);
        return clip;
    };
    kind.makePlayable = [](Engine::SequenceClip& clip,
                           Engine::SequencePlayer&) -> std::shared_ptr<Engine::SequenceBehaviour> {
        const auto* eventClip = clip.Template<SequenceEventClip>();
        return eventClip ? eventClip->CreatePlayable() : nullptr;
    };
    kind.makeMixer = [](Engine::SequenceTrack& track, Engine::SequencePlayer& player) {
        return CreateMixer(track, player);
    };
    types.Register(std::move(kind));
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents
