/*
 * Plays single tweens through the fixture's loop and checks the value, the callbacks and the
 * active count after chosen frames. A tween reads its start through a getter when it begins to
 * play, writes through a setter on each step, and by default is killed once it completes, so a
 * handle may outlive the tween it names. Most tests drive one shared float and assume that a frame
 * is 0.1 s. Later sections cover controls, targets whose death ends their tweens, coroutines
 * waiting for a tween, and refused settings.
 */
#include "engine/Tween/Tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Kernel/Tasks.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/Tweens.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

class TweenTest : public Testing::RuntimeFixture {
protected:
    // Serves as both source and destination of the tweens from Float: setting it before a tween
    // starts moves the start, and two such tweens running together would overwrite one another.
    float value = 0.0f;
    Lines calls;

    // No ease is set here, so a test that expects plain proportions has to ask for Linear. The
    // lambdas hold the fixture, which must outlive the tween.
    Tweener<float> Float(float to, double duration) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
    // Notes every callback of a tween with the value it sees.
    template <class T>
    T& Noted(T& tween) {
        // std::to_string prints six decimals, hence lines such as "update 0.500000". The value is
        // read as the callback runs, so a line shows whether it came before or after the setter.
        // Only the pointer to the text is kept, which suits string literals.
        auto note = [this](const char* what) {
            return [this, what] { calls.push_back(std::string(what) + " " + std::to_string(value)); };
        };
        tween.OnStart(note("start"))
            .OnUpdate(note("update"))
            .OnStepComplete(note("step"))
            .OnComplete(note("complete"))
            .OnKill(note("kill"));
        return tween;
    }
    // Frames of 0.1 s unless said otherwise.
    void Frame(double dt = 0.1) { Loop().Step(dt); }
    void Frames(int n, double dt = 0.1) { Loop().StepFrames(n, dt); }
};

// --- frame-exact play -------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    Ease ease;
};

// Parameterised on the ease, since the timing must be the same whatever the curve does to the
// value.
class TweenFrames : public TweenTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(TweenFrames, EachFrameShowsTheEasedShareAndTheFifthOfPointOneCompletes) {
    auto tween = Float(10.0f, 0.5).SetEase(GetParam().ease);
    int completions = 0;
    tween.OnComplete([&] { ++completions; });
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(completions, 0) << "before frame " << frame;
        Frame();
        // The expected share is worked out from the frame number alone: frame 2 is 0.2 / 0.5 =
        // 0.4, which Linear turns into 4 out of 10. The min keeps rounding in frame 5 from passing
        // an argument above 1.
        const float share = Easing::Evaluate(GetParam().ease, std::min(1.0f, frame * 0.1f / 0.5f));
        EXPECT_NEAR(value, 10.0f * share, 1e-5f) << "frame " << frame;
    }
    // The last frame must land on the end exactly, not merely near it.
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsActive());  // auto-killed
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    // Further frames must not complete it a second time.
    Frames(3);
    EXPECT_EQ(completions, 1);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and needs them to be unique.
