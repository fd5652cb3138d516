#pragma once
// Finding the current scene's container from code the container did not make, and binding
// every concrete registered subtype of a base in one call.
#include <functional>
#include <memory>

#include "engine/Kernel/Container/DiContainer.h"
#include "framework/Utilities/Extension/ReflectionUtils.h"

namespace Grundwerk::Scripts::Utilities::Extension::ContainerUtils {

// The object that owns a scene's container, as the scene layer offers it. The scene layer
// keeps it alive while the object exists; once destroyed it is no longer the current one.
class ISceneContext {
public:
    virtual ~ISceneContext() = default;
    virtual std::shared_ptr<Engine::DiContainer> Container() const = 0;
};

// The first scene context among the loaded scene objects, or null when none is loaded.
using SceneContextFinder = std::function<std::shared_ptr<ISceneContext>()>;
// Installed by the scene layer; also forgets the scene context found last. Null removes it.
void SetSceneContextFinder(SceneContextFinder finder);

// The container of the scene context found last, found again when that one is gone; null
// when no scene context is loaded (or no finder is installed).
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
