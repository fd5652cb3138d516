// The sequence player helpers over authored test sequences, frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/Marker/MarkerTrack.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/Slider/SliderTrack.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/UITextCounter/UITextCounterTrack.h"
#include "framework/Utilities/SequenceUtils/Extensions/SequencePlayerExtensions.h"
#include "framework/Utilities/SequenceUtils/Extensions/SequencePlayerHelper.h"
#include "tests/framework/Utilities/SequenceUtils/SequenceFixture.h"

namespace SequenceTests {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::SequencePlayer;
using Engine::SequencePlayState;
using Engine::UI::Slider;
using Engine::UI::Text;
using Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::Marker::MarkerTrack;
using Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::Slider::SliderTrack;
using Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter::UITextCounterBehaviour;
using Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter::UITextCounterTrack;
using Grundwerk::Scripts::Utilities::SequenceUtils::Extensions::SequencePlayerHelper;
using Ext = Grundwerk::Scripts::Utilities::SequenceUtils::Extensions::SequencePlayerExtensions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// markers.json: output tracks Markers (Intro 0, Loop 1, Outro 2), Markers (Loop 1.5), Score and
// Bar under the group UI, and Empty (a slider track without clips); 3 s long.
class SequencePlayerExtensionsTest : public SequenceFixture {
protected:
    // Runs after the members below are built. The object's name is changed so that it differs from
    // its track's name; bindings and lookups in these tests go by the track's name, Score. Both
    // components are bound here, so a test that needs an unbound player has to clear the bindings
    // first.
    SequencePlayerExtensionsTest() {
        score.GetGameObject().SetName("ScoreLabel");
        player.SetGenericBinding("Score", &score);
        player.SetGenericBinding("Bar", &bar);
    }

    // Built first of the members. The base fixture has already registered the track kinds by then,
    // and reading the asset needs them.
    SequencePlayer& player = MakePlayer("markers");
    Text& score = GameObject::Create("Score").AddComponent<Text>();
    Slider& bar = GameObject::Create("Bar").AddComponent<Slider>();
};

// --- reset, end, tracks ----------------------------------------------------------------------------

TEST_F(SequencePlayerExtensionsTest, ResetAndEndShowATimeAndStop) {
    // Compares the order of the steps in the two resets. Reset shows the time and then stops,
    // which leaves no graph; Reset2 stops and then shows, so a graph remains. The bar's clip runs
    // from 0 to 1 over 2 s, so 0.5 s shows 0.25 and 1.0 s shows 0.5.
    player.Play();
    Step(3);
    Ext::Reset(player, 0.5);
    EXPECT_EQ(player.State(), SequencePlayState::Stopped);
    EXPECT_DOUBLE_EQ(player.Time(), 0.5);
    EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
    EXPECT_FALSE(player.HasGraph());

    Ext::Reset2(player, 1.0);  // stops first, then shows
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
    EXPECT_TRUE(player.HasGraph());

    SequencePlayer& counters = MakePlayer("counters");
    Text& final = GameObject::Create("Final").AddComponent<Text>();
    counters.SetGenericBinding("Final", &final);
    counters.Play();
    // Goes to the asset's full length, 2 s, where the counter clip without length shows its 7, and
    // stops there.
    Ext::End(counters);
    EXPECT_DOUBLE_EQ(counters.Time(), 2.0);
    EXPECT_EQ(final.GetText(), "7");
    EXPECT_EQ(counters.State(), SequencePlayState::Stopped);
}

// Two kinds of miss are kept apart: a track that does not exist gives null without a log entry,
// while a track of another kind throws. Output tracks count through groups, so Score is number 2
// and Bar number 3 although both lie under UI.
TEST_F(SequencePlayerExtensionsTest, TracksAreFoundByNameIndexAndKind) {
    EXPECT_EQ(Ext::GetOutputTrack(player, "Score"), player.Asset()->OutputTracks()[2]);
    EXPECT_EQ(Ext::GetOutputTrack(player, "Nope"), nullptr);
    EXPECT_EQ(Ext::GetOutputTrack<UITextCounterTrack>(player, "Score"), player.Asset()->OutputTracks()[2]);
    EXPECT_THROW(Ext::GetOutputTrack<SliderTrack>(player, "Score"), Engine::InvalidCastException);
    EXPECT_EQ(Ext::GetOutputTrack<MarkerTrack>(player, 1), player.Asset()->OutputTracks()[1]);
    EXPECT_EQ(Ext::GetOutputTrack<MarkerTrack>(player, 5), nullptr);
    EXPECT_EQ(Ext::GetOutputTrack<MarkerTrack>(player, -1), nullptr);
    EXPECT_THROW(Ext::GetOutputTrack<MarkerTrack>(player, 3), Engine::InvalidCastException);
    EXPECT_EQ(Ext::GetGroupTrack(player, "UI"), player.Asset()->RootTracks()[2].get());
    EXPECT_EQ(Ext::GetGroupTrack(player, "Score"), nullptr);  // not a root group
    EXPECT_THAT(log.Messages(), IsEmpty());

    // A player without an asset also gives null, but with a warning for each call.
    auto& empty = GameObject::Create("Bare").AddComponent<SequencePlayer>();
    EXPECT_EQ(Ext::GetOutputTrack(empty, "Score"), nullptr);
    EXPECT_EQ(Ext::GetGroupTrack(empty, "UI"), nullptr);
    EXPECT_THAT(log.Messages(LogType::Warning),
                ElementsAre("The sequence player on Bare has no sequence asset.",
                            "The sequence player on Bare has no sequence asset."));
}

// --- binding -------------------------------------------------------------------------------------

TEST_F(SequencePlayerExtensionsTest, BindingByIndexNameMapAndLists) {
    // Drops the bindings made by the fixture, so that the checks below see only what Bind does.
    player.ClearGenericBindings();
    // Looks the track up in the asset at each call; the index must be in range, since nothing
    // checks it here.
    auto track = [&](int i) { return player.Asset()->OutputTracks()[static_cast<size_t>(i)]; };
    Text& other = GameObject::Create("Other").AddComponent<Text>();

    Ext::Bind(player, 2, &score);
    Ext::Bind(player, "Bar", &bar);
    EXPECT_EQ(player.GetGenericBinding(*track(2)), &score);
    EXPECT_EQ(player.GetGenericBinding(*track(3)), &bar);

    // A name in the map without a track is passed over in silence, unlike the single Bind by name
    // below, which logs it.
    Ext::Bind(player,
              std::map<std::string, Engine::Object*, std::less<>>{{"Score", &other}, {"Ghost", &bar}});
    EXPECT_EQ(player.GetGenericBinding(*track(2)), &other);
    EXPECT_THAT(log.Messages(), IsEmpty());

    Ext::Bind(player, 9, &score);
    Ext::Bind(player, "Nope", &score);
    // Two indices but one object: the lengths are compared before anything is bound.
    Ext::Bind(player, std::vector<int>{2, 3}, std::vector<Engine::Object*>{&score});
    EXPECT_EQ(player.GetGenericBinding(*track(2)), &other);  // the lists did not fit: nothing bound
    Ext::Bind(player, std::vector<int>{7, 2}, std::vector<Engine::Object*>{&bar, &score});
    EXPECT_EQ(player.GetGenericBinding(*track(2)), &score);  // past the bad index, the next is bound
    EXPECT_THAT(log.Messages(), ElementsAre("Can't get output track at 9 since there are only 5 tracks",
                                            "Track Nope not found..", "Input data error, can't bind..",
                                            "Can't get output track at 7 since there are only 5 tracks"));
    // Two of the four entries are errors; the others have another level.
    EXPECT_EQ(log.Count(LogType::Error), 2u);

    log.Clear();
    auto& bare = GameObject::Create("Bare").AddComponent<SequencePlayer>();
    // Without an asset there is no track to look up, so the call ends with an error in the log and
    // not with an exception.
    Ext::Bind(bare, 0, &score);
    EXPECT_THAT(log.Messages(LogType::Error), ElementsAre("Can't load the sequence of the player on Bare."));
}

// --- playing over a span and at a time scale ---------------------------------------------------------

TEST_F(SequencePlayerExtensionsTest, SpanPlayPausesOrStopsAtItsEnd) {
    // The limit is checked once per frame, so the player can pass the end by up to one frame of
    // 0.1 s. The test therefore accepts a range and not one exact time.
    struct Case {
        const char* name;
        bool pauseOrStop;
        SequencePlayState after;
    };
    for (const Case c :
         {Case{"pause", true, SequencePlayState::Paused}, Case{"stop", false, SequencePlayState::Stopped}}) {
        SCOPED_TRACE(c.name);
        // Brings the player back to the start and a stopped state, whatever the row before left.
        Ext::Reset(player);
        Ext::Play(player, 0.2, 0.6, false, c.pauseOrStop);
        // From 0.2, three frames reach 0.5, still short of the limit; two more reach 0.7 at most.
        Step(3);
        EXPECT_TRUE(player.IsPlaying());
        Step(2);
        EXPECT_EQ(player.State(), c.after);
        EXPECT_GE(player.Time(), 0.6 - 1e-9);
        EXPECT_LE(player.Time(), 0.7 + 1e-9);
        // Once held, further frames must not move the time at all, so this comparison is exact up
        // to rounding.
        const double held = player.Time();
        Step(3);
        EXPECT_DOUBLE_EQ(player.Time(), held);
    }
}

// The limit is an action on a helper component that sits on the player's object. A new span play
// clears all actions there before adding its own; an old limit left in place would pause the
// player at 0.3.
TEST_F(SequencePlayerExtensionsTest, ASecondSpanPlayReplacesTheFirstLimit) {
    Ext::Play(player, 0.0, 0.3);
    auto* helper = player.GetGameObject().GetComponent<SequencePlayerHelper>();
    // An assertion, because the pointer is used right after.
    ASSERT_NE(helper, nullptr);
    helper->AddOnUpdate([](double) {});  // dropped too
    Ext::Play(player, 0.0, 0.8);
    EXPECT_EQ(helper->RegisteredActions().size(), 1u);

    Step(7);
    EXPECT_TRUE(player.IsPlaying());  // past 0.3
    // Reaches 0.9 at most, and the player is paused rather than stopped, which is the default at
    // the end of a span.
    Step(2);
    EXPECT_EQ(player.State(), SequencePlayState::Paused);
    EXPECT_GE(player.Time(), 0.8 - 1e-9);
    EXPECT_LE(player.Time(), 0.9 + 1e-9);
    // One more frame is allowed for the limit to take itself off the list.
    Step();
    EXPECT_TRUE(helper->RegisteredActions().empty());  // the limit removed itself
}

TEST_F(SequencePlayerExtensionsTest, SpanPlayOnAnInactiveObjectWarns) {
    player.GetGameObject().SetActive(false);
    Ext::Play(player, 0.0, 1.0);
    EXPECT_THAT(log.Messages(LogType::Warning),
                ElementsAre("The object Director is not active in the scene."));
}

// Here the helper moves the time itself, and the manual update mode keeps the player from adding
// its own step on top. The game's time scale still counts: 0.1 s x 0.5 x 2 gives 0.1 s a frame.
TEST_F(SequencePlayerExtensionsTest, TimeScalePlayMovesByItsScaleTimesTheScaledFrame) {
    player.SetTime(0.4);
    Engine::Time::SetTimeScale(0.5f);
    Ext::PlayTimeScale(player, 2.0f);
    EXPECT_DOUBLE_EQ(player.Time(), 0.4);  // start -1: where it stood
    EXPECT_EQ(player.UpdateMode(), Engine::SequenceUpdateMode::Manual);

    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        Step();
        times.push_back(player.Time());
    }
    // 0.1 s frames at game speed 0.5, times 2.
    EXPECT_NEAR(times[0], 0.5, 1e-9);
    EXPECT_NEAR(times[1], 0.6, 1e-9);
    EXPECT_NEAR(times[2], 0.7, 1e-9);
    // At 0.7 s of a 2 s clip the bar stands at 0.35.
    EXPECT_NEAR(bar.Value(), 0.35f, 1e-5);  // and the sequence is shown there
}

