#pragma once
// Loads every asset of a label (scenes left out) and records the loads of keys that are GUIDs in
// the asset service's maps: as loading while they load, then as loaded. Its handle's result is
// the list of the label's load handles, in catalogue order.
//
// References: the operation holds one on each asset it loads (given back when its own handle is
// released); the service holds one more on each load it records (given back by ReleaseAsset).
// When one of the loads fails, the others are still recorded and the operation fails with the
// first error once all are done; a failed load is not recorded. Keys loaded this way are never
// recorded for auto-unload.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Assets/AssetCatalog.h"
#include "framework/AssetLibrary/CustomOperation.h"
#include "framework/AssetLibrary/IGameAssets.h"

namespace Grundwerk::Scripts::AssetLibrary {

class LoadAssetsByLabelOperation : public std::enable_shared_from_this<LoadAssetsByLabelOperation> {
public:
    // A missing map is replaced by a new empty one.
    LoadAssetsByLabelOperation(Engine::AssetCatalog& catalog, std::shared_ptr<AssetMap> loadedDictionary,
                               std::shared_ptr<AssetMap> loadingDictionary, std::string label);

    // Starts the loads (once); the handle holds the operation's one reference.
    Engine::AsyncOperationHandle<Engine::AssetList> Start();

    // True and the internal id only when the catalogue finds exactly one location for `key`.
    static bool TryGetKeyLocationID(Engine::AssetCatalog& catalog, const std::string& key,
                                    std::string& internalId);

private:
    void DoTask();
    void OnLoadDone(const std::string& internalId, const Engine::AsyncOperationHandle<>& handle);
    // The operation has to be done now: every load is finished here.
    void FinishNow();
    void Complete();

    Engine::AssetCatalog& catalog_;
    std::string _label;
    std::shared_ptr<AssetMap> _loadedDictionary;
    std::shared_ptr<AssetMap> _loadingDictionary;

    std::weak_ptr<Operation> op_;
    std::vector<Engine::AsyncOperationHandle<>> handles_;
    // By internal id; the first handle of an id wins.
    std::unordered_map<std::string, Engine::AsyncOperationHandle<>> byInternalId_;
    std::unordered_map<std::string, Engine::AsyncOperationHandle<>> completedById_;
    // The keys recorded as loading, with their handles.
    std::vector<std::pair<std::string, Engine::AsyncOperationHandle<>>> recorded_;
    size_t pending_ = 0;
    bool started_ = false;
    bool recording_ = false;
    bool completed_ = false;
};

}  // namespace Grundwerk::Scripts::AssetLibrary
