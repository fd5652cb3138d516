/*
 * Keeps the playback state of one source (main voice, one-shots, volume fade) and moves it on step
 * by step. Play, PlayOneShot and a timed FadeVolume change that state, log the change with the
 * mixer and register the source through Track; from then on Advance moves it. Pausing only sets
 * flags on the voices, so their times stay put. Advance settles the fade, the main voice and the
 * one-shots before it calls a listener.
 */
#include "engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/AudioMixer.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine {

namespace {
const std::string kNoClip;

const std::string& NameOf(const AudioClipPtr& clip) {
    return clip ? clip->Name() : kNoClip;
}

// NaN has to be caught before the clamp: it compares false with both bounds, so std::clamp would
// hand it back. 1.4 becomes 1.
float CheckedUnit(float value, const char* name) {
    if (std::isnan(value)) throw ArgumentException(std::string("The ") + name + " cannot be NaN.", name);
    return std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

// The volume is copied as it stands, even halfway through a fade; the fade and the event listeners
// stay behind, so the copy keeps that level.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute) {}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    if (playing_) {
        // Logged before clip_ and time_ change, so the event names the old clip and where it
        // stopped.
        Runtime::Current().Mixer().Record(AudioEventKind::Stopped, *this, NameOf(clip_), time_, volume);
        playing_ = false;
        mainPaused_ = false;
    }
    time_ = 0.0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float value) {
    volume = CheckedUnit(value, "volume");
    fade_ = {};
}

void AudioSource::SetPitch(float value) {
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(value >= 0.0f && value <= 3.0f))
        throw ArgumentOutOfRangeException("pitch", std::to_string(value), "The pitch is 0 to 3.");
    pitch = value;
}

void AudioSource::SetTime(float seconds) {
    if (std::isnan(seconds)) throw ArgumentException("The time cannot be NaN.", "seconds");
    time_ = clip_ ? std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->Length())) : 0.0;
}

bool AudioSource::CanPlay() const {
    if (IsActiveAndEnabled()) return true;
    Debug::LogWarning("Can not play a disabled audio source");
    return false;
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay()) return;
    if (playing_ && mainPaused_) {
        UnPause();
        return;
    }
    // The main voice is not held here, but one-shots may be; this lets them go on as well.
    UnPause();
    // A stopped source keeps a time set earlier: after SetTime(2) it starts at 2, while Play
    // during playback goes back to 0.
    if (playing_) time_ = 0.0;
    playing_ = true;
    AudioMixer& mixer = Runtime::Current().Mixer();
    mixer.Record(AudioEventKind::Started, *this, clip_->Name(), time_, volume);
    mixer.Track(*this);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) throw ArgumentNullException("clip");
    const float scale = CheckedUnit(volumeScale, "volumeScale");
    if (!CanPlay()) return;
    // The reference stays good after the move below, since the list entry then holds the same
    // clip.
    const std::string& name = clip->Name();
    oneShots_.push_back(OneShot{std::move(clip), 0.0, scale, false});
    AudioMixer& mixer = Runtime::Current().Mixer();
    mixer.Record(AudioEventKind::OneShotStarted, *this, name, 0.0, volume * scale);
    mixer.Track(*this);
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    if (playing_) mainPaused_ = true;
    for (auto& shot : oneShots_) shot.paused = true;
    Runtime::Current().Mixer().Record(AudioEventKind::Paused, *this, NameOf(clip_), time_, volume);
}

void AudioSource::UnPause() {
    if (!IsPaused()) return;
    mainPaused_ = false;
    for (auto& shot : oneShots_) shot.paused = false;
    Runtime::Current().Mixer().Record(AudioEventKind::Resumed, *this, NameOf(clip_), time_, volume);
}

void AudioSource::Stop() {
    const bool any = playing_ || !oneShots_.empty();
    const double at = time_;
    playing_ = false;
    mainPaused_ = false;
    oneShots_.clear();
    time_ = 0.0;
    if (any) Runtime::Current().Mixer().Record(AudioEventKind::Stopped, *this, NameOf(clip_), at, volume);
}

bool AudioSource::IsPlaying() const {
    if (playing_ && !mainPaused_) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return !s.paused; });
}

// Can be true together with IsPlaying: a one-shot started after Pause runs while the older voices
// are held.
bool AudioSource::IsPaused() const {
    if (playing_ && mainPaused_) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.paused; });
}

