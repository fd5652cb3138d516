#pragma once
// Jumps within a sequence. Building the track's mixer names its clips by action ("● " + label
// for a marker, "↩ " + the time for a jump to a time, "↩︎  " + the marker for a jump to a
// marker, "||" for a pause) and records the first start of each marker label. While playing,
// a jump clip the time is inside sets the player's time (shown from the next evaluation), each
// time it is reached; a jump to a label the track does not mark is skipped, with one warning per
// graph. A pause clip only marks itself executed. Clips whose condition is Never do nothing.
// The track binds nothing: it acts on the player that plays it.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/Scene/Handle.h"
#include "engine/Sequence/SequenceBehaviour.h"
#include "engine/Sequence/SequencePlayer.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/TimeMachine/TimeMachineBehaviour.h"

namespace Engine {
class SequenceTrackTypes;
}

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeMachine {

class TimeMachineMixerBehaviour : public Engine::SequenceMixer {
public:
    // Marker label -> the start of its first clip, in seconds.
    std::map<std::string, double, std::less<>> markerClips;
    Engine::Handle<Engine::SequencePlayer> director;

    void OnCreate(const Engine::MixerFrame& frame) override;
    void ProcessFrame(const Engine::MixerFrame& frame) override;

private:
    std::set<std::string, std::less<>> warnedMarkers_;
};

class TimeMachineTrack {
public:
    static constexpr std::string_view kTypeName = "TimeMachineTrack";
    static constexpr std::string_view kMarkerPrefix = "\u25CF ";
    static constexpr std::string_view kJumpToTimePrefix = "\u21A9 ";
    static constexpr std::string_view kJumpToMarkerPrefix = "\u21A9\uFE0E  ";
    static constexpr std::string_view kPauseName = "||";

    // Names the track's clips and records its markers.
    static std::unique_ptr<Engine::SequenceMixer> CreateMixer(Engine::SequenceTrack& track);
    // Once per process; later calls do nothing.
    static void Register(Engine::SequenceTrackTypes& types);
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeMachine
