/*
 * Provides the built-in sequence tracks: a group, an activation track that switches an object on
 * while a clip has weight, and a transform track that eases position, rotation and scale.
 * Registration at the end ties each name to its field checks and its mixer or clip behaviour.
 * Fields are parsed with exceptions for malformed data, and at run time a binding that leads to no
 * object is ignored.
 */
#include "engine/Sequence/BuiltinTracks.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Sequence/SequenceAsset.h"
#include "engine/Sequence/SequenceTrackTypes.h"

namespace Engine {

namespace {

// Accepts the object itself or one of its components. A null binding fails both casts and gives
// null.
GameObject* ObjectOf(Object* binding) {
    if (auto* go = dynamic_cast<GameObject*>(binding)) return go;
    if (auto* c = dynamic_cast<Component*>(binding)) return &c->GetGameObject();
    return nullptr;
}

enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

PostPlayback ReadPostPlayback(const Json::Value& fields) {
    auto it = fields.find("postPlayback");
    if (it == fields.end()) return PostPlayback::LeaveAsIs;
    // A value that is not a string becomes empty text, which matches no name and so ends in the
    // exception below.
    const std::string text = it->is_string() ? it->get<std::string>() : std::string();
    if (text == "LeaveAsIs") return PostPlayback::LeaveAsIs;
    if (text == "Active") return PostPlayback::Active;
    if (text == "Inactive") return PostPlayback::Inactive;
    if (text == "Revert") return PostPlayback::Revert;
    throw FormatException("postPlayback is one of \"LeaveAsIs\", \"Active\", \"Inactive\" or \"Revert\".");
}

// Remembers the object and its active state at the start, drives it each frame and applies the
// post-playback choice at the stop. The stop works from the remembered handle, not from the
// frame's binding.
class ActivationMixer final : public SequenceMixer {
public:
    explicit ActivationMixer(PostPlayback post) : post_(post) {}

    void OnGraphStart(const MixerFrame& frame) override {
        if (GameObject* go = ObjectOf(frame.binding)) {
            wasActive_ = go->ActiveSelf();
            bound_ = Handle<GameObject>(go);
        }
    }
    void ProcessFrame(const MixerFrame& frame) override {
        GameObject* go = ObjectOf(frame.binding);
        if (!go) return;
        if (bound_.Get() != go) {
            // Bound after the graph was built: that is the state to revert to.
            bound_ = Handle<GameObject>(go);
            // Must be read before SetActive below, or Revert would restore a state the track
            // itself had set.
            wasActive_ = go->ActiveSelf();
        }
        bool inside = false;
        // One input above zero is enough: weights 0 and 0.3 activate the object, while all zero,
        // or no inputs, deactivate it.
        for (size_t i = 0; i < frame.InputCount(); ++i) inside = inside || frame.Weight(i) > 0.0f;
        if (go->ActiveSelf() != inside) go->SetActive(inside);
    }
    void OnGraphStop(const MixerFrame&) override {
        GameObject* go = bound_.Get();
        if (!go) return;
        switch (post_) {
            case PostPlayback::LeaveAsIs:
                return;
            case PostPlayback::Active:
                return go->SetActive(true);
            case PostPlayback::Inactive:
                return go->SetActive(false);
            case PostPlayback::Revert:
                return go->SetActive(wasActive_);
        }
    }

private:
    PostPlayback post_;
    Handle<GameObject> bound_;
    bool wasActive_ = true;
};

// An absent key gives nullopt, which callers treat as "not animated" or "start from the current
// value"; a malformed one throws.
std::optional<Vector3> ReadVector(const Json::Value& fields, const char* key) {
    auto it = fields.find(key);
    if (it == fields.end()) return std::nullopt;
    const Json::Value& v = *it;
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw FormatException(std::string(key) + " is an array of three numbers.");
    Vector3 out;
    for (int i = 0; i < 3; ++i) {
        const double d = v[static_cast<size_t>(i)].get<double>();
        // The bound lies just under the largest float, about 3.4e38, so the narrowing below cannot
        // overflow: 1e39 is refused.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
            throw FormatException(std::string(key) + " holds finite numbers.");
        out[i] = static_cast<float>(d);
    }
    return out;
}

Transform* TransformOf(Object* binding) {
    if (auto* t = dynamic_cast<Transform*>(binding)) return t;
    if (GameObject* go = ObjectOf(binding)) return &go->GetTransform();
    return nullptr;
}

}  // namespace

void TransformClipBehaviour::ReadFields(const Json::Value& fields) {
    position.from = ReadVector(fields, "fromPosition");
    position.to = ReadVector(fields, "toPosition");
    rotation.from = ReadVector(fields, "fromRotation");
    rotation.to = ReadVector(fields, "toRotation");
    scale.from = ReadVector(fields, "fromScale");
    scale.to = ReadVector(fields, "toScale");
    auto it = fields.find("ease");
    // Without the field, ease keeps the value it already has.
    if (it != fields.end()) {
        auto parsed = it->is_string() ? Easing::FromName(it->get<std::string>()) : std::nullopt;
        if (!parsed) throw FormatException("ease names an easing curve, such as \"OutQuad\".");
        ease = *parsed;
    }
}

void TransformClipBehaviour::ProcessFrame(const ClipFrame& frame) {
    Transform* t = TransformOf(frame.binding);
    if (!t) return;
    // The starting pose is captured once on entry. Taking it every frame would blend from the
    // already moved pose and distort the curve.
    if (frame.justEntered) {
        position.found = t->LocalPosition();
        rotation.found = t->LocalEulerAngles();
        scale.found = t->LocalScale();
    }
    const double length = frame.duration;
    // Subtracting clipIn measures from the clip's own start: duration 2, clipIn 1 and localTime 2
    // give 0.5. A clip of zero length goes straight to its end, which also avoids dividing by
    // zero.
    double share = length > 0.0 ? (frame.localTime - frame.clip->clipIn) / length : 1.0;
    if (share < 0.0) share = 0.0;
    if (share > 1.0) share = 1.0;
    const float k = Easing::Evaluate(ease, static_cast<float>(share));
    // Unclamped, so a curve value of 1.1 from 0 to 10 gives 11 and overshoot is kept. `to` is
    // dereferenced here, hence the checks before each call; a channel with only a `from` changes
    // nothing.
    auto blend = [k](const Channel& c) { return Vector3::LerpUnclamped(c.from.value_or(c.found), *c.to, k); };
    if (position.to) t->SetLocalPosition(blend(position));
    // Angles blend per component, not along the shortest turn: halfway from 350 to 10 is 180.
    if (rotation.to) t->SetLocalEulerAngles(blend(rotation));
    if (scale.to) t->SetLocalScale(blend(scale));
}

namespace detail {

void RegisterBuiltinTracks(SequenceTrackTypes& types) {
    SequenceTrackKind group;
    group.name = "Group";
    group.isGroup = true;
    types.Register(std::move(group));

    SequenceTrackKind activation;
    activation.name = "Activation";
    // The parsed value is discarded; the call is made for the exception a bad field throws. The
    // mixer factory parses the field again for its own use.
    activation.checkTrackFields = [](const Json::Value& fields) { ReadPostPlayback(fields); };
    activation.makeMixer = [](SequenceTrack& track, SequencePlayer&) -> std::unique_ptr<SequenceMixer> {
        return std::make_unique<ActivationMixer>(ReadPostPlayback(track.Fields()));
    };
    types.Register(std::move(activation));

    types.Register<TransformClipBehaviour>("Transform");
}

}  // namespace detail

}  // namespace Engine
