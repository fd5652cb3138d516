#pragma once
// The screen manager: the stack of open screens and popups of the running scene, the presenters
// and views made for it, and the back key.
//
// It follows the presenters' signals: a shown presenter goes on top (the one that was current is
// closed, hidden or only told that something covers it); a closed one leaves the stack and the
// one below becomes current again; views move between the canvas's show, closed and overlay
// roots. A closed view is parked under the closed root and reused by the next open. A scene load
// (StartLoadingNewSceneSignal) forgets every presenter, so the next scene makes its own.
//
// A component on an object of its own, made by the container at start-up (ScreenFlowInstaller)
// and living for the whole run. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Disposable.h"
#include "framework/AssetLibrary/IGameAssets.h"
#include "framework/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/UIModule/ScreenFlow/Signals/ScreenFlowSignals.h"
#include "framework/Utilities/LogService/ILogService.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers {

class ScreenManager final : public Engine::Component, public IScreenManager, public Engine::IDisposable {
public:
    ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Method injection: the container calls it when it makes the manager.
    void Construct(std::shared_ptr<Engine::SignalBus> signalBus,
                   std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> logService,
                   std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
                   std::weak_ptr<Engine::DiContainer> container);
    // Stores the services and subscribes to the screen-flow signals.
    void Init(std::shared_ptr<Engine::SignalBus> signalBus,
              std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> logService,
              std::shared_ptr<AssetLibrary::IGameAssets> gameAssets);

    using IScreenManager::GetScreen;
    using IScreenManager::OpenScreen;
    Engine::Task<ScreenPresenterPtr> GetScreen(ScreenKey key) override;
    Engine::Task<ScreenPresenterPtr> OpenScreen(ScreenKey key) override;
    Engine::Task<ScreenPresenterPtr> OpenScreen(
        ScreenKey key, std::function<Engine::Task<>(IScreenPresenter&)> open) override;
    Engine::Task<> CloseCurrentScreen() override;
    void CloseAllScreen() override;
    Engine::Task<> CloseAllScreenAsync() override;
    void CleanUpAllScreen() override;

    Engine::Handle<Engine::Transform> CurrentRootScreen() const override { return currentRootScreen; }
    void SetCurrentRootScreen(Engine::Handle<Engine::Transform> root) override { currentRootScreen = root; }
    Engine::Handle<Engine::Transform> CurrentHiddenRoot() const override { return currentHiddenRoot; }
    void SetCurrentHiddenRoot(Engine::Handle<Engine::Transform> root) override { currentHiddenRoot = root; }
    Engine::Handle<Engine::Transform> CurrentOverlayRoot() const override { return currentOverlayRoot; }
    void SetCurrentOverlayRoot(Engine::Handle<Engine::Transform> root) override { currentOverlayRoot = root; }
    Engine::Handle<RootUICanvas> GetRootUICanvas() const override { return rootUICanvas; }
    void SetRootUICanvas(Engine::Handle<RootUICanvas> canvas) override { rootUICanvas = canvas; }

    const Engine::ReactiveProperty<ScreenPresenterPtr>& CurrentActiveScreen() const override {
        return currentActiveScreen;
    }
    // The stack, bottom first.
    const std::vector<ScreenPresenterPtr>& ActiveScreens() const { return activeScreens; }

    // The back key closes the top presenter or asks to quit; off until turned on.
    void EnableBackToClose(bool enable) { enableBackToClose = enable; }
    // Removes the subscriptions.
    void Dispose() override;
    void QuitApplication();

    void OnShowScreen(const Signals::ScreenShowSignal& signal);
    void OnCloseScreen(const Signals::ScreenCloseSignal& signal);
    void OnManualInitScreen(const Signals::ManualInitScreenSignal& signal);
    void OnSelfDestroyedScreen(const Signals::ScreenSelfDestroyedSignal& signal);
    void OnPopupBlurBgShowed();

    // Whether a presenter is a popup (derives from BasePopupPresenter), and an overlay popup.
    static bool IsPopup(const IScreenPresenter& presenter);
    static bool IsOverlay(const IScreenPresenter& presenter);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Pending {
        uint64_t id = 0;
        Engine::Task<ScreenPresenterPtr> creation;
    };

    Engine::Task<ScreenPresenterPtr> Create(ScreenKey key, uint64_t id);
    void ForgetPending(const std::type_index& type, uint64_t id);
    void ShowOnTop(const ScreenPresenterPtr& presenter);
    Engine::Handle<Engine::Transform> RootFor(const IScreenPresenter& presenter) const;
    // The container that makes presenters: the current scene's, else the manager's own.
    std::shared_ptr<Engine::DiContainer> PresenterContainer() const;
    void LogError(const std::string& message) const;

    std::vector<ScreenPresenterPtr> activeScreens;
    Engine::ReactiveProperty<ScreenPresenterPtr> currentActiveScreen;
    ScreenPresenterPtr previousActiveScreen;
    std::unordered_map<std::type_index, ScreenPresenterPtr> typeToLoadedScreenPresenter;
    std::unordered_map<std::type_index, Pending> typeToPendingScreen;
    std::shared_ptr<Engine::SignalBus> signalHub;
    std::shared_ptr<::Grundwerk::Scripts::Utilities::LogService::ILogService> logService;
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets;
    std::weak_ptr<Engine::DiContainer> ownContainer;
    bool enableBackToClose = false;
    Engine::Handle<Engine::Transform> currentRootScreen;
    Engine::Handle<Engine::Transform> currentHiddenRoot;
    Engine::Handle<Engine::Transform> currentOverlayRoot;
    Engine::Handle<RootUICanvas> rootUICanvas;
    Engine::CompositeDisposable subscriptions;
    // Changes with every clean-up: a creation that finishes in a later scene is dropped.
    uint64_t sceneGeneration = 0;
    uint64_t nextCreation = 0;
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers
