#pragma once
// Finding UI elements by object name under a root, for tests, bots and the screen code.
// The root itself counts; the search goes depth first in sibling order and includes inactive
// objects unless asked otherwise.
#include <string_view>
#include <vector>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

namespace Engine::UI {

class Button;
class Image;
class Text;
class Toggle;
class Slider;

namespace Find {

namespace detail {
template <class T>
T* ByName(const GameObject& go, std::string_view name, bool includeInactive) {
    if (!includeInactive && !go.ActiveInHierarchy()) return nullptr;
    if (go.Name() == name)
        if (T* found = go.GetComponent<T>()) return found;
    const Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (T* found = ByName<T>(t.GetChild(i).GetGameObject(), name, includeInactive)) return found;
    return nullptr;
}
}  // namespace detail

// The first component of type T on an object called `name` under `root`.
template <class T>
T* Component(const GameObject& root, std::string_view name, bool includeInactive = true) {
    return detail::ByName<T>(root, name, includeInactive);
}

// Every T under `root` (the root included), in hierarchy order.
template <class T>
std::vector<T*> All(const GameObject& root, bool includeInactive = true) {
    return root.GetComponentsInChildren<T>(includeInactive);
}

// The object called `name` under `root`, or none.
GameObject* Object(const GameObject& root, std::string_view name, bool includeInactive = true);

Engine::UI::Button* Button(const GameObject& root, std::string_view name, bool includeInactive = true);
Engine::UI::Text* Text(const GameObject& root, std::string_view name, bool includeInactive = true);
Engine::UI::Image* Image(const GameObject& root, std::string_view name, bool includeInactive = true);
Engine::UI::Toggle* Toggle(const GameObject& root, std::string_view name, bool includeInactive = true);
Engine::UI::Slider* Slider(const GameObject& root, std::string_view name, bool includeInactive = true);

}  // namespace Find
}  // namespace Engine::UI
