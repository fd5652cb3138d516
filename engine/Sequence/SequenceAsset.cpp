/*
 * Turns JSON text into a tree of tracks, clips and markers, and answers questions about that tree.
 * FromJson parses the text and walks it with a Reader, which passes tracks, clips and track fields
 * to the same AddTrack, AddClip and SetFields calls that code building a sequence by hand uses, so
 * both ways share those checks. Track kinds are looked up in the current Runtime, so a kind has to
 * be registered before a track of it is added. Nested tracks are read by recursion, and the
 * length, the output tracks and the membership test recurse over the same tree.
 */
#include "engine/Sequence/SequenceAsset.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

namespace {

// The negated comparison also refuses NaN, which compares false with everything; isfinite then
// refuses infinity. Zero passes.
void CheckTime(double seconds, const char* what) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException(what, std::to_string(seconds), "Times are zero or more seconds.");
}

// --- reading ------------------------------------------------------------------------------------

class Reader {
public:
    // The path is read at the moment of the throw, so the message names the innermost At that is
    // still open.
    [[noreturn]] void Fail(const std::string& what) const {
        throw FormatException("The sequence asset is not valid at " + Path() + ": " + what + ".");
    }
    [[noreturn]] void Expected(const std::string& what, const Json::Value& found) const {
        Fail("expected " + what + " but found " + Json::detail::Describe(found));
    }

    // Runs f with the key added to the path. When f throws, the pop is skipped and the path keeps
    // pointing at the failing place, which Clip relies on in its catch.
    template <class F>
    void At(const std::string& key, F&& f) {
        path_.push_back("/" + key);
        f();
        path_.pop_back();
    }
    template <class F>
    void At(size_t index, F&& f) {
        At(std::to_string(index), std::forward<F>(f));
    }

    // Hands its argument back so that a check and a use fit in one expression, as in Markers.
    const Json::Value& Object(const Json::Value& j) const {
        if (!j.is_object()) Expected("an object", j);
        return j;
    }
    // The pointer leads into j and lives no longer than j. A member that is present but null is
    // still found, so it fails the type checks of the callers instead of taking their fallback.
    const Json::Value* Member(const Json::Value& j, const char* key) const {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }
    std::string Text(const Json::Value& j, const char* key, std::string fallback) {
        const Json::Value* v = Member(j, key);
        if (!v) return fallback;
        At(key, [&] {
            if (!v->is_string()) Expected("a string", *v);
        });
        return v->get<std::string>();
    }
    bool Flag(const Json::Value& j, const char* key) {
        const Json::Value* v = Member(j, key);
        if (!v) return false;
        At(key, [&] {
            if (!v->is_boolean()) Expected("true or false", *v);
        });
        return v->get<bool>();
    }
    // A missing member is reported at the enclosing object, a bad one at the member itself. With
    // required set the result holds a value whenever the call returns, so callers may dereference
    // it untested.
    std::optional<double> Seconds(const Json::Value& j, const char* key, bool required) {
        const Json::Value* v = Member(j, key);
        if (!v) {
            if (required) Fail("the member \"" + std::string(key) + "\" is missing");
            return std::nullopt;
        }
        double seconds = 0.0;
        At(key, [&] {
            if (!v->is_number()) Expected("a number of seconds", *v);
            seconds = v->get<double>();
            if (!(seconds >= 0.0) || !std::isfinite(seconds)) Expected("zero or more seconds", *v);
        });
        return seconds;
    }
    // Returns a copy that the caller may move from. Without the member it is an empty object,
    // which passes the object checks of AddClip and SetFields.
    Json::Value Fields(const Json::Value& j) {
        const Json::Value* v = Member(j, "fields");
        if (!v) return Json::Value::object();
        At("fields", [&] { Object(*v); });
        return *v;
    }
    const Json::Value* Array(const Json::Value& j, const char* key) {
        const Json::Value* v = Member(j, key);
        if (!v) return nullptr;
        At(key, [&] {
            if (!v->is_array()) Expected("an array", *v);
        });
        return v;
    }

    // Appends straight to the list without AddMarker; Seconds has already applied the same rule to
    // the time.
    void Markers(const Json::Value& j, std::vector<SequenceMarker>& out) {
        const Json::Value* list = Array(j, "markers");
        if (!list) return;
        At("markers", [&] {
            for (size_t i = 0; i < list->size(); ++i) {
                At(i, [&] {
                    const Json::Value& m = Object((*list)[i]);
                    SequenceMarker marker;
                    marker.name = Text(m, "name", "");
                    marker.time = *Seconds(m, "time", true);
                    marker.fields = Fields(m);
                    out.push_back(std::move(marker));
                });
            }
        });
    }

