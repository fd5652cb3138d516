/*
 * Builds tween sequences from small linear tweens, steps the fixture's loop by hand and compares
 * the tweened floats with the frame on which callbacks ran. Tests share two floats, which the
 * tweens write, and a list of notes, which the callbacks fill, so a test reads both the motion and
 * the order of events. A sequence has to be put together before the loop first steps it; after
 * that it refuses new parts. Expected values follow from the time line: with frames of 0.1 s,
 * frame n shows the state at n tenths of a second.
 */
#include "engine/Tween/TweenSequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene/GameObject.h"
#include "engine/Tween/Tweens.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

class TweenSequenceTest : public Testing::RuntimeFixture {
protected:
    float a = 0.0f, b = 0.0f;
    Lines notes;

    // The getter and setter hold v by reference, so the float must outlive the tween; fixture
    // members do. Linear easing makes the value proportional to the time played, which lets the
    // tests give exact fractions.
    Tweener<float> Of(float& v, float to, double duration) {
        return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, to, duration)
            .SetEase(Ease::Linear);
    }
    // The frame number is read when the callback runs, not when it is made, so "middle@4" means it
    // ran in the fourth frame. The text is copied into the callback because the argument is gone
    // by then.
    std::function<void()> Note(std::string what) {
        return [this, what] { notes.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }
    void Frame(double dt = 0.1) { Loop().Step(dt); }
    void Frames(int n, double dt = 0.1) { Loop().StepFrames(n, dt); }
};

