/*
 * Each attached event system adds a handle to one shared list. The current one is the first entry
 * that is alive and not on a template, and interceptors are asked about a press only while it is
 * active and enabled.
 */
#include "engine/Scene/EventSystem.h"

#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine {

void EventSystem::OnAttached() {
    Runtime::Current().Scenes().EventSystems().emplace_back(this);
}

EventSystem* EventSystem::Current() {
    auto& all = Runtime::Current().Scenes().EventSystems();
    // Handles of destroyed systems are dropped on lookup, so the next live one takes over.
    std::erase_if(all, [](const Handle<EventSystem>& h) { return !h.IsAlive(); });
    for (auto& h : all)
        if (EventSystem* e = h.Get(); e && !e->GetGameObject().IsTemplate()) return e;
    return nullptr;
}

bool EventSystem::IsUiInputEnabled() {
    EventSystem* current = Current();
    return current && current->IsActiveAndEnabled();
}

Subscription EventSystem::AddPressInterceptor(std::function<bool(Vector2)> takesPress, int order) {
    return Runtime::Current().Pointer().AddPressInterceptor(std::move(takesPress), order);
}

bool EventSystem::UiTakesPress(Vector2 screenPoint) {
    return IsUiInputEnabled() && Runtime::Current().Pointer().InterceptorsTakePress(screenPoint);
}

}  // namespace Engine
