#pragma once
// The base of every component: the behaviour attached to a game object.
//
// The engine calls a component, in this order: Awake (once, when its object is first active),
// OnEnable (each time it becomes enabled on an active object), Start (once, before its first
// FixedUpdate or Update), then every frame FixedUpdate (each physics step), Update and
// LateUpdate, and OnDisable / OnDestroy when it stops. An inactive object or a disabled component
// gets no frame, pointer or physics calls. Exceptions thrown by these calls are logged and do not
// stop the frame.
//
// The application's pause, resume and quit (FrameLoop's ApplicationPause and ApplicationQuit)
// reach OnApplicationPause and OnApplicationQuit of every component that gets frame calls, in
// the same order, also when its Start has not run yet.
//
// Copies made by Instantiate go through Clone(): by default the copy constructor of the type
// given to AddComponent (a component that cannot be copied makes Instantiate fail, unless it
// overrides Clone). The engine-owned state (owner, lifecycle, routines) is never copied.
//
// Dependencies are injected by the container layer after construction; components do not
// depend on it here.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Kernel/Cancellation.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Object.h"
#include "engine/Scene/Routine.h"

namespace Engine {

class Collider;
class Collision;

class Component : public Object {
public:
    ~Component() override;

    // The object this component is attached to; throws when it is attached to none.
    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
    const std::string& Name() const;
    bool CompareTag(std::string_view tag) const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object of a loaded scene, and awake.
    bool IsActiveAndEnabled() const { return activeEnabled_; }

    // The demangled name of the concrete type (for messages).
    std::string TypeName() const;

    // Components of the same object (and, for the deeper forms, of its children or parents).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Runs `routine` on this component: at once up to its first wait, then as its waits end.
    // Routines stop when the object is deactivated or destroyed (not when the component is
    // disabled). On an inactive object nothing starts and an error is logged.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Cancelled when this component is destroyed: for tasks that must die with it.
    CancellationToken DestroyCancellationToken();

protected:
    Component();
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics, each fixed step (see Physics.h for which pairs report what).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // The pointer on this object's collider, through the main camera: pressed on it, dragged
    // every frame while that press lasts (also without movement), released wherever the pointer
    // is, and released over the same collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

    // The application goes to the background (true) or comes back (false); it quits.
    virtual void OnApplicationPause(bool /*pauseStatus*/) {}
    virtual void OnApplicationQuit() {}

    // A copy for Instantiate (see above).
    virtual std::unique_ptr<Component> Clone() const;

    // Engine components that need no frame calls say so, to stay off the per-frame lists.
    virtual bool WantsFrameCalls() const { return true; }
    // Runs when the component is attached to its object (also for copies made by Instantiate).
    virtual void OnAttached() {}

private:
    friend class SceneSystem;
    friend class GameObject;
    friend class PhysicsWorld;
    friend class PointerDispatcher;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool activeEnabled_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    int updateIndex_ = -1;
    std::unique_ptr<CancellationTokenSource> destroyToken_;
};

namespace detail {
enum ComponentScope { kSelf = 0, kChildren = 1, kParents = 2 };
// Visits the components of `from` (and of its children or parents, by scope) in hierarchy order
// until `visit` returns true; objects that are not active in the hierarchy are skipped (apart
// from `from` itself) unless `includeInactive`.
void CollectComponents(const GameObject& from, int scope, bool includeInactive,
                       const std::function<bool(Component&)>& visit);

template <class T>
T* FirstOf(const GameObject& go, int scope, bool includeInactive);
template <class T>
std::vector<T*> AllOf(const GameObject& go, int scope, bool includeInactive);
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
    return detail::FirstOf<T>(GetGameObject(), detail::kSelf, true);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return detail::AllOf<T>(GetGameObject(), detail::kSelf, true);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return detail::FirstOf<T>(GetGameObject(), detail::kChildren, includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return detail::AllOf<T>(GetGameObject(), detail::kChildren, includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return detail::FirstOf<T>(GetGameObject(), detail::kParents, includeInactive);
}

// --- templates of Object that need Component -------------------------------------------------

template <class T>
requires std::is_base_of_v<Component, T> T& Object::Instantiate(const T& component,
                                                                const InstantiateOptions& options) {
    return static_cast<T&>(InstantiateComponent(component, options));
}

template <class T>
requires std::is_base_of_v<Component, T> T& Object::Instantiate(const T& component, Transform* parent,
                                                                bool worldSpace) {
    InstantiateOptions options;
    options.parent = parent;
    options.worldSpace = worldSpace;
    return Instantiate(component, options);
}

template <class T>
requires std::is_base_of_v<Component, T> T& Object::Instantiate(const T& component, const Vector3& position,
                                                                const Quaternion& rotation,
                                                                Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    return Instantiate(component, options);
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    VisitLoadedComponents(includeInactive, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) {
            found = t;
            return true;
        }
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    VisitLoadedComponents(includeInactive, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) found.push_back(t);
        return false;
    });
    return found;
}

namespace detail {
template <class T>
T* FirstOf(const GameObject& go, int scope, bool includeInactive) {
    T* found = nullptr;
    CollectComponents(go, scope, includeInactive, [&](Component& c) {
        found = dynamic_cast<T*>(&c);
        return found != nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> AllOf(const GameObject& go, int scope, bool includeInactive) {
    std::vector<T*> found;
    CollectComponents(go, scope, includeInactive, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) found.push_back(t);
        return false;
    });
    return found;
}
}  // namespace detail

}  // namespace Engine