// At scale 3 a frame moves 0.3 s. The fourth would reach 2.2, so the time is held to the end time,
// exactly 2.0, and the stop runs the completion listener once.
TEST_F(SequencePlayerExtensionsTest, TimeScalePlayStopsAtItsEndTimeAndCompletes) {
    int completed = 0;
    Ext::AddOnceCompleteListener(player, [&] { ++completed; });
    Ext::PlayTimeScale(player, 3.0f, 1.0, 2.0);
    EXPECT_DOUBLE_EQ(player.Time(), 1.0);
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);

    Step(3);  // 1.3, 1.6, 1.9
    EXPECT_NEAR(player.Time(), 1.9, 1e-9);
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_DOUBLE_EQ(player.Time(), 2.0);
    EXPECT_EQ(player.State(), SequencePlayState::Stopped);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(bar.Value(), 0.95f, 1e-5);  // the clip ended at 2: it keeps its last frame
    // Later frames must not push a finished play any further.
    Step(3);
    EXPECT_DOUBLE_EQ(player.Time(), 2.0);

    // Without an end time it plays to the sequence's end, then stops there too.
    Ext::AddOnceCompleteListener(player, [&] { ++completed; });
    // Each frame moves 0.2 s, so five lead from 2.0 to the sequence's end at 3.0. The listener had
    // to be added again, as each one serves a single stop.
    Ext::PlayTimeScale(player, 2.0f, 2.0);
    Step(5);
    EXPECT_DOUBLE_EQ(player.Time(), 3.0);
    EXPECT_EQ(player.State(), SequencePlayState::Stopped);
    EXPECT_EQ(completed, 2);
}

