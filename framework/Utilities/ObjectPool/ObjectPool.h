#pragma once
// The component on a pool's own scene object ("[Pool] " + the template's name): the copies of one
// template, inactive and ready for reuse (pooledObjects, the most recently recycled last) or
// handed out (spawnedObjects, in hand-out order). Pooled copies are children of the pool object.
//
// Made and driven by ObjectPoolManager; when the pool object is destroyed, every copy of its
// template is cleaned up through the manager, if this pool is still the template's pool.
#include <memory>
#include <vector>

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"

namespace Grundwerk::Scripts::Utilities::ObjectPool {

class ObjectPoolManager;

class ObjectPool final : public Engine::Component {
public:
    ObjectPool() = default;
    // A copy of a pool object gets an empty pool that belongs to no manager.
    ObjectPool(const ObjectPool& other);

    // A copy: the last live pooled one, placed by local values relative to its parent and given
    // the template's local scale, or a new one placed by world values; then made a child of
    // `parent` (the pool object when none), keeping its world placement. A new copy of a
    // destroyed template throws InvalidOperationException.
    Engine::GameObject& Spawn(Engine::Transform* parent, const Engine::Vector3& position,
                              const Engine::Quaternion& rotation);
    // Back into the pool: inactive and, unless the pool is being destroyed, a child of the pool
    // object. A destroyed copy is only dropped from the handed-out list.
    void Recycle(const Engine::Handle<Engine::GameObject>& copy);
    // Destroys the pooled copies.
    void CleanUpPooled();

    const Engine::Handle<Engine::GameObject>& Template() const { return templateObject; }
    const std::vector<Engine::Handle<Engine::GameObject>>& PooledObjects() const { return pooledObjects; }
    const std::vector<Engine::Handle<Engine::GameObject>>& SpawnedObjects() const { return spawnedObjects; }
    bool IsDestroying() const { return isDestroying; }

protected:
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    friend class ObjectPoolManager;

    Engine::Handle<Engine::GameObject> templateObject;
    std::vector<Engine::Handle<Engine::GameObject>> pooledObjects;
    std::vector<Engine::Handle<Engine::GameObject>> spawnedObjects;
    bool isDestroying = false;
    // The manager that made the pool, while it lives.
    ObjectPoolManager* manager_ = nullptr;
    std::weak_ptr<const bool> managerAlive_;
};

}  // namespace Grundwerk::Scripts::Utilities::ObjectPool
