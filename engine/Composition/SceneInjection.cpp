/*
 * Runs container injection over the components of a scene tree, either directly or on a fresh copy
 * before its components wake. The instantiating overloads meet in the beforeAwake hook, which
 * calls InjectGameObject on the copy, and that calls InjectComponent per component. The key
 * overloads go through the catalogue instead of Object::Instantiate, and the blocking one waits on
 * the async one.
 */
#include "engine/Composition/SceneInjection.h"

#include <typeindex>

#include "engine/Kernel/TypeRegistry.h"
#include "engine/Scene/Transform.h"

namespace Engine {

bool InjectComponent(DiContainer& container, Component& component) {
    // typeid on the reference yields the component's run-time class, so the lookup uses the
    // derived type and not Component.
    Type type = TypeRegistry::Instance().Find(std::type_index(typeid(component)));
    if (!type) return false;
    auto hooks = detail::FindInjectableHooks(type);
    if (!hooks || !hooks->Inject) return false;
    // The cast to void* gives the start of the most derived object; under multiple inheritance a
    // Component* can point elsewhere in it.
    container.Inject(dynamic_cast<void*>(&component), type);
    return true;
}

void InjectGameObject(DiContainer& container, GameObject& root) {
    // Construct may add objects or components: walk what existed when injection began.
    std::vector<Handle<Component>> components;
    std::function<void(GameObject&)> collect = [&](GameObject& go) {
        for (size_t i = 0; i < go.ComponentCount(); ++i) components.emplace_back(&go.ComponentAt(i));
        Transform& t = go.GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) collect(t.GetChild(i).GetGameObject());
    };
    collect(root);
    // Handles are resolved only here, so a component destroyed by an earlier Construct is skipped.
    for (auto& h : components)
        if (Component* c = h.Get()) InjectComponent(container, *c);
}

GameObject& InstantiatePrefab(DiContainer& container, const GameObject& original, Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    return InstantiatePrefab(container, original, std::move(options));
}

GameObject& InstantiatePrefab(DiContainer& container, const GameObject& original,
                              InstantiateOptions options) {
    auto outer = std::move(options.beforeAwake);
    DiContainer* target = &container;
    options.beforeAwake = [target, outer](GameObject& copy) {
        // The caller's hook runs first, so components it adds to the copy are collected and
        // injected too.
        if (outer) outer(copy);
        InjectGameObject(*target, copy);
    };
    return Object::Instantiate(original, options);
}

AsyncOperationHandle<GameObject> InstantiatePrefabAsync(DiContainer& container, std::string_view key,
                                                        Transform* parent, AssetCatalog& catalog) {
    InstantiateOptions options;
    options.parent = parent;
    std::shared_ptr<DiContainer> keep = container.shared_from_this();
    options.beforeAwake = [keep](GameObject& copy) { InjectGameObject(*keep, copy); };
    return catalog.InstantiateAsync(key, std::move(options), true);
}

GameObject& InstantiatePrefab(DiContainer& container, std::string_view key, Transform* parent,
                              AssetCatalog& catalog) {
    auto handle = InstantiatePrefabAsync(container, key, parent, catalog);
    GameObject* copy = handle.WaitForCompletion();
    // Tested before the null check so that the load's own error reaches the caller.
    if (handle.Status() == AsyncOperationStatus::Failed) std::rethrow_exception(handle.OperationException());
    if (!copy)
        throw InvalidOperationException("The copy of '" + std::string(key) + "' was destroyed as it woke.");
    return *copy;
}

}  // namespace Engine
