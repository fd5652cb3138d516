#pragma once
// IAudioService over the asset service (clips by key, released with the scene active when they
// arrive), a pool of "AudioSource" objects and the sound manager. Once the saved user data is
// loaded (UserDataLoadedSignal), the manager's two volumes follow the player's SoundSetting.
//
// Main thread only. Instance() is the current runtime's service constructed last, for components
// without injection.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Kernel/Container/Lifecycle.h"
#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Handle.h"
#include "framework/AssetLibrary/IGameAssets.h"
#include "framework/Models/SoundSetting.h"
#include "framework/Utilities/IAudioService.h"
#include "framework/Utilities/LogService/ILogService.h"
#include "framework/Utilities/ObjectPool/ObjectPoolManager.h"
#include "framework/Utilities/SoundManager.h"

namespace Grundwerk::Scripts::Utilities {

class AudioService : public IAudioService, public Engine::IInitializable, public Engine::IDisposable {
public:
    // The asset key of the pooled audio-source object.
    static constexpr const char* AudioSourceKey = "AudioSource";

    AudioService(std::shared_ptr<Engine::SignalBus> signalBus,
                 std::shared_ptr<Models::SoundSetting> soundSetting,
                 std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
                 std::shared_ptr<ObjectPool::ObjectPoolManager> objectPoolManager,
                 std::shared_ptr<LogService::ILogService> logService);
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // The current runtime's service constructed last while it lives; null otherwise.
    static AudioService* Instance();

    // Subscribes to UserDataLoadedSignal.
    void Initialize() override;
    // Ends the volume subscriptions and the signal subscription.
    void Dispose() override;

    void PlaySound(const std::string& name, Engine::AudioSource& sender) override;
    void PlaySound(const std::string& name, bool isLoop = false, float volumeScale = 1.0f,
                   float fadeSeconds = 1.0f) override;
    void StopAllSound() override;
    void StopAll() override;
    // `random` has no effect. A call made while an earlier one still loads supersedes it, and
    // StopPlayList drops a pending one too.
    void PlayPlayList(const std::string& musicName, bool random = false, float volumeScale = 1.0f,
                      float fadeSeconds = 1.0f, bool persist = false) override;
    void StopPlayList() override;
    void SetPlayListTime(float time) override;
    void SetPlayListPitch(float pitch) override;
    void PausePlayList() override;
    void ResumePlayList() override;
    void StopAllPlayList() override;
    void PauseEverything() override;
    void ResumeEverything() override;

    virtual void SetSoundValue(float value);
    virtual void SetMusicValue(float value);

    // The current music source (an empty handle without music).
    const Engine::Handle<Engine::AudioSource>& MusicAudioSource() const { return musicAudioSource; }
    const std::unordered_map<std::string, Engine::Handle<Engine::AudioSource>>& LoopingSoundNameToSources()
        const {
        return loopingSoundNameToSources;
    }

private:
    void OnUserDataLoaded();
    Engine::Task<Engine::AudioClipPtr> LoadClip(std::string name);
    // A pooled source, with no clip, volume 1 and pitch 1.
    Engine::Task<Engine::Handle<Engine::AudioSource>> TakeSource();
    void ReturnSource(const Engine::Handle<Engine::AudioSource>& source);
    Engine::Task<> PlayWithSender(std::string name, Engine::Handle<Engine::AudioSource> sender);
    Engine::Task<> PlayPooled(std::string name, bool isLoop, float volumeScale, float fadeSeconds);
    Engine::Task<> PlayMusic(uint64_t request, std::string musicName, float volumeScale, float fadeSeconds,
                             bool persist);

    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<Models::SoundSetting> soundSetting;
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets;
    std::shared_ptr<ObjectPool::ObjectPoolManager> objectPoolManager;
    std::shared_ptr<LogService::ILogService> logService;
    SoundManager& soundManager;

    // Absent until the user data is loaded.
    std::optional<Engine::CompositeDisposable> disposables;
    Engine::Subscription userDataLoaded;
    std::unordered_map<std::string, Engine::Handle<Engine::AudioSource>> loopingSoundNameToSources;
    Engine::Handle<Engine::AudioSource> musicAudioSource;
    // Counts music requests and stops: a pending request that is no longer the latest gives up.
    uint64_t musicRequest = 0;
    Engine::Subscription publication_;
    // Expires with the service: pending work checks it after every wait.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace Grundwerk::Scripts::Utilities
