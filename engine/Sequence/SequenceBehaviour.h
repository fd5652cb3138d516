#pragma once
// What custom tracks plug into the sequence player: clip behaviours, track mixers and marker
// receivers.
//
// While a player has its graph (from its first Play or Evaluate until Stop), every clip of an
// output track has its own behaviour (made from the clip's template) and every track its mixer,
// when its kind has them. The player calls, per track in track order:
// - OnCreate, then OnGraphStart, when the graph is built (clips first, then the mixer);
// - each evaluation: OnBehaviourPause for clips the time has left, OnBehaviourPlay for clips it
//   has entered, ProcessFrame for every clip it is inside, then the mixer's ProcessFrame with
//   the weight of every clip (1 inside, 0 outside);
// - OnBehaviourPause for the clips it is inside when the player pauses or stops, and
//   OnBehaviourPlay again when it resumes;
// - OnGraphStop, then OnDestroy, when the graph goes (Stop, the end of the sequence, the player's
//   destruction).
// OnBehaviourPlay and OnBehaviourPause only come while the player plays: a clip entered by an
// evaluation of a paused or stopped player is processed, and gets OnBehaviourPlay when the
// player plays. What a behaviour or mixer throws is logged and the rest of the frame goes on.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/Kernel/Json.h"
#include "engine/Scene/Object.h"
#include "engine/Tween/AnimationCurve.h"

namespace Engine {

class SequencePlayer;
class SequenceTrack;
struct SequenceClip;
struct SequenceMarker;

// The moment a clip behaviour is called for.
struct ClipFrame {
    SequencePlayer* player = nullptr;
    SequenceTrack* track = nullptr;
    SequenceClip* clip = nullptr;
    // The object bound to the track (a game object or a component), or null.
    Object* binding = nullptr;
    // The sequence time, and the clip's own: its clip-in plus the seconds since its start.
    double time = 0.0;
    double localTime = 0.0;
    double duration = 0.0;
    // How far the sequence time moved since the last evaluation (negative backwards, 0 standing
    // still or in the first evaluation of the graph).
    double deltaTime = 0.0;
    float weight = 0.0f;
    // The first evaluation since the graph was built.
    bool firstFrame = false;
    // The time entered the clip in this evaluation.
    bool justEntered = false;
    // The player is playing (not an evaluation of a paused or stopped one).
    bool playing = false;

    // A value curve of the clip (its "curves" in the asset), or null.
    const AnimationCurve* Curve(std::string_view name) const;
};

// The per-clip data and the per-frame step of a clip.
class SequenceBehaviour {
public:
    virtual ~SequenceBehaviour() = default;

    // Reads the clip's fields into the template (after a described record's members were read).
    virtual void ReadFields(const Json::Value& /*fields*/) {}

    virtual void OnCreate(const ClipFrame& /*frame*/) {}
    virtual void OnGraphStart(const ClipFrame& /*frame*/) {}
    virtual void OnGraphStop(const ClipFrame& /*frame*/) {}
    virtual void OnBehaviourPlay(const ClipFrame& /*frame*/) {}
    virtual void OnBehaviourPause(const ClipFrame& /*frame*/) {}
    virtual void ProcessFrame(const ClipFrame& /*frame*/) {}
    virtual void OnDestroy(const ClipFrame& /*frame*/) {}

protected:
    SequenceBehaviour() = default;
    SequenceBehaviour(const SequenceBehaviour&) = default;
    SequenceBehaviour& operator=(const SequenceBehaviour&) = default;
};

// The moment a track's mixer is called for, with its clips.
struct MixerFrame {
    SequencePlayer* player = nullptr;
    SequenceTrack* track = nullptr;
    Object* binding = nullptr;
    double time = 0.0;
    double deltaTime = 0.0;
    bool firstFrame = false;
    bool playing = false;
    // Per clip of the track, in clip order: its weight and its behaviour (null when it has none).
    const std::vector<float>* weights = nullptr;
    const std::vector<SequenceBehaviour*>* inputs = nullptr;

    size_t InputCount() const { return inputs ? inputs->size() : 0; }
    float Weight(size_t index) const { return weights && index < weights->size() ? (*weights)[index] : 0.0f; }
    SequenceBehaviour* Input(size_t index) const {
        return inputs && index < inputs->size() ? (*inputs)[index] : nullptr;
    }
    template <class B>
    B* InputAs(size_t index) const {
        return dynamic_cast<B*>(Input(index));
    }
};

// The per-frame step of a whole track.
class SequenceMixer {
public:
    virtual ~SequenceMixer() = default;
    virtual void OnCreate(const MixerFrame& /*frame*/) {}
    virtual void OnGraphStart(const MixerFrame& /*frame*/) {}
    virtual void OnGraphStop(const MixerFrame& /*frame*/) {}
    virtual void ProcessFrame(const MixerFrame& /*frame*/) {}
    virtual void OnDestroy(const MixerFrame& /*frame*/) {}
};

// A component that hears markers: those of a track reach the components of the object bound to
// the track, those of the sequence itself the components of the player's object.
class ISequenceMarkerReceiver {
public:
    virtual ~ISequenceMarkerReceiver() = default;
    // `track` is null for a marker of the sequence itself.
    virtual void OnMarker(SequencePlayer& player, const SequenceMarker& marker,
                          const SequenceTrack* track) = 0;
};

}  // namespace Engine
