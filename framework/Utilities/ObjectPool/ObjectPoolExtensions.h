/*
 * Lets code without an injected manager write pool calls directly on a template or copy. Each call
 * looks the manager up anew through Manager() and passes on the address of the object, or the
 * object itself for Recycle. Because the arguments are references, the manager's "none" case
 * cannot arise from here. For a component, overload resolution in the manager picks the component
 * form, so results come back as that component type.
 */
#pragma once
// Short forms on templates and copies that forward to Engine::Runtime::Current().Get<ObjectPoolManager>();
// without a live manager they throw InvalidOperationException.
#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "framework/Utilities/ObjectPool/ObjectPoolManager.h"

namespace Grundwerk::Scripts::Utilities::ObjectPool::ObjectPoolExtensions {

// The lookup is not cached, so a manager built later takes over for the next call.
inline ObjectPoolManager& Manager() {
    ObjectPoolManager* manager = Engine::Runtime::Current().Get<ObjectPoolManager>();
    if (!manager) throw Engine::InvalidOperationException("There is no ObjectPoolManager.");
    return *manager;
}

// Templates: scene objects or any of their components.
template <class T>
concept Template = std::is_same_v<T, Engine::GameObject> || PoolComponent<T>;

// Makes no copies in advance; the first Spawn then instantiates one.
template <Template T>
ObjectPool* CreatePool(T& templateObject, Engine::GameObject* root = nullptr) {
    return Manager().CreatePool(&templateObject, 0, root);
}
// A plain number as second argument selects this form, since int matches it exactly: CreatePool(t,
// 0) means size 0, not a null root.
template <Template T>
ObjectPool* CreatePool(T& templateObject, int initialPoolSize, Engine::GameObject* root = nullptr) {
    return Manager().CreatePool(&templateObject, initialPoolSize, root);
}

// `placement` takes whatever argument lists the manager's Spawn overloads accept: parent,
// position, rotation or none.
template <Template T, class... Placement>
T* Spawn(T& templateObject, Placement&&... placement) {
    return Manager().Spawn(&templateObject, std::forward<Placement>(placement)...);
}

// The explicit nullptr selects the overload with a parent, not the delayed one, and leaves the
// copy under its pool's object.
template <Template T>
void Recycle(T& copy) {
    Manager().Recycle(copy, nullptr);
}
template <Template T>
void Recycle(T& copy, Engine::Transform* parent) {
    Manager().Recycle(copy, parent);
}

template <Template T>
void RecycleAll(T& templateObject) {
    Manager().RecycleAll(&templateObject);
}
template <Template T>
int CountPooled(const T& templateObject) {
    return Manager().CountPooled(&templateObject);
}
template <Template T>
int CountSpawned(const T& templateObject) {
    return Manager().CountSpawned(&templateObject);
}

// `list` must be a vector of handles to T. For a component type, a copy without that component
// still adds an empty handle, so positions match the pool's list.
template <Template T, class List>
List& GetPooled(const T& templateObject, List& list, bool appendList = false) {
    return Manager().GetPooled(&templateObject, list, appendList);
}
template <Template T>
auto GetPooled(const T& templateObject) {
    return Manager().GetPooled(&templateObject);
}
template <Template T, class List>
List& GetSpawned(const T& templateObject, List& list, bool appendList = false) {
    return Manager().GetSpawned(&templateObject, list, appendList);
}
template <Template T>
auto GetSpawned(const T& templateObject) {
    return Manager().GetSpawned(&templateObject);
}

template <Template T>
void CleanUpPooled(T& templateObject) {
    Manager().CleanUpPooled(&templateObject);
}
// Takes the handed-out copies back first, so they are destroyed too, unlike with CleanUpPooled.
template <Template T>
void CleaUpAll(T& templateObject) {
    Manager().CleanUpAll(&templateObject);
}
template <Template T>
void DestroyPool(T& templateObject) {
    Manager().DestroyPool(&templateObject);
}

}  // namespace Grundwerk::Scripts::Utilities::ObjectPool::ObjectPoolExtensions
