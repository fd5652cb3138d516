#pragma once
// An authored sequence: tracks (grouped under group tracks where the author grouped them) of
// clips on a time line, markers at points in time, and a length.
//
// Read from JSON text (FromJson) or built in code. The text:
//
//     { "name": "Intro", "duration": 3.0,                       // duration: optional
//       "markers": [ { "name": "Shake", "time": 1.5, "fields": {} } ],
//       "tracks": [
//         { "type": "Activation", "name": "Door", "muted": false, "fields": {},
//           "clips": [ { "name": "Open", "start": 0, "duration": 1.2, "clipIn": 0,
//                        "fields": { ... }, "curves": { "curve": [[0, 0], [1.2, 1]] } } ],
//           "markers": [ ... ] },
//         { "type": "Group", "name": "UI", "muted": false, "tracks": [ ... ] } ] }
//
// Every track names a registered kind (SequenceTrackTypes.h); clips' fields become their
// template behaviours through the kind. Times are seconds, zero or more. Anything else (text
// that does not parse, a missing or negative time, an unknown kind, fields the kind refuses) is
// a FormatException naming the place in the text. Unknown members are ignored.
//
// The output tracks are every track that is not a group, depth first in the authored order; a
// player binds scene objects to them by their stream name, the track's name. Without a
// "duration" the length is the end of the latest clip or marker.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Kernel/Json.h"
#include "engine/Sequence/SequenceBehaviour.h"
#include "engine/Sequence/SequenceTrackTypes.h"
#include "engine/Tween/AnimationCurve.h"

namespace Engine {

struct SequenceMarker {
    std::string name;
    double time = 0.0;
    Json::Value fields = Json::Value::object();
};

struct SequenceClip {
    // The clip's display name (markers are found by it).
    std::string name;
    double start = 0.0;
    double duration = 0.0;
    // Seconds of the clip's own time skipped at its start.
    double clipIn = 0.0;
    Json::Value fields = Json::Value::object();
    // Authored value curves over the clip's own time, by name.
    std::map<std::string, AnimationCurve, std::less<>> curves;
    // Made from the fields by the track's kind; playing clips get copies (changes made before a
    // play reach it).
    std::shared_ptr<SequenceBehaviour> templateBehaviour;

    double End() const { return start + duration; }
    template <class B>
    B* Template() const {
        return dynamic_cast<B*>(templateBehaviour.get());
    }
    const AnimationCurve* Curve(std::string_view curveName) const;
};

class SequenceTrack {
public:
    SequenceTrack(std::shared_ptr<const SequenceTrackKind> kind, std::string name, SequenceTrack* parent);
    SequenceTrack(const SequenceTrack&) = delete;
    SequenceTrack& operator=(const SequenceTrack&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& TypeName() const { return kind_->name; }
    const SequenceTrackKind& Kind() const { return *kind_; }
    bool IsGroup() const { return kind_->isGroup; }
    bool Muted() const { return muted_; }
    void SetMuted(bool muted) { muted_ = muted; }
    // Muted itself or under a muted group.
    bool MutedInHierarchy() const;
    SequenceTrack* Parent() const { return parent_; }

    const Json::Value& Fields() const { return fields_; }
    void SetFields(Json::Value fields);

    const std::vector<std::unique_ptr<SequenceClip>>& Clips() const { return clips_; }
    // A clip with its template made from `fields`; not for groups (InvalidOperationException).
    SequenceClip& AddClip(std::string name, double start, double duration,
                          Json::Value fields = Json::Value::object(), double clipIn = 0.0);
    std::vector<SequenceMarker>& Markers() { return markers_; }
    const std::vector<SequenceMarker>& Markers() const { return markers_; }
    SequenceMarker& AddMarker(std::string name, double time, Json::Value fields = Json::Value::object());

    // Group tracks: their child tracks.
    const std::vector<std::unique_ptr<SequenceTrack>>& Children() const { return children_; }
    SequenceTrack& AddTrack(std::string_view typeName, std::string name);

private:
    std::shared_ptr<const SequenceTrackKind> kind_;
    std::string name_;
    SequenceTrack* parent_;
    bool muted_ = false;
    Json::Value fields_ = Json::Value::object();
    std::vector<std::unique_ptr<SequenceClip>> clips_;
    std::vector<SequenceMarker> markers_;
    std::vector<std::unique_ptr<SequenceTrack>> children_;
};

// An output binding: a stream name (the track's name) and the track it feeds.
struct SequenceBinding {
    std::string streamName;
    SequenceTrack* source = nullptr;
};

class SequenceAsset {
public:
    SequenceAsset() = default;
    SequenceAsset(const SequenceAsset&) = delete;
    SequenceAsset& operator=(const SequenceAsset&) = delete;

    // FormatException for text that is not a valid sequence (see above).
    static std::shared_ptr<SequenceAsset> FromJson(std::string_view text);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The explicit length, or the end of the latest clip or marker.
    double Duration() const;
    void SetDuration(std::optional<double> seconds);

    const std::vector<std::unique_ptr<SequenceTrack>>& RootTracks() const { return roots_; }
    // ArgumentException for a kind that is not registered.
    SequenceTrack& AddTrack(std::string_view typeName, std::string name);
    std::vector<SequenceTrack*> OutputTracks() const;
    std::vector<SequenceBinding> OutputBindings() const;
    // The first output track with this name, or null.
    SequenceTrack* FindOutputTrack(std::string_view name) const;
    bool Contains(const SequenceTrack& track) const;

    // Markers of the sequence itself.
    std::vector<SequenceMarker>& Markers() { return markers_; }
    const std::vector<SequenceMarker>& Markers() const { return markers_; }
    SequenceMarker& AddMarker(std::string name, double time, Json::Value fields = Json::Value::object());

private:
    std::string name_;
    std::optional<double> duration_;
    std::vector<std::unique_ptr<SequenceTrack>> roots_;
    std::vector<SequenceMarker> markers_;
};

}  // namespace Engine
