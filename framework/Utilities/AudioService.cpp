/*
 * Plays effects and music through audio sources, with the runtime's sound manager doing the
 * playback. The play calls only start coroutines, which load the clip, take a pooled source unless
 * the caller supplied one, and check that the service still exists before using its members.
 * Looping effects are kept by name and the music in a single handle, so the stop calls can find
 * and recycle them. Initialize must run before the volumes can follow the saved settings.
 */
#include "framework/Utilities/AudioService.h"

#include "engine/Audio/AudioListener.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "framework/Utilities/UserData/UserDataLoadedSignal.h"

namespace Grundwerk::Scripts::Utilities {

using Engine::AudioSource;
using Engine::Handle;

AudioService::AudioService(std::shared_ptr<Engine::SignalBus> bus,
                           std::shared_ptr<Models::SoundSetting> setting,
                           std::shared_ptr<AssetLibrary::IGameAssets> assets,
                           std::shared_ptr<ObjectPool::ObjectPoolManager> pools,
                           std::shared_ptr<LogService::ILogService> log)
    : signalBus(std::move(bus)),
      soundSetting(std::move(setting)),
      gameAssets(std::move(assets)),
      objectPoolManager(std::move(pools)),
      logService(std::move(log)),
      soundManager(Engine::Runtime::Current().Slot<SoundManager>()) {
    if (!signalBus) throw Engine::ArgumentNullException("signalBus");
    if (!soundSetting) throw Engine::ArgumentNullException("soundSetting");
    if (!gameAssets) throw Engine::ArgumentNullException("gameAssets");
    if (!objectPoolManager) throw Engine::ArgumentNullException("objectPoolManager");
    if (!logService) throw Engine::ArgumentNullException("logService");
    // Published last, so a constructor that throws on a null argument never becomes visible
    // through Instance().
    publication_ = Engine::Runtime::Current().Publish(*this);
}

AudioService::~AudioService() {
    // Withdrawn from Instance() first. The signal handler captures a raw this, so its subscription
    // must not outlive the object.
    publication_.Dispose();
    userDataLoaded.Dispose();
}

AudioService* AudioService::Instance() {
    return Engine::Runtime::Current().Get<AudioService>();
}

// --- volumes ------------------------------------------------------------------------------------

void AudioService::Initialize() {
    // Dropping the old subscription keeps a second call from handling each signal twice.
    userDataLoaded.Dispose();
    userDataLoaded = signalBus->Subscribe<UserData::UserDataLoadedSignal>([this] { OnUserDataLoaded(); });
}

void AudioService::OnUserDataLoaded() {
    // Loaded again: one set of subscriptions, not two.
    disposables.reset();
    disposables.emplace();
    disposables->Add(
        soundSetting->MusicValue.Subscribe([this](const float& value) { SetMusicValue(value); }));
    disposables->Add(
        soundSetting->SoundValue.Subscribe([this](const float& value) { SetSoundValue(value); }));
    soundManager.SetMusicVolume(soundSetting->MusicValue.Value());
    soundManager.SetSoundVolume(soundSetting->SoundValue.Value());
}

void AudioService::SetSoundValue(float value) {
    soundManager.SetSoundVolume(value);
}

void AudioService::SetMusicValue(float value) {
    soundManager.SetMusicVolume(value);
}

// Playback and pending loads are left alone: alive_ expires with the object, not here.
void AudioService::Dispose() {
    disposables.reset();
    userDataLoaded.Dispose();
}

// --- clips and sources --------------------------------------------------------------------------

Engine::Task<Engine::AudioClipPtr> AudioService::LoadClip(std::string name) {
    Engine::AsyncOperationHandle<Engine::AudioClip> load =
        gameAssets->LoadAssetAsync<Engine::AudioClip>(name);
    // No member is touched after this wait, so the alive_ check is left to the callers, which go
    // on to use the service.
    std::shared_ptr<Engine::AudioClip> clip = co_await load;
    if (!clip) throw Engine::InvalidOperationException("The audio clip '" + name + "' is gone.");
    co_return Engine::AudioClipPtr(std::move(clip));
}

Engine::Task<Handle<AudioSource>> AudioService::TakeSource() {
    // The local copy keeps the pool alive through the wait even if the service is destroyed
    // meanwhile.
    std::shared_ptr<ObjectPool::ObjectPoolManager> pools = objectPoolManager;
    Handle<AudioSource> source = co_await pools->Spawn<AudioSource>(AudioSourceKey);
    AudioSource* s = source.Get();
    if (!s) throw Engine::InvalidOperationException("The pooled object has no AudioSource.");
    s->SetClip(nullptr);
    s->SetVolume(1.0f);
    // A source used for music may come back with its pitch changed.
    s->SetPitch(1.0f);
    co_return source;
}

void AudioService::ReturnSource(const Handle<AudioSource>& source) {
    if (AudioSource* s = source.Get()) objectPoolManager->Recycle(s->GetGameObject());
}

// --- effects ------------------------------------------------------------------------------------

void AudioService::PlaySound(const std::string& name, AudioSource& sender) {
    PlayWithSender(name, Handle<AudioSource>(&sender)).Forget();
}

Engine::Task<> AudioService::PlayWithSender(std::string name, Handle<AudioSource> sender) {
    // The weak pointer lives in the coroutine, so it can still be tested once the service is gone.
    std::weak_ptr<const bool> alive = alive_;
    Engine::AudioClipPtr clip = co_await LoadClip(name);
    if (alive.expired()) co_return;
    // The sender belongs to the caller and may be gone after the load; the sound is then dropped.
    if (AudioSource* s = sender.Get()) soundManager.PlayOneShot(*s, clip);
}

void AudioService::PlaySound(const std::string& name, bool isLoop, float volumeScale, float fadeSeconds) {
    PlayPooled(name, isLoop, volumeScale, fadeSeconds).Forget();
}

Engine::Task<> AudioService::PlayPooled(std::string name, bool isLoop, float volumeScale, float fadeSeconds) {
    std::weak_ptr<const bool> alive = alive_;
    Engine::AudioClipPtr clip = co_await LoadClip(name);
    if (alive.expired()) co_return;
    Handle<AudioSource> source = co_await TakeSource();
    if (alive.expired()) co_return;
    if (isLoop) {
        // Tested after both waits, with none left before the name is stored: of two calls for one
        // name that load together, the first to get here plays and the other returns its source.
        if (loopingSoundNameToSources.count(name)) {
            logService->Warning("You already played  looping - " + name +
                                "!!!!, do you want to play it again?");
            ReturnSource(source);
            co_return;
        }
        try {
            source->SetClip(clip);
            soundManager.PlayLoopingSound(*source, volumeScale, fadeSeconds);
        } catch (...) {
            ReturnSource(source);
            throw;
        }
        // Stored only once playback has started, so a failed start does not block the name.
        loopingSoundNameToSources[name] = source;
        co_return;
    }
    soundManager.PlayOneShot(*source, clip);
    // TakeSource set the pitch to 1, so the clip's length is its playing time; the source is
    // recycled only after that.
    co_await Engine::Delay(clip->Length(), Engine::TimeKind::Scaled);
    if (alive.expired()) co_return;
    ReturnSource(source);
}

void AudioService::StopAllSound() {
    soundManager.StopAllLoopingSounds();
    soundManager.StopAllOneShots();
    // Recycling walks a local map while the member is already empty, so nothing it triggers can
    // disturb the loop. A moved-from map has no guaranteed contents, hence the clear().
    auto sources = std::move(loopingSoundNameToSources);
    loopingSoundNameToSources.clear();
    for (auto& [name, source] : sources) ReturnSource(source);
}

void AudioService::StopAll() {
    StopAllSound();
    StopPlayList();
}

// --- music --------------------------------------------------------------------------------------

void AudioService::PlayPlayList(const std::string& musicName, bool /*random*/, float volumeScale,
                                float fadeSeconds, bool persist) {
    // StopPlayList raises musicRequest, so the value passed below belongs to this call alone.
    // Starting from 0, two quick calls get 1 and 2; when the first has loaded, 1 no longer equals
    // 2 and it gives up.
    StopPlayList();
    PlayMusic(musicRequest, musicName, volumeScale, fadeSeconds, persist).Forget();
}

Engine::Task<> AudioService::PlayMusic(uint64_t request, std::string musicName, float volumeScale,
                                       float fadeSeconds, bool persist) {
    std::weak_ptr<const bool> alive = alive_;
    Engine::AudioClipPtr clip = co_await LoadClip(musicName);
    // The alive test comes first because musicRequest is a member. Giving up here also avoids
    // taking a source for nothing.
    if (alive.expired() || request != musicRequest) co_return;
    Handle<AudioSource> source = co_await TakeSource();
    if (alive.expired()) co_return;
    // A later request (or a stop) came while this one loaded: it wins.
    if (request != musicRequest) {
        ReturnSource(source);
        co_return;
    }
    try {
        source->SetClip(clip);
        soundManager.PlayLoopingMusic(*source, volumeScale, fadeSeconds, persist);
    } catch (...) {
        ReturnSource(source);
        throw;
    }
    // Set only after a successful start, so time, pitch and pause calls do nothing while the music
    // loads.
    musicAudioSource = source;
}

void AudioService::StopPlayList() {
    // Raised even when nothing plays, since a request may still be loading.
    ++musicRequest;
    Handle<AudioSource> source = musicAudioSource;
    musicAudioSource.Reset();
    if (AudioSource* s = source.Get()) {
        soundManager.StopLoopingMusic(*s);
        s->SetClip(nullptr);
        ReturnSource(source);
    }
}

void AudioService::StopAllPlayList() {
    StopPlayList();
}

void AudioService::SetPlayListTime(float time) {
    if (AudioSource* s = musicAudioSource.Get()) s->SetTime(time);
}

void AudioService::SetPlayListPitch(float pitch) {
    if (AudioSource* s = musicAudioSource.Get()) s->SetPitch(pitch);
}

void AudioService::PausePlayList() {
    if (AudioSource* s = musicAudioSource.Get()) s->Pause();
}

void AudioService::ResumePlayList() {
    if (AudioSource* s = musicAudioSource.Get()) s->Play();
}

void AudioService::PauseEverything() {
    soundManager.PauseAll();
    Engine::AudioListener::SetPause(true);
}

// Undoes PauseEverything in reverse order: the listener first, then the manager.
void AudioService::ResumeEverything() {
    Engine::AudioListener::SetPause(false);
    soundManager.ResumeAll();
}

}  // namespace Grundwerk::Scripts::Utilities
