#include "framework/Utilities/ApplicationServices/ApplicationServiceInstaller.h"

#include "framework/Utilities/ApplicationServices/ApplicationSignals.h"
#include "framework/Utilities/ApplicationServices/MinimizeAppService.h"

namespace Grundwerk::Scripts::Utilities::ApplicationServices {

void ApplicationServiceInstaller::InstallBindings() {
    // A plain service until the scene layer offers "a new component on a new object"; it follows
    // the main loop's application events itself. Bound as IDisposable so that tearing the
    // container down stops it.
    Container().Bind<MinimizeAppService, Engine::IDisposable>().To<MinimizeAppService>().AsSingle().NonLazy();
    Container().DeclareSignal<ApplicationPauseSignal>();
    Container().DeclareSignal<ApplicationQuitSignal>();
    Container().DeclareSignal<UpdateTimeAfterFocusSignal>();
}

}  // namespace Grundwerk::Scripts::Utilities::ApplicationServices
