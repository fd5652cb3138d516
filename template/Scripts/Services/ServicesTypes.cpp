/*
 * Tells the engine's type and component registries about the service types through one entry point
 * that may be called repeatedly.
 */
#include "template/Scripts/Services/ServicesTypes.h"

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Container/Lifecycle.h"
#include "engine/Kernel/TypeRegistry.h"
#include "template/Scripts/Services/InternetService.h"
#include "template/Scripts/Services/PanekitSoundServices.h"
#include "template/Scripts/Services/Toast/ToastController.h"

namespace Lorvane::Panekit::Panekit::Services {

namespace {

void RegisterAll() {
    Engine::Register<IInternetService>();
    Engine::RegisterInjectable<InternetService>()
        .Base<IInternetService>()
        .Base<Engine::IInitializable>()
        .Base<Engine::IDisposable>();
    Engine::RegisterInjectable<PanekitSoundServices>();
    Engine::Register<Toast::ToastPosition>();
    Engine::RegisterComponent<Toast::ToastController>();
}

}  // namespace

void RegisterPanekitServicesTypes() {
    // The comma expression gives the void call a value to store, and the language initialises a
    // local static once even when threads race here. If RegisterAll throws, the next call runs it
    // again from the start.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

}  // namespace Lorvane::Panekit::Panekit::Services
