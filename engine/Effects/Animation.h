#pragma once
// The legacy animation component: named clips with lengths, each with a state (time, speed,
// wrap mode, weight) that plays while it is enabled. No curves are sampled; game code and
// tests read the states.
//
// States move on in Update by the scaled frame time times their speed, while the component is
// enabled on an active object. A state in Once (or Default) mode stops at the end of its clip
// and rewinds to 0; Loop, PingPong and ClampForever play on and their time keeps growing.
// Play does not rewind a state that already plays. CrossFade starts the state at once and moves
// the weights over the fade; states faded out stop when their weight reaches 0.
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene/Component.h"

namespace Engine {

enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

class Animation;

class AnimationState {
public:
    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    // Seconds into the clip; NaN throws ArgumentException.
    float Time() const { return static_cast<float>(time_); }
    void SetTime(float time);
    // Time over length (0 for a clip without length).
    float NormalizedTime() const;
    void SetNormalizedTime(float normalizedTime);
    // Finite values only (ArgumentException); negative plays backward.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    WrapMode GetWrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    // Playing.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    float Weight() const { return weight_; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

private:
    friend class Animation;
    AnimationState(std::string name, float length, WrapMode mode)
        : name_(std::move(name)), length_(length), wrapMode_(mode) {}
    void Rewind() { time_ = 0.0; }
    void StopNow();

    std::string name_;
    float length_;
    WrapMode wrapMode_;
    double time_ = 0.0;
    float speed_ = 1.0f;
    bool enabled_ = false;
    float weight_ = 0.0f;
    int layer_ = 0;
    // Fading: the weight moves toward fadeTarget_ by fadeRate_ per second.
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;
};

class Animation : public Component {
public:
    Animation() = default;
    Animation(const Animation& other);

    // Adds a clip and its state; a name already used throws DuplicateKeyException, a negative or
    // non-finite length ArgumentOutOfRangeException.
    AnimationState& AddClip(std::string name, float length, WrapMode mode = WrapMode::Default);
    // The state of that clip, or null.
    AnimationState* GetState(const std::string& name) const;
    // States in the order their clips were added. They live as long as the component.
    std::vector<AnimationState*> States() const;
    size_t StateCount() const { return states_.size(); }

    // The clip Play() without a name plays.
    const std::string& DefaultClip() const { return defaultClip_; }
    void SetDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    // The wrap mode of states left at Default (Default here means Once).
    WrapMode GetWrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

    // Plays the state at full weight and stops the others of its layer (or all). An unknown
    // name logs a warning and returns false.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    // As Play, with weights moved over `fadeLength` seconds (0 or more, else
    // ArgumentOutOfRangeException; 0 is Play).
    void CrossFade(const std::string& name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Stops and rewinds every state, or one.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;

protected:
    void Update() override;

private:
    AnimationState* Lookup(const std::string& name) const;
    void StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength);
    WrapMode EffectiveWrap(const AnimationState& state) const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::string defaultClip_;
    WrapMode wrapMode_ = WrapMode::Default;
};

}  // namespace Engine
