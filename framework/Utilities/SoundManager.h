#pragma once
// The least sound manager the audio service needs, on the engine's audio sources: one-shot
// effects, looping effects and looping music with fade-in, the two global volumes (effects and
// music) and a pause of everything it plays.
//
// A looping sound's volume is its scale times the global volume of its kind, and follows that
// global volume when it changes (ending a fade-in early). A one-shot plays at the effect volume
// of the moment it starts. Sources are held by handle: a destroyed source is dropped.
//
// "Persist" music keeps playing as long as its source lives: the object that holds the source
// (a pool root kept across scene loads, say) decides what survives a scene load.
//
// Main thread only. Each runtime has one (Runtime::Current().Slot<SoundManager>()).
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Scene/Handle.h"

namespace Grundwerk::Scripts::Utilities {

class SoundManager {
public:
    // 0..1 (clamped); NaN throws ArgumentException. 1 at start.
    float SoundVolume() const { return soundVolume_; }
    void SetSoundVolume(float volume);
    float MusicVolume() const { return musicVolume_; }
    void SetMusicVolume(float volume);

    // Plays `clip` once on `source`, beside what it plays, at the effect volume.
    void PlayOneShot(Engine::AudioSource& source, Engine::AudioClipPtr clip);
    // Plays the source's clip looping, fading in from silence to volumeScale times the global
    // volume over `fadeSeconds` (0: at once). A negative or NaN scale or time throws
    // ArgumentOutOfRangeException before anything changes.
    void PlayLoopingSound(Engine::AudioSource& source, float volumeScale, float fadeSeconds);
    void PlayLoopingMusic(Engine::AudioSource& source, float volumeScale, float fadeSeconds, bool persist);
    void StopLoopingMusic(Engine::AudioSource& source);
    void StopAllLoopingSounds();
    // Stops the sources that play one-shots.
    void StopAllOneShots();
    // Pauses every source it plays; ResumeAll goes on with those (and only those).
    void PauseAll();
    void ResumeAll();

    // What it plays now (for tests): the sources of each kind that still exist.
    std::vector<Engine::Handle<Engine::AudioSource>> LoopingSounds() const;
    std::vector<Engine::Handle<Engine::AudioSource>> Music() const;
    bool IsPersistent(const Engine::AudioSource& source) const;

private:
    enum class Kind { OneShot, LoopingSound, Music };
    struct Voice {
        Engine::Handle<Engine::AudioSource> source;
        Kind kind = Kind::OneShot;
        float volumeScale = 1.0f;
        bool persist = false;
        bool pausedByManager = false;
    };

    void PlayLooping(Engine::AudioSource& source, Kind kind, float volumeScale, float fadeSeconds,
                     bool persist);
    // One entry per source: a source played anew takes the new kind.
    Voice& Track(Engine::AudioSource& source, Kind kind);
    void Prune();
    void Apply(Kind kind, float globalVolume);
    void StopAll(Kind kind);
    std::vector<Engine::Handle<Engine::AudioSource>> SourcesOf(Kind kind) const;

    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::vector<Voice> voices_;
};

}  // namespace Grundwerk::Scripts::Utilities