    // Reads keys written as [time, value] or as an object with both members. Key times may be
    // negative here, unlike clip and marker times.
    AnimationCurve Curve(const Json::Value& keys) {
        if (!keys.is_array()) Expected("an array of keys", keys);
        AnimationCurve curve;
        for (size_t i = 0; i < keys.size(); ++i) {
            At(i, [&] {
                const Json::Value& k = keys[i];
                double time = 0.0, value = 0.0;
                if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
                    time = k[0].get<double>();
                    value = k[1].get<double>();
                } else if (k.is_object() && k.contains("time") && k.contains("value") &&
                           k["time"].is_number() && k["value"].is_number()) {
                    time = k["time"].get<double>();
                    value = k["value"].get<double>();
                } else {
                    Expected("a key [time, value]", k);
                }
                // The curve stores floats, and casting a double outside the float range is
                // undefined, so the limit sits just under the largest float (about 3.4e38). A key
                // of 1e39 is finite as a double but is refused.
                if (!std::isfinite(time) || !std::isfinite(value) || std::fabs(time) > 3.0e38 ||
                    std::fabs(value) > 3.0e38)
                    Expected("a key of finite numbers", k);
                curve.AddKey(static_cast<float>(time), static_cast<float>(value));
            });
        }
        return curve;
    }

    void Clip(const Json::Value& c, SequenceTrack& track) {
        Object(c);
        std::string name = Text(c, "name", "");
        const double start = *Seconds(c, "start", true);
        const double duration = *Seconds(c, "duration", true);
        const double clipIn = Seconds(c, "clipIn", false).value_or(0.0);
        Json::Value fields = Fields(c);
        SequenceClip* clip = nullptr;
        // If AddClip throws, At has not popped "/fields", so the message built in the catch still
        // points at the clip's fields, for example /tracks/0/clips/1/fields. The times were
        // checked above, so they don't end up here.
        try {
            At("fields",
               [&] { clip = &track.AddClip(std::move(name), start, duration, std::move(fields), clipIn); });
        } catch (const std::exception& e) {
            Fail(std::string("the fields do not fit the track kind \"") + track.TypeName() +
                 "\": " + e.what());
        }
        // Curves are added once the clip exists, because the kind makes the template from the
        // fields alone. Behaviours look the curves up by name through ClipFrame::Curve.
        if (const Json::Value* curves = Member(c, "curves")) {
            At("curves", [&] {
                Object(*curves);
                for (auto it = curves->begin(); it != curves->end(); ++it)
                    At(it.key(), [&] { clip->curves.insert_or_assign(it.key(), Curve(it.value())); });
            });
        }
    }

    // The caller's add decides where the track goes, into the asset's roots or under a group, so
    // one method reads both levels.
    void Track(const Json::Value& t,
               const std::function<SequenceTrack&(std::string_view, std::string)>& add) {
        Object(t);
        const Json::Value* type = Member(t, "type");
        if (!type) Fail("the member \"type\" is missing");
        std::string typeName;
        At("type", [&] {
            if (!type->is_string()) Expected("a track type name", *type);
            typeName = type->get<std::string>();
            // Checked here although adding the track would refuse the kind too, so that the
            // failure carries the place in the text.
            if (!Runtime::Current().TrackTypes().Contains(typeName))
                Fail("the track type \"" + typeName + "\" is not registered");
        });
        // A track without a name takes its type name, which then is also its stream name for
        // bindings.
        SequenceTrack& track = add(typeName, Text(t, "name", typeName));
        track.SetMuted(Flag(t, "muted"));
        // Read before entering At("fields"), because Fields enters that key itself and a failure
        // would otherwise name /fields/fields.
        Json::Value fields = Fields(t);
        At("fields", [&] {
            try {
                track.SetFields(std::move(fields));
            } catch (const std::exception& e) {
                Fail(std::string("the track kind refuses them: ") + e.what());
            }
        });
        Markers(t, track.Markers());
        if (const Json::Value* clips = Array(t, "clips")) {
            At("clips", [&] {
                // An empty array is accepted on either sort of track; just actual clips in a
                // group, or child tracks outside one, are refused.
                if (track.IsGroup() && !clips->empty()) Fail("a group track holds tracks, not clips");
                for (size_t i = 0; i < clips->size(); ++i) At(i, [&] { Clip((*clips)[i], track); });
            });
        }
        if (const Json::Value* children = Array(t, "tracks")) {
            At("tracks", [&] {
                if (!track.IsGroup() && !children->empty()) Fail("only a group track holds tracks");
                for (size_t i = 0; i < children->size(); ++i)
                    At(i, [&] {
                        // The child is added through this track, which makes it the parent. The
                        // captured reference stays good because tracks are held by pointer and
                        // don't move when siblings are added.
                        Track((*children)[i],
                              [&track](std::string_view kind, std::string name) -> SequenceTrack& {
                                  return track.AddTrack(kind, std::move(name));
                              });
                    });
            });
        }
    }