INSTANTIATE_TEST_SUITE_P(Eases, TweenFrames,
                         ::testing::Values(FrameCase{"Linear", Ease::Linear},
                                           FrameCase{"Default", kDefaultEase},
                                           FrameCase{"OutBounce", Ease::OutBounce},
                                           FrameCase{"InOutBack", Ease::InOutBack}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TweenTest, SixtyFramesASecondCompleteOnTheThirtiethFrameOfHalfASecond) {
    // 30 sums of 1/60 fall short of 0.5 by rounding; the end still counts as reached.
    Float(1.0f, 0.5).SetEase(Ease::Linear);
    // 29 / 60 is about 0.483 s, clearly short of the end.
    Frames(29, 1.0 / 60.0);
    EXPECT_LT(value, 1.0f);
    Frames(1, 1.0 / 60.0);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksRunInOrderOnceEach) {
    auto tween = Float(1.0f, 0.2).SetEase(Ease::Linear);
    Noted(tween);
    // The tween needs two frames; the third shows that nothing is called after the kill. "start"
    // sees 0 because it runs before the first write.
    Frames(3, 0.1);
    EXPECT_THAT(calls, ElementsAre("start 0.000000", "update 0.500000", "update 1.000000", "step 1.000000",
                                   "complete 1.000000", "kill 1.000000"));
}

TEST_F(TweenTest, ATweenMadeDuringAFrameIsFirstSteppedInTheNext) {
    // Declared outside the callback so that the handle survives it and can be checked at the end.
    Tweener<float> second;
    Float(1.0f, 0.1).SetEase(Ease::Linear).OnComplete([&] {
        second = Float(3.0f, 0.2).SetEase(Ease::Linear);
    });
    Frame();
    EXPECT_EQ(value, 1.0f);  // the tween made in the completion has not moved yet
    // The second tween reads its start here, after the first has left 1, so half way to 3 is 2.
    Frame();
    EXPECT_FLOAT_EQ(value, 2.0f);
    Frame();
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_TRUE(second.IsComplete());
}

TEST_F(TweenTest, DelayWaitsThenTakesTheStartValueWhenItPlays) {
    auto tween = Float(10.0f, 0.2).SetEase(Ease::Linear).SetDelay(0.3);
    Noted(tween);
    Frames(2);
    value = 5.0f;  // changed during the delay: the tween starts from here
    Frame();       // the delay ends exactly: start, no time played yet
    EXPECT_THAT(calls, ElementsAre("start 5.000000", "update 5.000000"));
    // Half of 0.2 s from the start taken after the delay: 5 + 0.5 * (10 - 5) = 7.5.
    Frame();
    EXPECT_FLOAT_EQ(value, 7.5f);
    Frame();
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenTest, PartOfAFrameLeftAfterTheDelayPlays) {
    Float(10.0f, 1.0).SetEase(Ease::Linear).SetDelay(0.25);
    // The third frame is split: 0.05 s ends the delay and 0.05 s plays, giving 10 * 0.05 / 1.0 =
    // 0.5.
    Frames(3, 0.1);  // 0.05 s past the delay
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

// --- loops --------------------------------------------------------------------------------------

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> values;  // after each 0.1 s frame of a 0.2 s linear tween 0 -> 1
    int stepCompletes;
};

// Every case plays the same 0.2 s tween, so two frames make one loop and the table alone carries
// the shape.
class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlayTheirShape) {
    const LoopCase& c = GetParam();
    int steps = 0, completes = 0;
    Float(1.0f, 0.2)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    for (size_t i = 0; i < c.values.size(); ++i) {
        Frame();
        EXPECT_NEAR(value, c.values[i], 1e-5f) << "frame " << i + 1;
    }
    EXPECT_EQ(steps, c.stepCompletes);
    // An endless tween keeps passing loop ends without completing, and so remains active when the
    // test is over.
    EXPECT_EQ(completes, c.loops < 0 ? 0 : 1);
    EXPECT_EQ(Tweens::ActiveCount(), c.loops < 0 ? 1u : 0u);
}

// A frame that falls exactly on an inner loop end already shows the start of the next loop:
// Restart gives 0 in frame 2, not 1, and 1 appears only at the last end. Incremental hides this
// because its next loop begins where the former ended. The endless case runs 0.7 s and so passes
// the ends at 0.2, 0.4 and 0.6 s.
INSTANTIATE_TEST_SUITE_P(
    Types, TweenLoops,
    ::testing::Values(LoopCase{"Restart", 2, LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}, 2},
                      LoopCase{"YoyoReturns", 2, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}, 2},
                      LoopCase{"Incremental", 2, LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f}, 2},
                      LoopCase{"ZeroMeansOnce", 0, LoopType::Yoyo, {0.5f, 1.0f}, 1},
                      LoopCase{
                          "EndlessYoyo", -1, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f}, 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TweenTest, AFrameLongerThanALoopCrossesEveryLoopEnd) {
    int steps = 0;
    Float(1.0f, 0.1).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental).OnStepComplete([&] {
        ++steps;
    });
    // Two whole loops and half of the third: each finished loop adds 1, so the value is 2 + 0.5,
    // and the step callback runs twice in this one frame.
    Frame(0.25);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    EXPECT_EQ(steps, 2);
    // Only 0.05 s of the three loops is left; the rest of the second is discarded and the value
    // stops at 3.
    Frame(1.0);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenTest, AnEndlessLoopOfNoLengthPlaysOneLoopPerFrame) {
    int steps = 0;
    // With no length, any number of loops would fit into a frame. One per frame keeps the step
    // finite while the tween goes on playing.
    auto tween = Float(1.0f, 0.0).SetLoops(-1).OnStepComplete([&] { ++steps; });
    Frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tween.IsPlaying());
}

