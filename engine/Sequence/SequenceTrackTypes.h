#pragma once
// The kinds of sequence tracks, by the type name an asset gives them ("Activation", a custom
// "UITextCounterTrack" ...). A kind says how its clips' template behaviours are read from their
// fields, how a playing clip's behaviour is made and whether the track has a mixer.
//
// Built in: "Group" (holds other tracks), "Activation" and "Transform" (BuiltinTracks.h).
// Each runtime has its own kinds (Runtime::Current().TrackTypes()); register custom kinds before
// loading assets that use them, once per runtime:
//
//     Runtime::Current().TrackTypes().Register<CounterBehaviour, CounterMixer>("UITextCounterTrack");
//
// Register<B, M> reads a described record's members from the clip's fields (Json.h), then calls
// B::ReadFields; a playing clip gets a copy of its template; the mixer is M's default
// construction. The returned kind may be adjusted (makePlayable, makeMixer, checkTrackFields)
// before any asset uses it.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Json.h"
#include "engine/Sequence/SequenceBehaviour.h"

namespace Engine {

class SequenceTrack;
struct SequenceClip;

struct SequenceTrackKind {
    std::string name;
    bool isGroup = false;
    // The template behaviour of a clip from its fields; none: the clips carry no behaviour.
    // Throwing refuses the asset.
    std::function<std::shared_ptr<SequenceBehaviour>(const Json::Value& fields)> makeTemplate;
    // A copy of a template.
    std::function<std::shared_ptr<SequenceBehaviour>(const SequenceBehaviour& source)> clone;
    // The behaviour a clip plays with, made when the graph is built; none: a copy of its template.
    std::function<std::shared_ptr<SequenceBehaviour>(SequenceClip& clip, SequencePlayer& player)>
        makePlayable;
    // The track's mixer, made when the graph is built (before the clips' behaviours); none: no mixer.
    std::function<std::unique_ptr<SequenceMixer>(SequenceTrack& track, SequencePlayer& player)> makeMixer;
    // Checks the track's own fields when an asset is read; throwing refuses the asset.
    std::function<void(const Json::Value& fields)> checkTrackFields;
};

class SequenceTrackTypes {
public:
    // The built-in kinds.
    SequenceTrackTypes();
    SequenceTrackTypes(const SequenceTrackTypes&) = delete;
    SequenceTrackTypes& operator=(const SequenceTrackTypes&) = delete;

    // DuplicateKeyException when the name is taken; ArgumentException for an empty name.
    SequenceTrackKind& Register(SequenceTrackKind kind);
    template <class Behaviour, class Mixer = void>
    SequenceTrackKind& Register(std::string name);

    std::shared_ptr<const SequenceTrackKind> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<SequenceTrackKind>, std::less<>> kinds_;
};

template <class Behaviour, class Mixer>
SequenceTrackKind& SequenceTrackTypes::Register(std::string name) {
    static_assert(std::is_base_of_v<SequenceBehaviour, Behaviour>,
                  "A clip behaviour derives from SequenceBehaviour");
    static_assert(std::is_copy_constructible_v<Behaviour>, "Playing clips get copies of their templates");
    SequenceTrackKind kind;
    kind.name = std::move(name);
    kind.makeTemplate = [](const Json::Value& fields) -> std::shared_ptr<SequenceBehaviour> {
        auto behaviour = std::make_shared<Behaviour>();
        if constexpr (Json::detail::DescribedRecord<Behaviour>) Json::PopulateValue(fields, *behaviour);
        behaviour->ReadFields(fields);
        return behaviour;
    };
    kind.clone = [](const SequenceBehaviour& source) -> std::shared_ptr<SequenceBehaviour> {
        return std::make_shared<Behaviour>(static_cast<const Behaviour&>(source));
    };
    if constexpr (!std::is_void_v<Mixer>) {
        static_assert(std::is_base_of_v<SequenceMixer, Mixer>, "A track mixer derives from SequenceMixer");
        kind.makeMixer = [](SequenceTrack&, SequencePlayer&) -> std::unique_ptr<SequenceMixer> {
            return std::make_unique<Mixer>();
        };
    }
    return Register(std::move(kind));
}

}  // namespace Engine