private:
    // Joins the open keys, for example /tracks/0/clips/2/start; at the root it gives a single
    // slash.
    std::string Path() const {
        std::string p;
        for (auto& s : path_) p += s;
        return p.empty() ? "/" : p;
    }
    std::vector<std::string> path_;
};

// Depth first, with groups opened but not listed: the roots A, Group(B, C), D give A, B, C, D.
void CollectOutputs(const std::vector<std::unique_ptr<SequenceTrack>>& tracks,
                    std::vector<SequenceTrack*>& out) {
    for (auto& t : tracks) {
        if (t->IsGroup())
            CollectOutputs(t->Children(), out);
        else
            out.push_back(t.get());
    }
}

// Only raises end, so the caller sets the starting value. Muted tracks count as well, so muting
// does not change the length.
void LatestEnd(const std::vector<std::unique_ptr<SequenceTrack>>& tracks, double& end) {
    for (auto& t : tracks) {
        for (auto& c : t->Clips()) end = std::max(end, c->End());
        for (auto& m : t->Markers()) end = std::max(end, m.time);
        LatestEnd(t->Children(), end);
    }
}

// Compares addresses, not names, and finds groups too.
bool ContainsTrack(const std::vector<std::unique_ptr<SequenceTrack>>& tracks, const SequenceTrack& track) {
    for (auto& t : tracks)
        if (t.get() == &track || ContainsTrack(t->Children(), track)) return true;
    return false;
}

// Throws instead of returning null because a track uses its kind without testing it.
std::shared_ptr<const SequenceTrackKind> KindOf(std::string_view typeName) {
    auto kind = Runtime::Current().TrackTypes().Find(typeName);
    if (!kind)
        throw ArgumentException("The track type \"" + std::string(typeName) + "\" is not registered.",
                                "typeName");
    return kind;
}

}  // namespace

// --- clips and tracks ---------------------------------------------------------------------------

const AnimationCurve* SequenceClip::Curve(std::string_view curveName) const {
    auto it = curves.find(curveName);
    return it == curves.end() ? nullptr : &it->second;
}

const AnimationCurve* ClipFrame::Curve(std::string_view name) const {
    return clip ? clip->Curve(name) : nullptr;
}

SequenceTrack::SequenceTrack(std::shared_ptr<const SequenceTrackKind> kind, std::string name,
                             SequenceTrack* parent)
    : kind_(std::move(kind)), name_(std::move(name)), parent_(parent) {}

// Worked out from the parents on each call, so unmuting a group brings its children back with
// their own flags unchanged.
bool SequenceTrack::MutedInHierarchy() const {
    for (const SequenceTrack* t = this; t; t = t->parent_)
        if (t->muted_) return true;
    return false;
}

void SequenceTrack::SetFields(Json::Value fields) {
    if (!fields.is_object()) throw ArgumentException("Track fields are a JSON object.", "fields");
    // The kind checks the fields before they are stored, so a refusal leaves the old ones in
    // place.
    if (kind_->checkTrackFields) kind_->checkTrackFields(fields);
    fields_ = std::move(fields);
}

