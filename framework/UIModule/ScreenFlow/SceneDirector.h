#pragma once
// Switches scenes. Each load announces itself first (StartLoadingNewSceneSignal: the screen
// manager forgets the old scene's screens), records the name of the scene that becomes current
// (the first part of every screen id), loads through the asset service or the engine's scene
// loader, releases what the catalogue tracked for the old scene, and announces the end
// (FinishLoadingNewSceneSignal). A load that fails ends the awaited call with its error; no
// finish signal follows and the current name already names the scene that failed.
//
// Bound once (cached) by the screen-flow installer. Main thread only; loads are not serialised.
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets/AsyncOperationHandle.h"
#include "engine/Assets/SceneInstance.h"
#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Scene.h"
#include "framework/AssetLibrary/IGameAssets.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow {

class SceneDirector {
public:
    using SceneHandle = Engine::AsyncOperationHandle<Engine::SceneInstance>;

    SceneDirector(std::shared_ptr<Engine::SignalBus> signalHub,
                  std::shared_ptr<AssetLibrary::IGameAssets> gameAssets);

    // The scene being loaded or loaded last through any director; empty before the first load.
    static const std::string& CurrentSceneName();

    // The template's form: the same as LoadSingleSceneFromCatalogAsync.
    Engine::Task<SceneHandle> LoadSingleSceneAsync(
        std::string sceneName, Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
        bool activeOnLoad = true);
    // Through the asset catalogue; the result is the catalogue's scene load.
    Engine::Task<SceneHandle> LoadSingleSceneFromCatalogAsync(
        std::string sceneName, Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
        bool activeOnLoad = true);
    // Through the engine's scene loader, in single mode.
    Engine::Task<> LoadSingleSceneDirectAsync(std::string sceneName);
    // Every scene of `sceneNames` through the catalogue: the first replaces the loaded scenes, the
    // others are added; then `activesScene` becomes the active scene. No names: ArgumentException.
    Engine::Task<> LoadMultipleSceneAsync(std::string activesScene, std::vector<std::string> sceneNames);
    // Unloads a scene the catalogue loaded and releases what was tracked for it; no signals, and
    // the current name stays.
    Engine::Task<> UnloadSceneAsync(std::string sceneName);

private:
    static std::string& SceneName();

    std::shared_ptr<Engine::SignalBus> signalHub;
    std::shared_ptr<AssetLibrary::IGameAssets> GameAssets;
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow
