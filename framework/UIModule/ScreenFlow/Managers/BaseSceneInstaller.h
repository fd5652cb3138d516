#pragma once
// The base of every scene installer: hands the scene's UI canvas and its roots to the screen
// manager. Subclasses run it, then bind the scene's own objects:
//
//   void MainSceneInstaller::InstallBindings() {
//       BaseSceneInstaller::InstallBindings();
//       Container().Bind<GameLevelManager>().AsCached().NonLazy();
//   }
#include <boost/describe.hpp>

#include <memory>

#include "engine/Composition/InstallerComponent.h"
#include "engine/Scene/Handle.h"
#include "framework/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/UIModule/ScreenFlow/Managers/RootUICanvas.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers {

class BaseSceneInstaller : public Engine::InstallerComponent {
public:
    void Construct(std::shared_ptr<IScreenManager> manager) { screenManager = std::move(manager); }

    // With a canvas: the manager's canvas and its three roots become this scene's. Without one
    // the manager keeps what it had.
    void InstallBindings() override;

    // Set in the scene (may be absent).
    Engine::Handle<RootUICanvas> rootUICanvas;

protected:
    std::shared_ptr<IScreenManager> screenManager;

    BOOST_DESCRIBE_CLASS(BaseSceneInstaller, (Engine::InstallerComponent), (rootUICanvas), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers
