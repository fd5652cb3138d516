#pragma once
// A container composed the way the template's installers will compose it, over a key-value
// store in a temporary folder: the signal bus, the log service, the user-data service and the
// local-data installer, then whatever a test adds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/KeyValueStore.h"
#include "engine/Kernel/Paths.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/Rowcraft/BlueprintReader/Attributes.h"
#include "framework/Rowcraft/Signals/BlueprintSignals.h"
#include "framework/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "framework/UIModule/ScreenFlow/ScreenFlowInstaller.h"
#include "framework/Utilities/IAudioService.h"
#include "framework/Utilities/LogService/LogService.h"
#include "framework/Utilities/ObjectPool/ObjectPoolManager.h"
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"
#include "framework/Utilities/UserData/UserDataLoadedSignal.h"
#include "template/Scripts/Blueprints/PanekitBlueprints.h"
#include "template/Scripts/Installers/PanekitLocalDataInstaller.h"
#include "template/Scripts/Services/PanekitFlyingAnimationController.h"
#include "template/Scripts/Signals/CurrencySignals.h"
#include "template/Scripts/Signals/LevelSignals.h"
#include "template/Scripts/UserData/UserDataManager.h"
#include "template/TemplateTypes.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace Lorvane::Panekit::Testing {

namespace UserDataNs = Grundwerk::Scripts::Utilities::UserData;
namespace Blueprints = Panekit::Blueprints;

// Every call, in order: "sound:<name>" and the like.
class RecordingAudioService final : public Grundwerk::Scripts::Utilities::IAudioService {
public:
    void PlaySound(const std::string& name, Engine::AudioSource&) override {
        calls.push_back("sound:" + name);
    }
    void PlaySound(const std::string& name, bool isLoop, float, float) override {
        calls.push_back(std::string(isLoop ? "loop:" : "sound:") + name);
    }
    void StopAllSound() override { calls.push_back("stop-all-sound"); }
    void StopAll() override { calls.push_back("stop-all"); }
    void PlayPlayList(const std::string& musicName, bool, float, float, bool) override {
        calls.push_back("music:" + musicName);
    }
    void StopPlayList() override {}
    void SetPlayListTime(float) override {}
    void SetPlayListPitch(float) override {}
    void PausePlayList() override {}
    void ResumePlayList() override {}
    void StopAllPlayList() override {}
    void PauseEverything() override { calls.push_back("pause"); }
    void ResumeEverything() override { calls.push_back("resume"); }

    std::vector<std::string> calls;
};

// A table read from its shipped file, as the loader reads it in resource mode.
template <class T>
std::shared_ptr<T> ShippedTable() {
    auto* attribute =
        Engine::TypeOf<T>()->template GetAttribute<Rowcraft::BlueprintReader::BlueprintReaderAttribute>();
    auto text = Engine::Resources::ReadText("BlueprintData/" + attribute->DataPath);
    if (!text) throw Engine::IOException("The table " + attribute->DataPath + " is not shipped.");
    auto table = std::make_shared<T>();
    table->DeserializeFromCsv(*text).Result();
    return table;
}

// The template's signals that the data half fires.
inline void DeclareDataHalfSignals(Engine::DiContainer& c) {
    c.DeclareSignal<Panekit::Signals::OnNotEnoughCurrencySignal>();
    c.DeclareSignal<Panekit::Signals::OnUpdateCurrencySignal>();
    c.DeclareSignal<Panekit::Signals::LevelStartedSignal>();
    c.DeclareSignal<Panekit::Signals::LevelEndedSignal>();
    c.DeclareSignal<Panekit::Signals::LevelSkippedSignal>();
}

class TemplateFixture : public Engine::Testing::RuntimeFixture {
protected:
    TemplateFixture() { RegisterTemplateTypes(); }
    ~TemplateFixture() override {
        for (auto& s : subscriptions) s.Dispose();
        if (container) container->Dispose();
    }

    // Binds the data half's base and runs `more` before the local-data installer; starts the
    // container when `start` holds.
    void Compose(const std::function<void(Engine::DiContainer&)>& more = {}, bool start = true) {
        container = Engine::DiContainer::Create();
        container->Install<Engine::SignalBusInstaller>();
        container->Bind<Grundwerk::Scripts::Utilities::LogService::ILogService>()
            .To<Grundwerk::Scripts::Utilities::LogService::LogService>()
            .AsSingle();
        userData = UserDataNs::HandleLocalUserDataServices::Create(logService, store);
        container->Bind<UserDataNs::IHandleUserDataServices>().FromInstance(userData);
        container->DeclareSignal<UserDataNs::UserDataLoadedSignal>();
        if (more) more(*container);
        container->Install<Panekit::Installers::PanekitLocalDataInstaller>();
        if (start) container->Start();
    }

