/*
 * Turns the state of mouse button 0 into OnMouse callbacks on the object whose collider was under
 * the pointer at the press. Dispatch remembers that object and its collider from press to release,
 * so drag and up go to it even when the pointer has moved elsewhere. It also keeps an ordered list
 * of interceptors that can be asked whether they take a press.
 */
#include "engine/Scene/PointerDispatcher.h"

#include <algorithm>

#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/EventSystem.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/Physics.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine {

// Lower orders are asked first, and equal orders in the sequence they were added.
Subscription PointerDispatcher::AddPressInterceptor(std::function<bool(Vector2)> takesPress, int order) {
    if (!takesPress) throw ArgumentNullException("takesPress");
    auto entry = std::make_shared<Interceptor>(Interceptor{order, nextSeq_++, std::move(takesPress), true});
    auto pos =
        std::upper_bound(interceptors_.begin(), interceptors_.end(), entry, [](const auto& a, const auto& b) {
            return a->order < b->order || (a->order == b->order && a->seq < b->seq);
        });
    interceptors_.insert(pos, entry);
    std::weak_ptr<Interceptor> weak = entry;
    std::weak_ptr<int> life = life_;
    // The life token expires when Reset replaces it or the dispatcher is destroyed, so a late
    // unsubscribe returns before touching this.
    return Subscription::Create([this, weak, life] {
        auto strong = weak.lock();
        if (!strong || life.expired()) return;
        // Erasing isn't enough: a running InterceptorsTakePress holds a snapshot and skips the
        // entry only through this flag.
        strong->alive = false;
        std::erase(interceptors_, strong);
    });
}

bool PointerDispatcher::InterceptorsTakePress(Vector2 screenPoint) const {
    // Copied because an interceptor may add or remove others while it runs. One that throws is
    // logged and counts as not taking the press.
    auto snapshot = interceptors_;
    for (auto& i : snapshot) {
        if (!i->alive) continue;
        try {
            if (i->fn(screenPoint)) return true;
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    return false;
}

Collider* PointerDispatcher::ColliderUnderPointer(Vector2 screenPoint) const {
    Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    RaycastHit hit;
    // The object's layer must be both in the camera's culling mask and among the default raycast
    // layers.
    const int mask = camera->CullingMask() & Physics::kDefaultRaycastLayers;
    if (!Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, Mathf::Infinity, mask)) return nullptr;
    return hit.GetCollider();
}

void PointerDispatcher::Send(GameObject& target, void (Component::*callback)()) {
    auto& system = Runtime::Current().Scenes();
    // Handles let the loop survive callbacks that destroy components of the target.
    std::vector<Handle<Component>> components;
    for (size_t i = 0; i < target.ComponentCount(); ++i) components.emplace_back(&target.ComponentAt(i));
    for (auto& h : components) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        system.Call(*c, [callback](Component& x) { (x.*callback)(); });
    }
}

void PointerDispatcher::Dispatch() {
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    const Vector2 point = Input::MousePosition();

    if (down) {
        pressed_.Reset();
        pressedCollider_.Reset();
        // Set even when the UI or empty space gets the press; with no target stored, the following
        // drag and release then reach nobody.
        pressActive_ = true;
        if (EventSystem::UiTakesPress(point)) return;  // the UI has it
        Collider* collider = ColliderUnderPointer(point);
        if (!collider) return;
        pressedCollider_ = collider;
        pressed_ = &collider->GetGameObject();
        Send(*pressed_, &Component::OnMouseDown);
        return;
    }
    if (!pressActive_) return;
    GameObject* target = pressed_.Get();
    if (target && !target->ActiveInHierarchy()) {
        // The object went away from the scene: the press ends without events.
        pressed_.Reset();
        target = nullptr;
    }
    if (up) {
        pressActive_ = false;
        if (!target) return;
        Send(*target, &Component::OnMouseUp);
        // Needs the release over the same collider. The last check stops two nulls from matching
        // when the pressed collider is gone and nothing is under the pointer.
        if (pressed_.Get() && ColliderUnderPointer(point) == pressedCollider_.Get() && pressedCollider_.Get())
            Send(*pressed_, &Component::OnMouseUpAsButton);
        pressed_.Reset();
        pressedCollider_.Reset();
        return;
    }
    if (held && target) Send(*target, &Component::OnMouseDrag);
    // Ends a press whose release was never reported.
    if (!held) pressActive_ = false;
}

void PointerDispatcher::Reset() {
    // Entries are marked dead before clearing, so a snapshot still being walked skips them.
    for (auto& i : interceptors_) i->alive = false;
    interceptors_.clear();
    life_ = std::make_shared<int>(0);
    pressed_.Reset();
    pressedCollider_.Reset();
    pressActive_ = false;
}

}  // namespace Engine
