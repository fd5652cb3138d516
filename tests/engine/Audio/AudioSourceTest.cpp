/*
 * Pins down how audio sources keep time, volume and events without listening to any output. Each
 * test sets up sources, steps frames of a fixed length and compares the source's state with the
 * mixer's voices and its log of events. The mixer belongs to the current runtime and is shared by
 * the sources of a test, so indexes into its log and voice list depend on the order of the calls.
 * Expected times follow from frames times 0.125 s times pitch.
 */
#include "engine/Audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine {
namespace {

// Frames of 1/8 s keep every sum of frame times exact.
constexpr double kFrame = 0.125;

class AudioTest : public Testing::RuntimeFixture {
protected:
    AudioSource& MakeSource(const char* name = "speaker") {
        return GameObject::Create(name).AddComponent<AudioSource>();
    }
    void Step(int frames = 1) { Frames(frames, kFrame); }
    // Reduces the log to its kinds in order, so one comparison checks both which events happened
    // and their sequence.
    static std::vector<std::string> Kinds(const std::vector<AudioEvent>& events) {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(ToString(e.kind));
        return out;
    }
    // Members are initialised after the base fixture is constructed, so the current runtime can be
    // asked for its mixer here.
    AudioMixer& mixer = Runtime::Current().Mixer();
    // At pitch 1 this clip lasts exactly 8 frames.
    AudioClipPtr second = AudioClip::Create("second", 1.0f);
};

TEST_F(AudioTest, ANonLoopingClipStopsOnTheFrameItReachesItsEnd) {
    auto& source = MakeSource();
    source.SetClip(second);
    int ended = 0;
    auto sub = source.ended.Add([&] { ++ended; });
    source.Play();
    // Seven frames make 0.875 s, one short of the end, so the next single step has to be the one
    // that stops the clip.
    Step(7);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.875f);
    Step();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f) << "the time goes back to the start";
    EXPECT_EQ(ended, 1);
    // Further frames must not report the same end again.
    Step(4);
    EXPECT_EQ(ended, 1);

    ASSERT_EQ(Kinds(mixer.Log()), (std::vector<std::string>{"Started", "Ended"}));
    const AudioEvent& start = mixer.Log()[0];
    EXPECT_EQ(start.frame, 0);
    EXPECT_EQ(start.clip, "second");
    EXPECT_EQ(start.sourceName, "speaker");
    EXPECT_TRUE(start.source == HandleOf(source));
    const AudioEvent& end = mixer.Log()[1];
    EXPECT_EQ(end.frame, 8);
    EXPECT_DOUBLE_EQ(end.time, 1.0);
    // The event keeps the position at which the voice ended, 1.0, although the source's own time
    // has already gone back to 0.
    EXPECT_FLOAT_EQ(end.position, 1.0f);
    EXPECT_TRUE(mixer.Voices().empty());
}

