/*
 * Maps each template to its pool and each handed-out copy to the pool it came from. Spawn finds or
 * makes the pool and records the copy; the recycling calls end in RecycleHandle, which needs that
 * record and removes it. Templates named by key are first loaded through the asset service and
 * remembered, so that CleanUpAllOf can release them. Code that resumes after a wait checks the
 * alive_ token before touching the manager, and scene objects are held through handles because
 * they may be destroyed in between.
 */
#include "framework/Utilities/ObjectPool/ObjectPoolManager.h"

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Transform.h"

namespace Grundwerk::Scripts::Utilities::ObjectPool {

using Engine::GameObject;
using Engine::Handle;

ObjectPoolManager::ObjectPoolManager(std::shared_ptr<AssetLibrary::IGameAssets> assets,
                                     std::weak_ptr<Engine::DiContainer> owner)
    : gameAssets(std::move(assets)), container(std::move(owner)) {
    if (!gameAssets) throw Engine::ArgumentNullException("gameAssets");
    // Published last, once the asset service is known to be present, so a constructor that throws
    // publishes nothing.
    publication_ = Engine::Runtime::Current().Publish(*this);
}

ObjectPoolManager::~ObjectPoolManager() {
    // Ends the publication in the destructor body, while the members still exist.
    publication_.Dispose();
}

// --- pools ----------------------------------------------------------------------------------------

ObjectPool* ObjectPoolManager::FindPoolOf(const TemplateHandle& templateObject) {
    auto it = templateToObjectPool.find(templateObject);
    if (it == templateToObjectPool.end()) return nullptr;
    ObjectPool* pool = it->second.Get();
    // A pool whose object went without being destroyed the usual way (a reset scene) is gone.
    if (!pool) templateToObjectPool.erase(it);
    return pool;
}

ObjectPool* ObjectPoolManager::FindPool(const GameObject* templateObject) {
    if (!templateObject) return nullptr;
    // The const_cast serves to build a lookup key; the template is not changed.
    return FindPoolOf(TemplateHandle(const_cast<GameObject*>(templateObject)));
}

ObjectPool* ObjectPoolManager::CreatePool(GameObject* templateObject, int initialPoolSize, GameObject* root) {
    if (!templateObject) return nullptr;
    const TemplateHandle key(templateObject);
    // For a template that already has a pool, the size and root arguments have no effect.
    if (ObjectPool* existing = FindPoolOf(key)) return existing;
    GameObject& rootObject = ChooseRoot(root);
    GameObject& poolObject =
        GameObject::Create("[Pool] " + templateObject->Name(), &rootObject.GetTransform());
    ObjectPool& pool = poolObject.AddComponent<ObjectPool>();
    pool.manager_ = this;
    pool.managerAlive_ = alive_;
    // Entered before the copies are made, so a lookup for this template during their instantiation
    // finds this pool instead of making a second one.
    templateToObjectPool[key] = Handle<ObjectPool>(&pool);
    std::vector<Handle<GameObject>> copies;
    // The cast keeps the comparison signed: a size of 3 makes three copies, 0 or -1 makes none.
    // With an unsigned comparison, -1 would become a huge count.
    while (static_cast<int>(copies.size()) < initialPoolSize) {
        GameObject& copy = Engine::Object::Instantiate(*templateObject, &poolObject.GetTransform(), false);
        copy.SetActive(false);
        copies.emplace_back(&copy);
    }
    pool.templateObject = key;
    pool.pooledObjects = std::move(copies);
    return &pool;
}

Engine::Task<Handle<ObjectPool>> ObjectPoolManager::CreatePool(std::string templateKey, int initialPoolSize,
                                                               GameObject* root) {
    // An empty handle alone could mean "no root given" or "root destroyed during the load"; this
    // flag tells them apart, so the second case fails instead of quietly using the default root.
    const bool hasRoot = root != nullptr;
    Handle<GameObject> rootHandle(root);
    std::weak_ptr<const bool> alive = alive_;
    TemplateHandle templateObject = co_await LoadTemplate(std::move(templateKey));
    // Must precede the call to CreatePool, which uses members of the manager.
    if (alive.expired()) throw Engine::InvalidOperationException("The object pool manager is gone.");
    if (hasRoot && !rootHandle) throw Engine::ArgumentException("The root has been destroyed.", "root");
    // If the template has been destroyed by now, CreatePool gets null and the task yields an empty
    // handle.
    co_return Handle<ObjectPool>(CreatePool(templateObject.Get(), initialPoolSize, rootHandle.Get()));
}

GameObject& ObjectPoolManager::ChooseRoot(GameObject* root) {
    if (root) return *root;
    // The default root is kept as a handle, so after its destruction the next call makes a new
    // one.
    if (GameObject* existing = defaultRoot.Get()) return *existing;
    GameObject& made = GameObject::Create("ObjectPoolManager");
    defaultRoot = Handle<GameObject>(&made);
    return made;
}

Engine::Task<ObjectPoolManager::TemplateHandle> ObjectPoolManager::LoadTemplate(std::string templateKey) {
    // Taken before the wait, because alive_ itself cannot be read once the manager is gone.
    std::weak_ptr<const bool> alive = alive_;
    Engine::AsyncOperationHandle<GameObject> load =
        gameAssets->LoadAssetAsync<GameObject>(templateKey, false);
    GameObject* loaded = co_await load;
    if (alive.expired()) throw Engine::InvalidOperationException("The object pool manager is gone.");
    if (!loaded)
        throw Engine::InvalidOperationException("The template '" + templateKey + "' has been destroyed.");
    TemplateHandle templateObject(loaded);
    // The first load of a key fills both maps, key to template and template to key; CleanUpAllOf
    // removes both entries together. Later loads of a remembered key leave them unchanged.
    if (!cachedLoadedTemplate.count(templateKey)) {
        cachedLoadedTemplate[templateKey] = templateObject;
        mapTemplateToKey[templateObject] = templateKey;
    }
    co_return templateObject;
}

// --- spawn ------------------------------------------------------------------------------------------

GameObject* ObjectPoolManager::Spawn(GameObject* templateObject, Engine::Transform* parent,
                                     const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    if (!templateObject) return nullptr;
    ObjectPool* pool = FindPoolOf(TemplateHandle(templateObject));
    // The single copy made in advance is the one handed out just below, so after a first Spawn the
    // pool has none waiting and one handed out.
    if (!pool) pool = CreatePool(templateObject, 1, nullptr);
    GameObject& copy = pool->Spawn(parent, position, rotation);
    // Without this record RecycleHandle would refuse the copy.
    spawnedObjToObjectPool.Set(Handle<GameObject>(&copy), Handle<ObjectPool>(pool));
    return &copy;
}

Engine::Task<Handle<GameObject>> ObjectPoolManager::Spawn(std::string templateKey, Engine::Transform* parent,
                                                          Engine::Vector3 position,
                                                          Engine::Quaternion rotation) {
    // Remembers that a parent was asked for, so that one destroyed during the load is an error and
    // not taken as "no parent".
    const bool hasParent = parent != nullptr;
    Handle<Engine::Transform> parentHandle(parent);
    std::weak_ptr<const bool> alive = alive_;
    TemplateHandle templateObject = co_await LoadTemplate(std::move(templateKey));
    if (alive.expired()) throw Engine::InvalidOperationException("The object pool manager is gone.");
    if (hasParent && !parentHandle)
        throw Engine::ArgumentException("The parent has been destroyed.", "parent");
    co_return Handle<GameObject>(Spawn(templateObject.Get(), parentHandle.Get(), position, rotation));
}

// --- recycle ----------------------------------------------------------------------------------------

void ObjectPoolManager::RecycleHandle(const Handle<GameObject>& copy, Engine::Transform* parent) {
    // This record, not the pool's own list, decides whether a copy counts as handed out. It is
    // keyed by handle, so a copy destroyed by its user can still be taken off the books.
    auto it = spawnedObjToObjectPool.find(copy);
    if (it == spawnedObjToObjectPool.end()) {
        GameObject* go = copy.Get();
        throw Engine::InvalidOperationException("Can't recycle object " + (go ? go->HierarchyPath() : "") +
                                                ", maybe you already recycled it!");
    }
    // If the pool no longer exists, the copy is not deactivated, but its record is still removed
    // below.
    if (ObjectPool* pool = it->second.Get()) pool->Recycle(copy);
    // Comes after the pool's Recycle, which attaches the copy to the pool object; in the other
    // order the requested parent would be lost.
    if (parent)
        if (GameObject* go = copy.Get()) go->GetTransform().SetParent(parent, true);
    // With the record gone, recycling the same copy again throws.
    spawnedObjToObjectPool.Remove(copy);
}

void ObjectPoolManager::Recycle(GameObject& copy, Engine::Transform* parent) {
    RecycleHandle(Handle<GameObject>(&copy), parent);
}

Engine::Routine ObjectPoolManager::Recycle(GameObject& copy, float delay) {
    // The routine gets its own handle and token, so neither a reference to the copy nor the
    // manager is needed while it waits.
    return RecycleAfter(Handle<GameObject>(&copy), delay, alive_);
}

Engine::Routine ObjectPoolManager::RecycleAfter(Handle<GameObject> copy, float delay,
                                                std::weak_ptr<const bool> alive) {
    co_await Engine::Wait::Seconds(delay);
    // The token is tested first, since RecycleHandle uses the manager. A copy destroyed in the
    // meantime ends the routine quietly, but one already recycled still exists and makes
    // RecycleHandle throw.
    if (alive.expired() || !copy) co_return;
    RecycleHandle(copy, nullptr);
}

namespace {
// Empties the scratch list however the recycling ends.
struct ClearOnExit {
    std::vector<Handle<GameObject>>& list;
    ~ClearOnExit() { list.clear(); }
};
}  // namespace

void ObjectPoolManager::RecycleAllOf(const TemplateHandle& templateObject) {
    ObjectPool* pool = FindPoolOf(templateObject);
    if (!pool || pool->spawnedObjects.empty()) return;
    // Declared before the list is filled, so the list is emptied even if a RecycleHandle call
    // throws.
    ClearOnExit clear{tempList};
    // Works on a snapshot, because each RecycleHandle erases from spawnedObjects and would
    // invalidate a loop over it.
    tempList.assign(pool->spawnedObjects.begin(), pool->spawnedObjects.end());
    for (const auto& copy : tempList) RecycleHandle(copy, nullptr);
}

void ObjectPoolManager::RecycleAll(GameObject* templateObject) {
    if (templateObject) RecycleAllOf(TemplateHandle(templateObject));
}

void ObjectPoolManager::RecycleAll() {
    if (spawnedObjToObjectPool.empty()) return;
    ClearOnExit clear{tempList};
    // Collected first because RecycleHandle removes entries from this map. Appending relies on
    // tempList being empty here, which ClearOnExit sees to after each use.
    for (const auto& [copy, pool] : spawnedObjToObjectPool) tempList.push_back(copy);
    for (const auto& copy : tempList) RecycleHandle(copy, nullptr);
}

// --- counts and lists -------------------------------------------------------------------------------

int ObjectPoolManager::CountPooled(const GameObject* templateObject) {
    ObjectPool* pool = FindPool(templateObject);
    // Counts handles, including those of copies destroyed while waiting, until Spawn meets and
    // drops them.
    return pool ? static_cast<int>(pool->pooledObjects.size()) : 0;
}

int ObjectPoolManager::CountSpawned(const GameObject* templateObject) {
    ObjectPool* pool = FindPool(templateObject);
    return pool ? static_cast<int>(pool->spawnedObjects.size()) : 0;
}

int ObjectPoolManager::CountAllPooled() {
    int count = 0;
    // Pools that no longer exist are skipped, not erased, as erasing would break the running loop.
    for (const auto& [templateObject, pool] : templateToObjectPool)
        if (ObjectPool* p = pool.Get()) count += static_cast<int>(p->pooledObjects.size());
    return count;
}

ObjectPoolManager::CopyList& ObjectPoolManager::GetPooled(const GameObject* templateObject, CopyList& list,
                                                          bool appendList) {
    // Clearing comes before the lookup, so a null template or one without a pool gives an empty
    // list, not the old contents.
    if (!appendList) list.clear();
    if (ObjectPool* pool = FindPool(templateObject))
        list.insert(list.end(), pool->pooledObjects.begin(), pool->pooledObjects.end());
    return list;
}

ObjectPoolManager::CopyList ObjectPoolManager::GetPooled(const GameObject* templateObject) {
    CopyList list;
    GetPooled(templateObject, list, false);
    return list;
}

ObjectPoolManager::CopyList& ObjectPoolManager::GetSpawned(const GameObject* templateObject, CopyList& list,
                                                           bool appendList) {
    if (!appendList) list.clear();
    if (ObjectPool* pool = FindPool(templateObject))
        list.insert(list.end(), pool->spawnedObjects.begin(), pool->spawnedObjects.end());
    return list;
}

// The result is a separate list of handles, so the caller may recycle copies while walking it.
ObjectPoolManager::CopyList ObjectPoolManager::GetSpawned(const GameObject* templateObject) {
    CopyList list;
    GetSpawned(templateObject, list, false);
    return list;
}

// --- clean-up -----------------------------------------------------------------------------------------

void ObjectPoolManager::CleanUpPooled(GameObject* templateObject) {
    // Looks the pool up without making one, and leaves its handed-out copies alone.
    if (ObjectPool* pool = FindPool(templateObject)) pool->CleanUpPooled();
}

void ObjectPoolManager::CleanUpAllOf(const TemplateHandle& templateObject) {
    // Recycling first moves the handed-out copies into the waiting list, so one CleanUpPooled
    // destroys them all: two waiting and three handed out become five waiting, then none.
    RecycleAllOf(templateObject);
    if (ObjectPool* pool = FindPoolOf(templateObject)) pool->CleanUpPooled();
    if (auto it = mapTemplateToKey.find(templateObject); it != mapTemplateToKey.end()) {
        // Copied because erasing the entry destroys the string that the calls below still need.
        const std::string key = it->second;
        mapTemplateToKey.erase(it);
        gameAssets->ReleaseAsset(key);
        cachedLoadedTemplate.erase(key);
    }
    // Forgotten last, since the steps above find the pool through this entry.
    templateToObjectPool.erase(templateObject);
}

void ObjectPoolManager::CleanUpAll(GameObject* templateObject) {
    if (templateObject) CleanUpAllOf(TemplateHandle(templateObject));
}

void ObjectPoolManager::DestroyPool(GameObject* templateObject) {
    // The clean-up itself follows from the pool's OnDestroy, which calls OnPoolDestroyed.
    if (ObjectPool* pool = FindPool(templateObject)) Engine::Object::Destroy(pool->GetGameObject());
}

void ObjectPoolManager::OnPoolDestroyed(ObjectPool& pool) {
    // A pool that was cleaned up and replaced must not tear its successor down.
    auto it = templateToObjectPool.find(pool.templateObject);
    // Compares identities: after CleanUpAll forgets pool 1 and a new Spawn makes pool 2,
    // destroying pool 1's object finds pool 2 registered and leaves it alone.
    if (it == templateToObjectPool.end() || it->second.Id() != pool.InstanceId()) return;
    CleanUpAllOf(pool.templateObject);
}

}  // namespace Grundwerk::Scripts::Utilities::ObjectPool
