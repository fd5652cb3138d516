/*
 * Registers the application service components, signals and installer with the engine in one call,
 * so that the container can make them and scene documents can name the components.
 */
#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/ApplicationServices/ApplicationServiceInstaller.h"
#include "framework/Utilities/ApplicationServices/DetectRotateOrientation.h"
#include "framework/Utilities/ApplicationServices/Fps.h"
#include "framework/Utilities/ApplicationServices/GameInfoLabel.h"
#include "framework/Utilities/ApplicationServices/MinimizeAppService.h"

namespace Grundwerk::Scripts {

void RegisterApplicationServiceTypes() {
    using namespace Utilities::ApplicationServices;
    // Components: made on new objects by the container, or named by scene documents.
    Engine::RegisterComponent<MinimizeAppService>().Base<Engine::IDisposable>();
    // The using directive above does not cover this type or the next, which live in other
    // namespaces, hence the longer names.
    Engine::RegisterComponent<Utilities::Extension::Fps>();
    Engine::RegisterComponent<Utilities::GameInfoLabel>();
    Engine::RegisterComponent<DetectRotateOrientation>();
    // The signals and the installer are not components, so they take the plain registration.
    Engine::Register<ApplicationPauseSignal>();
    Engine::Register<ApplicationQuitSignal>();
    Engine::Register<UpdateTimeAfterFocusSignal>();
    Engine::Register<ApplicationServiceInstaller>();
}

}  // namespace Grundwerk::Scripts