TEST_F(AudioTest, ClipTimeFollowsPitchLoopAndTheUnscaledClock) {
    // frames is how far the case is stepped, and playing, time and loops are what is expected
    // after that.
    struct Case {
        const char* name;
        float length;
        float pitch;
        bool loop;
        float timeScale;
        int frames;
        bool playing;
        float time;
        size_t loops;
    };
    // Four frames at pitch 2 cover 4 * 0.125 * 2 = 1.0 s, the whole clip. The 0.5 s loop is at
    // 0.625 s after 5 frames, so it wraps once to 0.125, and at 1.5 s after 12 frames, so it wraps
    // three times to 0. An empty looping clip must not count a wrap per frame, or wrap without
    // end.
    const Case cases[] = {
        {"pitch 2 ends in half the time", 1.0f, 2.0f, false, 1.0f, 4, false, 0.0f, 0},
        {"pitch 0.5 is half way after a clip length", 1.0f, 0.5f, false, 1.0f, 8, true, 0.5f, 0},
        {"pitch 0 holds the time", 1.0f, 0.0f, false, 1.0f, 20, true, 0.0f, 0},
        {"a looping clip wraps", 0.5f, 1.0f, true, 1.0f, 5, true, 0.125f, 1},
        {"a looping clip wraps once per length", 0.5f, 1.0f, true, 1.0f, 12, true, 0.0f, 3},
        {"time scale 0 does not stop sound", 1.0f, 1.0f, false, 0.0f, 8, false, 0.0f, 0},
        {"a looping empty clip plays on at 0", 0.0f, 1.0f, true, 1.0f, 3, true, 0.0f, 0},
        {"an empty clip ends on the next frame", 0.0f, 1.0f, false, 1.0f, 1, false, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log spans all sources, so loops from an earlier case would be counted in this one.
        mixer.ClearLog();
        auto& source = MakeSource();
        source.SetClip(AudioClip::Create("clip", c.length));
        source.SetPitch(c.pitch);
        source.SetLoop(c.loop);
        // Set in every case, so that the scale of 0 in one row does not carry over to the next.
        Loop().SetTimeScale(c.timeScale);
        source.Play();
        Step(c.frames);
        EXPECT_EQ(source.IsPlaying(), c.playing);
        EXPECT_FLOAT_EQ(source.Time(), c.time);
        EXPECT_EQ(mixer.LogOf(AudioEventKind::Looped).size(), c.loops);
        Object::DestroyImmediate(source.GetGameObject());
    }
}

TEST_F(AudioTest, TheListenerPauseHoldsEveryVoiceAndFadeWithoutStoppingThem) {
    auto& music = MakeSource("music");
    music.SetClip(second);
    music.Play();
    auto& effect = MakeSource("effect");
    effect.PlayOneShot(AudioClip::Create("pop", 0.5f));
    // The fade starts from the default volume of 1, so it loses 0.125 per frame.
    effect.FadeVolume(0.0f, 1.0f);
    Step(2);
    AudioListener::SetPause(true);
    // Ten frames are 1.25 s, long enough to finish the music, the one-shot and the fade if the
    // pause let any of them run.
    Step(10);
    EXPECT_TRUE(AudioListener::Pause());
    EXPECT_TRUE(music.IsPlaying()) << "a listener pause is not a source pause";
    EXPECT_FLOAT_EQ(music.Time(), 0.25f);
    EXPECT_EQ(effect.OneShotCount(), 1u) << "the 0.5 s one-shot has not ended";
    EXPECT_FLOAT_EQ(effect.Volume(), 0.75f);

    AudioListener::SetPause(false);
    // Two more frames bring the one-shot from 0.25 s to its end at 0.5 s and the fade from 0.75 to
    // 0.5, so each goes on from where it was held.
    Step(2);
    EXPECT_FLOAT_EQ(music.Time(), 0.5f);
    EXPECT_EQ(effect.OneShotCount(), 0u);
    EXPECT_FLOAT_EQ(effect.Volume(), 0.5f);
    EXPECT_EQ(mixer.LogOf(AudioEventKind::ListenerPaused).size(), 1u);
    ASSERT_EQ(mixer.LogOf(AudioEventKind::ListenerResumed).size(), 1u);
    // Frames are still counted while the listener is paused: 2 before and 10 during the pause give
    // 12.
    EXPECT_EQ(mixer.LogOf(AudioEventKind::ListenerResumed)[0].frame, 12);
}

TEST_F(AudioTest, PlayStartsAtTheSetTimeResumesAPauseAndRestartsAPlayingClip) {
    auto& source = MakeSource();
    source.SetClip(second);
    // A time set on a silent source is kept as the start position, so two frames after Play it
    // stands at 0.75.
    source.SetTime(0.5f);
    source.Play();
    Step(2);
    EXPECT_FLOAT_EQ(source.Time(), 0.75f);

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    Step(3);
    EXPECT_FLOAT_EQ(source.Time(), 0.75f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.75f) << "Play on a paused source resumes";
    // Moves on to 0.875 s, which is still inside the clip, so the 0 below can come only from the
    // restart.
    Step();
    source.Play();
    EXPECT_FLOAT_EQ(source.Time(), 0.0f) << "Play on a playing source restarts";
    Step();
    // Pausing and resuming without a frame in between loses no time: 0.125 s before it and one
    // more frame after it give 0.25.
    source.Pause();
    source.UnPause();
    Step();
    EXPECT_FLOAT_EQ(source.Time(), 0.25f);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.IsPaused());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    // The source is already silent, so these three calls must leave both the state and the log as
    // they are.
    source.Stop();
    source.Pause();
    source.UnPause();
    // The second "Started" comes from Play on a playing source. Such a restart records no
    // "Stopped" for the playback it cuts off.
    EXPECT_EQ(Kinds(mixer.Log()), (std::vector<std::string>{"Started", "Paused", "Resumed", "Started",
                                                            "Paused", "Resumed", "Stopped"}))
        << "nothing is recorded for stop, pause or unpause of a silent source";
    EXPECT_FLOAT_EQ(mixer.Log()[0].position, 0.5f);
    // Stop records where the voice was, 0.25, before the source's time returns to 0.
    EXPECT_FLOAT_EQ(mixer.LogOf(AudioEventKind::Stopped)[0].position, 0.25f);
}

