#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "framework/Utilities/Extension/StringExtension.h"

namespace Grundwerk::Scripts::Utilities::Extension::ExtensionMethod {

// The plain JSON text of a value: no type names.
template <class T>
std::string ToJson(const T& obj) {
    return ::Utilities::Extension::StringExtension::ToJson(obj);
}

// The names from the top object down to this transform's object, joined by "/":
// Canvas/Panel/Button.
std::string GetPath(const Engine::Transform& current);
// GetPath of the object's (or the component's object's) transform.
std::string Path(const Engine::GameObject& gameObject);
std::string Path(const Engine::Component& component);

// The same components in the engine's vectors.
inline Engine::Vector2 AsEngineVector2(const glm::vec2& v) {
    return Engine::Vector2(v.x, v.y);
}
inline Engine::Vector3 AsEngineVector3(const glm::vec3& v) {
    return Engine::Vector3(v.x, v.y, v.z);
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ExtensionMethod
