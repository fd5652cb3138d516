#pragma once
// Named points in a sequence: a marker clip's display name is the marker's name and its start
// the marker's time. The clips carry no behaviour and the track has no mixer; the player
// extensions play from and jump to them by name.
#include <string_view>

namespace Engine {
class SequenceTrackTypes;
}

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::Marker {

class MarkerTrack {
public:
    static constexpr std::string_view kTypeName = "MarkerTrack";
    // Once per process; later calls do nothing.
    static void Register(Engine::SequenceTrackTypes& types);
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::Marker
