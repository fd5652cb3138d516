#pragma once
// IGameAssets over the engine's asset catalogue.
//
// Beside the catalogue's own sharing it keeps one handle per key (holding one reference on the
// catalogue's side, however often it hands the handle out), records auto-unload loads under a
// scene name, and offers a load that finishes inside the call.
//
// A load that fails inside the catalogue is forgotten when it completes: its reference is given
// back (the handle becomes invalid; whoever awaits it gets the error) and the next request of the
// key loads again.
//
// Main thread only. The catalogue must outlive the service.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Assets/AssetCatalog.h"
#include "framework/AssetLibrary/IGameAssets.h"

namespace Grundwerk::Scripts::AssetLibrary {

class GameAssets final : public IGameAssets {
public:
    // Over the current runtime's catalogue.
    GameAssets();
    // Over another catalogue (tests, tools).
    explicit GameAssets(Engine::AssetCatalog& catalog);
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

    using IGameAssets::ForceLoadAsset;
    using IGameAssets::LoadAssetAsync;

    Engine::AsyncOperationHandle<> DownloadDependenciesAsync(const AssetLabelReference& label) override;
    // Fails (on the next frame) when the keys, merged, find nothing.
    Engine::AsyncOperationHandle<> DownloadDependenciesAsync(
        const std::vector<std::string>& keys, MergeMode mode = MergeMode::Intersection) override;

    Engine::AsyncOperationHandle<Engine::SceneInstance> LoadSceneAsync(
        const std::string& key, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single,
        bool activeOnLoad = true) override;
    Engine::AsyncOperationHandle<Engine::SceneInstance> LoadSceneAsync(
        const AssetReference& scene, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single,
        bool activeOnLoad = true) override;
    // A key that is not a scene load is left alone (with the error logged).
    Engine::AsyncOperationHandle<Engine::SceneInstance> UnloadSceneAsync(const std::string& key) override;
    Engine::AsyncOperationHandle<Engine::SceneInstance> UnloadSceneAsync(
        const AssetReference& scene) override;
    void UnloadUnusedAssets(const std::string& sceneName) override;

    Engine::AsyncOperationHandle<Engine::AssetList> LoadAssetsByLabelAsync(const std::string& label) override;

    Engine::AsyncOperationHandle<> LoadAssetAsync(const std::string& key,
                                                  std::optional<Engine::AssetType> type, bool isAutoUnload,
                                                  const std::string& targetScene) override;
    Engine::AsyncOperationHandle<> LoadAssetAsync(const AssetReference& reference,
                                                  std::optional<Engine::AssetType> type,
                                                  bool isAutoUnload) override;
    Engine::AsyncOperationHandle<> ForceLoadAsset(const std::string& key,
                                                  std::optional<Engine::AssetType> type,
                                                  bool isAutoUnload) override;

    void ReleaseAsset(const std::string& key) override;
    void ReleaseAsset(const AssetReference& reference) override;

    Engine::Task<Engine::Handle<Engine::GameObject>> InstantiateAsync(const std::string& key,
                                                                      Engine::Vector3 position,
                                                                      Engine::Quaternion rotation,
                                                                      Engine::Transform* parent = nullptr,
                                                                      bool trackHandle = true) override;
    bool DestroyAssetInstance(Engine::GameObject& instance) override;

    AssetMap& GetLoadingAssets() override { return *state_->loadingAssets; }

    // The completed loads and the auto-unload records (for tests and tools).
    const AssetMap& LoadedAssets() const { return *state_->loadedAssets; }
    const AssetMap& LoadedScenes() const { return state_->loadedScenes; }
    const std::unordered_map<std::string, std::vector<std::string>>& AssetsAutoUnloadByScene() const {
        return state_->assetsAutoUnloadByScene;
    }

private:
    enum class Completed { Assets, Scenes };
    // Shared with the completion callbacks, which may outlive the service.
    struct State {
        std::shared_ptr<AssetMap> loadingAssets;
        std::shared_ptr<AssetMap> loadedAssets;
        AssetMap loadedScenes;
        std::unordered_map<std::string, std::vector<std::string>> assetsAutoUnloadByScene;

        AssetMap& CompletedMap(Completed which) {
            return which == Completed::Assets ? *loadedAssets : loadedScenes;
        }
        void TrackingAssetByScene(const std::string& key, const std::string& targetScene);
    };

    Engine::AsyncOperationHandle<> InternalLoadAsync(
        Completed completed, const std::function<Engine::AsyncOperationHandle<>()>& start,
        const std::string& key, bool isAutoUnload = true, const std::string& targetScene = {});
    static void OnLoadCompleted(const std::shared_ptr<State>& state, Completed completed,
                                const std::string& key, bool isAutoUnload, const std::string& targetScene,
                                Engine::AsyncOperationHandle<> handle);
    std::optional<Engine::AsyncOperationHandle<>> TryRemoveHandle(const std::string& key);
    // Whether the key's handle (loading or loaded) is a scene load.
    bool IsSceneLoad(const std::string& key);

    Engine::AssetCatalog& catalog_;
    std::shared_ptr<State> state_;
};

}  // namespace Grundwerk::Scripts::AssetLibrary
