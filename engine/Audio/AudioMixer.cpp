/*
 * Keeps the list of sources that need time, moves them forward each frame and logs what happens to
 * them. Track enters a source, Advance drives it and drops it once it no longer needs the mixer,
 * and Record and RecordListener stamp events with the loop's unscaled time and frame. Sources are
 * held by handle, so one that has been destroyed is skipped and later removed. Listener pause and
 * volume live here and apply to every source.
 */
#include "engine/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

const char* ToString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Started:
            return "Started";
        case AudioEventKind::OneShotStarted:
            return "OneShotStarted";
        case AudioEventKind::Paused:
            return "Paused";
        case AudioEventKind::Resumed:
            return "Resumed";
        case AudioEventKind::Stopped:
            return "Stopped";
        case AudioEventKind::Ended:
            return "Ended";
        case AudioEventKind::OneShotEnded:
            return "OneShotEnded";
        case AudioEventKind::Looped:
            return "Looped";
        case AudioEventKind::FadeStarted:
            return "FadeStarted";
        case AudioEventKind::FadeEnded:
            return "FadeEnded";
        case AudioEventKind::ListenerPaused:
            return "ListenerPaused";
        case AudioEventKind::ListenerResumed:
            return "ListenerResumed";
        case AudioEventKind::ListenerVolumeChanged:
            return "ListenerVolumeChanged";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

AudioMixer::AudioMixer(FrameLoop& loop) : loop_(loop) {}

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetListenerPaused(bool paused) {
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    RecordListener(paused ? AudioEventKind::ListenerPaused : AudioEventKind::ListenerResumed);
}

// NaN is refused first, because clamping would let it through. Clamping comes before the
// comparison, so setting 1.5 while the volume is 1 changes nothing and logs nothing.
void AudioMixer::SetListenerVolume(float volume) {
    if (std::isnan(volume)) throw ArgumentException("The volume cannot be NaN.", "volume");
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == listenerVolume_) return;
    listenerVolume_ = volume;
    RecordListener(AudioEventKind::ListenerVolumeChanged);
}

std::vector<AudioEvent> AudioMixer::LogOf(AudioEventKind kind) const {
    std::vector<AudioEvent> out;
    for (const auto& e : log_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

// Lists the main voice of each source, then its one-shots, paused ones included. A source at
// volume 0.5 with a one-shot scale of 0.5 gives 0.25, and 0.125 is heard at listener volume 0.5.
// Mute zeroes only the heard value.
std::vector<AudioVoice> AudioMixer::Voices() const {
    std::vector<AudioVoice> out;
    for (const auto& handle : sources_) {
        const AudioSource* s = handle.Get();
        if (!s) continue;
        const float heard = s->mute ? 0.0f : listenerVolume_;
        if (s->playing_)
            out.push_back(AudioVoice{handle, s->clip_->Name(), static_cast<float>(s->time_), s->volume,
                                     s->volume * heard, false, s->mainPaused_});
        for (const auto& shot : s->oneShots_) {
            const float volume = s->volume * shot.volumeScale;
            out.push_back(AudioVoice{handle, shot.clip->Name(), static_cast<float>(shot.time), volume,
                                     volume * heard, true, shot.paused});
        }
    }
    return out;
}

// A source must be listed once, since a second entry would advance it twice in a frame.
void AudioMixer::Track(AudioSource& source) {
    Handle<AudioSource> handle(&source);
    if (std::find(sources_.begin(), sources_.end(), handle) == sources_.end()) sources_.push_back(handle);
}

// The caller passes the volume before mute and listener volume; the audible value is worked out
// here from their state at this moment.
void AudioMixer::Record(AudioEventKind kind, const AudioSource& source, const std::string& clip,
                        double position, float volume, float target) {
    const FrameLoop& loop = loop_;
    AudioEvent e;
    e.kind = kind;
    e.time = loop.UnscaledTimeAsDouble();
    e.frame = loop.FrameCount();
    e.source = Handle<AudioSource>(const_cast<AudioSource*>(&source));
    e.sourceName = source.GetGameObject().Name();
    e.clip = clip;
    e.position = static_cast<float>(position);
    e.volume = volume;
    e.audible = source.mute ? 0.0f : volume * listenerVolume_;
    e.pitch = source.pitch;
    e.loop = source.loop;
    e.target = target;
    log_.push_back(std::move(e));
}

void AudioMixer::RecordListener(AudioEventKind kind) {
    const FrameLoop& loop = loop_;
    AudioEvent e;
    e.kind = kind;
    e.time = loop.UnscaledTimeAsDouble();
    e.frame = loop.FrameCount();
    e.volume = listenerVolume_;
    e.audible = listenerVolume_;
    log_.push_back(std::move(e));
}

// While the listener is paused no source moves, so positions hold, but finished or destroyed
// sources are still cleared out.
void AudioMixer::Advance() {
    if (!listenerPaused_) {
        const double delta = loop_.Delta(TimeKind::Unscaled);
        // Sources started by a listener during this pass join the next frame.
        const auto snapshot = sources_;
        // Each handle is looked up again at its turn, because an earlier source's listener may
        // have destroyed or stopped this one.
        for (const auto& handle : snapshot)
            if (AudioSource* s = handle.Get(); s && s->NeedsMixer()) s->Advance(delta);
    }
    std::erase_if(sources_, [](const Handle<AudioSource>& h) {
        const AudioSource* s = h.Get();
        return !s || !s->NeedsMixer();
    });
}

}  // namespace Engine
