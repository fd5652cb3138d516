/*
 * Ties a component to the object that owns it and passes requests on: name, tag and transform come
 * from the owner, enabling goes to the scene system and routines go to the scheduler of the
 * current runtime. A component starts without an owner, and calls that need one throw until it is
 * attached. The search at the end walks the components of an object, its parents or its subtree
 * for a visitor.
 */
#include "engine/Scene/Component.h"

#include <boost/core/demangle.hpp>

#include <typeinfo>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"

namespace Engine {

Component::Component() = default;

// Only the settings of the base are copied: the copy is not attached yet.
Component::Component(const Component& other)
    : Object(other), cloner_(other.cloner_), enabled_(other.enabled_) {}

Component::~Component() = default;

GameObject& Component::GetGameObject() const {
    if (!owner_)
        throw InvalidOperationException("The component " + TypeName() + " is not attached to a game object.");
    return *owner_;
}

Transform& Component::GetTransform() const {
    return GetGameObject().GetTransform();
}

const std::string& Component::Name() const {
    return GetGameObject().Name();
}

bool Component::CompareTag(std::string_view tag) const {
    return GetGameObject().CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    // Without an owner the flag is simply stored; once attached, the change goes through the scene
    // system.
    if (!owner_) {
        enabled_ = enabled;
        return;
    }
    Runtime::Current().Scenes().SetEnabled(*this, enabled);
}

std::string Component::TypeName() const {
    // typeid sees the derived class here, but would name Component itself while the base is being
    // constructed or destroyed.
    return boost::core::demangle(typeid(*this).name());
}

RoutineHandle Component::StartRoutine(Routine routine) {
    GetGameObject();  // a detached component cannot run routines
    return Runtime::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
    Runtime::Current().Routines().Stop(routine);
}

void Component::StopAllRoutines() {
    Runtime::Current().Routines().StopAll(InstanceId());
}

CancellationToken Component::DestroyCancellationToken() {
    // The source is made on first request. If destroyed_ is already set by then, it is cancelled
    // at once, so a late caller gets a cancelled token.
    if (!destroyToken_) {
        destroyToken_ = std::make_unique<CancellationTokenSource>();
        if (destroyed_) destroyToken_->Cancel();
    }
    return destroyToken_->Token();
}

std::unique_ptr<Component> Component::Clone() const {
    // The copy constructor passes cloner_ on, so a clone can be cloned again.
    if (!cloner_)
        throw NotSupportedException("The component " + TypeName() + " on '" +
                                    (owner_ ? owner_->Name() : std::string()) +
                                    "' cannot be copied: give it a copy constructor or override Clone().");
    return cloner_(*this);
}

namespace detail {

// The visitor returns true to end the search. The loops run over the live lists, so it must not
// add or remove components or children.
void CollectComponents(const GameObject& from, int scope, bool includeInactive,
                       const std::function<bool(Component&)>& visit) {
    if (scope == kParents) {
        for (const GameObject* go = &from; go; go = go->parent_) {
            // The starting object is visited even when inactive. An inactive parent is skipped,
            // but the climb continues above it.
            if (go != &from && !includeInactive && !go->activeInHierarchy_) continue;
            for (auto& c : go->components_)
                if (visit(*c)) return;
        }
        return;
    }
    if (scope == kSelf) {
        for (auto& c : from.components_)
            if (visit(*c)) return;
        return;
    }
    // Depth first, the object itself first; inactive subtrees only when asked.
    bool stop = false;
    std::function<void(const GameObject&, bool)> walk = [&](const GameObject& go, bool root) {
        // Unlike in the climb, an inactive child hides everything below it.
        if (stop || (!root && !includeInactive && !go.activeInHierarchy_)) return;
        // The assignment is deliberate: stop carries the visitor's answer out through every level
        // of the recursion.
        for (auto& c : go.components_)
            if ((stop = visit(*c))) return;
        for (auto& child : go.children_) {
            walk(*child, false);
            if (stop) return;
        }
    };
    walk(from, true);
}

}  // namespace detail

}  // namespace Engine
