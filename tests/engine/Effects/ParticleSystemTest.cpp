/*
 * Checks the life of a particle system by counting particles and emissions over fixed frames. Make
 * sets the rate, lifetime and duration so that each can be counted in whole frames: one particle a
 * frame, four frames of life, eight frames of emission. Playing and emitting are separate
 * conditions, since a system that has stopped emitting plays on until its last particle is gone.
 * The tests also follow Play and Stop from parent to child, and activation to playback.
 */
#include "engine/Effects/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

constexpr double kFrame = 0.125;

class ParticleSystemTest : public Testing::RuntimeFixture {
protected:
    // 8 particles a second: one a frame, each living four frames.
    static ParticleSystem& Make(const char* name, Transform* parent = nullptr) {
        auto& system = GameObject::Create(name, parent).AddComponent<ParticleSystem>();
        // A new system on an active object plays on awake by default, so it is stopped and emptied
        // first to let each test choose when it starts.
        system.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        system.SetRateOverTime(8.0f);
        system.SetStartLifetime(0.5f);
        system.SetDuration(1.0f);
        system.SetLoop(false);
        return system;
    }
    void Step(int frames = 1) { Frames(frames, kFrame); }
};

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingAfterItsDurationAndEndsWithItsLastParticle) {
    auto& system = Make("burst");
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    Step(4);
    EXPECT_EQ(system.ParticleCount(), 4);
    Step(3);
    EXPECT_TRUE(system.IsEmitting());
    // After seven frames the particles of frames 1 to 3 are gone and those of frames 4 to 7
    // remain.
    EXPECT_EQ(system.ParticleCount(), 4) << "each particle lives four frames";
    Step();
    EXPECT_FALSE(system.IsEmitting()) << "the duration is over";
    EXPECT_EQ(system.EmittedCount(), 8);
    EXPECT_TRUE(system.IsPlaying()) << "particles are still out";
    Step(3);
    // The last particle came in frame 8 and lives four frames: it is the only one left in frame 11
    // and is gone in frame 12.
    EXPECT_EQ(system.ParticleCount(), 1);
    EXPECT_TRUE(system.IsPlaying());
    Step();
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_TRUE(system.IsStopped());
    // Eight more frames, a full duration, show that a stopped system does not start again by
    // itself.
    Step(8);
    EXPECT_EQ(system.EmittedCount(), 8);

    system.Play();
    Step(2);
    EXPECT_EQ(system.EmittedCount(), 2) << "a new play counts anew";
}

TEST_F(ParticleSystemTest, StoppingLetsParticlesDieOrClearsThem) {
    auto& system = Make("smoke");
    system.SetLoop(true);
    system.Play();
    Step(12);
    EXPECT_TRUE(system.IsEmitting()) << "a looping system goes on past its duration";
    EXPECT_EQ(system.EmittedCount(), 12);
    // Twelve frames are 1.5 seconds; Time starts over with each one second round, which leaves
    // 0.5.
    EXPECT_FLOAT_EQ(system.Time(), 0.5f);
    system.Play();
    EXPECT_EQ(system.EmittedCount(), 12) << "Play on an emitting system changes nothing";

    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
    // Clear removes the particles but leaves the emission running.
    EXPECT_TRUE(system.IsEmitting());
    Step(2);
    system.Stop();
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());
    // Four frames are one full lifetime, enough for the particle emitted just before Stop to die.
    Step(4);
    EXPECT_TRUE(system.IsStopped());

    system.Play();
    Step(2);
    system.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ChildrenFollowTheirParentAndPlayOnAwakeStartsOnActivation) {
    auto& parent = Make("win");
    auto& child = Make("sparks", &parent.GetTransform());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    parent.Stop(false);
    EXPECT_FALSE(parent.IsEmitting());
    EXPECT_TRUE(child.IsEmitting()) << "without children";
    // The parent has already stopped emitting, yet this Stop must still reach the child.
    parent.Stop();
    EXPECT_FALSE(child.IsEmitting());

    auto& go = GameObject::Create("vfx");
    // The object is inactive before the component is added, so playback can begin only with the
    // later SetActive(true).
    go.SetActive(false);
    auto& onAwake = go.AddComponent<ParticleSystem>();
    EXPECT_FALSE(onAwake.IsPlaying());
    go.SetActive(true);
    EXPECT_TRUE(onAwake.IsPlaying()) << "plays on awake by default";
    Step(2);
    EXPECT_GT(onAwake.ParticleCount(), 0);
    // Deactivation clears the particles at once instead of letting them live out their time.
    go.SetActive(false);
    EXPECT_TRUE(onAwake.IsStopped());
    EXPECT_EQ(onAwake.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitAddsParticlesUpToTheMaximum) {
    auto& system = Make("confetti");
    system.SetMaxParticles(5);
    system.Emit(3);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_FALSE(system.IsEmitting());
    // Three particles plus four would be seven, but the maximum of 5 leaves room for two, and
    // EmittedCount counts only those that came out.
    system.Emit(4);
    EXPECT_EQ(system.ParticleCount(), 5);
    EXPECT_EQ(system.EmittedCount(), 5);
    Step(4);
    EXPECT_TRUE(system.IsStopped());

    // At this rate one frame asks for 125 million particles, while the maximum stays at 5.
    system.SetRateOverTime(1e9f);
    system.Play();
    Step();
    EXPECT_EQ(system.ParticleCount(), 5) << "a huge rate is capped, not overflowed";

    EXPECT_THROW(system.Emit(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(system.SetDuration(0.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(system.SetStartLifetime(std::nanf("")), ArgumentOutOfRangeException);
    EXPECT_THROW(system.SetRateOverTime(-1.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(system.SetMaxParticles(-1), ArgumentOutOfRangeException);
}

TEST_F(ParticleSystemTest, ACopyTakesTheSettingsButNotTheParticles) {
    auto& system = Make("fire");
    system.SetLoop(true);
    // With play on awake left on, the copy could start by itself and hide whether it had inherited
    // the playing state.
    system.SetPlayOnAwake(false);
    system.Play();
    Step(3);
    auto& copy = Object::Instantiate(system);
    EXPECT_EQ(copy.ParticleCount(), 0);
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_TRUE(copy.Loop());
    EXPECT_FLOAT_EQ(copy.RateOverTime(), 8.0f);
    copy.Play();
    Step();
    EXPECT_EQ(copy.EmittedCount(), 1);
}

}  // namespace
}  // namespace Engine
