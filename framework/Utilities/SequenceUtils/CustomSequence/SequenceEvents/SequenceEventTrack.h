#pragma once
// The event track: its clips call component methods by name when the sequence reaches them
// (SequenceEventBehaviour.h). The track binds a game object (or a component, standing for its
// object), whose components the clips search; a clip of an unbound track has no target.
#include <memory>
#include <string_view>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/Sequence/SequenceBehaviour.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/SequenceEventBehaviour.h"

namespace Engine {
class SequencePlayer;
class SequenceTrack;
class SequenceTrackTypes;
struct SequenceClip;
}  // namespace Engine

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents {

// An event clip's data: the behaviour the author edits, and the object its track is bound to
// (set each time the track's mixer is made; not stored with the sequence).
class SequenceEventClip : public Engine::SequenceBehaviour {
public:
    SequenceEventBehaviour templateBehaviour;
    Engine::Handle<Engine::GameObject> TrackTargetObject;

    void ReadFields(const Engine::Json::Value& fields) override;
    // A copy of the template aimed at the track's object.
    std::shared_ptr<Engine::SequenceBehaviour> CreatePlayable() const;
};

class SequenceEventMixerBehaviour : public Engine::SequenceMixer {};

class SequenceEventTrack {
public:
    static constexpr std::string_view kTypeName = "SequenceEventTrack";

    // Hands the object bound to the track by `player` to the track's clips.
    static std::unique_ptr<Engine::SequenceMixer> CreateMixer(Engine::SequenceTrack& track,
                                                              Engine::SequencePlayer& player);
    // Once per process; later calls do nothing.
    static void Register(Engine::SequenceTrackTypes& types);
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents
