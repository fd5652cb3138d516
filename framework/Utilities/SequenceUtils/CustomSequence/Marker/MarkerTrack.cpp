/*
 * Registers a track kind on which only the name is set, checking first so that a repeated call
 * leaves the registry as it is.
 */
#include "framework/Utilities/SequenceUtils/CustomSequence/Marker/MarkerTrack.h"

#include <string>

#include "engine/Sequence/SequenceTrackTypes.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::Marker {

void MarkerTrack::Register(Engine::SequenceTrackTypes& types) {
    if (types.Contains(kTypeName)) return;
    Engine::SequenceTrackKind kind;
    kind.name = std::string(kTypeName);
    types.Register(std::move(kind));
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::Marker
