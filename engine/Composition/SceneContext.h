#pragma once
// The component that owns a scene's container. When its scene has been built, and before any
// component of the scene wakes, it makes the container (a child of the project container when
// one is installed, else a container of its own), injects its installer components, runs the
// installers (those added in code first, then the components in list order), and injects every
// other component of the scene in hierarchy order. Once the scene's components have woken it
// starts the container (non-lazy objects, Initialize, ticks). When it is destroyed (its scene
// unloads) it disposes the container.
//
// In a scene document: {"type": "Engine.SceneContext", "fields": {"installers": ["Installers"]}}
// with references to objects that carry InstallerComponent components. A scene context takes
// effect only in a scene being loaded and on an active object; one in a prefab instantiated
// later does nothing.
#include <boost/describe.hpp>

#include <functional>
#include <memory>
#include <vector>

#include "engine/Composition/InstallerComponent.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/SceneBuiltHandler.h"

namespace Engine {

class SceneContext final : public Component, public ISceneBuiltHandler {
public:
    SceneContext() = default;
    // A copy gets the installers, never the container.
    SceneContext(const SceneContext& other);

    // An installer that runs from code (for scenes built by a builder), before the components.
    void AddInstaller(std::function<void(DiContainer&)> install);
    template <class TInstaller, class... Args>
    void AddInstaller(Args... args) {
        AddInstaller([args...](DiContainer& c) { c.Install<TInstaller>(args...); });
    }
    void AddInstaller(InstallerComponent& installer);

    // The scene's container: null before the scene was built and after disposal.
    const std::shared_ptr<DiContainer>& Container() const { return container_; }

    // The scene whose context owns `container` (invalid for any other container).
    static Scene SceneOf(const DiContainer& container);

protected:
    void OnSceneBuilt(Scene scene) override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void DisposeContainer();

    std::vector<Handle<InstallerComponent>> installers;
    std::vector<std::function<void(DiContainer&)>> codeInstallers_;
    std::shared_ptr<DiContainer> container_;
    Subscription started_;

    BOOST_DESCRIBE_CLASS(SceneContext, (Component), (), (), (installers))
};

}  // namespace Engine
