#pragma once
// The track kinds every sequence can use.
//
// "Group": holds other tracks; muting it mutes them all.
//
// "Activation": the bound game object (or a component's object) is active while the time is
// inside one of the track's clips and inactive elsewhere. When the graph goes, the track's field
// "postPlayback" says what is left: "LeaveAsIs" (the default), "Active", "Inactive", or "Revert"
// (as it was when the graph was built).
//
// "Transform": each clip moves the bound transform's local position, rotation (Euler degrees)
// and scale from "fromPosition" / "fromRotation" / "fromScale" to "toPosition" / "toRotation" /
// "toScale" ([x, y, z] each; a value without a "to" is left alone, one without a "from" starts
// where the clip found it) over the clip with "ease" (an Ease name, Linear by default).
#include <optional>

#include "engine/Math/Vector3.h"
#include "engine/Sequence/SequenceBehaviour.h"
#include "engine/Tween/Ease.h"

namespace Engine {

class SequenceTrackTypes;

class TransformClipBehaviour final : public SequenceBehaviour {
public:
    struct Channel {
        std::optional<Vector3> from;
        std::optional<Vector3> to;
        Vector3 found;  // the value when the clip was entered
    };
    Channel position, rotation, scale;
    Ease ease = Ease::Linear;

    void ReadFields(const Json::Value& fields) override;
    void ProcessFrame(const ClipFrame& frame) override;
};

namespace detail {
void RegisterBuiltinTracks(SequenceTrackTypes& types);
}  // namespace detail

}  // namespace Engine
