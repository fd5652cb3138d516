/*
 * Checks clip playback on an Animation component by stepping fixed frames and reading each state's
 * time, weight and playing flag. The fixture adds three clips, each with its own state, and the
 * tests drive them through the component or directly through the state. Layers decide which states
 * a Play stops, and the wrap mode decides what happens at a clip's end. Time moves only when
 * frames are stepped, so effects seen without a Step come from the call itself.
 */
#include "engine/Effects/Animation.h"

#include <gtest/gtest.h>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

// An eighth of a second is exact in binary, so sums of frames add no rounding error: eight frames
// are exactly one second.
constexpr double kFrame = 0.125;

class AnimationTest : public Testing::RuntimeFixture {
protected:
    AnimationTest() : animation(GameObject::Create("panel").AddComponent<Animation>()) {
        animation.AddClip("appear", 0.5f);
        animation.AddClip("idle", 1.0f, WrapMode::Loop);
        // Added without a wrap mode, so this state takes the component's mode.
        animation.AddClip("wave", 1.0f);
    }
    void Step(int frames = 1) { Frames(frames, kFrame); }
    // The result of GetState is dereferenced, so the name must be one of the clips added in the
    // constructor.
    AnimationState& State(const char* name) { return *animation.GetState(name); }
    Animation& animation;
};

TEST_F(AnimationTest, AOnceStateStopsAndRewindsAtItsEndWhileALoopingOneGoesOn) {
    // A layer of its own keeps the second Play below from stopping "idle".
    State("appear").SetLayer(1);
    animation.Play("idle");
    animation.Play("appear");
    State("appear").SetTime(0.25f);
    Step(1);
    EXPECT_TRUE(animation.IsPlaying("appear"));
    // One frame moves the time from 0.25 to 0.375, which is 0.75 of the 0.5 second clip; the next
    // frame reaches the end.
    EXPECT_FLOAT_EQ(State("appear").NormalizedTime(), 0.75f);
    Step(1);
    EXPECT_FALSE(animation.IsPlaying("appear"));
    EXPECT_FLOAT_EQ(State("appear").Time(), 0.0f);
    EXPECT_TRUE(animation.IsPlaying("idle"));

    // With the two frames above this makes 16 frames of 0.125, or 2.0 seconds: two full rounds of
    // a one second clip.
    Step(14);
    EXPECT_FLOAT_EQ(State("idle").Time(), 2.0f) << "a looping state's time keeps growing";
    EXPECT_FLOAT_EQ(State("idle").NormalizedTime(), 2.0f);

    animation.SetWrapMode(WrapMode::Loop);
    animation.Play("wave");
    Step(12);
    EXPECT_TRUE(animation.IsPlaying("wave")) << "a Default state takes the component's wrap mode";
    // After 12 frames the time is 1.5, already past the end, so the switch to Once stops the state
    // on the next frame.
    State("wave").SetWrapMode(WrapMode::Once);
    Step();
    EXPECT_FALSE(animation.IsPlaying("wave"));
}

TEST_F(AnimationTest, PlayStopsOtherStatesByLayerAndDoesNotRewind) {
    State("idle").SetLayer(1);
    animation.Play("idle");
    animation.Play("wave");
    Step(2);
    EXPECT_TRUE(animation.IsPlaying("idle")) << "another layer";
    animation.Play("wave");
    EXPECT_FLOAT_EQ(State("wave").Time(), 0.25f) << "Play does not rewind a playing state";
    animation.Play("appear");
    EXPECT_FALSE(animation.IsPlaying("wave"));
    EXPECT_FLOAT_EQ(State("wave").Time(), 0.0f) << "a stopped state is rewound";
    // "appear" is already playing on layer 0; StopAll also reaches "idle" on layer 1, which the
    // plain Play left running.
    animation.Play("appear", PlayMode::StopAll);
    EXPECT_FALSE(animation.IsPlaying("idle"));

    animation.SetEnabled(false);
    Step(2);
    EXPECT_FLOAT_EQ(State("appear").Time(), 0.0f) << "a disabled component holds its states";
    animation.SetEnabled(true);
    animation.Stop();
    EXPECT_FALSE(animation.IsPlaying());

    EXPECT_FALSE(animation.Play("missing"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "missing could not be played"));
    animation.SetDefaultClip("wave");
    EXPECT_TRUE(animation.Play());
    EXPECT_TRUE(animation.IsPlaying("wave"));
    EXPECT_THROW(animation.AddClip("wave", 1.0f), DuplicateKeyException);
    EXPECT_THROW(animation.AddClip("bad", -1.0f), ArgumentOutOfRangeException);
}

TEST_F(AnimationTest, ACrossFadeStartsTheStateAtOnceAndStopsTheOthersAfterTheFade) {
    animation.Play("idle");
    Step(2);
    // As a sequence clip starts a state: time, wrap mode, cross-fade, then speed.
    AnimationState& wave = State("wave");
    wave.SetTime(0.25f);
    wave.SetWrapMode(WrapMode::ClampForever);
    animation.CrossFade("wave", 0.5f, PlayMode::StopAll);
    // Speed is set after the fade has begun and still counts: two frames at double speed take the
    // time from 0.25 to 0.75.
    wave.SetSpeed(2.0f);
    EXPECT_TRUE(animation.IsPlaying("wave"));
    EXPECT_FLOAT_EQ(wave.Weight(), 0.0f);
    Step(2);
    // The fade lasts 0.5 seconds, or four frames, so after two of them both weights are at one
    // half.
    EXPECT_FLOAT_EQ(wave.Weight(), 0.5f);
    EXPECT_FLOAT_EQ(State("idle").Weight(), 0.5f);
    EXPECT_FLOAT_EQ(wave.Time(), 0.75f);
    EXPECT_TRUE(animation.IsPlaying("idle")) << "still fading out";
    Step(2);
    EXPECT_FLOAT_EQ(wave.Weight(), 1.0f);
    EXPECT_FALSE(animation.IsPlaying("idle"));
    EXPECT_FLOAT_EQ(State("idle").Time(), 0.0f);
    Step(4);
    EXPECT_TRUE(animation.IsPlaying("wave")) << "ClampForever plays on past the end";

    animation.CrossFade("appear", 0.0f);
    EXPECT_FALSE(animation.IsPlaying("wave")) << "a zero fade is a Play";
    EXPECT_THROW(animation.CrossFade("appear", -1.0f), ArgumentOutOfRangeException);
}

TEST_F(AnimationTest, ACopyHasTheClipsButNotTheirPlayback) {
    animation.Play("idle");
    State("idle").SetSpeed(3.0f);
    Step();
    auto& copy = Object::Instantiate(animation);
    ASSERT_EQ(copy.StateCount(), 3u);
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_FLOAT_EQ(copy.GetState("idle")->Speed(), 3.0f);
    EXPECT_EQ(copy.GetState("idle")->GetWrapMode(), WrapMode::Loop);
    copy.Play("idle");
    // One frame at speed 3 gives 0.375. Playing the copy must leave this value as it is.
    EXPECT_FLOAT_EQ(State("idle").Time(), 0.375f) << "the copy's states are its own";
}

}  // namespace
}  // namespace Engine
