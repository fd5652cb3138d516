#include "framework/Utilities/ApplicationServices/ApplicationServiceInstaller.h"

#include "engine/Composition/NewComponentOnNewGameObject.h"
#include "framework/Utilities/ApplicationServices/ApplicationSignals.h"
#include "framework/Utilities/ApplicationServices/MinimizeAppService.h"

namespace Grundwerk::Scripts::Utilities::ApplicationServices {

void ApplicationServiceInstaller::InstallBindings() {
    // On its own object, where the engine's application callbacks reach it. Also bound as
    // IDisposable: tearing the container down silences it at once, before its object goes at the
    // end of the frame.
    Engine::FromNewComponentOnNewGameObject(
        Container().Bind<MinimizeAppService, Engine::IDisposable>().To<MinimizeAppService>())
        .AsSingle()
        .NonLazy();
    Container().DeclareSignal<ApplicationPauseSignal>();
    Container().DeclareSignal<ApplicationQuitSignal>();
    Container().DeclareSignal<UpdateTimeAfterFocusSignal>();
}

}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
