/*
 * Makes the scene object for a container-bound component and ties the two lifetimes together.
 * NewBindingObject returns it inactive, the caller adds and injects the component, and
 * AdoptBindingObject then activates it and returns the owning pointer.
 */
#include "engine/Composition/NewComponentOnNewGameObject.h"

#include "engine/Composition/SceneContext.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine::detail {

GameObject& NewBindingObject(DiContainer& container, std::string name) {
    auto& system = Runtime::Current().Scenes();
    if (!container.Parent()) {
        GameObject& go = GameObject::Create(std::move(name));
        go.SetActive(false);
        Object::DontDestroyOnLoad(go);
        return go;
    }
    SceneData* scene = nullptr;
    // The nearest container with a known scene wins, so a sub-container of a scene's container
    // puts its objects in that scene too.
    for (const DiContainer* c = &container; c && !scene; c = c->Parent().get()) {
        const Scene owner = SceneContext::SceneOf(*c);
        if (owner.IsValid()) scene = system.FindScene(owner.Id());
    }
    GameObject& go =
        scene ? system.CreateObject(std::move(name), *scene, nullptr) : GameObject::Create(std::move(name));
    go.SetActive(false);
    return go;
}

std::shared_ptr<void> AdoptBindingObject(GameObject& go, Component& component, void* typed) {
    auto released = std::make_shared<bool>(false);
    const std::string what = component.TypeName() + " on '" + go.Name() + "'";
    go.AddDestroyHook([released, what] {
        if (!*released) Debug::LogError(what + " was destroyed while its container still holds it.");
    });
    go.SetActive(true);
    Handle<GameObject> handle(&go);
    return std::shared_ptr<void>(typed, [handle, released](void*) {
        *released = true;
        if (GameObject* object = handle.Get()) Object::Destroy(object);
    });
}

}  // namespace Engine::detail
