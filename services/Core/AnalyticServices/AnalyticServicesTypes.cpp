/*
 * Registers the analytics settings, events, signals, services and components with the engine's
 * type registry. Trackers read an event's fields through its registration, so a new event record
 * needs its own line here as well as its described members.
 */
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Json.h"
#include "services/Core/AnalyticServices/AnalyticServices.h"
#include "services/Core/AnalyticServices/AnalyticServicesInstaller.h"
#include "services/Core/AnalyticServices/SessionController.h"
#include "services/Core/AnalyticServices/Trackers/BaseTracker.h"
#include "services/Core/AnalyticServices/UnScaleInGameStopWatchManager.h"

namespace Core::AnalyticServices {

void RegisterAnalyticServicesTypes() {
    Engine::Json::RegisterRecord<AnalyticConfig>();
    Engine::Register<IEvent>();
    Engine::Register<GameLaunched>();
    // Adds no fields to GameLaunched but still needs its own entry, since the type name becomes
    // the event name.
    Engine::Register<SessionStarted>();
    Engine::Register<FocusIn>();
    Engine::Register<FocusOut>();
    Engine::Register<Heartbeat>();
    Engine::Register<LocationChange>();
    Engine::Register<CustomEvent>();
    Engine::Register<AdsRevenueEvent>();
    Engine::Register<ServiceStatus>();
    Engine::Register<ServiceWillInit>();
    Engine::Register<ServiceDidInit>();
    Engine::Register<ServiceFailedInit>();
    Engine::Register<BannerShown>();
    Engine::Register<CreditUpdated>();
    Engine::Register<GamePlaySessionStarted>();
    Engine::Register<GameQuited>();
    Engine::Register<GameStarted>();
    Engine::Register<ItemReceived>();
    Engine::Register<LevelUp>();
    Engine::Register<LoginCompleted>();
    Engine::Register<LogoutCompleted>();
    Engine::Register<PopupShown>();
    Engine::Register<EventTrackedSignal>();
    Engine::Register<SetUserIdSignal>();
    Engine::Register<AdRevenueSignal>();
    Engine::Register<IAnalyticServices>();
    // Names the interface as a base, matching the installer's binding of IAnalyticServices to this
    // class.
    Engine::Register<AnalyticServices>().Base<IAnalyticServices>();
    Engine::Register<DeviceInfo>();
    // The two components made on new game objects are registered as injectable; SessionController
    // receives its dependencies through Construct, not its constructor.
    Engine::RegisterInjectable<SessionController>();
    Engine::RegisterInjectable<UnScaleInGameStopWatchManager>();
    // Only the tracker base is registered here, not the concrete trackers.
    Engine::Register<BaseTracker>();
    Engine::Register<AnalyticsEventCustomizationConfig>();
    Engine::Register<AnalyticServicesInstaller>();
}

}  // namespace Core::AnalyticServices
