#pragma once
// A component that plays audio clips through the headless mixer (AudioMixer.h).
//
// The source has one main voice (its clip, started by Play) and any number of one-shot voices
// (PlayOneShot), all moved on by the mixer at the start of every frame by the frame's unscaled
// time times the pitch, so time scale 0 does not stop sound; only a global listener pause
// (AudioListener.h) does. A non-looping main voice stops at the end of its clip and its time
// goes back to 0; a looping one wraps. A one-shot ends at the end of its clip and is dropped.
//
// Play on a stopped source starts at Time() (0 unless set); on a paused source it resumes; on
// a playing one it restarts the clip from 0. Disabling the source (or deactivating its object)
// stops it.
#include <boost/describe.hpp>

#include <functional>
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Kernel/Event.h"
#include "engine/Scene/Component.h"

namespace Engine {

class AudioMixer;

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy (Instantiate) takes the settings, not the playback.
    AudioSource(const AudioSource& other);

    // --- settings -------------------------------------------------------------------------
    const AudioClipPtr& Clip() const { return clip_; }
    // Changing the clip stops what the main voice plays (one-shots go on).
    void SetClip(AudioClipPtr clip);
    // 0..1; values outside are clamped, NaN throws ArgumentException. Ends a running fade.
    float Volume() const { return volume; }
    void SetVolume(float value);
    // The playback speed, 0..3 (0 holds the time still); others throw ArgumentOutOfRangeException.
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    // A muted source plays on (its time moves) without being heard.
    bool Mute() const { return mute; }
    void SetMute(bool value) { mute = value; }

    // The main voice's position in its clip, in seconds. Setting it clamps to 0..length (NaN
    // throws ArgumentException); without a clip it stays 0.
    float Time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);

    // --- playback -------------------------------------------------------------------------
    // Without a clip nothing happens; on a disabled source a warning is logged instead.
    void Play();
    // Plays `clip` once beside the main voice at Volume() * volumeScale (the scale clamped to
    // 0..1), unaffected by Loop and by an earlier Pause; a null clip throws
    // ArgumentNullException.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    // Holds every voice of the source where it is; UnPause (or Play) goes on from there.
    void Pause();
    void UnPause();
    // Ends every voice; the time goes back to 0.
    void Stop();
    // Some voice plays and the source is not paused (a global listener pause does not count).
    bool IsPlaying() const;
    // Some voice is held by Pause.
    bool IsPaused() const;
    size_t OneShotCount() const { return oneShots_.size(); }

    // The volume heard now: Volume() times the listener volume, 0 when muted.
    float AudibleVolume() const;

    // --- fades ----------------------------------------------------------------------------
    // Moves Volume() linearly to `target` (clamped to 0..1) over `seconds` of audio time (the
    // clock of the voices: it stands still while the listener is paused), then calls
    // `onComplete`. 0 seconds sets the volume at once. A new fade, SetVolume or disabling the
    // source ends a running one without calling its completion. Negative or NaN values throw
    // ArgumentOutOfRangeException.
    void FadeVolume(float target, float seconds, std::function<void()> onComplete = {});
    bool IsFading() const { return fade_.active; }
    float FadeTarget() const { return fade_.to; }

    // The main voice reached the end of a non-looping clip.
    Event<> ended;
    // A one-shot voice reached the end of its clip.
    Event<AudioClipPtr> oneShotEnded;

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnDisable() override;

private:
    friend class AudioMixer;
    struct OneShot {
        AudioClipPtr clip;
        double time = 0.0;
        float volumeScale = 1.0f;
        bool paused = false;
    };
    struct Fade {
        bool active = false;
        float from = 0.0f;
        float to = 0.0f;
        double seconds = 0.0;
        double elapsed = 0.0;
        std::function<void()> onComplete;
    };

    // Moves the voices and the fade on by `delta` seconds (the mixer's step).
    void Advance(double delta);
    // True while the mixer has something to move on.
    bool NeedsMixer() const { return playing_ || !oneShots_.empty() || fade_.active; }
    bool CanPlay() const;

    AudioClipPtr clip_;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;

    double time_ = 0.0;
    bool playing_ = false;  // the main voice
    bool mainPaused_ = false;
    std::vector<OneShot> oneShots_;
    Fade fade_;

    // The fields a prefab sets.
    BOOST_DESCRIBE_CLASS(AudioSource, (Component), (), (), (volume, pitch, loop, mute))
};

}  // namespace Engine