// --- markers -------------------------------------------------------------------------------------

TEST_F(SequencePlayerExtensionsTest, PlayFromAMarkerTakesTheLastMatchingClip) {
    // Two tracks are called Markers and both have a Loop clip, at 1 and at 1.5; the search covers
    // both and the last match wins.
    Ext::Play(player, "Markers", "Loop");
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.Time(), 1.5);
    Step();
    EXPECT_EQ(score.GetText(), "16.5");  // the second clip of Score: 10 + 10 x (0.6 + 0.05)

    Ext::Reset(player, 0.7);
    // A missing track is logged as an error but does not prevent playing.
    Ext::Play(player, "Nowhere", "Intro");  // no such track: plays from where it stands
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.Time(), 0.7);
    EXPECT_THAT(log.Messages(LogType::Error), ElementsAre("No track name Nowhere found !"));
}

// A jump moves the time and shows it without starting to play. Several matches take the later clip
// and warn; a missing clip leads to the start, while a missing track leaves the time alone.
TEST_F(SequencePlayerExtensionsTest, JumpToMarkersWarnsOnSeveralOrNone) {
    struct Case {
        const char* name;
        // Chooses between the two overloads: with a track name, or over all tracks.
        const char* track;  // null: every track
        const char* clip;
        double time;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"two matches: the later one",
         "Markers",
         "Loop",
         1.5,
         {"There are multiple 2 tracks & clips to jump to ??"}},
        {"one match", "Markers", "Outro", 2.0, {}},
        {"no match: the start", "Markers", "Nope", 0.0, {"Clip Nope of track Markers not found ???"}},
        {"two matches on any track",
         nullptr,
         "Loop",
         1.5,
         {"There are multiple 2 tracks & clips Loop to jump to ???"}},
        {"no match on any track", nullptr, "Nope", 0.0, {"Clip Nope not found ???"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // A time that no row expects, so a jump that did nothing cannot pass for one to the start.
        player.SetTime(0.25);
        if (c.track)
            Ext::JumpTo(player, c.track, c.clip);
        else
            Ext::JumpTo(player, c.clip);
        EXPECT_DOUBLE_EQ(player.Time(), c.time);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(log.Messages(LogType::Warning), c.warnings);
    }
    // The last row went to 0.0, and the bar has followed without any frame being stepped.
    EXPECT_FLOAT_EQ(bar.Value(), 0.0f);  // evaluated at the last jump's time

    log.Clear();
    player.SetTime(0.25);
    Ext::JumpTo(player, "Nowhere", "Loop");
    EXPECT_DOUBLE_EQ(player.Time(), 0.25);
    EXPECT_THAT(log.Messages(), ElementsAre("No track name Nowhere found !"));

    // A muted marker track is not searched.
    Ext::MuteTrack(player, 1, true);
    log.Clear();
    Ext::JumpTo(player, "Markers", "Loop");
    EXPECT_DOUBLE_EQ(player.Time(), 1.0);
    EXPECT_THAT(log.Messages(), IsEmpty());
}

// --- muting --------------------------------------------------------------------------------------

TEST_F(SequencePlayerExtensionsTest, MutedTracksAndGroupsAreNotPlayed) {
    // Muting works both before Play and during playback. A muted track writes nothing, its target
    // keeps what it last showed, and the time runs on meanwhile.
    Ext::MuteTrack(player, "Score", true);
    player.Play();
    Step(3);
    EXPECT_EQ(score.GetText(), "");
    // At 0.3 s of the 2 s clip; the neighbour in the same group is not affected.
    EXPECT_NEAR(bar.Value(), 0.15f, 1e-5);

    Ext::MuteTrack(player, "Score", false);
    Step();
    // At 0.4 s the counter adds half a frame: 10 x 0.45 is 4.5.
    EXPECT_EQ(score.GetText(), "4.5");

    Ext::MuteGroup(player, "UI", true);
    // The time goes to 0.7, yet both targets keep their values from 0.4.
    Step(3);
    EXPECT_EQ(score.GetText(), "4.5");
    EXPECT_NEAR(bar.Value(), 0.2f, 1e-5);
    const auto& group = *player.Asset()->RootTracks()[2];
    EXPECT_TRUE(group.Muted());
    // Muting a group marks its children too, not just the group itself.
    for (const auto& child : group.Children()) EXPECT_TRUE(child->Muted());

    Ext::MuteGroup(player, "UI", false);
    Step();
    // The counter takes up the current time, 0.8, and not the moment it was muted: 10 x 0.85 is
    // 8.5.
    EXPECT_EQ(score.GetText(), "8.5");
    EXPECT_THAT(log.Messages(), IsEmpty());
}

// Five tracks make 5 the first index past the end. Score does exist, but as a track inside a
// group, so the search for groups does not accept it.
TEST_F(SequencePlayerExtensionsTest, MutingWhatIsNotThereLogsErrors) {
    Ext::MuteTrack(player, 5, true);
    Ext::MuteTrack(player, -1, true);
    Ext::MuteTrack(player, "Nope", true);
    Ext::MuteGroup(player, "Score", true);
    EXPECT_THAT(log.Messages(LogType::Error),
                ElementsAre("Can't get track index 5", "Can't get track index -1", "Can't find track Nope",
                            "Can't find group track Score"));
}

// --- counter and slider values ---------------------------------------------------------------------

TEST_F(SequencePlayerExtensionsTest, CounterAndSliderValuesAreSetOnTheFirstClipBeforePlaying) {
    // Changes the clip's template in the asset before Play, so that playback starts with the new
    // values.
    Ext::SetUITextCounter(player, "Score", 100, 200, "{0} pts");
    Ext::SetSlider(player, "Bar", 1.0f, 0.0f);
    const auto& clips = player.Asset()->FindOutputTrack("Score")->Clips();
    EXPECT_FLOAT_EQ(clips[1]->Template<UITextCounterBehaviour>()->startValue, 10.0f);  // later clips kept

    player.Play();
    // At 0.5 s the counter is at 0.55 of 100 to 200, so 155. The bar runs backwards and has done a
    // quarter of its 2 s, so 0.75.
    Step(5);
    EXPECT_EQ(score.GetText(), "155 pts");
    EXPECT_NEAR(bar.Value(), 0.75f, 1e-5);
    EXPECT_THAT(log.Messages(), IsEmpty());

    // Three different failures: a track of another kind throws, a missing track logs an error, and
    // a track without clips logs a warning.
    EXPECT_THROW(Ext::SetUITextCounter(player, "Bar", 0, 1), Engine::InvalidCastException);
    Ext::SetUITextCounter(player, "Nope", 0, 1);
    Ext::SetSlider(player, "Empty", 0.0f, 1.0f);
    EXPECT_THAT(log.Messages(LogType::Error), ElementsAre("Can not get output track Nope"));
    EXPECT_THAT(log.Messages(LogType::Warning), ElementsAre("The track Empty has no clip to set."));
}

// --- completion listeners --------------------------------------------------------------------------

TEST_F(SequencePlayerExtensionsTest, CompletionListenersRunOnceAtTheNextStop) {
    // Declared in the test and captured by reference, so the order of the entries is the order in
    // which the listeners ran.
    std::vector<std::string> heard;
    Ext::AddOnceCompleteListener(player, [&] { heard.push_back("first"); });
    Ext::AddOnceCompleteListener(player, [&] {
        heard.push_back("second");
        // Added while the list is being run: it must wait for the next stop, not join this one.
        Ext::AddOnceCompleteListener(player, [&] { heard.push_back("added while stopping"); });
    });
    // Its exception is caught and logged, so the listener after it still gets its turn.
    Ext::AddOnceCompleteListener(player, [] { throw std::runtime_error("listener failed"); });
    Ext::AddOnceCompleteListener(player, [&] { heard.push_back("after the failure"); });
    // All listeners share one subscription to the player's Stopped event.
    EXPECT_EQ(player.Stopped.Count(), 1u);

    player.Play();
    Step(30);  // to the end: it stops there
    EXPECT_EQ(player.State(), SequencePlayState::Stopped);
    EXPECT_THAT(heard, ElementsAre("first", "second", "after the failure"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "listener failed"));

    Ext::AddOnceCompleteListener(player, [&] { heard.push_back("third"); });
    // Still one subscription, even after a stop has used up the earlier listeners.
    EXPECT_EQ(player.Stopped.Count(), 1u);
    player.Play();
    player.Stop();
    player.Stop();  // stopping a stopped player is no stop
    // The listener left over from the first stop runs before the newer one, and the used ones do
    // not run again.
    EXPECT_THAT(heard, ElementsAre("first", "second", "after the failure", "added while stopping", "third"));
}

TEST_F(SequencePlayerExtensionsTest, CompletionListenersGoWithTheirPlayer) {
    int calls = 0;
    Ext::AddOnceCompleteListener(player, [&] { ++calls; });
    // The count covers all players, so it is compared with itself and not with a fixed number.
    const size_t listened = Ext::ListenedPlayerCount();
    player.Play();
    GameObject::DestroyImmediate(player.GetGameObject());  // a playing player stops as it goes
    // Destroying the object counts as a stop, so the listener runs; after that the entry for this
    // player is gone. The fixture's player reference must not be used any more.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Ext::ListenedPlayerCount(), listened - 1);

    // A player destroyed alone, and a new one on the same object: it inherits nothing.
    auto& holder = GameObject::Create("Holder");
    auto& first = holder.AddComponent<SequencePlayer>(LoadSequence("markers"));
    Ext::AddOnceCompleteListener(first, [&] { calls += 10; });
    // This player never played, so there is no stop and its listener never runs; a call would add
    // 10.
    Engine::Object::DestroyImmediate(first);
    // The entries must belong to the player itself and not to its object, or this one would take
    // over the listener of the first.
    auto& second = holder.AddComponent<SequencePlayer>(LoadSequence("markers"));
    second.Play();
    second.Stop();
    EXPECT_EQ(calls, 1);
    Ext::AddOnceCompleteListener(second, [] {});
    EXPECT_EQ(Ext::ListenedPlayerCount(), listened);  // the destroyed one forgotten, the new one added
}

}  // namespace
}  // namespace SequenceTests
