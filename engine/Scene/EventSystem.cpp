#include "engine/Scene/EventSystem.h"

#include "engine/Scene/SceneSystem.h"

namespace Engine {

void EventSystem::OnAttached() {
    SceneSystem::Main().EventSystems().emplace_back(this);
}

EventSystem* EventSystem::Current() {
    auto& all = SceneSystem::Main().EventSystems();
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
    return SceneSystem::Main().Pointer().AddPressInterceptor(std::move(takesPress), order);
}

bool EventSystem::UiTakesPress(Vector2 screenPoint) {
    return IsUiInputEnabled() && SceneSystem::Main().Pointer().InterceptorsTakePress(screenPoint);
}

}  // namespace Engine
