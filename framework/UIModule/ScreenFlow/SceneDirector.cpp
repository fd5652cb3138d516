/*
 * Runs scene changes as coroutines around one shared scene name. The three loading paths begin
 * alike: they fire the start signal, keep the old name, store the new one and start loading; after
 * the wait they fire the finish signal. The name lives in a slot of the current runtime, not in
 * the director, so screen ids follow a change before the load has finished. Unloading touches
 * neither the signals nor the name.
 */
#include "framework/UIModule/ScreenFlow/SceneDirector.h"

#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Tasks.h"
#include "engine/Runtime/Runtime.h"
#include "framework/UIModule/ScreenFlow/Signals/ScreenFlowSignals.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow {

using Signals::FinishLoadingNewSceneSignal;
using Signals::StartLoadingNewSceneSignal;

// The catalogue frees assets by reference count as they are released, so there is no separate
// sweep of unused assets to start after a load.

SceneDirector::SceneDirector(std::shared_ptr<Engine::SignalBus> signalHub_,
                             std::shared_ptr<AssetLibrary::IGameAssets> gameAssets)
    : signalHub(std::move(signalHub_)), GameAssets(std::move(gameAssets)) {
    // Both checks read the members, because the parameters were moved from in the initialiser list
    // and are null by now. GameAssets and gameAssets differ only in case; testing the parameter
    // would throw on every construction.
    if (!signalHub) throw Engine::ArgumentNullException("signalHub");
    if (!GameAssets) throw Engine::ArgumentNullException("gameAssets");
}

namespace {
struct CurrentScene {
    std::string name;
};
}  // namespace

std::string& SceneDirector::SceneName() {
    return Engine::Runtime::Current().Slot<CurrentScene>().name;
}

const std::string& SceneDirector::CurrentSceneName() {
    return SceneName();
}

Engine::Task<SceneDirector::SceneHandle> SceneDirector::LoadSingleSceneAsync(std::string sceneName,
                                                                             Engine::LoadSceneMode loadMode,
                                                                             bool activeOnLoad) {
    return LoadSingleSceneFromCatalogAsync(std::move(sceneName), loadMode, activeOnLoad);
}

// The coroutines keep their own references to the services: the director may go while they wait.
Engine::Task<SceneDirector::SceneHandle> SceneDirector::LoadSingleSceneFromCatalogAsync(
    std::string sceneName, Engine::LoadSceneMode loadMode, bool activeOnLoad) {
    auto bus = signalHub;
    auto assets = GameAssets;
    bus->Fire(StartLoadingNewSceneSignal{});
    // A copy, since SceneName returns a reference to the string that the next line overwrites.
    // Going from "A" to "B", lastScene keeps "A", the name whose assets are released below.
    std::string lastScene = SceneName();
    SceneName() = sceneName;
    SceneHandle handle = assets->LoadSceneAsync(sceneName, loadMode, activeOnLoad);
    co_await handle;
    assets->UnloadUnusedAssets(lastScene);
    bus->Fire(FinishLoadingNewSceneSignal{});
    co_return handle;
}

Engine::Task<> SceneDirector::LoadSingleSceneDirectAsync(std::string sceneName) {
    auto bus = signalHub;
    auto assets = GameAssets;
    bus->Fire(StartLoadingNewSceneSignal{});
    std::string lastScene = SceneName();
    SceneName() = sceneName;
    co_await Engine::SceneManager::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Single);
    assets->UnloadUnusedAssets(lastScene);
    bus->Fire(FinishLoadingNewSceneSignal{});
}

Engine::Task<> SceneDirector::LoadMultipleSceneAsync(std::string activesScene,
                                                     std::vector<std::string> sceneNames) {
    // Checked before the start signal and before the name changes, so an empty list leaves the
    // current scene's state as it was.
    if (sceneNames.empty()) throw Engine::ArgumentException("There is no scene to load.", "sceneNames");
    auto bus = signalHub;
    auto assets = GameAssets;
    bus->Fire(StartLoadingNewSceneSignal{});
    std::string lastScene = SceneName();
    SceneName() = activesScene;
    std::vector<Engine::Task<>> loads;
    loads.reserve(sceneNames.size());
    for (size_t i = 0; i < sceneNames.size(); ++i) {
        // For {"Main", "Hud"}, Main loads as Single and Hud as Additive; a second Single load
        // would replace the scene before it.
        const auto mode = i == 0 ? Engine::LoadSceneMode::Single : Engine::LoadSceneMode::Additive;
        loads.push_back(Engine::AsVoid(assets->LoadSceneAsync(sceneNames[i], mode, true).ToTask()));
    }
    // Released at once, while the new scenes still load.
    assets->UnloadUnusedAssets(lastScene);
    co_await Engine::WhenAll(std::move(loads));
    // Has to follow WhenAll, since a scene must be loaded before it can become active. On failure
    // only a warning is logged: the finish signal still fires and CurrentSceneName keeps returning
    // activesScene.
    if (!Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByName(activesScene)))
        Engine::Debug::LogWarning("The scene " + activesScene + " is not loaded; the active scene stays " +
                                  Engine::SceneManager::GetActiveScene().Name());
    bus->Fire(FinishLoadingNewSceneSignal{});
}

Engine::Task<> SceneDirector::UnloadSceneAsync(std::string sceneName) {
    auto assets = GameAssets;
    SceneHandle unload = assets->UnloadSceneAsync(sceneName);
    // With an invalid handle there is nothing to wait for, but the assets tracked under the name
    // are still released.
    if (unload.IsValid()) {
        co_await unload;
    }
    assets->UnloadUnusedAssets(sceneName);
}

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow
