#pragma once
// Attributes of an object's run-time type, and tests against a generic definition.
#include <type_traits>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Utilities/Extension/ReflectionUtils.h"

namespace Grundwerk::Scripts::Utilities::Extension::TypeExtension {

// The A attribute of the instance's run-time type or of the nearest base that has one; null when
// there is none (or the run-time type was never registered).
template <class A, class T>
const A* GetCustomAttribute(const T& instance) {
    auto [address, type] = ReflectionUtils::detail::MostDerived(instance);
    static_cast<void>(address);
    return type ? type->template GetAttribute<A>() : nullptr;
}

// The generic definition of a type: its full name up to the template arguments ("A.B.Popup"
// for "A.B.Popup<A.B.View>"); empty for a type that is not a template specialisation.
std::string GenericDefinitionOf(Engine::Type type);

// True when `toCheck` or a type it derives from (walking every base the registry knows) is
// `baseType`, or, when `baseType` is a template specialisation, any specialisation of the same
// template: `baseType` stands for its generic definition. False for a null `toCheck`.
bool IsSubclassOfRawGeneric(Engine::Type toCheck, Engine::Type baseType);

}  // namespace Grundwerk::Scripts::Utilities::Extension::TypeExtension
