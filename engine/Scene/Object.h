#pragma once
// The base of everything that lives in a scene (game objects and their components), and the
// operations on them: instantiate, destroy, keep across scene loads, find by type.
//
// Each object owns a slot in a process-wide table; a slot carries a generation that changes when
// the object is destroyed, so a Handle (Handle.h) can always tell whether its object still
// exists. Objects are used on the main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

namespace Engine {

class GameObject;
class Component;
class Transform;

namespace detail {
struct SlotRef {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no object
    uint64_t Key() const { return uint64_t{generation} << 32 | index; }
    friend bool operator==(const SlotRef&, const SlotRef&) = default;
};
}  // namespace detail

// Where and how Instantiate places a copy.
struct InstantiateOptions {
    // The parent of the copy; none puts it at the root of the active scene (or of the scene being
    // built). A parent that is a template makes the copy a template too.
    Transform* parent = nullptr;
    // A world position and rotation for the copy. Without them the copy keeps the original's
    // local values under `parent`, or its world values when `worldSpace` is set or there is no
    // parent.
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    bool worldSpace = false;
    // Runs once the whole copy exists, before any of its components wakes (the container layer
    // injects dependencies here).
    std::function<void(GameObject&)> beforeAwake;
};

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // Unique among the objects that exist now; never reused while this object exists.
    uint64_t InstanceId() const { return slot_.Key(); }
    // False once the object has been destroyed.
    bool IsAlive() const;

    // Destroys an object (a game object with its children, or one component) at the end of the
    // frame. Null does nothing; destroying twice is harmless.
    static void Destroy(Object* object);
    static void Destroy(Object& object) { Destroy(&object); }
    // Destroys it now: its callbacks run and its handles die before this returns. The memory is
    // released when no frame callback can still be running inside it.
    static void DestroyImmediate(Object* object);
    static void DestroyImmediate(Object& object) { DestroyImmediate(&object); }

    // A deep copy of `original` with its children and components (each copied through its clone
    // support). Handles inside the copied components that point into the copied tree are
    // redirected to the matching parts of the copy; other handles are kept. The root of the copy
    // is named after the original with " (Clone)".
    static GameObject& Instantiate(const GameObject& original, const InstantiateOptions& options = {});
    static GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldSpace = false);
    static GameObject& Instantiate(const GameObject& original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    // The same for the object that carries `component`; returns the matching component of the copy.
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T& Instantiate(const T& component, const InstantiateOptions& options = {});
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T& Instantiate(const T& component, Transform* parent, bool worldSpace = false);
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T& Instantiate(const T& component, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);

    // Keeps a root object (and its children) alive across single scene loads. A child object is
    // left where it is, with a warning.
    static void DontDestroyOnLoad(Object& object);

    // Objects of type T (a component type or interface) in the loaded scenes, in hierarchy order;
    // only those on active objects unless `includeInactive`.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();
    // A copy is a new object with its own identity.
    Object(const Object& other);

private:
    friend class SceneSystem;
    static Component& InstantiateComponent(const Component& component, const InstantiateOptions& options);
    static void VisitLoadedComponents(bool includeInactive, const std::function<bool(Component&)>& visit);

    detail::SlotRef slot_;
};

namespace detail {
// The process-wide slot table.
SlotRef AcquireSlot(Object* object);
void BindSlot(SlotRef ref, Object* object);
bool IsSlotBound(SlotRef ref);
void ReleaseSlot(SlotRef ref);
Object* ResolveSlot(uint32_t index, uint32_t generation);
// Inside Instantiate: redirects a handle into the original tree to the matching copy.
extern thread_local const void* t_cloneMap;
void RemapSlot(uint32_t& index, uint32_t& generation);
}  // namespace detail

}  // namespace Engine