TEST_F(AudioTest, OneShotsPlayBesideTheClipAndReportTheirEnd) {
    auto& source = MakeSource();
    source.SetClip(second);
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    auto pop = AudioClip::Create("pop", 0.25f);
    std::vector<std::string> endedClips;
    auto sub = source.oneShotEnded.Add([&](AudioClipPtr clip) { endedClips.push_back(clip->Name()); });
    source.PlayOneShot(pop, 0.5f);
    source.PlayOneShot(AudioClip::Create("bang", 0.5f));
    // Voices are listed in the order they were started: the clip, then pop, then bang. The index 1
    // below relies on that.
    ASSERT_EQ(mixer.Voices().size(), 3u);
    EXPECT_FLOAT_EQ(mixer.Voices()[1].volume, 0.25f) << "source volume times the one-shot's scale";
    EXPECT_TRUE(mixer.Voices()[1].oneShot);

    // Two frames are 0.25 s, the full length of pop and half of bang, so the two ends fall on
    // different frames.
    Step(2);
    EXPECT_EQ(endedClips, (std::vector<std::string>{"pop"})) << "Loop does not repeat a one-shot";
    Step(2);
    EXPECT_EQ(endedClips, (std::vector<std::string>{"pop", "bang"}));
    EXPECT_TRUE(source.IsPlaying()) << "the main clip goes on";
    EXPECT_EQ(mixer.LogOf(AudioEventKind::OneShotEnded).size(), 2u);

    source.PlayOneShot(pop);
    source.Stop();
    EXPECT_EQ(source.OneShotCount(), 0u) << "Stop ends the one-shots too";
    // Four frames are twice the length of pop, so an end that was still pending would have shown
    // up.
    Step(4);
    EXPECT_EQ(endedClips.size(), 2u) << "a stopped one-shot does not report an end";

    source.PlayOneShot(pop);
    EXPECT_TRUE(source.IsPlaying()) << "a one-shot alone counts as playing";
    EXPECT_THROW(source.PlayOneShot(nullptr), ArgumentNullException);
}

TEST_F(AudioTest, ADisabledSourceDoesNotPlayAndDisablingOneStopsIt) {
    auto& source = MakeSource();
    source.SetClip(second);
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(second);
    EXPECT_FALSE(source.IsPlaying());
    // Play and PlayOneShot warn once each, and neither leaves a voice to start later when the
    // source is enabled.
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Can not play a disabled audio source"));

    source.SetEnabled(true);
    source.Play();
    source.FadeVolume(0.0f, 1.0f, [] { FAIL() << "a fade ended by disabling does not complete"; });
    Step();
    // Deactivating the object counts as disabling the source: the voice is stopped, the time goes
    // back to 0 and the fade is dropped.
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.IsFading());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    EXPECT_EQ(mixer.LogOf(AudioEventKind::Stopped).size(), 1u);
    // Runs past the fade's full second, so its callback would have fired by now if it had merely
    // been held back.
    Step(10);
    EXPECT_TRUE(mixer.Voices().empty());
}

