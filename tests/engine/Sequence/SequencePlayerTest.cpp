/*
 * Runs sequence players on a stepped game loop and checks what they told their clips, mixers,
 * markers and event handlers. Recording clip kinds write the calls they get into one shared
 * journal, while handlers on the player write state changes into a list kept by the fixture.
 * Journal lines carry seconds and event lines carry the frame count, so the expected values follow
 * from the step size, 0.1 s by default. A test builds an asset, adds a player, plays it, steps
 * frames and compares the lists, often clearing the journal first to look at one stretch alone.
 */
#include "engine/Sequence/SequencePlayer.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Sequence/SequenceTrackTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// Every call the test kinds receive, in order.
Lines& Journal() {
    // One list for the whole process, because the playing behaviours are copies that a test has no
    // handle on. It outlives a test, so the fixture empties it before and after.
    static Lines lines;
    return lines;
}

// Notes its calls as "<label>.<Call>@<time>"; fields: "label", "throws" (a call name that throws).
class RecorderBehaviour : public SequenceBehaviour {
public:
    std::string label = "?";
    std::string throws;

    void ReadFields(const Json::Value& fields) override {
        label = fields.value("label", label);
        throws = fields.value("throws", throws);
    }
    void OnCreate(const ClipFrame& f) override { Note("Create", f); }
    void OnGraphStart(const ClipFrame& f) override { Note("GraphStart", f); }
    void OnGraphStop(const ClipFrame& f) override { Note("GraphStop", f); }
    void OnBehaviourPlay(const ClipFrame& f) override { Note("Play", f); }
    void OnBehaviourPause(const ClipFrame& f) override { Note("Pause", f); }
    void ProcessFrame(const ClipFrame& f) override {
        Note(fmt::format("Step {:.2f}/{:.2f} d{:.2f}{}", f.localTime, f.duration, f.deltaTime,
                         f.binding ? " bound" : ""),
             f);
    }
    void OnDestroy(const ClipFrame& f) override { Note("Destroy", f); }

private:
    void Note(const std::string& call, const ClipFrame& f) {
        // Noted before the throw, so a failing call still shows in the journal.
        Journal().push_back(fmt::format("{}.{}@{:.2f}", label, call, f.time));
        // A prefix match, because the text of a step carries its numbers: "Step" matches "Step
        // 0.10/0.20 d0.10". An empty name would match every call, hence the first condition.
        if (!throws.empty() && call.rfind(throws, 0) == 0) throw std::runtime_error(label + " failed");
    }
};

class RecorderMixer : public SequenceMixer {
public:
    void ProcessFrame(const MixerFrame& f) override {
        std::string weights;
        // One digit per input: "10" means that only the first clip has weight, "00" that the time
        // lies in a gap.
        for (size_t i = 0; i < f.InputCount(); ++i) weights += f.Weight(i) > 0.0f ? "1" : "0";
        Journal().push_back(fmt::format("mix {}@{:.2f}", weights, f.time));
    }
};

// Into the test's runtime: each test has its own track kinds.
void RegisterTestKinds() {
    SequenceTrackTypes& kinds = Runtime::Current().TrackTypes();
    if (kinds.Contains("Recorder")) return;
    kinds.Register<RecorderBehaviour, RecorderMixer>("Recorder");
    // No mixer here, so tests on this kind see clip calls without "mix" lines.
    kinds.Register<RecorderBehaviour>("Plain");
}

// Hears markers on its object.
class MarkerListener : public Component, public ISequenceMarkerReceiver {
public:
    void OnMarker(SequencePlayer&, const SequenceMarker& marker, const SequenceTrack* track) override {
        // Stamped with the game's time, not the player's, so the stamps keep rising when the
        // player loops or is moved back. A marker of the asset itself comes without a track.
        Journal().push_back("marker " + marker.name + (track ? " on " + track->Name() : "") + "@" +
                            fmt::format("{:.2f}", Time::GameTime()));
    }
};

class SequencePlayerTest : public Testing::RuntimeFixture {
protected:
    SequencePlayerTest() {
        RegisterTestKinds();
        Journal().clear();
    }
    ~SequencePlayerTest() override { Journal().clear(); }

