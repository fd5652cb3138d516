#pragma once
// The headless mixer behind every audio source: it moves the playing voices on at the start of
// each frame (EarlyUpdate, by the frame's unscaled time), holds the global listener state
// (pause and volume) and records what happens in a log that tests read. The runtime owns it
// (Runtime::Current().Mixer()).
//
// Nothing is heard; a voice's "audible" volume is what a speaker would get: the source's
// volume (times a one-shot's scale) times the listener volume, 0 when the source is muted.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio/AudioSource.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Scene/Handle.h"

namespace Engine {

class FrameLoop;

enum class AudioEventKind {
    Started,         // the main voice starts (or restarts) playing
    OneShotStarted,  // PlayOneShot
    Paused,
    Resumed,
    Stopped,       // Stop, a clip change or a disabled source ended what played
    Ended,         // a non-looping main voice reached the end of its clip
    OneShotEnded,  // a one-shot reached the end of its clip
    Looped,        // a looping main voice wrapped (once per frame in which it wrapped)
    FadeStarted,
    FadeEnded,  // a fade reached its target (not when it was replaced or ended early)
    ListenerPaused,
    ListenerResumed,
    ListenerVolumeChanged,
};

const char* ToString(AudioEventKind kind);

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Started;
    double time = 0.0;           // the loop's unscaled time when it happened
    int64_t frame = 0;           // the loop's frame count when it happened
    Handle<AudioSource> source;  // empty for listener events
    std::string sourceName;      // the source's object name
    std::string clip;            // the clip's name
    float position = 0.0f;       // the voice's time in its clip
    float volume = 0.0f;         // the source's volume (times the one-shot scale); listener: its volume
    float audible = 0.0f;        // what is heard (see above)
    float pitch = 1.0f;
    bool loop = false;
    float target = 0.0f;  // fades: the target volume
};

// One voice that plays now.
struct AudioVoice {
    Handle<AudioSource> source;
    std::string clip;
    float time = 0.0f;
    float volume = 0.0f;
    float audible = 0.0f;
    bool oneShot = false;
    bool paused = false;
};

class AudioMixer {
public:
    explicit AudioMixer(FrameLoop& loop);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    // The global pause: no voice's time moves and no fade advances while it is set.
    bool ListenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused);
    // The global volume, 0..1 (clamped; NaN throws ArgumentException).
    float ListenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    const std::vector<AudioEvent>& Log() const { return log_; }
    std::vector<AudioEvent> LogOf(AudioEventKind kind) const;
    void ClearLog() { log_.clear(); }
    // Every voice of the sources that play now (paused ones included), in the order they
    // started.
    std::vector<AudioVoice> Voices() const;

    // Moves the voices on by the frame's unscaled time (the runtime's frame order calls it).
    void Advance();

private:
    friend class AudioSource;
    void Track(AudioSource& source);
    void Record(AudioEventKind kind, const AudioSource& source, const std::string& clip, double position,
                float volume, float target = 0.0f);
    void RecordListener(AudioEventKind kind);

    std::vector<Handle<AudioSource>> sources_;
    std::vector<AudioEvent> log_;
    bool listenerPaused_ = false;
    float listenerVolume_ = 1.0f;
    FrameLoop& loop_;
};

}  // namespace Engine
