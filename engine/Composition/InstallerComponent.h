#pragma once
// An installer that is a component of a scene: its fields are set in the scene (references to
// the scene's objects, say), it is injected from the scene's container before it runs, and the
// scene's SceneContext runs it when the scene loads.
//
//   class MainSceneInstaller : public InstallerComponent {
//   public:
//       void InstallBindings() override { Container().Bind<GameLevelManager>().AsCached().NonLazy(); }
//   };
#include "engine/Kernel/Container/Installer.h"
#include "engine/Scene/Component.h"

namespace Engine {

class InstallerComponent : public Component, public Installer {
public:
    void InstallBindings() override = 0;

protected:
    InstallerComponent() = default;
    InstallerComponent(const InstallerComponent&) = default;
};

}  // namespace Engine