    // Track "T": clips A [0, 0.2) and B [0.2, 0.4); the sequence lasts 0.5 s.
    static std::shared_ptr<SequenceAsset> TwoClips(const char* kind = "Recorder") {
        auto asset = std::make_shared<SequenceAsset>();
        auto& track = asset->AddTrack(kind, "T");
        track.AddClip("A", 0.0, 0.2, {{"label", "A"}});
        track.AddClip("B", 0.2, 0.2, {{"label", "B"}});
        // The 0.1 s after B has no active clip, but a mixer still runs there.
        asset->SetDuration(0.5);
        return asset;
    }
    // Hooks the three state events to the fixture's list. Tests add a further player to holder
    // directly, which keeps its events out of that list.
    SequencePlayer& MakePlayer(std::shared_ptr<SequenceAsset> asset) {
        auto& player = holder.AddComponent<SequencePlayer>(std::move(asset));
        player.Stopped.Add([this](SequencePlayer&) { events.push_back("stopped@" + Now()); });
        player.Played.Add([this](SequencePlayer&) { events.push_back("played@" + Now()); });
        player.Paused.Add([this](SequencePlayer&) { events.push_back("paused@" + Now()); });
        return player;
    }
    static std::string Now() { return std::to_string(Time::FrameCount()); }
    void Frame(double dt = 0.1) { Loop().Step(dt); }
    void Frames(int n, double dt = 0.1) { Loop().StepFrames(n, dt); }

    GameObject& holder = GameObject::Create("director");
    Lines events;
};

// --- play state and events -------------------------------------------------------------------

TEST_F(SequencePlayerTest, StoppedFiresOnceAtTheEndWithHold) {
    auto& player = MakePlayer(TwoClips());
    player.Play();
    EXPECT_THAT(events, ElementsAre("played@0"));
    EXPECT_EQ(player.State(), SequencePlayState::Playing);
    Frames(4);
    EXPECT_DOUBLE_EQ(player.Time(), 0.4);
    EXPECT_TRUE(player.IsPlaying());
    // The fifth step of 0.1 s reaches 0.5 and ends play. The graph goes, the time stays.
    Frame();
    EXPECT_THAT(events, ElementsAre("played@0", "stopped@5"));
    EXPECT_EQ(player.State(), SequencePlayState::Stopped);
    EXPECT_DOUBLE_EQ(player.Time(), 0.5);  // held at the end
    EXPECT_FALSE(player.HasGraph());
    Frames(3);
    player.Stop();  // idle: no event
    EXPECT_THAT(events, ElementsAre("played@0", "stopped@5"));

    // Playing again from the end starts over.
    player.Play();
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
    // Eight frames have passed by now, so five more end this run at frame 13.
    Frames(5);
    EXPECT_THAT(events, ElementsAre("played@0", "stopped@5", "played@8", "stopped@13"));
}

// Stop raises its event just when it ends a play or a pause, so a repeated call adds nothing.
TEST_F(SequencePlayerTest, StoppedFiresOnceWhenStoppedMidPlayOrPausedNeverWhenIdle) {
    auto& player = MakePlayer(TwoClips());
    player.Stop();
    player.Evaluate();  // an idle player with a graph is still idle
    player.Stop();
    EXPECT_THAT(events, IsEmpty());

    player.Play();
    Frames(2);
    player.Stop();
    player.Stop();
    EXPECT_THAT(events, ElementsAre("played@0", "stopped@2"));
    EXPECT_DOUBLE_EQ(player.Time(), 0.2);  // the time stays where it stopped

    events.clear();
    // Play goes on from 0.2, where Stop left the time, unlike a player at its end, which starts
    // over. The frame count is 2 here, 3 at the pause, 5 at the resume and 6 at the last stop.
    player.Play();
    Frame();
    player.Pause();
    player.Pause();
    Frames(2);
    EXPECT_NEAR(player.Time(), 0.3, 1e-9);  // paused: the time stands
    // Resuming raises Played, the same event as Play, which gives "played@5".
    player.Resume();
    Frame();
    EXPECT_NEAR(player.Time(), 0.4, 1e-9);
    player.Pause();
    player.Stop();
    EXPECT_THAT(events, ElementsAre("played@2", "paused@3", "played@5", "paused@6", "stopped@6"));
}

TEST_F(SequencePlayerTest, WrapModesAtTheEnd) {
    auto& looped = MakePlayer(TwoClips());
    looped.SetWrapMode(SequenceWrapMode::Loop);
    auto& once = holder.AddComponent<SequencePlayer>(TwoClips());
    once.SetWrapMode(SequenceWrapMode::None);
    int onceStops = 0;
    once.Stopped.Add([&](SequencePlayer&) { ++onceStops; });
    looped.Play();
    once.Play();
    // Six steps make 0.6 s. The looping player wraps past 0.5 to 0.1 without a stop event, while
    // the other one ends at the fifth step and goes back to 0.
    Frames(6);
    EXPECT_NEAR(looped.Time(), 0.1, 1e-9);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_THAT(events, ElementsAre("played@0"));
    EXPECT_EQ(onceStops, 1);
    EXPECT_EQ(once.Time(), 0.0);  // None goes back to the start
    EXPECT_EQ(once.State(), SequencePlayState::Stopped);
}

TEST_F(SequencePlayerTest, ClocksAndManualTime) {
    auto& scaled = MakePlayer(TwoClips("Plain"));
    auto& unscaled = holder.AddComponent<SequencePlayer>(TwoClips("Plain"));
    unscaled.SetUpdateMode(SequenceUpdateMode::UnscaledGameTime);
    auto& manual = holder.AddComponent<SequencePlayer>(TwoClips("Plain"));
    manual.SetUpdateMode(SequenceUpdateMode::Manual);
    scaled.Play();
    unscaled.Play();
    manual.Play();
    // At scale 0 the game clock stands still, so the unscaled player alone moves, two steps of 0.1
    // to 0.2.
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_EQ(scaled.Time(), 0.0);
    EXPECT_NEAR(unscaled.Time(), 0.2, 1e-9);
    EXPECT_EQ(manual.Time(), 0.0);
    // A manual player shows what it is told.
    Journal().clear();
    manual.SetTime(0.3);
    // The jump from 0 to 0.3 leaves A and enters B in one evaluation. B's local time is 0.3 - 0.2
    // = 0.10, but the delta is the whole jump, 0.30.
    manual.Evaluate();
    EXPECT_THAT(Journal(), ElementsAre("A.Pause@0.30", "B.Play@0.30", "B.Step 0.10/0.20 d0.30@0.30"));
    EXPECT_THROW(manual.SetTime(-1.0), ArgumentOutOfRangeException);
}

TEST_F(SequencePlayerTest, AStartedPlayerFirstMovesInTheNextFrame) {
    auto& player = MakePlayer(TwoClips("Plain"));
    auto& starter = GameObject::Create("starter");
    struct Starter : Component {
        SequencePlayer* player = nullptr;
        void Update() override {
            // Play is called from inside frame 1, so the 0.1 s of that frame must not count for
            // the player.
            if (Time::FrameCount() == 1) player->Play();
        }
    };
    starter.AddComponent<Starter>().player = &player;
    Frame();
    EXPECT_EQ(player.Time(), 0.0);
    Frame();
    EXPECT_NEAR(player.Time(), 0.1, 1e-9);
}

TEST_F(SequencePlayerTest, PlayOnAwakeStartsWithTheComponent) {
    auto& go = GameObject::Create("auto");
    // The object is off while the flag is set, so that activation comes after SetPlayOnAwake and
    // finds it true.
    go.SetActive(false);
    auto& player = go.AddComponent<SequencePlayer>(TwoClips("Plain"));
    player.SetPlayOnAwake(true);
    go.SetActive(true);
    Frame();
    EXPECT_TRUE(player.IsPlaying());
}

// --- behaviours ---------------------------------------------------------------------------------

TEST_F(SequencePlayerTest, BehavioursSeeCreatePlayStepPauseAndStopInOrder) {
    auto& player = MakePlayer(TwoClips());
    auto& bound = GameObject::Create("bound");
    ASSERT_TRUE(player.SetGenericBinding("T", &bound));
    // Play evaluates at once, before any frame. Both clips are created and get GraphStart, though
    // only A is active at 0 and gets Play and a step.
    player.Play();
    EXPECT_THAT(Journal(),
                ElementsAre("A.Create@0.00", "B.Create@0.00", "A.GraphStart@0.00", "B.GraphStart@0.00",
                            "A.Play@0.00", "A.Step 0.00/0.20 d0.00 bound@0.00", "mix 10@0.00"));
    Journal().clear();
    // Clips are half-open: at 0.2 A has ended and B begins. A's pause comes before B's play, and
    // the mixer never sees weight on both.
    Frame();
    Frame();  // leaves A and enters B
    EXPECT_THAT(Journal(), ElementsAre("A.Step 0.10/0.20 d0.10 bound@0.10", "mix 10@0.10", "A.Pause@0.20",
                                       "B.Play@0.20", "B.Step 0.00/0.20 d0.10 bound@0.20", "mix 01@0.20"));
    Journal().clear();
    player.Pause();
    // Pause and Resume reach the active clip at once, both at 0.20, and no step follows until the
    // next frame.
    player.Resume();
    Frame();
    // At 0.4 B ends and the mixer runs without weight, as it does again at 0.5. Then the graph
    // comes down, with GraphStop for both clips before the first Destroy.
    Frames(2);  // past B to the end
    EXPECT_THAT(Journal(),
                ElementsAre("B.Pause@0.20", "B.Play@0.20", "B.Step 0.10/0.20 d0.10 bound@0.30", "mix 01@0.30",
                            "B.Pause@0.40", "mix 00@0.40", "mix 00@0.50", "A.GraphStop@0.50",
                            "B.GraphStop@0.50", "A.Destroy@0.50", "B.Destroy@0.50"));
}