TEST_F(AudioTest, AFadeMovesTheVolumeOverAudioTimeAndCompletesOnce) {
    auto& source = MakeSource();
    int done = 0;
    source.FadeVolume(0.0f, 1.0f, [&] { ++done; });
    // Half of the one-second fade from 1 to 0.
    Step(4);
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    EXPECT_TRUE(source.IsFading());
    Step(4);
    EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
    EXPECT_FALSE(source.IsFading());
    EXPECT_EQ(done, 1);
    Step(4);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(mixer.LogOf(AudioEventKind::FadeEnded).size(), 1u);
    EXPECT_EQ(mixer.LogOf(AudioEventKind::FadeEnded)[0].frame, 8);

    int replaced = 0;
    source.FadeVolume(1.0f, 1.0f, [&] { ++replaced; });
    Step(2);
    // The first fade has gone a quarter of the way, to 0.25, and the new one takes over from
    // there. Its 0.5 s last exactly the 4 frames stepped below.
    source.FadeVolume(0.5f, 0.5f, [&] { ++done; });
    Step(4);
    EXPECT_EQ(replaced, 0) << "a replaced fade does not complete";
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f) << "the second fade starts where the first one was";

    source.FadeVolume(1.0f, 1.0f, [&] { ++replaced; });
    // Setting the volume by hand cancels a running fade, or the fade would overwrite the value on
    // the next frame. The callback is dropped, as with a replaced fade.
    source.SetVolume(0.2f);
    EXPECT_FALSE(source.IsFading());
    Step(10);
    EXPECT_FLOAT_EQ(source.Volume(), 0.2f);
    EXPECT_EQ(replaced, 0);

    // With no duration the callback runs inside the call, so done is 3 without a step. The target
    // 2 is clamped to 1, while a negative duration or a NaN target is refused.
    source.FadeVolume(2.0f, 0.0f, [&] { ++done; });
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f) << "a zero-length fade is immediate and clamped";
    EXPECT_EQ(done, 3);
    EXPECT_THROW(source.FadeVolume(0.5f, -1.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(source.FadeVolume(std::nanf(""), 1.0f), ArgumentOutOfRangeException);
}

TEST_F(AudioTest, WhatIsHeardScalesWithTheListenerVolumeAndMute) {
    auto& source = MakeSource();
    source.SetClip(second);
    source.SetVolume(0.8f);
    AudioListener::SetVolume(0.5f);
    source.Play();
    // The log keeps two levels: volume is the source's own setting, and audible is that times the
    // listener's, 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(mixer.Log().back().volume, 0.8f);
    EXPECT_FLOAT_EQ(mixer.Log().back().audible, 0.4f);
    EXPECT_FLOAT_EQ(source.AudibleVolume(), 0.4f);
    source.SetMute(true);
    EXPECT_FLOAT_EQ(source.AudibleVolume(), 0.0f);
    // Muting sets what is heard to 0 but keeps the voice, so the clip stays in step with time.
    ASSERT_EQ(mixer.Voices().size(), 1u);
    EXPECT_FLOAT_EQ(mixer.Voices()[0].audible, 0.0f);
    Step(2);
    EXPECT_FLOAT_EQ(source.Time(), 0.25f) << "a muted source plays on";

    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
    // The two changes are 0.5 and then 3.0, which is clamped to 1.0 and still recorded.
    EXPECT_EQ(mixer.LogOf(AudioEventKind::ListenerVolumeChanged).size(), 2u);
}

TEST_F(AudioTest, ListenersMayStopOrDestroyTheirSourceAndThrowWithoutHarmingOthers) {
    auto& first = MakeSource("first");
    first.SetClip(AudioClip::Create("short", 0.125f));
    // The listener destroys the source that is calling it, in the middle of the mixer's frame. The
    // mixer must cope with voices vanishing while it works through them.
    auto sub1 = first.ended.Add([&] { Object::DestroyImmediate(first.GetGameObject()); });
    // At 0.25 s it outlasts the 0.125 s clip, so it is still playing when its source is destroyed.
    first.PlayOneShot(AudioClip::Create("shot", 0.25f));
    first.Play();
    // After the first frame the reference is no longer valid, and a handle can still be asked
    // whether the object lives.
    Handle<AudioSource> firstHandle(&first);
    auto& thrower = MakeSource("thrower");
    thrower.SetClip(AudioClip::Create("short", 0.125f));
    // The exception must end up in the log and not stop the frame, so that the other source goes
    // on playing.
    auto sub2 = thrower.ended.Add([] { throw InvalidOperationException("listener failed"); });
    thrower.Play();
    auto& other = MakeSource("other");
    other.SetClip(second);
    other.Play();
    auto sub3 = other.ended.Add([&] { other.Play(); });

    // Eight frames bring the one-second clip of other to its end. Its listener restarts it in that
    // same frame, and the new playback starts to advance in the next one, so the time is 0 here
    // and 0.125 after one more step.
    Step(8);
    EXPECT_FALSE(firstHandle.IsAlive());
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "listener failed"));
    EXPECT_TRUE(other.IsPlaying()) << "restarted by its own end listener";
    EXPECT_FLOAT_EQ(other.Time(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(other.Time(), 0.125f);
    EXPECT_EQ(mixer.LogOf(AudioEventKind::OneShotEnded).size(), 0u)
        << "the destroyed source's one-shot ended with it";
}

TEST_F(AudioTest, BadSettingsAreRefusedAndOutOfRangeOnesClamped) {
    EXPECT_THROW(AudioClip("bad", -1.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(AudioClip("bad", std::numeric_limits<float>::infinity()), ArgumentOutOfRangeException);
    auto& source = MakeSource();
    // A pitch outside its range is refused and not clamped, unlike volume and time, where just NaN
    // is refused because it has no nearest allowed value.
    EXPECT_THROW(source.SetPitch(-0.5f), ArgumentOutOfRangeException);
    EXPECT_THROW(source.SetPitch(3.5f), ArgumentOutOfRangeException);
    EXPECT_THROW(source.SetVolume(std::nanf("")), ArgumentException);
    EXPECT_THROW(source.SetTime(std::nanf("")), ArgumentException);
    EXPECT_THROW(AudioListener::SetVolume(std::nanf("")), ArgumentException);
    source.SetTime(5.0f);
    EXPECT_FLOAT_EQ(source.Time(), 0.0f) << "without a clip there is no time";
    source.SetClip(second);
    // With a clip the upper limit is its length, so 5.0 becomes 1.0.
    source.SetTime(5.0f);
    EXPECT_FLOAT_EQ(source.Time(), 1.0f);
    source.SetTime(-5.0f);
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);

    source.SetClip(nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "nothing to play";
    // Play without a clip makes no voice and no event, and none of the settings above is recorded
    // either.
    EXPECT_TRUE(mixer.Log().empty());
}

TEST_F(AudioTest, ChangingTheClipStopsTheMainVoice) {
    auto& source = MakeSource();
    source.SetClip(second);
    source.Play();
    Step(2);
    // A voice can't carry its position over to another clip, so the change stops playback. The
    // event names the clip that was playing and not its replacement.
    source.SetClip(AudioClip::Create("other", 2.0f));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    ASSERT_EQ(mixer.LogOf(AudioEventKind::Stopped).size(), 1u);
    EXPECT_EQ(mixer.LogOf(AudioEventKind::Stopped)[0].clip, "second");
}

TEST_F(AudioTest, ACopyTakesTheSettingsButNotThePlayback) {
    auto& source = MakeSource();
    source.SetClip(second);
    source.SetVolume(0.3f);
    source.SetPitch(1.5f);
    source.SetLoop(true);
    source.SetMute(true);
    source.Play();
    // Takes the original to 2 * 0.125 * 1.5 = 0.375 s, so a copied position would show as
    // something other than 0.
    Step(2);
    auto& copy = Object::Instantiate(source);
    // The copy refers to the same clip object and does not duplicate it.
    EXPECT_EQ(copy.Clip(), second);
    EXPECT_FLOAT_EQ(copy.Volume(), 0.3f);
    EXPECT_FLOAT_EQ(copy.Pitch(), 1.5f);
    EXPECT_TRUE(copy.Loop());
    EXPECT_TRUE(copy.Mute());
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_FLOAT_EQ(copy.Time(), 0.0f);
}

}  // namespace
}  // namespace Engine
