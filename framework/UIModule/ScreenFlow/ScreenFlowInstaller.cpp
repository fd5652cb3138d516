/*
 * Sets up the container for the screen flow: the scene director, the screen manager, the signals
 * that connect them with the presenters, and the cooldown timer's factory. The manager is bound
 * under its interface, its own class and IDisposable, and all three lead to the same single
 * instance.
 */
#include "framework/UIModule/ScreenFlow/ScreenFlowInstaller.h"

#include "engine/Composition/NewComponentOnNewGameObject.h"
#include "framework/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "framework/UIModule/ScreenFlow/SceneDirector.h"
#include "framework/UIModule/ScreenFlow/Signals/ScreenFlowSignals.h"
#include "framework/UIModule/Utilities/AutoCooldownTimer.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow {

void ScreenFlowInstaller::InstallBindings() {
    using namespace Signals;
    Container().Bind<SceneDirector>().AsCached();
    // On an object of its own, kept across scene loads, where it checks the back key every frame.
    Engine::FromNewComponentOnNewGameObject(
        Container()
            .Bind<Managers::IScreenManager, Managers::ScreenManager, Engine::IDisposable>()
            .To<Managers::ScreenManager>())
        .AsSingle()
        .NonLazy();
    // The same ten signals are registered as types in RegisterScreenFlowTypes, so a new signal has
    // to be added to both lists.
    Container().DeclareSignal<StartLoadingNewSceneSignal>();
    Container().DeclareSignal<FinishLoadingNewSceneSignal>();
    Container().DeclareSignal<ScreenCloseSignal>();
    Container().DeclareSignal<ScreenShowSignal>();
    Container().DeclareSignal<ScreenHideSignal>();
    Container().DeclareSignal<ManualInitScreenSignal>();
    Container().DeclareSignal<ScreenSelfDestroyedSignal>();
    Container().DeclareSignal<PopupShowedSignal>();
    Container().DeclareSignal<PopupHiddenSignal>();
    Container().DeclareSignal<PopupBlurBgShowedSignal>();
    Container().BindFactory<Utilities::AutoCooldownTimer>();
}

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow
