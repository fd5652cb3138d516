#pragma once
// Injection into scene objects: the components of a tree get their Construct(...) called with
// what the container resolves, before they wake.
//
//   GameObject& popup = InstantiatePrefab(*container, "UIPopupNotice", root);   // by catalogue key
//   GameObject& copy = InstantiatePrefab(*container, *template, parent);        // from a template
//
// Only components whose type is registered for injection (RegisterComponent or
// RegisterInjectable) are injected; the engine's own components (transforms, cameras, colliders)
// are left alone.
#include <string_view>

#include "engine/Assets/AssetCatalog.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Object.h"

namespace Engine {

// Injects one component when its type is registered for injection; false when it is not.
bool InjectComponent(DiContainer& container, Component& component);
// Injects the components of `root` and of all its children (inactive ones too), in hierarchy
// order.
void InjectGameObject(DiContainer& container, GameObject& root);

// A copy of `original` whose components are injected before any of them wakes.
GameObject& InstantiatePrefab(DiContainer& container, const GameObject& original,
                              Transform* parent = nullptr);
GameObject& InstantiatePrefab(DiContainer& container, const GameObject& original, InstantiateOptions options);

// A copy of the catalogue's prefab `key`, injected the same way; the handle completes on a later
// frame (tracked: the copy holds the prefab's load until it is destroyed or released through the
// catalogue). The container is kept alive until then.
AsyncOperationHandle<GameObject> InstantiatePrefabAsync(DiContainer& container, std::string_view key,
                                                        Transform* parent = nullptr,
                                                        AssetCatalog& catalog = Runtime::Current().Assets());
// The same, finished inside the call; the load's error is thrown.
GameObject& InstantiatePrefab(DiContainer& container, std::string_view key, Transform* parent = nullptr,
                              AssetCatalog& catalog = Runtime::Current().Assets());

}  // namespace Engine
