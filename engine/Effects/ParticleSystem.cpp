/*
 * Simulates particles purely as a list of death times on the system's own clock: Spawn adds them
 * and Simulate removes those that have passed. emitting_ means new particles are still made over
 * time, while playing_ means Update must keep stepping. After emission ends, playing_ stays set
 * until the last particle dies. Play, Stop and Clear reach child systems through ForSystems, and
 * each system keeps its own state.
 */
#include "engine/Effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

namespace {
void CheckPositive(float value, const char* name) {
    // The negated comparison also catches NaN.
    if (!(value > 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeException(name, std::to_string(value),
                                          "The value must be a finite number above 0.");
}
}  // namespace

// Copies settings only, not live particles, the clock or the play state.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration_(other.duration_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      lifetime_(other.lifetime_),
      rate_(other.rate_),
      maxParticles_(other.maxParticles_),
      unscaledTime_(other.unscaledTime_) {}

void ParticleSystem::SetDuration(float seconds) {
    CheckPositive(seconds, "duration");
    duration_ = seconds;
}

void ParticleSystem::SetStartLifetime(float seconds) {
    CheckPositive(seconds, "startLifetime");
    // Affects later spawns only, as a particle's death time is fixed when it is made.
    lifetime_ = seconds;
}

void ParticleSystem::SetRateOverTime(float rate) {
    if (!(rate >= 0.0f) || !std::isfinite(rate))
        throw ArgumentOutOfRangeException("rateOverTime", std::to_string(rate),
                                          "The rate must be finite, 0 or more.");
    rate_ = rate;
}

void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0)
        throw ArgumentOutOfRangeException("maxParticles", std::to_string(count), "The count is 0 or more.");
    maxParticles_ = count;
    // Cuts from the end of the list: with 5 alive and a new limit of 3, the two spawned last go.
    if (deaths_.size() > static_cast<size_t>(count)) deaths_.resize(static_cast<size_t>(count));
}

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    // Inactive children are left alone; this system is always included.
    action(*this);
    for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>())
        if (child != this) action(*child);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.PlayOne(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& s) { s.StopOne(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.ClearOne(); });
}

void ParticleSystem::PlayOne() {
    // A system that is emitting is not restarted. One that is only waiting for its last particles
    // starts a new run and keeps them.
    if (emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0;
    pending_ = 0.0;
    emitted_ = 0;
}

void ParticleSystem::StopOne(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    pending_ = 0.0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) deaths_.clear();
    // With particles left the system plays on, and Simulate ends it when they are gone.
    if (deaths_.empty()) {
        playing_ = false;
        time_ = 0.0;
    }
}

void ParticleSystem::ClearOne() {
    deaths_.clear();
    // During emission only the particles go; the run continues.
    if (!emitting_) {
        playing_ = false;
        time_ = 0.0;
    }
}

void ParticleSystem::Emit(int count) {
    if (count < 0)
        throw ArgumentOutOfRangeException("count", std::to_string(count), "The count is 0 or more.");
    Spawn(count);
    // Lets Update age these particles even if Play was never called.
    if (!deaths_.empty()) playing_ = true;
}

void ParticleSystem::Spawn(int64_t count) {
    const int64_t room = static_cast<int64_t>(maxParticles_) - static_cast<int64_t>(deaths_.size());
    // Particles beyond the limit are dropped, not postponed: with a limit of 100 and 95 alive, a
    // request for 20 adds 5, and emitted_ grows by 5.
    const int64_t n = std::min(count, std::max<int64_t>(room, 0));
    for (int64_t i = 0; i < n; ++i) deaths_.push_back(clock_ + lifetime_);
    emitted_ += n;
}

void ParticleSystem::OnEnable() {
    // Without children, because each child system has its own playOnAwake_ and OnEnable.
    if (playOnAwake_) Play(false);
}

void ParticleSystem::OnDisable() {
    StopOne(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    if (!playing_) return;
    Simulate(Runtime::Current().Loop().Delta(unscaledTime_ ? TimeKind::Unscaled : TimeKind::Scaled));
}

void ParticleSystem::Simulate(double delta) {
    clock_ += delta;
    // Done before spawning, so the dead make room for new particles in the same step.
    std::erase_if(deaths_, [this](double death) { return death <= clock_; });
    if (emitting_) {
        // A run that does not loop emits only for the time it has left: at 4.9 s of 5, a 0.3 s
        // step counts as 0.1 s.
        const double emitting = loop_ ? delta : std::min(delta, duration_ - time_);
        // Bounded before the cast: never more than the system can hold.
        pending_ =
            std::min(pending_ + rate_ * std::max(emitting, 0.0), static_cast<double>(maxParticles_) + 1.0);
        // The fraction is carried over: rate 10 with 0.25 s steps gives 2.5, so 2 spawn now and 3
        // in the next step.
        const double whole = std::floor(pending_);
        pending_ -= whole;
        Spawn(static_cast<int64_t>(whole));
        time_ += delta;
        if (loop_) {
            // fmod copes with steps longer than the duration: 1.5 s plus 5 s with a duration of 2
            // s gives 0.5.
            time_ = std::fmod(time_, static_cast<double>(duration_));
        } else if (time_ >= duration_) {
            time_ = duration_;
            emitting_ = false;
        }
    }
    // Also ends a system that was started by Emit alone.
    if (!emitting_ && deaths_.empty()) {
        playing_ = false;
        time_ = 0.0;
    }
}

}  // namespace Engine
