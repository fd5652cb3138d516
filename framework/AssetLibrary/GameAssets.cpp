/*
 * Loads assets and scenes through the catalogue and shares one handle among the requests for a
 * key. A request looks in the completed map of its kind, then in the loading map, and only then
 * starts a load; completion moves the handle from the loading map to the completed one, or forgets
 * it on failure. Releasing and unloading first take the handle out of its map, which also tells a
 * load still under way that its completion no longer counts. Downloads and prefab copies go
 * straight to the catalogue or to an operation of their own and leave these maps alone.
 */
#include "framework/AssetLibrary/GameAssets.h"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/Assets/AssetErrors.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "framework/AssetLibrary/CustomOperation.h"
#include "framework/AssetLibrary/LoadAssetsByLabelOperation.h"

namespace Grundwerk::Scripts::AssetLibrary {

using Engine::AsyncOperationHandle;
using Engine::AsyncOperationStatus;

namespace detail {
void LogUnableToLoad(std::string_view key, const std::exception& error) {
    Engine::Debug::LogError("Unable to load load assets " + std::string(key) + ", error: " + error.what());
}
}  // namespace detail

namespace {
// Only the room reserved at the start: the maps grow past these sizes.
constexpr size_t kLoadingCapacity = 20;
constexpr size_t kLoadedCapacity = 100;

std::string CannotMessage(const std::string& key) {
    return "[GameAssets] Cannot ReleaseAsset RuntimeKey '" + key + "': It is not loading or loaded.";
}
}  // namespace

GameAssets::GameAssets() : GameAssets(Engine::Runtime::Current().Assets()) {}

GameAssets::GameAssets(Engine::AssetCatalog& catalog) : catalog_(catalog), state_(std::make_shared<State>()) {
    state_->loadingAssets = std::make_shared<AssetMap>();
    state_->loadingAssets->reserve(kLoadingCapacity);
    state_->loadedAssets = std::make_shared<AssetMap>();
    state_->loadedAssets->reserve(kLoadedCapacity);
}

// --- shared loads -------------------------------------------------------------------------------

AsyncOperationHandle<> GameAssets::InternalLoadAsync(Completed completed,
                                                     const std::function<AsyncOperationHandle<>()>& start,
                                                     const std::string& key, bool isAutoUnload,
                                                     const std::string& targetScene) {
    AsyncOperationHandle<> started;
    try {
        AssetMap& done = state_->CompletedMap(completed);
        // A repeated request returns here or from the loading map below, so its isAutoUnload and
        // targetScene are ignored: those of the request that started the load decide.
        if (auto it = done.find(key); it != done.end()) return it->second;
        AssetMap& loading = *state_->loadingAssets;
        if (auto it = loading.find(key); it != loading.end()) return it->second;
        started = start();
        // Stored before the callback is registered, because OnLoadCompleted ignores a handle that
        // it cannot find under the key.
        loading[key] = started;
        // The callback must not keep the maps alive: once the service and its state are gone, a
        // late completion does nothing.
        std::weak_ptr<State> weak = state_;
        started.OnCompleted([weak, completed, key, isAutoUnload, targetScene](AsyncOperationHandle<> handle) {
            if (auto state = weak.lock())
                OnLoadCompleted(state, completed, key, isAutoUnload, targetScene, handle);
        });
        return started;
    } catch (const std::exception& e) {
        detail::LogUnableToLoad(key, e);
        // Only what this call started is forgotten: a stored load of the key stays the service's.
        if (started.IsValid()) {
            auto it = state_->loadingAssets->find(key);
            if (it != state_->loadingAssets->end() && it->second == started) state_->loadingAssets->erase(it);
            started.Release();
        }
        return {};
    }
}

void GameAssets::OnLoadCompleted(const std::shared_ptr<State>& state, Completed completed,
                                 const std::string& key, bool isAutoUnload, const std::string& targetScene,
                                 AsyncOperationHandle<> handle) {
    AssetMap& loading = *state->loadingAssets;
    auto it = loading.find(key);
    // Released (or released and requested again) while it loaded: not this load's key any more.
    if (it == loading.end() || !(it->second == handle)) return;
    if (handle.Status() != AsyncOperationStatus::Succeeded) {
        // A failure must not stick: forget it so that the next request loads again.
        loading.erase(it);
        // Gives back the service's reference; the checks skip a handle whose references are
        // already gone.
        if (handle.IsValid() && handle.ReferenceCount() > 0) handle.Release();
        return;
    }
    // Recorded only on success, so a failed load leaves no key behind for UnloadUnusedAssets.
    if (isAutoUnload) state->TrackingAssetByScene(key, targetScene);
    state->CompletedMap(completed)[key] = handle;
    loading.erase(key);
}

void GameAssets::State::TrackingAssetByScene(const std::string& key, const std::string& targetScene) {
    // The active scene is read at completion, not at the request: a load asked for in scene A that
    // finishes after B became active is recorded under B.
    const std::string scene =
        targetScene.empty() ? Engine::SceneManager::GetActiveScene().Name() : targetScene;
    // Releasing a key does not remove it from this list. A key loaded, released and loaded again
    // under one scene stands here twice, and the second release finds nothing and logs a warning.
    assetsAutoUnloadByScene[scene].push_back(key);
}

AsyncOperationHandle<> GameAssets::LoadAssetAsync(const std::string& key,
                                                  std::optional<Engine::AssetType> type, bool isAutoUnload,
                                                  const std::string& targetScene) {
    // Captures by reference, which holds because InternalLoadAsync calls it before returning and
    // does not store it.
    auto start = [&]() -> AsyncOperationHandle<> {
        if (!type) return catalog_.LoadAssetAsync<void>(key);
        Engine::ResourceLocation location;
        location.PrimaryKey = key;
        location.ResourceType = *type;
        return catalog_.LoadAssetAsync(location);
    };
    return InternalLoadAsync(Completed::Assets, start, key, isAutoUnload, targetScene);
}

AsyncOperationHandle<> GameAssets::LoadAssetAsync(const AssetReference& reference,
                                                  std::optional<Engine::AssetType> type, bool isAutoUnload) {
    // Checked outside InternalLoadAsync's try block, so a bad reference throws to the caller,
    // whereas an exception while starting the load is logged and gives an empty handle.
    CheckRuntimeKey(reference);
    return LoadAssetAsync(reference.RuntimeKey(), type, isAutoUnload, std::string());
}

AsyncOperationHandle<> GameAssets::ForceLoadAsset(const std::string& key,
                                                  std::optional<Engine::AssetType> type, bool isAutoUnload) {
    AsyncOperationHandle<> handle = LoadAssetAsync(key, type, isAutoUnload, std::string());
    // An empty handle means that the start failed and was logged already. A load begun by an
    // earlier request is joined here and finished for its other holders too.
    if (!handle.IsValid() || handle.IsDone()) return handle;
    // Finishes the load here: blocking the one main loop would wait for ever.
    handle.WaitForCompletion();
    return handle;
}

// --- scenes -------------------------------------------------------------------------------------

Engine::AsyncOperationHandle<Engine::SceneInstance> GameAssets::LoadSceneAsync(const std::string& key,
                                                                               Engine::LoadSceneMode mode,
                                                                               bool activeOnLoad) {
    auto start = [&]() -> AsyncOperationHandle<> { return catalog_.LoadSceneAsync(key, mode, activeOnLoad); };
    // Scene loads share the loading map with asset loads; only the completed map differs.
    AsyncOperationHandle<> handle = InternalLoadAsync(Completed::Scenes, start, key, true, key);
    try {
        // If the key is already loading as an asset, the shared handle has another result type.
        // The failed conversion gives this caller an empty handle and leaves the stored load in
        // place.
        return handle.Convert<Engine::SceneInstance>();
    } catch (const std::exception& e) {
        detail::LogUnableToLoad(key, e);
        return {};
    }
}

Engine::AsyncOperationHandle<Engine::SceneInstance> GameAssets::LoadSceneAsync(const AssetReference& scene,
                                                                               Engine::LoadSceneMode mode,
                                                                               bool activeOnLoad) {
    return LoadSceneAsync(scene.RuntimeKey(), mode, activeOnLoad);
}

bool GameAssets::IsSceneLoad(const std::string& key) {
    if (state_->loadedScenes.count(key)) return true;
    if (state_->loadedAssets->count(key)) return false;
    if (!state_->loadingAssets->count(key)) return true;  // not held: TryRemoveHandle reports it
    // The loading map does not tell scenes from assets, so the catalogue's entry decides. A
    // loading key without an entry counts as no scene.
    const Engine::AssetEntry* entry = catalog_.FindEntry(key);
    return entry && entry->type == Engine::AssetType::Scene;
}

Engine::AsyncOperationHandle<Engine::SceneInstance> GameAssets::UnloadSceneAsync(const std::string& key) {
    try {
        // The catalogue would read another load's result as a scene.
        if (!IsSceneLoad(key)) throw Engine::InvalidOperationException("'" + key + "' is not a scene load.");
        // Removed before the unload starts, so a later request for the key begins a new load
        // instead of getting the handle of a scene on its way out.
        std::optional<AsyncOperationHandle<>> handle = TryRemoveHandle(key);
        if (handle && handle->IsValid())
            return catalog_.UnloadSceneAsync(handle->Convert<Engine::SceneInstance>(), true);
    } catch (const std::exception&) {
        Engine::Debug::LogError("[GameAssets] Unable to Unload Scene " + key);
    }
    return {};
}

Engine::AsyncOperationHandle<Engine::SceneInstance> GameAssets::UnloadSceneAsync(
    const AssetReference& scene) {
    return UnloadSceneAsync(scene.RuntimeKey());
}

void GameAssets::UnloadUnusedAssets(const std::string& sceneName) {
    if (sceneName.empty()) return;
    auto it = state_->assetsAutoUnloadByScene.find(sceneName);
    if (it == state_->assetsAutoUnloadByScene.end()) return;
    // Taken out first: what the releases set off may record new loads.
    std::vector<std::string> keys = std::move(it->second);
    state_->assetsAutoUnloadByScene.erase(it);
    for (const auto& key : keys) {
        if (state_->loadedScenes.count(key)) {
            // The unload is started but not waited for.
            static_cast<void>(UnloadSceneAsync(key));
        } else {
            // A key released by hand in the meantime only causes a warning here, and the loop goes
            // on.
            ReleaseAsset(key);
        }
    }
}

// --- release ------------------------------------------------------------------------------------

std::optional<AsyncOperationHandle<>> GameAssets::TryRemoveHandle(const std::string& key) {
    // One call removes one entry at most, the loading map being searched first.
    for (AssetMap* map : {state_->loadingAssets.get(), state_->loadedAssets.get(), &state_->loadedScenes}) {
        auto it = map->find(key);
        if (it == map->end()) continue;
        // Copied before the erase, which destroys the map's own handle.
        AsyncOperationHandle<> handle = it->second;
        map->erase(it);
        return handle;
    }
    Engine::Debug::LogWarning(CannotMessage(key));
    return std::nullopt;
}

void GameAssets::ReleaseAsset(const std::string& key) {
    try {
        std::optional<AsyncOperationHandle<>> handle = TryRemoveHandle(key);
        // If the load is still under way, OnLoadCompleted will find no matching entry and store
        // nothing.
        if (handle && handle->IsValid()) handle->Release();
    } catch (const std::exception&) {
        Engine::Debug::LogError("[GameAssets] Unable to Release " + key);
    }
}

void GameAssets::ReleaseAsset(const AssetReference& reference) {
    CheckRuntimeKey(reference);
    ReleaseAsset(reference.RuntimeKey());
}

// --- labels, downloads, instances ---------------------------------------------------------------

Engine::AsyncOperationHandle<Engine::AssetList> GameAssets::LoadAssetsByLabelAsync(const std::string& label) {
    // Gets the service's own asset maps, not copies, so entries the operation makes there are seen
    // by later requests and releases.
    auto operation = std::make_shared<LoadAssetsByLabelOperation>(catalog_, state_->loadedAssets,
                                                                  state_->loadingAssets, label);
    return operation->Start();
}

AsyncOperationHandle<> GameAssets::DownloadDependenciesAsync(const AssetLabelReference& label) {
    return catalog_.DownloadDependenciesAsync(label.RuntimeKey());
}

AsyncOperationHandle<> GameAssets::DownloadDependenciesAsync(const std::vector<std::string>& keys,
                                                             MergeMode mode) {
    std::string names;
    for (const auto& key : keys) names += (names.empty() ? "'" : ", '") + key + "'";
    std::exception_ptr error;
    std::vector<std::string> merged;
    // Errors are kept for the operation, so the caller meets them through the handle and not as an
    // exception from this call.
    try {
        bool first = true;
        for (const auto& key : keys) {
            std::vector<std::string> found;
            for (const auto& location : catalog_.Locate(key)) found.push_back(location.PrimaryKey);
            // With two keys that find {a, b} and {b, c}, Union gives a, b, c, Intersection gives
            // b, and None or UseFirst gives a, b.
            if (mode == MergeMode::Union) {
                for (auto& f : found)
                    if (std::find(merged.begin(), merged.end(), f) == merged.end()) merged.push_back(f);
            } else if (mode == MergeMode::Intersection) {
                // Testing for an empty list instead would be wrong: for {a}, {b}, {b} the second
                // key empties the list, and the third would fill it again with b.
                if (first)
                    merged = found;
                else
                    std::erase_if(merged, [&](const std::string& m) {
                        return std::find(found.begin(), found.end(), m) == found.end();
                    });
            } else if (merged.empty()) {
                // None and UseFirst are the same value, so both come here. Later keys are still
                // looked up, and an exception from one of them still fails the download.
                merged = found;
            }
            first = false;
        }
        // An empty key list ends here too, with '' as the name in the message.
        if (merged.empty())
            throw Engine::InvalidKeyException("No asset found for the keys " +
                                              (names.empty() ? "''" : names) + ".");
    } catch (...) {
        error = std::current_exception();
    }
    OperationPtr op = NewOperation("DownloadDependencies " + names, [error](Operation& o) {
        // Everything is local: nothing to fetch.
        if (error) std::rethrow_exception(error);
        o.Succeed(nullptr, nullptr);
    });
    // Completion is put off so that the caller can attach callbacks to a pending handle first;
    // WaitForCompletion can finish it sooner.
    FinishNextFrame(op);
    return AsyncOperationHandle<>(op);
}

Engine::Task<Engine::Handle<Engine::GameObject>> GameAssets::InstantiateAsync(const std::string& key,
                                                                              Engine::Vector3 position,
                                                                              Engine::Quaternion rotation,
                                                                              Engine::Transform* parent,
                                                                              bool trackHandle) {
    Engine::InstantiateOptions options;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    // The copy is not entered in the key maps, so ReleaseAsset does not reach it;
    // DestroyAssetInstance is its way back.
    AsyncOperationHandle<Engine::GameObject> handle = catalog_.InstantiateAsync(key, options, trackHandle);
    // A failed load throws here and so faults the returned task.
    Engine::GameObject* instance = co_await handle;
    co_return Engine::Handle<Engine::GameObject>(instance);
}

bool GameAssets::DestroyAssetInstance(Engine::GameObject& instance) {
    return catalog_.ReleaseInstance(instance);
}

}  // namespace Grundwerk::Scripts::AssetLibrary
