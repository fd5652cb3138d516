#pragma once
// The one way the system loads assets and scenes by key from the asset catalogue and gives them
// back (GameAssets implements it).
//
// Keys are address texts, GUID texts or the runtime keys of references. One handle is shared per
// key: every request of a key that is loading or loaded gets the same handle, and the service
// owns it: ReleaseAsset gives it back, whoever else asked. Loads made with auto-unload are
// released with the scene named at their completion (UnloadUnusedAssets).
//
// The typed forms (LoadAssetAsync<T>, ForceLoadAsset<T>, PreloadAsync<T>) sit on the untyped
// operations: T is what the catalogue loads (GameObject for a prefab's template root, Sprite,
// AudioClip ...; void for anything).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Assets/AssetCatalog.h"
#include "engine/Assets/AsyncOperationHandle.h"
#include "engine/Assets/SceneInstance.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Task.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Scene.h"
#include "framework/AssetLibrary/AssetReference.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Grundwerk::Scripts::AssetLibrary {

// Untyped handles by runtime key.
using AssetMap = std::unordered_map<std::string, Engine::AsyncOperationHandle<>>;

// How the assets of several keys are combined.
enum class MergeMode {
    None = 0,          // those of the first key that finds any
    UseFirst = 0,      // the same
    Union = 1,         // those any key finds
    Intersection = 2,  // those every key finds
};

namespace detail {
// Logs "Unable to load load assets {key}, error: {message}" to the engine's log.
void LogUnableToLoad(std::string_view key, const std::exception& error);
}  // namespace detail

class IGameAssets {
public:
    virtual ~IGameAssets() = default;

    // The catalogue's download of everything the label or keys need (not released by itself).
    virtual Engine::AsyncOperationHandle<> DownloadDependenciesAsync(const AssetLabelReference& label) = 0;
    virtual Engine::AsyncOperationHandle<> DownloadDependenciesAsync(
        const std::vector<std::string>& keys, MergeMode mode = MergeMode::Intersection) = 0;

    // A scene by key, recorded for auto-unload under the key's own text.
    virtual Engine::AsyncOperationHandle<Engine::SceneInstance> LoadSceneAsync(
        const std::string& key, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single,
        bool activeOnLoad = true) = 0;
    virtual Engine::AsyncOperationHandle<Engine::SceneInstance> LoadSceneAsync(
        const AssetReference& scene, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single,
        bool activeOnLoad = true) = 0;
    // The unload of a loaded scene (its load is released with it), or an empty handle.
    virtual Engine::AsyncOperationHandle<Engine::SceneInstance> UnloadSceneAsync(const std::string& key) = 0;
    virtual Engine::AsyncOperationHandle<Engine::SceneInstance> UnloadSceneAsync(
        const AssetReference& scene) = 0;
    // Releases (or unloads) every key recorded under `sceneName`, then forgets the record.
    virtual void UnloadUnusedAssets(const std::string& sceneName) = 0;

    // Every asset of the label; the keys that are GUIDs are recorded as loading, then loaded.
    virtual Engine::AsyncOperationHandle<Engine::AssetList> LoadAssetsByLabelAsync(
        const std::string& label) = 0;

    // The shared load of `key` as `type` (any type when none).
    virtual Engine::AsyncOperationHandle<> LoadAssetAsync(const std::string& key,
                                                          std::optional<Engine::AssetType> type,
                                                          bool isAutoUnload,
                                                          const std::string& targetScene) = 0;
    // By reference: an invalid runtime key throws InvalidKeyException.
    virtual Engine::AsyncOperationHandle<> LoadAssetAsync(const AssetReference& reference,
                                                          std::optional<Engine::AssetType> type,
                                                          bool isAutoUnload) = 0;
    // The same load, finished inside the call (the main loop is not stepped).
    virtual Engine::AsyncOperationHandle<> ForceLoadAsset(const std::string& key,
                                                          std::optional<Engine::AssetType> type,
                                                          bool isAutoUnload) = 0;

    virtual void ReleaseAsset(const std::string& key) = 0;
    virtual void ReleaseAsset(const AssetReference& reference) = 0;

    // A copy of the prefab `key` at a world position and rotation under `parent`; errors fault the
    // task. With `trackHandle` the copy holds its prefab until DestroyAssetInstance or until it is
    // destroyed.
    virtual Engine::Task<Engine::Handle<Engine::GameObject>> InstantiateAsync(
        const std::string& key, Engine::Vector3 position, Engine::Quaternion rotation,
        Engine::Transform* parent = nullptr, bool trackHandle = true) = 0;
    // The catalogue's release of a copy it made; false for any other object.
    virtual bool DestroyAssetInstance(Engine::GameObject& instance) = 0;

    // The live map of loads under way (not a copy).
    virtual AssetMap& GetLoadingAssets() = 0;

    // --- typed forms ---------------------------------------------------------------------------
    template <class T = void>
    Engine::AsyncOperationHandle<T> LoadAssetAsync(const std::string& key, bool isAutoUnload = true,
                                                   const std::string& targetScene = {}) {
        return Typed<T>(LoadAssetAsync(key, Engine::detail::AssetTypeFor<T>(), isAutoUnload, targetScene),
                        key);
    }
    template <class T = void>
    Engine::AsyncOperationHandle<T> LoadAssetAsync(const AssetReference& reference,
                                                   bool isAutoUnload = true) {
        return Typed<T>(LoadAssetAsync(reference, Engine::detail::AssetTypeFor<T>(), isAutoUnload),
                        reference.RuntimeKey());
    }
    // The asset itself (null when the load failed).
    template <class T = void>
    typename Engine::AsyncOperationHandle<T>::ResultType ForceLoadAsset(const std::string& key,
                                                                        bool isAutoUnload = true) {
        return Typed<T>(ForceLoadAsset(key, Engine::detail::AssetTypeFor<T>(), isAutoUnload), key).Result();
    }
    // One handle per key, in key order, each loaded with auto-unload under `targetScene` (the
    // scene active at completion when empty). No keys: ArgumentException "keys".
    template <class T = void>
    std::vector<Engine::AsyncOperationHandle<T>> PreloadAsync(const std::string& targetScene,
                                                              const std::vector<std::string>& keys) {
        if (keys.empty()) throw Engine::ArgumentException("keys");
        std::vector<Engine::AsyncOperationHandle<T>> handles;
        handles.reserve(keys.size());
        for (const auto& key : keys) handles.push_back(LoadAssetAsync<T>(key, true, targetScene));
        return handles;
    }

private:
    // A handle of another result type is logged and answered with an empty handle; the stored
    // load stays as it is.
    template <class T>
    static Engine::AsyncOperationHandle<T> Typed(const Engine::AsyncOperationHandle<>& handle,
                                                 const std::string& key) {
        if constexpr (std::is_void_v<T>) {
            return handle;
        } else {
            try {
                return handle.template Convert<T>();
            } catch (const std::exception& e) {
                detail::LogUnableToLoad(key, e);
                return {};
            }
        }
    }
};

}  // namespace Grundwerk::Scripts::AssetLibrary
