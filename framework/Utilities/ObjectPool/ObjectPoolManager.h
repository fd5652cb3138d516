#pragma once
// One pool per template: pools made on demand, copies handed out (Spawn) and taken back
// (Recycle), counted, listed and cleaned up. A template is a scene object (or template object)
// given directly, or named by an asset key and loaded through the asset service, then released
// again when its pool is cleaned up.
//
// Templates and copies are passed as pointers where "none" is allowed (a call with none returns
// none and changes nothing) and as references where an object is required; the component forms
// work on the component's object and answer with the same component type found on the copy.
// The forms that load by key answer with tasks of handles: the object may be gone by the time a
// task is read.
//
// Recycling an object that the manager has not handed out (or recycling it twice) throws
// InvalidOperationException "Can't recycle object <hierarchy path>, maybe you already recycled it!".
//
// Main thread only. The manager constructed last is the runtime's
// (Runtime::Current().Get<ObjectPoolManager>()), for components without injection.
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Task.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Routine.h"
#include "framework/AssetLibrary/IGameAssets.h"
#include "framework/Utilities/Extension/Dictionary.h"
#include "framework/Utilities/ObjectPool/ObjectPool.h"

namespace Grundwerk::Scripts::Utilities::ObjectPool {

template <class T>
concept PoolComponent = std::is_base_of_v<Engine::Component, T>;

class ObjectPoolManager {
public:
    using GameObject = Engine::GameObject;
    using Transform = Engine::Transform;
    using Vector3 = Engine::Vector3;
    using Quaternion = Engine::Quaternion;
    using CopyList = std::vector<Engine::Handle<GameObject>>;

    ObjectPoolManager(std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
                      std::weak_ptr<Engine::DiContainer> container);
    ~ObjectPoolManager();
    ObjectPoolManager(const ObjectPoolManager&) = delete;
    ObjectPoolManager& operator=(const ObjectPoolManager&) = delete;

    // --- pools ----------------------------------------------------------------------------------
    // The template's pool; a missing one is made under ChooseRoot(root) with `initialPoolSize`
    // inactive copies. An existing pool is returned as it is.
    ObjectPool* CreatePool(GameObject* templateObject, int initialPoolSize, GameObject* root = nullptr);
    Engine::Task<Engine::Handle<ObjectPool>> CreatePool(std::string templateKey, int initialPoolSize,
                                                        GameObject* root = nullptr);
    template <PoolComponent T>
    ObjectPool* CreatePool(T* templateComponent, int initialPoolSize, GameObject* root = nullptr) {
        return CreatePool(ObjectOf(templateComponent), initialPoolSize, root);
    }
    // `root`, else the live default root, else a new "ObjectPoolManager" object at the top of the
    // active scene (then the default root).
    GameObject& ChooseRoot(GameObject* root);
    // The template's pool, or null.
    ObjectPool* FindPool(const GameObject* templateObject);

    // --- spawn ------------------------------------------------------------------------------------
    GameObject* Spawn(GameObject* templateObject, Transform* parent, const Vector3& position,
                      const Quaternion& rotation);
    GameObject* Spawn(GameObject* templateObject, Transform* parent, const Vector3& position) {
        return Spawn(templateObject, parent, position, Quaternion::Identity());
    }
    GameObject* Spawn(GameObject* templateObject, const Vector3& position, const Quaternion& rotation) {
        return Spawn(templateObject, nullptr, position, rotation);
    }
    GameObject* Spawn(GameObject* templateObject, Transform* parent) {
        return Spawn(templateObject, parent, Vector3::Zero(), Quaternion::Identity());
    }
    GameObject* Spawn(GameObject* templateObject, const Vector3& position) {
        return Spawn(templateObject, nullptr, position, Quaternion::Identity());
    }
    GameObject* Spawn(GameObject* templateObject) {
        return Spawn(templateObject, nullptr, Vector3::Zero(), Quaternion::Identity());
    }

    template <PoolComponent T>
    T* Spawn(T* templateComponent, Transform* parent, const Vector3& position, const Quaternion& rotation) {
        return Found<T>(Spawn(ObjectOf(templateComponent), parent, position, rotation));
    }
    template <PoolComponent T>
    T* Spawn(T* templateComponent, Transform* parent, const Vector3& position) {
        return Spawn(templateComponent, parent, position, Quaternion::Identity());
    }
    template <PoolComponent T>
    T* Spawn(T* templateComponent, const Vector3& position, const Quaternion& rotation) {
        return Spawn(templateComponent, nullptr, position, rotation);
    }
    template <PoolComponent T>
    T* Spawn(T* templateComponent, Transform* parent) {
        return Spawn(templateComponent, parent, Vector3::Zero(), Quaternion::Identity());
    }
    template <PoolComponent T>
    T* Spawn(T* templateComponent, const Vector3& position) {
        return Spawn(templateComponent, nullptr, position, Quaternion::Identity());
    }
    template <PoolComponent T>
    T* Spawn(T* templateComponent) {
        return Spawn(templateComponent, nullptr, Vector3::Zero(), Quaternion::Identity());
    }

    // By key: the template is loaded (shared, without auto-unload), then spawned. The task faults
    // with the load's error, or when a given parent is destroyed meanwhile.
    Engine::Task<Engine::Handle<GameObject>> Spawn(std::string templateKey, Transform* parent,
                                                   Vector3 position, Quaternion rotation);
    Engine::Task<Engine::Handle<GameObject>> Spawn(std::string templateKey, Transform* parent) {
        return Spawn(std::move(templateKey), parent, Vector3::Zero(), Quaternion::Identity());
    }
    Engine::Task<Engine::Handle<GameObject>> Spawn(std::string templateKey, const Vector3& position) {
        return Spawn(std::move(templateKey), nullptr, position, Quaternion::Identity());
    }
    Engine::Task<Engine::Handle<GameObject>> Spawn(std::string templateKey, Transform* parent,
                                                   const Vector3& position) {
        return Spawn(std::move(templateKey), parent, position, Quaternion::Identity());
    }
    Engine::Task<Engine::Handle<GameObject>> Spawn(std::string templateKey, const Vector3& position,
                                                   const Quaternion& rotation) {
        return Spawn(std::move(templateKey), nullptr, position, rotation);
    }
    Engine::Task<Engine::Handle<GameObject>> Spawn(std::string templateKey) {
        return Spawn(std::move(templateKey), nullptr, Vector3::Zero(), Quaternion::Identity());
    }
    // The T found on the copy (an empty handle when it has none).
    template <PoolComponent T>
    Engine::Task<Engine::Handle<T>> Spawn(std::string templateKey);

    // --- recycle ----------------------------------------------------------------------------------
    // Takes a handed-out copy back; with a parent the copy then becomes its child (world placement
    // kept).
    void Recycle(GameObject& copy, Transform* parent);
    void Recycle(GameObject& copy) { Recycle(copy, nullptr); }
    // A routine that, once a component runs it, waits `delay` seconds of scaled time and then
    // recycles the copy (if it still exists).
    [[nodiscard]] Engine::Routine Recycle(GameObject& copy, float delay);
    template <PoolComponent T>
    void Recycle(T& copy, Transform* parent) {
        Recycle(copy.GetGameObject(), parent);
    }
    template <PoolComponent T>
    void Recycle(T& copy) {
        Recycle(copy.GetGameObject(), nullptr);
    }
    // Every handed-out copy of the template, in hand-out order.
    void RecycleAll(GameObject* templateObject);
    template <PoolComponent T>
    void RecycleAll(T* templateComponent) {
        RecycleAll(ObjectOf(templateComponent));
    }
    // Every handed-out copy of every pool, in hand-out order.
    void RecycleAll();

    // --- counts and lists -------------------------------------------------------------------------
    int CountPooled(const GameObject* templateObject);
    int CountSpawned(const GameObject* templateObject);
    template <PoolComponent T>
    int CountPooled(const T* templateComponent) {
        return CountPooled(ObjectOf(templateComponent));
    }
    template <PoolComponent T>
    int CountSpawned(const T* templateComponent) {
        return CountSpawned(ObjectOf(templateComponent));
    }
    int CountAllPooled();

    // The pool's pooled (or handed-out) copies appended to `list`, emptied first unless
    // `appendList`; returns `list`.
    CopyList& GetPooled(const GameObject* templateObject, CopyList& list, bool appendList);
    CopyList GetPooled(const GameObject* templateObject);
    CopyList& GetSpawned(const GameObject* templateObject, CopyList& list, bool appendList);
    CopyList GetSpawned(const GameObject* templateObject);
    template <PoolComponent T>
    std::vector<Engine::Handle<T>>& GetPooled(const T* templateComponent,
                                              std::vector<Engine::Handle<T>>& list, bool appendList) {
        return Components(GetPooled(ObjectOf(templateComponent)), list, appendList);
    }
    template <PoolComponent T>
    std::vector<Engine::Handle<T>> GetPooled(const T* templateComponent) {
        std::vector<Engine::Handle<T>> list;
        return GetPooled(templateComponent, list, false);
    }
    template <PoolComponent T>
    std::vector<Engine::Handle<T>>& GetSpawned(const T* templateComponent,
                                               std::vector<Engine::Handle<T>>& list, bool appendList) {
        return Components(GetSpawned(ObjectOf(templateComponent)), list, appendList);
    }
    template <PoolComponent T>
    std::vector<Engine::Handle<T>> GetSpawned(const T* templateComponent) {
        std::vector<Engine::Handle<T>> list;
        return GetSpawned(templateComponent, list, false);
    }

    // --- clean-up -----------------------------------------------------------------------------------
    // Destroys the pool's pooled copies.
    void CleanUpPooled(GameObject* templateObject);
    // Recycles and destroys every copy, releases a key-loaded template, forgets the pool (its
    // object stays).
    void CleanUpAll(GameObject* templateObject);
    // Destroys the pool's object (at the end of the frame), which cleans the template up.
    void DestroyPool(GameObject* templateObject);
    template <PoolComponent T>
    void CleanUpPooled(T* templateComponent) {
        CleanUpPooled(ObjectOf(templateComponent));
    }
    template <PoolComponent T>
    void CleanUpAll(T* templateComponent) {
        CleanUpAll(ObjectOf(templateComponent));
    }
    template <PoolComponent T>
    void DestroyPool(T* templateComponent) {
        DestroyPool(ObjectOf(templateComponent));
    }

private:
    friend class ObjectPool;
    using TemplateHandle = Engine::Handle<GameObject>;

    template <class T>
    static GameObject* ObjectOf(T* component) {
        return component ? &component->GetGameObject() : nullptr;
    }
    template <class T>
    static T* Found(GameObject* copy) {
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    template <class T>
    static std::vector<Engine::Handle<T>>& Components(const CopyList& copies,
                                                      std::vector<Engine::Handle<T>>& list, bool appendList) {
        if (!appendList) list.clear();
        for (const auto& copy : copies) list.emplace_back(Found<T>(copy.Get()));
        return list;
    }

    ObjectPool* FindPoolOf(const TemplateHandle& templateObject);
    Engine::Task<TemplateHandle> LoadTemplate(std::string templateKey);
    Engine::Routine RecycleAfter(Engine::Handle<GameObject> copy, float delay,
                                 std::weak_ptr<const bool> alive);
    void RecycleHandle(const Engine::Handle<GameObject>& copy, Transform* parent);
    void RecycleAllOf(const TemplateHandle& templateObject);
    void CleanUpAllOf(const TemplateHandle& templateObject);
    // From the pool's destruction: cleans its template up if it is still the template's pool.
    void OnPoolDestroyed(ObjectPool& pool);

    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets;
    // The container that built the manager (weak: a service never keeps its container alive).
    std::weak_ptr<Engine::DiContainer> container;
    Engine::Subscription publication_;
    CopyList tempList;
    std::unordered_map<TemplateHandle, Engine::Handle<ObjectPool>> templateToObjectPool;
    // Enumerated in hand-out order.
    Extension::Dictionary<Engine::Handle<GameObject>, Engine::Handle<ObjectPool>> spawnedObjToObjectPool;
    std::unordered_map<std::string, TemplateHandle> cachedLoadedTemplate;
    std::unordered_map<TemplateHandle, std::string> mapTemplateToKey;
    Engine::Handle<GameObject> defaultRoot;
    // Expires with the manager: pools and pending work check it before calling back.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

template <PoolComponent T>
Engine::Task<Engine::Handle<T>> ObjectPoolManager::Spawn(std::string templateKey) {
    Engine::Handle<GameObject> copy = co_await Spawn(std::move(templateKey));
    co_return Engine::Handle<T>(Found<T>(copy.Get()));
}

}  // namespace Grundwerk::Scripts::Utilities::ObjectPool
