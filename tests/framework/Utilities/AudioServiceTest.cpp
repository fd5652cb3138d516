/*
 * Runs the audio service against a mixer stepped frame by frame, and checks what is heard, how
 * loud, and where the sources come from and go back to. Clips start some frames after they are
 * asked for, so the tests ask, step, and then look at the mixer's voices and the pool's counts.
 * Effects, looping sounds and the play list draw on one pool of sources made from a prefab, unless
 * the caller brings a source. Later tests add volumes that follow saved settings, wiring through
 * the container, and a clip that cannot be loaded.
 */
#include "framework/Utilities/AudioService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Kernel/KeyValueStore.h"
#include "engine/Runtime/Runtime.h"
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/LogService/LogService.h"
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"
#include "framework/Utilities/UserData/UserDataLoadedSignal.h"
#include "tests/engine/Assets/AssetTestSupport.h"
#include "tests/support/TempFolder.h"

namespace Grundwerk::Scripts::Utilities {
namespace {

using Engine::AudioEventKind;
using Engine::AudioSource;
using Engine::GameObject;
using Engine::Handle;
using Models::SoundSetting;

// Frames of 1/8 s keep every sum of frame times exact.
constexpr double kFrame = 0.125;

// Builds the service by hand from a bus, settings, assets and a pool that the tests can inspect.
// The base class is constructed first, so there is a current runtime for the mixer member to refer
// to.
class AudioServiceTest : public Engine::Testing::AssetFixture {
protected:
    AudioServiceTest() {
        RegisterFrameworkTypes();
        files.Write("Prefabs/AudioSource.json", R"({"name": "AudioSource", "components": [
            {"type": "Engine.AudioSource", "fields": {"volume": 1.0, "pitch": 1.0, "loop": false, "mute": false}}]})");
        // Lengths are in seconds. Boom lasts 20 frames of 0.125 s, and Ambience is short enough
        // for a test to run past its end and hear it loop. No entry is named Missing, which the
        // last test relies on.
        Index({
            R"({"key": "AudioSource", "type": "Prefab", "path": "Prefabs/AudioSource"})",
            R"({"key": "Boom", "type": "AudioClip", "data": {"length": 2.5}})",
            R"({"key": "Ambience", "type": "AudioClip", "data": {"length": 4}})",
            R"({"key": "Theme", "type": "AudioClip", "data": {"length": 30}})",
            R"({"key": "Menu", "type": "AudioClip", "data": {"length": 20}})",
        });
        // Declared ahead of Initialize, since the service reacts to this signal from then on.
        bus->DeclareSignal<UserData::UserDataLoadedSignal>();
        audio->Initialize();
    }
    ~AudioServiceTest() override { audio->Dispose(); }

    void Step(int frames = 1) { Frames(frames, kFrame); }
    // The pooled audio-source template, once the service has loaded it.
    GameObject* SourceTemplate() {
        // The pool manager counts by template object, so the helpers below have to hand it the
        // very asset the service spawns from.
        return assets->ForceLoadAsset<GameObject>(AudioService::AudioSourceKey, false);
    }
    int Spawned() { return pools->CountSpawned(SourceTemplate()); }
    int Pooled() { return pools->CountPooled(SourceTemplate()); }
    std::vector<std::string> PlayingClips() const {
        std::vector<std::string> clips;
        // A paused voice stays in the mixer's list and is filtered out here, so pausing shows as
        // an empty result although the voice still exists.
        for (const auto& voice : mixer.Voices())
            if (!voice.paused) clips.push_back(voice.clip);
        return clips;
    }

    Engine::AudioMixer& mixer = Engine::Runtime::Current().Mixer();
    std::shared_ptr<Engine::SignalBus> bus = std::make_shared<Engine::SignalBus>();
    std::shared_ptr<SoundSetting> setting = std::make_shared<SoundSetting>();
    std::shared_ptr<AssetLibrary::GameAssets> assets = std::make_shared<AssetLibrary::GameAssets>(catalog);
    // The empty weak pointer means that this pool works without a container.
    std::shared_ptr<ObjectPool::ObjectPoolManager> pools =
        std::make_shared<ObjectPool::ObjectPoolManager>(assets, std::weak_ptr<Engine::DiContainer>());
    std::shared_ptr<AudioService> audio = std::make_shared<AudioService>(
        bus, setting, assets, pools, std::make_shared<LogService::LogService>());
};

