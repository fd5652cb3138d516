/*
 * Matches types by the registry's full names: GenericDefinitionOf cuts a name at its template
 * arguments, and IsSubclassOfRawGeneric compares those cut names while walking the bases with an
 * explicit stack.
 */
#include "framework/Utilities/Extension/TypeExtension.h"

#include <unordered_set>

#include "engine/Kernel/Errors.h"

namespace Grundwerk::Scripts::Utilities::Extension::TypeExtension {

std::string GenericDefinitionOf(Engine::Type type) {
    if (!type) throw Engine::ArgumentNullException("type");
    const std::string& name = type->FullName();
    auto open = name.find('<');
    return open == std::string::npos ? std::string() : name.substr(0, open);
}

bool IsSubclassOfRawGeneric(Engine::Type toCheck, Engine::Type baseType) {
    if (!baseType) throw Engine::ArgumentNullException("baseType");
    const std::string definition = GenericDefinitionOf(baseType);
    // Depth first over the bases; a base shared by two paths is looked at once.
    std::vector<Engine::Type> pending;
    std::unordered_set<Engine::Type> seen;
    if (toCheck) pending.push_back(toCheck);
    while (!pending.empty()) {
        Engine::Type current = pending.back();
        pending.pop_back();
        if (!seen.insert(current).second) continue;
        if (current == baseType) return true;
        // The empty test matters: plain types all have an empty definition, so without it any two
        // of them would match.
        if (!definition.empty() && GenericDefinitionOf(current) == definition) return true;
        const auto& bases = current->Bases();
        // Pushed in reverse, so that the first declared base is popped and searched first.
        for (auto it = bases.rbegin(); it != bases.rend(); ++it) pending.push_back(it->Base);
    }
    return false;
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::TypeExtension