TEST_F(TweenSequenceTest, PartsPlayInTurnAndTheSequenceCompletesWithTheLast) {
    // Out, wait, back: each appended part takes its start where the time line reaches it.
    auto seq = Tweens::Sequence()
                   .Append(Of(a, 1.0f, 0.2))
                   .AppendInterval(0.2)
                   .AppendCallback(Note("middle"))
                   .Append(Of(a, 0.0f, 0.2))
                   .OnComplete(Note("complete"));
    // 0.2 + 0.2 + 0.2: the callback takes no time of its own.
    EXPECT_DOUBLE_EQ(seq.Duration(), 0.6);
    // The first tween ends at 0.2 s, the wait holds 1 until 0.4 s, and the last part reads its
    // start there. Had it read a while the sequence was being built, it would have run from 0 to 0
    // and frame 5 could not show 0.5.
    const std::vector<float> expected{0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f};
    for (size_t i = 0; i < expected.size(); ++i) {
        Frame();
        EXPECT_NEAR(a, expected[i], 1e-5f) << "frame " << i + 1;
    }
    EXPECT_THAT(notes, ElementsAre("middle@4", "complete@6"));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenSequenceTest, JoinAndInsertPlaceTweensTogether) {
    auto seq =
        Tweens::Sequence()
            .Append(Of(a, 1.0f, 0.2))
            .Join(Of(b, 2.0f, 0.4))
            .Insert(0.1, Tweens::Value<float>(0.0f, 1.0f, 0.1, [this](float) {}).OnComplete(Note("inserted")))
            .InsertCallback(0.3, Note("callback"));
    // Join starts b together with a, at 0 s, so after 0.1 of its 0.4 s it has covered a quarter of
    // the way to 2, which is 0.5. The inserted tween runs from 0.1 to 0.2 s and so completes in
    // frame 2.
    Frame();
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Frame();
    EXPECT_EQ(a, 1.0f);
    Frames(2);
    EXPECT_EQ(b, 2.0f);
    EXPECT_THAT(notes, ElementsAre("inserted@2", "callback@3"));
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(TweenSequenceTest, OneLongFrameVisitsThePartsInTimeOrder) {
    // A press animation of one value: to 1.2, to 0.9, to 1, looped twice from the start.
    a = 1.0f;
    int steps = 0;
    Tweens::Sequence()
        .Append(Of(a, 1.2f, 0.1).OnComplete(Note("first")))
        .Append(Of(a, 0.9f, 0.1).OnComplete(Note("second")))
        .Append(Of(a, 1.0f, 0.1).OnComplete(Note("third")))
        .SetLoops(2)
        .OnStepComplete([&] { ++steps; });
    // 0.25 s passes the ends at 0.1 and 0.2 s, then plays half of the third part: 0.9 + 0.5 * 0.1
    // = 0.95.
    Frame(0.25);
    EXPECT_NEAR(a, 0.95f, 1e-5f);
    EXPECT_THAT(notes, ElementsAre("first@1", "second@1"));
    Frame(0.1);  // the end of loop 1, back to the start, 0.05 s into loop 2
    EXPECT_NEAR(a, 1.1f, 1e-5f);
    EXPECT_EQ(steps, 1);
    // Much longer than the 0.25 s that remain: the surplus is dropped, and the callbacks still
    // come in time order within the one frame.
    Frame(1.0);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(steps, 2);
    EXPECT_THAT(notes, ElementsAre("first@1", "second@1", "third@2", "first@3", "second@3", "third@3"));
}

TEST_F(TweenSequenceTest, AYoyoSequencePlaysBackwardsAndItsCallbacksRunGoingForward) {
    Tweens::Sequence()
        .Append(Of(a, 1.0f, 0.2))
        .AppendCallback(Note("end"))
        .Append(Of(b, 1.0f, 0.2))
        .SetLoops(3, LoopType::Yoyo);
    // One loop lasts 0.4 s, so the yoyo turns at frames 4 and 8. The callback sits at 0.2 s: it is
    // passed forward in frames 2 and 10 and backward in frame 6, which leaves no note.
    Frames(4);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(a, 1.0f);
    // Frame 7 is 0.3 s into the way back, the same place as 0.1 s going forward: b is at its start
    // again and a is half way.
    Frames(2);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Frame();
    EXPECT_EQ(a, 0.0f);  // back at the start of the yoyo
    Frames(4);
    EXPECT_EQ(b, 1.0f);
    EXPECT_THAT(notes, ElementsAre("end@2", "end@10"));
}

TEST_F(TweenSequenceTest, AnEmptySequenceCompletesInItsFirstStep) {
    // No length does not mean completion while building: the callback waits for the first step, so
    // a handler attached last is still heard.
    auto seq = Tweens::Sequence().OnComplete(Note("complete"));
    EXPECT_TRUE(notes.empty());
    Frame();
    EXPECT_THAT(notes, ElementsAre("complete@1"));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, APartWhoseTargetDiedStandsStillAndTheRestPlaysOn) {
    auto& go = GameObject::Create("image");
    int writes = 0;
    Tweens::Sequence()
        .Append(Tweens::To<float>(
            go, [] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 0.3))
        .Join(Of(a, 1.0f, 0.3))
        .OnComplete(Note("complete"));
    // One write happens before the target dies. The dead part keeps its 0.3 s on the time line, so
    // the sequence still completes in frame 3.
    Frame();
    Object::DestroyImmediate(go);
    Frames(2);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_THAT(notes, ElementsAre("complete@3"));
}

TEST_F(TweenSequenceTest, KillingTheSequenceKillsItsPartsAndTheyCannotBeDrivenAlone) {
    auto part = Of(a, 1.0f, 1.0).OnKill(Note("part killed"));
    // Once appended, the part is driven by the sequence: pausing, completing or looping it throws,
    // while Kill on it is silently ignored. Killing the sequence reports the part first, then the
    // sequence.
    auto seq = Tweens::Sequence().Append(part).OnKill(Note("sequence killed"));
    EXPECT_TRUE(part.IsInSequence());
    EXPECT_THROW(part.Pause(), InvalidOperationException);
    EXPECT_THROW(part.Complete(), InvalidOperationException);
    EXPECT_THROW(part.SetLoops(2), InvalidOperationException);
    part.Kill();  // left to its sequence
    EXPECT_TRUE(part.IsActive());
    Frame();
    seq.Kill();
    EXPECT_THAT(notes, ElementsAre("part killed@1", "sequence killed@1"));
    EXPECT_FALSE(part.IsActive());
}

TEST_F(TweenSequenceTest, SequencesNestAndCompleteAtOnce) {
    auto inner = Tweens::Sequence().Append(Of(a, 1.0f, 0.2)).AppendCallback(Note("inner"));
    auto outer = Tweens::Sequence().Append(Of(b, 1.0f, 0.1)).Append(inner).OnComplete(Note("outer"));
    EXPECT_DOUBLE_EQ(outer.Duration(), 0.3);
    // At 0.2 s the outer line is 0.1 s into the inner sequence, half of its 0.2 s tween.
    Frames(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // Completing jumps over the remaining time but still runs the callbacks on the way, inner
    // before outer, without another frame.
    outer.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_THAT(notes, ElementsAre("inner@2", "outer@2"));
}

TEST_F(TweenSequenceTest, WhatCannotBeAddedIsRefused) {
    auto seq = Tweens::Sequence();
    // Left outside a sequence, so the frame below steps it on its own and it can no longer be
    // added.
    auto started = Of(a, 1.0f, 1.0);
    // A part must have an end that is known when it is added. An endless loop has none, and a
    // speed-based tween gets its length from a distance measured later.
    EXPECT_THROW(seq.Append(Of(a, 1.0f, 1.0).SetLoops(-1)), ArgumentException);
    EXPECT_THROW(seq.Append(Of(a, 1.0f, 1.0).SetSpeedBased()), ArgumentException);
    EXPECT_THROW(seq.Append(Tween()), ArgumentNullException);
    EXPECT_THROW(seq.Append(seq), InvalidOperationException);
    EXPECT_THROW(seq.Insert(-1.0, Of(a, 1.0f, 1.0)), ArgumentOutOfRangeException);
    EXPECT_THROW(seq.AppendInterval(-1.0), ArgumentOutOfRangeException);
    auto member = Of(a, 1.0f, 1.0);
    seq.Append(member);
    EXPECT_THROW(Tweens::Sequence().Append(member), InvalidOperationException);
    // This step starts seq as well as the loose tween, which closes it to further parts.
    Frame();
    EXPECT_THROW(seq.Append(Of(b, 1.0f, 1.0)), InvalidOperationException);
    EXPECT_THROW(Tweens::Sequence().Append(started), InvalidOperationException);
    auto killed = Of(a, 1.0f, 1.0);
    killed.Kill();
    EXPECT_THROW(Tweens::Sequence().Append(killed), InvalidOperationException);
}

}  // namespace
}  // namespace Engine
