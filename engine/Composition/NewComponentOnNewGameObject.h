#pragma once
// The creation strategy "a new component on a new game object": the binding's object is a
// component of type T on a new scene object named after T (its short type name), injected
// (Construct) before it wakes.
//
//   container.Bind<Fps>().FromStrategy(NewComponentOnNewGameObject{}).AsCached().NonLazy();
//   FromNewComponentOnNewGameObject(container.BindInterfacesAndSelfTo<ScreenManager>()).AsSingle();
//
// Where the object goes: for the project container (one without a parent) into the objects kept
// across scene loads; for a scene's container (SceneContext.h) into that scene; otherwise into
// the active scene. The object lives as long as the container holds the component: releasing it
// (the container's Dispose) destroys the object. Destroying the object while the container still
// holds it leaves the container with a dead component; it is logged as an error.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

namespace detail {
// A new inactive object where objects of `container`'s bindings go.
GameObject& NewBindingObject(DiContainer& container, std::string name);
// Activates it and gives the container's pointer to `component`: releasing the pointer destroys
// the object.
std::shared_ptr<void> AdoptBindingObject(GameObject& go, Component& component, void* typed);
}  // namespace detail

struct NewComponentOnNewGameObject {
    // The object's name; empty: the short name of T.
    std::string name;

    template <class T>
    std::shared_ptr<T> Create(InjectContext& context) const {
        static_assert(std::is_base_of_v<Component, T>,
                      "NewComponentOnNewGameObject makes components: T must derive from Engine::Component");
        GameObject& go =
            detail::NewBindingObject(context.Container, name.empty() ? TypeOf<T>()->Name() : name);
        T* component = nullptr;
        try {
            component = &go.template AddComponent<T>();
            context.Container.Inject(*component);
        } catch (...) {
            Object::DestroyImmediate(go);
            throw;
        }
        return std::static_pointer_cast<T>(detail::AdoptBindingObject(go, *component, component));
    }
    std::string Describe() const { return "new component on a new game object"; }
};

// builder.FromStrategy(NewComponentOnNewGameObject{}), for chaining:
//   FromNewComponentOnNewGameObject(container.Bind<Fps>()).AsCached().NonLazy();
template <class TBuilder>
TBuilder FromNewComponentOnNewGameObject(TBuilder builder, std::string name = {}) {
    builder.FromStrategy(NewComponentOnNewGameObject{std::move(name)});
    return builder;
}

}  // namespace Engine
