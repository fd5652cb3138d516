/*
 * Starts, stops, pauses and scales sounds on audio sources owned elsewhere, and keeps one entry in
 * voices_ for each source it has started. The play methods act on the source first and then record
 * it through Track; the volume setters, stops and pauses work from those records. Prune runs at
 * the start of most of these passes to drop finished or destroyed sources, so the list can hold
 * stale entries between calls.
 */
#include "framework/Utilities/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"

namespace Grundwerk::Scripts::Utilities {

using Engine::AudioSource;

namespace {
// NaN is tested before the clamp because its comparisons are all false and it would pass through
// unchanged. Otherwise 1.4 becomes 1 and -0.2 becomes 0.
float CheckedVolume(float volume, const char* name) {
    if (std::isnan(volume)) throw Engine::ArgumentException("The volume must be a number.", name);
    return std::clamp(volume, 0.0f, 1.0f);
}
void CheckNotNegative(float value, const char* name) {
    // Written as a negated >= so that NaN, which fails every comparison, is rejected along with
    // negative values.
    if (!(value >= 0.0f))
        throw Engine::ArgumentOutOfRangeException(name, std::to_string(value), "Must not be negative.");
}
}  // namespace

void SoundManager::SetSoundVolume(float volume) {
    soundVolume_ = CheckedVolume(volume, "volume");
    Apply(Kind::LoopingSound, soundVolume_);
}

void SoundManager::SetMusicVolume(float volume) {
    musicVolume_ = CheckedVolume(volume, "volume");
    Apply(Kind::Music, musicVolume_);
}

// Recomputes from the stored scale, not from the source's present volume, so repeated changes do
// not add up: a voice of scale 0.5 goes to 0.3 at a global volume of 0.6 and back to 0.5 at 1.
void SoundManager::Apply(Kind kind, float globalVolume) {
    Prune();
    for (auto& voice : voices_)
        if (voice.kind == kind)
            if (AudioSource* source = voice.source.Get()) source->SetVolume(voice.volumeScale * globalVolume);
}

void SoundManager::PlayOneShot(AudioSource& source, Engine::AudioClipPtr clip) {
    if (!clip) throw Engine::ArgumentNullException("clip");
    source.PlayOneShot(clip, soundVolume_);
    Track(source, Kind::OneShot);
}

void SoundManager::PlayLoopingSound(AudioSource& source, float volumeScale, float fadeSeconds) {
    PlayLooping(source, Kind::LoopingSound, volumeScale, fadeSeconds, false);
}

void SoundManager::PlayLoopingMusic(AudioSource& source, float volumeScale, float fadeSeconds, bool persist) {
    PlayLooping(source, Kind::Music, volumeScale, fadeSeconds, persist);
}

void SoundManager::PlayLooping(AudioSource& source, Kind kind, float volumeScale, float fadeSeconds,
                               bool persist) {
    CheckNotNegative(volumeScale, "volumeScale");
    CheckNotNegative(fadeSeconds, "fadeSeconds");
    // For example, a scale of 0.5 with a music volume of 0.8 fades up to 0.4.
    const float target = volumeScale * (kind == Kind::Music ? musicVolume_ : soundVolume_);
    source.SetLoop(true);
    // Silenced before Play, so the sound cannot start at the volume left from an earlier use.
    source.SetVolume(0.0f);
    source.Play();
    source.FadeVolume(target, fadeSeconds);
    // The reference points into voices_ and holds only until that vector changes, so it is filled
    // in at once.
    Voice& voice = Track(source, kind);
    voice.volumeScale = volumeScale;
    voice.persist = persist;
}

void SoundManager::StopLoopingMusic(AudioSource& source) {
    source.Stop();
    // Entries are matched by source alone, so the source's entry goes whatever its kind.
    const Engine::Handle<AudioSource> handle(&source);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == handle; });
}

void SoundManager::StopAllLoopingSounds() {
    StopAll(Kind::LoopingSound);
}

void SoundManager::StopAllOneShots() {
    StopAll(Kind::OneShot);
}

void SoundManager::StopAll(Kind kind) {
    Prune();
    // The sources are stopped from a copy after their entries are gone, so a change to voices_
    // during a Stop could not upset this loop.
    auto voices = voices_;
    std::erase_if(voices_, [&](const Voice& v) { return v.kind == kind; });
    for (auto& voice : voices)
        if (voice.kind == kind)
            if (AudioSource* source = voice.source.Get()) source->Stop();
}

void SoundManager::PauseAll() {
    Prune();
    for (auto& voice : voices_) {
        AudioSource* source = voice.source.Get();
        // A source that is not playing is skipped with its mark untouched, so a second PauseAll
        // does not lose what the first one paused.
        if (!source || !source->IsPlaying()) continue;
        source->Pause();
        voice.pausedByManager = true;
    }
}

void SoundManager::ResumeAll() {
    Prune();
    for (auto& voice : voices_) {
        if (!voice.pausedByManager) continue;
        // The mark is used up here, so a second ResumeAll leaves the source alone.
        voice.pausedByManager = false;
        if (AudioSource* source = voice.source.Get()) source->UnPause();
    }
}

SoundManager::Voice& SoundManager::Track(AudioSource& source, Kind kind) {
    Prune();
    const Engine::Handle<AudioSource> handle(&source);
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == handle; });
    // Both branches store a fresh entry with scale 1, no persistence and no pause mark, so nothing
    // from the source's earlier play carries over.
    if (it == voices_.end()) {
        voices_.push_back(Voice{handle, kind});
        return voices_.back();
    }
    *it = Voice{handle, kind};
    return *it;
}

void SoundManager::Prune() {
    std::erase_if(voices_, [](const Voice& v) {
        const AudioSource* source = v.source.Get();
        // A one-shot source is done once its one-shots are.
        return !source || (v.kind == Kind::OneShot && source->OneShotCount() == 0);
    });
}

// Being const, it cannot prune, so it filters out destroyed sources itself.
std::vector<Engine::Handle<AudioSource>> SoundManager::SourcesOf(Kind kind) const {
    std::vector<Engine::Handle<AudioSource>> out;
    for (const auto& voice : voices_)
        if (voice.kind == kind && voice.source) out.push_back(voice.source);
    return out;
}

std::vector<Engine::Handle<AudioSource>> SoundManager::LoopingSounds() const {
    return SourcesOf(Kind::LoopingSound);
}

std::vector<Engine::Handle<AudioSource>> SoundManager::Music() const {
    return SourcesOf(Kind::Music);
}

// A source without an entry, or one tracked as an effect, gives false.
bool SoundManager::IsPersistent(const AudioSource& source) const {
    const uint64_t id = source.InstanceId();
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.kind == Kind::Music && v.source.Id() == id && v.persist;
    });
}

}  // namespace Grundwerk::Scripts::Utilities
