#pragma once
// The engine's asset catalogue: assets and scenes addressed by runtime keys, loaded through
// handles that complete on a later frame (AsyncOperationHandle.h).
//
// The index is the resource "AssetCatalog" (resources/AssetCatalog.json), read at first use:
//   {"assets": [
//      {"key": "AudioSource", "type": "Prefab", "path": "Prefabs/AudioSource", "labels": ["Preload"],
//       "guid": "5b2f0e7c-3a7d-4d55-9a43-2f3c1e1b6a10"},
//      {"key": "None_Texture", "type": "Sprite", "data": {"width": 2, "height": 2}},
//      {"key": "1.MainScene", "type": "Scene"},
//      {"key": "TestScene", "type": "Scene", "path": "Scenes/TestScene"}]}
// Types: Prefab, Sprite, Texture, AudioClip, Text, Json, Sequence, Scene. "path" names a resource
// without extension; descriptors (Sprite, Texture, AudioClip, Json, Sequence) may be given inline
// as "data" instead. A Scene is a scene document ("path", PrefabDocument.h) or a scene builder
// registered with the scene layer under "scene" (default: the key).
// Keys are the addresses, the GUIDs and the labels; an address or GUID finds one asset, a label
// every asset that carries it.
//
// Loads are shared: every load of one asset while it is loading or loaded gets the same operation
// and one more reference; when the last reference is released the asset is unloaded (a prefab's
// template is destroyed). A failed load (unknown key, missing or broken file) completes with its
// error and is forgotten, so the next request tries again.
//
// Main thread only. The catalogue works in the frame's EarlyUpdate phase: the runtime's own
// catalogue (Runtime::Current().Assets()) in the frame order, any other from a frame handler of
// its own on the current runtime's loop.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets/AssetTypes.h"
#include "engine/Assets/AsyncOperationHandle.h"
#include "engine/Assets/SceneInstance.h"
#include "engine/Kernel/Json.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Object.h"
#include "engine/Scene/Scene.h"

namespace Engine {

struct AssetEntry {
    std::string key;
    AssetType type = AssetType::Prefab;
    std::string path;
    std::vector<std::string> labels;
    std::string guid;
    std::string scene;
    Json::Value data;
};

// Where one asset comes from.
struct ResourceLocation {
    std::string PrimaryKey;  // the asset's address
    std::string InternalId;  // its resource path, or its address when it has none
    AssetType ResourceType = AssetType::Prefab;
    std::string Guid;
    std::vector<std::string> Labels;
};

// The result of a label load: one handle per asset (the label load holds their references).
using AssetList = std::vector<AsyncOperationHandle<>>;

namespace detail {
template <class T>
constexpr std::optional<AssetType> AssetTypeFor() {
    if constexpr (std::is_void_v<T>)
        return std::nullopt;
    else if constexpr (std::is_same_v<T, Prefab> || std::is_same_v<T, GameObject>)
        return AssetType::Prefab;
    else if constexpr (std::is_same_v<T, Sprite>)
        return AssetType::Sprite;
    else if constexpr (std::is_same_v<T, Texture2D>)
        return AssetType::Texture;
    else if constexpr (std::is_same_v<T, AudioClip>)
        return AssetType::AudioClip;
    else if constexpr (std::is_same_v<T, TextAsset>)
        return AssetType::Text;
    else if constexpr (std::is_same_v<T, JsonAsset>)
        return AssetType::Json;
    else if constexpr (std::is_same_v<T, SequenceAsset>)
        return AssetType::Sequence;
    else
        static_assert(sizeof(T) == 0, "Not an asset type of the catalogue");
}
}  // namespace detail

class FrameLoop;

class AssetCatalog {
public:
    static constexpr const char* kDefaultIndex = "AssetCatalog";

    // A catalogue apart from the runtime's, on the current runtime's loop.
    explicit AssetCatalog(std::string indexPath = kDefaultIndex);
    ~AssetCatalog();
    AssetCatalog(const AssetCatalog&) = delete;
    AssetCatalog& operator=(const AssetCatalog&) = delete;

    // --- the index ---------------------------------------------------------------------------
    // Reads the index now (otherwise at first use). A missing index is an empty catalogue (with a
    // warning); a broken one throws FormatException naming the file and the entry.
    void Load();
    const std::vector<AssetEntry>& Entries();
    // The asset with this address or GUID, or null.
    const AssetEntry* FindEntry(std::string_view addressOrGuid);
    // The assets a key finds (an address or GUID: one; a label: each asset with it, in index
    // order), of `type` when given.
    std::vector<ResourceLocation> Locate(std::string_view key, std::optional<AssetType> type = {});
    // Every key: the addresses, then the GUIDs, then the labels (each once).
    std::vector<std::string> Keys();

    // --- loads ---------------------------------------------------------------------------------
    // T: Prefab (or GameObject for the template root), Sprite, Texture2D, AudioClip, TextAsset,
    // JsonAsset, SequenceAsset, or void for any. An asset of another type fails with
    // InvalidKeyException.
    template <class T = void>
    AsyncOperationHandle<T> LoadAssetAsync(std::string_view key) {
        return AsyncOperationHandle<T>(LoadAsset(key, detail::AssetTypeFor<T>()));
    }
    AsyncOperationHandle<> LoadAssetAsync(const ResourceLocation& location);
    // Every asset (not scenes) that a label or key finds; fails when one of them fails, with the
    // first error, once all have completed.
    AsyncOperationHandle<AssetList> LoadAssetsAsync(std::string_view labelOrKey);
    // A scene asset. With `activateOnLoad` the scene is built and active when the handle
    // completes; without it the handle completes first and the result's Activate builds it.
    AsyncOperationHandle<SceneInstance> LoadSceneAsync(std::string_view key,
                                                       LoadSceneMode mode = LoadSceneMode::Single,
                                                       bool activateOnLoad = true);
    // Unloads the scene of a scene load (nothing to unload when it was never activated or is
    // already gone) and, with `autoReleaseHandle`, releases that load. Unloading the last loaded
    // scene fails with InvalidOperationException.
    AsyncOperationHandle<SceneInstance> UnloadSceneAsync(AsyncOperationHandle<SceneInstance> scene,
                                                         bool autoReleaseHandle = true);
    // A copy of a prefab, placed as `options` say; its components wake when it is made, after
    // options.beforeAwake. With `trackHandle` the copy holds the load until ReleaseInstance or
    // until it is destroyed; without it the returned handle does.
    AsyncOperationHandle<GameObject> InstantiateAsync(std::string_view key, InstantiateOptions options = {},
                                                      bool trackHandle = true);
    // Destroys a copy made by InstantiateAsync with tracking and releases its load; false (and
    // nothing done) for any other object.
    bool ReleaseInstance(GameObject& instance);
    // Everything is local: completes on the next frame, or fails for a key that finds nothing.
    AsyncOperationHandle<> DownloadDependenciesAsync(std::string_view key);

    // --- state ---------------------------------------------------------------------------------
    // References held on the asset's load (0 when it is not loading or loaded).
    int ReferenceCount(std::string_view addressOrGuid);
    size_t LoadedCount() const;
    size_t PendingCount() const;
    // Frames an asset load takes (at least 1, the default), for tests of progress.
    void SetLoadFrames(int frames);
    // Cancels pending loads, unloads everything and forgets the index (read again at next use).
    void Reset();

    // Moves the pending loads on (each frame's EarlyUpdate).
    void TickLoads();

private:
    friend class Runtime;
    // The runtime's catalogue: the runtime ticks it.
    AssetCatalog(std::string indexPath, FrameLoop& loop);
    struct Impl;
    std::shared_ptr<detail::AsyncOperation> LoadAsset(std::string_view key, std::optional<AssetType> type);
    std::shared_ptr<Impl> impl_;
};

}  // namespace Engine
