#pragma once
// Type listings and field copies over the type registry (C++ has no reflection: types are
// known once registered, in registration order).
//
// A type's module is the first segment of its full name ("Grundwerk", "Rowcraft", "Lorvane"
// ...): the unit that "the same assembly" means here.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::ReflectionUtils {

// The module of a type: the first segment of its full name.
std::string ModuleOf(Engine::Type type);
// The registered types of a module, in registration order.
std::vector<Engine::Type> GetTypesSafely(std::string_view module);

// The registered concrete types assignable to `type` (itself included when concrete), in
// registration order, only those of its own module when `sameAssembly` holds. Lazy: each
// enumeration reads the registry as it is then.
Sequence<Engine::Type> GetAllDerivedTypes(Engine::Type type, bool sameAssembly = false);
template <class T>
Sequence<Engine::Type> GetAllDerivedTypes(bool sameAssembly = false) {
    return GetAllDerivedTypes(Engine::TypeOf<T>(), sameAssembly);
}
// The concrete types assignable to T among those of T's own module.
template <class T>
Sequence<Engine::Type> GetAllDriveType() {
    return GetAllDerivedTypes(Engine::TypeOf<T>(), true);
}

// Copies every field of `from` to the first field of `to` with the same name and the same
// type (values are copied; pointers are copied, not what they point to). Fields without such a
// match are skipped. Both point at objects of exactly the types given, which must be
// registered (their fields are known only then).
void CopyTo(const void* from, Engine::Type fromType, void* to, Engine::Type toType);

namespace detail {
[[noreturn]] void ThrowUnknownType();

// The address and registered type of an object's most-derived part.
template <class T>
std::pair<void*, Engine::Type> MostDerived(T& object) {
    if constexpr (std::is_polymorphic_v<T>) {
        auto [address, id] = Engine::TypeOf<std::remove_const_t<T>>()->DynamicObject(
            const_cast<std::remove_const_t<T>*>(&object));
        return {address, Engine::TypeRegistry::Instance().Find(id)};
    } else {
        return {const_cast<std::remove_const_t<T>*>(&object), Engine::TypeOf<std::remove_const_t<T>>()};
    }
}
}  // namespace detail

// The same between objects of their run-time types.
template <class F, class T>
void CopyTo(const F& from, T& to) {
    auto [fromAddress, fromType] = detail::MostDerived(from);
    auto [toAddress, toType] = detail::MostDerived(to);
    if (!fromType || !toType) detail::ThrowUnknownType();
    CopyTo(fromAddress, fromType, toAddress, toType);
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ReflectionUtils
