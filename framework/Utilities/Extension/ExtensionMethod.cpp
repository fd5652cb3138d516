/*
 * Builds the text path of a scene object from its chain of parents; both Path overloads only fetch
 * a transform and leave the work to GetPath.
 */
#include "framework/Utilities/Extension/ExtensionMethod.h"

#include <vector>

namespace Grundwerk::Scripts::Utilities::Extension::ExtensionMethod {

std::string GetPath(const Engine::Transform& current) {
    // Walked upward and joined once: deep hierarchies stay linear.
    std::vector<const std::string*> names;
    // Keeps addresses, not copies, so no object may be renamed or destroyed before the join below.
    for (const Engine::Transform* t = &current; t; t = t->Parent()) names.push_back(&t->Name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // No slash precedes the topmost name, so a parentless object yields just its own name.
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

std::string Path(const Engine::GameObject& gameObject) {
    return GetPath(gameObject.GetTransform());
}

std::string Path(const Engine::Component& component) {
    return GetPath(component.GetTransform());
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ExtensionMethod
