#pragma once
// A particle effect without pictures: it counts the particles it emits and how long each one
// lives, so game code and tests can see that an effect plays, how many particles are out and
// when it ends.
//
// Playing, the system emits RateOverTime particles per second for Duration seconds; a looping
// system starts the next cycle, a non-looping one stops emitting by itself at the end of its
// duration. Every particle lives StartLifetime seconds; the system counts as playing until its
// last particle is gone. Time is the scaled frame time (or the unscaled one), moved on in
// Update while the system is enabled on an active object. With PlayOnAwake the system plays
// whenever it is enabled; disabling it stops it and clears its particles.
//
// Play, Stop and Clear act on the particle systems of child objects too unless told otherwise.
#include <cstdint>
#include <vector>

#include "engine/Scene/Component.h"

namespace Engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    // A copy (Instantiate) takes the settings, not the particles.
    ParticleSystem(const ParticleSystem& other);

    // --- settings (each refuses NaN and out-of-range values with ArgumentOutOfRangeException) ---
    // Seconds of one cycle, more than 0.
    float Duration() const { return duration_; }
    void SetDuration(float seconds);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // Seconds each particle lives, more than 0.
    float StartLifetime() const { return lifetime_; }
    void SetStartLifetime(float seconds);
    // Particles per second while emitting, 0 or more.
    float RateOverTime() const { return rate_; }
    void SetRateOverTime(float rate);
    // The most particles alive at once, 0 or more; emission beyond it is dropped.
    int MaxParticles() const { return maxParticles_; }
    void SetMaxParticles(int count);
    bool UseUnscaledTime() const { return unscaledTime_; }
    void SetUseUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // --- control ----------------------------------------------------------------------------
    // Starts a new cycle from time 0; a system that emits already goes on unchanged.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes the particles that are out; emission goes on.
    void Clear(bool withChildren = true);
    // Emits `count` particles now (count 0 or more), playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    bool IsStopped() const { return !playing_; }
    int ParticleCount() const { return static_cast<int>(deaths_.size()); }
    // Particles emitted since the last Play (Emit included).
    int64_t EmittedCount() const { return emitted_; }
    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(time_); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class F>
    void ForSystems(bool withChildren, F&& action);
    void PlayOne();
    void StopOne(ParticleSystemStopBehavior behavior);
    void ClearOne();
    void Spawn(int64_t count);
    void Simulate(double delta);

    float duration_ = 5.0f;
    bool loop_ = true;
    bool playOnAwake_ = true;
    float lifetime_ = 5.0f;
    float rate_ = 10.0f;
    int maxParticles_ = 1000;
    bool unscaledTime_ = false;

    bool playing_ = false;
    bool emitting_ = false;
    double time_ = 0.0;
    double clock_ = 0.0;    // the system's own clock, for particle deaths
    double pending_ = 0.0;  // the fraction of a particle owed by the emission rate
    int64_t emitted_ = 0;
    std::vector<double> deaths_;  // when each particle alive dies, on clock_
};

}  // namespace Engine
