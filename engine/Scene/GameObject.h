#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform, components and ordered
// children. Objects live in scenes (Scene.h) or, as templates, outside them: a template never
// wakes, ticks or collides; Instantiate copies it into a scene.
//
// Objects are owned by their parent or scene; keep a Handle<GameObject> across frames.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Event.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Object.h"

namespace Engine {

class Scene;
struct SceneData;

namespace detail {
template <class T>
concept DisallowsMultiple = requires {
    T::kDisallowMultiple;
};
}  // namespace detail

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new object at the root of the active scene (of the scene being built, while a scene
    // builder runs), or under `parent` at local zero.
    static GameObject& Create(std::string name = "New Game Object");
    static GameObject& Create(std::string name, Transform* parent);
    // A new template object: outside every scene, never woken; copied by Instantiate.
    static GameObject& CreateTemplate(std::string name);

    // The first active object with this name in the loaded scenes. A name with "/" is a path
    // from a root object down ("a/b"; a leading "/" insists that "a" is a root).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // 0..31; others throw ArgumentOutOfRangeException.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every parent.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsTemplate() const;
    // The scene the object belongs to (invalid for a template).
    Scene GetScene() const;

    Transform& GetTransform() const { return *transform_; }
    // The names from the top object down to this one, joined by "/".
    std::string HierarchyPath() const;

    // Adds a component of type T (built with `args`). Its Awake and OnEnable run at once when the
    // object is active in a loaded scene. A second Rigidbody (or other single component) throws
    // InvalidOperationException.
    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const {
        return detail::FirstOf<T>(*this, detail::kSelf, true);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        return detail::AllOf<T>(*this, detail::kSelf, true);
    }
    // This object first, then its children depth first; inactive children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return detail::FirstOf<T>(*this, detail::kChildren, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return detail::AllOf<T>(*this, detail::kChildren, includeInactive);
    }
    // This object first, then its parents upward.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return detail::FirstOf<T>(*this, detail::kParents, includeInactive);
    }
    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t index) const;

    // Runs `hook` when this object is destroyed (after its components' OnDestroy): for things
    // that must die with it, such as tweens. Disposing the subscription removes the hook.
    Subscription AddDestroyHook(std::function<void()> hook);

private:
    friend class SceneSystem;
    friend class Transform;
    friend class Component;
    friend class RoutineScheduler;
    friend class PhysicsWorld;
    friend class PointerDispatcher;
    friend void detail::CollectComponents(const GameObject&, int, bool,
                                          const std::function<bool(Component&)>&);

    explicit GameObject(std::string name);
    Component& Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    bool HasComponentOfType(const std::function<bool(const Component&)>& test) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // Active in the hierarchy of a loaded scene: its components may run.
    bool running_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    SceneData* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    Event<> destroyHooks_;
};

template <class T, class... Args>
requires std::is_base_of_v<Component, T> T& GameObject::AddComponent(Args&&... args) {
    static_assert(!std::is_same_v<T, Transform>, "Every object has exactly one Transform.");
    if constexpr (detail::DisallowsMultiple<T>) {
        if (HasComponentOfType([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }))
            throw InvalidOperationException("The object '" + name_ +
                                            "' already has a component of this type.");
    }
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& source) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(source));
        };
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...), cloner));
}

}  // namespace Engine
