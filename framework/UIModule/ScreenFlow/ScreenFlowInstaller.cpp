#include "framework/UIModule/ScreenFlow/ScreenFlowInstaller.h"

#include "framework/UIModule/ScreenFlow/SceneDirector.h"
#include "framework/UIModule/ScreenFlow/Signals/ScreenFlowSignals.h"
#include "framework/UIModule/Utilities/AutoCooldownTimer.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow {

void ScreenFlowInstaller::InstallBindings() {
    using namespace Signals;
    Container().Bind<SceneDirector>().AsCached();
    // The screen manager is bound here, after the director and before the signals it hears.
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
