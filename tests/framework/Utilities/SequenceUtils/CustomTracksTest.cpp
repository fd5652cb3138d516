// The framework's custom track kinds, played frame by frame from authored test sequences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Effects/Animation.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/UITextCounter/UITextCounterTrack.h"
#include "tests/framework/Utilities/SequenceUtils/SequenceFixture.h"

namespace SequenceTests {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::SequencePlayer;
using Engine::UI::Slider;
using Engine::UI::Text;
using Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter::UITextCounterBehaviour;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plays sequences loaded from JSON against real components and checks what the custom tracks leave
// behind: label text, slider values, the global time scale, animation states, clip names, the
// player's own time and the log. A typical test makes a player, binds its targets by track name,
// plays or sets a time, then steps the frame loop and compares. Bindings are made before Play or
// Evaluate, so that they are in place when the first frame is shown. The expected numbers follow
// from the count and length of the frames stepped, so one extra step shifts each result after it.
class CustomTracksTest : public SequenceFixture {
protected:
    Text& MakeText(const std::string& name) { return GameObject::Create(name).AddComponent<Text>(); }
    Slider& MakeSlider(const std::string& name) { return GameObject::Create(name).AddComponent<Slider>(); }
};

// --- counters and slider -------------------------------------------------------------------------

TEST_F(CustomTracksTest, UiCounterAtSixtyFramesPerSecondAddsHalfAFrame) {
    SequencePlayer& player = MakePlayer("counters");
    Text& score = MakeText("Score");
    player.SetGenericBinding("Score", &score);
    std::vector<float> heard;
    // The listener goes on the template held by the asset, before Play, and still hears the values
    // of the running clip.
    player.Asset()
        ->FindOutputTrack("Score")
        ->Clips()[0]
        ->Template<UITextCounterBehaviour>()
        ->onUpdate.AddListener([&](float value) { heard.push_back(value); });

    player.Play();
    // Thirty frames of 1/60 s bring the time to 0.5. The counter shows the middle of the coming
    // frame, another 1/120 s on, so the frame length is part of the expected text.
    Loop().StepFrames(30, 1.0 / 60.0);

    // p = (0.5 + 1/120) / 1, rounded to 3 decimals.
    EXPECT_EQ(score.GetText(), "50.833");
    // Calling back() on an empty vector is undefined, so a listener that never ran has to end the
    // test here.
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), 50.833f);
}

// One playback is sampled at four moments. Counters look half a frame ahead while sliders use the
// plain time: at 0.2 s the score shows 25, but the linear slider 0.2.
TEST_F(CustomTracksTest, CountersAndSlidersFrameByFrame) {
    SequencePlayer& player = MakePlayer("counters");
    Text& score = MakeText("Score");
    Text& coins = MakeText("Coins");
    Slider& progress = MakeSlider("Progress");
    Slider& eased = MakeSlider("Eased");
    player.SetGenericBinding("Score", &score);
    player.SetGenericBinding("Coins", &coins);
    player.SetGenericBinding("Progress", &progress);
    player.SetGenericBinding("Eased", &eased);

    struct Expected {
        const char* name;
        // Counted from Play, not from the row before, so rows must stand in rising order.
        int frames;  // of 0.1 s since the start
        const char* score;
        const char* coins;
        float progress;
        float eased;
    };
    const Expected table[] = {
        // Counters: p = (t + 0.05) / 1; the world counter rounds ties to even (2.5 -> 2, 3.5 -> 4).
        {"quarter", 2, "25", "x2", 0.2f, 0.4f},
        {"tie rounds up to even", 3, "35", "x4", 0.3f, 0.6f},
        // The custom slider follows its curve (full from 0.5 s), not the time.
        {"past the curve's top", 6, "65", "x6", 0.6f, 1.0f},
        // After the clips end they keep what their last frame showed.
        {"after the clips", 12, "95", "x10", 0.9f, 1.0f},
    };
    player.Play();
    int done = 0;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        // Steps only the difference to the row before: 2, 1, 3 and then 6 frames.
        Step(e.frames - done);
        done = e.frames;
        EXPECT_EQ(score.GetText(), e.score);
        EXPECT_EQ(coins.GetText(), e.coins);
        // A tolerance is needed because 0.1 has no exact binary form and the error adds up over
        // the frames.
        EXPECT_NEAR(progress.Value(), e.progress, 1e-5);
        EXPECT_NEAR(eased.Value(), e.eased, 1e-5);
    }
}

