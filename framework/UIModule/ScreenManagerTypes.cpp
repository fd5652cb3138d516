/*
 * Registers the types of the screen manager, the scene roots and the queued UI actions with the
 * engine. Classes that live on scene objects go through RegisterComponent, the interfaces,
 * services and installers through Register.
 */
#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "framework/FrameworkTypes.h"
#include "framework/GrundwerkInstaller.h"
#include "framework/UIModule/CommonScreen/NotificationPopupPresenter.h"
#include "framework/UIModule/ScreenFlow/Managers/BaseSceneInstaller.h"
#include "framework/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionContext.h"
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionInstaller.h"
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionServices.h"

namespace Grundwerk::Scripts {

void RegisterScreenManagerTypes() {
    using namespace UIModule::ScreenFlow;
    using namespace UIModule::Utilities::GameQueueAction;
    Engine::Register<Managers::IScreenManager>();
    // The two bases repeat the interfaces in the class's own inheritance list. Together with the
    // class itself they are the three contracts that ScreenFlowInstaller binds to one instance, so
    // a change to the bindings or the inheritance must be matched here.
    Engine::RegisterComponent<Managers::ScreenManager>()
        .Base<Managers::IScreenManager>()
        .Base<Engine::IDisposable>();
    Engine::RegisterComponent<Managers::RootUICanvas>();
    Engine::RegisterComponent<Managers::BaseSceneInstaller>();
    Engine::Register<IGameQueueAction>();
    Engine::Register<GameQueueActionServices>();
    Engine::Register<GameQueueActionContext>();
    Engine::Register<GameQueueActionInstaller>();
    Engine::Register<GrundwerkInstaller>();
}

}  // namespace Grundwerk::Scripts
