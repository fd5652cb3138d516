/*
 * Composes the framework's share of the container in one pass: the signal bus, the framework's own
 * services, then four sub-installers, which therefore run with those bindings in place. Several
 * services are bound by interface, so users ask for the interface and the implementation can be
 * swapped here alone.
 */
#include "framework/GrundwerkInstaller.h"

#include "engine/Composition/NewComponentOnNewGameObject.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/Models/PlayerState.h"
#include "framework/Models/VMXConfig.h"
#include "framework/Rowcraft/BlueprintControlFlow/BlueprintServicesInstaller.h"
#include "framework/UIModule/ScreenFlow/ScreenFlowInstaller.h"
#include "framework/UIModule/Utilities/GameQueueAction/GameQueueActionInstaller.h"
#include "framework/UIModule/Utilities/LoadImage/LoadImageHelper.h"
#include "framework/Utilities/ApplicationServices/ApplicationServiceInstaller.h"
#include "framework/Utilities/ApplicationServices/Fps.h"
#include "framework/Utilities/AudioService.h"
#include "framework/Utilities/LogService/LogService.h"
#include "framework/Utilities/ObjectPool/ObjectPoolManager.h"
#include "framework/Utilities/UserData/HandleLocalUserDataServices.h"
#include "framework/Utilities/UserData/UserDataLoadedSignal.h"

namespace Grundwerk::Scripts {

void GrundwerkInstaller::InstallBindings() {
    Engine::DiContainer& container = Container();
    // Comes first so that the bus is bound before a signal is declared on it further down.
    Install<Engine::SignalBusInstaller>();
    // The leading :: is needed: inside Grundwerk::Scripts a plain Models means the nested
    // namespace that holds PlayerState. A missing resource stops the install here, with nothing
    // below bound.
    container.Bind<::Models::VMXConfig>().FromResource(kVMXConfigResource).AsSingle().NonLazy();
    container.Bind<AssetLibrary::IGameAssets>().To<AssetLibrary::GameAssets>().AsCached();
    container.Bind<Utilities::ObjectPool::ObjectPoolManager>().AsCached().NonLazy();
    // Its interfaces only, the container's start-up and teardown among them, not its own type.
    container.BindInterfacesTo<Utilities::AudioService>().AsCached().NonLazy();
    container.Bind<Utilities::LogService::ILogService>()
        .To<Utilities::LogService::LogService>()
        .AsSingle()
        .NonLazy();
    container.Bind<Utilities::UserData::IHandleUserDataServices>()
        .To<Utilities::UserData::HandleLocalUserDataServices>()
        .AsCached();
    container.DeclareSignal<Utilities::UserData::UserDataLoadedSignal>();
    container.Bind<Models::PlayerState>().AsCached();
    // A component has to sit on a game object, so the container creates one to carry it.
    Engine::FromNewComponentOnNewGameObject(container.Bind<Utilities::Extension::Fps>()).AsCached().NonLazy();
    container.Bind<UIModule::Utilities::LoadImage::LoadImageHelper>().AsCached();
    // New framework bindings that a sub-installer relies on while it installs belong above this
    // line.
    Install<Rowcraft::BlueprintControlFlow::BlueprintServicesInstaller>();
    Install<UIModule::ScreenFlow::ScreenFlowInstaller>();
    Install<Utilities::ApplicationServices::ApplicationServiceInstaller>();
    Install<UIModule::Utilities::GameQueueAction::GameQueueActionInstaller>();
}

}  // namespace Grundwerk::Scripts
