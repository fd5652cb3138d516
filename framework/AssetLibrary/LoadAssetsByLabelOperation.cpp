/*
 * Runs one label load from its start to the bookkeeping at its end. Start creates the operation,
 * and DoTask begins the loads and enters matching GUID keys in the shared loading map. Completions
 * count pending_ down; the last one, or a forced wait in FinishNow, leads to Complete, which
 * settles the recorded keys and then the operation. The object must already be owned by a
 * shared_ptr when Start is called, since the callbacks hold it through shared_from_this.
 */
#include "framework/AssetLibrary/LoadAssetsByLabelOperation.h"

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Guid.h"

namespace Grundwerk::Scripts::AssetLibrary {

using Engine::AsyncOperationHandle;
using Engine::AsyncOperationStatus;

LoadAssetsByLabelOperation::LoadAssetsByLabelOperation(Engine::AssetCatalog& catalog,
                                                       std::shared_ptr<AssetMap> loadedDictionary,
                                                       std::shared_ptr<AssetMap> loadingDictionary,
                                                       std::string label)
    : catalog_(catalog),
      _label(std::move(label)),
      _loadedDictionary(loadedDictionary ? std::move(loadedDictionary) : std::make_shared<AssetMap>()),
      _loadingDictionary(loadingDictionary ? std::move(loadingDictionary) : std::make_shared<AssetMap>()) {}

AsyncOperationHandle<Engine::AssetList> LoadAssetsByLabelOperation::Start() {
    if (started_) throw Engine::InvalidOperationException("The label load of '" + _label + "' has started.");
    started_ = true;
    auto self = shared_from_this();
    OperationPtr op = NewOperation(_label, [self](Operation&) { self->FinishNow(); });
    // The callback given to the operation owns this object, so the way back is a weak pointer; two
    // strong ones could keep each other alive.
    op_ = op;
    try {
        DoTask();
        for (auto& h : handles_) op->dependencies.push_back(h.Operation());
    } catch (...) {
        for (auto& h : handles_)
            if (h.IsValid()) h.Release();
        handles_.clear();
        op->Fail(std::current_exception());
        return AsyncOperationHandle<Engine::AssetList>(op);
    }
    // Without loads the operation still completes on a later frame, as every load does.
    if (handles_.empty()) FinishNextFrame(op);
    return AsyncOperationHandle<Engine::AssetList>(op);
}

void LoadAssetsByLabelOperation::DoTask() {
    std::vector<Engine::ResourceLocation> locations = catalog_.Locate(_label);
    // Scenes go before pending_ is set, so that it counts only loads that are really started.
    std::erase_if(locations, [](const Engine::ResourceLocation& l) {
        return l.ResourceType == Engine::AssetType::Scene;
    });
    // The completions may come inside this loop (a load that is done already): they are only
    // counted until every key is recorded.
    recording_ = true;
    // The full count is set before the first load: with 3 locations and one already loaded,
    // pending_ goes from 3 to 2 inside the loop.
    pending_ = locations.size();
    for (const auto& location : locations) {
        AsyncOperationHandle<> handle = catalog_.LoadAssetAsync(location);
        handles_.push_back(handle);
        byInternalId_.try_emplace(location.InternalId, handle);
        // Held until every load is done, so that the recorded keys move on even when the
        // operation's own handle is released first.
        auto self = shared_from_this();
        const std::string id = location.InternalId;
        handle.OnCompleted([self, id](const AsyncOperationHandle<>& done) { self->OnLoadDone(id, done); });
    }
    // A label yields locations, not keys, so the keys are found backwards: a catalogue key that is
    // a GUID is located and matched by internal id.
    for (const std::string& key : catalog_.Keys()) {
        Engine::Guid guid;
        if (!Engine::Guid::TryParse(key, guid)) continue;
        std::string id;
        if (!TryGetKeyLocationID(catalog_, key, id)) continue;
        auto found = byInternalId_.find(id);
        // A key that is already loading keeps its entry and its handle; this operation then takes
        // no reference for it.
        if (found == byInternalId_.end() || _loadingDictionary->count(key)) continue;
        // The service's own reference on the load it records.
        AsyncOperationHandle<> held = found->second.Acquire();
        (*_loadingDictionary)[key] = held;
        recorded_.emplace_back(key, held);
    }
    recording_ = false;
    // Loads that finished during recording could not complete the operation themselves. An empty
    // label is left to Start, which finishes it a frame later.
    if (pending_ == 0 && !handles_.empty()) Complete();
}

void LoadAssetsByLabelOperation::OnLoadDone(const std::string& internalId,
                                            const AsyncOperationHandle<>& handle) {
    completedById_.try_emplace(internalId, handle);
    if (pending_ > 0) --pending_;
    if (pending_ == 0 && !recording_) Complete();
}

void LoadAssetsByLabelOperation::FinishNow() {
    auto handles = handles_;
    for (auto& h : handles)
        if (h.IsValid() && !h.IsDone()) h.WaitForCompletion();
    // The last wait may have reached Complete through OnLoadDone already; completed_ turns this
    // second call into a no-op.
    Complete();
}

void LoadAssetsByLabelOperation::Complete() {
    if (completed_) return;
    completed_ = true;
    for (auto& [key, handle] : recorded_) {
        auto it = _loadingDictionary->find(key);
        // Released while it loaded: the service's reference went with it.
        if (it == _loadingDictionary->end() || !(it->second == handle)) continue;
        _loadingDictionary->erase(it);
        // On success the service's reference moves to the loaded map. If the load failed or the
        // key is loaded already, that reference is given back.
        if (handle.Status() == AsyncOperationStatus::Succeeded && !_loadedDictionary->count(key)) {
            (*_loadedDictionary)[key] = handle;
        } else if (handle.IsValid()) {
            AsyncOperationHandle<> extra = handle;
            extra.Release();
        }
    }
    recorded_.clear();
    OperationPtr op = op_.lock();
    // Checked only after the maps are settled, so recorded keys move on even when nobody holds the
    // operation any more.
    if (!op || op->IsDone() || op->IsDestroyed()) return;
    std::exception_ptr firstError;
    auto list = std::make_shared<Engine::AssetList>();
    for (auto& h : handles_) {
        list->push_back(h);
        // First in list order, not in time: if loads 2 and 5 fail and 5 fails earlier, the error
        // of 2 is reported.
        if (!firstError && h.Status() == AsyncOperationStatus::Failed) firstError = h.OperationException();
    }
    if (firstError)
        op->Fail(firstError);
    else
        op->Succeed(list, Engine::TypeOf<Engine::AssetList>());
}

bool LoadAssetsByLabelOperation::TryGetKeyLocationID(Engine::AssetCatalog& catalog, const std::string& key,
                                                     std::string& internalId) {
    std::vector<Engine::ResourceLocation> locations = catalog.Locate(key);
    if (locations.size() != 1) {
        internalId.clear();
        return false;
    }
    internalId = locations.front().InternalId;
    return true;
}

}  // namespace Grundwerk::Scripts::AssetLibrary