// With a duration of zero there is no progress to divide out, so the clip has to show its end
// value directly. A single Evaluate at the clip's time is enough; the player never plays.
TEST_F(CustomTracksTest, ClipOfNoLengthShowsItsEndValue) {
    SequencePlayer& player = MakePlayer("counters");
    Text& final = MakeText("Final");
    Text& finalCoins = MakeText("FinalCoins");
    Slider& finalFill = MakeSlider("FinalFill");
    player.SetGenericBinding("Final", &final);
    player.SetGenericBinding("FinalCoins", &finalCoins);
    player.SetGenericBinding("FinalFill", &finalFill);

    player.SetTime(2.0);
    player.Evaluate();

    EXPECT_EQ(final.GetText(), "7");
    EXPECT_EQ(finalCoins.GetText(), "7");
    EXPECT_FLOAT_EQ(finalFill.Value(), 0.75f);
    // An error inside a track could end up in the log instead of reaching the test, so the log is
    // checked as well as the values.
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

// A binding of the wrong kind must be ignored quietly on each frame: no write to the bound object
// and no exception in the log.
TEST_F(CustomTracksTest, CountersAndSliderBoundToAnotherKindChangeNothing) {
    SequencePlayer& player = MakePlayer("counters");
    Slider& notALabel = MakeSlider("NotALabel");
    Text& notASlider = MakeText("NotASlider");
    // A text that no counter or slider would produce, so that any write to the label shows.
    notASlider.SetText("unchanged");
    player.SetGenericBinding("Score", &notALabel);
    // Binds the object that carries the slider, not a component, which is a second way to miss the
    // expected kind.
    player.SetGenericBinding("Coins", &notALabel.GetGameObject());
    player.SetGenericBinding("Progress", &notASlider);

    player.Play();
    Step(5);

    EXPECT_FLOAT_EQ(notALabel.Value(), 0.0f);
    EXPECT_EQ(notASlider.GetText(), "unchanged");
    EXPECT_THAT(log.Messages(LogType::Exception), IsEmpty());
}

// --- time scale ----------------------------------------------------------------------------------

TEST_F(CustomTracksTest, TimeScaleClipSlowsTheGameAndPausingRestoresIt) {
    SequencePlayer& player = MakePlayer("timescale");
    player.Play();

    // Frames of 0.1 s reach 0.4, still before the clip, so the game runs at normal speed.
    Step(4);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    Step();  // the time reaches 0.5, inside the clip
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    Step();  // half speed: 0.05 s of game time
    EXPECT_NEAR(player.Time(), 0.55, 1e-9);

    // The time scale is global, so a paused sequence must give it back at once, without waiting
    // for another frame; otherwise the whole game would stay slow during the pause.
    player.Pause();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    Step(2);
    EXPECT_NEAR(player.Time(), 0.55, 1e-9);

    // Resuming inside the clip has to apply the scale again, which shows on the next frame.
    player.Resume();
    Step();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);

    // At half speed a frame adds 0.05 s, so the remaining 0.95 s at most takes about 19 frames.
    // The limit of 100 only keeps a stuck player from looping for ever.
    ASSERT_TRUE(Loop().RunUntil([&] { return player.Time() >= 1.5; }, 100, 0.1));
    Step();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);  // the time has left the clip
}