// --- modes ----------------------------------------------------------------------------------------

TEST_F(TweenTest, RelativeAndFromModes) {
    value = 2.0f;
    // The given 3 is an offset from the value at the start: 2 + 3 = 5. The next part of the test
    // builds on that 5.
    Float(3.0f, 0.1).SetRelative();
    Frame();
    EXPECT_EQ(value, 5.0f);

    // From the given end back to the current value, jumping to the start at once.
    Float(1.0f, 0.2).SetEase(Ease::Linear).From();
    EXPECT_EQ(value, 1.0f);
    // Half way from 1 back to 5.
    Frame();
    EXPECT_FLOAT_EQ(value, 3.0f);
    Frame();
    EXPECT_EQ(value, 5.0f);

    // From an offset of the current value to the given end.
    auto tween = Float(9.0f, 0.2).SetEase(Ease::Linear).From(-1.0f, true);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(tween.StartValue(), 4.0f);
    EXPECT_EQ(tween.EndValue(), 9.0f);
    Frames(2);
    EXPECT_EQ(value, 9.0f);
    // The direction can no longer be changed once the tween has played.
    EXPECT_THROW(tween.From(), InvalidOperationException);
}

TEST_F(TweenTest, ClocksAndTimeScales) {
    float scaled = 0.0f, unscaled = 0.0f, fast = 0.0f;
    Tweens::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0).SetEase(Ease::Linear);
    Tweens::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Tweens::To<float>([&] { return fast; }, [&](float v) { fast = v; }, 1.0f, 1.0)
        .SetEase(Ease::Linear)
        .SetTimeScale(2.0f);
    // Stops the game clock. The tween set to ignore it still moves 0.1 per frame, while a tween's
    // own factor of 2 has nothing to multiply.
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.2f);
    EXPECT_EQ(fast, 0.0f);
    // A frame now counts 0.1 * 0.5 = 0.05 s. The fast tween doubles that to 0.1, and the unscaled
    // one goes from 0.2 to 0.3.
    Time::SetTimeScale(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(scaled, 0.05f);
    EXPECT_FLOAT_EQ(unscaled, 0.3f);
    EXPECT_FLOAT_EQ(fast, 0.1f);
}