SequenceClip& SequenceTrack::AddClip(std::string name, double start, double duration, Json::Value fields,
                                     double clipIn) {
    if (IsGroup()) throw InvalidOperationException("A group track holds tracks, not clips.");
    CheckTime(start, "start");
    CheckTime(duration, "duration");
    CheckTime(clipIn, "clipIn");
    if (!fields.is_object()) throw ArgumentException("Clip fields are a JSON object.", "fields");
    // The clip is finished before it joins the list, so a kind that throws leaves the track
    // unchanged. Clips are held by pointer, so the returned reference survives later additions.
    auto clip = std::make_unique<SequenceClip>();
    clip->name = std::move(name);
    clip->start = start;
    clip->duration = duration;
    clip->clipIn = clipIn;
    // The template has to be made before the fields are moved into the clip.
    if (kind_->makeTemplate) clip->templateBehaviour = kind_->makeTemplate(fields);
    clip->fields = std::move(fields);
    clips_.push_back(std::move(clip));
    return *clips_.back();
}

SequenceMarker& SequenceTrack::AddMarker(std::string name, double time, Json::Value fields) {
    CheckTime(time, "time");
    markers_.push_back(SequenceMarker{std::move(name), time, std::move(fields)});
    // Markers are stored by value, so this reference may dangle once another marker is added to
    // the track.
    return markers_.back();
}

SequenceTrack& SequenceTrack::AddTrack(std::string_view typeName, std::string name) {
    if (!IsGroup()) throw InvalidOperationException("Only a group track holds tracks.");
    // KindOf throws before the list grows, so an unknown kind adds nothing.
    children_.push_back(std::make_unique<SequenceTrack>(KindOf(typeName), std::move(name), this));
    return *children_.back();
}

// --- the asset ----------------------------------------------------------------------------------

std::shared_ptr<SequenceAsset> SequenceAsset::FromJson(std::string_view text) {
    const Json::Value root = Json::Parse(text);
    // The asset is returned only after the whole text was read; a failure on the way discards it.
    auto asset = std::make_shared<SequenceAsset>();
    Reader reader;
    reader.Object(root);
    asset->name_ = reader.Text(root, "name", "");
    asset->duration_ = reader.Seconds(root, "duration", false);
    reader.Markers(root, asset->markers_);
    if (const Json::Value* tracks = reader.Array(root, "tracks")) {
        reader.At("tracks", [&] {
            for (size_t i = 0; i < tracks->size(); ++i)
                reader.At(i, [&] {
                    reader.Track((*tracks)[i],
                                 [&asset](std::string_view type, std::string name) -> SequenceTrack& {
                                     return asset->AddTrack(type, std::move(name));
                                 });
                });
        });
    }
    return asset;
}

// An explicit length wins even when clips run past it. Otherwise a clip from 0 to 1.2 and a marker
// at 1.5 give 1.5, and an empty sequence gives 0. It is worked out on each call, so edits count at
// once.
double SequenceAsset::Duration() const {
    if (duration_) return *duration_;
    double end = 0.0;
    for (auto& m : markers_) end = std::max(end, m.time);
    LatestEnd(roots_, end);
    return end;
}

// Passing no value goes back to the computed length.
void SequenceAsset::SetDuration(std::optional<double> seconds) {
    if (seconds) CheckTime(*seconds, "duration");
    duration_ = seconds;
}

SequenceTrack& SequenceAsset::AddTrack(std::string_view typeName, std::string name) {
    roots_.push_back(std::make_unique<SequenceTrack>(KindOf(typeName), std::move(name), nullptr));
    return *roots_.back();
}

// Builds a new list on each call; the pointers belong to the asset.
std::vector<SequenceTrack*> SequenceAsset::OutputTracks() const {
    std::vector<SequenceTrack*> out;
    CollectOutputs(roots_, out);
    return out;
}

std::vector<SequenceBinding> SequenceAsset::OutputBindings() const {
    std::vector<SequenceBinding> out;
    for (SequenceTrack* t : OutputTracks()) out.push_back(SequenceBinding{t->Name(), t});
    return out;
}

// With repeated names the first in depth-first order wins, and groups are not found.
SequenceTrack* SequenceAsset::FindOutputTrack(std::string_view name) const {
    for (SequenceTrack* t : OutputTracks())
        if (t->Name() == name) return t;
    return nullptr;
}

bool SequenceAsset::Contains(const SequenceTrack& track) const {
    return ContainsTrack(roots_, track);
}

SequenceMarker& SequenceAsset::AddMarker(std::string name, double time, Json::Value fields) {
    CheckTime(time, "time");
    markers_.push_back(SequenceMarker{std::move(name), time, std::move(fields)});
    return markers_.back();
}

}  // namespace Engine
