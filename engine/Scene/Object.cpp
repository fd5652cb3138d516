/*
 * Gives objects their identity and forwards their life-cycle operations to the scene system of the
 * current Runtime. Constructing an object takes a slot in one shared table and destroying it gives
 * the slot back; an index paired with a generation therefore resolves to the object or to null,
 * even after the slot has been reused. Searches walk the loaded hierarchies and hand each
 * component to a callback until it asks to stop.
 */
#include "engine/Scene/Object.h"

#include <unordered_map>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"

namespace Engine {

namespace detail {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool used = false;
};

// Never destroyed: objects freed during static destruction still release their slots.
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
};

SlotTable& Table() {
    // Created on first use, so objects built during static initialization find it ready.
    static SlotTable* table = new SlotTable();
    return *table;
}
}  // namespace

// Must point to an unordered_map from uint64_t keys to SlotRef while RemapSlot runs, because the
// cast there restores exactly that type without a check.
thread_local const void* t_cloneMap = nullptr;

SlotRef AcquireSlot(Object* object) {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    // Taken only after emplace_back, which may move the slots and would leave an earlier reference
    // dangling.
    Slot& s = t.slots[index];
    s.used = true;
    s.object = object;
    return {index, s.generation};
}

// Changes the object without touching the generation. Binding null makes existing refs resolve to
// null while the slot stays reserved, until ReleaseSlot frees it.
void BindSlot(SlotRef ref, Object* object) {
    SlotTable& t = Table();
    if (ref.index < t.slots.size() && t.slots[ref.index].generation == ref.generation &&
        t.slots[ref.index].used)
        t.slots[ref.index].object = object;
}

bool IsSlotBound(SlotRef ref) {
    SlotTable& t = Table();
    return ref.index < t.slots.size() && t.slots[ref.index].generation == ref.generation &&
           t.slots[ref.index].object != nullptr;
}

// Raising the generation cuts off old refs before the index is reused. After {5, 1} is released,
// slot 5 has generation 2 and the next AcquireSlot returns {5, 2}, so {5, 1} resolves to null. A
// second release with the old ref fails the generation check, which keeps the index from entering
// the free list twice.
void ReleaseSlot(SlotRef ref) {
    SlotTable& t = Table();
    if (ref.generation == 0 || ref.index >= t.slots.size()) return;
    Slot& s = t.slots[ref.index];
    if (!s.used || s.generation != ref.generation) return;
    s.used = false;
    s.object = nullptr;
    // Generation 0 means "no object"; skip it when the counter wraps.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(ref.index);
}

Object* ResolveSlot(uint32_t index, uint32_t generation) {
    SlotTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

void RemapSlot(uint32_t& index, uint32_t& generation) {
    auto* map = static_cast<const std::unordered_map<uint64_t, SlotRef>*>(t_cloneMap);
    // Has to match SlotRef::Key(): index 5 with generation 2 gives 0x200000005. A handle that is
    // not in the map points outside the copied tree and stays as it is.
    auto it = map->find(uint64_t{generation} << 32 | index);
    if (it == map->end()) return;
    index = it->second.index;
    generation = it->second.generation;
}

}  // namespace detail

Object::Object() : slot_(detail::AcquireSlot(this)) {}

// Ignores the source on purpose: sharing its slot would let the copy's destructor release the
// original's identity.
Object::Object(const Object&) : slot_(detail::AcquireSlot(this)) {}

Object::~Object() {
    detail::ReleaseSlot(slot_);
}

bool Object::IsAlive() const {
    // Also false when the slot was unbound or released before the destructor runs.
    return detail::ResolveSlot(slot_.index, slot_.generation) == this;
}

void Object::Destroy(Object* object) {
    Runtime::Current().Scenes().Destroy(object);
}

void Object::DestroyImmediate(Object* object) {
    Runtime::Current().Scenes().DestroyImmediate(object);
}

GameObject& Object::Instantiate(const GameObject& original, const InstantiateOptions& options) {
    return Runtime::Current().Scenes().Instantiate(original, options, nullptr, nullptr);
}

GameObject& Object::Instantiate(const GameObject& original, Transform* parent, bool worldSpace) {
    InstantiateOptions options;
    options.parent = parent;
    options.worldSpace = worldSpace;
    return Instantiate(original, options);
}

GameObject& Object::Instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    return Instantiate(original, options);
}

// Copies the whole game object, not just the component. The scene system must store the
// counterpart of `component` in `copy`, which is dereferenced without a check.
Component& Object::InstantiateComponent(const Component& component, const InstantiateOptions& options) {
    Component* copy = nullptr;
    Runtime::Current().Scenes().Instantiate(component.GetGameObject(), options, &component, &copy);
    return *copy;
}

void Object::DontDestroyOnLoad(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object))
        Runtime::Current().Scenes().DontDestroyOnLoad(*go);
    else if (auto* c = dynamic_cast<Component*>(&object))
        Runtime::Current().Scenes().DontDestroyOnLoad(c->GetGameObject());
}

void Object::VisitLoadedComponents(bool includeInactive, const std::function<bool(Component&)>& visit) {
    bool stop = false;
    // Visits an object's own components before its children, depth first. An inactive object is
    // skipped together with its whole subtree unless inactive ones are included.
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        if (stop || (!includeInactive && !go.ActiveInHierarchy())) return;
        for (size_t i = 0; i < go.ComponentCount() && !stop; ++i) stop = visit(go.ComponentAt(i));
        Transform& t = go.GetTransform();
        for (int i = 0; i < t.ChildCount() && !stop; ++i) walk(t.GetChild(i).GetGameObject());
    };
    Runtime::Current().Scenes().ForEachLoadedRoot([&](GameObject& root) {
        walk(root);
        return stop;
    });
}

}  // namespace Engine