TEST_F(TweenTest, SpeedBasedTakesItsLengthFromTheDistance) {
    value = 1.0f;
    // The second argument is read as a speed here, not as seconds.
    auto tween = Float(5.0f, 2.0).SetSpeedBased().SetEase(Ease::Linear);  // 4 units at 2 per second
    Frame(1.0);
    EXPECT_FLOAT_EQ(value, 3.0f);
    // Asked for after the first step, when the start value and so the distance are known.
    EXPECT_DOUBLE_EQ(tween.Duration(), 2.0);
    Frame(1.0);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, OtherValueTypes) {
    std::vector<int> counts;
    Tweens::Value<int>(0, 5, 0.4, [&](int v) { counts.push_back(v); }).SetEase(Ease::Linear);
    Frames(4);
    // 1.25 -> 1, 2.5 -> 2 (half to even), 3.75 -> 4, then the end.
    EXPECT_THAT(counts, ElementsAre(1, 2, 4, 5));

    Quaternion q = Quaternion::Identity();
    const Quaternion end = Quaternion::Euler(0, 90, 0);
    Tweens::To<Quaternion>([&] { return q; }, [&](const Quaternion& v) { q = v; }, end, 0.2)
        .SetEase(Ease::Linear);
    Frame();
    // The angle is compared with a tolerance because the half-way rotation is calculated; the
    // final one below must equal the given end exactly.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
    Frame();
    EXPECT_EQ(q, end);

    Color c = Color::Black();
    Tweens::Value<Color>(Color::Black(), Color::White(), 0.2, [&](Color v) { c = v; }).SetEase(Ease::Linear);
    Frame();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    // Both colours are opaque, so alpha must stay at 1 while the other channels move.
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

// --- controls -------------------------------------------------------------------------------------

TEST_F(TweenTest, PauseResumeAndRestart) {
    auto tween = Float(1.0f, 0.4).SetEase(Ease::Linear).SetDelay(0.1);
    // One frame goes to the delay and one to the tween: 0.1 / 0.4 = 0.25.
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    // Time that passes while paused is not made up later, which is why the next playing frame
    // reaches 0.5 and no further.
    Frames(3);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    Frame();
    EXPECT_FLOAT_EQ(value, 0.5f);

    tween.Restart();  // back to the start, the delay again
    // The restart writes the start value at once, without waiting for a frame.
    EXPECT_EQ(value, 0.0f);
    Frame();
    EXPECT_EQ(value, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(value, 0.25f);
    // False leaves out the delay, so the very next frame plays and gives 0.25.
    tween.Restart(false);
    Frame();
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, CompleteAndKill) {
    auto completed = Float(1.0f, 1.0);
    Noted(completed);
    Frame();
    // Drops the lines of the first frame, so that what follows comes from Complete alone. It runs
    // the callbacks in the call itself, without another step.
    calls.clear();
    completed.Complete();
    EXPECT_THAT(calls, ElementsAre("update 1.000000", "step 1.000000", "complete 1.000000", "kill 1.000000"));
    EXPECT_FALSE(completed.IsActive());

    value = 0.0f;
    calls.clear();
    auto killed = Float(1.0f, 1.0);
    Noted(killed);
    Frame();
    calls.clear();
    killed.Kill();
    // A plain kill leaves the value where it was and reports nothing but the kill.
    EXPECT_THAT(calls, ElementsAre("kill " + std::to_string(value)));
    EXPECT_LT(value, 1.0f);
    killed.Kill();  // again: nothing
    killed.Complete();
    EXPECT_EQ(calls.size(), 1u);

    calls.clear();
    auto endToo = Float(2.0f, 1.0);
    Noted(endToo);
    // Built before the kill, which moves value to 2. The tween has not been stepped yet, so its
    // start has still to be read and reported.
    const std::string startLine = "start " + std::to_string(value);
    endToo.Kill(true);  // completes before it dies, even before its first frame
    EXPECT_THAT(calls, ElementsAre(startLine, "update 2.000000", "step 2.000000", "complete 2.000000",
                                   "kill 2.000000"));

    // Endless loops cannot complete: killing them with completion just kills them.
    auto endless = Float(5.0f, 1.0).SetLoops(-1);
    endless.Complete();
    EXPECT_TRUE(endless.IsActive());
    endless.Kill(true);
    EXPECT_FALSE(endless.IsActive());
    // Still the 2 left by the tween before: the endless one was never stepped and wrote nothing.
    EXPECT_EQ(value, 2.0f);
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenStaysAndCanPlayAgain) {
    int completions = 0;
    // Keeps the finished tween among the active ones, which is what makes a restart possible.
    // After an automatic kill, Restart would do nothing.
    auto tween = Float(1.0f, 0.2).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completions; });
    Frames(3);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    tween.Play();  // a completed tween needs a restart
    Frame();
    EXPECT_EQ(completions, 1);
    tween.Restart();
    // The restart goes back to the start value, not to the 1 that the getter would return now.
    EXPECT_EQ(value, 0.0f);
    Frames(2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, CallbacksMayKillOrRestartTheirTween) {
    Tweener<float> tween = Float(1.0f, 0.3).SetEase(Ease::Linear);
    int updates = 0, completions = 0;
    // The callback holds the handle by reference, so the variable has to stay alive while the
    // frames run. The kill comes from inside the tween's own step: frame 2 is the last update, and
    // no completion follows.
    tween.OnUpdate([&] {
        if (++updates == 2) tween.Kill();
    });
    tween.OnComplete([&] { ++completions; });
    Frames(5);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 0);

    int restarts = 0;
    Tweener<float> again = Float(2.0f, 0.1).SetEase(Ease::Linear);
    // The step callback runs before completion, so a restart in it cancels that completion. The
    // first two passes restart, the third lets the tween complete, and the fourth frame finds
    // nothing to do.
    again.OnStepComplete([&] {
        if (++restarts < 3) again.Restart();
    });
    again.OnComplete([&] { ++completions; });
    Frames(4);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AThrowingCallbackOrSetterIsLoggedAndTheTweenGoesOn) {
    auto tween =
        Float(1.0f, 0.2).SetEase(Ease::Linear).OnUpdate([] { throw std::runtime_error("update failed"); });
    int sets = 0;
    Tweens::To<float>([] { return 0.0f; },
                      [&](float) {
                          // Counted before the throw, so the count shows that the setter is called
                          // again after having failed.
                          ++sets;
                          throw std::logic_error("setter failed");
                      },
                      1.0f, 0.2);
    Frames(2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(sets, 2);
    // Two tweens that fail once in each of two frames.
    EXPECT_EQ(log.Count(LogType::Exception), 4u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "update failed"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "setter failed"));
}