TEST_F(SequencePlayerTest, AThrowingBehaviourIsLoggedAndTheOthersRun) {
    auto asset = std::make_shared<SequenceAsset>();
    auto& bad = asset->AddTrack("Plain", "Bad");
    bad.AddClip("X", 0.0, 1.0, {{"label", "X"}, {"throws", "Step"}});
    auto& good = asset->AddTrack("Recorder", "Good");
    good.AddClip("Y", 0.0, 1.0, {{"label", "Y"}});
    auto& player = MakePlayer(asset);
    player.Play();
    EXPECT_NO_THROW(Frames(2));
    // Play makes one step at 0 and the two frames make one each, so X fails three times.
    EXPECT_EQ(log.Count(LogType::Exception), 3u);  // one per failing step
    EXPECT_TRUE(log.Contains(LogType::Exception, "X failed"));
    // Y's track was added after X's. Its step at 0.20 shows that the exception ended neither the
    // evaluation nor the movement of time.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Y.Step 0.20/1.00 d0.10@0.20"), 1);
    EXPECT_NEAR(player.Time(), 0.2, 1e-9);
}

TEST_F(SequencePlayerTest, APlayingClipGetsACopyOfItsTemplateAsItWasAtPlay) {
    auto asset = TwoClips("Plain");
    auto& player = MakePlayer(asset);
    // Overwrites the label "A" that came from the clip's fields. Play copies this state, so edits
    // made before it count and later ones do not.
    asset->RootTracks()[0]->Clips()[0]->Template<RecorderBehaviour>()->label = "Changed";
    player.Play();
    EXPECT_EQ(Journal()[0], "Changed.Create@0.00");
    // The template is not the playing copy.
    asset->RootTracks()[0]->Clips()[0]->Template<RecorderBehaviour>()->label = "Later";
    Frame();
    EXPECT_EQ(Journal().back(), "Changed.Step 0.10/0.20 d0.10@0.10");
}

TEST_F(SequencePlayerTest, MutedTracksAndGroupsDoNotPlay) {
    auto asset = std::make_shared<SequenceAsset>();
    auto& group = asset->AddTrack("Group", "G");
    group.AddTrack("Recorder", "Inner").AddClip("A", 0.0, 1.0, {{"label", "A"}});
    auto& own = asset->AddTrack("Recorder", "Own");
    own.AddClip("B", 0.0, 1.0, {{"label", "B"}});
    // Muting the group silences the track inside it too, although Inner itself is not muted.
    group.SetMuted(true);
    own.SetMuted(true);
    auto& player = MakePlayer(asset);
    player.Play();
    Frame();
    // Only steps are ruled out; muted clips may still be created and told that the graph started.
    for (const auto& line : Journal()) EXPECT_EQ(line.find("Step"), std::string::npos) << line;
    // Unmuting while playing takes effect at the next evaluation.
    Journal().clear();
    own.SetMuted(false);
    // B enters in mid-clip: its local time is 0.20, counted from the clip's start and not from the
    // unmuting. A stays silent, as its group is still muted.
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("B.Play@0.20", "B.Step 0.20/1.00 d0.10@0.20", "mix 1@0.20"));
}

// --- re-entry -----------------------------------------------------------------------------------

class JumpBehaviour : public SequenceBehaviour {
public:
    double to = 0.0;
    void ReadFields(const Json::Value& fields) override { to = fields.value("to", 0.0); }
    void ProcessFrame(const ClipFrame& f) override {
        Journal().push_back(fmt::format("jump@{:.2f}", f.time));
        // Moves the player from inside its own evaluation, so whether play has ended can be judged
        // only after the clips have run.
        f.player->SetTime(to);
    }
};

