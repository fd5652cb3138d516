#pragma once
// Finding the current scene's container from code the container did not make, and binding
// every concrete registered subtype of a base in one call.
#include <memory>

#include "engine/Kernel/Container/DiContainer.h"
#include "framework/Utilities/Extension/ReflectionUtils.h"

namespace Grundwerk::Scripts::Utilities::Extension::ContainerUtils {

// The container of the current scene: the first scene context among the loaded scene objects
// (on active objects), remembered until it is destroyed or has no container any more, then found
// again. Null when no loaded scene has a context with a container (before a scene's context has
// installed, say).
std::shared_ptr<Engine::DiContainer> GetCurrentContainer();
template <class T>
std::shared_ptr<Engine::DiContainer> GetCurrentContainer(const T&) {
    return GetCurrentContainer();
}

// Every concrete registered subtype of T bound to itself, cached (and made when installing ends
// when `nonLazy` holds); only T's own module when `sameAssembly` holds. Types are made through
// their run-time description: register them with RegisterInjectable.
template <class T>
void BindAllDerivedTypes(Engine::DiContainer& container, bool nonLazy = false, bool sameAssembly = false) {
    for (Engine::Type type : ReflectionUtils::GetAllDerivedTypes<T>(sameAssembly)) {
        auto binding = container.BindType(type);
        binding.AsCached();
        if (nonLazy) binding.NonLazy();
    }
}

// Every concrete registered subtype of T bound to itself, cached and made when installing ends.
template <class T>
void BindAllTypeDriveFrom(Engine::DiContainer& container) {
    for (Engine::Type type : ReflectionUtils::GetAllDerivedTypes<T>())
        container.BindType(type).AsCached().NonLazy();
}

// The same, each type bound to itself and to every base the registry knows of it.
template <class T>
void BindInterfacesAndSelfToAllTypeDriveFrom(Engine::DiContainer& container) {
    for (Engine::Type type : ReflectionUtils::GetAllDerivedTypes<T>())
        container.BindInterfacesAndSelfTo(type).AsCached().NonLazy();
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ContainerUtils