// --- targets --------------------------------------------------------------------------------------

TEST_F(TweenTest, ATweenDiesSilentlyWithItsTarget) {
    auto& go = GameObject::Create("target");
    int reads = 0, writes = 0, completions = 0, kills = 0;
    // Destroys the target during the second frame (it goes at the end of that frame).
    Float(1.0f, 1.0).OnUpdate([&] {
        // Destroy waits for the end of the frame, so the other tween still writes in frame 2 and
        // first finds its target gone in frame 3.
        if (Time::FrameCount() == 2) Object::Destroy(go);
    });
    auto tween = Tweens::To<float>(
                     go,
                     [&] {
                         ++reads;
                         return 0.0f;
                     },
                     [&](float) { ++writes; }, 1.0f, 1.0)
                     .OnComplete([&] { ++completions; })
                     .OnKill([&] { ++kills; });
    Frame();
    EXPECT_EQ(writes, 1);
    Frame();
    EXPECT_EQ(writes, 2);
    Frame();
    EXPECT_EQ(writes, 2);
    // The getter is called once, at the start, not on each step.
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    // Death of the target counts as a kill, not as a completion, and leaves nothing in the log.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(log.Entries().size(), 0u);
    // Controls on the dead tween do nothing.
    tween.Restart();
    tween.Complete();
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, AComponentTargetDestroyedByAnotherTweenDuringTheFrameIsNotTouched) {
    auto& go = GameObject::Create("target");
    Transform* t = &go.GetTransform();
    int writes = 0;
    // Made first and therefore stepped first: it destroys the object at once, in the middle of the
    // frame. The second tween has to check its target before it calls anything, because its getter
    // goes through t, which would then dangle.
    Float(1.0f, 0.1).OnComplete([&] { Object::DestroyImmediate(go); });
    Tweens::To<float>(
        *t, [&] { return t->LocalPosition().x; }, [&](float) { ++writes; }, 1.0f, 1.0);
    Frame();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, TargetControlsReachOnlyThatTargetsTweens) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    float va = 0.0f, vb = 0.0f;
    auto ta = Tweens::To<float>(
        a, [&] { return va; }, [&](float v) { va = v; }, 1.0f, 1.0);
    auto ta2 = Tweens::To<float>(
        a, [&] { return va; }, [&](float v) { va = v; }, 3.0f, 1.0);
    auto tb = Tweens::To<float>(
        b, [&] { return vb; }, [&](float v) { vb = v; }, 1.0f, 1.0);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // The result is the number of tweens reached. Paused tweens do not count as tweening unless
    // the second argument asks for them.
    EXPECT_EQ(Tweens::Pause(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(a, true));
    EXPECT_EQ(Tweens::Play(a), 2);
    EXPECT_EQ(Tweens::Complete(a), 2);
    // Both tweens write va. The first leaves 1, then the second leaves 3, so the order of
    // completion shows in the result.
    EXPECT_EQ(va, 3.0f);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
    EXPECT_EQ(Tweens::Kill(b), 1);
    EXPECT_EQ(vb, 0.0f);
    EXPECT_EQ(Tweens::Kill(b), 0);
    // The returned handle is dropped at once, yet the tween lives on and KillAll still finds it.
    Float(1.0f, 1.0);
    EXPECT_EQ(Tweens::KillAll(true), 1);
    EXPECT_EQ(value, 1.0f);
}

