/*
 * Binds the analytics layer into the container. IAnalyticServices resolves to one cached
 * AnalyticServices, so its users share the same event queue and user properties. Nothing here
 * calls Start, so tracked events are held back until that call.
 */
#include "services/Core/AnalyticServices/AnalyticServicesInstaller.h"

#include "engine/Composition/NewComponentOnNewGameObject.h"
#include "framework/Models/VMXConfig.h"
#include "framework/Utilities/Extension/ContainerUtils.h"
#include "services/Core/AnalyticServices/AnalyticServices.h"
#include "services/Core/AnalyticServices/SessionController.h"
#include "services/Core/AnalyticServices/Trackers/BaseTracker.h"
#include "services/Core/AnalyticServices/UnScaleInGameStopWatchManager.h"

namespace Core::AnalyticServices {

void AnalyticServicesInstaller::InstallBindings() {
    auto& container = Container();
    container.Bind<AnalyticConfig>()
        .FromMethod([](Engine::DiContainer& c) {
            // The kit itself may be unbound, hence TryResolve and the null check; either way the
            // caller gets a settings object, never null.
            auto kit = c.TryResolve<Models::VMXConfig>();
            std::shared_ptr<AnalyticConfig> config = kit ? kit->GetGameConfig<AnalyticConfig>() : nullptr;
            // A kit without analytics settings gets empty ones (the lookup has logged it).
            return config ? config : std::make_shared<AnalyticConfig>();
        })
        .AsCached();
    container.Bind<IAnalyticServices>().To<AnalyticServices>().AsCached();
    container.Bind<DeviceInfo>().AsCached();
    // No other object has to ask for the controller: NonLazy creates it, and its Awake then
    // listens for focus changes.
    Engine::FromNewComponentOnNewGameObject(container.Bind<SessionController>()).AsSingle().NonLazy();
    Grundwerk::Scripts::Utilities::Extension::ContainerUtils::BindAllDerivedTypes<BaseTracker>(container, true);
    container.Bind<AnalyticsEventCustomizationConfig>().AsCached();
    // AnalyticServices fires the first two of these signals, EventTrackedSignal for each event it
    // sends.
    container.DeclareSignal<EventTrackedSignal>();
    container.DeclareSignal<SetUserIdSignal>();
    container.DeclareSignal<AdRevenueSignal>();
    Engine::FromNewComponentOnNewGameObject(container.Bind<UnScaleInGameStopWatchManager>(),
                                            "UnScaleInGameTimerManager")
        .AsSingle()
        .NonLazy();
}

}  // namespace Core::AnalyticServices