TEST_F(CustomTracksTest, StoppingInsideATimeScaleClipRestoresTheScale) {
    SequencePlayer& player = MakePlayer("timescale");
    player.Play();
    Step(6);
    // An assertion, since a scale that was never lowered would make the check after Stop pass
    // without proving anything.
    ASSERT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    player.Stop();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

// --- legacy animation ----------------------------------------------------------------------------

TEST_F(CustomTracksTest, AnimationClipsStartTheirStateOnceAndCrossFade) {
    SequencePlayer& player = MakePlayer("animation");
    auto& animation = GameObject::Create("Puppet").AddComponent<Engine::Animation>();
    Engine::AnimationState& idle = animation.AddClip("Idle", 1.0f);
    Engine::AnimationState& wave = animation.AddClip("Wave", 0.5f);
    // Starts disabled so that the test can see the track enable the component itself.
    animation.SetEnabled(false);
    player.SetGenericBinding("Puppet", &animation);

    player.Play();
    Step();
    EXPECT_TRUE(animation.Enabled());
    EXPECT_TRUE(animation.IsPlaying("Idle"));
    EXPECT_EQ(idle.GetWrapMode(), Engine::WrapMode::Loop);
    EXPECT_FLOAT_EQ(idle.Speed(), 2.0f);
    // Measured rather than assumed: the state starts part of the way in, and later checks need
    // only the distance from here.
    const float afterFirstFrame = idle.Time();
    EXPECT_GE(afterFirstFrame, 0.25f);

    Step(3);  // playing already: left alone, its time runs on at speed 2
    // Three frames of 0.1 s at speed 2 add 0.6. A state restarted on each frame would stay near
    // its start time instead.
    EXPECT_NEAR(idle.Time(), afterFirstFrame + 0.6f, 1e-4);

    Step(7);  // 1.1 s: the second clip cross-fades to its state
    EXPECT_TRUE(animation.IsPlaying("Wave"));
    EXPECT_EQ(wave.GetWrapMode(), Engine::WrapMode::ClampForever);
    // A weight below 1 shows that the fade is still under way; a hard switch would give the full
    // weight at once.
    EXPECT_LT(wave.Weight(), 1.0f);
    // Six more frames, to 1.7 s, are enough for the fade to end and the first state to drop out.
    Step(6);
    EXPECT_FALSE(animation.IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(wave.Weight(), 1.0f);
}

TEST_F(CustomTracksTest, AnimationTrackBoundToAnotherKindDoesNothing) {
    SequencePlayer& player = MakePlayer("animation");
    auto& puppet = GameObject::Create("Puppet");
    auto& animation = puppet.AddComponent<Engine::Animation>();
    animation.AddClip("Idle", 1.0f);
    player.SetGenericBinding("Puppet", &puppet);  // the object, not its animation

    player.Play();
    Step(3);
    // Without a name this asks whether any state plays at all.
    EXPECT_FALSE(animation.IsPlaying());
}

// --- time machine --------------------------------------------------------------------------------

TEST_F(CustomTracksTest, TimeMachineNamesItsClipsByAction) {
    SequencePlayer& player = MakePlayer("timemachine");
    player.Evaluate();  // builds the graph, and with it the mixer

    std::vector<std::string> names;
    for (const auto& clip : player.Asset()->FindOutputTrack("Machine")->Clips()) names.push_back(clip->name);
    // The names follow the clips' order in the asset. A jump to a time carries that time, and a
    // jump to a label carries the label, even when no marker has it, as with Nowhere.
    EXPECT_THAT(names, ElementsAre("\u25CF Loop", "\u25CF Loop", "\u21A9 2.5", "\u21A9\uFE0E  Loop", "||",
                                   "\u21A9\uFE0E  Nowhere", "\u21A9 2.75"));
}

// The jump happens within the frame that reaches it, so the time read after that frame is already
// the target. It must also work on later rounds, not just once.
TEST_F(CustomTracksTest, TimeMachineJumpsToTheFirstMarkerOfALabelEachTimeItIsReached) {
    SequencePlayer& player = MakePlayer("timemachine");
    player.Play();

    Step(5);  // 0.4 .. 0.5: the jump whose condition is Never stays put
    EXPECT_NEAR(player.Time(), 0.5, 1e-9);
    Step(5);  // 1.0: the jump to "Loop" goes to the first marker of that label
    EXPECT_NEAR(player.Time(), 0.2, 1e-9);
    Step();
    EXPECT_NEAR(player.Time(), 0.3, 1e-9);
    // From 0.3, seven frames reach 1.0 again and the jump leads back to 0.2.
    Step(7);  // round again
    EXPECT_NEAR(player.Time(), 0.2, 1e-9);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(CustomTracksTest, JumpToAnUnknownMarkerIsSkippedWithOneWarning) {
    SequencePlayer& player = MakePlayer("timemachine");
    // Set before Play, so playback begins here and the loop at 1.0 is never met.
    player.SetTime(2.0);
    player.Play();
    Loop().StepFrames(4, 0.02);  // inside the clip on every frame
    // Four frames of 0.02 s add 0.08: the skipped jump leaves the time running normally.
    EXPECT_NEAR(player.Time(), 2.08, 1e-9);

    Loop().StepFrames(6, 0.02);  // 2.2: the jump to a time
    EXPECT_NEAR(player.Time(), 2.75, 1e-9);
    EXPECT_THAT(
        log.Messages(LogType::Warning),
        ElementsAre("Time machine track Machine has no marker Nowhere to jump to; the jump is skipped."));
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

// --- authored values the tracks refuse -----------------------------------------------------------

TEST_F(CustomTracksTest, ValuesThatWouldFailEveryFrameRefuseTheAsset) {
    Grundwerk::Scripts::RegisterFrameworkTypes();
    struct Case {
        const char* name;
        const char* type;
        // A JSON object as text, pasted unchanged into the clip. JSON has no literals for NaN or
        // infinity, so those are written as strings.
        const char* fields;
    };
    const Case cases[] = {
        {"negative time scale", "TimeScaleTrack", R"({"timeScale": -1})"},
        {"time scale not a number", "TimeScaleTrack", R"({"timeScale": "NaN"})"},
        {"jump before the start", "TimeMachineTrack", R"({"action": "JumpToTime", "timeToJumpTo": -2})"},
        {"unknown wrap mode", "CustomAnimationTrack", R"({"animationName": "Idle", "wrapMode": "Sideways"})"},
        {"infinite speed", "CustomAnimationTrack", R"({"animationName": "Idle", "speed": "Infinity"})"},
        {"slider end not a number", "SliderTrack", R"({"endValue": "NaN"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wraps the fields in the smallest asset: one track T with one clip c of 1 s. The closing
        // text ends the clip, the clip list, the track, the track list and the asset, in that
        // order.
        const std::string text =
            std::string(R"({"tracks": [{"type": ")") + c.type +
            R"(", "name": "T", "clips": [{"name": "c", "start": 0, "duration": 1, "fields": )" + c.fields +
            "}]}]}";
        EXPECT_THROW(Engine::SequenceAsset::FromJson(text), Engine::FormatException);
    }
}

}  // namespace
}  // namespace SequenceTests
