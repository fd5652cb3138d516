/*
 * Keeps a list of named clip states and moves the enabled ones forward in Update: first the
 * weight's fade, then the time, then the end-of-clip check. Play and CrossFade find a state by
 * name, enable it and let StopOthers end or fade out its rivals. CrossFade only records a target
 * and a rate; the weights change in later updates. A disabled state has weight 0 and no running
 * fade.
 */
#include "engine/Effects/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

void AnimationState::SetTime(float time) {
    if (std::isnan(time)) throw ArgumentException("The time cannot be NaN.", "time");
    time_ = time;
}

float AnimationState::NormalizedTime() const {
    // Not wrapped: a looping 2 s clip at 5 s gives 2.5.
    return length_ > 0.0f ? static_cast<float>(time_ / length_) : 0.0f;
}

void AnimationState::SetNormalizedTime(float normalizedTime) {
    if (std::isnan(normalizedTime)) throw ArgumentException("The time cannot be NaN.", "normalizedTime");
    time_ = static_cast<double>(normalizedTime) * length_;
}

void AnimationState::SetSpeed(float speed) {
    // 0 passes and holds the state at its time while it stays enabled.
    if (!std::isfinite(speed)) throw ArgumentException("The speed must be a finite number.", "speed");
    speed_ = speed;
}

void AnimationState::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // Without this a state enabled by hand would play at weight 0; a weight already above 0, as in
    // the middle of a fade, is kept.
    if (enabled && weight_ == 0.0f) weight_ = 1.0f;
    // The time is kept, unlike in StopNow, so enabling the state again resumes where it was.
    if (!enabled) {
        weight_ = 0.0f;
        fadeRate_ = 0.0f;
    }
}

void AnimationState::StopNow() {
    enabled_ = false;
    weight_ = 0.0f;
    fadeRate_ = 0.0f;
    time_ = 0.0;
}

Animation::Animation(const Animation& other)
    : Component(other), defaultClip_(other.defaultClip_), wrapMode_(other.wrapMode_) {
    // Each state is rebuilt with its settings only. Time, weight and enabled stay at their
    // defaults, so the copy starts with nothing playing.
    for (const auto& s : other.states_) {
        auto copy = std::unique_ptr<AnimationState>(new AnimationState(s->name_, s->length_, s->wrapMode_));
        copy->speed_ = s->speed_;
        copy->layer_ = s->layer_;
        states_.push_back(std::move(copy));
    }
}

AnimationState& Animation::AddClip(std::string name, float length, WrapMode mode) {
    // Lookup returns the first match, so a second state of the same name could never be reached.
    if (Lookup(name)) throw DuplicateKeyException(name);
    if (!std::isfinite(length) || length < 0.0f)
        throw ArgumentOutOfRangeException("length", std::to_string(length),
                                          "A clip's length is a finite number of seconds, 0 or more.");
    // Held by pointer, so the returned reference stays valid when the vector grows.
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(std::move(name), length, mode)));
    return *states_.back();
}

AnimationState* Animation::Lookup(const std::string& name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

AnimationState* Animation::GetState(const std::string& name) const {
    return Lookup(name);
}

std::vector<AnimationState*> Animation::States() const {
    std::vector<AnimationState*> out;
    for (const auto& s : states_) out.push_back(s.get());
    return out;
}

bool Animation::Play(PlayMode mode) {
    return Play(defaultClip_, mode);
}

bool Animation::Play(const std::string& name, PlayMode mode) {
    AnimationState* state = Lookup(name);
    if (!state) {
        Debug::LogWarning("The animation state " + name +
                          " could not be played because it couldn't be found!");
        return false;
    }
    state->enabled_ = true;
    state->weight_ = 1.0f;
    // Cancels a fade under way; otherwise Update would go on lowering a state that was fading out
    // and then stop it.
    state->fadeRate_ = 0.0f;
    StopOthers(*state, mode, 0.0f);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, PlayMode mode) {
    // Written as a negated comparison so that NaN, which compares false, is rejected too.
    if (!(fadeLength >= 0.0f) || !std::isfinite(fadeLength))
        throw ArgumentOutOfRangeException("fadeLength", std::to_string(fadeLength),
                                          "A fade lasts a finite number of seconds, 0 or more.");
    if (fadeLength == 0.0f) {
        Play(name, mode);
        return;
    }
    AnimationState* state = Lookup(name);
    if (!state) {
        Debug::LogWarning("The animation state " + name +
                          " could not be played because it couldn't be found!");
        return;
    }
    state->enabled_ = true;
    state->fadeTarget_ = 1.0f;
    // The rate is for a full change from 0 to 1. With a fade of 0.5 s it is 2 per second, so a
    // state already at 0.4 arrives after 0.3 s.
    state->fadeRate_ = 1.0f / fadeLength;
    if (state->weight_ >= 1.0f) state->fadeRate_ = 0.0f;
    StopOthers(*state, mode, fadeLength);
}

void Animation::StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength) {
    for (auto& s : states_) {
        if (s.get() == &keep || !s->enabled_) continue;
        if (mode == PlayMode::StopSameLayer && s->layer_ != keep.layer_) continue;
        if (fadeLength == 0.0f) {
            s->StopNow();
        } else {
            // The state stays enabled and its time runs on while it fades; Update stops it at
            // weight 0.
            s->fadeTarget_ = 0.0f;
            s->fadeRate_ = 1.0f / fadeLength;
        }
    }
}

void Animation::Stop() {
    for (auto& s : states_) s->StopNow();
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = Lookup(name)) s->StopNow();
}

// States that are fading out still count, as they remain enabled until the fade ends.
bool Animation::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = Lookup(name);
    return s && s->enabled_;
}

WrapMode Animation::EffectiveWrap(const AnimationState& state) const {
    WrapMode mode = state.wrapMode_ == WrapMode::Default ? wrapMode_ : state.wrapMode_;
    return mode == WrapMode::Default ? WrapMode::Once : mode;
}

void Animation::Update() {
    const double delta = Runtime::Current().Loop().Delta(TimeKind::Scaled);
    for (auto& s : states_) {
        if (!s->enabled_) continue;
        if (s->fadeRate_ > 0.0f) {
            const float step = static_cast<float>(delta) * s->fadeRate_;
            if (s->fadeTarget_ > s->weight_) {
                // The clamp lands exactly on the target, which the equality test below relies on.
                s->weight_ = std::min(s->fadeTarget_, s->weight_ + step);
            } else {
                s->weight_ = std::max(s->fadeTarget_, s->weight_ - step);
            }
            if (s->weight_ == s->fadeTarget_) s->fadeRate_ = 0.0f;
            if (s->weight_ <= 0.0f && s->fadeTarget_ <= 0.0f) {
                s->StopNow();
                // StopNow has just rewound the state; going on would move its time off 0 again.
                continue;
            }
        }
        s->time_ += delta * s->speed_;
        if (EffectiveWrap(*s) == WrapMode::Once) {
            // Backward play ends at 0, so its time must be set above 0 beforehand, for example
            // with SetNormalizedTime(1), or the state stops in its first update.
            const bool pastEnd = s->speed_ >= 0.0f ? s->time_ >= s->length_ : s->time_ <= 0.0;
            if (pastEnd) s->StopNow();
        }
    }
}

}  // namespace Engine