// A component of another layer, with a property and a colour.
class Gauge : public Component {
public:
    float Fill() const { return fill_; }
    void SetFill(float fill) { fill_ = fill; }
    Color tint = Color::White();

private:
    float fill_ = 0.0f;
};

TEST_F(TweenTest, OtherLayersAddShortcutsThroughProperty) {
    auto& go = GameObject::Create("gauge");
    auto& gauge = go.AddComponent<Gauge>();
    // Members, or callables taking the component (an alpha of a colour, say).
    Tweens::Property(gauge, &Gauge::Fill, &Gauge::SetFill, 1.0f, 0.2).SetEase(Ease::Linear);
    Tweens::Property(
        gauge, [](const Gauge& g) { return g.tint.a; }, [](Gauge& g, float a) { g.tint.a = a; }, 0.0f, 0.2)
        .SetEase(Ease::Linear);
    Frame();
    EXPECT_FLOAT_EQ(gauge.Fill(), 0.5f);
    // White starts with an alpha of 1, so half way to 0 is 0.5.
    EXPECT_FLOAT_EQ(gauge.tint.a, 0.5f);
    EXPECT_EQ(Tweens::Kill(gauge), 2);
    Tweens::Property(gauge, &Gauge::Fill, &Gauge::SetFill, 0.0f, 0.2);
    // Only the component goes; its object stays. The tween belongs to the component and ends with
    // it.
    Object::DestroyImmediate(gauge);
    Frame();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// --- awaiting -------------------------------------------------------------------------------------

Task<> AwaitAndNote(Tween tween, std::vector<std::string>& notes, TweenKillBehaviour onKilled,
                    CancellationToken ct = {}) {
    // The tween is a handle passed by value, so the coroutine keeps its own copy while it waits.
    // The notes are held by reference and must outlive the wait. A cancelled wait arrives as an
    // exception, and that is how the two outcomes are told apart.
    try {
        co_await tween.WaitForCompletion(ct, onKilled);
        notes.push_back("done@" + std::to_string(Time::FrameCount()));
    } catch (const OperationCanceledException&) {
        notes.push_back("cancelled@" + std::to_string(Time::FrameCount()));
    }
}

TEST_F(TweenTest, AwaitingResumesOnTheCompletingFrame) {
    Lines notes;
    auto tween = Float(1.0f, 0.3);
    // Forget lets the task run without an owner; its progress is visible through the notes alone.
    AwaitAndNote(tween, notes, TweenKillBehaviour::Complete).Forget();
    Frames(2);
    EXPECT_TRUE(notes.empty());
    Frame();
    EXPECT_THAT(notes, ElementsAre("done@3"));
    // Awaiting a tween that has already completed goes straight on.
    AwaitAndNote(tween, notes, TweenKillBehaviour::Cancel).Forget();
    // The tween was killed after completing, but the wait asks whether it completed, so even
    // Cancel gives "done".
    EXPECT_THAT(notes, ElementsAre("done@3", "done@3"));
}

TEST_F(TweenTest, KillingAnAwaitedTweenCompletesOrCancelsTheTask) {
    Lines notes;
    auto tween = Float(1.0f, 1.0);
    // Two waits on one tween, each with its own answer to a kill: the first takes it as an end,
    // the second as a cancellation.
    AwaitAndNote(tween, notes, TweenKillBehaviour::Complete).Forget();
    AwaitAndNote(tween, notes, TweenKillBehaviour::Cancel).Forget();
    Frame();
    tween.Kill();
    EXPECT_THAT(notes, ElementsAre("done@1", "cancelled@1"));

    // The token cancels the wait, not the tween.
    notes.clear();
    CancellationTokenSource cts;
    auto other = Float(1.0f, 1.0);
    AwaitAndNote(other, notes, TweenKillBehaviour::Complete, cts.Token()).Forget();
    cts.Cancel();
    // The wait ends inside Cancel itself, without another frame, hence still frame 1.
    EXPECT_THAT(notes, ElementsAre("cancelled@1"));
    EXPECT_TRUE(other.IsPlaying());
}

TEST_F(TweenTest, ARuntimeThatEndsDropsEveryTweenWithoutCallbacks) {
    int seen = 0;
    Lines notes;
    Float(1.0f, 1.0);  // the outer runtime's
    // Kept outside the block so that the handle can be asked after its runtime is gone.
    std::optional<Tweener<float>> tween;
    {
        // Becomes the current runtime until the block ends, so the count inside sees its one tween
        // and not the outer one.
        Runtime ending;
        tween = Float(1.0f, 1.0).OnKill([&] { ++seen; }).OnUpdate([&] { ++seen; });
        AwaitAndNote(*tween, notes, TweenKillBehaviour::Complete).Forget();
        EXPECT_EQ(Tweens::ActiveCount(), 1u);
    }
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(seen, 0);
    // The waiting task hears nothing either, neither "done" nor "cancelled", although a kill would
    // have counted as completion.
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

// --- bad input ------------------------------------------------------------------------------------

TEST_F(TweenTest, BadSettingsAreRefused) {
    EXPECT_THROW(Float(1.0f, -1.0), ArgumentOutOfRangeException);
    EXPECT_THROW(Float(1.0f, std::nan("")), ArgumentOutOfRangeException);
    auto tween = Float(1.0f, 1.0);
    // -1 stands for endless, so -2 is the first value to be refused.
    EXPECT_THROW(tween.SetLoops(-2), ArgumentOutOfRangeException);
    EXPECT_THROW(tween.SetDelay(-0.5), ArgumentOutOfRangeException);
    EXPECT_THROW(tween.SetTimeScale(-1.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(tween.SetEase(EaseFunction{}), ArgumentNullException);
    EXPECT_THROW(tween.SetEase(AnimationCurve{}), ArgumentException);
    EXPECT_THROW(Tweens::To<float>(
                     nullptr, [](float) {}, 1.0f, 1.0),
                 ArgumentNullException);
    // Starts the tween. Settings that decide its start or its length are refused from here on.
    Frame();
    EXPECT_THROW(tween.SetRelative(), InvalidOperationException);
    EXPECT_THROW(tween.SetSpeedBased(), InvalidOperationException);

    // A handle to no tween: controls such as Kill and Pause do nothing, while changing a setting
    // throws.
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill();
    empty.Pause();
    EXPECT_THROW(empty.SetDelay(1.0), InvalidOperationException);
}

TEST_F(TweenTest, ACustomCurveEases) {
    Float(10.0f, 0.2).SetEase(AnimationCurve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    Frame();
    EXPECT_FLOAT_EQ(value, 10.0f);
    Frame();
    // The end is eased like any other moment. This curve returns to 0 at its end, so the tween
    // finishes at 0 and not at the 10 it was given.
    EXPECT_EQ(value, 0.0f);
}

}  // namespace
}  // namespace Engine
