#pragma once
// Small helpers on scene objects and colours.
#include <type_traits>

#include "engine/Math/Color.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

namespace Grundwerk::Scripts::Utilities::Extension::SceneObjectExtension {

// The same red, green and blue with another alpha.
inline Engine::Color CloneAndSetAlpha(const Engine::Color& color, float alpha) {
    return color.WithAlpha(alpha);
}

// The object's component of type T (or of a type derived from it), or a new T added to it.
template <class T>
requires std::is_base_of_v<Engine::Component, T> T& GetOrAddComponent(Engine::GameObject& gameObject) {
    if constexpr (std::is_same_v<T, Engine::Transform>) {
        return gameObject.GetTransform();
    } else {
        if (T* existing = gameObject.template GetComponent<T>()) return *existing;
        return gameObject.template AddComponent<T>();
    }
}
// The same on the transform's object.
template <class T>
requires std::is_base_of_v<Engine::Component, T> T& GetOrAddComponent(Engine::Transform& transform) {
    return GetOrAddComponent<T>(transform.GetGameObject());
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::SceneObjectExtension