    // The currency side: assets, pools, the screen flow, a recording audio service, the flying
    // icons, the shipped currency, item, shop and level tables and the template's signals; then
    // a root canvas (with an overlay root) handed to the screen manager.
    void ComposeWithUi(const std::function<void(Engine::DiContainer&)>& more = {}) {
        Compose([&](Engine::DiContainer& c) {
            c.Bind<Grundwerk::Scripts::AssetLibrary::IGameAssets>()
                .To<Grundwerk::Scripts::AssetLibrary::GameAssets>()
                .AsCached();
            c.Bind<Grundwerk::Scripts::Utilities::ObjectPool::ObjectPoolManager>().AsCached().NonLazy();
            c.Install<Grundwerk::Scripts::UIModule::ScreenFlow::ScreenFlowInstaller>();
            c.Bind<Grundwerk::Scripts::Utilities::IAudioService>().FromInstance(audio);
            c.Bind<Panekit::Services::PanekitFlyingAnimationController>().AsSingle().NonLazy();
            c.DeclareSignal<Rowcraft::Signals::LoadBlueprintDataSucceedSignal>();
            DeclareDataHalfSignals(c);
            c.Bind<Blueprints::PanekitCurrencyBlueprint>().FromInstance(
                ShippedTable<Blueprints::PanekitCurrencyBlueprint>());
            c.Bind<Blueprints::PanekitItemBlueprint>().FromInstance(
                ShippedTable<Blueprints::PanekitItemBlueprint>());
            c.Bind<Blueprints::PanekitShopBlueprint>().FromInstance(
                ShippedTable<Blueprints::PanekitShopBlueprint>());
            c.Bind<Blueprints::PanekitLevelBlueprint>().FromInstance(
                ShippedTable<Blueprints::PanekitLevelBlueprint>());
            if (more) more(c);
        });
        bus = container->Resolve<Engine::SignalBus>();
        auto& canvasObject = Engine::GameObject::Create("Canvas");
        canvasObject.AddComponent<Engine::UI::Canvas>();
        auto& overlay = Engine::GameObject::Create("Overlay", &canvasObject.GetTransform());
        overlay.AddComponent<Engine::UI::RectTransform>();
        auto& root =
            canvasObject.AddComponent<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas>();
        root.rootUIOverlayTransform = &overlay.GetTransform();
        rootCanvas = &root;
        container->Resolve<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::IScreenManager>()
            ->SetRootUICanvas(rootCanvas);
    }

    // The tables are "loaded": the controllers rebuild from them.
    void FireTablesLoaded() { bus->Fire(Rowcraft::Signals::LoadBlueprintDataSucceedSignal{}); }

    // Every signal of type T fired from now on.
    template <class T>
    std::shared_ptr<std::vector<T>> Record() {
        auto fired = std::make_shared<std::vector<T>>();
        subscriptions.push_back(bus->Subscribe<T>([fired](const T& s) { fired->push_back(s); }));
        return fired;
    }

    // Loads the saved data through the manager; the local store completes at once.
    void LoadUserData() {
        auto task = container->Resolve<Panekit::UserData::UserDataManager>()->LoadUserData();
        Frames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }

    void SaveAll() {
        auto task = userData->SaveAll();
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }

    // The store as it is on disk, as after a restart.
    std::string Stored(const std::string& key) const { return Engine::KeyValueStore(file).GetString(key); }

    Engine::Testing::TempFolder folder;
    std::filesystem::path file = folder / "prefs.json";
    std::shared_ptr<Engine::KeyValueStore> store = std::make_shared<Engine::KeyValueStore>(file);
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::LogService> logService =
        std::make_shared<Grundwerk::Scripts::Utilities::LogService::LogService>();
    std::shared_ptr<UserDataNs::HandleLocalUserDataServices> userData;
    std::shared_ptr<RecordingAudioService> audio = std::make_shared<RecordingAudioService>();
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::Handle<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas> rootCanvas;
    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace Lorvane::Panekit::Testing
