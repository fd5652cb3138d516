/*
 * Starts animation states from sequence clips and reads the clip data they need. Registration ties
 * the clip behaviour to its mixer under one type name. On each processed frame the mixer walks its
 * inputs, skips those without weight, and starts the matching state from the clip's fields. It
 * keeps no state of its own: whether a clip has already been started is read back from the
 * animation component.
 */
#include "framework/Utilities/SequenceUtils/CustomSequence/CustomAnimation/CustomAnimationTrack.h"

#include <cmath>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Sequence/SequenceTrackTypes.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::CustomAnimation {

namespace {

// Serves both the name and the number lookup, so a mode absent from this table is refused in
// either form.
constexpr std::pair<std::string_view, Engine::WrapMode> kWrapModes[] = {
    {"Default", Engine::WrapMode::Default},   {"Once", Engine::WrapMode::Once},
    {"Clamp", Engine::WrapMode::Clamp},       {"Loop", Engine::WrapMode::Loop},
    {"PingPong", Engine::WrapMode::PingPong}, {"ClampForever", Engine::WrapMode::ClampForever},
};

// Names match by exact case: "Loop" is read, "loop" throws. A fractional number matches neither
// branch and throws too.
Engine::WrapMode ReadWrapMode(const Engine::Json::Value& value) {
    if (value.is_string()) {
        for (const auto& [name, mode] : kWrapModes)
            if (value.get_ref<const std::string&>() == name) return mode;
    } else if (value.is_number_integer()) {
        for (const auto& [name, mode] : kWrapModes)
            if (value.get<int64_t>() == static_cast<int64_t>(mode)) return mode;
    }
    throw Engine::FormatException("Unknown animation wrap mode " + value.dump() + ".");
}

}  // namespace

void CustomAnimationBehaviour::ReadFields(const Engine::Json::Value& fields) {
    if (auto it = fields.find("wrapMode"); it != fields.end()) wrapMode = ReadWrapMode(*it);
    // This method does not read startTime or speed; it checks the values they already hold.
    if (!std::isfinite(startTime) || !std::isfinite(speed))
        throw Engine::FormatException("A custom animation clip's startTime and speed are finite numbers.");
}

void CustomAnimationMixerBehaviour::ProcessFrame(const Engine::MixerFrame& frame) {
    auto* animation = dynamic_cast<Engine::Animation*>(frame.binding);
    if (!animation) return;
    for (size_t i = 0; i < frame.InputCount(); ++i) {
        // The negated comparison skips a NaN weight along with zero and negative ones.
        if (!(frame.Weight(i) > 0.0f)) continue;
        auto* clip = frame.InputAs<CustomAnimationBehaviour>(i);
        if (!clip) continue;
        animation->SetEnabled(true);
        for (Engine::AnimationState* state : animation->States()) {
            // Without the IsPlaying test, each frame would put the state back to startTime.
            if (state->Name() != clip->animationName || animation->IsPlaying(state->Name())) continue;
            state->SetTime(clip->startTime);
            state->SetWrapMode(clip->wrapMode);
            if (clip->crossFade)
                animation->CrossFade(state->Name(), kCrossFadeSeconds, Engine::PlayMode::StopAll);
            else
                animation->Play(state->Name(), Engine::PlayMode::StopAll);
            // Reached only when the state is being started, so a later change to the clip's speed
            // leaves a playing state alone.
            state->SetSpeed(clip->speed);
        }
    }
}

void CustomAnimationTrack::Register(Engine::SequenceTrackTypes& types) {
    if (!types.Contains(kTypeName))
        types.Register<CustomAnimationBehaviour, CustomAnimationMixerBehaviour>(std::string(kTypeName));
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::CustomAnimation
