#pragma once
// An asset reference to a prefab whose instantiation yields a component (TComponent) of the new
// instance, as a handle of Handle<TComponent>.
#include <memory>
#include <string>

#include "engine/Assets/AssetCatalog.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "framework/AssetLibrary/AssetReference.h"
#include "framework/AssetLibrary/CustomOperation.h"

namespace Grundwerk::Scripts::AssetLibrary {

template <class TComponent>
class ComponentReference : public AssetReference {
public:
    using ComponentHandle = Engine::AsyncOperationHandle<Engine::Handle<TComponent>>;

    ComponentReference() = default;
    explicit ComponentReference(std::string guid) : AssetReference(std::move(guid)) {}

    // A tracked copy at a world position and rotation under `parent`.
    ComponentHandle InstantiateAsync(
        Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent = nullptr,
        Engine::AssetCatalog& catalog = Engine::Runtime::Current().Assets()) const {
        Engine::InstantiateOptions options;
        options.parent = parent;
        options.position = position;
        options.rotation = rotation;
        return Chain(catalog.InstantiateAsync(RuntimeKey(), options, true));
    }
    // A tracked copy under `parent`, keeping its local values (its world values when
    // `instantiateInWorldSpace`).
    ComponentHandle InstantiateAsync(
        Engine::Transform* parent = nullptr, bool instantiateInWorldSpace = false,
        Engine::AssetCatalog& catalog = Engine::Runtime::Current().Assets()) const {
        Engine::InstantiateOptions options;
        options.parent = parent;
        options.worldSpace = instantiateInWorldSpace;
        return Chain(catalog.InstantiateAsync(RuntimeKey(), options, true));
    }

    // An already completed handle with the TComponent of the completed instance (an empty
    // Handle when the instance has none).
    static ComponentHandle InstanceReady(const Engine::AsyncOperationHandle<Engine::GameObject>& handle) {
        Engine::GameObject* instance = handle.Result();
        TComponent* component = instance ? instance->GetComponent<TComponent>() : nullptr;
        return CompletedOperation<Engine::Handle<TComponent>>(
            handle.DebugName(), std::make_shared<Engine::Handle<TComponent>>(component));
    }

    // Destroys the instance that carries the component through the catalogue, then releases
    // the handle.
    static void ReleaseInstance(ComponentHandle& handle,
                                Engine::AssetCatalog& catalog = Engine::Runtime::Current().Assets()) {
        if (auto result = handle.Result())
            if (TComponent* component = result->Get()) catalog.ReleaseInstance(component->GetGameObject());
        if (handle.IsValid()) handle.Release();
    }

private:
    static ComponentHandle Chain(Engine::AsyncOperationHandle<Engine::GameObject> instance) {
        return ChainOperation<Engine::Handle<TComponent>, Engine::GameObject>(instance, &InstanceReady);
    }
};

}  // namespace Grundwerk::Scripts::AssetLibrary
