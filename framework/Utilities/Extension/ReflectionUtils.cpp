/*
 * Answers type listings from the type registry and copies fields between objects using the
 * registered member lists. Module filters compare the text that ModuleOf cuts from full names,
 * while CopyTo pairs members by name and type.
 */
#include "framework/Utilities/Extension/ReflectionUtils.h"

#include <algorithm>

#include "engine/Kernel/Errors.h"

namespace Grundwerk::Scripts::Utilities::Extension::ReflectionUtils {

namespace {

void RequireRegistered(Engine::Type type, const char* parameter) {
    if (!type) throw Engine::ArgumentNullException(parameter);
    if (!type->IsRegistered())
        throw Engine::InvalidOperationException("The fields of " + type->FullName() +
                                                " are not known: register the type first.");
}

}  // namespace

void detail::ThrowUnknownType() {
    throw Engine::InvalidOperationException("The run-time type of the object was never registered.");
}

std::string ModuleOf(Engine::Type type) {
    if (!type) throw Engine::ArgumentNullException("type");
    const std::string& name = type->FullName();
    // Cuts at the first dot or angle bracket, so "List<A.B>" gives "List", not "List<A". With
    // neither present both searches give npos and the whole name is returned.
    return name.substr(0, std::min(name.find('.'), name.find('<')));
}

std::vector<Engine::Type> GetTypesSafely(std::string_view module) {
    std::vector<Engine::Type> types;
    for (Engine::Type type : Engine::TypeRegistry::Instance().Registered())
        if (ModuleOf(type) == module) types.push_back(type);
    return types;
}

Sequence<Engine::Type> GetAllDerivedTypes(Engine::Type type, bool sameAssembly) {
    // Checked outside the lambda so that a null type fails at the call, not at the first advance.
    if (!type) throw Engine::ArgumentNullException("type");
    return Sequence<Engine::Type>([type, sameAssembly]() -> std::unique_ptr<IEnumerator<Engine::Type>> {
        std::vector<Engine::Type> found = Engine::TypeRegistry::Instance().ConcreteSubtypesOf(type);
        if (sameAssembly) {
            const std::string module = ModuleOf(type);
            std::erase_if(found, [&](Engine::Type t) { return ModuleOf(t) != module; });
        }
        // The temporary sequence dies here, but its enumerator shares ownership of the moved-in
        // list.
        return AsSequence(std::move(found)).GetEnumerator();
    });
}

void CopyTo(const void* from, Engine::Type fromType, void* to, Engine::Type toType) {
    if (!from) throw Engine::ArgumentNullException("from");
    if (!to) throw Engine::ArgumentNullException("to");
    RequireRegistered(fromType, "fromType");
    RequireRegistered(toType, "toType");
    void* source = const_cast<void*>(from);
    for (const Engine::MemberInfo& field : fromType->Members()) {
        for (const Engine::MemberInfo& target : toType->Members()) {
            if (target.Name != field.Name || target.MemberType != field.MemberType) continue;
            // A matching field whose type has no CopyValue keeps its old value; the search still
            // ends there, so no later target is tried.
            if (target.MemberType->CopyValue)
                target.MemberType->CopyValue(field.Address(source), target.Address(to));
            break;
        }
    }
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ReflectionUtils