TEST_F(AudioServiceTest, AOneShotReturnsItsSourceToThePoolAfterTheClipsLength) {
    EXPECT_EQ(AudioService::Instance(), audio.get());
    audio->PlaySound("Boom");
    // Loading takes some frames, so this steps until the clip starts, ten times at most; the size
    // check below fails if it never did.
    int frames = 0;
    while (mixer.LogOf(AudioEventKind::OneShotStarted).empty() && frames++ < 10) Step();
    auto started = mixer.LogOf(AudioEventKind::OneShotStarted);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].clip, "Boom");
    EXPECT_EQ(Spawned(), 1);
    // 19 frames of 0.125 s make 2.375 s, just short of the clip's 2.5 s; the twentieth reaches it
    // exactly.
    Step(19);
    EXPECT_EQ(Spawned(), 1) << "still playing after 2.375 s";
    Step();
    EXPECT_EQ(Spawned(), 0) << "back after 2.5 s";
    EXPECT_EQ(Pooled(), 1);

    // The next sound reuses that source.
    audio->PlaySound("Boom");
    Step(1);
    // The pool goes from one to none while one is spawned, so no second source was made.
    EXPECT_EQ(Pooled(), 0);
    EXPECT_EQ(Spawned(), 1);
}

TEST_F(AudioServiceTest, ASoundOnTheCallersSourceTakesNoPooledSource) {
    auto& own = GameObject::Create("Speaker").AddComponent<AudioSource>();
    // The clip plays as a one-shot on the caller's source. That no pool exists for the template
    // shows that nothing was spawned.
    audio->PlaySound("Boom", own);
    Step(2);
    EXPECT_EQ(own.OneShotCount(), 1u);
    EXPECT_EQ(pools->FindPool(SourceTemplate()), nullptr);
}

TEST_F(AudioServiceTest, ALoopingNamePlaysOnceAndStopsOnlyWithStopAllSound) {
    audio->PlaySound("Ambience", true, 0.8f, 1.0f);
    // Asked again before the first clip has loaded, so this request takes a source too and gives
    // it back once the name is found looping. That leaves one spawned and one pooled.
    audio->PlaySound("Ambience", true);
    Step(3);
    EXPECT_THAT(PlayingClips(), ::testing::ElementsAre("Ambience"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning,
                             "You already played  looping - Ambience!!!!, do you want to play it again?"));
    EXPECT_EQ(Spawned(), 1);
    EXPECT_EQ(Pooled(), 1) << "the second call's source is back";

    const Handle<AudioSource> source = audio->LoopingSoundNameToSources().at("Ambience");
    EXPECT_TRUE(source->Loop());
    // Eight frames make up the fade's full second and three have passed already, so the volume has
    // reached the 0.8 asked for.
    Step(8);  // the one-second fade-in is over
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    // 40 frames are 5 s, longer than the 4 s clip, so without looping it would have ended by now.
    Step(40);
    EXPECT_THAT(PlayingClips(), ::testing::ElementsAre("Ambience")) << "it loops";

    audio->StopAllSound();
    EXPECT_TRUE(PlayingClips().empty());
    // The name has to leave the map as well, or the next request for it would be turned away as
    // already playing.
    EXPECT_TRUE(audio->LoopingSoundNameToSources().empty());
    EXPECT_EQ(Spawned(), 0);
    audio->PlaySound("Ambience", true);
    Step(2);
    EXPECT_THAT(PlayingClips(), ::testing::ElementsAre("Ambience")) << "the name may loop again";
}

