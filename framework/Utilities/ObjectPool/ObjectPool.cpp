/*
 * Keeps the copies of one template in two lists: Spawn moves a copy to the handed-out list,
 * Recycle moves it back, and CleanUpPooled destroys what is waiting. The manager checks that a
 * copy was really handed out before calling Recycle, which does not check it itself. Destruction
 * of the pool is reported to the manager, which then does the clean-up.
 */
#include "framework/Utilities/ObjectPool/ObjectPool.h"

#include "engine/Kernel/Errors.h"
#include "engine/Scene/Transform.h"
#include "framework/Utilities/ObjectPool/ObjectPoolManager.h"

namespace Grundwerk::Scripts::Utilities::ObjectPool {

using Engine::GameObject;
using Engine::Handle;

ObjectPool::ObjectPool(const ObjectPool& other) : Engine::Component(other) {}

GameObject& ObjectPool::Spawn(Engine::Transform* parent, const Engine::Vector3& position,
                              const Engine::Quaternion& rotation) {
    GameObject* copy = nullptr;
    // Copies destroyed while they were waiting are dropped here: with a live A and a dead B, B is
    // popped first, then A is used.
    while (!pooledObjects.empty() && !copy) {
        copy = pooledObjects.back().Get();
        pooledObjects.pop_back();
    }
    if (copy) {
        Engine::Transform& t = copy->GetTransform();
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        if (GameObject* original = templateObject.Get())
            t.SetLocalScale(original->GetTransform().LocalScale());
        copy->SetActive(true);
    } else {
        GameObject* original = templateObject.Get();
        if (!original)
            throw Engine::InvalidOperationException("The template of '" + GetGameObject().Name() +
                                                    "' has been destroyed.");
        copy = &Engine::Object::Instantiate(*original, position, rotation, nullptr);
    }
    // Comes after placement, so the values set above count relative to the copy's former parent.
    copy->GetTransform().SetParent(parent ? parent : &GetTransform(), true);
    spawnedObjects.emplace_back(copy);
    return *copy;
}

// `copy` must not refer to an element of spawnedObjects, because the erase shifts or removes that
// element before its later uses.
void ObjectPool::Recycle(const Handle<GameObject>& copy) {
    // A destroyed copy would otherwise count as handed out for ever.
    std::erase(spawnedObjects, copy);
    GameObject* go = copy.Get();
    if (!go) return;
    pooledObjects.push_back(copy);
    go->SetActive(false);
    if (!isDestroying) go->GetTransform().SetParent(&GetTransform(), true);
}

void ObjectPool::CleanUpPooled() {
    // The list is taken out first, so code reaching the pool during the destruction finds it
    // empty.
    auto pooled = std::move(pooledObjects);
    pooledObjects.clear();
    for (auto& copy : pooled) Engine::Object::Destroy(copy.Get());
}

void ObjectPool::OnDestroy() {
    // Set before the manager is told, because its clean-up can lead back to Recycle, which must
    // not attach copies to this dying object.
    isDestroying = true;
    if (manager_ && !managerAlive_.expired()) manager_->OnPoolDestroyed(*this);
}

}  // namespace Grundwerk::Scripts::Utilities::ObjectPool
