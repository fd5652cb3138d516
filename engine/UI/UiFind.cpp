/*
 * Searches a hierarchy by name, depth first. The typed finders forward to the Component template,
 * instantiated here where the element types are complete. They pass over a matching object that
 * lacks the wanted component, while Object stops at the first name match.
 */
#include "engine/UI/UiFind.h"

#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"

namespace Engine::UI::Find {

GameObject* Object(const GameObject& root, std::string_view name, bool includeInactive) {
    // An inactive object ends the search of its whole branch, since its descendants are inactive
    // in the hierarchy too.
    if (!includeInactive && !root.ActiveInHierarchy()) return nullptr;
    if (root.Name() == name) return const_cast<GameObject*>(&root);
    const Transform& t = root.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (GameObject* found = Object(t.GetChild(i).GetGameObject(), name, includeInactive)) return found;
    return nullptr;
}

// The full qualification is needed because inside Find the plain name means this function, not the
// class.
Engine::UI::Button* Button(const GameObject& root, std::string_view name, bool includeInactive) {
    return Component<Engine::UI::Button>(root, name, includeInactive);
}
Engine::UI::Text* Text(const GameObject& root, std::string_view name, bool includeInactive) {
    return Component<Engine::UI::Text>(root, name, includeInactive);
}
Engine::UI::Image* Image(const GameObject& root, std::string_view name, bool includeInactive) {
    return Component<Engine::UI::Image>(root, name, includeInactive);
}
Engine::UI::Toggle* Toggle(const GameObject& root, std::string_view name, bool includeInactive) {
    return Component<Engine::UI::Toggle>(root, name, includeInactive);
}
Engine::UI::Slider* Slider(const GameObject& root, std::string_view name, bool includeInactive) {
    return Component<Engine::UI::Slider>(root, name, includeInactive);
}

}  // namespace Engine::UI::Find