float AudioSource::AudibleVolume() const {
    return mute ? 0.0f : volume * Runtime::Current().Mixer().ListenerVolume();
}

void AudioSource::FadeVolume(float target, float seconds, std::function<void()> onComplete) {
    if (std::isnan(target))
        throw ArgumentOutOfRangeException("target", "NaN", "The target volume cannot be NaN.");
    if (!(seconds >= 0.0f) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("seconds", std::to_string(seconds),
                                          "A fade lasts a finite number of seconds, 0 or more.");
    target = std::clamp(target, 0.0f, 1.0f);
    AudioMixer& mixer = Runtime::Current().Mixer();
    mixer.Record(AudioEventKind::FadeStarted, *this, NameOf(clip_), time_, volume, target);
    if (seconds == 0.0f) {
        // The fade state is final before the completion runs, so that may start another fade. Here
        // it runs inside this call, not from Advance.
        fade_ = {};
        volume = target;
        mixer.Record(AudioEventKind::FadeEnded, *this, NameOf(clip_), time_, volume, target);
        if (onComplete) onComplete();
        return;
    }
    fade_ = Fade{true, volume, target, seconds, 0.0, std::move(onComplete)};
    mixer.Track(*this);
}

void AudioSource::OnDisable() {
    // Stop leaves fades alone, so the fade is dropped here; the volume stays at the value it had
    // reached.
    fade_ = {};
    Stop();
}

void AudioSource::Advance(double delta) {
    AudioMixer& mixer = Runtime::Current().Mixer();
    std::function<void()> fadeDone;
    bool fadeEnded = false;
    // The fade goes first so that the voice events below carry this step's volume.
    if (fade_.active) {
        fade_.elapsed += delta;
        if (fade_.elapsed >= fade_.seconds) {
            volume = fade_.to;
            fadeDone = std::move(fade_.onComplete);
            fade_ = {};
            fadeEnded = true;
            mixer.Record(AudioEventKind::FadeEnded, *this, NameOf(clip_), time_, volume, volume);
        } else {
            // From 1 to 0 over 2 seconds, 0.5 seconds in: t is 0.25 and the volume 0.75.
            const double t = fade_.elapsed / fade_.seconds;
            volume = static_cast<float>(fade_.from + (fade_.to - fade_.from) * t);
        }
    }

    bool mainEnded = false;
    if (playing_ && !mainPaused_) {
        const double length = clip_->Length();
        time_ += delta * pitch;
        if (time_ >= length) {
            if (loop) {
                // With a 2 second clip, 2.3 wraps to 0.3, and a step across several lengths still
                // logs one Looped. A clip of length 0 is held at 0, because fmod by 0 gives NaN.
                time_ = length > 0.0 ? std::fmod(time_, length) : 0.0;
                if (length > 0.0) mixer.Record(AudioEventKind::Looped, *this, clip_->Name(), time_, volume);
            } else {
                mixer.Record(AudioEventKind::Ended, *this, clip_->Name(), length, volume);
                playing_ = false;
                time_ = 0.0;
                mainEnded = true;
            }
        }
    }

    std::vector<AudioClipPtr> shotsEnded;
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        if (!it->paused) it->time += delta * pitch;
        if (!it->paused && it->time >= it->clip->Length()) {
            mixer.Record(AudioEventKind::OneShotEnded, *this, it->clip->Name(), it->clip->Length(),
                         volume * it->volumeScale);
            // The event above still reads the clip, so it is moved out only now.
            shotsEnded.push_back(std::move(it->clip));
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }

    // Listeners run after the state is settled; any of them may stop or destroy this source.
    Handle<AudioSource> self(this);
    SceneSystem& scenes = Runtime::Current().Scenes();
    if (fadeEnded && fadeDone) scenes.Call(*this, [&](Component&) { fadeDone(); });
    // The handle is tested again because an earlier listener may have destroyed the source;
    // fadeDone and shotsEnded are locals, so they outlive it.
    if (mainEnded && self) scenes.Call(*this, [&](Component&) { ended.Invoke(); });
    for (auto& clip : shotsEnded) {
        if (!self) break;
        scenes.Call(*this, [&](Component&) { oneShotEnded.Invoke(clip); });
    }
}

}  // namespace Engine