TEST_F(AudioServiceTest, ThePlayListPlaysPausesResumesAndIsReplaced) {
    // Without music these do nothing.
    audio->SetPlayListPitch(2.0f);
    audio->SetPlayListTime(3.0f);
    audio->PausePlayList();
    audio->ResumePlayList();
    audio->StopPlayList();

    audio->PlayPlayList("Theme", false, 1.0f, 0.0f);
    Step(3);
    const Handle<AudioSource> theme = audio->MusicAudioSource();
    ASSERT_TRUE(theme);
    EXPECT_THAT(PlayingClips(), ::testing::ElementsAre("Theme"));
    EXPECT_TRUE(theme->Loop());

    // The pause holds the position at 5 s over four frames. After the resume, four frames of 0.125
    // s at pitch 1.5 add 0.75 s, giving 5.75.
    audio->SetPlayListTime(5.0f);
    audio->SetPlayListPitch(1.5f);
    audio->PausePlayList();
    Step(4);
    EXPECT_TRUE(theme->IsPaused());
    EXPECT_FLOAT_EQ(theme->Time(), 5.0f);
    audio->ResumePlayList();
    Step(4);
    EXPECT_TRUE(theme->IsPlaying());
    EXPECT_FLOAT_EQ(theme->Time(), 5.75f) << "resumed where it was, at pitch 1.5";

    audio->PlayPlayList("Menu");
    // No frame has run since the call: the old source is stopped, cleared and given back within
    // it, and the handle stays empty until Menu has loaded.
    EXPECT_FALSE(audio->MusicAudioSource());
    EXPECT_FALSE(theme->IsPlaying()) << "stopped before the new clip is loaded";
    EXPECT_EQ(theme->Clip(), nullptr);
    EXPECT_EQ(Spawned(), 0);
    Step(2);
    EXPECT_THAT(PlayingClips(), ::testing::ElementsAre("Menu"));
    // Theme left this source at pitch 1.5, which would speed up Menu if it were carried over.
    EXPECT_FLOAT_EQ(audio->MusicAudioSource()->Pitch(), 1.0f) << "a reused source starts at pitch 1";

    audio->StopAll();
    EXPECT_TRUE(PlayingClips().empty());
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(AudioServiceTest, TheLatestPlayListRequestWinsOverOnesStillLoading) {
    // Both requests are still loading when the frames run. If the older one started too, its
    // source would play on with nothing referring to it; a single spawned source shows that it was
    // dropped.
    audio->PlayPlayList("Theme");
    audio->PlayPlayList("Menu");
    Step(3);
    EXPECT_THAT(PlayingClips(), ::testing::ElementsAre("Menu"));
    EXPECT_EQ(Spawned(), 1);
    audio->StopPlayList();
    EXPECT_TRUE(PlayingClips().empty()) << "nothing is left playing out of reach";

    // The stop comes before Theme has loaded, when there is no source to stop, so the pending
    // request itself has to be cancelled.
    audio->PlayPlayList("Theme");
    audio->StopPlayList();
    Step(3);
    EXPECT_TRUE(PlayingClips().empty()) << "a stop drops the request still loading";
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(AudioServiceTest, PauseEverythingHoldsAllAndResumeLeavesTheListenerOn) {
    audio->PlayPlayList("Theme");
    audio->PlaySound("Ambience", true);
    Step(3);
    // Music and a looping sound are both active, so the pause has to reach both kinds as well as
    // the listener's flag.
    audio->PauseEverything();
    EXPECT_TRUE(Engine::AudioListener::Pause());
    EXPECT_TRUE(PlayingClips().empty());
    audio->ResumeEverything();
    EXPECT_FALSE(Engine::AudioListener::Pause());
    EXPECT_THAT(PlayingClips(), ::testing::UnorderedElementsAre("Theme", "Ambience"));
}

TEST_F(AudioServiceTest, VolumesFollowTheSavedSoundSettingsOnceTheUserDataIsLoaded) {
    Engine::Testing::TempFolder folder;
    auto store = std::make_shared<Engine::KeyValueStore>(folder / "prefs.json");
    store->SetString("LD-SoundSetting", R"({"MasterVolume": true, "MuteMusic": false, "MuteSound": false,
                                           "MusicValue": 0.25, "SoundValue": 0.5})");
    auto userData =
        UserData::HandleLocalUserDataServices::Create(std::make_shared<LogService::LogService>(), store);
    auto loading = userData->Load<SoundSetting>();
    ASSERT_TRUE(loading.IsCompletedSuccessfully()) << Engine::Testing::MessageOf(loading.Exception());
    std::shared_ptr<SoundSetting> saved = loading.Result();
    ASSERT_NE(saved, nullptr);
    // A second service beside the fixture's, on the same bus but with its own settings object, so
    // the observers counted below are its own.
    auto service =
        std::make_shared<AudioService>(bus, saved, assets, pools, std::make_shared<LogService::LogService>());
    service->Initialize();
    SoundManager& manager = Engine::Runtime::Current().Slot<SoundManager>();

    // Replaces the stored 0.5 before the signal. When the signal comes, the service takes the
    // current 0.1, not the value that was loaded.
    saved->SoundValue.SetValue(0.1f);
    EXPECT_FLOAT_EQ(manager.SoundVolume(), 1.0f) << "not followed before the user data is loaded";

    bus->Fire(UserData::UserDataLoadedSignal{});
    bus->Fire(UserData::UserDataLoadedSignal{});
    EXPECT_FLOAT_EQ(manager.MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(manager.SoundVolume(), 0.1f);
    EXPECT_EQ(saved->SoundValue.ObserverCount(), 1u) << "a second signal does not subscribe twice";
    EXPECT_EQ(saved->MusicValue.ObserverCount(), 1u);

    // The loop's own 0.5 is multiplied by the sound volume: 0.5 x 0.1 = 0.05, then 0.5 x 0.3 =
    // 0.15 once the setting changes.
    service->PlaySound("Ambience", true, 0.5f, 0.0f);
    Step(3);
    const Handle<AudioSource> loop = service->LoopingSoundNameToSources().at("Ambience");
    EXPECT_FLOAT_EQ(loop->Volume(), 0.05f);
    saved->SoundValue.SetValue(0.3f);
    EXPECT_FLOAT_EQ(manager.SoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(loop->Volume(), 0.15f) << "a playing loop follows";
    saved->MusicValue.SetValue(0.6f);
    EXPECT_FLOAT_EQ(manager.MusicVolume(), 0.6f);

    // Disposing ends the subscriptions, so the later 0.9 leaves the manager at 0.3.
    service->Dispose();
    EXPECT_EQ(saved->SoundValue.ObserverCount(), 0u);
    saved->SoundValue.SetValue(0.9f);
    EXPECT_FLOAT_EQ(manager.SoundVolume(), 0.3f);
}

TEST_F(AudioServiceTest, TheContainerMakesTheServicesFromTheirRegisteredContracts) {
    auto container = Engine::DiContainer::Create();
    container->Install<Engine::SignalBusInstaller>();
    container->Bind<AssetLibrary::IGameAssets>().To<AssetLibrary::GameAssets>().AsCached();
    container->Bind<ObjectPool::ObjectPoolManager>().AsCached().NonLazy();
    container->BindInterfacesTo<AudioService>().AsCached().NonLazy();
    container->Bind<LogService::ILogService>().To<LogService::LogService>().AsSingle().NonLazy();
    // The fixture's service shares this settings object but listens on another bus, which is not
    // fired here, so the observer count at the end speaks for the container's service alone.
    container->Bind<SoundSetting>().FromInstance(setting).AsSingle();
    container->DeclareSignal<UserData::UserDataLoadedSignal>();
    container->Start();
    auto service = container->Resolve<IAudioService>();
    EXPECT_EQ(AudioService::Instance(), dynamic_cast<AudioService*>(service.get()));
    EXPECT_NE(Engine::Runtime::Current().Get<ObjectPool::ObjectPoolManager>(), pools.get())
        << "the container made its own";

    // Set before the signal, so the value has to be read when the signal arrives; no later change
    // announces it.
    setting->MusicValue.SetValue(0.4f);
    container->Resolve<Engine::SignalBus>()->Fire(UserData::UserDataLoadedSignal{});
    EXPECT_FLOAT_EQ(Engine::Runtime::Current().Slot<SoundManager>().MusicVolume(), 0.4f);
    container->Dispose();
    EXPECT_EQ(setting->MusicValue.ObserverCount(), 0u) << "disposed with the container";
}

TEST_F(AudioServiceTest, AClipThatCannotBeLoadedPlaysNothingAndIsLogged) {
    // The load fails for both kinds of request. Neither may throw into the caller, and a looping
    // name left in the map would block later requests for it.
    audio->PlaySound("Missing", true);
    audio->PlayPlayList("Missing");
    Step(3);
    EXPECT_TRUE(PlayingClips().empty());
    EXPECT_TRUE(audio->LoopingSoundNameToSources().empty());
    EXPECT_FALSE(audio->MusicAudioSource());
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "Missing"));
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities
