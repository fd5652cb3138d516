#include "engine/Kernel/Container/DiContainer.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/ApplicationServices/ApplicationServiceInstaller.h"
#include "framework/Utilities/ApplicationServices/MinimizeAppService.h"

namespace Grundwerk::Scripts {

void RegisterApplicationServiceTypes() {
    using namespace Utilities::ApplicationServices;
    Engine::RegisterInjectable<MinimizeAppService>().Base<Engine::IDisposable>();
    Engine::Register<ApplicationPauseSignal>();
    Engine::Register<ApplicationQuitSignal>();
    Engine::Register<UpdateTimeAfterFocusSignal>();
    Engine::Register<ApplicationServiceInstaller>();
}

}  // namespace Grundwerk::Scripts