TEST_F(SequencePlayerTest, ABehaviourMayMoveTheTimeEvenAtTheEnd) {
    Runtime::Current().TrackTypes().Register<JumpBehaviour>("Jump");
    auto asset = std::make_shared<SequenceAsset>();
    // A clip of zero length at the end still gets a step when the time arrives there.
    asset->AddTrack("Jump", "J").AddClip("Back", 0.5, 0.0, {{"to", 0.1}});  // at the very end
    asset->SetDuration(0.5);
    auto& player = MakePlayer(asset);
    player.Play();
    Frames(5);
    EXPECT_THAT(Journal(), ElementsAre("jump@0.50"));
    EXPECT_TRUE(player.IsPlaying());  // the jump kept it from stopping
    // Play goes on from the target, 0.1 + 0.1 = 0.2.
    Frame();
    EXPECT_NEAR(player.Time(), 0.2, 1e-9);
}

TEST_F(SequencePlayerTest, AMarkerHandlerThatDestroysThePlayerEndsTheFrameSafely) {
    auto asset = TwoClips();
    asset->AddMarker("Die", 0.1);
    auto& player = MakePlayer(asset);
    GameObject* holderObject = &holder;
    player.MarkerReached.Add([holderObject](SequencePlayer&, const SequenceMarker&, const SequenceTrack*) {
        // Destroys the player at once, while its own frame is still on the call stack.
        Object::DestroyImmediate(holderObject);
    });
    player.Play();
    Journal().clear();
    EXPECT_NO_THROW(Frames(3));
    EXPECT_THAT(events, ElementsAre("played@0", "stopped@1"));
    // The step and the mix at 0.10 come before the marker, the rest is the teardown begun by the
    // handler. B was never active, so it gets no pause.
    EXPECT_THAT(Journal(),
                ElementsAre("A.Step 0.10/0.20 d0.10@0.10", "mix 10@0.10", "A.Pause@0.10", "A.GraphStop@0.10",
                            "B.GraphStop@0.10", "A.Destroy@0.10", "B.Destroy@0.10"));
}

TEST_F(SequencePlayerTest, DestroyingAPlayingPlayerStopsItOnce) {
    auto& player = MakePlayer(TwoClips());
    player.Play();
    Frame();
    Journal().clear();
    // The object goes in frame 2, before that frame's time is added. So the event says frame 2
    // while the clip lines still say 0.10.
    Object::Destroy(holder);  // goes before the next frame's updates
    Frames(2);
    EXPECT_THAT(events, ElementsAre("played@0", "stopped@2"));
    EXPECT_THAT(Journal(), ElementsAre("A.Pause@0.10", "A.GraphStop@0.10", "B.GraphStop@0.10",
                                       "A.Destroy@0.10", "B.Destroy@0.10"));
}

// --- bindings and markers -----------------------------------------------------------------------

TEST_F(SequencePlayerTest, BindingsAreByTrackAndDieWithTheirObject) {
    auto asset = TwoClips("Plain");
    auto& player = MakePlayer(asset);
    auto* bound = &GameObject::Create("bound").GetTransform();
    SequenceTrack& track = *asset->RootTracks()[0];
    EXPECT_FALSE(player.SetGenericBinding("Nope", bound));
    player.SetGenericBinding(track, bound);
    EXPECT_EQ(player.GetGenericBinding(track), bound);
    SequenceAsset other;
    // Same name and kind but another asset. A track passed by reference must belong to the
    // player's asset, or the call throws, whereas an unknown name just returns false.
    auto& foreign = other.AddTrack("Plain", "T");
    EXPECT_THROW(player.SetGenericBinding(foreign, bound), ArgumentException);
    // Once its object is gone the binding reads as null, and the clip's step below carries no
    // "bound" mark.
    Object::DestroyImmediate(bound->GetGameObject());
    EXPECT_EQ(player.GetGenericBinding(track), nullptr);
    player.Play();
    EXPECT_EQ(Journal().back(), "A.Step 0.00/0.20 d0.00@0.00");  // unbound
    player.SetGenericBinding(track, nullptr);
    player.SetAsset(TwoClips("Plain"));  // a new asset stops the player and forgets its bindings
    EXPECT_EQ(player.State(), SequencePlayState::Stopped);
}

TEST_F(SequencePlayerTest, MarkersReachTheirReceiversAsTheTimePassesThem) {
    auto asset = TwoClips("Plain");
    asset->AddMarker("Start", 0.0);
    asset->AddMarker("Middle", 0.25);
    asset->RootTracks()[0]->AddMarker("Hit", 0.3);
    // The time passes 0.1 twice in this test, so only the mute keeps this marker out.
    asset->AddTrack("Plain", "Silent").AddMarker("Never", 0.1);
    asset->RootTracks()[1]->SetMuted(true);
    auto& player = MakePlayer(asset);
    holder.AddComponent<MarkerListener>();
    auto& target = GameObject::Create("target");
    target.AddComponent<MarkerListener>();
    player.SetGenericBinding("T", &target.GetTransform());
    Lines reached;
    player.MarkerReached.Add(
        [&](SequencePlayer&, const SequenceMarker& m, const SequenceTrack*) { reached.push_back(m.name); });
    player.SetWrapMode(SequenceWrapMode::Loop);
    player.Play();
    // The steps land on 0.1, 0.2 and 0.3. Middle, at 0.25, is delivered by the frame that passes
    // it, hence the stamp 0.30, and Hit falls exactly on the end of that same step.
    Frames(3);
    // Scrubbing back delivers nothing.
    player.SetTime(0.05);
    player.Evaluate();
    // From 0.05 the steps give 0.15, 0.25, 0.35, 0.45 and, wrapped, 0.05, at game times 0.40 to
    // 0.80. So Middle comes at 0.50, Hit at 0.60 and Start at 0.80.
    Frames(5);  // forward past the end and round again
    auto markers = Journal();
    // The clips write to the same journal, so only the marker lines are kept.
    std::erase_if(markers, [](const std::string& l) { return l.rfind("marker", 0) != 0; });
    EXPECT_THAT(markers, ElementsAre("marker Start@0.00", "marker Middle@0.30", "marker Hit on T@0.30",
                                     "marker Middle@0.50", "marker Hit on T@0.60", "marker Start@0.80"));
    EXPECT_THAT(reached, ElementsAre("Start", "Middle", "Hit", "Middle", "Hit", "Start"));
}

TEST_F(SequencePlayerTest, ASeekPassesNoMarkerAndAPlayStartsOnOne) {
    auto asset = TwoClips("Plain");
    asset->AddMarker("Here", 0.25);
    auto& player = MakePlayer(asset);
    Lines reached;
    player.MarkerReached.Add([&](SequencePlayer&, const SequenceMarker& m, const SequenceTrack*) {
        reached.push_back(m.name + "@" + std::to_string(Time::FrameCount()));
    });
    player.SetTime(0.3);
    player.Evaluate();  // a jump from 0 to 0.3 on an idle player
    player.SetTime(0.25);
    player.Evaluate();
    EXPECT_THAT(reached, IsEmpty());
    // The time already stands on the marker, and Play counts that as reaching it, in frame 0. The
    // frame after it does not deliver the marker again.
    player.Play();
    Frame();
    EXPECT_THAT(reached, ElementsAre("Here@0"));
}

TEST_F(SequencePlayerTest, ACopyKeepsItsSettingsAndBindingsInsideTheCopy) {
    auto asset = TwoClips("Plain");
    auto& player = MakePlayer(asset);
    auto& child = GameObject::Create("child", &holder.GetTransform());
    player.SetGenericBinding("T", &child);
    player.SetWrapMode(SequenceWrapMode::Loop);
    // The original is playing while it is copied, to show that settings carry over but the play
    // state does not.
    player.Play();
    GameObject& copy = Object::Instantiate(holder);
    auto* copied = copy.GetComponent<SequencePlayer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Asset(), asset);
    EXPECT_EQ(copied->WrapMode(), SequenceWrapMode::Loop);
    EXPECT_EQ(copied->State(), SequencePlayState::Stopped);
    // The bound child lies inside the copied object, so the copy's binding points to the matching
    // child of the copy. The asset is shared, so one track is the key for both players.
    EXPECT_EQ(copied->GetGenericBinding(*asset->RootTracks()[0]),
              &copy.GetTransform().GetChild(0).GetGameObject());
    EXPECT_EQ(player.GetGenericBinding(*asset->RootTracks()[0]), &child);
}

}  // namespace
}  // namespace Engine
