/*
 * Registers the Firebase, AppsFlyer and ByteBrew trackers as injectable types with BaseTracker as
 * their declared base, along with the ByteBrew component type, so that the container can work with
 * them through that base.
 */
#include "engine/Kernel/Container/DiContainer.h"
#include "services/ServiceImplementation/Analytics/AppsflyerTracker.h"
#include "services/ServiceImplementation/Analytics/ByteBrewTracker.h"
#include "services/ServiceImplementation/Analytics/FirebaseAnalyticTracker.h"

namespace ServiceImplementation::Analytics {

void RegisterAnalyticTrackerTypes() {
    Engine::Register<Engine::Sdk::ByteBrew::ByteBrewComponent>();
    Engine::RegisterInjectable<FirebaseAnalyticTracker>().Base<BaseTracker>();
    Engine::RegisterInjectable<AppsflyerTracker>().Base<BaseTracker>();
    Engine::RegisterInjectable<ByteBrewTracker>().Base<BaseTracker>();
}

}  // namespace ServiceImplementation::Analytics
